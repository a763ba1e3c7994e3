// Lines of the raw console on the Raw Data tab. The console is a log with the
// newest entry on top; whoever writes to it keeps only its newest
// kConsoleCap characters, so it stays small on any tab.
#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>

class QTextEdit;

namespace nqmon {

constexpr int kConsoleCap = 3000;

// One received frame: each of the `size` bytes with the mask "000" and two
// blanks, then "__", the age with the mask "000", " ms" and a line feed.
QString FrameLine(const int64_t* bytes, int64_t size, double ageMs, const QLocale& locale = QLocale());

// Puts `line` on top of the console's text and keeps its first kConsoleCap
// characters, the newest.
void PrependToConsole(QTextEdit* console, const QString& line);

}  // namespace nqmon
