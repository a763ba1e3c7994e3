// Frame state machine passes and reception ticks against a fake port and a
// fake window: framing, resynchronisation, request sending, the bit-rate
// label, the fall-back and how many frames a tick reads.
#include "link/DeviceDataModel.h"
#include "link/FrameStateMachine.h"
#include "support/FakeLink.h"

#include <QtTest>

#include <initializer_list>

using nqtest::Bytes;

namespace {

// Drives nqlink::Update_RS232_State_Machine (one pass) and nqlink::ReceptionTick (several passes)
// over scripted bytes, then checks what each pass reads from the port, stores in TrameBuffer,
// decodes into the DeviceDataModel, drops, writes and logs. Every test builds a Link, whose fake
// port and fake hooks log into one shared journal, so the order of label sets, raw-view refreshes,
// writes, console lines and reopens can be compared as one list. The byte helpers move frames
// between nqtest::Bytes and QByteArray so that Qt data rows can carry them. Model times are in
// milliseconds; only hooks.nowUs is in microseconds.
constexpr int64_t kConnectMs = 5000000;
// Default clock: long after the connect, so no fall-back unless a test asks.
constexpr int64_t kLateMs = kConnectMs + 30000;

// Each int is narrowed with static_cast<uint8_t>, so a value above 255 would wrap modulo 256.
// Callers keep their values in 0..255, as HydroFrames does by splitting a value into value >> 8
// and value & 0xFF.
Bytes B(std::initializer_list<int> values)
{
    Bytes bytes;
    for (int v : values)
        bytes.push_back(static_cast<uint8_t>(v));
    return bytes;
}

// Copies the bytes into a QByteArray so they can go into QTest data columns and so QCOMPARE can
// print them on a mismatch. The size is cast to int, which is what this QByteArray constructor
// takes.
QByteArray Q(const Bytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
}

// Turns a data row's QByteArray back into Bytes so it can be fed to the fake port or given to
// TerminatorPosition.
Bytes FromQ(const QByteArray& data)
{
    return Bytes(data.begin(), data.end());
}

// Appends the pieces in the order given, so Concat({a, b}) puts a's bytes in front of b's.
Bytes Concat(std::initializer_list<Bytes> pieces)
{
    Bytes all;
    for (const Bytes& piece : pieces)
        all.insert(all.end(), piece.begin(), piece.end());
    return all;
}

// The window, the port and the model of one connection.
struct Link {
    // The model one connection reads into. The constructor seeds its connect and last-data times.
    DeviceDataModel model;
    nqtest::FakeLinkPort port;
    nqtest::FakeLinkHooks hooks;
    // Shared by port and hooks through the raw pointers set below. A copied Link would still log
    // into the original's journal, so each test keeps its Link in place.
    std::vector<std::string> journal;

    Link()
    {
        model.connectionTime = kConnectMs;
        model.timeLastDataNQ = kConnectMs - 1000;  // as a connect seeds it
        // Now is 30000 ms after the connect and 31000 ms after the seeded data time.
        // fallBackWindow's rows rule out a fall-back from 20000 ms after the connect onward.
        hooks.SetNowMs(kLateMs);
        port.journal = &journal;
        hooks.journal = &journal;
    }

    // Runs exactly one state-machine pass over this Link's model, port and hooks, with no tick
    // loop around it.
    void Pass() { nqlink::Update_RS232_State_Machine(model, port, hooks); }

    // What the settings run does to queue a request.
    void Queue(const Bytes& request)
    {
        // Writes from index 0 and leaves the slot elements past request.size() as they were.
        // requestSentRightAfterDecodedFrame relies on those leftover elements.
        for (size_t k = 0; k < request.size(); ++k)
            model.TrameBufferEmission[k] = request[k];
        model.TrameBufferEmissionSize = static_cast<int64_t>(request.size());
        // Queueing again overwrites the elements, the size and this flag.
        // onlyLatestQueuedRequestIsSent therefore sees only the last request go out.
        model.emissionRequest = true;
    }

    // TrameBuffer holds int64_t elements. Each one is narrowed back to a byte here so the prefix
    // can be compared with a frame built by B.
    Bytes BufferPrefix(size_t n) const
    {
        Bytes bytes;
        for (size_t k = 0; k < n; ++k)
            bytes.push_back(static_cast<uint8_t>(model.TrameBuffer[k]));
        return bytes;
    }
};

// ID 29, length byte 2, a big-endian body 0x04D2 = 1234, then the 0x0A 0x0D terminator. Its 0x0D
// sits at index 5 = L + 3, the position the rows below treat as a whole frame.
const Bytes kParam29 = B({29, 2, 0x04, 0xD2, 0x0A, 0x0D});                           // 1234
// ID 1, length byte 8, 12 bytes in all, terminator at 11. Its decoded SOU_VBusUL is checked as
// 131570, which frameSplitAcrossArrivals writes as 500 + 2 * 65535, where 500 is 0x01F4.
const Bytes kLive1 = B({1, 8, 0x01, 0xF4, 0x00, 0x64, 0x05, 0x01, 0x02, 0x04, 0x0A, 0x0D});
// ID 0, length byte 8. One pass decodes SOU_FHydroUS = 0x0102 = 258 and SOU_PBusTheoriqueUS =
// 0x0607 from it.
const Bytes kLive0 = B({0, 8, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x0A, 0x0D});

// Live-data frames of ID 0 whose SOU_FHydroUS counts from `first` to `last`.
Bytes HydroFrames(int first, int last)
{
    // Each frame is 12 bytes, so frame n (counted from 0) starts at byte 12 * n. For example,
    // HydroFrames(65, 70) is the 72-byte tail of HydroFrames(1, 70).
    Bytes frames;
    for (int value = first; value <= last; ++value) {
        const Bytes frame = B({0, 8, value >> 8, value & 0xFF, 0, 0, 0, 0, 0, 0, 0x0A, 0x0D});
        frames.insert(frames.end(), frame.begin(), frame.end());
    }
    return frames;
}

}  // namespace

