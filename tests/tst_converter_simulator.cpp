// The converter simulator itself, seen from a plain QSerialPort or file
// descriptor on the slave side of its pseudo-terminal.
#include "support/ConverterSimulator.h"
#include "support/LinkTestHelpers.h"

#include "link/DeviceDataModel.h"
#include "link/FrameDecoder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSerialPort>
#include <QSignalSpy>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <unistd.h>

// Tests a pseudo-terminal converter simulator from the slave side, reading and writing its
// /dev/pts path through a QSerialPort (SlavePort) or a raw descriptor. A test builds a
// ConverterSimulator, configures it (protocol, stored parameters, frame interval or rate, talking
// baud rate), opens the slave, and then starts streaming or writes requests. QTRY macros poll
// until bytes or counters arrive. SplitFrames cuts the gathered input into [ID, L, payload, 0x0A,
// 0x0D] frames, which are compared with sim.liveFrame, the simulator's request log, or fields
// decoded through DeviceDataModel. The macro registers Protocol so it can serve as a QFETCH
// column.
Q_DECLARE_METATYPE(ConverterSimulator::Protocol)

namespace {

// Upper bound for every QTRY wait; a wait ends as soon as its condition holds, so a large bound
// costs nothing when the test passes.
constexpr int kTimeoutMs = 5000;

// Splits a byte stream that starts on a frame boundary into frames
// [ID, L, L bytes, 0x0A, 0x0D]. Stops at the first incomplete frame; a frame
// without its terminator makes `ok` false.
QList<QByteArray> SplitFrames(const QByteArray& stream, bool* ok = nullptr)
{
    QList<QByteArray> frames;
    int at = 0;
    if (ok)
        *ok = true;
    // Each frame needs at least its ID and length byte. For example, {29, 2, 0x04, 0xD2, 0x0A,
    // 0x0D} has L = 2 and takes 2 + 4 = 6 bytes.
    while (stream.size() - at >= 2) {
        // The cast to quint8 keeps a length byte such as 0xC8 at 200 instead of a negative value.
        const int length = static_cast<quint8>(stream.at(at + 1));
        // A trailing partial frame is not an error and leaves `ok` true, because input gathered
        // during streaming often ends in the middle of a frame.
        if (stream.size() - at < length + 4)
            break;
        const QByteArray frame = stream.mid(at, length + 4);
        // The terminator sits just after the L payload bytes, at offsets L+2 and L+3.
        if (frame.at(length + 2) != 0x0A || frame.at(length + 3) != 0x0D) {
            if (ok)
                *ok = false;
            break;
        }
        frames.append(frame);
        at += length + 4;
    }
    return frames;
}

// Builds a byte array from ints so tests can write values like 0xDC or 777 >> 8 directly. Each
// value is narrowed to char, keeping its low byte: 777 gives 3 and 9 as high and low bytes.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(static_cast<char>(v));
    return bytes;
}

// A QSerialPort on the simulator's slave that gathers what it reads.
struct SlavePort {
    QSerialPort port;
    // Grows with every readyRead until a test clears it. Tests re-split the whole buffer each time
    // they check it.
    QByteArray input;

    explicit SlavePort(const QString& path, qint32 baudRate = 57600)
    {
        port.setPortName(path);
        port.setBaudRate(baudRate);
        // The port is the context object, so the connection ends when the port is destroyed along
        // with this struct.
        QObject::connect(&port, &QSerialPort::readyRead, &port, [this] { input += port.readAll(); });
    }

    bool open() { return port.open(QIODevice::ReadWrite); }

    void write(const QByteArray& bytes)
    {
        port.write(bytes);
        // Flushing pushes the bytes to the descriptor at once, so each call reaches the simulator
        // as its own piece rather than merging with the next write.
        port.flush();
    }
};

}  // namespace

class TestConverterSimulator : public QObject {
    Q_OBJECT
private slots:
    void liveFramesAreWellFormedAndCarryTheTable_data();
    void liveFramesAreWellFormedAndCarryTheTable();
    void readRequestIsAnsweredBetweenFrames_data();
    void readRequestIsAnsweredBetweenFrames();
    void writeRequestIsStoredWithoutAnswer();
    void silentAndGarbage();
    void streamsAtAFrameRate();
    void talksOnlyAtItsBitRate();
    void slaveClosedAndOpenedAgain();
    void unplugHangsUpTheSlave_data();
    void unplugHangsUpTheSlave();
};

