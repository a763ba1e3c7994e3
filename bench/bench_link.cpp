// Cost of the receiving side of the converter link: one pass of the frame
// state machine over a pending frame (the fake port is re-armed with the same
// bytes each iteration; BM_RearmOnly shows what that adds), one reception
// tick draining a backlog of frames, and the decoder alone. Figures are per
// frame.
#include "link/DeviceDataModel.h"
#include "link/FrameDecoder.h"
#include "link/FrameStateMachine.h"
#include "support/FakeLink.h"

#include <benchmark/benchmark.h>

namespace {

using nqtest::Bytes;

const Bytes kLiveL8 = {1, 8, 0x01, 0xF4, 0x00, 0x64, 0x05, 0x01, 0x02, 0x04, 0x0A, 0x0D};
const Bytes kLiveL16 = {5, 16, 0, 1, 0, 2, 0, 3, 0, 4, 9, 9, 9, 9, 9, 9, 9, 9, 0x0A, 0x0D};
const Bytes kParam29 = {29, 2, 0x04, 0xD2, 0x0A, 0x0D};
const Bytes kPartial = {1, 8, 0x01, 0xF4, 0x00, 0x64};

struct Bench {
    DeviceDataModel model;
    nqtest::FakeLinkPort port;
    nqtest::FakeLinkHooks hooks;

    Bench()
    {
        // Long after the connect: no fall-back, as in steady operation.
        hooks.SetNowMs(10000000);
        model.connectionTime = 9000000;
        model.timeLastDataNQ = 9999000;
        port.recordWrites = false;
        hooks.recordConsole = false;
    }
};

void RunPasses(benchmark::State& state, const Bytes& pending, bool withRequest)
{
    Bench b;
    const Bytes request = {29, 0, 0x0A, 0x0D};
    for (size_t k = 0; k < request.size(); ++k)
        b.model.TrameBufferEmission[k] = request[k];
    for (auto _ : state) {
        b.port.Rearm(pending);
        b.model.emissionRequest = withRequest;
        nqlink::Update_RS232_State_Machine(b.model, b.port, b.hooks);
        benchmark::DoNotOptimize(b.model.TrameBuffer.data());
        benchmark::ClobberMemory();
    }
    if (b.port.BytesAvailable() != 0 && pending.size() > 8)
        state.SkipWithError("the frame was not consumed");
    state.SetItemsProcessed(state.iterations());
}

void BM_PassLiveFrameL8(benchmark::State& state) { RunPasses(state, kLiveL8, false); }
void BM_PassLiveFrameL16(benchmark::State& state) { RunPasses(state, kLiveL16, false); }
void BM_PassParameterFrame(benchmark::State& state) { RunPasses(state, kParam29, false); }
void BM_PassFrameAndSendRequest(benchmark::State& state) { RunPasses(state, kParam29, true); }
void BM_PassWaitingForMore(benchmark::State& state) { RunPasses(state, kPartial, false); }

// One reception tick over a backlog of N live-data frames (IDs 0 to 8 in
// turn), N up to the bound of passes per tick.
void BM_TickDrainsBacklog(benchmark::State& state)
{
    const int frames = static_cast<int>(state.range(0));
    Bytes backlog;
    for (int k = 0; k < frames; ++k) {
        Bytes frame = kLiveL8;
        frame[0] = static_cast<uint8_t>(k % 9);
        backlog.insert(backlog.end(), frame.begin(), frame.end());
    }
    Bench b;
    for (auto _ : state) {
        b.port.Rearm(backlog);
        benchmark::DoNotOptimize(nqlink::ReceptionTick(b.model, b.port, b.hooks));
        benchmark::ClobberMemory();
    }
    if (b.port.BytesAvailable() != 0)
        state.SkipWithError("the backlog was not drained in one tick");
    state.SetItemsProcessed(state.iterations() * frames);
}

void BM_RearmOnly(benchmark::State& state)
{
    Bench b;
    for (auto _ : state) {
        b.port.Rearm(kLiveL8);
        benchmark::DoNotOptimize(b.port.BytesAvailable());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

// Decoder alone; the argument picks the frame: 0 to 8 live-data IDs with
// L = 8, 29 and 99 parameter frames (a settings variable and a SER_ field).
void BM_Decode(benchmark::State& state)
{
    const int id = static_cast<int>(state.range(0));
    DeviceDataModel model;
    const Bytes frame = id < 9 ? Bytes{static_cast<uint8_t>(id), 8, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0x03}
                               : Bytes{static_cast<uint8_t>(id), 2, 0x12, 0x34, 0x0A, 0x0D};
    for (size_t k = 0; k < frame.size(); ++k)
        model.TrameBuffer[k] = frame[k];
    int64_t now = 1000;
    for (auto _ : state) {
        nqlink::decodeTrameRS232(model, ++now);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_PassLiveFrameL8);
BENCHMARK(BM_PassLiveFrameL16);
BENCHMARK(BM_PassParameterFrame);
BENCHMARK(BM_PassFrameAndSendRequest);
BENCHMARK(BM_PassWaitingForMore);
BENCHMARK(BM_TickDrainsBacklog)->Arg(1)->Arg(5)->Arg(nqlink::kMaxPassesPerTick);
BENCHMARK(BM_RearmOnly);
BENCHMARK(BM_Decode)->DenseRange(0, 8)->Arg(29)->Arg(99);

BENCHMARK_MAIN();
