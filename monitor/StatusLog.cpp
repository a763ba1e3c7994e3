#include "StatusLog.h"

#include "app/NumberFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace nqmon {

namespace {

// Rows whose column is named after the value table in end-user mode.
constexpr int kNamedRows[] = {0, 7, 8, 9, 20, 21, 22, 23, 25, 26};

bool IsNamedRow(int row)
{
    for (int named : kNamedRows) {
        if (named == row)
            return true;
    }
    return false;
}

// Creates or opens `path` as text, writes `line` and a line end, closes it.
bool WriteLine(const QString& path, QIODevice::OpenMode mode, const QString& line)
{
    QFile file(path);
    if (!file.open(mode | QIODevice::Text))
        return false;
    const QByteArray bytes = line.toUtf8() + '\n';
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

}  // namespace

bool WatchdogExpired(double nowMs, int64_t lastLiveMs)
{
    return nowMs - static_cast<double>(lastLiveMs) > kWatchdogMs;
}

QString StatusLogFileName(const QDate& date, int portIndex)
{
    const QLocale c = QLocale::c();
    return nqfmt::DecimalText(date.year()) + QLatin1Char('_')
        + nqfmt::FormatMasked(date.month(), QStringLiteral("00"), c) + QLatin1Char('_')
        + nqfmt::FormatMasked(date.day(), QStringLiteral("00"), c) + QStringLiteral("_LogKelvane_COM")
        + nqfmt::FormatMasked(portIndex, QStringLiteral("0"), c) + QStringLiteral(".csv");
}

QString StatusLogHeader(bool factoryMode, const QStringList& names)
{
    QString header = QStringLiteral("  time  ");
    for (int j = 0; j < names.size(); ++j) {
        header += QLatin1Char(';');
        if (!factoryMode && IsNamedRow(j))
            header += QLatin1Char(' ') + names.at(j);
        else
            header += QStringLiteral(" data ") + nqfmt::DecimalText(j);
    }
    header += QLatin1Char(';');
    return header;
}

QString CutCell(const QString& cell)
{
    const int unit = cell.indexOf(QLatin1String(" ["));
    return unit < 0 ? cell : cell.left(unit + 1);
}

QString StatusLogRow(const QString& timeOfDay, const QStringList& cells)
{
    QString row = timeOfDay;
    for (const QString& cell : cells) {
        row += QLatin1Char(';');
        row += CutCell(cell);
    }
    row += QLatin1Char(';');
    return row;
}

QString LongTimeFormat(const QLocale& locale)
{
    // Drop the time-zone fields ('t', outside quotes) and the blanks they leave.
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString kept;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        kept += c;
    }
    return kept.simplified();
}

QString LongTimeText(const QTime& time, const QLocale& locale)
{
    return locale.toString(time, LongTimeFormat(locale));
}

LogWrite AppendStatusLog(const QString& folder, const QString& fileName, const std::function<QString()>& header,
                         const QString& timeOfDay, const std::function<QString()>& row, QString& lastTimeOfDay)
{
    if (folder.isEmpty())
        return LogWrite::Failed;
    const QDir dir(folder);
    if (!dir.exists() && !QDir().mkpath(dir.absolutePath()))
        return LogWrite::Failed;
    const QString path = dir.filePath(fileName);

    if (!QFileInfo::exists(path) && !WriteLine(path, QIODevice::WriteOnly, header()))
        return LogWrite::Failed;
    if (timeOfDay == lastTimeOfDay)
        return LogWrite::SameSecond;
    if (!WriteLine(path, QIODevice::Append, row()))
        return LogWrite::Failed;
    lastTimeOfDay = timeOfDay;
    return LogWrite::Written;
}

}  // namespace nqmon
