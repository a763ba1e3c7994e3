#include "RawView.h"

#include "NumberFormat.h"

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

QString PrependCapped(const QString& line, const QString& text)
{
    QString joined = line + text;
    if (joined.size() > kConsoleCap)
        joined.truncate(kConsoleCap);
    return joined;
}

void PrependToConsole(QTextEdit* console, const QString& line)
{
    console->setPlainText(PrependCapped(line, console->toPlainText()));
}

}  // namespace nqmon
