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
// changed it prints "label MS TEXT", and after the raw console took the lines
// that waited on the Raw Data tab, at its next paint, "console MS WAIT". MS
// is the time of the monotonic clock that it shares with nq42_converter_sim.
#include "support/LinkTestHelpers.h"

#include "app/App.h"
#include "app/FileType.h"
#include "app/Startup.h"
#include "app/WindowMain.h"
#include "monitor/RawView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>

namespace {

// Watches the raw console: when a reception tick leaves the first line
// waiting, and when the console is painted after the lines went on top of
// it. At each such paint it prints "console MS WAIT", WAIT being how long
// the oldest of the lines shown waited since its tick.
class RawConsoleWatch : public QObject {
public:
    explicit RawConsoleWatch(WindowMain* window)
        : window_(window)
    {
        connect(window->TimerReceptionRS232(), &Timer::Action, this, [this] {
            if (waitingSince_ < 0 && !window_->RawConsoleWriter()->Waiting().isEmpty())
                waitingSince_ = MonotonicMs();
        });
        connect(window->TextArea1()->document(), &QTextDocument::contentsChange, this, [this] {
            if (shownSince_ < 0)
                shownSince_ = waitingSince_;
            waitingSince_ = -1;
        });
        window->TextArea1()->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && shownSince_ >= 0) {
            const qint64 now = MonotonicMs();
            std::printf("console %lld %lld\n", static_cast<long long>(now), static_cast<long long>(now - shownSince_));
            std::fflush(stdout);
            shownSince_ = -1;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    WindowMain* window_;
    qint64 waitingSince_ = -1;  // first line waiting since
    qint64 shownSince_ = -1;    // the oldest line of the last edit waiting since
};

}  // namespace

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
    RawConsoleWatch consoleWatch(window);
    const int exitCode = App::exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete app;
    return exitCode;
}
