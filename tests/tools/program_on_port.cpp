// The program as main() starts it, with its port list replaced by one port:
// the given device (a pseudo-terminal, which the platform does not list).
// After start-up it connects, selects the tab and with --record ticks
// "Record"; 5.5 s later the program reads the settings by itself. For
// measuring the program under a real display against nq42_converter_sim, and
// for screenshots.
//
//   nq42_program_on_port DEVICE [--record] [--tab N]
//
// After each Status refresh in which the box temperature label's text
// changed it prints "label MS TEXT", MS being the time of the monotonic clock
// that it shares with nq42_converter_sim.
#include "support/LinkTestHelpers.h"

#include "app/App.h"
#include "app/FileType.h"
#include "app/Startup.h"
#include "app/WindowMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    InitApplication();
    InitFileTypeList();
    CreateHexType();
    App* app = CreateAppObject(argc, argv);
    const QStringList args = app->arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: nq42_program_on_port DEVICE [--record] [--tab N]\n");
        return 2;
    }
    const bool record = args.contains(QStringLiteral("--record"));
    const int tabAt = int(args.indexOf(QStringLiteral("--tab")));
    const int tab = tabAt >= 0 && tabAt + 1 < args.size() ? args.at(tabAt + 1).toInt() : 0;

    PortListSeam seam;
    seam.set({QStringLiteral("ttyNQ")}, {args.at(1)});
    WindowMain* window = MainWindowInstance();

    // Connect once the first port list tick has listed the device.
    QTimer::singleShot(1500, window, [window, record, tab] {
        window->ConnectButton()->click();
        if (window->ConnectButton()->text() != QLatin1String("Disconnect")) {
            std::fprintf(stderr, "nq42_program_on_port: could not connect\n");
            QCoreApplication::exit(1);
            return;
        }
        window->CheckBoxLog()->setChecked(record);
        // The tabs open, and the settings (serial number, firmware version) are
        // read, by the program itself 5.5 s after the connect.
        window->TabPanel1()->setCurrentIndex(tab);
        std::printf("connected\n");
        std::fflush(stdout);
    });
    // Connected after the window's own handler, so it sees the refreshed text.
    QString shown = window->LabelValue_T()->text();
    QObject::connect(window->Timer_Refresh_Data(), &Timer::Action, window, [window, &shown] {
        const QString text = window->LabelValue_T()->text();
        if (text == shown)
            return;
        shown = text;
        std::printf("label %lld %s\n", static_cast<long long>(MonotonicMs()), qPrintable(text));
        std::fflush(stdout);
    });
    const int exitCode = App::exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete app;
    return exitCode;
}
