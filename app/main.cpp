// Entry point: display options, the firmware file type, the application
// object, the main window, then the event loop until the window closes.
#include "App.h"
#include "FileType.h"
#include "Startup.h"
#include "WindowMain.h"

#include <QCoreApplication>
#include <QEvent>

int main(int argc, char** argv)
{
    InitApplication();
    InitFileTypeList();
    CreateHexType();
    App* app = CreateAppObject(argc, argv);
    MainWindowInstance();
    const int exitCode = App::exec();
    // The closed window deletes itself; let that happen before the
    // application object goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete app;
    return exitCode;
}