// Frames 1 and 2 have L = 7 in V1 and 8 in V2. Every other live frame is expected to have L = 8.
void TestConverterSimulator::liveFramesAreWellFormedAndCarryTheTable_data()
{
    QTest::addColumn<ConverterSimulator::Protocol>("protocol");
    QTest::addColumn<int>("lengthOfFrames1And2");
    QTest::newRow("V1") << ConverterSimulator::Protocol::V1 << 7;
    QTest::newRow("V2") << ConverterSimulator::Protocol::V2 << 8;
}

void TestConverterSimulator::liveFramesAreWellFormedAndCarryTheTable()
{
    QFETCH(ConverterSimulator::Protocol, protocol);
    QFETCH(int, lengthOfFrames1And2);

    ConverterSimulator sim;
    QVERIFY2(sim.isOpen(), qPrintable(sim.errorString()));
    // The simulator owns the master side, so the slave it exposes is a Unix98 pty under /dev/pts.
    QVERIFY(sim.slavePath().startsWith(QLatin1String("/dev/pts/")));
    sim.setProtocol(protocol);
    // Distinct values per row make a field decoded from the wrong position show up as a mismatch.
    sim.setDistinctLiveValues();
    sim.setFrameInterval(5);

    SlavePort slave(sim.slavePath());
    QVERIFY2(slave.open(), qPrintable(slave.port.errorString()));
    sim.startStreaming();
    QTRY_VERIFY_WITH_TIMEOUT(SplitFrames(slave.input).size() >= 18, kTimeoutMs);
    sim.stopStreaming();

    bool ok = false;
    const QList<QByteArray> frames = SplitFrames(slave.input, &ok);
    QVERIFY(ok);
    DeviceDataModel model;
    for (int k = 0; k < frames.size(); ++k) {
        const QByteArray& frame = frames.at(k);
        const int id = static_cast<quint8>(frame.at(0));
        // The stream starts at ID 0 and cycles through the live IDs, so frame k carries k mod
        // kLiveFrameIds.
        QCOMPARE(id, k % ConverterSimulator::kLiveFrameIds);
        const int expectedLength = (id == 1 || id == 2) ? lengthOfFrames1And2 : 8;
        QCOMPARE(static_cast<int>(frame.at(1)), expectedLength);
        QCOMPARE(frame, sim.liveFrame(id));
        // Each frame is copied byte by byte into the model's receive buffer before decoding, so
        // the model ends up holding the fields of every frame in turn.
        for (int i = 0; i < frame.size(); ++i)
            model.TrameBuffer[static_cast<size_t>(i)] = static_cast<quint8>(frame.at(i));
        nqlink::decodeTrameRS232(model, 1);
    }

    // The program's decoder reads back what the table holds; in V2 it
    // doubles the PWM feedback inputs (rows 13 and 17 of the value table).
    const bool v2 = protocol == ConverterSimulator::Protocol::V2;
    QCOMPARE(QString::fromStdString(model.ProtocoleVersion), v2 ? QStringLiteral("V2") : QStringLiteral("V1"));
    for (int row = 0; row < ConverterSimulator::kLiveRows; ++row) {
        // Rows 12 and 16 are zero-based, i.e. rows 13 and 17 of the table.
        const qint64 doubled = (v2 && (row == 12 || row == 16)) ? 2 : 1;
        QVERIFY2(nqlink::LiveDataRecordField(model, row) == sim.liveValue(row) * doubled,
                 nqlink::LiveDataRecordFieldName(row));
    }
    if (v2) {
        // Extensions: 3 in frame 1 (bits 1..7), 127 and 1 in frame 2.
        QCOMPARE(static_cast<quint8>(sim.liveFrame(1).at(9)), quint8(3 << 1));
        QCOMPARE(static_cast<quint8>(sim.liveFrame(2).at(9)), quint8((127 << 1) | 1));
    }
}

