// The settings list's logic that touches no control: the number rule of its
// cells, the parameter definition files, the help tags, the queue of changed
// rows, the request bytes and the engineering-unit texts of the refresh.
#pragma once

#include "link/DeviceDataModel.h"

#include <QFileInfo>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace nqsettings {

// Columns of a settings row.
enum Column {
    kIdColumn = 0,
    kNameColumn = 1,
    kDescriptionColumn = 2,
    kUnitColumn = 6,
    kValueColumn = 7,
    kRealValueColumn = 8,
};

// Entries of the read list and of the queue of changed rows.
constexpr int kListEntries = 201;

// The leading decimal number of a cell's text (blanks, then an optional sign,
// digits and an optional point with decimals); nothing when the text starts
// with no number.
std::optional<double> LeadingNumber(const QString& text);
// The number a cell's text stands for: its leading number, 0 when it has none.
double SettingsListNumber(const QString& text);
// The same truncated toward zero (and held within the 64-bit range).
int64_t SettingsListInteger(const QString& text);

// True when `text` is a whole number from 0 to 65535 (blanks around it
// allowed): only such a value is sent to the converter.
bool IsSendableValue(const QString& text);

// True when `text` starts with a number that is a whole number from 0 to 255:
// only such an ID fits the one ID byte of a request. A text with no number
// names no parameter and is not sendable.
bool IsSendableId(const QString& text);

// The line that names a row the write run cannot send, after its description:
// a missing ID, else an ID that is not sendable, else a value that is not
// sendable; empty when both can be sent.
QString WriteRefusal(const QString& description, const QString& idText, const QString& value);

// The box that names the rows a write run did not send, one line each.
QString WriteRefusalBox(const QStringList& refusals);

// --- Parameter definition files --------------------------------------------

inline const QString kEndUserFileName = QStringLiteral("eeprom_enduser.txt");
inline const QString kFactoryFileName = QStringLiteral("eeprom_usine.txt");

struct ParameterFileLoad {
    std::optional<QString> text;   // the list's initial value, when a file was read
    QStringList failedFiles;       // names of the files that exist but could not be read
};

// Reads eeprom_enduser.txt, then eeprom_usine.txt over it, from `folder`
// (UTF-8, whole). A file that does not exist is skipped; one that cannot be
// read keeps what was loaded before it. No folder: nothing is loaded.
ParameterFileLoad LoadParameterDefinitionFiles(const std::optional<QFileInfo>& folder);

// "Error accessing file <name>."
QString FileAccessErrorMessage(const QString& fileName);

// --- Set-up -----------------------------------------------------------------

// Rows whose "Value" cell is made editable and given help tags: 11 while the
// firmware version is from 1 to 110, else every row.
int RowsToPrepare(int64_t firmwareVersion, int rowCount);

// Help tag of a row's "Description" cell: the four-line battery voltage hint
// of IDs 41, 42, 44 and 45 (lines joined by CR), else "edit value".
QString DescriptionHelpTag(int64_t id);

// --- Queue of changed rows --------------------------------------------------

enum class QueueResult { Added, AlreadyQueued, Full };

// Adds `row` to List_data_eeprom_to_write unless it stands there already.
QueueResult QueueChangedRow(DeviceDataModel& model, int64_t row);

// Empties the queue: every entry -1, count 0.
void ClearChangedRows(DeviceDataModel& model);

// The change trace: the queued rows newest first, each followed by a blank,
// then "nbre de changements :", the count and a line feed.
QString ChangeTraceText(const DeviceDataModel& model);

// --- Read list ----------------------------------------------------------------

// Fills List_data_eeprom_to_read with 29, 78 and then, in row order, the ID
// of every row whose ID is sendable and 29 or more. Returns how many such IDs
// did not fit.
int FillReadList(DeviceDataModel& model, const QStringList& idTexts);

// --- Requests -----------------------------------------------------------------

// Puts a read request [ID, 0, 0x0A, 0x0D] into the pending request slot.
void QueueReadRequest(DeviceDataModel& model, int64_t id);
// Puts a write request [ID, 2, high byte, low byte, 0x0A, 0x0D] into the slot;
// the value's low 16 bits are sent.
void QueueWriteRequest(DeviceDataModel& model, int64_t id, int64_t value);

// --- Refresh ------------------------------------------------------------------

// The value a row of ID `id` shows: its settings variable, the firmware
// version for ID 78, -1 for any other ID.
int64_t SettingsValue(DeviceDataModel& model, int64_t id);

// The "Real value" text of raw value `value` with unit code `unit`, e.g.
// 14300 with "mV" gives "14.300 [V]" (with the locale's decimal separator).
QString RealValueText(int64_t value, const QString& unit, const QLocale& locale = QLocale::system());

}  // namespace nqsettings
