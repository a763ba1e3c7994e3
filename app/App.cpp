/*
 * Builds the single application object and stores its version fields; CreateAppObject constructs
 * the App and fills them at once, and AppObject recovers it from Qt's global instance.
 */
#include "App.h"

App::App(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

void App::SetVersionData(int major, int minor, int bug, int nonRelease, Stage stage,
                         const QString& longVersion, const QString& shortVersion,
                         const QString& packageInfo)
{
    majorVersion_ = major;
    minorVersion_ = minor;
    bugVersion_ = bug;
    nonReleaseVersion_ = nonRelease;
    stage_ = stage;
    longVersion_ = longVersion;
    shortVersion_ = shortVersion;
    packageInfo_ = packageInfo;
    setApplicationVersion(QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(bug).arg(nonRelease));
}

App* CreateAppObject(int& argc, char** argv)
{
    App* app = new App(argc, argv);
    app->SetVersionData(2, 0, 9, 20, App::Stage::Final, QStringLiteral("Kelvane"), QString(), QString());
    return app;
}

App* AppObject()
{
    // qobject_cast yields nullptr when no application exists or when it is not an App.
    return qobject_cast<App*>(QCoreApplication::instance());
}
