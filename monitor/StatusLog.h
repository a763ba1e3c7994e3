// The CSV status log: one file a day and port-list entry in the user's
// Documents folder, a header line when the file is made, then one row a
// second taken from the value table's third column. Also the link watchdog's
// rule.
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTime>

#include <cstdint>
#include <functional>

namespace nqmon {

// Silence on the link after which the live values are marked as missing.
constexpr double kWatchdogMs = 2000;

// True when strictly more than kWatchdogMs have passed since `lastLiveMs`.
bool WatchdogExpired(double nowMs, int64_t lastLiveMs);

// "2026_03_07_LogKelvane_COM2.csv": year, month and day, then the position
// of the selected entry in the port list.
QString StatusLogFileName(const QDate& date, int portIndex);

// Header line without its line end. `names` are the names in column 0 of the
// value table; in factory mode no column is named.
QString StatusLogHeader(bool factoryMode, const QStringList& names);

// A cell up to and including the blank of its first " [", else the cell.
QString CutCell(const QString& cell);

// Row line without its line end: the time of day, then each cell cut.
QString StatusLogRow(const QString& timeOfDay, const QStringList& cells);

// The locale's long time format (hours, minutes, seconds) without the time
// zone.
QString LongTimeFormat(const QLocale& locale = QLocale());
QString LongTimeText(const QTime& time, const QLocale& locale = QLocale());

// Outcome of one logging tick.
enum class LogWrite { Written, SameSecond, Failed };

// Writes the header (when the file does not exist yet) and, when `timeOfDay`
// differs from `lastTimeOfDay`, the row into `folder`/`fileName`, creating
// `folder` when it is missing. The tick opens the file (creating it), writes
// UTF-8 text with the platform's line ends and closes it. A failing tick
// leaves the file as it was before it, or no file when the tick would have
// made it, so the file holds whole lines only. On success with a row,
// `lastTimeOfDay` becomes `timeOfDay`; on a failure it is kept.
// The header and the row are made only when they are written: most ticks
// write neither.
LogWrite AppendStatusLog(const QString& folder, const QString& fileName, const std::function<QString()>& header,
                         const QString& timeOfDay, const std::function<QString()>& row, QString& lastTimeOfDay);

}  // namespace nqmon
