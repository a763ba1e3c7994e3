// The device link end to end: the window, its real timers and event loop, and
// a simulated converter on a pseudo-terminal. Waits are on conditions with
// wide time-outs; the program clock is moved forward where the link waits
// for seconds of silence.
#include "support/ConverterSimulator.h"
#include "support/LinkTestHelpers.h"

#include "app/WindowMain.h"
#include "link/ProgramClock.h"
#include "monitor/RawView.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include <cerrno>
#include <memory>

Q_DECLARE_METATYPE(ConverterSimulator::Protocol)
Q_DECLARE_METATYPE(QSerialPort::SerialPortError)

using ModelField = int64_t DeviceDataModel::*;
Q_DECLARE_METATYPE(ModelField)

namespace {

constexpr int kTimeoutMs = 10000;
const QString kOpenFailed = QStringLiteral("The serial connection could not be opened.");

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(static_cast<char>(v));
    return bytes;
}

// The bytes of a frame as its raw console line shows them, before the age.
QString ConsoleBytes(const QByteArray& frame)
{
    QString text;
    for (const char byte : frame)
        text += QStringLiteral("%1  ").arg(static_cast<quint8>(byte), 3, 10, QLatin1Char('0'));
    return text;
}

}  // namespace

class TestLinkIntegration : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void liveValuesReachTheDataModel_data();
    void liveValuesReachTheDataModel();
    void readRequestIsSentAfterTheNextFrame_data();
    void readRequestIsSentAfterTheNextFrame();
    void writeRequestReachesTheConverter();
    void rawConsoleShowsTheNewestLineOnTop();
    void bytesMissingFromAFrameAreZeros();
    void backlogDrainsUpToTheBoundPerTick_data();
    void backlogDrainsUpToTheBoundPerTick();
    void burstOnTheRawDataTabKeepsEveryLineAndTheCap();
    void closedPortIsNotRead();
    void fallBackTo9600();
    void unplugWhileConnected_data();
    void unplugWhileConnected();
    void fallBackReopenFails();

private:
    // Lists the simulator's port, presses "Connect" and waits for the open
    // state. The wait before the automatic settings read is switched off so
    // that its requests stay out of the way.
    bool connectTo(ConverterSimulator& sim);
    void queueRequest(const QByteArray& request);
    // Lets the port read from the line until `count` bytes are pending,
    // without running the event loop (so the reception timer does not tick).
    qint64 waitUntilPending(qint64 count);

    std::unique_ptr<LinkWindowFixture> fixture;
    WindowMain* window = nullptr;
    PortListSeam* seam = nullptr;
    MessageRecorder* recorder = nullptr;
};

void TestLinkIntegration::init()
{
    // A read of a closed port shows as Qt's "device not open" warning.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^QIODevice::")));
    fixture = std::make_unique<LinkWindowFixture>();
    window = fixture->window.get();
    seam = &fixture->seam;
    recorder = &fixture->recorder;
}

void TestLinkIntegration::cleanup()
{
    fixture.reset();
}

bool TestLinkIntegration::connectTo(ConverterSimulator& sim)
{
    seam->set({QStringLiteral("ttyNQ")}, {sim.slavePath()});
    window->PortListUpdater_Action(window->PortListUpdater());
    if (window->SerialPortsPopupMenu()->currentIndex() != 0 || !window->ConnectButton()->isEnabled())
        return false;
    window->ConnectButton()->click();
    window->TempoSettings()->SetRunMode(Timer::RunModes::Off);
    return window->ConnectButton()->text() == QLatin1String("Disconnect");
}

void TestLinkIntegration::queueRequest(const QByteArray& request)
{
    // As the settings runs fill the pending request slot.
    for (int i = 0; i < request.size(); ++i)
        window->TrameBufferEmission[static_cast<size_t>(i)] = static_cast<quint8>(request.at(i));
    window->TrameBufferEmissionSize = request.size();
    window->emissionRequest = true;
}

qint64 TestLinkIntegration::waitUntilPending(qint64 count)
{
    SerialConnection* port = window->SerialConnection1();
    while (port->bytesAvailable() < count && port->waitForReadyRead(kTimeoutMs)) {
    }
    return port->bytesAvailable();
}

