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

// Appends `text` to `path` as UTF-8 with the platform's line ends, creating
// the file when `newFile`. All or nothing: on a failure the file is cut back
// to its size before, or removed when this call made it, so a full disk never
// leaves part of a line behind.
bool AppendWhole(const QString& path, const QString& text, bool newFile)
{
    // Unbuffered: a failing write shows at write() itself, and no buffered
    // rest is written by close() after the cut.
    QFile file(path);
    if (!file.open(QIODevice::Append | QIODevice::Text | QIODevice::Unbuffered))
        return false;
    const qint64 before = file.size();
    const QByteArray bytes = text.toUtf8();
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    if (!written)
        file.resize(before);
    file.close();
    if (written && file.error() == QFileDevice::NoError)
        return true;
    if (newFile)
        file.remove();
    else if (written)  // the close failed: cut back by name
        QFile::resize(path, before);
    return false;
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

    // The header and the row go in one write, so a failing tick leaves the
    // file as it found it (and a new file's header is written again later).
    const bool newFile = !QFileInfo::exists(path);
    const bool rowDue = timeOfDay != lastTimeOfDay;
    if (!newFile && !rowDue)
        return LogWrite::SameSecond;
    QString lines;
    if (newFile)
        lines += header() + QLatin1Char('\n');
    if (rowDue)
        lines += row() + QLatin1Char('\n');
    if (!AppendWhole(path, lines, newFile))
        return LogWrite::Failed;
    if (!rowDue)
        return LogWrite::SameSecond;
    lastTimeOfDay = timeOfDay;
    return LogWrite::Written;
}

}  // namespace nqmon
