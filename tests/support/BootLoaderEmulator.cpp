/*
 * Emulates an STK500v2-style boot loader on the master side of a raw pseudo-terminal, so that a
 * client opening the slave path talks to it as to a device. The constructor starts a thread
 * running run(), which polls the master and appends what arrives to input_. parseInput() cuts
 * input_ into framed messages and checks their XOR, handleMessage() logs each command and builds
 * its reply, and answer() frames the reply and hands it to writeAll(). The flash image, command
 * log, checksum error count and sign-on baud rate are shared with the caller's thread under
 * mutex_, while input_ and address_ are only touched by the emulator thread.
 */
#include "BootLoaderEmulator.h"

#include "PseudoTerminal.h"

#include <array>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr quint8 kMessageStart = 0x1B;
constexpr quint8 kToken = 0x0E;
constexpr int kHeaderSize = 5;  // start, sequence, size high, size low, token
constexpr int kMaxBody = 275;   // a 256-byte page plus its command header

constexpr quint8 kStatusOk = 0x00;
constexpr quint8 kStatusFailed = 0xC0;
constexpr quint8 kStatusChecksumError = 0xC1;
constexpr quint8 kStatusUnknown = 0xC9;
constexpr quint8 kAnswerChecksumError = 0xB0;

enum Command : quint8 {
    SignOn = 0x01,
    SetParameter = 0x02,
    GetParameter = 0x03,
    LoadAddress = 0x06,
    EnterProgMode = 0x10,
    LeaveProgMode = 0x11,
    ChipErase = 0x12,
    ProgramFlash = 0x13,
    ReadFlash = 0x14,
    ProgramEeprom = 0x15,
    ReadEeprom = 0x16,
    ProgramFuse = 0x17,
    ReadFuse = 0x18,
    ProgramLock = 0x19,
    ReadLock = 0x1A,
    ReadSignature = 0x1B,
    ReadOscCal = 0x1C,
    SpiMulti = 0x1D,
};

// Bytes answered by ReadSignature, indexed by body byte 4; indices 3 and above answer 0.
constexpr std::array<quint8, 3> kSignature = {0x1E, 0x98, 0x01};

// Parameters as an STK500v2 boot loader reports them: hardware 15,
// software 2.10; anything else reads 0.
quint8 ParameterValue(quint8 parameter)
{
    switch (parameter) {
    case 0x90: return 0x0F;  // hardware version
    case 0x91: return 0x02;  // software major
    case 0x92: return 0x0A;  // software minor
    default: return 0x00;
    }
}

// Out-of-range indices read as 0, so short bodies never index past their end; for example a
// one-byte body gives a Count of 0.
quint8 At(const QByteArray& bytes, int index)
{
    return index < bytes.size() ? static_cast<quint8>(bytes.at(index)) : 0;
}

// Reads body bytes 1 and 2 as a 16-bit count, high byte first; for example 0x01, 0x00 gives 256.
int Count(const QByteArray& body)
{
    return (At(body, 1) << 8) | At(body, 2);
}

}  // namespace

// Flash starts filled with 0xFF. If the pseudo-terminal cannot be opened, error_ is set and no
// thread starts, so run() never sees an invalid descriptor.
BootLoaderEmulator::BootLoaderEmulator()
    : flash_(kFlashBytes, static_cast<char>(0xFF))
{
    const PseudoTerminal pty = OpenRawPseudoTerminal();
    if (pty.masterFd < 0) {
        error_ = pty.error;
        return;
    }
    slavePath_ = pty.slavePath;
    masterFd_ = pty.masterFd;
    thread_ = std::thread([this] { run(); });
}

BootLoaderEmulator::~BootLoaderEmulator()
{
    stop();
}

// stopping_ is set first so that run() and writeAll() leave within about one 20 ms poll. The join
// comes before the close so the thread never uses a closed descriptor, and a second call does
// nothing more.
void BootLoaderEmulator::stop()
{
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
    if (masterFd_ >= 0) {
        ::close(masterFd_);
        masterFd_ = -1;
    }
}

QByteArray BootLoaderEmulator::flash() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return flash_;
}

