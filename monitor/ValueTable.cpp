/*
 * Holds a constant table of 42 row descriptions and derives from it each value-table row's name,
 * raw text and engineering-unit text, plus the one-time setup of the table widget. Every lookup
 * goes through ValueTableRow, which aborts on an index outside 0..41, so callers must clamp rows
 * to kValueTableRows first.
 */
#include "ValueTable.h"

#include "app/NumberFormat.h"

#include "app/Controls.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>

namespace nqmon {

namespace {

// Raw rows carry no unit, so PhysicalCellText shows their plain decimal text.
constexpr ValueRow Raw(const char* name)
{
    return {name, false, false, 1.0, "", ""};
}

// Unit rows are scaled before masking: row 1's count 12345 times 0.001 gives 12.345 through the
// mask "0.000", then " [V]".
constexpr ValueRow Unit(const char* name, double scale, const char* mask, const char* unit)
{
    return {name, true, true, scale, mask, unit};
}

constexpr const char* kVolt = " [V]";
constexpr const char* kAmp = " [A]";

// The position of each entry is its row index and must match the live field read for the same row.
// Row 3 is written out because it has a unit but no scale, so its raw value goes through the mask
// directly.
const ValueRow kRows[kValueTableRows] = {
    Unit("RPM hydro", 1.5, "0.0", " [RPM]"),
    Unit("Tension hydro", 0.001, "0.000", kVolt),
    Raw("Commande hydro"),
    {u8"Puissance bus th\u00e9orique", true, false, 1.0, "0.0", " [W]"},
    Unit("Tension bus", 0.001, "0.000", kVolt),
    Unit("Courant bus", 0.001, "0.000", kAmp),
    Raw("Source"),
    Unit("Power (W)", 0.01, "0.00", " [W]"),
    Unit("PV Voltage (V)", 0.001, "0.000", kVolt),
    Raw("PV command"),
    Unit("Consigne Vbus", 0.001, "0.000", kVolt),
    Unit("Dispersion Pbus", 0.01, "0.000", " [W]"),
    Raw("PWMFbIn1"),
    Raw("PWMFbOut1"),
    Raw("PWMMonOut1"),
    Raw("VMonOut1"),
    Raw("PWMFbIn2"),
    Raw("PWMFbOut2"),
    Raw("PWMMonOut2"),
    Raw("VMonOut2"),
    Unit("Batt 1 Voltage (mV)", 0.001, "0.000", kVolt),
    Unit("Batt 2 Voltage (mV)", 0.001, "0.000", kVolt),
    Unit("Batt 1 Current (mA)", 0.001, "0.000", kAmp),
    Unit("Batt 2 Current (mA)", 0.001, "0.000", kAmp),
    Raw("SignauxSRVO"),
    Raw("Battery detected 12/24"),
    Unit(u8"Box temp (\u00b0C)", 0.1, "0.0", u8" [\u00b0C]"),
    Raw("Calib14"),
    Raw("Calib34"),
    Unit("Tension Charge", 0.001, "0.000", kVolt),
    Unit(u8"Tension D\u00e9but charge", 0.001, "0.000", kVolt),
    Raw("Compteur charge"),
    Raw("Consigne chargeur"),
    Raw("charge monitor"),
    Raw(u8"D\u00e9faut 0"),
    Raw(u8"D\u00e9faut 1"),
    Raw(u8"D\u00e9faut 2"),
    Raw(u8"D\u00e9faut 3"),
    Raw(u8"D\u00e9faut 4"),
    Raw(u8"D\u00e9faut 5"),
    Raw("Etat LED charge"),
    Raw("Defaut alarme LED"),
};

}  // namespace

const ValueRow& ValueTableRow(int row)
{
    if (row < 0 || row >= kValueTableRows)
        std::abort();
    return kRows[row];
}

QString ValueRowName(int row)
{
    return QString::fromUtf8(ValueTableRow(row).name);
}

QString RawCellText(int64_t value)
{
    return nqfmt::DecimalText(value);
}

QString PhysicalCellText(int row, int64_t value, const QLocale& locale)
{
    const ValueRow& r = ValueTableRow(row);
    if (!r.hasUnit)
        return nqfmt::DecimalText(value);
    double physical = static_cast<double>(value);
    if (r.scaled)
        physical *= r.scale;
    return nqfmt::FormatMasked(physical, QLatin1String(r.mask), locale) + QString::fromUtf8(r.unit);
}

bool FactoryFileExists(const QString& resourcesFolder)
{
    if (resourcesFolder.isEmpty())
        return false;
    // Converting native separators lets callers pass either a native or a Qt-style path.
    return QFileInfo::exists(QDir(QDir::fromNativeSeparators(resourcesFolder))
                                 .filePath(QStringLiteral("eeprom_usine.txt")));
}

void SetUpValueTable(ListBox* table, bool factoryMode)
{
    // Outside factory mode the visibility is left as it is, not set to hidden here.
    if (factoryMode)
        table->setVisible(true);

    table->SetHasHeading(true);
    table->setHorizontalHeaderLabels(
        {QStringLiteral("Nom"), QStringLiteral(" "), QString::fromUtf8(u8"Valeur R\u00e9elle")});
    table->setSortingEnabled(false);

    for (int row = 0; row < kValueTableRows; ++row) {
        table->insertRow(row);
        // Every cell gets an item up front, so item(row, 0) in the loop below is never null.
        table->setItem(row, 0, new QTableWidgetItem);
        for (int column = 1; column <= 2; ++column) {
            auto* cell = new QTableWidgetItem;
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(row, column, cell);
        }
    }
    for (int row = 0; row < kValueTableRows; ++row)
        table->item(row, 0)->setText(ValueRowName(row));
}

}  // namespace nqmon