// Each row writes the pieces in order and expects read requests for the listed IDs, in that order.
void TestConverterSimulator::readRequestIsAnsweredBetweenFrames_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QList<int>>("ids");
    // A read request has L = 0: just the ID and the terminator.
    const QByteArray request29 = Bytes({29, 0, 0x0A, 0x0D});
    QTest::newRow("whole") << QList<QByteArray>{request29} << QList<int>{29};
    QTest::newRow("byte by byte") << QList<QByteArray>{Bytes({29}), Bytes({0}), Bytes({0x0A}), Bytes({0x0D})}
                                  << QList<int>{29};
    // The noise has a second byte that reads as length 7 and contains a stray 0x0A, yet only
    // request 29 may be recognised after it.
    QTest::newRow("behind noise") << QList<QByteArray>{Bytes({0x55, 0x07, 0x0A}), request29} << QList<int>{29};
    QTest::newRow("two in one write, split mid-request")
        << QList<QByteArray>{Bytes({29, 0, 0x0A, 0x0D, 78, 0}), Bytes({0x0A, 0x0D})} << QList<int>{29, 78};
}

void TestConverterSimulator::readRequestIsAnsweredBetweenFrames()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QList<int>, ids);

    ConverterSimulator sim;
    QVERIFY(sim.isOpen());
    // 0x04D2 is 1234, so the answer payload for 29 is 0x04, 0xD2. For 78 (203) it is 0x00, 0xCB.
    sim.setParameter(29, 0x04D2);
    sim.setParameter(78, 203);
    sim.setFrameInterval(5);
    SlavePort slave(sim.slavePath());
    QVERIFY(slave.open());
    sim.startStreaming();
    // Waiting for a few frames first makes the requests arrive while the stream is running, so
    // answers must be interleaved with live frames.
    QTRY_VERIFY_WITH_TIMEOUT(sim.framesSent() >= 3, kTimeoutMs);

    QByteArray sent;
    for (const QByteArray& piece : pieces) {
        slave.write(piece);
        sent += piece;
        const int before = sim.receivedBytes().size();
        // Waiting until each piece has been received before sending the next keeps the pieces as
        // separate chunks, which the chunk count below relies on.
        QTRY_VERIFY_WITH_TIMEOUT(sim.receivedBytes().size() >= before + piece.size(), kTimeoutMs);
    }
    QTRY_COMPARE_WITH_TIMEOUT(sim.requests().size(), ids.size(), kTimeoutMs);
    // Three more frames after the last request give the answers time to reach the slave before its
    // input is split.
    const int framesAfterAnswers = sim.framesSent() + 3;
    QTRY_VERIFY_WITH_TIMEOUT(sim.framesSent() >= framesAfterAnswers, kTimeoutMs);
    sim.stopStreaming();

    // Everything it received is recorded, in order, with rising times.
    QCOMPARE(sim.receivedBytes(), sent);
    const QList<ConverterSimulator::Chunk> chunks = sim.received();
    QCOMPARE(chunks.size(), pieces.size());
    for (int i = 1; i < chunks.size(); ++i)
        QVERIFY(chunks.at(i).ms >= chunks.at(i - 1).ms);

    // The answers come as whole frames among the live-data frames.
    bool ok = false;
    const QList<QByteArray> frames = SplitFrames(slave.input, &ok);
    QVERIFY(ok);
    QList<QByteArray> answers;
    for (const QByteArray& frame : frames) {
        // Answers are picked out by L = 2, since the live frames here have L = 7 or 8.
        if (frame.at(1) == 2)
            answers.append(frame);
    }
    QCOMPARE(answers.size(), ids.size());
    for (int i = 0; i < ids.size(); ++i) {
        const ConverterSimulator::Request request = sim.requests().at(i);
        QCOMPARE(request.id, ids.at(i));
        QVERIFY(!request.write);
        const quint16 value = sim.parameter(ids.at(i));
        // The value is sent high byte first. Bytes() keeps only the low 8 bits of each shift or
        // mask.
        QCOMPARE(answers.at(i), Bytes({ids.at(i), 2, value >> 8, value & 0xFF, 0x0A, 0x0D}));
    }
}

