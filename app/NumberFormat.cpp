#include "NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace nqfmt {

QString DecimalText(int64_t value)
{
    return QString::number(static_cast<qlonglong>(value));
}

QString FormatMasked(double value, const QString& mask, const QLocale& locale)
{
    const int point = mask.indexOf(QLatin1Char('.'));
    const int integerDigits = point < 0 ? int(mask.size()) : point;
    const int decimals = point < 0 ? 0 : int(mask.size()) - point - 1;

    if (!std::isfinite(value))
        return QString::number(value);

    const bool negative = value < 0;
    const double scaled = std::fabs(value) * std::pow(10.0, decimals);
    // Values like 0.001 * 14300 are off by a few ulps; a product within a
    // relative 1e-12 of .5 is taken as a true half and rounds up (away from 0).
    // The margin stays well below a half, so large whole numbers stay whole.
    double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (fraction >= 0.5 - std::min(0.25, 1e-12 * std::max(1.0, scaled)))
        whole += 1;

    QString digits = QString::number(whole, 'f', 0);
    if (digits.size() < decimals + 1)
        digits = QString(decimals + 1 - digits.size(), QLatin1Char('0')) + digits;
    QString integerPart = digits.left(digits.size() - decimals);
    const QString decimalPart = digits.right(decimals);
    if (integerPart.size() < integerDigits)
        integerPart = QString(integerDigits - integerPart.size(), QLatin1Char('0')) + integerPart;

    QString text;
    if (negative)
        text += QLatin1Char('-');
    text += integerPart;
    if (decimals > 0) {
        text += locale.decimalPoint();
        text += decimalPart;
    }
    return text;
}

}  // namespace nqfmt