// QTest calls each private slot in declaration order. A slot named X_data fills a table, and X
// then runs once per row, reading the row's columns with QFETCH.
class TestFrameStateMachine : public QObject {
    Q_OBJECT

private slots:
    void terminatorPosition_data();
    void terminatorPosition();
    void acceptedFrameDecodedInOnePass_data();
    void acceptedFrameDecodedInOnePass();
    void junkDroppedOnlyAboveTwentyBytes_data();
    void junkDroppedOnlyAboveTwentyBytes();
    void twoFramesTakeTwoPasses();
    void tickReadsWholeFramesUpToTheBound_data();
    void tickReadsWholeFramesUpToTheBound();
    void tickSendsTheWaitingRequestOnce();
    void lookAheadTakesTheHeadOnly_data();
    void lookAheadTakesTheHeadOnly();
    void frameSplitAcrossArrivals();
    void unacceptedLengthDropsTwoBytes_data();
    void unacceptedLengthDropsTwoBytes();
    void lengthZeroOnlyAtAcceptedPosition();
    void bodyReadByLengthByte_data();
    void bodyReadByLengthByte();
    void bufferBeyondFrameKeepsOldBytes();
    void requestSentRightAfterDecodedFrame_data();
    void requestSentRightAfterDecodedFrame();
    void onlyLatestQueuedRequestIsSent();
    void waitingRequestNeedsADecodedFrame();
    void rawViewOnlyWhenTabSelected_data();
    void rawViewOnlyWhenTabSelected();
    void baudRateLabelInEveryPass_data();
    void baudRateLabelInEveryPass();
    void fallBackWindow_data();
    void fallBackWindow();
    void fallBackAtMostOncePerConnect();
    void failingReopenStopsThePass();
};

// TerminatorPosition gives the index of the 0x0D in the first 0x0A 0x0D pair, and 0 when there is
// no such pair. A result of 0 can therefore mean either "none" or a pair starting before index 0,
// which cannot happen.
void TestFrameStateMachine::terminatorPosition_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("position");

    QTest::newRow("empty") << QByteArray() << qint64(0);
    QTest::newRow("lone 0x0A") << Q(B({1, 0x0A})) << qint64(0);
    QTest::newRow("0x0D 0x0A is the wrong order") << Q(B({0x0D, 0x0A, 5})) << qint64(0);
    // The first 0x0A is followed by another 0x0A, so the pair starts at index 1 and its 0x0D is at
    // index 2.
    QTest::newRow("0x0A 0x0A 0x0D: the second 0x0A") << Q(B({0x0A, 0x0A, 0x0D})) << qint64(2);
    QTest::newRow("parameter frame") << Q(kParam29) << qint64(5);
    // kLive1 is 12 bytes long, so its own terminator, at 11, is found before the parameter
    // frame's.
    QTest::newRow("first of two") << Q(Concat({kLive1, kParam29})) << qint64(11);
}

void TestFrameStateMachine::terminatorPosition()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, position);
    QCOMPARE(qint64(nqlink::TerminatorPosition(FromQ(bytes))), position);
}

// In every row the frame is L + 4 bytes with its 0x0D at P = L + 3, and one pass leaves
// TrameBufferSize at P + 1. The live column says whether decoding the frame stamps timeLastDataNQ
// with the current time.
void TestFrameStateMachine::acceptedFrameDecodedInOnePass_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<qint64>("terminatorAt");
    QTest::addColumn<qint64>("bufferSize");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("live");

    QTest::newRow("parameter frame L=2, P=5")
        << Q(kParam29) << qint64(5) << qint64(6) << "SYS_NoEnsembleUS" << "1234" << false;
    QTest::newRow("live L=7, P=10")
        << Q(B({7, 7, 0x05, 0x00, 0x04, 0x00, 0x00, 0x09, 0x01, 0x0A, 0x0D})) << qint64(10) << qint64(11)
        << "CHA_ChargeMonitorUC" << "10" << true;
    QTest::newRow("live L=8, P=11")
        << Q(kLive1) << qint64(11) << qint64(12) << "SOU_VBusUL" << "131570" << true;
    QTest::newRow("live L=16, P=19")
        << Q(B({5, 16, 0, 1, 0, 2, 0, 3, 0, 4, 9, 9, 9, 9, 9, 9, 9, 9, 0x0A, 0x0D})) << qint64(19) << qint64(20)
        << "CHA_IChargeBatt2US" << "4" << true;
}

// One pass must read an accepted frame whole and nothing more, decode it, and neither log nor
// write. The row's terminator position is checked first so a bad row cannot pass unnoticed.
void TestFrameStateMachine::acceptedFrameDecodedInOnePass()
{
    QFETCH(QByteArray, frame);
    QFETCH(qint64, terminatorAt);
    QFETCH(qint64, bufferSize);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(bool, live);

    Link link;
    const Bytes bytes = FromQ(frame);
    QCOMPARE(qint64(nqlink::TerminatorPosition(bytes)), terminatorAt);
    link.port.Feed(bytes);
    // Saved before the pass so a parameter frame can be shown to leave the seeded time untouched.
    const int64_t lastData = link.model.timeLastDataNQ;

    link.Pass();

    QCOMPARE(link.model.TrameBufferSize, int64_t(bufferSize));
    QCOMPARE(Q(link.BufferPrefix(bytes.size())), frame);
    QCOMPARE(link.model.StatutRS232, int64_t(0));
    QCOMPARE(link.port.BytesAvailable(), int64_t(0));
    // No read returned zero bytes, so the pass read only as many bytes as were available.
    QCOMPARE(link.port.emptyReads, int64_t(0));
    QCOMPARE(QString::fromStdString(nqtest::SnapshotValue(nqtest::TakeSnapshot(link.model), field.toStdString())),
             value);
    // The fake's clock reads kLateMs, which is the value a live frame stamps.
    QCOMPARE(link.model.timeLastDataNQ, live ? kLateMs : lastData);
    QVERIFY(link.hooks.consoleLines.empty());
    QVERIFY(link.port.writes.empty());
}

