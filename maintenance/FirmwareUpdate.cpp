/*
 * Builds what starting and watching the programmer needs: its platform file name, the port path it
 * is given, and its command, as one quoted text or as an argument list. ShellWatchEnd is asked
 * once per watch period and answers with the first end reason that holds.
 */
#include "FirmwareUpdate.h"

#include <QChar>
#include <QCoreApplication>
#include <QDir>
#include <QSerialPort>

namespace nqfw {

namespace {

const QChar kQuote = QLatin1Char('"');

}  // namespace

QString ProgrammerFileName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("avrdude.exe");
#else
    return QStringLiteral("avrdude");
#endif
}

QString InputDriverName(const QSerialPort& port)
{
    // QSerialPort keeps the system location and reports it shortened: it
    // drops "/dev/" (so /dev/pts/3 reads pts/3) or "\\.\".
    const QString name = port.portName();
    if (name.isEmpty())
        return name;
#ifdef Q_OS_WIN
    const QString prefix = QStringLiteral("\\\\.\\");
    // "COM3" becomes "\\.\COM3"; a name already carrying the prefix is kept.
    return name.startsWith(prefix) ? name : prefix + name;
#else
    // Rebuilds the path unless it is already absolute: "pts/3" gives "/dev/pts/3", "/dev/ttyUSB0"
    // stays.
    return name.startsWith(QLatin1Char('/')) ? name : QStringLiteral("/dev/") + name;
#endif
}

QString ProgrammerCommandLine(const QString& programmerPath, const QString& port, const QString& firmwarePath)
{
    // Only the two paths are quoted; the port goes in as given.
    return kQuote + QDir::toNativeSeparators(programmerPath) + kQuote
        + QStringLiteral(" -patmega2560 -cwiring -P ") + port
        + QStringLiteral(" -b57600 -D -V -Uflash:w:")
        + kQuote + QDir::toNativeSeparators(firmwarePath) + kQuote
        + QStringLiteral(":i");
}

QStringList ProgrammerCommand(const QString& programmerPath, const QString& port, const QString& firmwarePath)
{
    return {
        QDir::toNativeSeparators(programmerPath),
        QStringLiteral("-patmega2560"),
        QStringLiteral("-cwiring"),
        QStringLiteral("-P"),
        port,
        QStringLiteral("-b57600"),
        QStringLiteral("-D"),
        QStringLiteral("-V"),
        QStringLiteral("-Uflash:w:") + QDir::toNativeSeparators(firmwarePath) + QStringLiteral(":i"),
    };
}

WatchEnd ShellWatchEnd(bool processRunning, const QString& output, double silentSeconds, double runSeconds,
                       const QString& firmwarePath)
{
    if (!processRunning)
        return WatchEnd::ProcessEnded;
    QString messages = output;
    // The path is removed from a copy, so "timeout" in a folder name is not taken for the
    // programmer's message.
    if (!firmwarePath.isEmpty())
        messages.remove(firmwarePath);
    if (messages.contains(QStringLiteral("timeout")))
        return WatchEnd::Timeout;
    if (messages.contains(QStringLiteral("Thank you.")))
        return WatchEnd::ThankYou;
    // Silence must exceed its limit, while the run limit ends the watch on reaching it.
    if (silentSeconds > kWatchLimitSeconds)
        return WatchEnd::TimeLimit;
    if (runSeconds >= kRunLimitSeconds)
        return WatchEnd::RunLimit;
    return WatchEnd::None;
}

}  // namespace nqfw
