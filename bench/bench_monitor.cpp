// Cost of one Status tab refresh in the real window (offscreen): with
// nothing changed since the last refresh (the steady state), with every live
// value changed, and with the no-data value; and of the value table's cell
// texts alone. Figures are per refresh.
#include "app/WindowMain.h"
#include "link/DeviceDataModel.h"
#include "monitor/ValueTable.h"

#include <QApplication>

#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK(BM_RefreshUnchanged);
BENCHMARK(BM_RefreshEveryValueChanged);
BENCHMARK(BM_RefreshNoData);
BENCHMARK(BM_ValueTableTexts);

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