// One pass drops all pending input only when more than 20 bytes are pending and no frame can be
// taken at the head. With 20 bytes or fewer it waits. The logged position is TerminatorPosition
// over all the dropped bytes, minus 1. For example, the 30 junk bytes plus kParam29 put the 0x0D
// at 35, which is logged as 34, and no terminator (0) is logged as -1.
void TestFrameStateMachine::junkDroppedOnlyAboveTwentyBytes_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("dropped");
    QTest::addColumn<QString>("positionLine");

    // Input that joins the stream in the middle of a frame: its first
    // terminator is at 2, and a complete frame follows it.
    const Bytes tail = B({0x05, 0x0A, 0x0D});
    // 3 + 12 + 5 = 20 bytes, exactly at the bound, so nothing is dropped even though a whole frame
    // sits behind the tail.
    QTest::newRow("mid-frame, 20 bytes: waits")
        << Q(Concat({tail, kLive0, B({1, 2, 3, 4, 5})})) << false << QString();
    QTest::newRow("mid-frame, 21 bytes: all dropped with the frame behind")
        << Q(Concat({tail, kLive0, B({1, 2, 3, 4, 5, 6})})) << true << "position :1\n";
    QTest::newRow("no terminator, 20 bytes: waits")
        << Q(Bytes(20, 0x55)) << false << QString();
    QTest::newRow("no terminator, 21 bytes: position -1")
        << Q(Bytes(21, 0x55)) << true << "position :-1\n";
    // This head has its terminator at 3, which lengthZeroOnlyAtAcceptedPosition shows is not
    // taken. With 24 bytes pending it is dropped, and its 0x0D at 3 is logged as 2.
    QTest::newRow("read-request shape at the head, 24 bytes: position 2")
        << Q(Concat({B({29, 0, 0x0A, 0x0D}), Bytes(20, 0xA5)})) << true << "position :2\n";
    QTest::newRow("terminator at 12 (L=9 frame), 30 bytes")
        << Q(Concat({B({7, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0x0A, 0x0D}), Bytes(17, 0xFF)})) << true
        << "position :11\n";
    // The position counts among all the dropped bytes, past the 20 bytes a
    // pass looks at to find a frame.
    QTest::newRow("terminator at 20, across the look-ahead's end, 21 bytes")
        << Q(Concat({Bytes(19, 0x55), B({0x0A, 0x0D})})) << true << "position :19\n";
    QTest::newRow("terminator at 25, 30 bytes")
        << Q(Concat({Bytes(24, 0x55), B({0x0A, 0x0D}), Bytes(4, 0x55)})) << true << "position :24\n";
    QTest::newRow("a frame behind 30 junk bytes: dropped with them")
        << Q(Concat({Bytes(30, 0x55), kParam29})) << true << "position :34\n";
}

// A row either waits with every byte still pending and nothing logged, or drains the port and logs
// exactly two console lines.
void TestFrameStateMachine::junkDroppedOnlyAboveTwentyBytes()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, dropped);
    QFETCH(QString, positionLine);

    Link link;
    link.port.Feed(FromQ(input));
    // Compared after the pass to prove that no model field changed, not even TrameBuffer.
    const nqtest::ModelSnapshot before = nqtest::TakeSnapshot(link.model);

    link.Pass();

    // Nothing is decoded either way.
    QCOMPARE(nqtest::SnapshotChanges(before, nqtest::TakeSnapshot(link.model)), std::vector<std::string>{});
    if (!dropped) {
        QCOMPARE(Q(link.port.Pending()), input);
        QVERIFY(link.hooks.consoleLines.empty());
        return;
    }
    QCOMPARE(link.port.BytesAvailable(), int64_t(0));
    QCOMPARE(int(link.hooks.consoleLines.size()), 2);
    QCOMPARE(QString::fromStdString(link.hooks.consoleLines[0]), positionLine);
    // " junk1:" goes above "position :"; the hex digits' case is free.
    const QString junk = QString::fromStdString(link.hooks.consoleLines[1]);
    QVERIFY2(junk.startsWith(" junk1:"), qPrintable(junk));
    // toHex gives lowercase digits, so both sides are lowered before comparing the dump of every
    // input byte.
    QCOMPARE(junk.toLower(), (" junk1:" + QString::fromLatin1(input.toHex()) + "\n").toLower());
    QCOMPARE(QString::fromStdString(link.hooks.ConsoleText()), junk + positionLine);
}

void TestFrameStateMachine::twoFramesTakeTwoPasses()
{
    // A pass reads one frame; the reception tick runs the second pass at once
    // (tickReadsWholeFramesUpToTheBound), so both see the same time.
    Link link;
    link.port.Feed(Concat({kParam29, kLive0}));

    link.Pass();
    QCOMPARE(link.model.SYS_NoEnsembleUS, int64_t(1234));
    QCOMPARE(link.model.SOU_FHydroUS, int64_t(0));
    QCOMPARE(link.model.timeLastDataNQ, kConnectMs - 1000);  // a parameter frame is no sign of life
    QCOMPARE(Q(link.port.Pending()), Q(kLive0));
    QCOMPARE(link.model.StatutRS232, int64_t(0));

    link.Pass();
    // 258 is 0x0102, the first two body bytes of kLive0.
    QCOMPARE(link.model.SOU_FHydroUS, int64_t(258));
    QCOMPARE(link.model.SOU_PBusTheoriqueUS, int64_t(0x0607));
    // The second frame's P + 1 = 12, so the buffer size now reflects kLive0, not the parameter
    // frame.
    QCOMPARE(link.model.TrameBufferSize, int64_t(12));
    QCOMPARE(link.model.timeLastDataNQ, kLateMs);
    QCOMPARE(link.port.BytesAvailable(), int64_t(0));
}

