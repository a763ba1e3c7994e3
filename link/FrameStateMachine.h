// One pass of the receiving and sending side of the converter link: the
// bit-rate fall-back, the bit-rate label, finding one frame at the head of
// the pending input, decoding it and sending the one pending request; and a
// reception tick, which runs passes while whole frames are pending.
// The port and the window are reached through the two small interfaces below
// so that the pass runs the same against a serial port, a test double or the
// fuzzer.
#pragma once

#include "DeviceDataModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace nqlink {

// States of StatutRS232.
enum RS232State : int64_t {
    AwaitFrameStart = 0,
    ReadFrameBody = 2,
    DecodeFrame = 3,
    CheckPendingRequest = 4,
    SendRequest = 5,
};

class LinkPort {
public:
    virtual ~LinkPort() = default;
    virtual int64_t BytesAvailable() = 0;
    // The first `maxBytes` pending bytes (fewer when fewer are pending),
    // unchanged and not consumed.
    virtual std::vector<uint8_t> LookAhead(size_t maxBytes) = 0;
    // One byte 0..255, or -1 at once when nothing is pending.
    virtual int ReadByte() = 0;
    virtual std::vector<uint8_t> ReadAll() = 0;
    // Writes the bytes in one write and waits until they are sent.
    virtual void Write(const std::vector<uint8_t>& bytes) = 0;
    virtual int64_t BaudRate() = 0;
    // Closes the port, sets the bit rate and opens it again; false when the
    // port could not be opened again.
    virtual bool Reopen(int64_t baudRate) = 0;
};

class LinkHooks {
public:
    virtual ~LinkHooks() = default;
    virtual int64_t NowMicroseconds() = 0;
    virtual void SetBaudRateLabel(const std::string& text) = 0;
    // Puts `line` (ending with a line feed) on top of the raw console.
    virtual void PrependConsoleLine(const std::string& line) = 0;
    virtual bool RawDataTabSelected() = 0;
    virtual void RefreshDataRaw() = 0;
    // Restarts the single-shot wait before the automatic settings read.
    virtual void RestartTempoSettings() = 0;
    // The fall-back could not reopen the port; the pass stops after this.
    virtual void PortReopenFailed() = 0;
};

constexpr int64_t kFastBaudRate = 57600;
constexpr int64_t kSlowBaudRate = 9600;

// Bytes at the head of the input that tell whether a frame is complete: the
// terminator of the longest accepted frame (16 data bytes) ends at byte 20.
constexpr size_t kTerminatorLookAhead = 20;

// Passes one reception tick runs at most. At 57600 bit/s the line carries
// 57.6 bytes per 10 ms tick: 4.8 live-data frames of 12 bytes, or 9.6 of the
// shortest frames (6 bytes). 64 passes take 6.6 ticks' worth of the shortest
// frames and 13 of live-data frames, so the input keeps up even when ticks
// come several times late (a busy event loop, a coarse system timer); the
// bound keeps a tick short when a backlog has built up, and the next tick
// goes on with the rest.
constexpr int kMaxPassesPerTick = 64;

// 1-based position of the first 0x0A directly followed by 0x0D; 0 if none.
int64_t TerminatorPosition(const std::vector<uint8_t>& bytes);

// True when a whole frame is pending at the head of the input: the first
// terminator closes a frame of 2, 7, 8 or 16 data bytes that starts there.
bool FrameAtHead(LinkPort& port);

// " sending  : " followed by each byte as "000" and two blanks, with a line feed.
std::string SendingLine(const std::vector<uint8_t>& bytes);

// One pass of the frame state machine; reads at most one frame. True when it
// read (and decoded) a frame; false when it found none, or stopped because
// the fall-back could not reopen the port.
bool Update_RS232_State_Machine(DeviceDataModel& model, LinkPort& port, LinkHooks& hooks);

// One tick of the reception timer: a pass, then further passes while the one
// before read a frame and another whole frame is pending at the head, up to
// kMaxPassesPerTick in all. Returns the number of passes run.
int ReceptionTick(DeviceDataModel& model, LinkPort& port, LinkHooks& hooks);

}  // namespace nqlink
