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
