// Cost of the settings refresh (refreshDataEEPROM) over a 199-row factory
// list, the most rows a read run can take: once with every value unchanged
// (the steady case during a read run: no cell is written) and once with every
// value changed (every "Value" and "Real value" cell written). Runs the real
// window on the offscreen platform; figures are per refresh.
#include "app/App.h"
#include "app/WindowMain.h"
#include "maintenance/SettingsList.h"

#include <QFile>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

WindowMain* gWindow = nullptr;

// 199 rows cycling through the parameters of the factory set.
QString FactoryList199()
{
    QFile file(QStringLiteral(NQ_SOURCE_DIR "/resources/factory/eeprom_usine.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    const QString heading = lines.takeFirst();
    QStringList rows = {heading};
    for (int i = 0; i < 199; ++i)
        rows.append(lines.at(i % lines.size()));
    return rows.join(QStringLiteral("\r\n"));
}

void SetAllSettings(WindowMain& window, int64_t base)
{
    for (int64_t id = 29; id <= 98; ++id)
        if (int64_t* variable = nqlink::SettingsVariableTable(window, id))
            *variable = base + id;
    window.SYS_Version = base;
}

void BM_RefreshDataEEPROM_Unchanged(benchmark::State& state)
{
    SetAllSettings(*gWindow, 1000);
    gWindow->refreshDataEEPROM();
    for (auto _ : state)
        gWindow->refreshDataEEPROM();
    state.counters["rows"] = gWindow->Listbox2()->rowCount();
}

void BM_RefreshDataEEPROM_AllChanged(benchmark::State& state)
{
    int64_t base = 1000;
    for (auto _ : state) {
        base = base == 1000 ? 2000 : 1000;
        SetAllSettings(*gWindow, base);
        gWindow->refreshDataEEPROM();
    }
    state.counters["rows"] = gWindow->Listbox2()->rowCount();
}

}  // namespace

BENCHMARK(BM_RefreshDataEEPROM_Unchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshDataEEPROM_AllChanged)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<App> app(CreateAppObject(argc, argv));
    auto window = std::make_unique<WindowMain>();
    const QString list = FactoryList199();
    if (list.isEmpty())
        return 1;
    window->Listbox2()->SetInitialValue(list);
    window->show();
    gWindow = window.get();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gWindow = nullptr;
    return 0;
}
