// Number texts shared by every display of the program: integers as plain
// decimal text, doubles through a mask such as "0", "00", "0000", "0.0",
// "00.00" or "0.000".
#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>

namespace nqfmt {

// Base-10 text with a leading "-" when negative, no separators.
QString DecimalText(int64_t value);

// Formats `value` with `mask`: each '0' before the point is a digit shown even
// as a leading zero (the integer part is never cut), each '0' after it one
// decimal always shown. The value is rounded to the mask's decimals, halfway
// values away from zero; a negative value gets a leading "-". The point is
// written as `locale`'s decimal separator.
QString FormatMasked(double value, const QString& mask, const QLocale& locale = QLocale::system());

}  // namespace nqfmt