void TestLinkIntegration::liveValuesReachTheDataModel_data()
{
    QTest::addColumn<ConverterSimulator::Protocol>("protocol");
    QTest::addColumn<QString>("version");
    QTest::newRow("V1") << ConverterSimulator::Protocol::V1 << QStringLiteral("V1");
    QTest::newRow("V2") << ConverterSimulator::Protocol::V2 << QStringLiteral("V2");
}

void TestLinkIntegration::liveValuesReachTheDataModel()
{
    QFETCH(ConverterSimulator::Protocol, protocol);
    QFETCH(QString, version);

    ConverterSimulator sim;
    QVERIFY2(sim.isOpen(), qPrintable(sim.errorString()));
    sim.setProtocol(protocol);
    sim.setDistinctLiveValues();
    QVERIFY(connectTo(sim));
    sim.startStreaming();

    QTRY_COMPARE_WITH_TIMEOUT(LiveValuesMismatch(*window, sim), QString(), kTimeoutMs);
    QCOMPARE(QString::fromStdString(window->ProtocoleVersion), version);
    QCOMPARE(window->LabelUSBBaudRate()->text(), QStringLiteral("BaudRate : 57600bps"));

    // A second table, sent on the same link, replaces the first.
    for (int row = 0; row < ConverterSimulator::kLiveRows; ++row)
        sim.setLiveValue(row, sim.liveValue(row) / 2 + 1);
    QTRY_COMPARE_WITH_TIMEOUT(LiveValuesMismatch(*window, sim), QString(), kTimeoutMs);
    QVERIFY(recorder->messages.isEmpty());
}

void TestLinkIntegration::readRequestIsSentAfterTheNextFrame_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("value");
    QTest::addColumn<ModelField>("field");
    QTest::addColumn<QString>("sendingLine");
    QTest::newRow("29, serial number") << 29 << 0x04D2 << &DeviceDataModel::SYS_NoEnsembleUS
                                       << QStringLiteral(" sending  : 029  000  010  013  ");
    QTest::newRow("78, firmware version") << 78 << 203 << &DeviceDataModel::SYS_Version
                                          << QStringLiteral(" sending  : 078  000  010  013  ");
    QTest::newRow("98, RS485 protocol") << 98 << 0xFEDC << &DeviceDataModel::COM_protocoleRS485
                                        << QStringLiteral(" sending  : 098  000  010  013  ");
}

void TestLinkIntegration::readRequestIsSentAfterTheNextFrame()
{
    QFETCH(int, id);
    QFETCH(int, value);
    QFETCH(ModelField, field);
    QFETCH(QString, sendingLine);

    ConverterSimulator sim;
    QVERIFY(sim.isOpen());
    sim.setDistinctLiveValues();
    sim.setParameter(id, static_cast<quint16>(value));
    QVERIFY(connectTo(sim));

    // Queued while the converter is silent: nothing goes out.
    queueRequest(Bytes({id, 0, 0x0A, 0x0D}));
    QTest::qWait(300);
    QVERIFY(sim.requests().isEmpty());
    QVERIFY(window->emissionRequest);

    // The next frame carries it out; the answer lands in the data model.
    sim.startStreaming();
    QTRY_COMPARE_WITH_TIMEOUT(sim.requests().size(), 1, kTimeoutMs);
    const ConverterSimulator::Request request = sim.requests().at(0);
    QCOMPARE(request.bytes, Bytes({id, 0, 0x0A, 0x0D}));
    QVERIFY(request.framesSentBefore >= 1);
    QTRY_COMPARE_WITH_TIMEOUT((*window).*field, int64_t(value), kTimeoutMs);
    QVERIFY(!window->emissionRequest);
    QVERIFY(window->TextArea1()->toPlainText().contains(sendingLine + QLatin1Char('\n')));

    // One request, one send: the stream goes on without further requests.
    const int frames = sim.framesSent();
    QTRY_VERIFY_WITH_TIMEOUT(sim.framesSent() >= frames + 9, kTimeoutMs);
    QCOMPARE(sim.requests().size(), 1);
    QCOMPARE(LiveValuesMismatch(*window, sim), QString());
}

