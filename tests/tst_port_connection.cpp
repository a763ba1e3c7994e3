// The port chooser and the "Connect" button of the window: the port list
// refresh, connecting and disconnecting (and what they leave alone), the
// order of the connect's time stamp and the opening, ports that cannot be
// opened, the bit rate of a reconnect and the line errors. Handlers are
// driven directly; ports come from the test seam, real ones from a simulated
// converter on a pseudo-terminal.
#include "support/ConverterSimulator.h"
#include "support/FakeLink.h"
#include "support/LinkTestHelpers.h"

#include "app/WindowMain.h"
#include "link/DeviceDataModel.h"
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
    void connectionTimeIsTakenBeforeThePortOpens_data();
    void connectionTimeIsTakenBeforeThePortOpens();
    void connectAndDisconnectLeaveTheDataModelAlone();
    void disconnectLeavesSettingsRunsTicking_data();
    void disconnectLeavesSettingsRunsTicking();
    void connectSucceedsThoughThePtyRefusesDtrAndRts();
    void portThatCannotBeOpened_data();
    void portThatCannotBeOpened();
    void reconnectOpensAt57600AfterFallBack();
    void lineErrorsThroughTheEventLoop_data();
    void lineErrorsThroughTheEventLoop();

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
}

void TestPortConnection::connectionTimeIsTakenBeforeThePortOpens_data()
{
    QTest::addColumn<bool>("opens");
    QTest::newRow("port opens") << true;
    QTest::newRow("port cannot be opened") << false;
}

void TestPortConnection::connectionTimeIsTakenBeforeThePortOpens()
{
    QFETCH(bool, opens);

    ConverterSimulator sim;
    QVERIFY(sim.isOpen());
    if (opens)
        seam->set({"ttyNQ"}, {sim.slavePath()});
    else
        seam->set({"ttyGone"});
    refreshPorts();

    // Qt's serial port raises its error event (NoError first) as it opens:
    // each time, note the clock and move it 10 s on. A time stamp taken
    // before the opening is then 10 s older than one taken after it.
    SerialConnection* connection = window->SerialConnection1();
    QList<qint64> atPortEvents;
    connect(connection, &QSerialPort::errorOccurred, this, [&atPortEvents] {
        atPortEvents.append(nqlink::ClockMilliseconds());
        nqlink::AdvanceClockForTesting(10LL * 1000 * 1000);
    });
    const qint64 beforePress = nqlink::ClockMilliseconds();
    press();

    QVERIFY(!atPortEvents.isEmpty());
    QVERIFY2(window->connectionTime >= beforePress && window->connectionTime <= atPortEvents.first(),
             qPrintable(QStringLiteral("connectionTime %1, port events at %2")
                            .arg(window->connectionTime)
                            .arg(atPortEvents.first())));
    QCOMPARE(connection->isOpen(), opens);
    if (opens) {
        // The last live frame is seeded once the port is open.
        QVERIFY(window->timeLastDataNQ >= atPortEvents.last() + 10000 - 1000);
    } else {
        QCOMPARE(recorder->messages, QStringList{kOpenFailed});
    }
}

void TestPortConnection::connectAndDisconnectLeaveTheDataModelAlone()
{
    ConverterSimulator sim;  // silent: nothing arrives to be decoded
    QVERIFY(sim.isOpen());
    seam->set({"ttyNQ"}, {sim.slavePath()});
    refreshPorts();

    // A model that a running link has filled: live values, a V1 converter,
    // the state machine mid-frame, a frame in the buffer, a request waiting,
    // settings read, and the label of a fallen-back rate.
    for (int row = 0; row < nqlink::kLiveDataRecordSize; ++row)
        nqlink::LiveDataRecordField(*window, row) = 101 + row;
    window->ProtocoleVersion = "V1";
    window->StatutRS232 = 2;
    for (size_t k = 0; k < 20; ++k)
        window->TrameBuffer[k] = static_cast<int64_t>(200 + k);
    window->TrameBufferSize = 12;
    window->TrameBufferEmission[0] = 29;
    window->TrameBufferEmission[1] = 0;
    window->TrameBufferEmission[2] = 0x0A;
    window->TrameBufferEmission[3] = 0x0D;
    window->TrameBufferEmissionSize = 4;
    window->emissionRequest = true;
    window->SYS_NoEnsembleUS = 1234;
    window->SYS_Version = 203;
    const QString rateLabel = QStringLiteral("BaudRate : 9600bps");
    window->LabelUSBBaudRate()->setText(rateLabel);

    // Connect, disconnect, connect: only a connect's two time stamps change.
    for (int press = 1; press <= 3; ++press) {
        const bool connecting = press % 2 == 1;
        nqlink::AdvanceClockForTesting(2LL * 1000 * 1000);
        const nqtest::ModelSnapshot before = nqtest::TakeSnapshot(*window);
        this->press();
        QCOMPARE(window->ConnectButton()->text(), connecting ? QStringLiteral("Disconnect") : QStringLiteral("Connect"));
        QStringList changed;
        for (const std::string& change : nqtest::SnapshotChanges(before, nqtest::TakeSnapshot(*window)))
            changed.append(QString::fromStdString(change).section(QLatin1Char('='), 0, 0));
        const QStringList stamps = {"connectionTime", "timeLastDataNQ"};
        QCOMPARE(changed, connecting ? stamps : QStringList());
        QCOMPARE(window->LabelUSBBaudRate()->text(), rateLabel);
    }
    QCOMPARE(QString::fromStdString(window->ProtocoleVersion), QStringLiteral("V1"));
    QVERIFY(window->emissionRequest);
}