void TestConverterSimulator::writeRequestIsStoredWithoutAnswer()
{
    ConverterSimulator sim;
    QVERIFY(sim.isOpen());
    SlavePort slave(sim.slavePath());
    QVERIFY(slave.open());
    QSignalSpy requests(&sim, &ConverterSimulator::requestReceived);

    // 14300 to parameter 41, in two pieces.
    slave.write(Bytes({41, 2, 0x37}));
    QTRY_COMPARE_WITH_TIMEOUT(sim.receivedBytes().size(), 3, kTimeoutMs);
    // Three bytes are an incomplete request, so nothing may be stored yet.
    QVERIFY(!sim.hasParameter(41));
    slave.write(Bytes({0xDC, 0x0A, 0x0D}));
    QTRY_COMPARE_WITH_TIMEOUT(sim.parameter(41), quint16(14300), kTimeoutMs);
    // The write split over two pieces still raises requestReceived only once.
    QCOMPARE(requests.size(), 1);
    const ConverterSimulator::Request request = sim.requests().at(0);
    QVERIFY(request.write);
    QCOMPARE(request.id, 41);
    QCOMPARE(request.value, quint16(14300));
    QCOMPARE(request.bytes, Bytes({41, 2, 0x37, 0xDC, 0x0A, 0x0D}));

    // Read back: the answer carries the stored value, and it is the only
    // thing the simulator sent (a write is not answered).
    slave.write(Bytes({41, 0, 0x0A, 0x0D}));
    // Streaming was never started and the write got no answer, so the input must equal exactly the
    // one read answer.
    QTRY_COMPARE_WITH_TIMEOUT(slave.input, Bytes({41, 2, 0x37, 0xDC, 0x0A, 0x0D}), kTimeoutMs);
}

void TestConverterSimulator::silentAndGarbage()
{
    ConverterSimulator sim;
    QVERIFY(sim.isOpen());
    sim.setFrameInterval(5);
    SlavePort slave(sim.slavePath());
    QVERIFY(slave.open());
    sim.startStreaming();
    QTRY_VERIFY_WITH_TIMEOUT(SplitFrames(slave.input).size() >= 2, kTimeoutMs);

    sim.stopStreaming();
    QVERIFY(!sim.isStreaming());
    const int sentWhenSilenced = sim.framesSent();
    // The first wait lets bytes still in flight arrive before the buffer is cleared. The second
    // wait shows that nothing more follows.
    QTest::qWait(200);
    slave.input.clear();
    QTest::qWait(200);
    QVERIFY(slave.input.isEmpty());
    QCOMPARE(sim.framesSent(), sentWhenSilenced);

    sim.sendGarbage(25);
    QTRY_COMPARE_WITH_TIMEOUT(slave.input.size(), 25, kTimeoutMs);
    // Without 0x0A the garbage can never end in a valid terminator, so a reader cannot mistake it
    // for a frame.
    QVERIFY(!slave.input.contains('\x0A'));
}

void TestConverterSimulator::streamsAtAFrameRate()
{
    ConverterSimulator sim;
    QVERIFY(sim.isOpen());
    sim.setDistinctLiveValues();
    sim.setFrameRate(2400);  // 2.4 frames a millisecond
    SlavePort slave(sim.slavePath());
    QVERIFY(slave.open());
    QList<int> sentIds;
    QList<qint64> sentMs;  // simulator time of each frame
    // The slot records the simulator clock at each emission, so timing is checked on the sending
    // side rather than at the slave.
    connect(&sim, &ConverterSimulator::liveFrameSent, this, [&](int id) {
        sentIds.append(id);
        sentMs.append(sim.elapsedMs());
    });

    const qint64 startMs = sim.elapsedMs();
    sim.startStreaming();
    QTRY_VERIFY_WITH_TIMEOUT(SplitFrames(slave.input).size() >= 240, kTimeoutMs);
    sim.stopStreaming();

    // Never ahead of the rate: the 240th frame is due 100 ms after the start
    // (a late tick only sends its frames later). Finer than a millisecond: a
    // tick sends all the frames due, several at once.
    QVERIFY2(sentMs.at(239) - startMs >= 100, qPrintable(QString::number(sentMs.at(239) - startMs)));
    int most = 0;
    for (int k = 0; k < sentMs.size(); ++k)
        most = std::max(most, int(sentMs.count(sentMs.at(k))));
    QVERIFY2(most >= 2, qPrintable(QString::number(most)));

    // Waits until every frame the simulator counts has reached the slave before comparing the two
    // lists.
    QTRY_COMPARE_WITH_TIMEOUT(SplitFrames(slave.input).size(), sim.framesSent(), kTimeoutMs);
    bool ok = false;
    const QList<QByteArray> frames = SplitFrames(slave.input, &ok);
    QVERIFY(ok);
    QCOMPARE(sentIds.size(), frames.size());
    for (int k = 0; k < frames.size(); ++k) {
        QCOMPARE(sentIds.at(k), k % ConverterSimulator::kLiveFrameIds);
        QCOMPARE(frames.at(k), sim.liveFrame(sentIds.at(k)));
    }
}

