// Test doubles for the frame state machine, free of Qt so that the fuzzer and
// the benchmark can compile them as they are.
//
// FakeLinkPort is a serial port over a byte buffer: bytes are pending at once
// (Feed) or come from an arrival script one chunk at a time (Script, then
// ArriveNext between passes). It records every write and every reopen, and
// the most bytes one look-ahead returned.
// FakeLinkHooks stands for the window: it records the bit-rate label, the raw
// console lines, TempoSettings restarts and reopen failures, and its clock is
// set by the test.
// Both can share one journal so that a test sees the order of what a pass did.
#pragma once

#include "link/DeviceDataModel.h"
#include "link/FrameStateMachine.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace nqtest {

using Bytes = std::vector<uint8_t>;

class FakeLinkPort : public nqlink::LinkPort {
public:
    // Bytes pending now, behind those already pending.
    void Feed(const Bytes& bytes);
    // Drops whatever is pending and makes `bytes` pending; keeps the buffer's
    // capacity, so re-arming in a loop does not allocate.
    void Rearm(const Bytes& bytes);
    // Adds a chunk at the end of the arrival script.
    void Script(const Bytes& chunk);
    // The next scripted chunk arrives; false when the script is done.
    bool ArriveNext();
    size_t ScriptedChunksLeft() const { return script_.size(); }
    // Pending bytes, as a look-ahead would show them.
    Bytes Pending() const;

    int64_t BytesAvailable() override;
    std::vector<uint8_t> LookAhead(size_t maxBytes) override;
    int ReadByte() override;
    std::vector<uint8_t> ReadAll() override;
    void Write(const std::vector<uint8_t>& bytes) override;
    int64_t BaudRate() override { return baudRate; }
    bool Reopen(int64_t rate) override;

    int64_t baudRate = nqlink::kFastBaudRate;
    bool open = true;
    bool failNextReopen = false;   // the next Reopen fails (port stays closed)
    bool recordWrites = true;      // false: only count (benchmark)

    std::vector<Bytes> writes;
    int64_t writeCount = 0;
    std::vector<int64_t> reopens;  // rate asked for by each Reopen
    int64_t bytesRead = 0;         // single-byte reads that returned a byte
    int64_t emptyReads = 0;        // single-byte reads with nothing pending
    size_t largestLookAhead = 0;   // most bytes one look-ahead returned
    std::vector<std::string>* journal = nullptr;

private:
    Bytes buffer_;
    size_t head_ = 0;
    std::deque<Bytes> script_;
};

class FakeLinkHooks : public nqlink::LinkHooks {
public:
    // Sets the clock to whole milliseconds.
    void SetNowMs(int64_t ms) { nowUs = ms * 1000; }

    int64_t NowMicroseconds() override { return nowUs; }
    void SetBaudRateLabel(const std::string& text) override;
    void PrependConsoleLine(const std::string& line) override;
    bool RawDataTabSelected() override { return rawTabSelected; }
    void RefreshDataRaw() override;
    void RestartTempoSettings() override;
    void PortReopenFailed() override;

    // The raw console as the user sees it: newest line on top.
    std::string ConsoleText() const;

    int64_t nowUs = 0;
    bool rawTabSelected = false;
    bool recordConsole = true;     // false: only count (benchmark)

    std::string label;             // last bit-rate label text
    int64_t labelSets = 0;
    std::vector<std::string> consoleLines;  // in the order they were written
    int64_t consoleLineCount = 0;
    int64_t rawRefreshes = 0;
    int64_t tempoRestarts = 0;
    int64_t reopenFailures = 0;
    std::vector<std::string>* journal = nullptr;
};

// Every field of the data model as text, keyed by its name; array elements as
// "Name(k)". Lets a test check that an operation changed exactly what it
// should and nothing else.
using ModelSnapshot = std::map<std::string, std::string>;
ModelSnapshot TakeSnapshot(const DeviceDataModel& model);

// Fields whose text differs, as "Name=after", sorted by name.
std::vector<std::string> SnapshotChanges(const ModelSnapshot& before, const ModelSnapshot& after);

// Value of one named field of the snapshot; aborts on an unknown name so a
// misspelt name in a test table fails loudly.
std::string SnapshotValue(const ModelSnapshot& snapshot, const std::string& name);

}  // namespace nqtest
