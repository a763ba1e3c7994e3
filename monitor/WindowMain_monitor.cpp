// Live monitoring handlers of the window: the value table, the Status tab
// refresh, the raw view, the CSV status log with the link watchdog, the
// version label and the driver link.
#include "app/WindowMain.h"

#include "app/FileType.h"
#include "app/MessageBox.h"
#include "app/NumberFormat.h"
#include "app/Startup.h"
#include "link/ProgramClock.h"
#include "monitor/RawView.h"
#include "monitor/StatusDisplay.h"
#include "monitor/StatusLog.h"
#include "monitor/ValueTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

const QString kLogFailedMessage = QStringLiteral("Unable to write to Log file");
const QString kDriverPage = QStringLiteral("https://ftdichip.com/drivers/vcp-drivers/");

// Writes only what changed: an unchanged text or colour costs no repaint.
void SetText(QLabel* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
}

void ApplyIndicator(Oval* oval, Label* label, const nqmon::IndicatorState& state)
{
    SetText(label, state.text);
    if (state.oval == nqmon::IndicatorState::Oval::Hide)
        oval->setVisible(false);
    if (state.hasColor && oval->FillColor() != QColor(state.color))
        oval->SetFillColor(QColor(state.color));
    if (state.oval == nqmon::IndicatorState::Oval::Show)
        oval->setVisible(true);
}

}  // namespace

// --- Value table -----------------------------------------------------------

void WindowMain::Listbox1_Open(ListBox* sender)
{
    const std::optional<QFileInfo> resources = ResourcesFolder();
    const QString folder = resources ? QDir::toNativeSeparators(resources->absoluteFilePath()) : QString();
    nqmon::SetUpValueTable(sender, nqmon::FactoryFileExists(folder));
}

// --- Status display --------------------------------------------------------

void WindowMain::Timer_Refresh_Data_Action(Timer* /*sender*/)
{
    refreshData();
}

void WindowMain::refreshData()
{
    const QLocale locale;

    // 1, 2: the value table, column 1 of every row before column 2 of any.
    ListBox* table = Listbox1();
    const int rows = std::min(table->rowCount(), nqmon::kValueTableRows);
    for (int row = 0; row < rows; ++row)
        table->SetCellText(row, 1, nqmon::RawCellText(nqlink::LiveDataRecordField(*this, row)));
    for (int row = 0; row < rows; ++row)
        table->SetCellText(row, 2, nqmon::PhysicalCellText(row, nqlink::LiveDataRecordField(*this, row), locale));

    // 3, 4: the display values and the big labels.
    nqmon::ComputeDisplayValues(*this);
    Label* const values[nqmon::kValueLabelCount] = {
        LabelValue_Uin(), LabelValue_Uout_1(), LabelValue_Iout_1(), LabelValue_Uout_2(),
        LabelValue_Iout_2(), LabelValue_Pout(), LabelValue_T(), LabelValue_RPM(),
    };
    for (Label* label : values)
        label->setVisible(true);
    for (int i = 0; i < nqmon::kValueLabelCount; ++i)
        SetText(values[i], nqmon::ValueLabelText(*this, static_cast<nqmon::ValueLabel>(i), locale));

    // 5: the fault groups.
    Oval* const ovals[nqmon::kFaultGroups] = {Oval_def0(), Oval_def1(), Oval_def2(),
                                              Oval_def3(), Oval_def4(), Oval_def5()};
    Label* const texts[nqmon::kFaultGroups] = {Label_def0(), Label_def1(), Label_def2(),
                                               Label_def3(), Label_def4(), Label_def5()};
    for (int group = 0; group < nqmon::kFaultGroups; ++group)
        ApplyIndicator(ovals[group], texts[group],
                       nqmon::FaultGroupState(group, DEF_DefautUC[static_cast<size_t>(group)]));

    // 6: the info LED.
    ApplyIndicator(Oval_infoLED(), Label_infoLED(), nqmon::InfoLedState(DEF_DefautAlarmeLedUC));

    // 7, 8: the device labels above the tabs.
    SetText(Firmware_label(), nqmon::FirmwareLabelText(SYS_Version, QString::fromStdString(ProtocoleVersion)));
    SetText(Serial_number_label(), nqmon::SerialNumberLabelText(SYS_NoEnsembleUS, locale));
}

