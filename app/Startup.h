// Start-up services of the program: the application object, the build date,
// the logo picture and the one main window.
#pragma once

#include "App.h"

#include <QDateTime>
#include <QPixmap>
#include <QString>

#include <functional>

class WindowMain;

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
