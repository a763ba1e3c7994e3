// The port chooser and the "Connect" button of the window: the port list
// refresh, connecting and disconnecting, ports that cannot be opened, the
// bit rate of a reconnect and the ignored error reports. Handlers are driven
// directly; ports come from the test seam, real ones from a simulated
// converter on a pseudo-terminal.
#include "support/ConverterSimulator.h"
#include "support/LinkTestHelpers.h"

#include "app/WindowMain.h"
#include "link/ProgramClock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSerialPort>
#include <QTabWidget>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(QSerialPort::SerialPortError)

namespace {

constexpr int kTimeoutMs = 5000;
const QString kOpenFailed = QStringLiteral("The serial connection could not be opened.");

QStringList Rows(const QComboBox* popup)
{
    QStringList rows;
    for (int i = 0; i < popup->count(); ++i)
        rows.append(popup->itemText(i));
    return rows;
}

}  // namespace

class TestPortConnection : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void portListRefresh_data();
    void portListRefresh();
    void connectAndDisconnectStates_data();
    void connectAndDisconnectStates();
    void connectStampsTimesOnTheProgramClock();
    void connectSucceedsThoughThePtyRefusesDtrAndRts();
    void portThatCannotBeOpened_data();
    void portThatCannotBeOpened();
    void reconnectOpensAt57600AfterFallBack();
    void errorReportsAreIgnored_data();
    void errorReportsAreIgnored();

private:
    void press() { window->ConnectButton_Action(window->ConnectButton()); }
    void refreshPorts() { window->PortListUpdater_Action(window->PortListUpdater()); }

    std::unique_ptr<LinkWindowFixture> fixture;
    WindowMain* window = nullptr;
    PortListSeam* seam = nullptr;
    MessageRecorder* recorder = nullptr;
};

void TestPortConnection::init()
{
    fixture = std::make_unique<LinkWindowFixture>();
    window = fixture->window.get();
    seam = &fixture->seam;
    recorder = &fixture->recorder;
}

void TestPortConnection::cleanup()
{
    fixture.reset();
}

void TestPortConnection::portListRefresh_data()
{
    // Each step sets the PC's ports and runs one tick; `choice` (>= 0) is the
    // row the user picks before the last tick.
    QTest::addColumn<QList<QStringList>>("steps");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("connectEnabled");

    const QStringList none;
    QTest::newRow("no port at start") << QList<QStringList>{none} << -1 << none << -1 << false;
    QTest::newRow("0 -> 1: row 0 selected") << QList<QStringList>{none, {"ttyA"}} << -1 << QStringList{"ttyA"} << 0
                                           << true;
    QTest::newRow("1 -> 2: last row") << QList<QStringList>{{"ttyA"}, {"ttyA", "ttyB"}} << -1
                                      << QStringList{"ttyA", "ttyB"} << 1 << true;
    QTest::newRow("2 -> 3 after the user chose row 0: last row")
        << QList<QStringList>{{"ttyA", "ttyB"}, {"ttyA", "ttyB", "ttyC"}} << 0 << QStringList{"ttyA", "ttyB", "ttyC"}
        << 2 << true;
    QTest::newRow("2 -> 1 after the user chose row 1: row 0")
        << QList<QStringList>{{"ttyA", "ttyB"}, {"ttyB"}} << 1 << QStringList{"ttyB"} << 0 << true;
    QTest::newRow("2 -> 2 with another name: not rebuilt")
        << QList<QStringList>{{"ttyA", "ttyB"}, {"ttyA", "ttyC"}} << 0 << QStringList{"ttyA", "ttyB"} << 0 << true;
    QTest::newRow("1 -> 0: no row, Connect disabled") << QList<QStringList>{{"ttyA"}, none} << -1 << none << -1
                                                      << false;
}

void TestPortConnection::portListRefresh()
{
    QFETCH(QList<QStringList>, steps);
    QFETCH(int, choice);
    QFETCH(QStringList, rows);
    QFETCH(int, selected);
    QFETCH(bool, connectEnabled);

    QComboBox* popup = window->SerialPortsPopupMenu();
    QCOMPARE(popup->count(), 0);
    QVERIFY(!window->ConnectButton()->isEnabled());
    for (int i = 0; i < steps.size(); ++i) {
        if (i == steps.size() - 1 && choice >= 0)
            popup->setCurrentIndex(choice);
        seam->set(steps.at(i));
        refreshPorts();
    }
    QCOMPARE(Rows(popup), rows);
    QCOMPARE(popup->currentIndex(), selected);
    QCOMPARE(window->ConnectButton()->isEnabled(), connectEnabled);
}

void TestPortConnection::connectAndDisconnectStates_data()
{
    QTest::addColumn<int>("presses");
    QTest::addColumn<bool>("open");
    QTest::newRow("closed at start") << 0 << false;
    QTest::newRow("connect") << 1 << true;
    QTest::newRow("connect, disconnect") << 2 << false;
    QTest::newRow("connect, disconnect, connect") << 3 << true;
}

