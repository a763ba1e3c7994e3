#include "SettingsTestHelpers.h"

#include "app/Controls.h"
#include "link/DeviceDataModel.h"
#include "maintenance/SettingsList.h"

bool SettingsRowBold(ListBox* list, int row)
{
    for (int c : {nqsettings::kDescriptionColumn, nqsettings::kValueColumn, nqsettings::kRealValueColumn})
        if (!list->item(row, c) || !list->item(row, c)->font().bold())
            return false;
    return true;
}

QList<int64_t> ChangedRowsQueue(const DeviceDataModel& model)
{
    return QList<int64_t>(model.List_data_eeprom_to_write.begin(),
                          model.List_data_eeprom_to_write.begin() + model.Nbr_data_eeprom_to_write);
}

const QString kSettingsHeadings =
    QStringLiteral("Adresse\tNom\tDescription\tMin\tMax\tDefaut\tUnit\u00e9\tValue\tReal value");

QString SettingsListText(const QStringList& rows)
{
    return (QStringList{kSettingsHeadings} + rows).join(QStringLiteral("\r\n"));
}
