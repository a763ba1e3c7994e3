/*
 * Simulates a converter on the master of a raw pseudo-terminal, served entirely from the Qt event
 * loop. A read notifier drives onReadable, which logs each chunk and hands bytes to parseInput and
 * then handleRequest. The stream timer drives onStreamTick, which builds frames from live_ through
 * the kPlaces table. Every outgoing byte passes through queue and flush via output_, and the write
 * notifier resumes a write that the line refused. When the slave has no opener, reading stops and
 * hangupTimer_ polls until someone opens it again; stop() tears all of this down and is also what
 * the destructor runs.
 */
#include "ConverterSimulator.h"

#include "PseudoTerminal.h"

#include <QSocketNotifier>

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr char kLineFeed = 0x0A;
constexpr char kCarriageReturn = 0x0D;
constexpr int kGarbagePerTick = 12;  // about one frame's worth
// How often pollHangup checks for a new opener, and so roughly how long the simulator takes to
// notice one.
constexpr int kHangupPollMs = 10;

// Where a live value sits in its frame. A "high" value adds an extension
// taken from byte 9 in V2: the word plus extension x 65535.
enum class Field { Byte, Word, WordHigh7, WordHigh1 };

// Maps one row of live_ to its frame ID and to its offset in that frame, where 0 is the ID, 1 the
// length and 2 onwards the data.
struct Place {
    int id;
    int byte;
    Field field;
};

// Row order of the live-data record.
constexpr std::array<Place, ConverterSimulator::kLiveRows> kPlaces = {{
    {0, 2, Field::Word},      // SOU_FHydroUS
    {0, 4, Field::Word},      // SOU_VHydroUS
    {0, 6, Field::Byte},      // SOU_CdeHydroUC
    {0, 7, Field::Word},      // SOU_PBusTheoriqueUS
    {1, 2, Field::WordHigh7}, // SOU_VBusUL: extension in byte 9 bits 1..7
    {1, 4, Field::Word},      // SOU_IBusUS
    {1, 6, Field::Byte},      // SOU_SourceActiveUC
    {1, 7, Field::Word},      // SOU_PBusUS
    {2, 2, Field::WordHigh1}, // SOU_VPanneauUL: extension in byte 9 bit 0
    {2, 4, Field::Byte},      // SOU_CdePanneauUC
    {2, 5, Field::WordHigh7}, // CHA_ConsigneVbusUL: extension in byte 9 bits 1..7
    {2, 7, Field::Word},      // SOU_DispersionPBusUS
    {3, 2, Field::Word},      // CHA_PWMFbIn1US
    {3, 4, Field::Word},      // CHA_PWMFbOut1US
    {3, 6, Field::Word},      // CHA_PWMMonOut1US
    {3, 8, Field::Word},      // CHA_VMonOut1US
    {4, 2, Field::Word},      // CHA_PWMFbIn2US
    {4, 4, Field::Word},      // CHA_PWMFbOut2US
    {4, 6, Field::Word},      // CHA_PWMMonOut2US
    {4, 8, Field::Word},      // CHA_VMonOut2US
    {5, 2, Field::Word},      // CHA_VChargeBatt1US
    {5, 4, Field::Word},      // CHA_VChargeBatt2US
    {5, 6, Field::Word},      // CHA_IChargeBatt1US
    {5, 8, Field::Word},      // CHA_IChargeBatt2US
    {6, 2, Field::Byte},      // CHA_SignauxSRVOUC
    {6, 3, Field::Byte},      // SOU_TypeBatterieUC
    {6, 4, Field::Word},      // SYS_TBoitierUS
    {6, 6, Field::Word},      // SYS_Calib14US
    {6, 8, Field::Word},      // SYS_Calib34US
    {7, 2, Field::Word},      // CHA_VChargeUS
    {7, 4, Field::Word},      // CHA_VDebutChargeUS
    {7, 6, Field::Word},      // CHA_CompteurChargeUS
    {7, 8, Field::Byte},      // CHA_CdeChargeurUC
    {7, 9, Field::Byte},      // CHA_ChargeMonitorUC
    {8, 2, Field::Byte},      // DEF_DefautUC(0)
    {8, 3, Field::Byte},      // DEF_DefautUC(1)
    {8, 4, Field::Byte},      // DEF_DefautUC(2)
    {8, 5, Field::Byte},      // DEF_DefautUC(3)
    {8, 6, Field::Byte},      // DEF_DefautUC(4)
    {8, 7, Field::Byte},      // DEF_DefautUC(5)
    {8, 8, Field::Byte},      // COM_EtatLEDChargeUC
    {8, 9, Field::Byte},      // DEF_DefautAlarmeLedUC
}};

}  // namespace

