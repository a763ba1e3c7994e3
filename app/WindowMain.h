// The program's one window: owner of every control, of the converter's data
// model (inherited fields) and of the handlers bound to the controls' events.
// Its methods live beside their subsystem: the window's structure in app/,
// the device link handlers in link/.
#pragma once

#include "Controls.h"
#include "Timer.h"
#include "WindowChild.h"

#include "../link/DeviceDataModel.h"
#include "../link/SerialConnection.h"

#include <QByteArray>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QString>

#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTextEdit;

namespace nqmon {
class ConsoleWriter;
}

class WindowMain : public QMainWindow, public DeviceDataModel {
    Q_OBJECT
public:
    // The non-visual controls: each its own class, linked back to the window.
    class _wrapper_PortListUpdater : public WindowChild<Timer> {
    public:
        using WindowChild::WindowChild;
    };
    class _wrapper_TimerLog : public WindowChild<Timer> {
    public:
        using WindowChild::WindowChild;
    };
    class _wrapper_TimerLectEEPROM : public WindowChild<Timer> {
    public:
        using WindowChild::WindowChild;
    };
    class _wrapper_TimerEcrEEPROM : public WindowChild<Timer> {
    public:
        using WindowChild::WindowChild;
    };
    class _wrapper_TempoSettings : public WindowChild<Timer> {
    public:
        using WindowChild::WindowChild;
    };
    class _wrapper_SerialConnection1 : public WindowChild<SerialConnection> {
    public:
        using WindowChild::WindowChild;
    };
    class _wrapper_Timer_shell : public WindowChild<Timer> {
    public:
        using WindowChild::WindowChild;
    };
    class _wrapper_Timer_Refresh_Data : public WindowChild<Timer> {
    public:
        using WindowChild::WindowChild;
    };
    class _wrapper_TimerReceptionRS232 : public WindowChild<Timer> {
    public:
        using WindowChild::WindowChild;
    };

    // Pages of TabPanel1, by index.
    enum Tab : int { kStatusTab = 0, kSettingsTab = 1, kFirmwareTab = 2, kRawDataTab = 3 };

    explicit WindowMain(QWidget* parent = nullptr);
    ~WindowMain() override;

    // --- Construction ------------------------------------------------------
    void Layout();
    void CreateControls();
    void CreateControls0();  // controls 1 to 30
    void CreateControls1();  // controls 31 to 60
    void CreateControls2();  // controls 61 to 67

    // --- Control accessors, in creation order ------------------------------
    Canvas* Canvas1() const;
    Timer* PortListUpdater() const;
    QComboBox* SerialPortsPopupMenu() const;
    Label* Label1() const;
    QPushButton* ConnectButton() const;
    QCheckBox* CheckBoxLog() const;
    Timer* TimerLog() const;
    Timer* TimerLectEEPROM() const;
    Timer* TimerEcrEEPROM() const;
    Label* Firmware_label() const;
    Label* Serial_number_label() const;
    Timer* TempoSettings() const;
    Label* Label3() const;
    QTabWidget* TabPanel1() const;
    Label* LabelName_Uin() const;
    Label* LabelName_Uout_1() const;
    Label* LabelName_Iout_1() const;
    Label* LabelName_Pout() const;
    Label* LabelName_T() const;
    Label* LabelName_RPM() const;
    Label* LabelValue_Uin() const;
    Label* LabelValue_Uout_1() const;
    Label* LabelValue_Iout_1() const;
    ListBox* Listbox1() const;
    ListBox* Listbox2() const;
    QPushButton* PushButton_Read_EEPROM() const;
    QPushButton* PushButton_Write_EEPROM() const;
    Label* LabelName_Uout_() const;
    Label* LabelName_Iout_2() const;
    Label* LabelValue_Iout_2() const;
    Label* LabelValue_Uout_2() const;
    Label* LabelValue_RPM() const;
    Label* LabelValue_T() const;
    Label* LabelValue_Pout() const;
    QProgressBar* ProgressBar1() const;
    QTextEdit* TextArea2() const;
    QGroupBox* GroupBox1() const;
    Oval* Oval_def0() const;
    Oval* Oval_def1() const;
    Oval* Oval_def2() const;
    Oval* Oval_def3() const;
    Oval* Oval_def4() const;
    Oval* Oval_def5() const;
    Label* Label_def0() const;
    Label* Label_def5() const;
    Label* Label_def4() const;
    Label* Label_def3() const;
    Label* Label_def2() const;
    Label* Label_def1() const;
    Oval* Oval_infoLED() const;
    Label* Label_infoLED() const;
    Label* Label2() const;
    QTextEdit* TextArea1() const;
    Label* Label_Version() const;
    QPushButton* PushButton_FW_Selection() const;
    QPushButton* PushButton_FW_Program_reset() const;
    QPushButton* PushButton_FW_Program() const;
    Label* Label_FW() const;
    Label* Label_FW1() const;
    QTextEdit* OutputField() const;
    TextField* TextField_FW_Path() const;
    SerialConnection* SerialConnection1() const;
    Timer* Timer_shell() const;
    Label* LabelUSBBaudRate() const;
    BusyWheel* ProgressWheel1() const;
    Timer* Timer_Refresh_Data() const;
    Timer* TimerReceptionRS232() const;