// Contents longer than the flash are cut, and shorter ones are padded with 0xFF; for example 10
// bytes are followed by kFlashBytes - 10 erased bytes.
void BootLoaderEmulator::setFlash(const QByteArray& contents)
{
    std::lock_guard<std::mutex> lock(mutex_);
    flash_ = contents.left(kFlashBytes);
    flash_.append(QByteArray(kFlashBytes - flash_.size(), static_cast<char>(0xFF)));
}

int BootLoaderEmulator::signOnBaudRate() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return signOnBaudRate_;
}

QList<quint8> BootLoaderEmulator::commands() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return commands_;
}

int BootLoaderEmulator::checksumErrors() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return checksumErrors_;
}

void BootLoaderEmulator::run()
{
    char buffer[4096];
    while (!stopping_) {
        pollfd fd{masterFd_, POLLIN, 0};
        // The 20 ms timeout bounds how long a stop request waits; timeouts and poll errors simply
        // loop.
        if (::poll(&fd, 1, 20) <= 0)
            continue;
        if ((fd.revents & POLLIN) == 0) {
            // Nobody has the line open (hang-up): wait for the next opener;
            // what was half received belongs to the last one.
            input_.clear();
            ::usleep(10 * 1000);
            continue;
        }
        const ssize_t n = ::read(masterFd_, buffer, sizeof buffer);
        if (n > 0) {
            input_.append(buffer, static_cast<int>(n));
            parseInput();
        } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
            input_.clear();  // EIO: the opener went away
            ::usleep(10 * 1000);
        }
    }
}

void BootLoaderEmulator::parseInput()
{
    // A message: 0x1B, sequence, size (2 bytes, high first), 0x0E, body,
    // then the XOR of all bytes before it. Bytes that start none are skipped.
    while (!input_.isEmpty()) {
        if (At(input_, 0) != kMessageStart) {
            input_.remove(0, 1);
            continue;
        }
        if (input_.size() < kHeaderSize)
            return;
        const int size = (At(input_, 2) << 8) | At(input_, 3);
        // A bad token, a zero size or a size above kMaxBody drops only the start byte, so a real
        // message beginning later in the buffer is still found.
        if (At(input_, 4) != kToken || size == 0 || size > kMaxBody) {
            input_.remove(0, 1);
            continue;
        }
        // Header, body and one checksum byte; for example a one-byte body makes a 7-byte message.
        const int total = kHeaderSize + size + 1;
        if (input_.size() < total)
            return;
        quint8 checksum = 0;
        for (int i = 0; i < total - 1; ++i)
            checksum ^= At(input_, i);
        const quint8 sequence = At(input_, 1);
        const QByteArray body = input_.mid(kHeaderSize, size);
        const bool intact = checksum == At(input_, total - 1);
        // The message is removed before it is answered, corrupted ones too, so the next pass
        // starts right after it.
        input_.remove(0, total);
        if (!intact) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                ++checksumErrors_;
            }
            // A corrupted message gets its own two-byte error answer with the same sequence number
            // and never reaches handleMessage(), so it is not logged in commands_.
            answer(sequence, QByteArray({static_cast<char>(kAnswerChecksumError),
                                         static_cast<char>(kStatusChecksumError)}));
            continue;
        }
        handleMessage(sequence, body);
    }
}

