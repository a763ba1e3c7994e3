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
    cursor.movePosition(QTextCursor::Start);
    cursor.insertText(line);
    // Positions count a line break as one character, as the plain text does;
    // the document's count includes one closing separator.
    if (document->characterCount() - 1 > kConsoleCap) {
        cursor.setPosition(kConsoleCap);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
}

}  // namespace nqmon
