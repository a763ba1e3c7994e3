// Small reads of the settings list and its queue shared by the settings tests.
#pragma once

#include <QList>

#include <cstdint>

class ListBox;
struct DeviceDataModel;

// True when the row's Description, Value and Real value cells are all bold.
bool SettingsRowBold(ListBox* list, int row);

// The queued rows, in queue order.
QList<int64_t> ChangedRowsQueue(const DeviceDataModel& model);