ConverterSimulator::ConverterSimulator(QObject* parent)
    : QObject(parent)
{
    clock_.start();
    streamTimer_.setInterval(20);
    connect(&streamTimer_, &QTimer::timeout, this, &ConverterSimulator::onStreamTick);
    hangupTimer_.setInterval(kHangupPollMs);
    connect(&hangupTimer_, &QTimer::timeout, this, &ConverterSimulator::pollHangup);

    // When the pty cannot be made, errorString() gives the reason and isOpen() stays false, so
    // startStreaming and queue do nothing.
    const PseudoTerminal pty = OpenRawPseudoTerminal();
    if (pty.masterFd < 0) {
        error_ = pty.error;
        return;
    }
    slavePath_ = pty.slavePath;
    const int fd = pty.masterFd;
    masterFd_ = fd;

    // Both notifiers are children of this object. Writing is watched only after a write returns
    // EAGAIN, because a pty master is nearly always writable.
    readNotifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(readNotifier_, &QSocketNotifier::activated, this, &ConverterSimulator::onReadable);
    writeNotifier_ = new QSocketNotifier(fd, QSocketNotifier::Write, this);
    writeNotifier_->setEnabled(false);
    connect(writeNotifier_, &QSocketNotifier::activated, this, &ConverterSimulator::onWritable);
}

ConverterSimulator::~ConverterSimulator()
{
    stop();
}

void ConverterSimulator::setLiveValue(int row, qint64 value)
{
    // at() throws for a row outside 0 to kLiveRows - 1.
    live_.at(static_cast<size_t>(row)) = value;
}

void ConverterSimulator::setDistinctLiveValues()
{
    // Every row index is below 200, so the modulo never wraps. For example, word row 1 gets 0x0202
    // + 1000 = 1514, and the largest word value, row 31, is 257 * 32 + 31000 = 39224, which fits
    // in 16 bits.
    for (int row = 0; row < kLiveRows; ++row) {
        const Place& place = kPlaces[static_cast<size_t>(row)];
        if (place.field == Field::Byte)
            live_[static_cast<size_t>(row)] = 0x11 + 5 * row;               // 0x11 .. 0xDE
        else
            live_[static_cast<size_t>(row)] = 0x0101 * (row % 200 + 1) + 1000 * row;
    }
    // This must come after the loop, which would otherwise overwrite it. Because it depends on the
    // protocol at call time, setProtocol has to be called first.
    if (protocol_ == Protocol::V2) {
        live_[4] = 3 * 65535 + 1234;    // SOU_VBusUL, extension 3
        live_[8] = 65535 + 4321;        // SOU_VPanneauUL, extension 1
        live_[10] = 127 * 65535 + 777;  // CHA_ConsigneVbusUL, largest extension
    }
}

