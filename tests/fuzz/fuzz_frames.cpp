// libFuzzer target: byte streams through the real frame state machine and
// decoder, against the fake port and window.
//
// The input is a list of steps. Each step starts with a header byte h:
//   bits 0-4  number of stream bytes that arrive in this step (they follow
//             the step's other fields);
//   bit 5     queue a request: one byte n, then n % 42 bytes copied into
//             TrameBufferEmission from element 0 (element 1 may be anything);
//   bit 6     advance the clock: two bytes, a * 40 ms + b * 3 us;
//   bit 7     one action byte: 0 connect, 1 no-data reset, 2 toggle the Raw
//             Data tab, 3 make the next reopen fail.
// After each step, reception ticks run as the timer would: one every 10 ms
// while bytes are pending and the last tick consumed some.
// Every tick is followed by a check of the invariants; a broken one aborts.
#include "link/DeviceDataModel.h"
#include "link/FrameDecoder.h"
#include "link/FrameStateMachine.h"
#include "support/FakeLink.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

[[noreturn]] void Fail(const char* what, int64_t detail)
{
    std::fprintf(stderr, "invariant broken: %s (%lld)\n", what, static_cast<long long>(detail));
    std::abort();
}

#define CHECK(condition, detail)                     \
    do {                                             \
        if (!(condition))                            \
            Fail(#condition, static_cast<int64_t>(detail)); \
    } while (0)

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return pos_ >= size_; }
    uint8_t Next() { return pos_ < size_ ? data_[pos_++] : 0; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// Largest value a decoded record field can hold, from its width suffix.
int64_t RecordFieldMaxByName(const std::string& name)
{
    if (name == "CHA_PWMFbIn1US" || name == "CHA_PWMFbIn2US")
        return 2 * 65535;                       // doubled under "V2"
    if (name == "SOU_VPanneauUL")
        return 65535 + 65535;                   // one high bit
    if (name.size() >= 2 && name.compare(name.size() - 2, 2, "UL") == 0)
        return 65535 + 127 * 65535;             // seven high bits
    if (name.find("UC") != std::string::npos)
        return 255;
    return 65535;
}

int64_t RecordFieldMax(int row)
{
    static const auto table = [] {
        std::array<int64_t, nqlink::kLiveDataRecordSize> max{};
        for (int r = 0; r < nqlink::kLiveDataRecordSize; ++r)
            max[static_cast<size_t>(r)] = RecordFieldMaxByName(nqlink::LiveDataRecordFieldName(r));
        return max;
    }();
    return table[static_cast<size_t>(row)];
}

struct Session {
    DeviceDataModel model;
    nqtest::FakeLinkPort port;
    nqtest::FakeLinkHooks hooks;
    bool resetSeen = false;
    size_t reopensAtConnect = 0;
    int64_t connects = 0;
    int64_t passes = 0;
    int64_t failedPasses = 0;
    int64_t ticks = 0;

    int64_t NowMs() const { return hooks.nowUs / 1000; }

    // What "Connect" leaves behind.
    void Connect()
    {
        port.baudRate = nqlink::kFastBaudRate;
        model.connectionTime = NowMs();
        model.timeLastDataNQ = NowMs() - 1000;
        reopensAtConnect = port.reopens.size();
        ++connects;
    }

    void Tick()
    {
        const size_t writesBefore = port.writes.size();
        const size_t linesBefore = hooks.consoleLines.size();
        const int64_t readsBefore = port.bytesRead + port.emptyReads;
        const int64_t failuresBefore = hooks.reopenFailures;
        const bool requestWaited = model.emissionRequest;

        const int tickPasses = nqlink::ReceptionTick(model, port, hooks);
        ++ticks;
        passes += tickPasses;
        CHECK(tickPasses >= 1 && tickPasses <= nqlink::kMaxPassesPerTick, tickPasses);
        CHECK(hooks.reopenFailures - failuresBefore <= 1, hooks.reopenFailures);
        if (hooks.reopenFailures != failuresBefore)
            ++failedPasses;
        // A pass looks at the head of the input only.
        CHECK(port.largestLookAhead <= nqlink::kTerminatorLookAhead, port.largestLookAhead);
        const int64_t readThisTick = port.bytesRead + port.emptyReads - readsBefore;

        CHECK(model.StatutRS232 == nqlink::AwaitFrameStart, model.StatutRS232);
        for (size_t k = 0; k < model.TrameBuffer.size(); ++k) {
            CHECK(model.TrameBuffer[k] >= 0 && model.TrameBuffer[k] <= 255, model.TrameBuffer[k]);
            if (k >= 20)  // no frame reaches past element 19
                CHECK(model.TrameBuffer[k] == 0, k);
        }
        const int64_t size = model.TrameBufferSize;
        CHECK(size == 0 || size == 4 || size == 6 || size == 11 || size == 12 || size == 20, size);
        CHECK(model.TrameBufferEmissionSize >= 0 && model.TrameBufferEmissionSize <= 41,
              model.TrameBufferEmissionSize);

        // At most one request per tick, the one that waited, and only after
        // a frame was read.
        const size_t newWrites = port.writes.size() - writesBefore;
        CHECK(newWrites <= 1, newWrites);
        if (newWrites == 1) {
            const nqtest::Bytes& sent = port.writes.back();
            CHECK(requestWaited, 0);
            CHECK(!model.emissionRequest, 0);
            CHECK(readThisTick >= 4, readThisTick);
            CHECK(sent.size() >= 4 && sent.size() <= 41, sent.size());
            CHECK(static_cast<int64_t>(sent.size()) == model.TrameBufferEmissionSize, sent.size());
            for (size_t k = 0; k < sent.size(); ++k)
                CHECK(sent[k] == (model.TrameBufferEmission[k] & 0xFF), k);
            const std::string& line = hooks.consoleLines.back();
            CHECK(line.size() == 12 + 5 * sent.size() + 1, line.size());
            CHECK(line.compare(0, 12, " sending  : ") == 0, 0);
        }
        for (size_t k = linesBefore; k < hooks.consoleLines.size(); ++k)
            CHECK(!hooks.consoleLines[k].empty() && hooks.consoleLines[k].back() == '\n', k);

        // Decoded values are never negative; -1 only after a reset.
        for (int row = 0; row < nqlink::kLiveDataRecordSize; ++row) {
            const int64_t value = nqlink::LiveDataRecordField(model, row);
            CHECK(value >= (resetSeen ? -1 : 0), row);
            CHECK(value <= RecordFieldMax(row), row);
        }
        CHECK(model.SYS_Version >= 0 && model.SYS_Version <= 65535, model.SYS_Version);
        CHECK(model.ProtocoleVersion == "V1" || model.ProtocoleVersion == "V2", 0);
        CHECK(model.timeLastDataNQ <= NowMs(), model.timeLastDataNQ);

        // The fall-back happens at most once per connect and restarts the
        // settings wait each time; the label is set by every pass that runs.
        CHECK(port.reopens.size() - reopensAtConnect <= 1, port.reopens.size());
        CHECK(hooks.tempoRestarts + hooks.reopenFailures == static_cast<int64_t>(port.reopens.size()),
              hooks.tempoRestarts);
        CHECK(hooks.labelSets == passes - failedPasses, hooks.labelSets);
        if (hooks.labelSets > 0)
            CHECK(hooks.label == "BaudRate : 57600bps" || hooks.label == "BaudRate : 9600bps", 0);
    }

    // Settings only change by decoding; checked once at the end of a run.
    void CheckSettings()
    {
        for (int id = 0; id <= 255; ++id) {
            if (const int64_t* setting = nqlink::SettingsVariableTable(model, id))
                CHECK(*setting >= 0 && *setting <= 65535, id);
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input in(data, size);
    Session s;
    s.hooks.nowUs = 86400LL * 1000 * 1000;
    s.Connect();

    nqtest::Bytes chunk;
    while (!in.Empty()) {
        const uint8_t header = in.Next();
        if (header & 0x20) {
            const int n = in.Next() % 42;
            for (int k = 0; k < n; ++k)
                s.model.TrameBufferEmission[static_cast<size_t>(k)] = in.Next();
            s.model.TrameBufferEmissionSize = n;
            s.model.emissionRequest = true;
        }
        if (header & 0x40) {
            const int64_t ms = in.Next() * 40;
            const int64_t us = in.Next() * 3;
            s.hooks.nowUs += ms * 1000 + us;
        }
        if (header & 0x80) {
            switch (in.Next() & 3) {
            case 0:
                s.Connect();
                break;
            case 1:
                nqlink::stopDataConverter(s.model);
                s.resetSeen = true;
                break;
            case 2:
                s.hooks.rawTabSelected = !s.hooks.rawTabSelected;
                break;
            default:
                s.port.failNextReopen = true;
                break;
            }
        }
        chunk.clear();
        for (int k = 0; k < (header & 0x1F) && !in.Empty(); ++k)
            chunk.push_back(in.Next());
        s.port.Feed(chunk);

        // The reception timer: a tick each 10 ms while bytes are pending and
        // the tick before made progress.
        for (int tick = 0; tick < 64; ++tick) {
            const int64_t pendingBefore = s.port.BytesAvailable();
            s.Tick();
            s.hooks.nowUs += 10000;
            const int64_t pendingAfter = s.port.BytesAvailable();
            if (pendingAfter == 0 || pendingAfter == pendingBefore)
                break;
        }
    }
    s.CheckSettings();
    return 0;
}