void TestConverterSimulator::talksOnlyAtItsBitRate()
{
    ConverterSimulator sim;
    QVERIFY(sim.isOpen());
    // The simulator only talks properly when the slave has set the line to 9600. lineBaudRate
    // reports the rate the slave configured on the pty.
    sim.setTalkingBaudRate(9600);
    sim.setParameter(29, 777);
    sim.setFrameInterval(5);
    SlavePort slave(sim.slavePath(), 57600);
    QVERIFY(slave.open());
    QCOMPARE(sim.lineBaudRate(), 57600);

    // At 57600 bit/s: garbage with no terminator, and requests not understood.
    sim.startStreaming();
    // At the wrong rate the stream is unterminated garbage, and no frames are counted.
    QTRY_VERIFY_WITH_TIMEOUT(slave.input.size() >= 60, kTimeoutMs);
    QVERIFY(!slave.input.contains('\x0A'));
    QCOMPARE(sim.framesSent(), 0);
    slave.write(Bytes({29, 0, 0x0A, 0x0D}));
    QTRY_COMPARE_WITH_TIMEOUT(sim.receivedBytes().size(), 4, kTimeoutMs);
    QVERIFY(sim.requests().isEmpty());

    // At 9600 bit/s: frames, and the request is answered.
    sim.stopStreaming();
    // The pause lets in-flight 57600 bytes drain before the rate switch and the buffer clear.
    QTest::qWait(50);
    slave.port.setBaudRate(9600);
    QCOMPARE(sim.lineBaudRate(), 9600);
    slave.input.clear();
    sim.startStreaming();
    QTRY_VERIFY_WITH_TIMEOUT(SplitFrames(slave.input).size() >= 9, kTimeoutMs);
    bool ok = false;
    const QList<QByteArray> frames = SplitFrames(slave.input, &ok);
    QVERIFY(ok);
    // Streaming restarted from ID 0 after the stop.
    QCOMPARE(frames.at(0), sim.liveFrame(0));
    slave.write(Bytes({29, 0, 0x0A, 0x0D}));
    QTRY_COMPARE_WITH_TIMEOUT(sim.requests().size(), 1, kTimeoutMs);
    // 777 splits into high byte 3 and low byte 9.
    QTRY_VERIFY_WITH_TIMEOUT(slave.input.contains(Bytes({29, 2, 777 >> 8, 777 & 0xFF, 0x0A, 0x0D})), kTimeoutMs);
}

