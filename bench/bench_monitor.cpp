// Cost of one Status tab refresh in the real window (offscreen): with
// nothing changed since the last refresh (the steady state), with every live
// value changed, and with the no-data value; and of the value table's cell
// texts alone. Figures are per refresh.
//
// The Raw Data tab shown: a frame's line, which waits for the period's end,
// and a period's end at 90 frames a second (its lines go on top of the
// console, which is repainted). A second of such a stream costs 90 lines and
// 1000 / kConsolePeriodMs period ends.
#include "app/WindowMain.h"
#include "link/DeviceDataModel.h"
#include "link/ProgramClock.h"
#include "monitor/RawView.h"
#include "monitor/ValueTable.h"

#include <QApplication>
#include <QTabWidget>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

WindowMain* Window()
{
    static std::unique_ptr<WindowMain> window = [] {
        auto w = std::make_unique<WindowMain>();
        w->show();
        return w;
    }();
    return window.get();
}

void SetLive(DeviceDataModel& model, int64_t base)
{
    for (int row = 0; row < nqlink::kLiveDataRecordSize; ++row)
        nqlink::LiveDataRecordField(model, row) = base + row * 7;
    model.DEF_DefautUC = {0, 0, 0, 0, 0, 0};
    model.DEF_DefautAlarmeLedUC = 5;
}

void BM_RefreshUnchanged(benchmark::State& state)
{
    WindowMain* w = Window();
    SetLive(*w, 1000);
    w->refreshData();
    for (auto _ : state)
        w->refreshData();
    state.SetItemsProcessed(state.iterations());
}

void BM_RefreshEveryValueChanged(benchmark::State& state)
{
    WindowMain* w = Window();
    int64_t base = 1000;
    for (auto _ : state) {
        SetLive(*w, ++base);
        w->refreshData();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_RefreshNoData(benchmark::State& state)
{
    WindowMain* w = Window();
    for (int row = 0; row < nqlink::kLiveDataRecordSize; ++row)
        nqlink::LiveDataRecordField(*w, row) = -1;
    w->refreshData();
    for (auto _ : state)
        w->refreshData();
    state.SetItemsProcessed(state.iterations());
}

void BM_ValueTableTexts(benchmark::State& state)
{
    const QLocale locale;
    int64_t value = 1000;
    for (auto _ : state) {
        ++value;
        for (int row = 0; row < nqmon::kValueTableRows; ++row) {
            benchmark::DoNotOptimize(nqmon::RawCellText(value));
            benchmark::DoNotOptimize(nqmon::PhysicalCellText(row, value, locale));
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// The Raw Data tab shown and painted, its console full of live frame lines.
void ShowRawData(WindowMain* w)
{
    w->TabPanel1()->setEnabled(true);
    w->TabPanel1()->setCurrentIndex(WindowMain::kRawDataTab);
    const int64_t frame[] = {1, 8, 0x01, 0xF4, 0x00, 0x64, 0x05, 0x01, 0x02, 0x04, 0x0A, 0x0D};
    std::copy(std::begin(frame), std::end(frame), w->TrameBuffer.begin());
    w->TrameBufferSize = 12;
    for (int k = 0; k < 60; ++k)
        w->refreshDataRaw();
    w->RawConsoleWriter()->Flush();
    QApplication::processEvents();
}

void BM_RawDataFrameLine(benchmark::State& state)
{
    WindowMain* w = Window();
    ShowRawData(w);
    int64_t k = 0;
    for (auto _ : state) {
        w->TrameBuffer[9] = ++k & 0xFF;
        w->timeLastDataNQ = nqlink::ClockMilliseconds();
        w->refreshDataRaw();
    }
    w->RawConsoleWriter()->Flush();
    state.SetItemsProcessed(state.iterations());
}

void BM_RawDataPeriodEnd(benchmark::State& state)
{
    WindowMain* w = Window();
    ShowRawData(w);
    QTextEdit* console = w->TextArea1();
    const int linesPerPeriod = 90 * nqmon::kConsolePeriodMs / 1000 + 1;
    int64_t k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < linesPerPeriod; ++i) {
            w->TrameBuffer[9] = ++k & 0xFF;
            w->refreshDataRaw();
        }
        state.ResumeTiming();
        w->RawConsoleWriter()->Flush();
        console->viewport()->repaint();
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_RefreshUnchanged);
BENCHMARK(BM_RefreshEveryValueChanged);
BENCHMARK(BM_RefreshNoData);
BENCHMARK(BM_ValueTableTexts);
BENCHMARK(BM_RawDataFrameLine);
BENCHMARK(BM_RawDataPeriodEnd);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