void BootLoaderEmulator::handleMessage(quint8 sequence, const QByteArray& body)
{
    const quint8 command = At(body, 0);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Every intact message is logged, even when answering_ is false; in that case nothing is
        // sent back.
        commands_.append(command);
    }
    if (!answering_)
        return;
    QByteArray reply;
    reply.append(static_cast<char>(command));
    auto add = [&reply](int byte) { reply.append(static_cast<char>(byte & 0xFF)); };

    switch (command) {
    case SignOn: {
        // Records the baud rate the pseudo-terminal is set to at sign-on time, for
        // signOnBaudRate() to report.
        const int rate = PseudoTerminalBaudRate(masterFd_);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            signOnBaudRate_ = rate;
        }
        add(kStatusOk);
        add(8);
        reply.append("AVRISP_2");
        break;
    }
    case GetParameter:
        add(kStatusOk);
        add(ParameterValue(At(body, 1)));
        break;
    case SetParameter:
    case EnterProgMode:
    case LeaveProgMode:
    case ProgramEeprom:
    case ProgramFuse:
    case ProgramLock:
        add(kStatusOk);
        break;
    case ChipErase: {
        std::lock_guard<std::mutex> lock(mutex_);
        flash_.fill(static_cast<char>(0xFF));
        add(kStatusOk);
        break;
    }
    case LoadAddress: {
        // A word address; bit 31 only says that the high byte matters.
        const quint32 word = (static_cast<quint32>(At(body, 1)) << 24) | (At(body, 2) << 16) | (At(body, 3) << 8)
                             | At(body, 4);
        // Converts the word address to a byte address; for example 0x80000080 gives 0x100.
        address_ = (word & 0x7FFFFFFFu) * 2;
        add(kStatusOk);
        break;
    }
    case ProgramFlash: {
        // Count, mode, delay, three command bytes, two poll bytes, data.
        const int count = Count(body);
        const QByteArray data = body.mid(10, count);
        // Fails when the body holds fewer data bytes than the count, or when the write would run
        // past the end of flash. address_ does not move on failure.
        if (data.size() != count || address_ + static_cast<quint32>(count) > kFlashBytes) {
            add(kStatusFailed);
            break;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            flash_.replace(static_cast<int>(address_), count, data);
        }
        address_ += static_cast<quint32>(count);
        add(kStatusOk);
        break;
    }
    case ReadFlash: {
        const int count = Count(body);
        if (address_ + static_cast<quint32>(count) > kFlashBytes) {
            add(kStatusFailed);
            break;
        }
        // The reply is command, status, data, then status again, the same layout used by the other
        // read commands below.
        add(kStatusOk);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            reply.append(flash_.mid(static_cast<int>(address_), count));
        }
        address_ += static_cast<quint32>(count);
        add(kStatusOk);
        break;
    }
    case ReadEeprom:
        add(kStatusOk);
        // EEPROM is not stored; each read returns Count bytes of 0xFF.
        reply.append(QByteArray(Count(body), static_cast<char>(0xFF)));
        add(kStatusOk);
        break;
    case ReadSignature: {
        // [command, return address, four ISP bytes]: the third one indexes.
        const int index = At(body, 4);
        add(kStatusOk);
        add(index < static_cast<int>(kSignature.size()) ? kSignature[static_cast<size_t>(index)] : 0x00);
        add(kStatusOk);
        break;
    }
    case ReadFuse:
    case ReadLock:
    case ReadOscCal:
        add(kStatusOk);
        add(0xFF);
        add(kStatusOk);
        break;
    case SpiMulti: {
        // [command, bytes sent, bytes to return, start, data]: no target
        // behind a boot loader, so every returned byte is 0.
        add(kStatusOk);
        reply.append(QByteArray(At(body, 2), '\0'));
        add(kStatusOk);
        break;
    }
    default:
        add(kStatusUnknown);
        break;
    }
    answer(sequence, reply);
}

// Uses the same framing that parseInput() accepts: the size is written as two bytes, high first,
// and the checksum is the XOR of every byte before it, header included.
void BootLoaderEmulator::answer(quint8 sequence, const QByteArray& body)
{
    QByteArray message;
    message.append(static_cast<char>(kMessageStart));
    message.append(static_cast<char>(sequence));
    message.append(static_cast<char>((body.size() >> 8) & 0xFF));
    message.append(static_cast<char>(body.size() & 0xFF));
    message.append(static_cast<char>(kToken));
    message.append(body);
    quint8 checksum = 0;
    for (char byte : message)
        checksum ^= static_cast<quint8>(byte);
    message.append(static_cast<char>(checksum));
    writeAll(message);
}

void BootLoaderEmulator::writeAll(const QByteArray& bytes)
{
    int done = 0;
    // Loops until everything is written, retrying after 1 ms on EINTR or EAGAIN, and gives up as
    // soon as a stop is requested.
    while (done < bytes.size() && !stopping_) {
        const ssize_t n = ::write(masterFd_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n > 0) {
            done += static_cast<int>(n);
        } else if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            ::usleep(1000);
        } else {
            return;  // the opener went away; the answer is lost with it
        }
    }
}
