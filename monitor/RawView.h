// Lines of the raw console on the Raw Data tab. The console is a log with the
// newest entry on top; whoever writes to it keeps only its newest
// kConsoleCap characters, so it stays small on any tab.
#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>

class QTextEdit;

namespace nqmon {

constexpr int kConsoleCap = 3000;

// The shown console takes its new lines at most once per this period, eight
// times a second however fast frames come, so that a line waits at most this
// long: a layout and a repaint of the console per frame cost many times what
// the frame itself costs.
constexpr int kConsolePeriodMs = 125;

// One received frame: each of the `size` bytes with the mask "000" and two
// blanks, then "__", the age with the mask "000", " ms" and a line feed.
QString FrameLine(const int64_t* bytes, int64_t size, double ageMs, const QLocale& locale = QLocale());

// Puts `line` on top of the console's text and keeps its first kConsoleCap
// characters, the newest.
void PrependToConsole(QTextEdit* console, const QString& line);

// The raw console's writer. While the console is hidden, each line goes on
// top of its text at once, as PrependToConsole puts it. While it is shown,
// the lines of one period wait and then go on top in one edit, newest first,
// so that a stream of frames costs the console one layout and one repaint per
// period instead of one per frame. The text after that edit is the text that
// the same lines put on top one by one would give, cap included.
class ConsoleWriter : public QObject {
public:
    ConsoleWriter(QTextEdit* console, int periodMs);

    void Prepend(const QString& line);
    // Puts the waiting lines on top now.
    void Flush();
    // The lines that wait for the period's end, newest first (at most
    // kConsoleCap characters: older ones would be cut anyway).
    const QString& Waiting() const { return waiting_; }

private:
    QTextEdit* console_;
    QString waiting_;
    QTimer timer_;
};

}  // namespace nqmon