void TestPortConnection::connectAndDisconnectStates()
{
    QFETCH(int, presses);
    QFETCH(bool, open);

    ConverterSimulator sim;
    QVERIFY2(sim.isOpen(), qPrintable(sim.errorString()));
    seam->set({"ttyNQ"}, {sim.slavePath()});
    refreshPorts();
    QVERIFY(window->ConnectButton()->isEnabled());

    // The "Record" box keeps its check mark whatever the state; the tab panel
    // is enabled by the automatic settings read once connected, and only a
    // disconnect disables it again.
    window->CheckBoxLog()->setChecked(true);
    for (int i = 0; i < presses; ++i) {
        press();
        if (i % 2 == 0)
            window->TabPanel1()->setEnabled(true);
    }

    QCOMPARE(window->SerialConnection1()->isOpen(), open);
    QCOMPARE(window->ConnectButton()->text(), open ? QStringLiteral("Disconnect") : QStringLiteral("Connect"));
    QCOMPARE(window->SerialPortsPopupMenu()->isEnabled(), !open);
    QCOMPARE(window->CheckBoxLog()->isEnabled(), open);
    QVERIFY(window->CheckBoxLog()->isChecked());
    QCOMPARE(window->PortListUpdater()->Running(), !open);
    QCOMPARE(window->PortListUpdater()->RunMode(),
             open ? Timer::RunModes::Off : Timer::RunModes::Multiple);
    QCOMPARE(window->Timer_Refresh_Data()->Running(), open);
    QCOMPARE(window->Timer_Refresh_Data()->RunMode(),
             open ? Timer::RunModes::Multiple : Timer::RunModes::Off);
    QCOMPARE(window->ProgressWheel1()->isVisible(), open);
    if (presses == 0)
        QVERIFY(!window->TabPanel1()->isEnabled());
    else
        QCOMPARE(window->TabPanel1()->isEnabled(), open);
    // Each connect starts the wait before the automatic settings read; a
    // disconnect does not stop it.
    QCOMPARE(window->TempoSettings()->Running(), presses > 0);
    if (presses > 0) {
        QCOMPARE(window->TempoSettings()->RunMode(), Timer::RunModes::Single);
        QCOMPARE(window->TempoSettings()->interval(), 5500);
    }
    QVERIFY(recorder->messages.isEmpty());
}

void TestPortConnection::connectStampsTimesOnTheProgramClock()
{
    ConverterSimulator sim;
    QVERIFY(sim.isOpen());
    seam->set({"ttyNQ"}, {sim.slavePath()});
    refreshPorts();

    // A clock far ahead of the window's start values, so stale values show.
    nqlink::AdvanceClockForTesting(3600LL * 1000 * 1000);
    const qint64 before = nqlink::ClockMilliseconds();
    press();
    const qint64 after = nqlink::ClockMilliseconds();
    QCOMPARE(window->ConnectButton()->text(), QStringLiteral("Disconnect"));
    QVERIFY(window->connectionTime >= before && window->connectionTime <= after);
    QVERIFY(window->timeLastDataNQ >= before - 1000 && window->timeLastDataNQ <= after - 1000);

    // A disconnect leaves both as they are.
    const qint64 connectedAt = window->connectionTime;
    const qint64 seeded = window->timeLastDataNQ;
    nqlink::AdvanceClockForTesting(5LL * 1000 * 1000);
    press();
    QCOMPARE(window->connectionTime, connectedAt);
    QCOMPARE(window->timeLastDataNQ, seeded);
}

void TestPortConnection::connectSucceedsThoughThePtyRefusesDtrAndRts()
{
    ConverterSimulator sim;
    QVERIFY(sim.isOpen());

    // A pseudo-terminal has no modem lines: the port refuses DTR and RTS.
    {
        QSerialPort probe;
        probe.setPortName(sim.slavePath());
        QVERIFY(probe.open(QIODevice::ReadWrite));
        QVERIFY(!probe.setDataTerminalReady(false));
        QCOMPARE(probe.error(), QSerialPort::UnsupportedOperationError);
        probe.clearError();
        QVERIFY(!probe.setRequestToSend(false));
        QCOMPARE(probe.error(), QSerialPort::UnsupportedOperationError);
    }

    seam->set({"ttyNQ"}, {sim.slavePath()});
    refreshPorts();
    press();
    QVERIFY(recorder->messages.isEmpty());
    QCOMPARE(window->ConnectButton()->text(), QStringLiteral("Disconnect"));
    SerialConnection* connection = window->SerialConnection1();
    QVERIFY(connection->isOpen());
    QCOMPARE(QStringLiteral("/dev/") + connection->portName(), sim.slavePath());
    QCOMPARE(connection->baudRate(), 57600);
    QCOMPARE(sim.lineBaudRate(), 57600);  // the line itself, as the converter sees it
    QCOMPARE(connection->dataBits(), QSerialPort::Data8);
    QCOMPARE(connection->parity(), QSerialPort::NoParity);
    QCOMPARE(connection->stopBits(), QSerialPort::OneStop);
    QCOMPARE(connection->flowControl(), QSerialPort::NoFlowControl);
}