void TestConverterSimulator::slaveClosedAndOpenedAgain()
{
    ConverterSimulator sim;
    QVERIFY(sim.isOpen());
    sim.setParameter(30, 4242);
    sim.setFrameInterval(5);
    {
        SlavePort first(sim.slavePath());
        QVERIFY(first.open());
        sim.startStreaming();
        QTRY_VERIFY_WITH_TIMEOUT(SplitFrames(first.input).size() >= 2, kTimeoutMs);
    }

    // Nobody holds the line: the master reports a hang-up until the slave is
    // opened again. The simulator neither spins on it nor streams into it.
    const int framesWhenClosed = sim.framesSent();
    const double cpuBefore = ProcessCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(500);
    const double cpuUsed = ProcessCpuSeconds() - cpuBefore;
    // CPU time must stay under 30% of the elapsed wall time, which fails if the simulator
    // busy-loops on the hang-up.
    QVERIFY2(cpuUsed < 0.3 * static_cast<double>(wall.elapsed()) / 1000.0, qPrintable(QString::number(cpuUsed)));
    // One frame is allowed to have gone out around the moment the slave closed.
    QVERIFY(sim.framesSent() <= framesWhenClosed + 1);

    // Opened again: the stream resumes and requests are answered.
    SlavePort second(sim.slavePath());
    QVERIFY(second.open());
    // Frames resume without restarting streaming once a slave holds the line again.
    QTRY_VERIFY_WITH_TIMEOUT(sim.framesSent() >= framesWhenClosed + 3, kTimeoutMs);
    second.write(Bytes({30, 0, 0x0A, 0x0D}));
    QTRY_COMPARE_WITH_TIMEOUT(sim.requests().size(), 1, kTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(second.input.contains(Bytes({30, 2, 4242 >> 8, 4242 & 0xFF, 0x0A, 0x0D})), kTimeoutMs);
}

void TestConverterSimulator::unplugHangsUpTheSlave_data()
{
    QTest::addColumn<bool>("byDestructor");
    QTest::newRow("stop()") << false;
    QTest::newRow("destructor") << true;
}

void TestConverterSimulator::unplugHangsUpTheSlave()
{
    QFETCH(bool, byDestructor);

    auto sim = std::make_unique<ConverterSimulator>();
    QVERIFY(sim->isOpen());
    const QString path = sim->slavePath();
    QVERIFY(QFile::exists(path));
    sim->setFrameInterval(5);

    // A plain descriptor and a QSerialPort on the same line.
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(fd >= 0);
    SlavePort slave(path);
    QVERIFY(slave.open());
    // The spy is connected before the closing lambda, so it records the first error even though
    // the port closes after it.
    QSignalSpy errors(&slave.port, &QSerialPort::errorOccurred);
    // The serial port would keep reporting the hang-up; close it at the first.
    QObject::connect(&slave.port, &QSerialPort::errorOccurred, &slave.port, [&slave](QSerialPort::SerialPortError e) {
        if (e == QSerialPort::ReadError || e == QSerialPort::ResourceError)
            QMetaObject::invokeMethod(&slave.port, [&slave] { slave.port.close(); }, Qt::QueuedConnection);
    });
    sim->startStreaming();
    QTRY_VERIFY_WITH_TIMEOUT(sim->framesSent() >= 2, kTimeoutMs);

    if (byDestructor)
        sim.reset();
    else
        sim->stop();
    // After reset() the pointer is null, so the state checks apply only to the stop() case.
    if (sim) {
        QVERIFY(!sim->isOpen());
        QVERIFY(!sim->isStreaming());
    }

    // The line is hung up: the slave path is gone (checked while the line is
    // still held, so no other pty can take its number), reads end, writes
    // fail.
    QVERIFY(!QFile::exists(path));
    QSerialPort again;
    again.setPortName(path);
    QVERIFY(!again.open(QIODevice::ReadWrite));
    pollfd p{fd, POLLIN, 0};
    // poll must report the descriptor ready within one second, with POLLHUP set.
    QCOMPARE(::poll(&p, 1, 1000), 1);
    QVERIFY(p.revents & POLLHUP);
    char buffer[64];
    // Drains frames left in the line. After that, read returns 0 as end of file.
    while (::read(fd, buffer, sizeof buffer) > 0) {
    }
    QCOMPARE(::read(fd, buffer, sizeof buffer), ssize_t(0));
    QCOMPARE(::write(fd, "x", 1), ssize_t(-1));
    // A write on the hung-up slave fails with EIO.
    QCOMPARE(errno, EIO);
    ::close(fd);

    // The queued close from the error handler must eventually run.
    QTRY_VERIFY_WITH_TIMEOUT(!slave.port.isOpen(), kTimeoutMs);
    QVERIFY(!errors.isEmpty());
    // First signal emission, first argument: the error that triggered the close.
    const auto error = errors.first().first().value<QSerialPort::SerialPortError>();
    QVERIFY2(error == QSerialPort::ReadError || error == QSerialPort::ResourceError,
             QByteArray::number(static_cast<int>(error)).constData());
}

// A guiless main provides the QCoreApplication event loop that the QTRY waits and QTest::qWait
// spin.
QTEST_GUILESS_MAIN(TestConverterSimulator)
#include "tst_converter_simulator.moc"
