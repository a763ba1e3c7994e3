// Settings handlers of the window: loading and setting up the settings list,
// marking edited rows, and the read and write runs that move the parameters
// between the converter and the list one request per timer tick.
#include "app/WindowMain.h"

#include "SettingsList.h"
#include "app/FileType.h"
#include "app/MessageBox.h"
#include "link/FrameStateMachine.h"
#include "app/NumberFormat.h"

#include <QFont>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

#include <cmath>

using namespace nqsettings;

namespace {

constexpr int kReadPeriodMs = 400;
constexpr int kSlowReadPeriodMs = 600;

const int kMarkedColumns[] = {kDescriptionColumn, kValueColumn, kRealValueColumn};

void setRowBold(ListBox* list, int row, bool bold)
{
    for (int column : kMarkedColumns) {
        QTableWidgetItem* cell = list->item(row, column);
        if (!cell) {
            cell = new QTableWidgetItem;
            list->setItem(row, column, cell);
        }
        QFont font = cell->font();
        if (font.bold() == bold)
            continue;
        font.setBold(bold);
        cell->setFont(font);
    }
}

int progressValue(double percent)
{
    return static_cast<int>(std::lround(percent));
}

// Why the write run cannot send `row`: empty when it can. A row without a
// description (a blank line of a file) is named by its number.
QString writeRefusal(ListBox* list, int row)
{
    QString name = list->CellText(row, kDescriptionColumn);
    if (name.trimmed().isEmpty())
        name = QStringLiteral("Row %1").arg(row + 1);
    return WriteRefusal(name, list->CellText(row, kIdColumn), list->CellText(row, kValueColumn));
}

}  // namespace

// --- Settings list ---------------------------------------------------------

void WindowMain::Listbox2_Open(ListBox* sender)
{
    LoadSettingsList(sender, ResourcesFolder());
}

void WindowMain::LoadSettingsList(ListBox* sender, const std::optional<QFileInfo>& resources)
{
    const ParameterFileLoad load = LoadParameterDefinitionFiles(resources);
    if (load.text)
        sender->SetInitialValue(*load.text);

    sender->SetHasHeading(true);
    sender->SetColumnAlignment(kValueColumn, Qt::AlignRight | Qt::AlignVCenter);
    sender->SetColumnAlignment(kRealValueColumn, Qt::AlignRight | Qt::AlignVCenter);
    // Rows are addressed by index by the runs: the list must never reorder.
    sender->setSortingEnabled(false);

    const int prepared = RowsToPrepare(SYS_Version, sender->rowCount());
    for (int row = 0; row < prepared; ++row) {
        sender->SetCellEditable(row, kValueColumn, true);
        if (QTableWidgetItem* description = sender->item(row, kDescriptionColumn))
            description->setToolTip(QStringLiteral("edit value"));
    }
    for (int row = 0; row < prepared; ++row) {
        const int64_t id = SettingsListInteger(sender->CellText(row, kIdColumn));
        if (id == 41 || id == 42 || id == 44 || id == 45)
            if (QTableWidgetItem* description = sender->item(row, kDescriptionColumn))
                description->setToolTip(DescriptionHelpTag(id));
    }

    for (const QString& name : load.failedFiles)
        ShowMessageBox(this, FileAccessErrorMessage(name));
}

bool WindowMain::Listbox2_CellClick(ListBox* sender, int row, int /*column*/, int /*x*/, int /*y*/)
{
    sender->EditCell(row, kValueColumn);
    return false;
}

void WindowMain::Listbox2_CellTextChange(ListBox* sender, int row, int /*column*/)
{
    switch (QueueChangedRow(*this, row)) {
    case QueueResult::Full:
        // The row cannot be written in this run: it is not marked either.
        if (!writeQueueFullTold_) {
            writeQueueFullTold_ = true;
            ShowMessageBox(this, QStringLiteral("At most %1 changed rows can be written at once. Write the "
                                                "settings, then change the other rows.")
                                     .arg(kListEntries));
        }
        return;
    case QueueResult::Added:
    case QueueResult::AlreadyQueued:
        break;
    }
    // Typed into again, a refused row is an ordinary edited row.
    refusedRows_.remove(row);
    setRowBold(sender, row, true);
    TextArea2()->setPlainText(ChangeTraceText(*this));
}

// --- Read run ----------------------------------------------------------------

void WindowMain::PushButton_Read_EEPROM_Action(QPushButton* /*sender*/)
{
    // A press from code while a run goes (the automatic read after a
    // reconnect) starts nothing: two runs must not share `count`.
    if (settingsRunGoing())
        return;

    ListBox* list = Listbox2();
    QStringList ids;
    for (int row = 0; row < list->rowCount(); ++row)
        ids.append(list->CellText(row, kIdColumn));
    const int leftOut = FillReadList(*this, ids);

    startSettingsRun(TimerLectEEPROM());

    if (leftOut > 0 && !readListSurplusTold_) {
        readListSurplusTold_ = true;
        ShowMessageBox(this, QStringLiteral("The settings list has more rows than one read can hold: "
                                            "its last %1 rows are not read.")
                                 .arg(leftOut));
    }
}