void TestPortConnection::portThatCannotBeOpened_data()
{
    QTest::addColumn<bool>("heldByAnother");
    QTest::newRow("port not found") << false;
    // QSerialPort locks the device it opens; a second opener is refused.
    QTest::newRow("port held by another opener") << true;
}

void TestPortConnection::portThatCannotBeOpened()
{
    QFETCH(bool, heldByAnother);

    ConverterSimulator sim;
    QVERIFY(sim.isOpen());
    QSerialPort holder;
    if (heldByAnother) {
        holder.setPortName(sim.slavePath());
        QVERIFY(holder.open(QIODevice::ReadWrite));
        seam->set({"ttyNQ"}, {sim.slavePath()});
    } else {
        seam->set({"ttyGone"});
    }
    refreshPorts();
    QVERIFY(window->ConnectButton()->isEnabled());
    window->CheckBoxLog()->setChecked(true);

    for (int attempt = 1; attempt <= 2; ++attempt) {
        press();
        QCOMPARE(recorder->messages, QStringList(attempt, kOpenFailed));
        QVERIFY(!window->SerialConnection1()->isOpen());
        QCOMPARE(window->ConnectButton()->text(), QStringLiteral("Connect"));
        QVERIFY(window->ConnectButton()->isEnabled());
        QVERIFY(window->SerialPortsPopupMenu()->isEnabled());
        QVERIFY(!window->CheckBoxLog()->isEnabled());
        QVERIFY(window->CheckBoxLog()->isChecked());
        QVERIFY(window->PortListUpdater()->Running());
        QVERIFY(!window->Timer_Refresh_Data()->Running());
        QVERIFY(!window->TempoSettings()->Running());
        QVERIFY(!window->ProgressWheel1()->isVisible());
    }

    // Once the port can be opened, the next press connects.
    if (heldByAnother)
        holder.close();
    else
        seam->set({"ttyGone"}, {sim.slavePath()});
    press();
    QCOMPARE(recorder->messages.size(), 2);
    QVERIFY(window->SerialConnection1()->isOpen());
    QCOMPARE(window->ConnectButton()->text(), QStringLiteral("Disconnect"));
}

void TestPortConnection::reconnectOpensAt57600AfterFallBack()
{
    ConverterSimulator sim;
    QVERIFY(sim.isOpen());
    seam->set({"ttyNQ"}, {sim.slavePath()});
    refreshPorts();
    press();
    QCOMPARE(window->SerialConnection1()->baudRate(), 57600);

    // No live-data frame for more than 4 s while bytes arrive: the next pass
    // falls back to 9600 bit/s.
    nqlink::AdvanceClockForTesting(3500LL * 1000);
    sim.sendGarbage(5);
    QTRY_VERIFY_WITH_TIMEOUT(window->SerialConnection1()->bytesAvailable() > 0
                                 || window->SerialConnection1()->baudRate() == 9600,
                             kTimeoutMs);
    window->Update_RS232_State_Machine();
    QCOMPARE(window->SerialConnection1()->baudRate(), 9600);
    QCOMPARE(sim.lineBaudRate(), 9600);
    QCOMPARE(window->ConnectButton()->text(), QStringLiteral("Disconnect"));

    press();  // disconnect
    QVERIFY(!window->SerialConnection1()->isOpen());
    press();  // connect again
    QVERIFY(window->SerialConnection1()->isOpen());
    QCOMPARE(window->SerialConnection1()->baudRate(), 57600);
    QCOMPARE(sim.lineBaudRate(), 57600);
    QVERIFY(recorder->messages.isEmpty());
}

void TestPortConnection::errorReportsAreIgnored_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QSerialPort::SerialPortError>("error");
    QTest::newRow("open, resource error") << true << QSerialPort::ResourceError;
    QTest::newRow("open, read error") << true << QSerialPort::ReadError;
    QTest::newRow("open, timeout") << true << QSerialPort::TimeoutError;
    QTest::newRow("closed, device not found") << false << QSerialPort::DeviceNotFoundError;
}

void TestPortConnection::errorReportsAreIgnored()
{
    QFETCH(bool, connected);
    QFETCH(QSerialPort::SerialPortError, error);

    ConverterSimulator sim;
    QVERIFY(sim.isOpen());
    seam->set({"ttyNQ"}, {sim.slavePath()});
    refreshPorts();
    if (connected)
        press();

    // Through the connection's own error event, as the port raises it.
    SerialConnection* connection = window->SerialConnection1();
    emit connection->Error(connection, error);
    window->SerialConnection1_Error(connection, error);

    QVERIFY(recorder->messages.isEmpty());
    QCOMPARE(connection->isOpen(), connected);
    QCOMPARE(window->ConnectButton()->text(), connected ? QStringLiteral("Disconnect") : QStringLiteral("Connect"));
    QCOMPARE(window->SerialPortsPopupMenu()->isEnabled(), !connected);
    QCOMPARE(window->Timer_Refresh_Data()->Running(), connected);
    QCOMPARE(window->PortListUpdater()->Running(), !connected);
}

QTEST_MAIN(TestPortConnection)
#include "tst_port_connection.moc"
