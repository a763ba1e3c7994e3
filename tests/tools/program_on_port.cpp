// The program as main() starts it, with its port list replaced by one port:
// the given device (a pseudo-terminal, which the platform does not list).
// After start-up it connects, asks the converter for its firmware version and
// serial number, enables the tabs (as the automatic settings read does after
// a connect) and with --record ticks "Record". For measuring the program
// under a real display against nq42_converter_sim, and for screenshots.
//
//   nq42_program_on_port DEVICE [--record] [--tab N]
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
        window->TabPanel1()->setEnabled(true);
        window->TabPanel1()->setCurrentIndex(tab);
        // Read requests for the firmware version (78) and the serial number
        // (29), one at a time through the pending request slot.
        for (int i = 0; i < 2; ++i) {
            QTimer::singleShot(200 + 400 * i, window, [window, i] {
                const int64_t id = i == 0 ? 78 : 29;
                window->TrameBufferEmission[0] = id;
                window->TrameBufferEmission[1] = 0;
                window->TrameBufferEmission[2] = 0x0A;
                window->TrameBufferEmission[3] = 0x0D;
                window->TrameBufferEmissionSize = 4;
                window->emissionRequest = true;
            });
        }
        std::printf("connected\n");
        std::fflush(stdout);
    });
    const int exitCode = App::exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete app;
    return exitCode;
}