// In these rows the tick always runs one pass. It runs another only after a pass that read a frame
// and while a whole frame waits behind it, up to 64 passes. A partial frame, junk or a refused
// length at the head ends the tick and is left for the next tick.
void TestFrameStateMachine::tickReadsWholeFramesUpToTheBound_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("passes");
    QTest::addColumn<int>("framesRead");  // each shown on the Raw Data tab
    QTest::addColumn<qint64>("hydro");    // SOU_FHydroUS after the tick
    QTest::addColumn<QByteArray>("pending");

    QTest::newRow("nothing pending: one pass") << QByteArray() << 1 << 0 << qint64(0) << QByteArray();
    QTest::newRow("one frame") << Q(HydroFrames(1, 1)) << 1 << 1 << qint64(1) << QByteArray();
    QTest::newRow("five frames") << Q(HydroFrames(1, 5)) << 5 << 5 << qint64(5) << QByteArray();
    QTest::newRow("five frames and the start of a sixth, which waits")
        << Q(Concat({HydroFrames(1, 5), B({0, 8, 0, 6})})) << 5 << 5 << qint64(5) << Q(B({0, 8, 0, 6}));
    // 64 frames of 12 bytes are read. The 6 left over (ids 65..70) are exactly HydroFrames(65,
    // 70).
    QTest::newRow("70 frames: 64 in this tick, 6 left for the next")
        << Q(HydroFrames(1, 70)) << 64 << 64 << qint64(64) << Q(HydroFrames(65, 70));
    QTest::newRow("a frame, then junk: the junk waits for the next tick")
        << Q(Concat({HydroFrames(7, 7), Bytes(25, 0x55)})) << 1 << 1 << qint64(7) << Q(Bytes(25, 0x55));
    QTest::newRow("junk at the head: all dropped, nothing read")
        << Q(Concat({Bytes(25, 0x55), HydroFrames(3, 3)})) << 1 << 0 << qint64(0) << QByteArray();
    // The refused length drops only bytes 29 and 3. The bytes behind them no longer start with a
    // frame, so even the whole frame further back waits.
    QTest::newRow("refused length at the head: two bytes dropped, the rest waits")
        << Q(Concat({B({29, 3, 0x12, 0x34, 0x0A, 0x0D}), HydroFrames(2, 2)})) << 1 << 0 << qint64(0)
        << Q(Concat({B({0x12, 0x34, 0x0A, 0x0D}), HydroFrames(2, 2)}));
}

// The Raw Data tab is selected so that rawRefreshes counts one refresh per frame read, which is
// what the framesRead column predicts.
void TestFrameStateMachine::tickReadsWholeFramesUpToTheBound()
{
    QFETCH(QByteArray, input);
    QFETCH(int, passes);
    QFETCH(int, framesRead);
    QFETCH(qint64, hydro);
    QFETCH(QByteArray, pending);

    Link link;
    link.hooks.rawTabSelected = true;
    link.port.Feed(FromQ(input));

    QCOMPARE(nqlink::ReceptionTick(link.model, link.port, link.hooks), passes);

    QCOMPARE(link.hooks.rawRefreshes, int64_t(framesRead));
    QCOMPARE(link.model.SOU_FHydroUS, int64_t(hydro));
    // Every HydroFrames frame is a live ID-0 frame, so any frame read stamps the time. With none
    // read, the constructor's seed stays.
    QCOMPARE(link.model.timeLastDataNQ, framesRead > 0 ? kLateMs : kConnectMs - 1000);
    QCOMPARE(Q(link.port.Pending()), pending);
    // One label set per pass, including passes that read nothing.
    QCOMPARE(link.hooks.labelSets, int64_t(passes));
    QCOMPARE(link.model.StatutRS232, int64_t(0));
}

void TestFrameStateMachine::tickSendsTheWaitingRequestOnce()
{
    Link link;
    link.hooks.rawTabSelected = true;
    link.Queue(B({29, 0, 0x0A, 0x0D}));
    link.port.Feed(HydroFrames(1, 3));

    QCOMPARE(nqlink::ReceptionTick(link.model, link.port, link.hooks), 3);

    // Right after the tick's first frame, and only then.
    const std::string label = "label BaudRate : 57600bps";
    // Each request byte is printed in decimal as three digits followed by two spaces, after "
    // sending  :". For example, 0x0A becomes "010  ".
    const std::string sending = " sending  : 029  000  010  013  \n";
    // The label shows the fake port's default rate, 57600. The write and its console line come
    // between the first frame's raw refresh and the second pass's label.
    QCOMPARE(link.journal, (std::vector<std::string>{label, "raw", "write 4", "console " + sending,
                                                     label, "raw", label, "raw"}));
    QVERIFY(!link.model.emissionRequest);

    // The next tick's frames send nothing.
    link.port.Feed(HydroFrames(4, 5));
    QCOMPARE(nqlink::ReceptionTick(link.model, link.port, link.hooks), 2);
    QCOMPARE(int(link.port.writes.size()), 1);
    QCOMPARE(link.model.SOU_FHydroUS, int64_t(5));
}

// largest is the most bytes a single look-ahead returned. Input shorter than 20 bytes is returned
// whole, as with the 6-byte kParam29 and the 13-byte partial frame. Anything longer is capped at
// 20.
void TestFrameStateMachine::lookAheadTakesTheHeadOnly_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("largest");  // most bytes one look-ahead returned

    QTest::newRow("a parameter frame alone") << Q(kParam29) << 6;
    QTest::newRow("the first 13 bytes of a long frame") << Q(B({5, 16, 0, 1, 0, 2, 0, 3, 0, 4, 9, 9, 9})) << 13;
    QTest::newRow("70 frames") << Q(HydroFrames(1, 70)) << 20;
    QTest::newRow("100 bytes without a frame") << Q(Bytes(100, 0x55)) << 20;
}

void TestFrameStateMachine::lookAheadTakesTheHeadOnly()
{
    QFETCH(QByteArray, input);
    QFETCH(int, largest);

    Link link;
    link.port.Feed(FromQ(input));
    // One pass with only the head of the data visible sets the baseline maximum.
    link.Pass();
    QCOMPARE(int(link.port.largestLookAhead), largest);

    // The passes and frame checks of a whole tick look no further.
    nqlink::ReceptionTick(link.model, link.port, link.hooks);
    QCOMPARE(int(link.port.largestLookAhead), largest);
}