QByteArray ConverterSimulator::liveFrame(int id) const
{
    // Under V1, frames 1 and 2 carry only data bytes 2 to 8, so byte 9 and every extension are
    // left out.
    const bool shortFrame = protocol_ == Protocol::V1 && (id == 1 || id == 2);
    const int length = shortFrame ? 7 : 8;
    // Zero-initialised, so data bytes that no row fills go out as 0.
    std::array<quint8, 10> bytes{};  // ID, L, and data bytes 2..9
    bytes[0] = static_cast<quint8>(id);
    bytes[1] = static_cast<quint8>(length);
    int high7 = 0;
    int high1 = 0;
    for (int row = 0; row < kLiveRows; ++row) {
        const Place& place = kPlaces[static_cast<size_t>(row)];
        if (place.id != id)
            continue;
        qint64 value = live_[static_cast<size_t>(row)];
        const size_t at = static_cast<size_t>(place.byte);
        if (place.field == Field::Byte) {
            bytes[at] = static_cast<quint8>(value & 0xFF);
            continue;
        }
        // The split divides by 65535, not 65536. For row 4 = 3 * 65535 + 1234, high is 3 and the
        // word is 1234 (0x04 0xD2). In a short frame the value is not split, and the masks below
        // keep only its low 16 bits.
        if (place.field != Field::Word && !shortFrame) {
            const qint64 high = value / 65535;
            value -= high * 65535;
            if (place.field == Field::WordHigh7)
                high7 = static_cast<int>(high & 0x7F);
            else
                high1 = static_cast<int>(high & 0x01);
        }
        bytes[at] = static_cast<quint8>((value >> 8) & 0xFF);
        bytes[at + 1] = static_cast<quint8>(value & 0xFF);
    }
    // Only V2 frames 1 and 2 use byte 9 for extensions; other frames put row data there. Frame 2
    // with setDistinctLiveValues gives (127 << 1) | 1 = 0xFF.
    if ((id == 1 || id == 2) && !shortFrame)
        bytes[9] = static_cast<quint8>((high7 << 1) | high1);

    QByteArray frame(reinterpret_cast<const char*>(bytes.data()), length + 2);
    frame.append(kLineFeed);
    frame.append(kCarriageReturn);
    return frame;
}

void ConverterSimulator::setFrameInterval(int ms)
{
    // A rate of 0 makes onStreamTick send exactly one frame per timeout.
    frameRate_ = 0;
    streamTimer_.setTimerType(Qt::CoarseTimer);
    streamTimer_.setInterval(ms);
}

void ConverterSimulator::setFrameRate(double framesPerSecond)
{
    frameRate_ = framesPerSecond;
    streamTimer_.setTimerType(Qt::PreciseTimer);
    // The 1 ms tick only samples the clock; the number of frames sent comes from the elapsed time
    // multiplied by the rate.
    streamTimer_.setInterval(1);
}

void ConverterSimulator::startStreaming()
{
    if (!isOpen())
        return;
    // This restarts the count of due frames, but nextId_ and framesSent_ carry on from the last
    // run.
    streamStartNs_ = clock_.nsecsElapsed();
    framesDue_ = 0;
    streamTimer_.start();
}

void ConverterSimulator::stopStreaming()
{
    streamTimer_.stop();
}

int ConverterSimulator::lineBaudRate() const
{
    // The master reads the line settings that the slave's opener applied.
    return isOpen() ? PseudoTerminalBaudRate(masterFd_) : 0;
}

bool ConverterSimulator::talksAtLineRate() const
{
    return talkingBaudRate_ == 0 || lineBaudRate() == talkingBaudRate_;
}

quint16 ConverterSimulator::parameter(int id) const
{
    const auto it = parameters_.find(id);
    // An unknown ID reads as 0; hasParameter() tells it apart from a stored 0.
    return it == parameters_.end() ? 0 : it->second;
}

QByteArray ConverterSimulator::receivedBytes() const
{
    QByteArray all;
    for (const Chunk& chunk : received_)
        all += chunk.bytes;
    return all;
}

// framesSent_ is kept, so framesSentBefore keeps counting across a clear.
void ConverterSimulator::clearReceived()
{
    received_.clear();
    requests_.clear();
}

