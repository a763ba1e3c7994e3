// One pass of the receiving and sending side of the converter link: the
// bit-rate fall-back, the bit-rate label, finding one frame at the head of
// the pending input, decoding it and sending the one pending request.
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
    // All pending bytes, unchanged and not consumed.
    virtual std::vector<uint8_t> LookAhead() = 0;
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

// 1-based position of the first 0x0A directly followed by 0x0D; 0 if none.
int64_t TerminatorPosition(const std::vector<uint8_t>& bytes);

// " sending  : " followed by each byte as "000" and two blanks, with a line feed.
std::string SendingLine(const std::vector<uint8_t>& bytes);

// One pass of the frame state machine; reads at most one frame.
void Update_RS232_State_Machine(DeviceDataModel& model, LinkPort& port, LinkHooks& hooks);

}  // namespace nqlink