// Script queues chunks that reach the port only when ArriveNext is called. This lets the
// terminator of kLive1 arrive after its body.
void TestFrameStateMachine::frameSplitAcrossArrivals()
{
    Link link;
    link.port.Script(B({1, 8, 0x01, 0xF4, 0x00}));
    link.port.Script(B({0x64, 0x05, 0x01, 0x02, 0x04, 0x0A}));
    link.port.Script(B({0x0D}));

    // Until the terminator is in, nothing is read.
    for (int chunk = 0; chunk < 2; ++chunk) {
        QVERIFY(link.port.ArriveNext());
        link.Pass();
        // bytesRead stays 0, so the partial frame stays in the port rather than being taken into
        // TrameBuffer early.
        QCOMPARE(link.port.bytesRead, int64_t(0));
        QCOMPARE(link.model.SOU_VBusUL, int64_t(0));
    }
    QVERIFY(link.port.ArriveNext());
    link.Pass();
    // Once the 0x0D arrives, the same pass reads and decodes the whole 12-byte frame.
    QCOMPARE(link.model.SOU_VBusUL, int64_t(500 + 2 * 65535));
    QCOMPARE(link.port.BytesAvailable(), int64_t(0));
}

// Each row has a terminator position that the accepted rows use, paired with a length byte they do
// not, such as L = 3 at P = 5, where kParam29 has L = 2.
void TestFrameStateMachine::unacceptedLengthDropsTwoBytes_data()
{
    QTest::addColumn<QByteArray>("input");

    QTest::newRow("L=3, P=5") << Q(B({29, 3, 0x12, 0x34, 0x0A, 0x0D}));
    QTest::newRow("L=1, P=10") << Q(B({1, 1, 2, 3, 4, 5, 6, 7, 8, 0x0A, 0x0D}));
    QTest::newRow("L=9, P=11") << Q(B({7, 9, 1, 2, 3, 4, 5, 6, 7, 8, 0x0A, 0x0D}));
    QTest::newRow("L=255, P=19")
        << Q(B({2, 255, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0x0A, 0x0D}));
}

void TestFrameStateMachine::unacceptedLengthDropsTwoBytes()
{
    QFETCH(QByteArray, input);

    Link link;
    // Preset to a value no pass would produce, so the snapshot can show that the refused frame
    // leaves the size untouched.
    link.model.TrameBufferSize = 77;
    // A request waits so the test can show that a refused frame does not trigger sending it.
    link.Queue(B({29, 0, 0x0A, 0x0D}));
    link.port.Feed(FromQ(input));
    const nqtest::ModelSnapshot before = nqtest::TakeSnapshot(link.model);

    link.Pass();

    // Only the ID and length bytes land in the buffer; nothing else changes.
    QCOMPARE(nqtest::SnapshotChanges(before, nqtest::TakeSnapshot(link.model)),
             (std::vector<std::string>{"TrameBuffer(0)=" + std::to_string(uint8_t(input[0])),
                                       "TrameBuffer(1)=" + std::to_string(uint8_t(input[1]))}));
    // Only the ID and length bytes are consumed. The next pass resynchronises starting from the
    // old third byte.
    QCOMPARE(Q(link.port.Pending()), input.mid(2));
    QCOMPARE(link.model.StatutRS232, int64_t(0));
    QVERIFY(link.model.emissionRequest);
    QVERIFY(link.port.writes.empty());
    QVERIFY(link.hooks.consoleLines.empty());
}

void TestFrameStateMachine::lengthZeroOnlyAtAcceptedPosition()
{
    // [ID, 0, 0x0A, 0x0D] at the head puts the terminator at 3: it waits.
    Link waiting;
    waiting.port.Feed(B({29, 0, 0x0A, 0x0D}));
    waiting.Pass();
    QCOMPARE(waiting.port.BytesAvailable(), int64_t(4));
    QCOMPARE(waiting.model.TrameBufferSize, int64_t(0));

    // With the terminator at 5, L = 0 is accepted: four bytes read, the
    // terminator stays pending, nothing decoded.
    Link link;
    link.port.Feed(B({9, 0, 0x31, 0x32, 0x0A, 0x0D}));
    link.Pass();
    // The pass reads L + 4 = 4 bytes by the length byte, not P + 1 = 6 by the terminator position.
    QCOMPARE(link.model.TrameBufferSize, int64_t(4));
    QCOMPARE(Q(link.BufferPrefix(4)), Q(B({9, 0, 0x31, 0x32})));
    QCOMPARE(Q(link.port.Pending()), Q(B({0x0A, 0x0D})));
    // Nothing was decoded, so the seeded time stays.
    QCOMPARE(link.model.timeLastDataNQ, kConnectMs - 1000);
    QCOMPARE(link.model.StatutRS232, int64_t(0));
}

void TestFrameStateMachine::bodyReadByLengthByte_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("buffer");   // TrameBuffer 0 .. TrameBufferSize-1
    QTest::addColumn<QByteArray>("pending");  // left after the pass
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");

    // L = 16 with the terminator at 11: bytes 12 to 19 have not arrived and
    // are stored as 0.
    QTest::newRow("L=16 over a 12-byte frame: missing bytes are 0")
        << Q(B({7, 16, 1, 2, 3, 4, 5, 6, 7, 8, 0x0A, 0x0D}))
        << Q(B({7, 16, 1, 2, 3, 4, 5, 6, 7, 8, 0x0A, 0x0D, 0, 0, 0, 0, 0, 0, 0, 0})) << QByteArray()
        << "CHA_ChargeMonitorUC" << "8";
    // L = 7 with the terminator at 11: the 0x0D stays pending.
    QTest::newRow("L=7 over a 12-byte frame: surplus stays pending")
        << Q(B({7, 7, 1, 2, 3, 4, 5, 6, 7, 8, 0x0A, 0x0D}))
        << Q(B({7, 7, 1, 2, 3, 4, 5, 6, 7, 8, 0x0A})) << Q(B({0x0D}))
        << "CHA_VChargeUS" << "258";
}

