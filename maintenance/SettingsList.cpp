/*
 * Holds the settings list's rules: reading the number a cell starts with, checking IDs and values
 * before a write, loading parameter definition files, and keeping the write queue, the read list
 * and the pending request in the DeviceDataModel. LeadingNumber is the one number rule; the
 * integer reading, the ID check, the refusal texts and the read list all go through it, so a cell
 * is checked the way it is read. The request builders fill TrameBufferEmission with a frame ending
 * in 10, 13 and raise emissionRequest.
 */
#include "SettingsList.h"

#include "app/NumberFormat.h"

#include <QDir>
#include <QFile>
#include <QStringConverter>
#include <QTextStream>

#include <cmath>
#include <limits>

namespace nqsettings {

namespace {

// Where the number rule starts reading: past the blanks and tabs it skips,
// and past nothing else.
qsizetype NumberStart(const QString& text)
{
    qsizetype i = 0;
    // Only space and tab are skipped; a line break or other white space stops the number.
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    return i;
}

}  // namespace

std::optional<double> LeadingNumber(const QString& text)
{
    const qsizetype n = text.size();
    qsizetype i = NumberStart(text);
    const qsizetype start = i;
    // A sign is kept in the text that is converted, since the copy begins at start.
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    auto isDigit = [&](qsizetype k) {
        return k < n && text.at(k) >= QLatin1Char('0') && text.at(k) <= QLatin1Char('9');
    };
    bool anyDigit = false;
    while (isDigit(i)) {
        anyDigit = true;
        ++i;
    }
    // A fraction is optional and may stand alone: "12.", ".5" and "3.25" all hold digits.
    if (i < n && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (isDigit(i)) {
            anyDigit = true;
            ++i;
        }
    }
    // No digit at all ("", "-", ".", "V12") means no number.
    if (!anyDigit)
        return std::nullopt;
    QString number = text.mid(start, i - start);
    // A trailing dot is dropped: " 7.5V" converts "7.5", "7." converts "7".
    if (number.endsWith(QLatin1Char('.')))
        number.chop(1);
    // The C locale makes the dot the decimal separator whatever the user's locale.
    return QLocale::c().toDouble(number);
}

double SettingsListNumber(const QString& text)
{
    // A cell with no number reads as 0.
    return LeadingNumber(text).value_or(0);
}

int64_t SettingsListInteger(const QString& text)
{
    // Truncates toward zero: "-3.9" gives -3, "12.7" gives 12.
    const double number = std::trunc(SettingsListNumber(text));
    // 2^63 is exactly representable; anything at or past it is held at the limit.
    constexpr double kLimit = 9223372036854775808.0;
    if (number >= kLimit)
        return std::numeric_limits<int64_t>::max();
    if (number <= -kLimit)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(number);
}

bool IsSendableValue(const QString& text)
{
    // Only the blanks that the number rule skips may come first, so that the
    // number checked is the number sent; what follows the digits is ignored
    // by that rule, so trailing white space of any kind is harmless.
    const qsizetype start = NumberStart(text);
    qsizetype end = text.size();
    while (end > start && text.at(end - 1).isSpace())
        --end;
    const QString digits = text.mid(start, end - start);
    // At most ten digits, so toLongLong cannot overflow; signs, dots and inner blanks fail below:
    // " 65535" passes, "65536", "+5" and "1.0" do not.
    if (digits.isEmpty() || digits.size() > 10)
        return false;
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return digits.toLongLong() <= 65535;
}

bool IsSendableId(const QString& text)
{
    // A row with no number names no parameter: read as 0, it would address
    // parameter 0. Taken modulo 256, an ID out of range would address another.
    const std::optional<double> number = LeadingNumber(text);
    // Must be a whole number from 0 to 255: "255" passes, "256" and "12.5" fail.
    return number && *number >= 0 && *number <= 255 && *number == std::trunc(*number);
}

QString WriteRefusal(const QString& description, const QString& idText, const QString& value)
{
    // Checks in order missing ID, unusable ID, unusable value; an empty result means the row may
    // be written.
    if (!LeadingNumber(idText)) {
        if (idText.trimmed().isEmpty())
            return QStringLiteral("%1: the row has no parameter ID").arg(description);
        return QStringLiteral("%1: the row has no parameter ID (its ID is \"%2\")").arg(description, idText);
    }
    if (!IsSendableId(idText))
        return QStringLiteral("%1: its ID \"%2\" cannot be sent (an ID must be a whole number from 0 to 255)")
            .arg(description, idText);
    if (!IsSendableValue(value))
        return QStringLiteral("%1: \"%2\"").arg(description, value);
    return {};
}

QString WriteRefusalBox(const QStringList& refusals)
{
    return QStringLiteral("Not written: each row needs a parameter ID that is a whole number from 0 to 255, "
                          "and a value that is a whole number from 0 to 65535.\n")
        + refusals.join(QLatin1Char('\n'));
}

// --- Parameter definition files --------------------------------------------

namespace {

// The whole text of `path` as UTF-8; nothing when it cannot be read.
std::optional<QString> readWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QTextStream stream(&file);
    // Read as UTF-8 explicitly; a read error after opening also gives nothing.
    stream.setEncoding(QStringConverter::Utf8);
    QString text = stream.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return text;
}

}  // namespace

