#include "RawView.h"

#include "app/NumberFormat.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace nqmon {

QString FrameLine(const int64_t* bytes, int64_t size, double ageMs, const QLocale& locale)
{
    const QString mask = QStringLiteral("000");
    QString line;
    line.reserve(static_cast<int>(size) * 5 + 16);
    for (int64_t k = 0; k < size; ++k) {
        line += nqfmt::FormatMasked(static_cast<double>(bytes[k]), mask, locale);
        line += QLatin1String("  ");
    }
    line += QLatin1String("__");
    line += nqfmt::FormatMasked(ageMs, mask, locale);
    line += QLatin1String(" ms\n");
    return line;
}

void PrependToConsole(QTextEdit* console, const QString& line)
{
    // Edited in place: inserting at the top and cutting the tail lays out
    // only what changed, where replacing the whole text lays out all of it.
    QTextDocument* document = console->document();
    if (document->isUndoRedoEnabled())
        document->setUndoRedoEnabled(false);  // a log keeps no edit history
    QTextCursor cursor(document);
    // One edit: the document lays itself out once for the insert and the cut.
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::Start);
    cursor.insertText(line);
    // Positions count a line break as one character, as the plain text does;
    // the document's count includes one closing separator.
    if (document->characterCount() - 1 > kConsoleCap) {
        cursor.setPosition(kConsoleCap);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.endEditBlock();
}

ConsoleWriter::ConsoleWriter(QTextEdit* console, int periodMs)
    : QObject(console)
    , console_(console)
{
    timer_.setSingleShot(true);
    timer_.setInterval(periodMs);
    connect(&timer_, &QTimer::timeout, this, &ConsoleWriter::Flush);
}

void ConsoleWriter::Prepend(const QString& line)
{
    // Cutting the waiting lines at the cap leaves the result unchanged: the
    // console keeps the first kConsoleCap characters of (waiting + text).
    waiting_.prepend(line);
    if (waiting_.size() > kConsoleCap)
        waiting_.truncate(kConsoleCap);
    if (!console_->isVisible())
        Flush();
    else if (!timer_.isActive())
        timer_.start();
}

void ConsoleWriter::Flush()
{
    timer_.stop();
    if (waiting_.isEmpty())
        return;
    PrependToConsole(console_, waiting_);
    waiting_.clear();
}

}  // namespace nqmon
