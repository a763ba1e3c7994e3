// Small reads of the settings list and its queue shared by the settings tests.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class ListBox;
struct DeviceDataModel;

// True when the row's Description, Value and Real value cells are all bold.
bool SettingsRowBold(ListBox* list, int row);

// The queued rows, in queue order.
QList<int64_t> ChangedRowsQueue(const DeviceDataModel& model);

// The settings list's heading line, its cells separated by tabs.
extern const QString kSettingsHeadings;

// A list text as the parameter files hold it: the heading line, then `rows`,
// lines separated by CR LF.
QString SettingsListText(const QStringList& rows);

// Five rows whose IDs (300, 297, -5, 65536, 41.5) no request can carry: one
// ID byte would make them 44, 41, 251, 0 and 41. Each is described as
// "ID <its ID>". Then a good row: ID 41, "ABS Voltage 12V", unit mV.
extern const QStringList kUnsendableIdRows;
// The box of a write run that refuses the five rows of kUnsendableIdRows.
extern const QString kUnsendableIdRefusal;