QByteArray ConverterSimulator::garbage(int count, int seed)
{
    QByteArray bytes;
    bytes.reserve(count);
    // The seed is mixed into the start state, so each seed gives its own repeatable sequence.
    quint32 state = 0x9E3779B9u ^ static_cast<quint32>(seed);
    for (int i = 0; i < count; ++i) {
        // A linear congruential step, whose top byte becomes the output.
        state = state * 1664525u + 1013904223u;
        quint8 b = static_cast<quint8>(state >> 24);
        // This keeps every byte from being a line feed, so garbage can never end a frame.
        if (b == 0x0A)
            b = 0x8A;
        bytes.append(static_cast<char>(b));
    }
    return bytes;
}

void ConverterSimulator::sendGarbage(int count)
{
    // Each burst uses the next seed, so successive bursts differ while a whole run still repeats
    // exactly.
    queue(garbage(count, garbageSeed_++));
}

void ConverterSimulator::sendRaw(const QByteArray& bytes)
{
    queue(bytes);
}

void ConverterSimulator::stop()
{
    streamTimer_.stop();
    hangupTimer_.stop();
    // stop() may run inside a notifier's own signal: delete them later.
    for (QSocketNotifier* notifier : {readNotifier_, writeNotifier_}) {
        if (notifier) {
            notifier->setEnabled(false);
            notifier->deleteLater();
        }
    }
    readNotifier_ = nullptr;
    writeNotifier_ = nullptr;
    // Bytes the line has not yet taken are dropped. A second call finds the notifiers null and the
    // fd at -1, and does nothing more.
    output_.clear();
    if (masterFd_ >= 0) {
        ::close(masterFd_);
        masterFd_ = -1;
    }
}

bool ConverterSimulator::slaveHungUp() const
{
    if (!isOpen())
        return true;
    // A zero timeout makes this a non-blocking check. The master reports POLLHUP while no slave is
    // open, and a closed master also counts as hung up.
    pollfd fd{masterFd_, POLLIN, 0};
    return ::poll(&fd, 1, 0) > 0 && (fd.revents & POLLHUP) != 0;
}