void TestFrameStateMachine::bodyReadByLengthByte()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, buffer);
    QFETCH(QByteArray, pending);
    QFETCH(QString, field);
    QFETCH(QString, value);

    Link link;
    // 0xEE marks every slot, so any write past TrameBufferSize would show up in the loop below.
    link.model.TrameBuffer.fill(0xEE);
    link.port.Feed(FromQ(input));

    link.Pass();

    QCOMPARE(link.model.TrameBufferSize, int64_t(buffer.size()));
    QCOMPARE(Q(link.BufferPrefix(static_cast<size_t>(buffer.size()))), buffer);
    // Slots from TrameBufferSize onward must still hold the fill, so the pass writes only the
    // bytes it read plus any zeros it stores for missing ones.
    for (size_t k = static_cast<size_t>(buffer.size()); k < link.model.TrameBuffer.size(); ++k)
        QCOMPARE(link.model.TrameBuffer[k], int64_t(0xEE));
    QCOMPARE(Q(link.port.Pending()), pending);
    QCOMPARE(QString::fromStdString(nqtest::SnapshotValue(nqtest::TakeSnapshot(link.model), field.toStdString())),
             value);
    // Both rows are ID-7 frames, which acceptedFrameDecodedInOnePass shows count as live, so the
    // stamp is kLateMs even when bytes are missing.
    QCOMPARE(link.model.timeLastDataNQ, kLateMs);
    QCOMPARE(link.model.StatutRS232, int64_t(0));
}

void TestFrameStateMachine::bufferBeyondFrameKeepsOldBytes()
{
    Link link;
    // A 20-byte frame with length 16, with body bytes 0x82..0x91 that are easy to tell apart from
    // kParam29's.
    Bytes longFrame = B({5, 16});
    for (int k = 2; k < 18; ++k)
        longFrame.push_back(static_cast<uint8_t>(0x80 + k));
    longFrame.push_back(0x0A);
    longFrame.push_back(0x0D);
    link.port.Feed(Concat({longFrame, kParam29}));

    link.Pass();
    // First pass: the L = 16 frame fills TrameBuffer[0..19].
    QCOMPARE(link.model.TrameBufferSize, int64_t(20));
    link.Pass();
    // Second pass: kParam29 overwrites only indices 0..5.
    QCOMPARE(link.model.TrameBufferSize, int64_t(6));

    Bytes expected = kParam29;
    // Indices 6..19 still hold the long frame's bytes, so the expected buffer is kParam29 followed
    // by longFrame[6..19].
    expected.insert(expected.end(), longFrame.begin() + 6, longFrame.end());
    QCOMPARE(Q(link.BufferPrefix(20)), Q(expected));
    // A fresh DeviceDataModel's TrameBuffer starts at 0, and neither pass writes past index 19.
    for (size_t k = 20; k < link.model.TrameBuffer.size(); ++k)
        QCOMPARE(link.model.TrameBuffer[k], int64_t(0));
}

void TestFrameStateMachine::requestSentRightAfterDecodedFrame_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QString>("consoleLine");

    const Bytes write41 = B({41, 2, 55, 220, 0x0A, 0x0D});  // 14300 = 0x37DC
    QTest::newRow("write 14300 to parameter 41")
        << Q(write41) << Q(write41) << " sending  : 041  002  055  220  010  013  \n";
    const Bytes read29 = B({29, 0, 0x0A, 0x0D});
    QTest::newRow("read parameter 29") << Q(read29) << Q(read29) << " sending  : 029  000  010  013  \n";

    // The length byte alone decides how much goes out: here 37 + 4 = 41, the
    // whole slot, whatever size the filler left.
    Bytes whole = B({200, 37});
    QString line = " sending  : 200  037  ";
    for (int k = 2; k < 41; ++k) {
        // k * 6 is at most 40 * 6 = 240, so each element fits in a byte and prints as three
        // decimal digits.
        whole.push_back(static_cast<uint8_t>(k * 6));
        line += QStringLiteral("%1  ").arg(k * 6, 3, 10, QLatin1Char('0'));
    }
    // Only the first 6 elements are queued. The test pre-fills the rest of the 41 so the pass can
    // send them from the slot.
    QTest::newRow("length byte 37 sends all 41 elements") << Q(Bytes(whole.begin(), whole.begin() + 6)) << Q(whole)
                                                          << line + "\n";

    // A length byte past the slot never reads beyond it: 41 elements go out.
    Bytes over = whole;
    // 255 + 4 = 259 would go past the 41-element slot. The row expects the same 41 elements, with
    // only the length byte shown as 255.
    over[1] = 255;
    QTest::newRow("length byte 255 stops at the slot's end")
        << Q(Bytes(over.begin(), over.begin() + 6)) << Q(over)
        << QString(line).replace(QStringLiteral(" 037 "), QStringLiteral(" 255 ")) + "\n";
}

// One kLive0 frame is decoded and, in the same pass, the waiting request is written once, logged
// once and cleared.
void TestFrameStateMachine::requestSentRightAfterDecodedFrame()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, sent);
    QFETCH(QString, consoleLine);

    Link link;
    for (int k = 0; k < sent.size(); ++k)  // elements the filler left in the slot
        link.model.TrameBufferEmission[static_cast<size_t>(k)] = uint8_t(sent[k]);
    link.Queue(FromQ(request));
    link.model.TrameBufferEmissionSize = 99;  // the sender sets it from the length byte
    link.hooks.rawTabSelected = true;
    link.port.Feed(kLive0);

    link.Pass();

    QCOMPARE(int(link.port.writes.size()), 1);
    QCOMPARE(Q(link.port.writes[0]), sent);
    // The size becomes the element count actually sent: 6, 4, 41 and 41 for the four rows,
    // whatever 99 was preset.
    QCOMPARE(link.model.TrameBufferEmissionSize, int64_t(sent.size()));
    QVERIFY(!link.model.emissionRequest);
    QCOMPARE(link.model.StatutRS232, int64_t(0));
    // Checks that the frame was still decoded in the pass that sent the request.
    QCOMPARE(link.model.SOU_FHydroUS, int64_t(258));
    QCOMPARE(QString::fromStdString(link.hooks.ConsoleText()), consoleLine);
    // Label, then the decoded frame shown, then the request written and logged.
    const std::vector<std::string> order{"label BaudRate : 57600bps", "raw",
                                         "write " + std::to_string(sent.size()),
                                         "console " + consoleLine.toStdString()};
    QCOMPARE(link.journal, order);
}

