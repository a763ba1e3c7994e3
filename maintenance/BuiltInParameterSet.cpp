/*
 * Builds the built-in parameter set as one text from two constant tables, a heading row and the
 * parameter rows. Each cell is a UTF-16 literal turned into a QString; the cells of a row are
 * joined by tabs and the rows by CR LF. The heading row has nine cells while every parameter row
 * has seven, so the last two headings have no cell in these rows.
 */
#include "BuiltInParameterSet.h"

#include <QStringList>

#include <iterator>

namespace {

// UTF-16 literals, so accented letters do not depend on the compiler's
// source or execution character set.
const char16_t* const kHeadings[] = {
    u"Adresse", u"Nom", u"Description", u"Min", u"Max", u"Defaut", u"Unit\u00e9", u"Value", u"Real value",
};

// One parameter row: its cells in the order of the first seven headings, from the address to the
// unit.
struct Row {
    const char16_t* cells[7];
};

// Rows go out in this order, not sorted by address; the text holds them exactly as listed.
const Row kRows[] = {
    {{u"29", u"SYS_NoEnsembleUS", u"No de s\u00e9rie du boitier", u"0", u"9999", u"0", u"-"}},
    {{u"30", u"SYS_NoFilleUS", u"No de s\u00e9rie carte fille", u"0", u"9999", u"0", u"-"}},
    {{u"31", u"SYS_NoPuissanceUS", u"No de s\u00e9rie carte puissance", u"0", u"9999", u"0", u"-"}},
    {{u"33", u"CHA_IChargeBattMaxUS", u"Max output current", u"0", u"45000", u"40000", u"mA"}},
    {{u"37", u"CHA_PChargeBattMaxUS", u"Puissance maximale acceptable en sortie du chargeur en W", u"0", u"800",
      u"600", u"W"}},
    {{u"34", u"CHA_TEchSolaireMPPTUS", u"Temps d'echantillonage du MPPT solaire en ms par pas de 40ms", u"40",
      u"1000", u"120", u"ms"}},
    {{u"35", u"CHA_IncrSolaireMPPTUS", u"Valeur d'incr\u00e9ment de perturbation MPPT solaire", u"0", u"100", u"5",
      u"-"}},
    {{u"36", u"CHA_KPropSolaireMPPTUS", u"Coefficient proportionnel de regulation MPPT solaire", u"0", u"65535",
      u"0", u"-"}},
    {{u"74", u"CHA_SelectionMPPTHydroUS", u"Selection du mode MPPT pour l'hydrog\u00e9n\u00e9rateur", u"0", u"3",
      u"5", u"-"}},
    {{u"75", u"CHA_TEchHydroMPPTUS", u"Temps d'echantillonage du MPPT hydro en ms par pas de 40ms", u"40",
      u"1000", u"120", u"ms"}},
    {{u"76", u"CHA_IncrHydroMPPTUS", u"Valeur d'incr\u00e9ment de perturbation MPPT hydro", u"0", u"100", u"5",
      u"-"}},
    {{u"77", u"CHA_KPropHydroMPPTUS", u"Coefficient proportionnel de regulation MPPT hydro", u"0", u"65535", u"0",
      u"-"}},
    {{u"41", u"CHA_VAbsCharge12VUS", u"ABS Voltage 12V", u"0", u"32988", u"14300", u"mV"}},
    {{u"42", u"CHA_VAbsCharge24VUS", u"ABS Voltage 24V", u"0", u"32988", u"28600", u"mV"}},
    {{u"44", u"CHA_VChargeFloat12VUS", u"FLOAT Voltage 12V", u"0", u"32988", u"13800", u"mV"}},
    {{u"45", u"CHA_VChargeFloat24VUS", u"FLOAT Voltage 24V", u"0", u"32988", u"27600", u"mV"}},
    {{u"47", u"CHA_VDecharge12VUS", u"Reset-To-Abs Voltage 12V", u"0", u"32988", u"12800", u"mV"}},
    {{u"48", u"CHA_VDecharge24VUS", u"Reset-To-Abs Voltage 24V", u"0", u"32988", u"25600", u"mV"}},
    {{u"38", u"CHA_TempsAbsUS", u"ABS cycle duration", u"0", u"2000", u"360", u"min"}},
    {{u"70", u"CHA_TempsResetUS", u"Min Reset-To-Abs duration", u"0", u"1200", u"300", u"s"}},
    {{u"62", u"SYS_TemperatureMaxUS", u"Max box internal temperature", u"0", u"1000", u"800", u"0,1\u00b0C"}},
    {{u"98", u"COM_protocoleRS485", u"Selection du protocole RS485", u"0", u"2", u"0", u"-"}},
    {{u"62", u"SYS_TemperatureMaxUS", u"Max box internal temperature", u"0", u"1000", u"800", u"0,1\u00b0C"}},
};

// Converts each null-terminated UTF-16 literal to a QString and joins the first count cells with
// tabs, so no tab ends the line.
QString joinCells(const char16_t* const* cells, int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts.append(QString::fromUtf16(cells[i]));
    return texts.join(QLatin1Char('\t'));
}

}  // namespace

QString BuiltInParameterSet()
{
    QStringList lines;
    // The count comes from std::size of each array, so a row can never be read past its cells.
    lines.append(joinCells(kHeadings, static_cast<int>(std::size(kHeadings))));
    for (const Row& row : kRows)
        lines.append(joinCells(row.cells, static_cast<int>(std::size(row.cells))));
    // CR LF only between lines: 24 lines give 23 separators and nothing after the last.
    return lines.join(QStringLiteral("\r\n"));
}
