#include "FrameStateMachine.h"

#include "FrameDecoder.h"

#include <cstdio>

namespace nqlink {

namespace {

constexpr size_t kEmissionCapacity = 41;  // elements of TrameBufferEmission
constexpr int64_t kJunkThreshold = 20;

bool IsTerminatorAtFrameEnd(int64_t position)
{
    // Terminator positions of frames with length 2, 7, 8 or 16 at the head.
    return position == 5 || position == 10 || position == 11 || position == 19;
}

bool IsAcceptedLength(int64_t length)
{
    return length == 0 || length == 2 || length == 7 || length == 8 || length == 16;
}

std::string HexText(const std::vector<uint8_t>& bytes)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 0x0F]);
    }
    return text;
}

// A byte that has not arrived is stored as 0.
int64_t ReadByteOrZero(LinkPort& port)
{
    const int value = port.ReadByte();
    return value < 0 ? 0 : (value & 0xFF);
}

int64_t TruncatedMs(double value)
{
    return static_cast<int64_t>(value);  // toward zero
}

}  // namespace

int64_t TerminatorPosition(const std::vector<uint8_t>& bytes)
{
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == 0x0A && bytes[i + 1] == 0x0D)
            return static_cast<int64_t>(i) + 1;
    }
    return 0;
}

std::string SendingLine(const std::vector<uint8_t>& bytes)
{
    std::string line = " sending  : ";
    char digits[8];
    for (uint8_t b : bytes) {
        std::snprintf(digits, sizeof digits, "%03u", static_cast<unsigned>(b));
        line += digits;
        line += "  ";
    }
    line += '\n';
    return line;
}

bool Update_RS232_State_Machine(DeviceDataModel& m, LinkPort& port, LinkHooks& hooks)
{
    // 1. Bit-rate fall-back: no live-data frame at 57600 bit/s for more than
    //    4 s, within 20 s of pressing "Connect".
    const int64_t sinceConnect = TruncatedMs(hooks.NowMicroseconds() * 0.001 - static_cast<double>(m.connectionTime));
    const int64_t now = TruncatedMs(hooks.NowMicroseconds() * 0.001);
    if (port.BaudRate() == kFastBaudRate && now - m.timeLastDataNQ > 4000 && sinceConnect < 20000) {
        if (!port.Reopen(kSlowBaudRate)) {
            hooks.PortReopenFailed();
            return false;
        }
        hooks.RestartTempoSettings();
    }

    // 2. Bit-rate label, in every pass.
    hooks.SetBaudRateLabel("BaudRate : " + std::to_string(port.BaudRate()) + "bps");

    // 3. Terminator position, once per pass, before anything is consumed.
    //    Only the head of the input can hold the terminator of a frame that
    //    starts there, so only the head is looked at.
    const int64_t p = TerminatorPosition(port.LookAhead(kTerminatorLookAhead));
    bool frameRead = false;

    if (m.StatutRS232 == AwaitFrameStart) {
        if (IsTerminatorAtFrameEnd(p)) {
            m.TrameBuffer[0] = ReadByteOrZero(port);
            m.TrameBuffer[1] = ReadByteOrZero(port);
            if (IsAcceptedLength(m.TrameBuffer[1])) {
                m.TrameBufferSize = m.TrameBuffer[1] + 4;
                m.StatutRS232 = ReadFrameBody;
            }
        } else if (port.BytesAvailable() > kJunkThreshold) {
            // The position line names the first terminator among all the
            // dropped bytes, which may lie beyond the look-ahead.
            const std::vector<uint8_t> junk = port.ReadAll();
            hooks.PrependConsoleLine("position :" + std::to_string(TerminatorPosition(junk) - 1) + "\n");
            hooks.PrependConsoleLine(" junk1:" + HexText(junk) + "\n");
        }
    }

    if (m.StatutRS232 == ReadFrameBody) {
        for (int64_t j = 2; j <= m.TrameBufferSize - 1; ++j) {
            m.TrameBuffer[static_cast<size_t>(j)] = ReadByteOrZero(port);
        }
        m.StatutRS232 = DecodeFrame;
    }

    if (m.StatutRS232 == DecodeFrame) {
        decodeTrameRS232(m, TruncatedMs(hooks.NowMicroseconds() * 0.001));
        if (hooks.RawDataTabSelected())
            hooks.RefreshDataRaw();
        m.StatutRS232 = CheckPendingRequest;
        frameRead = true;
    }

    if (m.StatutRS232 == CheckPendingRequest)
        m.StatutRS232 = m.emissionRequest ? SendRequest : AwaitFrameStart;

    if (m.StatutRS232 == SendRequest) {
        // The length byte decides how much goes out; never past the slot.
        m.TrameBufferEmissionSize = (m.TrameBufferEmission[1] & 0xFF) + 4;
        if (m.TrameBufferEmissionSize > static_cast<int64_t>(kEmissionCapacity))
            m.TrameBufferEmissionSize = static_cast<int64_t>(kEmissionCapacity);
        std::vector<uint8_t> request;
        request.reserve(static_cast<size_t>(m.TrameBufferEmissionSize));
        for (int64_t k = 0; k < m.TrameBufferEmissionSize; ++k)
            request.push_back(static_cast<uint8_t>(m.TrameBufferEmission[static_cast<size_t>(k)] & 0xFF));
        port.Write(request);
        hooks.PrependConsoleLine(SendingLine(request));
        m.emissionRequest = false;
        m.StatutRS232 = AwaitFrameStart;
    }
    return frameRead;
}

bool FrameAtHead(LinkPort& port)
{
    return IsTerminatorAtFrameEnd(TerminatorPosition(port.LookAhead(kTerminatorLookAhead)));
}

int ReceptionTick(DeviceDataModel& model, LinkPort& port, LinkHooks& hooks)
{
    int passes = 1;
    bool frameRead = Update_RS232_State_Machine(model, port, hooks);
    while (frameRead && passes < kMaxPassesPerTick && FrameAtHead(port)) {
        frameRead = Update_RS232_State_Machine(model, port, hooks);
        ++passes;
    }
    return passes;
}

}  // namespace nqlink