void TestFrameStateMachine::onlyLatestQueuedRequestIsSent()
{
    Link link;
    link.Queue(B({29, 0, 0x0A, 0x0D}));
    // Overwrites the first request's elements, size and flag, so only the 41-parameter write
    // remains queued.
    link.Queue(B({41, 2, 55, 220, 0x0A, 0x0D}));
    link.port.Feed(Concat({kParam29, kLive0}));

    // The first pass decodes the parameter frame. A parameter frame is not live, but it is enough
    // to send the request.
    link.Pass();
    QCOMPARE(int(link.port.writes.size()), 1);
    QCOMPARE(Q(link.port.writes[0]), Q(B({41, 2, 55, 220, 0x0A, 0x0D})));

    // Sent once: the next frame sends nothing.
    link.Pass();
    QCOMPARE(link.model.SOU_FHydroUS, int64_t(258));
    QCOMPARE(int(link.port.writes.size()), 1);
    // One console line in all: the sending line from the first pass.
    QCOMPARE(int(link.hooks.consoleLines.size()), 1);
}

// Passes that decode nothing keep the request waiting: an empty port, a partial frame, junk that
// gets dropped, and a refused length.
void TestFrameStateMachine::waitingRequestNeedsADecodedFrame()
{
    Link link;
    link.Queue(B({29, 0, 0x0A, 0x0D}));

    link.Pass();                                  // nothing pending
    link.port.Feed(B({1, 8, 0x01, 0xF4}));
    link.Pass();                                  // a frame's first bytes
    link.port.Feed(Bytes(20, 0x33));
    // The 4 partial-frame bytes plus 20 junk bytes make 24 pending, which is above the 20-byte
    // bound, so all are dropped.
    link.Pass();                                  // junk, dropped
    link.port.Feed(B({29, 5, 0x04, 0xD2, 0x0A, 0x0D}));
    // Length 5 with the terminator at 5 is refused. Two bytes are dropped, leaving 0x04 0xD2 0x0A
    // 0x0D pending.
    link.Pass();                                  // length byte refused
    QVERIFY(link.port.writes.empty());
    QVERIFY(link.model.emissionRequest);
    QCOMPARE(link.model.StatutRS232, int64_t(0));

    // Drains those 4 leftover bytes so kParam29 arrives at the head.
    link.port.ReadAll();
    link.port.Feed(kParam29);
    link.Pass();
    QCOMPARE(int(link.port.writes.size()), 1);
    QCOMPARE(Q(link.port.writes[0]), Q(B({29, 0, 0x0A, 0x0D})));
    QVERIFY(!link.model.emissionRequest);
}

void TestFrameStateMachine::rawViewOnlyWhenTabSelected_data()
{
    QTest::addColumn<bool>("selected");
    QTest::newRow("Raw Data tab selected") << true;
    QTest::newRow("another tab") << false;
}

void TestFrameStateMachine::rawViewOnlyWhenTabSelected()
{
    QFETCH(bool, selected);

    Link link;
    link.hooks.rawTabSelected = selected;
    link.port.Feed(Concat({kParam29, kLive0, B({1, 2})}));
    // The first two passes read kParam29 and kLive0, so at most two raw-view refreshes can happen.
    link.Pass();
    link.Pass();
    link.Pass();  // no complete frame left
    // Refreshes happen only with the tab selected. The third pass, which sees only {1, 2}, adds
    // none.
    QCOMPARE(link.hooks.rawRefreshes, int64_t(selected ? 2 : 0));
}

void TestFrameStateMachine::baudRateLabelInEveryPass_data()
{
    QTest::addColumn<qint64>("rate");
    QTest::addColumn<QString>("label");
    QTest::newRow("57600") << qint64(57600) << "BaudRate : 57600bps";
    QTest::newRow("9600") << qint64(9600) << "BaudRate : 9600bps";
}

void TestFrameStateMachine::baudRateLabelInEveryPass()
{
    QFETCH(qint64, rate);
    QFETCH(QString, label);

    Link link;
    link.port.baudRate = rate;
    int passes = 0;
    auto passAndCheck = [&] {
        // Cleared before each pass, so the check below proves that this pass set the label itself.
        link.hooks.label.clear();
        link.Pass();
        ++passes;
        QCOMPARE(QString::fromStdString(link.hooks.label), label);
    };
    // The four passes cover an empty port, a partial frame, junk above the bound, and a frame
    // following the dropped junk.
    passAndCheck();                                 // nothing pending
    link.port.Feed(B({1, 8, 0x01}));
    passAndCheck();                                 // waiting for more
    link.port.Feed(Bytes(30, 0x44));
    passAndCheck();                                 // junk
    link.port.Feed(kLive0);
    passAndCheck();                                 // a frame
    // The label is set exactly once per pass, never twice.
    QCOMPARE(link.hooks.labelSets, int64_t(passes));
}

// The rows fall back when the rate is not 9600, the time since data exceeds 4000 ms, and the time
// since the connect is below 20000 ms. Both are counted in whole ms after truncating now. With
// data seeded 1000 ms before the connect, the gap first passes 4000 at 3001 ms after the connect.
void TestFrameStateMachine::fallBackWindow_data()
{
    QTest::addColumn<qint64>("rate");
    QTest::addColumn<qint64>("sinceDataMs");     // now - timeLastDataNQ, whole ms
    QTest::addColumn<qint64>("sinceConnectMs");  // now - connectionTime, whole ms
    QTest::addColumn<qint64>("extraUs");         // microseconds beyond the whole ms
    QTest::addColumn<bool>("fallsBack");

    QTest::newRow("4000 ms since data: no") << qint64(57600) << qint64(4000) << qint64(10000) << qint64(0) << false;
    QTest::newRow("4000.999 ms truncates to 4000: no")
        << qint64(57600) << qint64(4000) << qint64(10000) << qint64(999) << false;
    QTest::newRow("4001 ms since data: falls back")
        << qint64(57600) << qint64(4001) << qint64(10000) << qint64(0) << true;
    QTest::newRow("3000 ms after connect (data seeded 1000 ms back): no")
        << qint64(57600) << qint64(4000) << qint64(3000) << qint64(0) << false;
    QTest::newRow("3001 ms after connect: falls back")
        << qint64(57600) << qint64(4001) << qint64(3001) << qint64(0) << true;
    QTest::newRow("19999 ms since connect: falls back")
        << qint64(57600) << qint64(5000) << qint64(19999) << qint64(0) << true;
    QTest::newRow("19999.999 ms since connect truncates: falls back")
        << qint64(57600) << qint64(5000) << qint64(19999) << qint64(999) << true;
    QTest::newRow("20000 ms since connect: no") << qint64(57600) << qint64(5000) << qint64(20000) << qint64(0) << false;
    QTest::newRow("long silent, long connected: no")
        << qint64(57600) << qint64(60000) << qint64(60000) << qint64(0) << false;
    QTest::newRow("already at 9600: no") << qint64(9600) << qint64(10000) << qint64(5000) << qint64(0) << false;
}

