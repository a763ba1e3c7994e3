// Start-up services of the program: the whole run from start-up to exit, the
// application object, the build date, the logo picture and the one main window.
#pragma once

#include "App.h"

#include <QDateTime>
#include <QPixmap>
#include <QString>

#include <functional>

class WindowMain;

// The program from start to end: display options, the firmware file type, the
// application object, the main window, then the event loop until the window
// closes. An exception that escapes one of these steps stops the steps after
// it and is reported by ReportUnhandledException; the program then ends as it
// would after the event loop, with exit code 1.
int ProgramMain(int& argc, char** argv);

// Tells the user that `what` escaped start-up and the program must end: on
// standard error, and in a modal box while the application object exists.
void ReportUnhandledException(const QString& what);

// Test seam: `hook` is called with the name of each start-up step just before
// it runs ("InitApplication", "InitFileTypes", "CreateAppObject",
// "OpenDefaultWindow", "LogoPicture" while the window is built, "EventLoop");
// a hook that throws makes that step fail. nullptr removes it.
void SetStartupStepHookForTesting(std::function<void(const char* step)> hook);

// Switches the platform's display options that must be set before the
// application object exists.
void InitApplication();

// The moment this release was built: 2022-08-30 12:13:44 local time. A new
// object at every call.
QDateTime BuildDate();

// A picture loaded from a file on first use and kept. A load that yields no
// picture is not kept: the next call tries again.
class CachedPicture {
public:
    // `path` names the file at the moment of loading.
    explicit CachedPicture(std::function<QString()> path);

    QPixmap Get();
    int LoadCount() const { return loads_; }

private:
    std::function<QString()> path_;
    QPixmap picture_;
    int loads_ = 0;
};

// The logo NQ42112.png from the Resources folder; a null picture while it
// cannot be loaded.
QPixmap LogoPicture();

// The open main window; creates and shows it when none is open. The window
// deletes itself when closed.
WindowMain* MainWindowInstance();