void TestLinkIntegration::writeRequestReachesTheConverter()
{
    ConverterSimulator sim;
    QVERIFY(sim.isOpen());
    sim.setParameter(41, 1);
    QVERIFY(connectTo(sim));
    sim.startStreaming();
    QTRY_VERIFY_WITH_TIMEOUT(window->timeLastDataNQ > window->connectionTime, kTimeoutMs);

    // 14300 to parameter 41, then the read-back.
    queueRequest(Bytes({41, 2, 0x37, 0xDC, 0x0A, 0x0D}));
    QTRY_COMPARE_WITH_TIMEOUT(sim.parameter(41), quint16(14300), kTimeoutMs);
    QCOMPARE(sim.requests().size(), 1);
    QVERIFY(sim.requests().at(0).write);
    QVERIFY(!window->emissionRequest);
    QVERIFY(window->TextArea1()->toPlainText().contains(
        QStringLiteral(" sending  : 041  002  055  220  010  013  \n")));

    queueRequest(Bytes({41, 0, 0x0A, 0x0D}));
    QTRY_COMPARE_WITH_TIMEOUT(window->CHA_VAbsCharge12VUS, int64_t(14300), kTimeoutMs);
    QCOMPARE(sim.requests().size(), 2);
}

void TestLinkIntegration::rawConsoleShowsTheNewestLineOnTop()
{
    ConverterSimulator sim;
    QVERIFY(sim.isOpen());
    QVERIFY(connectTo(sim));
    QTextEdit* console = window->TextArea1();
    QVERIFY(console->toPlainText().isEmpty());

    // 22 bytes without a frame terminator: all dropped, and reported.
    QByteArray junk;
    for (int i = 0; i < 22; ++i)
        junk.append(static_cast<char>(0xA0 + i));
    sim.sendRaw(junk);
    QTRY_VERIFY_WITH_TIMEOUT(!console->toPlainText().isEmpty(), kTimeoutMs);
    QStringList lines = console->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);  // each line ends with a line feed
    QCOMPARE(lines.at(0).toUpper(), QStringLiteral(" JUNK1:") + QString::fromLatin1(junk.toHex()).toUpper());
    QCOMPARE(lines.at(1), QStringLiteral("position :-1"));
    QCOMPARE(lines.at(2), QString());

    // A request waits; the next frame carries it out, and its line goes on
    // top of the earlier ones.
    queueRequest(Bytes({29, 0, 0x0A, 0x0D}));
    sim.sendRaw(Bytes({29, 2, 0x04, 0xD2, 0x0A, 0x0D}));
    QTRY_COMPARE_WITH_TIMEOUT(sim.requests().size(), 1, kTimeoutMs);
    lines = console->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), QStringLiteral(" sending  : 029  000  010  013  "));
    QVERIFY(lines.at(1).startsWith(QLatin1String(" junk1:"), Qt::CaseInsensitive));
    QCOMPARE(lines.at(2), QStringLiteral("position :-1"));
}

void TestLinkIntegration::bytesMissingFromAFrameAreZeros()
{
    ConverterSimulator sim;
    QVERIFY(sim.isOpen());
    QVERIFY(connectTo(sim));
    window->TabPanel1()->setEnabled(true);
    window->TabPanel1()->setCurrentIndex(WindowMain::kRawDataTab);  // "Raw Data": each frame read is shown

    // The terminator closes a frame of length 2, but the length byte says 7:
    // the frame is read as 11 bytes, of which only 6 arrived.
    sim.sendRaw(Bytes({29, 7, 0x04, 0xD2, 0x0A, 0x0D}));
    QTextEdit* console = window->TextArea1();
    QTRY_VERIFY_WITH_TIMEOUT(!console->toPlainText().isEmpty(), kTimeoutMs);
    QCOMPARE(console->toPlainText().section(QLatin1String("__"), 0, 0),
             QStringLiteral("029  007  004  210  010  013  000  000  000  000  000  "));
    QCOMPARE(window->TrameBufferSize, int64_t(11));
}

void TestLinkIntegration::backlogDrainsUpToTheBoundPerTick_data()
{
    QTest::addColumn<bool>("rawTab");
    QTest::newRow("Status tab") << false;
    QTest::newRow("Raw Data tab") << true;
}