void ConverterSimulator::onReadable()
{
    char buffer[4096];
    // The loop reads until EAGAIN, so one activation drains everything waiting. isOpen() is
    // checked again because a slot reached through parseInput may call stop().
    while (isOpen()) {
        const ssize_t n = ::read(masterFd_, buffer, sizeof buffer);
        if (n > 0) {
            const QByteArray bytes(buffer, static_cast<int>(n));
            // Every chunk is logged, including those read at the wrong rate, so tests can see what
            // the program sent.
            received_.append({clock_.elapsed(), bytes});
            if (talksAtLineRate()) {
                input_ += bytes;
                parseInput();
            } else {
                input_.clear();  // at the wrong rate the bytes mean nothing
            }
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return;
        // No slave opener (EIO): the master stays readable until the slave
        // is opened again, so stop listening and watch for that instead.
        if (readNotifier_)
            readNotifier_->setEnabled(false);
        input_.clear();
        hangupTimer_.start();
        return;
    }
}

void ConverterSimulator::pollHangup()
{
    if (!isOpen()) {
        hangupTimer_.stop();
        return;
    }
    if (slaveHungUp())
        return;
    hangupTimer_.stop();
    if (readNotifier_)
        readNotifier_->setEnabled(true);
    // This reads at once, because bytes the new opener already wrote may not raise the notifier
    // again.
    onReadable();
}

void ConverterSimulator::parseInput()
{
    // Requests are [ID, 0, 0x0A, 0x0D] and [ID, 2, hi, lo, 0x0A, 0x0D]; they
    // may arrive in pieces. Anything that cannot start one is skipped byte
    // by byte.
    while (isOpen() && input_.size() >= 2) {
        // Byte 0, the ID, may be any value; only the length byte decides whether a request can
        // start here. For example, FF 07 drops FF, while 05 02 12 waits for three more bytes.
        const int length = static_cast<quint8>(input_.at(1));
        if (length != 0 && length != 2) {
            input_.remove(0, 1);
            continue;
        }
        // isOpen() in the loop condition matters because handleRequest emits a signal whose slot
        // may stop the simulator.
        const int size = length + 4;
        if (input_.size() < size)
            return;
        if (input_.at(length + 2) != kLineFeed || input_.at(length + 3) != kCarriageReturn) {
            input_.remove(0, 1);
            continue;
        }
        const QByteArray frame = input_.left(size);
        input_.remove(0, size);
        handleRequest(frame);
    }
}

void ConverterSimulator::handleRequest(const QByteArray& frame)
{
    Request request;
    request.ms = clock_.elapsed();
    request.id = static_cast<quint8>(frame.at(0));
    request.write = static_cast<quint8>(frame.at(1)) == 2;
    request.bytes = frame;
    // This lets tests check that a request arrived between two specific stream frames.
    request.framesSentBefore = framesSent_;
    // Writes are stored but never answered; reads are answered from parameters_ only while
    // answersReads_ is set. Both kinds are recorded and signalled.
    if (request.write) {
        request.value = static_cast<quint16>((static_cast<quint8>(frame.at(2)) << 8) | static_cast<quint8>(frame.at(3)));
        parameters_[request.id] = request.value;
    } else if (answersReads_) {
        const quint16 value = parameter(request.id);
        QByteArray answer;
        answer.append(static_cast<char>(request.id));
        answer.append(static_cast<char>(2));
        answer.append(static_cast<char>(value >> 8));
        answer.append(static_cast<char>(value & 0xFF));
        answer.append(kLineFeed);
        answer.append(kCarriageReturn);
        queue(answer);  // whole, so it lands between two stream frames
    }
    requests_.append(request);
    emit requestReceived(request);
}

void ConverterSimulator::onStreamTick()
{
    // At a rate of 1500 frames a second, 2.4 ms after start gives due = 3. If framesDue_ is 1,
    // this tick sends 2 frames.
    qint64 frames = 1;
    if (frameRate_ > 0) {
        const qint64 due = static_cast<qint64>(static_cast<double>(clock_.nsecsElapsed() - streamStartNs_) * 1e-9
                                               * frameRate_);
        frames = due - framesDue_;
        // framesDue_ advances before the hangup check below, so frames that fall due while nobody
        // listens are skipped rather than sent later.
        framesDue_ = due;
    }
    // Nobody has the line open: whatever a converter sends now is lost.
    if (!isOpen() || slaveHungUp())
        return;
    for (; frames > 0; --frames) {
        // At the wrong rate, each due frame becomes garbage instead; the ID cycle and framesSent_
        // do not advance.
        if (!talksAtLineRate()) {
            sendGarbage(kGarbagePerTick);
            continue;
        }
        const int id = nextId_;
        queue(liveFrame(id));
        nextId_ = (nextId_ + 1) % kLiveFrameIds;
        ++framesSent_;
        emit liveFrameSent(id);
    }
}

void ConverterSimulator::queue(const QByteArray& bytes)
{
    // Output written while closed is lost, as it would be on an unplugged line.
    if (!isOpen())
        return;
    output_ += bytes;
    flush();
}

void ConverterSimulator::onWritable()
{
    flush();
}

void ConverterSimulator::flush()
{
    while (isOpen() && !output_.isEmpty()) {
        const ssize_t n = ::write(masterFd_, output_.constData(), static_cast<size_t>(output_.size()));
        if (n > 0) {
            // A partial write removes only what the line took, and the loop tries again with the
            // rest.
            output_.remove(0, static_cast<int>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            // The line is full: go on when it takes bytes again.
            if (writeNotifier_)
                writeNotifier_->setEnabled(true);
            return;
        }
        // Reached on 0 or any other error. Once the output is empty, the loop ends and the
        // notifier is disabled below.
        output_.clear();  // the line is gone
    }
    if (writeNotifier_)
        writeNotifier_->setEnabled(false);
}
