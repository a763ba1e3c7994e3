#include "Startup.h"

#include "FileType.h"
#include "WindowMain.h"

#include "MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>

#include <cstdio>
#include <exception>
#include <memory>

namespace {

std::function<void(const char*)>& StepHook()
{
    static std::function<void(const char*)> hook;
    return hook;
}

void startupStep(const char* name)
{
    if (StepHook())
        StepHook()(name);
}

// The end of the run: windows closed by the user have been deleted on their
// way out; one still open after a failed start-up goes now, before the
// application object.
void finishProgram(std::unique_ptr<App> app)
{
    if (!app)
        return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A window takes its menus (top-level widgets too) with it: collect first.
    QList<QPointer<WindowMain>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<WindowMain*>(widget))
            windows.append(window);
    for (const QPointer<WindowMain>& window : windows)
        delete window.data();
    app.reset();
}

}  // namespace

int ProgramMain(int& argc, char** argv)
{
    std::unique_ptr<App> app;
    int exitCode = 1;
    try {
        startupStep("InitApplication");
        InitApplication();
        startupStep("InitFileTypes");
        InitFileTypeList();
        CreateHexType();
        startupStep("CreateAppObject");
        app.reset(CreateAppObject(argc, argv));
        startupStep("OpenDefaultWindow");
        MainWindowInstance();
        startupStep("EventLoop");
        exitCode = App::exec();
    } catch (const std::exception& error) {
        ReportUnhandledException(QString::fromLocal8Bit(error.what()));
        exitCode = 1;
    } catch (...) {
        ReportUnhandledException(QStringLiteral("unknown exception"));
        exitCode = 1;
    }
    finishProgram(std::move(app));
    return exitCode;
}

void ReportUnhandledException(const QString& what)
{
    const QString text =
        QStringLiteral("An exception was not handled: %1\nThe application must shut down.").arg(what);
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        ShowMessageBox(nullptr, text);
}

void SetStartupStepHookForTesting(std::function<void(const char* step)> hook)
{
    StepHook() = std::move(hook);
}

void InitApplication()
{
    // High-DPI scaling is always on in Qt 6; let fractional scale factors
    // (125 %, 150 %) through unrounded, as a per-monitor aware program does.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
#ifdef Q_OS_WIN
    // Windows needs the switch: dark window frames when the user has chosen
    // dark apps. The palette stays the style's own, since the window's
    // captions and consoles carry colours of their own.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "windows:darkmode=1");
#endif
    // Elsewhere no switch is needed: the window frame and the palette follow
    // the desktop's light or dark setting.
}

QDateTime BuildDate()
{
    return QDateTime(QDate(2022, 8, 30), QTime(12, 13, 44), Qt::LocalTime);
}

CachedPicture::CachedPicture(std::function<QString()> path)
    : path_(std::move(path))
{
}

QPixmap CachedPicture::Get()
{
    if (picture_.isNull()) {
        ++loads_;
        const QString file = path_();
        if (!file.isEmpty())
            picture_.load(file);
    }
    return picture_;
}

QPixmap LogoPicture()
{
    startupStep("LogoPicture");
    static CachedPicture logo([]() -> QString {
        const std::optional<QFileInfo> folder = ResourcesFolder();
        if (!folder)
            return {};
        return QDir(folder->absoluteFilePath()).filePath(QStringLiteral("NQ42112.png"));
    });
    return logo.Get();
}

WindowMain* MainWindowInstance()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<WindowMain*>(widget))
            return window;
    auto* window = new WindowMain();
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}
