// A converter on the far side of a pseudo-terminal, for tests that open a
// real serial port. The simulator owns the pty master and runs in the test's
// event loop; the program (or a test's own QSerialPort) opens slavePath().
//
// It streams live-data frames of IDs 0 to 8 from a value table, answers each
// read request [ID, 0, 0x0A, 0x0D] at once with [ID, 2, hi, lo, 0x0A, 0x0D]
// from its parameter table, stores each write request [ID, 2, hi, lo, 0x0A,
// 0x0D] there, and records every byte it receives. It can go silent, lose
// its answers to read requests, send garbage, be unplugged (master closed),
// and play a converter that only talks at one bit rate: the master sees the
// line settings that the slave's opener set, so at any other rate it sends
// garbage instead of frames.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>
#include <map>

class QSocketNotifier;

class ConverterSimulator : public QObject {
    Q_OBJECT
public:
    // "V1": live-data frames 1 and 2 carry 7 data bytes; "V2": every
    // live-data frame carries 8, and frames 1 and 2 add extensions in byte 9.
    enum class Protocol { V1, V2 };

    // One request as the simulator understood it.
    struct Request {
        qint64 ms = 0;          // simulator time of its last byte
        int id = 0;
        bool write = false;     // WriteRequest, else ReadRequest
        quint16 value = 0;      // the written value (write requests)
        QByteArray bytes;       // the request as received
        int framesSentBefore = 0;  // live-data frames sent before it arrived
    };

    // A piece of input as read from the master.
    struct Chunk {
        qint64 ms = 0;
        QByteArray bytes;
    };

    // Rows of the live-data record, in the order of the value table:
    // 34 integers, six fault bytes, charge LED, alarm LED bits.
    static constexpr int kLiveRows = 42;
    static constexpr int kLiveFrameIds = 9;  // IDs 0 to 8

    explicit ConverterSimulator(QObject* parent = nullptr);
    ~ConverterSimulator() override;

    ConverterSimulator(const ConverterSimulator&) = delete;
    ConverterSimulator& operator=(const ConverterSimulator&) = delete;

    // True while the master is open (false when the pty could not be made,
    // or after stop()).
    bool isOpen() const { return masterFd_ >= 0; }
    QString errorString() const { return error_; }
    QString slavePath() const { return slavePath_; }

    // --- Live data ----------------------------------------------------------
    void setProtocol(Protocol protocol) { protocol_ = protocol; }
    Protocol protocol() const { return protocol_; }

    // The value the converter holds for row `row` of the live-data record, as
    // it goes on the wire (the program doubles the PWM feedback inputs in V2).
    void setLiveValue(int row, qint64 value);
    qint64 liveValue(int row) const { return live_.at(static_cast<size_t>(row)); }

    // Gives every row a distinct value that fills its wire field; in V2 the
    // 17-bit and 23-bit values of frames 1 and 2 get an extension too.
    void setDistinctLiveValues();

    // The frame of ID `id` (0 to 8) as it would go out now.
    QByteArray liveFrame(int id) const;

    // Sends one live-data frame every `ms`, cycling through IDs 0 to 8.
    void setFrameInterval(int ms);
    // Sends `framesPerSecond` live-data frames a second instead, spaced finer
    // than a millisecond: each 1 ms tick sends the frames that are due.
    void setFrameRate(double framesPerSecond);
    void startStreaming();
    void stopStreaming();  // silent from now on
    bool isStreaming() const { return streamTimer_.isActive(); }
    int framesSent() const { return framesSent_; }

    // Only talk at `bitsPerSecond` (0: at any rate). At another line rate the
    // stream is garbage and requests are not understood.
    void setTalkingBaudRate(int bitsPerSecond) { talkingBaudRate_ = bitsPerSecond; }
    // The line's bit rate as set by the slave's opener (0 when unknown).
    int lineBaudRate() const;

    // --- Parameters ---------------------------------------------------------
    void setParameter(int id, quint16 value) { parameters_[id] = value; }
    quint16 parameter(int id) const;
    bool hasParameter(int id) const { return parameters_.count(id) != 0; }
    // False: read requests are still taken and recorded, but their answers
    // are lost on the way back.
    void setAnswersReads(bool answers) { answersReads_ = answers; }

    // --- Input --------------------------------------------------------------
    QList<Chunk> received() const { return received_; }
    QByteArray receivedBytes() const;
    QList<Request> requests() const { return requests_; }
    void clearReceived();

    // --- Faults -------------------------------------------------------------
    // Writes `count` bytes that hold no 0x0A (so no frame terminator).
    void sendGarbage(int count);
    // Writes `bytes` as they are.
    void sendRaw(const QByteArray& bytes);
    // Unplugs the converter: stops everything and closes the master, so the
    // slave side hangs up and its path vanishes.
    void stop();

    // Milliseconds since the simulator was made.
    qint64 elapsedMs() const { return clock_.elapsed(); }

    // Garbage as sendGarbage() writes it.
    static QByteArray garbage(int count, int seed = 0);

signals:
    void requestReceived(const ConverterSimulator::Request& request);
    // A streamed live-data frame of ID `id` went on the line.
    void liveFrameSent(int id);

private:
    void onReadable();
    void onWritable();
    void onStreamTick();
    void pollHangup();
    bool slaveHungUp() const;
    bool talksAtLineRate() const;
    void parseInput();
    void handleRequest(const QByteArray& frame);
    void queue(const QByteArray& bytes);
    void flush();

    int masterFd_ = -1;
    QString slavePath_;
    QString error_;
    QSocketNotifier* readNotifier_ = nullptr;
    QSocketNotifier* writeNotifier_ = nullptr;
    QTimer streamTimer_;
    QTimer hangupTimer_;  // watches for the slave to be opened again
    QElapsedTimer clock_;

    Protocol protocol_ = Protocol::V2;
    std::array<qint64, kLiveRows> live_{};
    std::map<int, quint16> parameters_;
    int nextId_ = 0;
    int framesSent_ = 0;
    double frameRate_ = 0;       // frames a second; 0: one frame per tick
    qint64 streamStartNs_ = 0;   // clock_ time the rate counts from
    qint64 framesDue_ = 0;       // frames due by the last tick at that rate
    int garbageSeed_ = 0;
    int talkingBaudRate_ = 0;
    bool answersReads_ = true;

    QByteArray input_;     // bytes not yet parsed into requests
    QByteArray output_;    // bytes the line did not take yet
    QList<Chunk> received_;
    QList<Request> requests_;
};
