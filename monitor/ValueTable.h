// The value table of the Status tab: one row per live value, with its name,
// the raw value and the value in engineering units. The rules here are plain
// functions so that the refresh, the status log and the tests share them.
#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>

class ListBox;

namespace nqmon {

constexpr int kValueTableRows = 42;

// How column 2 of a row is made from the row's raw value.
struct ValueRow {
    const char* name;   // column 0, UTF-8
    bool hasUnit;       // false: column 2 repeats the raw decimal text
    bool scaled;        // false: the raw value itself goes through the mask
    double scale;
    const char* mask;
    const char* unit;   // begins with a blank, UTF-8
};

// Row `row` (0..41) of the table.
const ValueRow& ValueTableRow(int row);

// Column 0 of row `row`.
QString ValueRowName(int row);

// Column 1: the raw value as decimal text.
QString RawCellText(int64_t value);

// Column 2 of row `row` for the raw value `value`: scaled, masked and followed
// by the unit for the rows that have one, else the raw decimal text.
QString PhysicalCellText(int row, int64_t value, const QLocale& locale = QLocale());

// Whether the factory parameter file lies in `resourcesFolder` (a native or
// Qt path; empty when there is no Resources folder).
bool FactoryFileExists(const QString& resourcesFolder);

// Sets the table up: shown only in factory mode, headings "Nom", " " and
// the physical value heading, columns 1 and 2 right-aligned, no sorting, 42 rows with
// their names in column 0 and empty value cells.
void SetUpValueTable(ListBox* table, bool factoryMode);

}  // namespace nqmon