void TestPortConnection::disconnectLeavesSettingsRunsTicking_data()
{
    QTest::addColumn<QString>("run");
    QTest::newRow("settings read") << "TimerLectEEPROM";
    QTest::newRow("settings write") << "TimerEcrEEPROM";
}

void TestPortConnection::disconnectLeavesSettingsRunsTicking()
{
    QFETCH(QString, run);

    ConverterSimulator sim;
    QVERIFY(sim.isOpen());
    seam->set({"ttyNQ"}, {sim.slavePath()});
    refreshPorts();
    press();

    // A run under way ticks on its timer, as the settings runs start it.
    Timer* timer = window->findChild<Timer*>(run);
    QVERIFY(timer);
    const int period = timer->Period();
    timer->SetRunMode(Timer::RunModes::Multiple);
    press();  // disconnect
    QCOMPARE(window->ConnectButton()->text(), QStringLiteral("Connect"));
    QVERIFY(timer->Running());
    QCOMPARE(timer->RunMode(), Timer::RunModes::Multiple);
    QCOMPARE(timer->Period(), period);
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

void TestPortConnection::lineErrorsThroughTheEventLoop_data()
{
    QTest::addColumn<QSerialPort::SerialPortError>("error");
    QTest::addColumn<bool>("portCloses");
    // A read or resource error is how a vanished adapter shows: the
    // connection closes itself rather than let Qt poll a dead line.
    QTest::newRow("read error") << QSerialPort::ReadError << true;
    QTest::newRow("resource error") << QSerialPort::ResourceError << true;
    QTest::newRow("write error") << QSerialPort::WriteError << false;
    QTest::newRow("timeout") << QSerialPort::TimeoutError << false;
}

void TestPortConnection::lineErrorsThroughTheEventLoop()
{
    QFETCH(QSerialPort::SerialPortError, error);
    QFETCH(bool, portCloses);

    ConverterSimulator sim;
    QVERIFY(sim.isOpen());
    seam->set({"ttyNQ"}, {sim.slavePath()});
    refreshPorts();
    press();
    SerialConnection* connection = window->SerialConnection1();
    QVERIFY(connection->isOpen());
    QSignalSpy reports(connection, &SerialConnection::Error);

    // Raised as Qt raises it, then handled by the event loop.
    emit connection->errorOccurred(error);
    QCoreApplication::processEvents();

    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports.at(0).at(0).value<SerialConnection*>(), connection);
    QCOMPARE(reports.at(0).at(1).value<QSerialPort::SerialPortError>(), error);
    QCOMPARE(connection->isOpen(), !portCloses);
    // No message and no change of the window's state: the caption still
    // offers "Disconnect", which brings the window back to the closed state.
    QVERIFY(recorder->messages.isEmpty());
    QCOMPARE(window->ConnectButton()->text(), QStringLiteral("Disconnect"));
    QVERIFY(!window->SerialPortsPopupMenu()->isEnabled());
    QVERIFY(window->Timer_Refresh_Data()->Running());
    QVERIFY(!window->PortListUpdater()->Running());
}

QTEST_MAIN(TestPortConnection)
#include "tst_port_connection.moc"
