#include "Startup.h"

#include "FileType.h"
#include "WindowMain.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>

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
