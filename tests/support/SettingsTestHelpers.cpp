/*
 * Shared data and reads for the settings tests: a check that a row is bold, the write queue as a
 * list, a builder for parameter file text, and a table of rows whose IDs no request can carry,
 * together with the refusal text a write run shows for them.
 */
#include "SettingsTestHelpers.h"

#include "app/Controls.h"
#include "link/DeviceDataModel.h"
#include "maintenance/SettingsList.h"

bool SettingsRowBold(ListBox* list, int row)
{
    // A missing item counts as not bold, so a row whose cells are not yet filled returns false.
    for (int c : {nqsettings::kDescriptionColumn, nqsettings::kValueColumn, nqsettings::kRealValueColumn})
        if (!list->item(row, c) || !list->item(row, c)->font().bold())
            return false;
    return true;
}

QList<int64_t> ChangedRowsQueue(const DeviceDataModel& model)
{
    // Only the first Nbr_data_eeprom_to_write entries are the queue; the rest of the array is
    // ignored.
    return QList<int64_t>(model.List_data_eeprom_to_write.begin(),
                          model.List_data_eeprom_to_write.begin() + model.Nbr_data_eeprom_to_write);
}

const QString kSettingsHeadings =
    QStringLiteral("Adresse\tNom\tDescription\tMin\tMax\tDefaut\tUnit\u00e9\tValue\tReal value");

QString SettingsListText(const QStringList& rows)
{
    // The heading comes first. With rows {"a","b"} the text is heading, CR LF, a, CR LF, b, with
    // no CR LF at the end.
    return (QStringList{kSettingsHeadings} + rows).join(QStringLiteral("\r\n"));
}

// Each row has seven cells, up to the unit; none has a Value or Real value cell.
const QStringList kUnsendableIdRows = {
    QStringLiteral("300\tN\tID 300\t0\t32988\t0\tmV"),
    QStringLiteral("297\tN\tID 297\t0\t32988\t0\tmV"),
    QStringLiteral("-5\tN\tID -5\t0\t32988\t0\tmV"),
    QStringLiteral("65536\tN\tID 65536\t0\t32988\t0\tmV"),
    QStringLiteral("41.5\tN\tID 41.5\t0\t32988\t0\tmV"),
    QStringLiteral("41\tCHA_VAbsCharge12VUS\tABS Voltage 12V\t0\t32988\t14300\tmV"),
};

// One line states the rule, then one line follows per refused row, in table order. The good row
// with ID 41 gets no line.
const QString kUnsendableIdRefusal = QStringLiteral(
    "Not written: each row needs a parameter ID that is a whole number from 0 to 255, and a value that is a "
    "whole number from 0 to 65535.\n"
    "ID 300: its ID \"300\" cannot be sent (an ID must be a whole number from 0 to 255)\n"
    "ID 297: its ID \"297\" cannot be sent (an ID must be a whole number from 0 to 255)\n"
    "ID -5: its ID \"-5\" cannot be sent (an ID must be a whole number from 0 to 255)\n"
    "ID 65536: its ID \"65536\" cannot be sent (an ID must be a whole number from 0 to 255)\n"
    "ID 41.5: its ID \"41.5\" cannot be sent (an ID must be a whole number from 0 to 255)");