// --- Raw data view ---------------------------------------------------------

void WindowMain::refreshDataRaw()
{
    const double ageMs = static_cast<double>(nqlink::ClockMicroseconds()) * 0.001 - static_cast<double>(timeLastDataNQ);
    const int64_t size = std::clamp<int64_t>(TrameBufferSize, 0, static_cast<int64_t>(TrameBuffer.size()));
    PrependToRawConsole(nqmon::FrameLine(TrameBuffer.data(), size, ageMs));
}

void WindowMain::PrependToRawConsole(const QString& line)
{
    rawConsoleWriter_->Prepend(line);
}

// --- Status log and link watchdog ------------------------------------------

void WindowMain::TimerLog_Action(Timer* /*sender*/)
{
    if (ConnectButton()->text() != QLatin1String("Disconnect"))
        return;

    const double nowMs = static_cast<double>(nqlink::ClockMicroseconds()) * 0.001;
    if (nqmon::WatchdogExpired(nowMs, timeLastDataNQ))
        stopDataConverter();

    if (!CheckBoxLog()->isChecked())
        return;

    d = QDateTime::currentDateTime();
    const QString fileName = nqmon::StatusLogFileName(d.date(), SerialPortsPopupMenu()->currentIndex());
    const QString timeOfDay = nqmon::LongTimeText(d.time());

    ListBox* table = Listbox1();
    const auto header = [table] {
        QStringList names;
        for (int row = 0; row < table->rowCount(); ++row)
            names.append(table->CellText(row, 0));
        // The mode is the table's own visibility switch, whichever tab is shown.
        return nqmon::StatusLogHeader(!table->isHidden(), names);
    };
    const auto row = [table, &timeOfDay] {
        QStringList cells;
        for (int r = 0; r < table->rowCount(); ++r)
            cells.append(table->CellText(r, 2));
        return nqmon::StatusLogRow(timeOfDay, cells);
    };

    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (nqmon::AppendStatusLog(documents, fileName, header, timeOfDay, row, timeStampLastLog)
        != nqmon::LogWrite::Failed)
        return;

    // One box at a time, opened just after this tick: Qt delivers no tick of a
    // timer while its previous tick is still running, so a box opened inside
    // the tick would stop the log and the watchdog for as long as it is open.
    if (logFailureShowing)
        return;
    logFailureShowing = true;
    QTimer::singleShot(0, this, [this] {
        ShowMessageBox(this, kLogFailedMessage);
        logFailureShowing = false;
    });
}

// --- Version label and driver link -----------------------------------------

void WindowMain::Label_Version_Open(Label* sender)
{
    const App* app = AppObject();
    const QLocale locale;
    const QString mask = QStringLiteral("0");
    QString text = QChar(169) + QStringLiteral(" ") + (app ? app->LongVersion() : QString())
        + QStringLiteral("   Pekkeri") + QChar(10) + QStringLiteral("build : V")
        + nqfmt::FormatMasked(app ? app->MajorVersion() : 0, mask, locale) + QLatin1Char('.')
        + nqfmt::FormatMasked(app ? app->MinorVersion() : 0, mask, locale) + QLatin1Char('.')
        + nqfmt::FormatMasked(app ? app->BugVersion() : 0, mask, locale) + QLatin1Char(' ')
        + locale.toString(BuildDate().date(), QLocale::ShortFormat);
    sender->setText(text);
}

bool WindowMain::Label3_MouseDown(Label* /*sender*/, int /*x*/, int /*y*/)
{
    QDesktopServices::openUrl(QUrl(kDriverPage));
    return false;
}

void WindowMain::Label3_MouseEnter(Label* sender)
{
    QFont font = sender->font();
    font.setUnderline(true);
    sender->setFont(font);
}

void WindowMain::Label3_MouseExit(Label* sender)
{
    QFont font = sender->font();
    font.setUnderline(false);
    sender->setFont(font);
}
