// The converter's boot loader on the far side of a pseudo-terminal, for tests
// that run the real avrdude: an ATmega2560 (signature 1E 98 01) with 256 KiB
// of flash, speaking STK500v2 as avrdude's "wiring" programmer type expects.
//
// It answers sign-on ("AVRISP_2"), parameter reads and writes, entering and
// leaving programming mode, signature, fuse and lock reads, address loads,
// flash page writes and reads (the flash starts erased, all 0xFF), EEPROM
// reads and writes, and multi-byte SPI commands. It runs on a thread of its
// own, so it answers even while the test's thread is busy (the window's waits
// block the event loop). When nobody has the line open it waits for the next
// opener. A pseudo-terminal has no DTR or RTS line, so avrdude's reset pulse
// does nothing (it only reports that the ioctl failed).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

class BootLoaderEmulator {
public:
    static constexpr int kFlashBytes = 256 * 1024;

    // STK500v2 command bytes that the tests look for.
    static constexpr quint8 kCmdSignOn = 0x01;
    static constexpr quint8 kCmdChipErase = 0x12;

    BootLoaderEmulator();
    ~BootLoaderEmulator();
    BootLoaderEmulator(const BootLoaderEmulator&) = delete;
    BootLoaderEmulator& operator=(const BootLoaderEmulator&) = delete;

    // True once the pty is made and the thread runs.
    bool isOpen() const { return masterFd_ >= 0; }
    QString errorString() const { return error_; }
    QString slavePath() const { return slavePath_; }

    // A copy of the whole flash; the flash as it is before a run (shorter
    // contents are padded with 0xFF).
    QByteArray flash() const;
    void setFlash(const QByteArray& contents);
    // The line's bit rate, as its opener set it, at the last sign-on (0 when
    // unknown or before any sign-on).
    int signOnBaudRate() const;
    // The command byte of every well-formed message, in order of arrival.
    QList<quint8> commands() const;
    // Messages whose checksum did not match.
    int checksumErrors() const;

    // A boot loader that does not answer (no application on the line to
    // reset into it, wrong wiring): messages are read and counted only.
    void setAnswering(bool answering) { answering_ = answering; }

    // Stops the thread and closes the master.
    void stop();

private:
    void run();
    void parseInput();
    void handleMessage(quint8 sequence, const QByteArray& body);
    void answer(quint8 sequence, const QByteArray& body);
    void writeAll(const QByteArray& bytes);

    int masterFd_ = -1;
    QString slavePath_;
    QString error_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> answering_{true};

    mutable std::mutex mutex_;  // guards the fields below
    QByteArray flash_;
    QList<quint8> commands_;
    int checksumErrors_ = 0;
    int signOnBaudRate_ = 0;

    // Owned by the thread.
    QByteArray input_;
    quint32 address_ = 0;  // byte address of the next flash access
};