    // --- Device link handlers ----------------------------------------------
    void PortListUpdater_Action(Timer* sender);
    void SerialPortsPopupMenu_Change(QComboBox* sender);
    void ConnectButton_Action(QPushButton* sender);
    void SerialConnection1_DataReceived(SerialConnection* sender);
    void SerialConnection1_Error(SerialConnection* sender, QSerialPort::SerialPortError error);
    void TimerReceptionRS232_Action(Timer* sender);

    // --- Live monitoring handlers (monitor/) -------------------------------
    void TimerLog_Action(Timer* sender);
    bool Label3_MouseDown(Label* sender, int x, int y);
    void Label3_MouseEnter(Label* sender);
    void Label3_MouseExit(Label* sender);
    void Listbox1_Open(ListBox* sender);
    void Label_Version_Open(Label* sender);
    void Timer_Refresh_Data_Action(Timer* sender);
    void refreshData();
    void refreshDataRaw();
    // Puts a line on top of the raw console (capped); while the console is
    // shown, the line waits for the end of the current period.
    void PrependToRawConsole(const QString& line);
    nqmon::ConsoleWriter* RawConsoleWriter() const { return rawConsoleWriter_; }
    bool logFailureShowing = false;  // the log's failure box is open or about to open

    // --- Settings handlers (maintenance/) ----------------------------------
    void TimerLectEEPROM_Action(Timer* sender);
    void TimerEcrEEPROM_Action(Timer* sender);
    void TempoSettings_Action(Timer* sender);
    void Listbox2_Open(ListBox* sender);
    void Listbox2_CellTextChange(ListBox* sender, int row, int column);
    bool Listbox2_CellClick(ListBox* sender, int row, int column, int x, int y);
    void PushButton_Read_EEPROM_Action(QPushButton* sender);
    void PushButton_Write_EEPROM_Action(QPushButton* sender);
    void lectureEEPROM(int64_t id);
    void refreshDataEEPROM();
    void ecritureEEPROM(int64_t id, int64_t value);
    // Loads the settings list from the parameter files of `resources` and
    // sets it up (the open event does so with the Resources folder).
    void LoadSettingsList(ListBox* list, const std::optional<QFileInfo>& resources);

private:
    bool settingsRunGoing() const;
    void setSettingsControlsEnabled(bool enabled);
    // A run's start: controls off, `timer` repeating, the progress bar shown at 0;
    // and its end: `timer` off, controls on, the bar hidden.
    void startSettingsRun(Timer* timer);
    void endSettingsRun(Timer* timer);
    bool readListSurplusTold_ = false;  // the user was told of rows a read leaves out
    bool writeQueueFullTold_ = false;   // ... of a change that did not fit the write queue
    // Settings rows the last write run refused and the user has not typed
    // into since: their "Value" cells keep the typed text through every refresh.
    QSet<int> refusedRows_;

public:

    // --- Firmware update handlers (maintenance/) ---------------------------
    void PushButton_FW_Selection_Action(QPushButton* sender);
    void PushButton_FW_Program_Action(QPushButton* sender);
    void TextField_FW_Path_Open(TextField* sender);
    void TextField_FW_Path_DropObject(TextField* sender, const QMimeData* item, int action);
    void Timer_shell_Action(Timer* sender);
    void Wait(int64_t milliseconds);

    // --- Menu item accessors -----------------------------------------------
    QMenu* EditMenu() const;
    QAction* EditSelectAll() const;
    QAction* EditSeparator2() const;
    QAction* EditClear() const;
    QAction* EditPaste() const;
    QAction* EditCopy() const;
    QAction* EditCut() const;
    QAction* EditSeparator1() const;
    QAction* EditUndo() const;
    QMenu* FileMenu() const;
    QAction* FileQuit() const;

    // --- Window events and methods -----------------------------------------
    void Event_Close();
    void decodeTrameRS232();
    void stopDataConverter();
    void Update_RS232_State_Machine();

    // --- Window state besides the device data model ------------------------
    QDateTime d;                              // last reading of the status log
    QString timeStampLastLog = QStringLiteral("00:00:00");
    QPointer<QProcess> mShell;                // the running programmer tool
    int64_t mShellStartUs = 0;                // program clock at the press of "Program"

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Looks a control up by name and checks its kind; nullptr on mismatch.
    template <class Kind>
    Kind* control(const char* name) const;

    // The window's controls by name, filled as each is first looked up: a
    // search of the window's object tree on every accessor call costs more
    // than the Status tab refresh itself. Keyed by each accessor's own name
    // literal; emptied when a control found here is renamed.
    mutable QHash<const char*, QPointer<QObject>> controlsByName_;
    void forgetControls() { controlsByName_.clear(); }

    // Puts the window in the closed state after a failed open or reopen.
    void showConnectionClosed();
    // Runs one pass of the frame state machine, or a reception tick's passes
    // (`wholeTick`), on the serial connection; closes the link when the
    // fall-back could not reopen the port.
    void runFrameStateMachine(bool wholeTick);

    // Writes the raw console's lines, at most once per period while it is shown.
    nqmon::ConsoleWriter* rawConsoleWriter_ = nullptr;
};