void TestFrameStateMachine::fallBackWindow()
{
    QFETCH(qint64, rate);
    QFETCH(qint64, sinceDataMs);
    QFETCH(qint64, sinceConnectMs);
    QFETCH(qint64, extraUs);
    QFETCH(bool, fallsBack);

    Link link;
    // A fixed now in ms, away from kConnectMs, so each row places the two stored times relative to
    // it.
    const int64_t nowMs = 9000000;
    // The extra microseconds test truncation: 9000000 * 1000 + 999 µs is still 9000000 ms.
    link.hooks.nowUs = nowMs * 1000 + extraUs;
    link.model.timeLastDataNQ = nowMs - sinceDataMs;
    link.model.connectionTime = nowMs - sinceConnectMs;
    link.port.baudRate = rate;
    link.port.Feed(kParam29);

    link.Pass();

    const int64_t finalRate = fallsBack ? 9600 : rate;
    // A fall-back reopens the port once, at 9600, and restarts the tempo once.
    QCOMPARE(link.port.reopens, fallsBack ? std::vector<int64_t>{9600} : std::vector<int64_t>{});
    QCOMPARE(link.hooks.tempoRestarts, int64_t(fallsBack ? 1 : 0));
    QCOMPARE(link.port.baudRate, finalRate);
    QCOMPARE(QString::fromStdString(link.hooks.label), QStringLiteral("BaudRate : %1bps").arg(finalRate));
    if (fallsBack) {
        // The reopen and tempo restart come first in the journal, before the pass's label or any
        // read.
        QCOMPARE(link.journal.at(0), std::string("reopen 9600"));
        QCOMPARE(link.journal.at(1), std::string("tempo"));
    }
    // The pass goes on to read the frame either way.
    QCOMPARE(link.model.SYS_NoEnsembleUS, int64_t(1234));
    QCOMPARE(link.port.BytesAvailable(), int64_t(0));
}

void TestFrameStateMachine::fallBackAtMostOncePerConnect()
{
    Link link;
    // Puts back a 57600 rate and a fresh connect time, with data seeded 1000 ms before it.
    auto connectAt = [&](int64_t ms) {  // what "Connect" leaves behind
        link.port.baudRate = 57600;
        link.model.connectionTime = ms;
        link.model.timeLastDataNQ = ms - 1000;
    };
    // A converter at 9600 bit/s read at 57600: bytes come but no frame.
    auto garbleAt = [&](int64_t ms) {
        link.hooks.SetNowMs(ms);
        // Three bytes with no terminator. They stay pending across calls, and four calls add up to
        // only 12 bytes, which stays under the 20-byte bound.
        link.port.Feed(B({0xF0, 0x0F, 0x33}));
        link.Pass();
    };

    connectAt(kConnectMs);
    // 3000 ms since the seeded data is not above 4000 ms, so no reopen yet.
    garbleAt(kConnectMs + 2000);
    QVERIFY(link.port.reopens.empty());
    // The data gap is now 4001 ms, so the first fall-back happens.
    garbleAt(kConnectMs + 3001);
    QCOMPARE(link.port.reopens, std::vector<int64_t>{9600});
    garbleAt(kConnectMs + 8000);
    // Both calls are inside the 20000 ms window and well past 4000 ms since data. After the
    // reopen, though, the port reports 9600, which fallBackWindow's last row shows blocks a
    // fall-back.
    garbleAt(kConnectMs + 19000);
    QCOMPARE(link.port.reopens, std::vector<int64_t>{9600});
    QCOMPARE(link.hooks.tempoRestarts, int64_t(1));
    QCOMPARE(link.port.baudRate, int64_t(9600));
    QCOMPARE(link.hooks.label, std::string("BaudRate : 9600bps"));

    // The next connect may fall back again.
    connectAt(kConnectMs + 40000);
    // 3001 ms after the new connect, the gap since the reseeded data is 4001 ms again, so a second
    // reopen follows.
    garbleAt(kConnectMs + 43001);
    QCOMPARE(link.port.reopens, (std::vector<int64_t>{9600, 9600}));
    QCOMPARE(link.hooks.tempoRestarts, int64_t(2));
}

void TestFrameStateMachine::failingReopenStopsThePass()
{
    Link link;
    link.hooks.SetNowMs(kConnectMs + 5000);  // inside the window, 6000 ms since data
    // The fake's next reopen reports failure. The 6000 ms gap and 5000 ms connect age put this
    // pass in the fall-back window, so a reopen is attempted.
    link.port.failNextReopen = true;
    link.Queue(B({29, 0, 0x0A, 0x0D}));
    link.port.Feed(kParam29);
    const nqtest::ModelSnapshot before = nqtest::TakeSnapshot(link.model);

    link.Pass();

    QCOMPARE(link.hooks.reopenFailures, int64_t(1));
    // After the failed reopen and its report, the pass stops: no label, no read, no write.
    QCOMPARE(link.journal, (std::vector<std::string>{"reopen failed", "reopen failure reported"}));
    QCOMPARE(link.hooks.tempoRestarts, int64_t(0));
    QCOMPARE(link.hooks.labelSets, int64_t(0));
    // The frame was never read and is still waiting in the port.
    QCOMPARE(Q(link.port.Pending()), Q(kParam29));
    QVERIFY(link.port.writes.empty());
    // No model field changed. The request stays queued, and the fall-back left no trace in the
    // model.
    QCOMPARE(nqtest::SnapshotChanges(before, nqtest::TakeSnapshot(link.model)), std::vector<std::string>{});
}

// Generates a main that runs the tests without creating a Qt application object, since no test
// here needs an event loop or widgets.
QTEST_APPLESS_MAIN(TestFrameStateMachine)
#include "tst_frame_state_machine.moc"
