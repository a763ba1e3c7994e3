// The settings list's built-in parameter set, used when no parameter
// definition file is found: a heading line and 23 rows of seven cells,
// cells separated by a tab, rows by CR LF, no line break after the last row.
#pragma once

#include <QString>

QString BuiltInParameterSet();