void TestLinkIntegration::backlogDrainsUpToTheBoundPerTick()
{
    QFETCH(bool, rawTab);

    ConverterSimulator sim;
    QVERIFY(sim.isOpen());
    sim.setParameter(29, 0x04D2);
    QVERIFY(connectTo(sim));
    if (rawTab) {
        window->TabPanel1()->setEnabled(true);
        window->TabPanel1()->setCurrentIndex(WindowMain::kRawDataTab);
    }

    // 133 frames of 12 bytes at once, more than two ticks can take (64
    // frames each): older values first, then the newest frame of each ID
    // with the simulator's table.
    QList<QByteArray> frames;
    for (int row = 0; row < ConverterSimulator::kLiveRows; ++row)
        sim.setLiveValue(row, row + 1);
    for (int k = 0; k < 124; ++k)
        frames.append(sim.liveFrame(k % ConverterSimulator::kLiveFrameIds));
    sim.setDistinctLiveValues();
    for (int k = 124; k < 133; ++k)
        frames.append(sim.liveFrame(k % ConverterSimulator::kLiveFrameIds));
    sim.sendRaw(frames.join());
    QCOMPARE(waitUntilPending(133 * 12), qint64(133 * 12));
    Timer* reception = window->TimerReceptionRS232();
    QVERIFY(reception->Running());

    // A read request waits; it goes out after the first frame.
    queueRequest(Bytes({29, 0, 0x0A, 0x0D}));
    SerialConnection* port = window->SerialConnection1();
    for (const qint64 left : {69 * 12, 5 * 12, 0}) {
        window->TimerReceptionRS232_Action(reception);
        QCOMPARE(port->bytesAvailable(), left);
        QCOMPARE(reception->Running(), left > 0);
        QVERIFY(!window->emissionRequest);
        QCOMPARE(LiveValuesMismatch(*window, sim).isEmpty(), left == 0);
    }

    QTextEdit* console = window->TextArea1();
    if (rawTab) {
        // Each frame shown, newest on top, as far as the console keeps them
        // (the shown console takes its lines at the end of a period).
        window->RawConsoleWriter()->Flush();
        const QStringList lines = console->toPlainText().split(QLatin1Char('\n'));
        for (int k = 0; k < 40; ++k)
            QCOMPARE(lines.at(k).section(QLatin1String("__"), 0, 0), ConsoleBytes(frames.at(132 - k)));
    } else {
        QCOMPARE(console->toPlainText(), QStringLiteral(" sending  : 029  000  010  013  \n"));
    }

    // Sent once: the answer comes back and nothing else goes out.
    QTRY_COMPARE_WITH_TIMEOUT(window->SYS_NoEnsembleUS, int64_t(0x04D2), kTimeoutMs);
    QCOMPARE(sim.requests().size(), 1);
    QCOMPARE(sim.requests().at(0).bytes, Bytes({29, 0, 0x0A, 0x0D}));
}

void TestLinkIntegration::burstOnTheRawDataTabKeepsEveryLineAndTheCap()
{
    ConverterSimulator sim;
    QVERIFY(sim.isOpen());
    sim.setDistinctLiveValues();
    QVERIFY(connectTo(sim));
    window->TabPanel1()->setEnabled(true);
    window->TabPanel1()->setCurrentIndex(WindowMain::kRawDataTab);
    QTextEdit* console = window->TextArea1();
    QVERIFY(console->isVisible());

    // 90 live frames of every ID at once, each with values of its own, read
    // by the window's own ticks.
    QList<QByteArray> frames;
    for (int k = 0; k < 90; ++k) {
        sim.setLiveValue(k % ConverterSimulator::kLiveRows, 1000 + k);
        frames.append(sim.liveFrame(k % ConverterSimulator::kLiveFrameIds));
    }
    sim.sendRaw(frames.join());

    // Every frame's line, newest on top, up to the cap. The age of a live
    // frame is under a millisecond, shown as 000 or 001.
    QString expected;
    for (const QByteArray& frame : frames)
        expected.prepend(ConsoleBytes(frame) + QStringLiteral("__000 ms\n"));
    QVERIFY(expected.size() > 3000);
    const auto agesZeroed = [](QString text) {
        for (qsizetype at = text.indexOf(QLatin1String("__")); at >= 0; at = text.indexOf(QLatin1String("__"), at + 2))
            for (qsizetype k = at + 2; k < at + 5 && k < text.size() && text.at(k).isDigit(); ++k)
                text[k] = QLatin1Char('0');
        return text;
    };
    QTRY_COMPARE_WITH_TIMEOUT(agesZeroed(console->toPlainText()), expected.left(3000), kTimeoutMs);
}