ParameterFileLoad LoadParameterDefinitionFiles(const std::optional<QFileInfo>& folder)
{
    ParameterFileLoad load;
    // No folder gives no text and no failed files.
    if (!folder)
        return load;
    const QDir dir(folder->absoluteFilePath());
    // The end-user file is read first and the factory file after it, so when both are readable the
    // factory text is kept; an unreadable file is listed but leaves earlier text alone, and a
    // missing one is skipped silently.
    for (const QString& name : {kEndUserFileName, kFactoryFileName}) {
        const QString path = dir.filePath(name);
        if (!QFileInfo::exists(path))
            continue;
        if (std::optional<QString> text = readWholeFile(path))
            load.text = std::move(text);
        else
            load.failedFiles.append(name);
    }
    return load;
}

QString FileAccessErrorMessage(const QString& fileName)
{
    return QStringLiteral("Error accessing file %1.").arg(fileName);
}

// --- Set-up -----------------------------------------------------------------

int RowsToPrepare(int64_t firmwareVersion, int rowCount)
{
    // Firmware versions 1 to 110 prepare at most 11 rows (version 100 with 23 rows gives 11); 0,
    // negatives and versions above 110 give every row.
    if (firmwareVersion >= 1 && firmwareVersion <= 110)
        return qMin(11, rowCount);
    return rowCount;
}

QString DescriptionHelpTag(int64_t id)
{
    // Four lines joined by carriage returns, with no line feed.
    auto lines = [](const char* first, const char* gel, const char* agm1, const char* agm2) {
        return QStringList{QLatin1String(first), QLatin1String(gel), QLatin1String(agm1), QLatin1String(agm2)}
            .join(QLatin1Char('\r'));
    };
    switch (id) {
    case 41:
        return lines("Absorbtion voltage in 12V mode : ", "Default/Gel: 14.30V", "Lead Acid/AGM1: 14.40V",
                     "AGM2: 14.40V");
    case 42:
        return lines("Absorbtion voltage in 24V mode : ", "Default/Gel: 28.60V", "Lead Acid/AGM1: 28.80V",
                     "AGM2: 28.80V");
    case 44:
        return lines("Floating voltage in 12V mode : ", "Default/Gel: 13.80V", "Lead Acid/AGM1: 13.45V",
                     "AGM2: 13.50V");
    case 45:
        return lines("Floating voltage in 24V mode : ", "Default/Gel: 27.60V", "Lead Acid/AGM1: 26.90V",
                     "AGM2: 27.00V");
    default:
        return QStringLiteral("edit value");
    }
}

// --- Queue of changed rows --------------------------------------------------

QueueResult QueueChangedRow(DeviceDataModel& model, int64_t row)
{
    // A row already queued is not added again, whatever the count.
    for (int64_t entry : model.List_data_eeprom_to_write)
        if (entry == row)
            return QueueResult::AlreadyQueued;
    // A count outside 0 to kListEntries - 1 is treated as full, so the index below stays in range.
    if (model.Nbr_data_eeprom_to_write < 0 || model.Nbr_data_eeprom_to_write >= kListEntries)
        return QueueResult::Full;
    model.List_data_eeprom_to_write[static_cast<size_t>(model.Nbr_data_eeprom_to_write)] = row;
    ++model.Nbr_data_eeprom_to_write;
    return QueueResult::Added;
}

void ClearChangedRows(DeviceDataModel& model)
{
    model.List_data_eeprom_to_write.fill(-1);
    model.Nbr_data_eeprom_to_write = 0;
}