void WindowMain::TimerLectEEPROM_Action(Timer* sender)
{
    const int64_t n = Nbr_data_eeprom_to_read;
    const bool queued = count < n;
    if (queued) {
        lectureEEPROM(List_data_eeprom_to_read[static_cast<size_t>(count)]);
        ++count;
        ProgressWheel1()->setVisible(true);
    } else {
        count = 0;
        Nbr_data_eeprom_to_read = 0;
        ProgressWheel1()->setVisible(false);
        endSettingsRun(sender);
    }
    refreshDataEEPROM();
    if (queued)
        ProgressBar1()->setValue(progressValue(100.0 * static_cast<double>(count) / static_cast<double>(n)));
    // Takes effect from the next tick; a closing tick leaves it for the next run.
    sender->SetPeriod(SerialConnection1()->baudRate() == nqlink::kSlowBaudRate ? kSlowReadPeriodMs : kReadPeriodMs);
}

// --- Write run ---------------------------------------------------------------

void WindowMain::PushButton_Write_EEPROM_Action(QPushButton* /*sender*/)
{
    if (settingsRunGoing())
        return;
    count = 0;
    startSettingsRun(TimerEcrEEPROM());
}

void WindowMain::TimerEcrEEPROM_Action(Timer* sender)
{
    ListBox* list = Listbox2();
    const int64_t n = Nbr_data_eeprom_to_write;
    if (count < 2 * n) {
        // A row whose ID or value cannot be sent as it stands is neither
        // written nor read back, and stays marked.
        if (count < n) {
            const int row = static_cast<int>(List_data_eeprom_to_write[static_cast<size_t>(count)]);
            if (writeRefusal(list, row).isEmpty()) {
                setRowBold(list, row, false);
                ecritureEEPROM(SettingsListInteger(list->CellText(row, kIdColumn)),
                               SettingsListInteger(list->CellText(row, kValueColumn)));
            }
        } else {
            const int row = static_cast<int>(List_data_eeprom_to_write[static_cast<size_t>(count - n)]);
            if (writeRefusal(list, row).isEmpty())
                lectureEEPROM(SettingsListInteger(list->CellText(row, kIdColumn)));
        }
        ++count;
        ProgressBar1()->setValue(progressValue(50.0 * static_cast<double>(count) / static_cast<double>(n)));
        return;
    }

    // Closing tick. The refused rows stay queued for the next write run and
    // keep the text the user typed, so that no refresh puts a value there
    // that the next run would send unasked.
    QList<int64_t> refused;
    QStringList refusals;
    for (int64_t i = 0; i < n; ++i) {
        const int row = static_cast<int>(List_data_eeprom_to_write[static_cast<size_t>(i)]);
        const QString refusal = writeRefusal(list, row);
        if (!refusal.isEmpty()) {
            refused.append(row);
            refusals.append(refusal);
        }
    }
    count = 0;
    ClearChangedRows(*this);
    refusedRows_.clear();
    for (int64_t row : refused) {
        QueueChangedRow(*this, row);
        refusedRows_.insert(static_cast<int>(row));
    }
    writeQueueFullTold_ = false;
    endSettingsRun(sender);
    refreshDataEEPROM();

    if (!refusals.isEmpty()) {
        ShowMessageBox(this, WriteRefusalBox(refusals));
    }
}

// --- Automatic read after a connect ------------------------------------------

void WindowMain::TempoSettings_Action(Timer* sender)
{
    TabPanel1()->setEnabled(true);
    sender->SetRunMode(Timer::RunModes::Off);
    PushButton_Read_EEPROM()->click();
}

// --- Requests and refresh ------------------------------------------------------

void WindowMain::lectureEEPROM(int64_t id)
{
    QueueReadRequest(*this, id);
}

void WindowMain::ecritureEEPROM(int64_t id, int64_t value)
{
    QueueWriteRequest(*this, id, value);
}

void WindowMain::refreshDataEEPROM()
{
    ListBox* list = Listbox2();
    const QLocale locale = QLocale::system();
    const int rows = list->rowCount();
    for (int row = 0; row < rows; ++row) {
        const QString idText = list->CellText(row, kIdColumn);
        QString valueText;
        QString realValueText;
        if (!idText.isEmpty()) {
            const int64_t value = SettingsValue(*this, SettingsListInteger(idText));
            valueText = nqfmt::DecimalText(value);
            realValueText = RealValueText(value, list->CellText(row, kUnitColumn), locale);
        }
        if (!refusedRows_.contains(row))
            list->SetCellText(row, kValueColumn, valueText);
        list->SetCellText(row, kRealValueColumn, realValueText);
    }
}

// --- Helpers -------------------------------------------------------------------

bool WindowMain::settingsRunGoing() const
{
    return TimerLectEEPROM()->Running() || TimerEcrEEPROM()->Running();
}

void WindowMain::setSettingsControlsEnabled(bool enabled)
{
    PushButton_Read_EEPROM()->setEnabled(enabled);
    PushButton_Write_EEPROM()->setEnabled(enabled);
    Listbox2()->setEnabled(enabled);
}

void WindowMain::startSettingsRun(Timer* timer)
{
    setSettingsControlsEnabled(false);
    timer->SetEnabled(true);
    timer->SetRunMode(Timer::RunModes::Multiple);
    QProgressBar* bar = ProgressBar1();
    bar->setVisible(true);
    bar->setEnabled(true);
    bar->setValue(0);
}

void WindowMain::endSettingsRun(Timer* timer)
{
    timer->SetEnabled(false);
    timer->SetRunMode(Timer::RunModes::Off);
    setSettingsControlsEnabled(true);
    ProgressBar1()->setVisible(false);
}