void TestLinkIntegration::closedPortIsNotRead()
{
    ConverterSimulator sim;
    QVERIFY(sim.isOpen());
    QVERIFY(connectTo(sim));

    // A frame and the start of the next are pending; the reception timer runs.
    sim.sendRaw(sim.liveFrame(0) + Bytes({1, 8, 0x01}));
    QCOMPARE(waitUntilPending(15), qint64(15));
    Timer* reception = window->TimerReceptionRS232();
    QVERIFY(reception->Running());
    const QString label = window->LabelUSBBaudRate()->text();
    const int64_t lastData = window->timeLastDataNQ;

    window->ConnectButton()->click();  // "Disconnect"
    QVERIFY(!window->SerialConnection1()->isOpen());

    // The next tick runs no pass (a read of the closed port would warn, see
    // init()) and stops the timer.
    window->TimerReceptionRS232_Action(reception);
    QVERIFY(!reception->Running());
    QCOMPARE(window->LabelUSBBaudRate()->text(), label);
    QCOMPARE(window->timeLastDataNQ, lastData);
}

void TestLinkIntegration::fallBackTo9600()
{
    ConverterSimulator sim;
    QVERIFY(sim.isOpen());
    sim.setTalkingBaudRate(9600);
    sim.setDistinctLiveValues();
    QVERIFY(connectTo(sim));
    sim.startStreaming();

    // At 57600 bit/s only garbage arrives; passes run but decode nothing.
    QTRY_COMPARE_WITH_TIMEOUT(window->LabelUSBBaudRate()->text(), QStringLiteral("BaudRate : 57600bps"), kTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(window->TextArea1()->toPlainText().contains(QLatin1String(" junk1:")), kTimeoutMs);
    QCOMPARE(window->SerialConnection1()->baudRate(), 57600);
    QVERIFY(!window->TempoSettings()->Running());

    // 3.5 s after the connect (4.5 s after the seeded last frame) the next
    // pass reopens the port at 9600 bit/s and restarts the settings wait.
    nqlink::AdvanceClockForTesting(3500LL * 1000);
    QTRY_COMPARE_WITH_TIMEOUT(window->LabelUSBBaudRate()->text(), QStringLiteral("BaudRate : 9600bps"), kTimeoutMs);
    QCOMPARE(window->SerialConnection1()->baudRate(), 9600);
    QVERIFY(window->SerialConnection1()->isOpen());
    QCOMPARE(sim.lineBaudRate(), 9600);
    QVERIFY(window->TempoSettings()->Running());
    QCOMPARE(window->TempoSettings()->RunMode(), Timer::RunModes::Single);
    QCOMPARE(window->ConnectButton()->text(), QStringLiteral("Disconnect"));

    // Now the frames decode.
    QTRY_COMPARE_WITH_TIMEOUT(LiveValuesMismatch(*window, sim), QString(), kTimeoutMs);
    QVERIFY(sim.framesSent() > 0);
    QVERIFY(recorder->messages.isEmpty());
    window->TempoSettings()->SetRunMode(Timer::RunModes::Off);
}

void TestLinkIntegration::unplugWhileConnected_data()
{
    // A hung-up line reads as end of file, and QSerialPort (Qt 6.4) tells
    // the kind of that read error by whatever errno the thread last left:
    // EAGAIN counts as a resource error (it stops reading), anything else as
    // a read error (it keeps reading). Both must leave the program calm.
    QTest::addColumn<int>("staleErrno");
    QTest::addColumn<QSerialPort::SerialPortError>("reported");
    QTest::newRow("seen as resource error") << EAGAIN << QSerialPort::ResourceError;
    QTest::newRow("seen as read error") << ENOENT << QSerialPort::ReadError;
}

void TestLinkIntegration::unplugWhileConnected()
{
    QFETCH(int, staleErrno);
    QFETCH(QSerialPort::SerialPortError, reported);

    auto sim = std::make_unique<ConverterSimulator>();
    QVERIFY(sim->isOpen());
    sim->setDistinctLiveValues();
    QVERIFY(connectTo(*sim));
    sim->startStreaming();
    QTRY_COMPARE_WITH_TIMEOUT(LiveValuesMismatch(*window, *sim), QString(), kTimeoutMs);

    // Unplugged: the window must neither crash nor spin on the dead line.
    QSignalSpy errors(window->SerialConnection1(), &SerialConnection::Error);
    sim->stop();
    errno = staleErrno;
    QElapsedTimer wall;
    wall.start();
    const double cpuBefore = ProcessCpuSeconds();
    QTest::qWait(3000);
    const double cpuUsed = ProcessCpuSeconds() - cpuBefore;
    const double wallUsed = static_cast<double>(wall.elapsed()) / 1000.0;
    // The connection closes itself after a read or resource error, so the
    // dead line is not polled again.
    QVERIFY2(cpuUsed < 0.3 * wallUsed,
             qPrintable(QStringLiteral("CPU %1 s over %2 s of event loop").arg(cpuUsed).arg(wallUsed)));
    QVERIFY(!errors.isEmpty());
    QCOMPARE(errors.first().at(1).value<QSerialPort::SerialPortError>(), reported);
    QCOMPARE(window->ConnectButton()->text(), QStringLiteral("Disconnect"));
    QVERIFY(!window->SerialConnection1()->isOpen());

    // "Disconnect" still gets back to the closed state.
    window->ConnectButton()->click();
    QCOMPARE(window->ConnectButton()->text(), QStringLiteral("Connect"));
    QVERIFY(window->SerialPortsPopupMenu()->isEnabled());
    QVERIFY(!window->SerialConnection1()->isOpen());
    sim.reset();

    // A new converter on the same list row: data flows again.
    ConverterSimulator second;
    QVERIFY(second.isOpen());
    for (int row = 0; row < ConverterSimulator::kLiveRows; ++row)
        second.setLiveValue(row, row + 1);
    QVERIFY(connectTo(second));
    second.startStreaming();
    QTRY_COMPARE_WITH_TIMEOUT(LiveValuesMismatch(*window, second), QString(), kTimeoutMs);
    QVERIFY(recorder->messages.isEmpty());
}

void TestLinkIntegration::fallBackReopenFails()
{
    auto sim = std::make_unique<ConverterSimulator>();
    QVERIFY(sim->isOpen());
    QVERIFY(connectTo(*sim));

    // A few bytes that form no frame stay pending, so passes keep running.
    sim->sendRaw(Bytes({0x01, 0x02, 0x03, 0x04, 0x05, 0x06}));
    QTRY_VERIFY_WITH_TIMEOUT(window->LabelUSBBaudRate()->text() == QLatin1String("BaudRate : 57600bps"), kTimeoutMs);
    QVERIFY(window->TimerReceptionRS232()->Running());
    // The fall-back comes due and the converter goes away at the same moment,
    // before the event loop runs again: the next tick's pass finds the port
    // gone. The tick is run here, as the event loop could first deliver the
    // hang-up, which closes the port and leaves the tick nothing to do.
    nqlink::AdvanceClockForTesting(3500LL * 1000);
    sim->stop();
    QVERIFY(window->SerialConnection1()->isOpen());
    window->TimerReceptionRS232_Action(window->TimerReceptionRS232());

    QCOMPARE(recorder->messages, QStringList{kOpenFailed});
    QVERIFY(!window->SerialConnection1()->isOpen());
    QCOMPARE(window->ConnectButton()->text(), QStringLiteral("Connect"));
    QVERIFY(window->SerialPortsPopupMenu()->isEnabled());
    QVERIFY(window->PortListUpdater()->Running());
    QVERIFY(!window->Timer_Refresh_Data()->Running());
    QVERIFY(!window->TimerReceptionRS232()->Running());

    // The message is shown once; the closed link stays quiet.
    QTest::qWait(200);
    QCOMPARE(recorder->messages.size(), 1);
}

QTEST_MAIN(TestLinkIntegration)
#include "tst_link_integration.moc"