QString ChangeTraceText(const DeviceDataModel& model)
{
    QString text = QStringLiteral("nbre de changements :") + nqfmt::DecimalText(model.Nbr_data_eeprom_to_write)
        + QLatin1Char('\n');
    // Each entry is put in front, so entries read backwards before the count: 3 then 7 gives "7 3
    // " ahead of the count line.
    for (int64_t i = 0; i < model.Nbr_data_eeprom_to_write && i < kListEntries; ++i)
        text.prepend(nqfmt::DecimalText(model.List_data_eeprom_to_write[static_cast<size_t>(i)]) + QLatin1Char(' '));
    return text;
}

// --- Read list ----------------------------------------------------------------

int FillReadList(DeviceDataModel& model, const QStringList& idTexts)
{
    // The serial number and firmware version always take the first two slots, before any ID from
    // the list.
    model.List_data_eeprom_to_read[0] = nqlink::kSerialNumberId;
    model.List_data_eeprom_to_read[1] = nqlink::kFirmwareVersionId;
    model.Nbr_data_eeprom_to_read = 2;
    int leftOut = 0;
    for (const QString& text : idTexts) {
        // IDs that cannot be sent or lie below the serial number's ID are skipped without being
        // counted.
        if (!IsSendableId(text) || SettingsListNumber(text) < nqlink::kSerialNumberId)
            continue;
        // Sendable IDs past the list's capacity are counted and returned as left out.
        if (model.Nbr_data_eeprom_to_read >= kListEntries) {
            ++leftOut;
            continue;
        }
        model.List_data_eeprom_to_read[static_cast<size_t>(model.Nbr_data_eeprom_to_read)] =
            SettingsListInteger(text);
        ++model.Nbr_data_eeprom_to_read;
    }
    return leftOut;
}

// --- Requests -----------------------------------------------------------------

void QueueReadRequest(DeviceDataModel& model, int64_t id)
{
    // Read request: ID, 0, then the 10, 13 terminator; four bytes in all.
    model.TrameBufferEmission[0] = id;
    model.TrameBufferEmission[1] = 0;
    model.TrameBufferEmission[2] = 10;
    model.TrameBufferEmission[3] = 13;
    model.TrameBufferEmissionSize = 4;
    model.emissionRequest = true;
}

void QueueWriteRequest(DeviceDataModel& model, int64_t id, int64_t value)
{
    model.TrameBufferEmission[0] = id;
    model.TrameBufferEmission[1] = 2;
    // Value high byte first: 14300 gives 55 then 220.
    model.TrameBufferEmission[2] = (value >> 8) & 255;
    model.TrameBufferEmission[3] = value & 255;
    model.TrameBufferEmission[4] = 10;
    model.TrameBufferEmission[5] = 13;
    model.TrameBufferEmissionSize = 6;
    model.emissionRequest = true;
}

// --- Refresh ------------------------------------------------------------------

int64_t SettingsValue(DeviceDataModel& model, int64_t id)
{
    // The firmware version comes from SYS_Version, others from the variable table; an ID with
    // neither gives -1.
    if (id == nqlink::kFirmwareVersionId)
        return model.SYS_Version;
    if (const int64_t* variable = nqlink::SettingsVariableTable(model, id))
        return *variable;
    return -1;
}

QString RealValueText(int64_t value, const QString& unit, const QLocale& locale)
{
    struct UnitFormat {
        const char16_t* code;
        double scale;
        const char* mask;
        const char16_t* suffix;
    };
    // Each unit code picks a scale, a mask and a suffix: 14300 with "mV" is scaled to 14.3,
    // formatted with mask "0.000", then " [V]" is added.
    static const UnitFormat kUnits[] = {
        {u"mV", 0.001, "0.000", u" [V]"},
        {u"mA", 0.001, "0.000", u" [A]"},
        {u"W", 1, "0", u" [W]"},
        {u"0,1\u00b0C", 0.1, "0.0", u" [\u00b0C]"},
        {u"0,1Hz", 1.5, "0.0", u" [RPM]"},
        {u"ms", 1, "0", u" [ms]"},
        {u"s", 1, "0", u" [s]"},
        {u"min", 1, "0", u" [min]"},
        {u"Ah", 1, "0", u" [Ah]"},
    };
    const double number = static_cast<double>(value);
    for (const UnitFormat& format : kUnits) {
        // Codes must match exactly; an unknown unit gives the plain value with " [-]".
        if (unit == QStringView(format.code))
            return nqfmt::FormatMasked(number * format.scale, QLatin1String(format.mask), locale)
                + QString::fromUtf16(format.suffix);
    }
    return nqfmt::FormatMasked(number, QStringLiteral("0"), locale) + QStringLiteral(" [-]");
}

}  // namespace nqsettings
