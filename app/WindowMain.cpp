// The window's structure: its own settings, the 67 controls with their
// stored settings and event bindings, the control and menu accessors, and
// closing.
#include "WindowMain.h"

#include "MainMenuBar.h"
#include "Startup.h"

#include "maintenance/BuiltInParameterSet.h"
#include "monitor/RawView.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

namespace {

// Fixed size of the central content area in device-independent pixels. Every control bound below
// is in these coordinates, whichever container holds the control, and Layout pins the content
// widget to exactly this size.
constexpr int kContentWidth = 722;
constexpr int kContentHeight = 748;

// Bounds of a control in the content area, kept on the control so it can be
// placed again when its container moves.
constexpr const char* kBoundsProperty = "contentBounds";

// Every control, in creation order.
const char* const kControlNames[] = {
    "Canvas1", "PortListUpdater", "SerialPortsPopupMenu", "Label1", "ConnectButton", "CheckBoxLog", "TimerLog",
    "TimerLectEEPROM", "TimerEcrEEPROM", "Firmware_label", "Serial_number_label", "TempoSettings", "Label3",
    "TabPanel1", "LabelName_Uin", "LabelName_Uout_1", "LabelName_Iout_1", "LabelName_Pout", "LabelName_T",
    "LabelName_RPM", "LabelValue_Uin", "LabelValue_Uout_1", "LabelValue_Iout_1", "Listbox1", "Listbox2",
    "PushButton_Read_EEPROM", "PushButton_Write_EEPROM", "LabelName_Uout_", "LabelName_Iout_2",
    "LabelValue_Iout_2", "LabelValue_Uout_2", "LabelValue_RPM", "LabelValue_T", "LabelValue_Pout", "ProgressBar1",
    "TextArea2", "GroupBox1", "Oval_def0", "Oval_def1", "Oval_def2", "Oval_def3", "Oval_def4", "Oval_def5",
    "Label_def0", "Label_def5", "Label_def4", "Label_def3", "Label_def2", "Label_def1", "Oval_infoLED",
    "Label_infoLED", "Label2", "TextArea1", "Label_Version", "PushButton_FW_Selection",
    "PushButton_FW_Program_reset", "PushButton_FW_Program", "Label_FW", "Label_FW1", "OutputField",
    "TextField_FW_Path", "SerialConnection1", "Timer_shell", "LabelUSBBaudRate", "ProgressWheel1",
    "Timer_Refresh_Data", "TimerReceptionRS232",
};

// The four caution lines joined by newlines into one text, shown word-wrapped by Label2 on the
// Settings page.
const QString kCautionText = QStringList{
    QStringLiteral("! CAUTION : change the settings at your own risk !"),
    QStringLiteral("! OVERCHARGING a battery can lead to FIRE or explosion, make sure the settings are "
                   "compatible with your batteries."),
    QStringLiteral("! UNDERCHARGING can lead to prematured aging and sulfation."),
    QStringLiteral("Please refer to battery datasheet to select the right voltage values."),
}.join(QLatin1Char('\n'));

// Returns the central widget of the control's top-level window. It is nullptr when that top-level
// is not a QMainWindow or has no central widget yet, and then callers fall back to untranslated
// bounds or do nothing.
QWidget* contentOf(const QWidget* control)
{
    auto* window = qobject_cast<QMainWindow*>(control->window());
    return window ? window->centralWidget() : nullptr;
}

// Sets the geometry of the children of `container` that have content bounds,
// relative to where `container` currently sits in the content area, and of
// their own such children in turn (the group box members).
void placeChildren(QWidget* container)
{
    QWidget* content = contentOf(container);
    if (!content)
        return;
    // The container's offset in the content area; the content area itself has offset zero.
    // Example: once GroupBox1 sits at its bounds (17,520), Oval_def0's stored (44,542,22,22)
    // becomes (27,22,22,22) inside the box.
    const QPoint origin = container == content ? QPoint() : container->mapTo(content, QPoint());
    for (QObject* child : container->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget)
            continue;
        // Children that placeAt never touched, such as a tab widget's own bar and stack, carry no
        // bounds and keep the geometry Qt gives them.
        const QVariant bounds = widget->property(kBoundsProperty);
        if (!bounds.isValid())
            continue;
        widget->setGeometry(bounds.toRect().translated(-origin));
        // Recursing only after this child has moved makes its own children map against its new
        // position. This is how the indicators and labels inside GroupBox1 follow the Status page.
        placeChildren(widget);
    }
}

// Places `control` at `bounds` of the content area, whichever container
// (the content area, a tab page, the group box) holds it.
void placeAt(QWidget* control, const QRect& bounds)
{
    // The bounds are stored first so that placeChildren can place the control again later from the
    // same content-area rectangle.
    control->setProperty(kBoundsProperty, bounds);
    QWidget* container = control->parentWidget();
    QWidget* content = contentOf(control);
    // For a control on a tab page this offset may not be final yet, because the page has not been
    // laid out. TabPagePlacer applies the stored bounds again when the page moves, resizes or
    // shows.
    const QPoint origin = (!content || container == content) ? QPoint() : container->mapTo(content, QPoint());
    control->setGeometry(bounds.translated(-origin));
}

// Keeps the controls of the tab pages at their content bounds: where a page
// sits is known only once the tab panel has laid out its tab bar and pages,
// and it changes with the style and the fonts.
class TabPagePlacer : public QObject {
public:
    // Parented to the tab widget, so it is destroyed with it. It watches the tab widget and its
    // page stack, since a change to either can shift every page.
    explicit TabPagePlacer(QTabWidget* tabs)
        : QObject(tabs)
        , tabs_(tabs)
    {
        tabs->installEventFilter(this);
        // The page stack is looked up as a direct QStackedWidget child. When none is found, only
        // the tab widget and the watched pages trigger placement.
        if (auto* stack = tabs->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly))
            stack->installEventFilter(this);
    }

    // Each page added to the tab widget has to be passed here, so that its own move, resize or
    // show also triggers placement.
    void Watch(QWidget* page) { page->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
            // A single event re-places the children of every page, not only the sender's, because
            // one geometry change can shift all the pages together.
            for (int i = 0; i < tabs_->count(); ++i)
                placeChildren(tabs_->widget(i));
            break;
        default:
            break;
        }
        // The base filter does not stop the event, so the watched object still handles its move,
        // resize or show as usual.
        return QObject::eventFilter(watched, event);
    }

private:
    QTabWidget* tabs_;
};

// Enter or Return that no control took presses the visible, enabled default
// button of the content area.
class DefaultButtonKey : public QObject {
public:
    // Parented to the content area and filtering it. A key reaches the content area when it is
    // sent there directly or when a focused child ignores it and it propagates up.
    explicit DefaultButtonKey(QWidget* content)
        : QObject(content)
        , content_(content)
    {
        content->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Clicks the first button, in findChildren order, that is default, enabled and
                // visible relative to the content area, then consumes the key. Buttons on tab
                // pages that are not current count as hidden. Example: ConnectButton is default
                // but starts disabled, so Enter does nothing until it is enabled.
                for (QPushButton* button : content_->findChildren<QPushButton*>()) {
                    if (button->isDefault() && button->isVisibleTo(content_) && button->isEnabled()) {
                        button->click();
                        return true;
                    }
                }
            }
        }
        // When no button qualifies, or the key is not Enter or Return, the event goes on to the
        // content area unchanged.
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* content_;
};

// Creates a control of the requested kind under `parent` and names it, so the accessors and the
// open loop can find it. It is then placed at its content-area bounds.
template <class Kind>
Kind* newControl(QWidget* parent, const char* name, const QRect& bounds)
{
    auto* control = new Kind(parent);
    control->setObjectName(QLatin1String(name));
    placeAt(control, bounds);
    return control;
}

// Font sizes are in the same units as the bounds (device-independent
// pixels), so that texts fit the boxes they were laid out for.
void setTextSize(QWidget* control, int size, bool bold = false, bool italic = false)
{
    QFont font = control->font();
    font.setPixelSize(size);
    // Bold and italic are always set, so a call without them clears either style the inherited
    // font had.
    font.setBold(bold);
    font.setItalic(italic);
    control->setFont(font);
}

Label* newLabel(QWidget* parent, const char* name, const QRect& bounds, const QString& text)
{
    auto* label = newControl<Label>(parent, name, bounds);
    label->setText(text);
    // Plain text format, so a text containing markup characters is shown literally and never
    // interpreted as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

Label* newCaptionLabel(QWidget* parent, const char* name, const QRect& bounds, const QString& text)
{
    Label* label = newLabel(parent, name, bounds, text);
    // Caption style used on the Status page: 16 px text in black, on top of the plain label.
    setTextSize(label, 16);
    label->SetTextColor(Qt::black);
    return label;
}

Label* newValueLabel(QWidget* parent, const char* name, const QRect& bounds, const QString& text)
{
    Label* label = newLabel(parent, name, bounds, text);
    // A named typewriter face with the TypeWriter style hint, so font matching falls back to a
    // monospace face where that family is missing. Digits in the value column therefore line up.
    QFont font(QStringLiteral("Lucida Sans Typewriter"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(24);
    font.setBold(true);
    label->setFont(font);
    label->SetTextColor(QColor(0x5A, 0x91, 0xA8));
    // Right alignment keeps the last digit of each value at the same x, whatever the value's
    // length.
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

Oval* newIndicator(QWidget* parent, const char* name, const QRect& bounds)
{
    // Each indicator gets the same fill, a 1 px border, and starts hidden.
    auto* oval = newControl<Oval>(parent, name, bounds);
    oval->SetFillColor(QColor(0xFF, 0x66, 0x66));
    oval->SetBorderColor(QColor(0x00, 0x00, 0x00));
    oval->SetBorderThickness(1);
    oval->setVisible(false);
    return oval;
}

Label* newHiddenLabel(QWidget* parent, const char* name, const QRect& bounds, const QString& text)
{
    Label* label = newLabel(parent, name, bounds, text);
    // Used for the fault texts and the firmware explanations, all created invisible.
    label->setVisible(false);
    return label;
}

QPushButton* newButton(QWidget* parent, const char* name, const QRect& bounds, const QString& caption)
{
    auto* button = newControl<QPushButton>(parent, name, bounds);
    button->setText(caption);
    // autoDefault is switched off on every button made here. isDefault, which DefaultButtonKey
    // checks, is therefore true only where setDefault is called.
    button->setAutoDefault(false);
    return button;
}

void setColors(QWidget* control, QPalette::ColorRole background, const QColor& back, const QColor& text)
{
    // Changes only the given background role and the Text role on a copy of the palette. All other
    // roles keep the inherited values.
    QPalette palette = control->palette();
    palette.setColor(background, back);
    palette.setColor(QPalette::Text, text);
    control->setPalette(palette);
}

// Read-only console: amber text on black, vertical scroll bar only.
QTextEdit* newConsole(QWidget* parent, const char* name, const QRect& bounds)
{
    auto* console = newControl<QTextEdit>(parent, name, bounds);
    console->setReadOnly(true);
    console->setAcceptRichText(true);
    // Wrapping at the widget width means long lines never need the horizontal scroll bar. The
    // vertical bar stays visible even while the console is empty.
    console->setLineWrapMode(QTextEdit::WidgetWidth);
    console->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    console->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setColors(console, QPalette::Base, QColor(0x00, 0x00, 0x00), QColor(0xFF, 0xCC, 0x66));
    return console;
}

template <class TimerKind>
TimerKind* newTimer(WindowMain* window, const char* name, int periodMs, Timer::RunModes mode)
{
    // Timers are QObject children of the window, not widgets, so they take no bounds.
    auto* timer = new TimerKind(window);
    timer->setObjectName(QLatin1String(name));
    timer->SetWindow(window);
    timer->SetPeriod(periodMs);
    timer->SetEnabled(true);
    // The run mode is set last so that apply acts on the final mode. SetEnabled(true) on a fresh
    // timer changes nothing, and the later switch from Off to Multiple starts it, so
    // PortListUpdater ticks every 500 ms from construction. Timers given Off stay stopped.
    timer->SetRunMode(mode);
    return timer;
}

}  // namespace

// --- Construction ----------------------------------------------------------

WindowMain::WindowMain(QWidget* parent)
    : QMainWindow(parent)
{
    // The data model's defaults are in place (base class); then the
    // window's own settings, the controls, and last the controls' open events.
    Layout();
    // The open loop below must run after this step, so that every named control exists before any
    // Open handler runs.
    CreateControls();
    // Open is raised for labels, list boxes and text fields in kControlNames order, so a handler
    // can reach controls created after its own. Other kinds of control get no Open.
    for (const char* name : kControlNames) {
        QObject* control = findChild<QObject*>(QLatin1String(name));
        if (auto* label = qobject_cast<Label*>(control))
            emit label->Open(label);
        else if (auto* list = qobject_cast<ListBox*>(control))
            emit list->Open(list);
        else if (auto* field = qobject_cast<TextField*>(control))
            emit field->Open(field);
    }
}

WindowMain::~WindowMain()
{
    // The controls outlive this destructor (QWidget deletes them later):
    // no event of theirs may reach a handler of a half-destroyed window.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
}

void WindowMain::Layout()
{
    // setMenuBar makes the shared bar a child of this window, so the menu accessors below find
    // their items under menuWidget().
    setMenuBar(MainMenuBarInstance());

    setWindowTitle(QStringLiteral("NQ-42 Diagnostic tool"));
    // CustomizeWindowHint with only title, system menu, minimize and close leaves out a maximize
    // button, in keeping with the fixed size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    // The content area below the menu bar has a fixed size; the window
    // takes the size that it and the menu bar need and cannot be resized.
    auto* content = new QWidget(this);
    content->setFixedSize(kContentWidth, kContentHeight);
    setCentralWidget(content);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Enter and Return handling hangs on the content area itself, so it covers keys from every
    // control in it, tab pages included.
    new DefaultButtonKey(content);
}

void WindowMain::CreateControls()
{
    // Order matters: the second and third steps reach the tab pages through TabPanel1(), which
    // only the first step creates.
    CreateControls0();
    CreateControls1();
    CreateControls2();
}

void WindowMain::CreateControls0()
{
    QWidget* content = centralWidget();

    auto* canvas = newControl<Canvas>(content, "Canvas1", QRect(31, 46, 179, 73));
    // LogoPicture can return a null pixmap when the file is not found or cannot be loaded.
    canvas->SetBackdrop(LogoPicture());

    // The only timers made with Multiple are this one and TimerLog. Every other timer starts Off
    // and needs SetRunMode to run.
    auto* portListUpdater = newTimer<_wrapper_PortListUpdater>(this, "PortListUpdater", 500, Timer::RunModes::Multiple);
    connect(portListUpdater, &Timer::Action, this, &WindowMain::PortListUpdater_Action);

    auto* ports = newControl<QComboBox>(content, "SerialPortsPopupMenu", QRect(119, 21, 201, 20));
    // currentIndexChanged fires for every index change, including those made by code while filling
    // or clearing the list, not only for user choices.
    connect(ports, &QComboBox::currentIndexChanged, this, [this, ports] { SerialPortsPopupMenu_Change(ports); });

    newLabel(content, "Label1", QRect(43, 21, 75, 20), QStringLiteral("Serial Port"));

    QPushButton* connectButton = newButton(content, "ConnectButton", QRect(332, 21, 98, 20), QStringLiteral("Connect"));
    // The single default button of the content area, which DefaultButtonKey can press once it is
    // enabled.
    connectButton->setDefault(true);
    connectButton->setEnabled(false);
    connect(connectButton, &QPushButton::clicked, this, [this, connectButton] { ConnectButton_Action(connectButton); });

    auto* record = newControl<QCheckBox>(content, "CheckBoxLog", QRect(621, 22, 89, 20));
    record->setText(QStringLiteral("Record"));
    record->setChecked(false);
    record->setEnabled(false);
    record->setToolTip(QStringLiteral("Log the status at 1Hz in folder \\My Documents"));

    auto* timerLog = newTimer<_wrapper_TimerLog>(this, "TimerLog", 500, Timer::RunModes::Multiple);
    connect(timerLog, &Timer::Action, this, &WindowMain::TimerLog_Action);
    // Read and write timers with 400 ms and 600 ms periods, both idle until their run mode is set.
    auto* readTimer = newTimer<_wrapper_TimerLectEEPROM>(this, "TimerLectEEPROM", 400, Timer::RunModes::Off);
    connect(readTimer, &Timer::Action, this, &WindowMain::TimerLectEEPROM_Action);
    auto* writeTimer = newTimer<_wrapper_TimerEcrEEPROM>(this, "TimerEcrEEPROM", 600, Timer::RunModes::Off);
    connect(writeTimer, &Timer::Action, this, &WindowMain::TimerEcrEEPROM_Action);

    newLabel(content, "Firmware_label", QRect(300, 82, 364, 20), QStringLiteral("firmware version"));
    newLabel(content, "Serial_number_label", QRect(300, 61, 364, 20), QStringLiteral("Serial #"));

    // A 5500 ms timer, created Off.
    auto* tempoSettings = newTimer<_wrapper_TempoSettings>(this, "TempoSettings", 5500, Timer::RunModes::Off);
    connect(tempoSettings, &Timer::Action, this, &WindowMain::TempoSettings_Action);

    Label* drivers = newLabel(content, "Label3", QRect(442, 22, 117, 20), QStringLiteral("Download drivers"));
    setTextSize(drivers, 9);
    drivers->SetTextColor(QColor(0x00, 0x00, 0xFE));
    drivers->setAlignment(Qt::AlignCenter);
    drivers->setWordWrap(true);
    // Mouse-down goes through a hook rather than a signal, so the handler's return value can reach
    // the label. Enter and exit need no answer and are plain signals.
    drivers->SetMouseDownHook([this](Label* sender, int x, int y) { return Label3_MouseDown(sender, x, y); });
    connect(drivers, &Label::MouseEnter, this, &WindowMain::Label3_MouseEnter);
    connect(drivers, &Label::MouseExit, this, &WindowMain::Label3_MouseExit);

    auto* tabs = newControl<QTabWidget>(content, "TabPanel1", QRect(4, 119, 714, 625));
    // The placer exists before any page is added, so each page can be watched as it is created in
    // the loop below.
    auto* placer = new TabPagePlacer(tabs);
    for (const QString& name : {QStringLiteral("Status"), QStringLiteral("Settings"), QStringLiteral("Firmware"),
                                QStringLiteral("Raw Data")}) {
        auto* page = new QWidget;
        tabs->addTab(page, name);
        placer->Watch(page);
    }
    tabs->setCurrentIndex(kStatusTab);
    // The whole panel starts disabled, with all its pages and controls.
    tabs->setEnabled(false);

    QWidget* status = tabs->widget(kStatusTab);
    QWidget* settings = tabs->widget(kSettingsTab);

    // Captions run in 32 px steps from y 199. The rows at 294 and 326 are added at the end of this
    // method, between the current rows 263 and 358.
    newCaptionLabel(status, "LabelName_Uin", QRect(111, 199, 180, 34), QStringLiteral("Input Voltage [V]"));
    newCaptionLabel(status, "LabelName_Uout_1", QRect(111, 231, 180, 34), QStringLiteral("Output Voltage 1 [V]"));
    newCaptionLabel(status, "LabelName_Iout_1", QRect(111, 263, 180, 34), QStringLiteral("Output Current 1 [A]"));
    newCaptionLabel(status, "LabelName_Pout", QRect(111, 358, 180, 34), QStringLiteral("Power [W]"));
    newCaptionLabel(status, "LabelName_T", QRect(111, 390, 180, 34), QStringLiteral("Box temperature [\u00b0C]"));
    newCaptionLabel(status, "LabelName_RPM", QRect(111, 422, 180, 34), QStringLiteral("RPM"));
    // Value labels sit 4 px above their captions (195 against 199) and start at x 272, inside the
    // caption boxes, which end at 291.
    newValueLabel(status, "LabelValue_Uin", QRect(272, 195, 87, 34), QStringLiteral("00,00"));
    newValueLabel(status, "LabelValue_Uout_1", QRect(272, 227, 87, 34), QStringLiteral("0"));
    newValueLabel(status, "LabelValue_Iout_1", QRect(272, 259, 87, 34), QStringLiteral("0"));

    auto* valueTable = newControl<ListBox>(status, "Listbox1", QRect(401, 157, 307, 363));
    valueTable->setColumnCount(3);
    valueTable->SetHasHeading(true);
    // Three columns sharing the width: 50 %, 15 % and 35 %, for a total of 100 %.
    valueTable->SetColumnWidths(QStringLiteral("50%,15%,35%"));
    valueTable->setSelectionMode(QAbstractItemView::SingleSelection);
    // The value table starts hidden, yet its Open is still raised by the constructor's loop.
    valueTable->setVisible(false);
    connect(valueTable, &ListBox::Open, this, &WindowMain::Listbox1_Open);

    auto* settingsList = newControl<ListBox>(settings, "Listbox2", QRect(197, 157, 513, 475));
    settingsList->setColumnCount(9);
    settingsList->SetHasHeading(true);
    // Nine columns, of which only the third, eighth and ninth get a width: 65 %, 10 % and 25 %,
    // for a total of 100 %. The other six are given 0.
    settingsList->SetColumnWidths(QStringLiteral("0, 0, 65%,0,0,0,0,10%,25%"));
    settingsList->SetInitialValue(BuiltInParameterSet());
    // Several rows can be selected here, against one row in Listbox1.
    settingsList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(settingsList, &ListBox::Open, this, &WindowMain::Listbox2_Open);
    connect(settingsList, &ListBox::CellTextChange, this, &WindowMain::Listbox2_CellTextChange);
    // As with Label3, the cell-click handler's return value goes back through a hook that takes
    // the row, the column and the click position.
    settingsList->SetCellClickHook([this](ListBox* list, int row, int column, int x, int y) {
        return Listbox2_CellClick(list, row, column, x, y);
    });

    // The read and write buttons sit in one column at x 50, 32 px apart.
    QPushButton* readButton =
        newButton(settings, "PushButton_Read_EEPROM", QRect(50, 185, 112, 20), QStringLiteral("Read Settings"));
    connect(readButton, &QPushButton::clicked, this, [this, readButton] { PushButton_Read_EEPROM_Action(readButton); });
    QPushButton* writeButton =
        newButton(settings, "PushButton_Write_EEPROM", QRect(50, 217, 112, 20), QStringLiteral("Write Settings"));
    connect(writeButton, &QPushButton::clicked, this,
            [this, writeButton] { PushButton_Write_EEPROM_Action(writeButton); });

    // The last two Status captions and one value label are made here, and the other values in
    // CreateControls1. kControlNames lists them in this same order.
    newCaptionLabel(status, "LabelName_Uout_", QRect(111, 294, 180, 34), QStringLiteral("Output Voltage 2 [V]"));
    newCaptionLabel(status, "LabelName_Iout_2", QRect(111, 326, 180, 34), QStringLiteral("Output Current 2 [A]"));
    newValueLabel(status, "LabelValue_Iout_2", QRect(272, 322, 87, 34), QStringLiteral("0"));
}

void WindowMain::CreateControls1()
{
    // Each page is fetched through the cached TabPanel1() accessor by tab index, rather than kept
    // from CreateControls0.
    QTabWidget* tabs = TabPanel1();
    QWidget* status = tabs->widget(kStatusTab);
    QWidget* settings = tabs->widget(kSettingsTab);
    QWidget* firmware = tabs->widget(kFirmwareTab);
    QWidget* rawData = tabs->widget(kRawDataTab);

    newValueLabel(status, "LabelValue_Uout_2", QRect(272, 290, 87, 34), QStringLiteral("0"));
    newValueLabel(status, "LabelValue_RPM", QRect(272, 419, 87, 34), QStringLiteral("0"));
    newValueLabel(status, "LabelValue_T", QRect(272, 387, 87, 34), QStringLiteral("00,00"));
    newValueLabel(status, "LabelValue_Pout", QRect(272, 355, 87, 34), QStringLiteral("0"));

    // A 0 to 100 bar showing 50, hidden at start, under the Write Settings button.
    auto* progress = newControl<QProgressBar>(settings, "ProgressBar1", QRect(50, 245, 112, 20));
    progress->setMaximum(100);
    progress->setValue(50);
    progress->setVisible(false);

    auto* changeTrace = newControl<QTextEdit>(settings, "TextArea2", QRect(56, 281, 100, 100));
    // An editable text area, hidden at start.
    changeTrace->setReadOnly(false);
    setColors(changeTrace, QPalette::Base, Qt::white, Qt::black);
    changeTrace->setVisible(false);

    // The group box is a child of the Status page, but its bounds, like those of its members, are
    // content-area coordinates. placeAt subtracts the box's whole offset in the content area from
    // each member.
    auto* faults = newControl<QGroupBox>(status, "GroupBox1", QRect(17, 520, 686, 189));
    faults->setTitle(QStringLiteral("Warnings and Errors"));

    // Six indicators 23 px apart, from y 542 to 657, each with a hidden label at x 78 on the same
    // row. Oval_infoLED comes 22 px after the last one.
    newIndicator(faults, "Oval_def0", QRect(44, 542, 22, 22));
    newIndicator(faults, "Oval_def1", QRect(44, 565, 22, 22));
    newIndicator(faults, "Oval_def2", QRect(44, 588, 22, 22));
    newIndicator(faults, "Oval_def3", QRect(44, 611, 22, 22));
    newIndicator(faults, "Oval_def4", QRect(44, 634, 22, 22));
    newIndicator(faults, "Oval_def5", QRect(44, 657, 22, 22));
    // The labels are created in the order def0, def5 down to def1, as kControlNames lists them.
    newHiddenLabel(faults, "Label_def0", QRect(78, 542, 611, 20), QStringLiteral("def0"));
    newHiddenLabel(faults, "Label_def5", QRect(78, 657, 611, 20), QStringLiteral("def5"));
    newHiddenLabel(faults, "Label_def4", QRect(78, 634, 611, 20), QStringLiteral("def4"));
    newHiddenLabel(faults, "Label_def3", QRect(78, 611, 611, 20), QStringLiteral("def3"));
    newHiddenLabel(faults, "Label_def2", QRect(78, 588, 611, 20), QStringLiteral("def2"));
    newHiddenLabel(faults, "Label_def1", QRect(78, 565, 611, 20), QStringLiteral("def1"));
    newIndicator(faults, "Oval_infoLED", QRect(44, 679, 22, 22));
    newHiddenLabel(faults, "Label_infoLED", QRect(78, 679, 611, 20), QStringLiteral("def5"));

    Label* caution = newLabel(settings, "Label2", QRect(162, 644, 452, 90), kCautionText);
    caution->SetTextColor(QColor(0xFF, 0x00, 0x00));
    // Word wrap within the 452 by 90 box lets the four newline-separated lines break further where
    // they are too long.
    caution->setWordWrap(true);
    caution->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    QTextEdit* raw = newConsole(rawData, "TextArea1", QRect(4, 179, 714, 531));
    // The Raw Data console is handed to a writer together with the console period from nqmon. The
    // window keeps the writer in rawConsoleWriter_.
    rawConsoleWriter_ = new nqmon::ConsoleWriter(raw, nqmon::kConsolePeriodMs);

    Label* version = newLabel(status, "Label_Version", QRect(20, 713, 682, 31), QStringLiteral("Version"));
    setTextSize(version, 11);
    version->setAlignment(Qt::AlignCenter);
    // Centered and wrapped across 682 px at 11 px, in two lines of the 31 px box when needed.
    version->setWordWrap(true);
    connect(version, &Label::Open, this, &WindowMain::Label_Version_Open);

    // Kept in no variable; its click handler below finds it through its accessor.
    newButton(firmware, "PushButton_FW_Selection", QRect(87, 172, 136, 20), QStringLiteral("Firmware Selection"));
    QPushButton* programReset =
        newButton(firmware, "PushButton_FW_Program_reset", QRect(337, 214, 80, 20), QStringLiteral("Program"));
    // Also a default button, but hidden and disabled, so DefaultButtonKey skips it. Where two
    // buttons qualify, the first found wins.
    programReset->setDefault(true);
    programReset->setEnabled(false);
    programReset->setVisible(false);
    QPushButton* program = newButton(firmware, "PushButton_FW_Program", QRect(337, 246, 80, 20), QStringLiteral("Program"));
    program->setEnabled(false);
    // The sender is looked up by name each time the button is clicked.
    connect(PushButton_FW_Selection(), &QPushButton::clicked, this,
            [this] { PushButton_FW_Selection_Action(PushButton_FW_Selection()); });
    connect(program, &QPushButton::clicked, this, [this, program] { PushButton_FW_Program_Action(program); });
    newHiddenLabel(firmware, "Label_FW", QRect(87, 214, 238, 20), QStringLiteral("Program and reset settings to default"));
    newHiddenLabel(firmware, "Label_FW1", QRect(87, 246, 238, 20), QStringLiteral("Program without changing settings"));

    QTextEdit* output = newConsole(firmware, "OutputField", QRect(4, 309, 714, 406));
    // Turns off the macOS focus ring around the firmware console.
    output->setAttribute(Qt::WA_MacShowFocusRect, false);
}

void WindowMain::CreateControls2()
{
    QWidget* content = centralWidget();
    QWidget* firmware = TabPanel1()->widget(kFirmwareTab);

    auto* path = newControl<TextField>(firmware, "TextField_FW_Path", QRect(230, 171, 480, 22));
    path->setPlaceholderText(QStringLiteral("drop .hex file here"));
    // Read-only, so the path cannot be typed. A drop arrives through DropObject, and the text is
    // cut at 300 characters.
    path->setReadOnly(true);
    path->setMaxLength(300);
    path->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setColors(path, QPalette::Base, Qt::white, Qt::black);
    connect(path, &TextField::Open, this, &WindowMain::TextField_FW_Path_Open);
    connect(path, &TextField::DropObject, this, &WindowMain::TextField_FW_Path_DropObject);

    // Line settings (9600 bit/s, 8N1, no flow control) come with the kind.
    auto* connection = new _wrapper_SerialConnection1(this);
    connection->setObjectName(QStringLiteral("SerialConnection1"));
    connection->SetWindow(this);
    connect(connection, &SerialConnection::DataReceived, this, &WindowMain::SerialConnection1_DataReceived);
    connect(connection, &SerialConnection::Error, this, &WindowMain::SerialConnection1_Error);

    // A 100 ms timer, created Off.
    auto* shellWatch = newTimer<_wrapper_Timer_shell>(this, "Timer_shell", 100, Timer::RunModes::Off);
    connect(shellWatch, &Timer::Action, this, &WindowMain::Timer_shell_Action);

    Label* rate = newLabel(content, "LabelUSBBaudRate", QRect(576, 77, 114, 20), QStringLiteral("Baud Rate"));
    // 8 px italic text, right-aligned at the right edge, under the Record box.
    setTextSize(rate, 8, false, true);
    rate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* wheel = newControl<BusyWheel>(content, "ProgressWheel1", QRect(573, 16, 43, 32));
    // Hidden until shown by code, at the top right next to Connect.
    wheel->setVisible(false);

    // The last two timers, at 250 ms and 10 ms, are both created Off.
    auto* refresh = newTimer<_wrapper_Timer_Refresh_Data>(this, "Timer_Refresh_Data", 250, Timer::RunModes::Off);
    connect(refresh, &Timer::Action, this, &WindowMain::Timer_Refresh_Data_Action);

    auto* reception = newTimer<_wrapper_TimerReceptionRS232>(this, "TimerReceptionRS232", 10, Timer::RunModes::Off);
    connect(reception, &Timer::Action, this, &WindowMain::TimerReceptionRS232_Action);
}

// --- Control accessors -----------------------------------------------------

template <class Kind>
Kind* WindowMain::control(const char* name) const
{
    // A cache keyed by name and writable from const accessors. An entry is searched again when
    // empty, that is on first use or after its object was destroyed, since the QPointer then
    // clears itself.
    QPointer<QObject>& found = controlsByName_[name];
    if (!found) {
        // findChild searches all descendants, so controls on tab pages and inside the group box
        // are found. The first object with the name wins.
        found = findChild<QObject*>(QLatin1String(name));
        // A rename anywhere may move a name to another control: search afresh.
        if (found)
            connect(found.data(), &QObject::objectNameChanged, const_cast<WindowMain*>(this),
                    &WindowMain::forgetControls, Qt::UniqueConnection);
    }
    // qobject_cast yields nullptr when the object under this name is of another kind. That object
    // stays cached all the same.
    return qobject_cast<Kind*>(found.data());
}

// Each accessor returns nullptr when no object of that name and kind exists.
Canvas* WindowMain::Canvas1() const { return control<Canvas>("Canvas1"); }
// Timers are fetched as Timer, so each wrapper kind made by newTimer has to derive from it, as the
// Action connections already need.
Timer* WindowMain::PortListUpdater() const { return control<Timer>("PortListUpdater"); }
QComboBox* WindowMain::SerialPortsPopupMenu() const { return control<QComboBox>("SerialPortsPopupMenu"); }
Label* WindowMain::Label1() const { return control<Label>("Label1"); }
QPushButton* WindowMain::ConnectButton() const { return control<QPushButton>("ConnectButton"); }
QCheckBox* WindowMain::CheckBoxLog() const { return control<QCheckBox>("CheckBoxLog"); }
Timer* WindowMain::TimerLog() const { return control<Timer>("TimerLog"); }
Timer* WindowMain::TimerLectEEPROM() const { return control<Timer>("TimerLectEEPROM"); }
Timer* WindowMain::TimerEcrEEPROM() const { return control<Timer>("TimerEcrEEPROM"); }
Label* WindowMain::Firmware_label() const { return control<Label>("Firmware_label"); }
Label* WindowMain::Serial_number_label() const { return control<Label>("Serial_number_label"); }
Timer* WindowMain::TempoSettings() const { return control<Timer>("TempoSettings"); }
Label* WindowMain::Label3() const { return control<Label>("Label3"); }
QTabWidget* WindowMain::TabPanel1() const { return control<QTabWidget>("TabPanel1"); }
Label* WindowMain::LabelName_Uin() const { return control<Label>("LabelName_Uin"); }
Label* WindowMain::LabelName_Uout_1() const { return control<Label>("LabelName_Uout_1"); }
Label* WindowMain::LabelName_Iout_1() const { return control<Label>("LabelName_Iout_1"); }
Label* WindowMain::LabelName_Pout() const { return control<Label>("LabelName_Pout"); }
Label* WindowMain::LabelName_T() const { return control<Label>("LabelName_T"); }
Label* WindowMain::LabelName_RPM() const { return control<Label>("LabelName_RPM"); }
Label* WindowMain::LabelValue_Uin() const { return control<Label>("LabelValue_Uin"); }
Label* WindowMain::LabelValue_Uout_1() const { return control<Label>("LabelValue_Uout_1"); }
Label* WindowMain::LabelValue_Iout_1() const { return control<Label>("LabelValue_Iout_1"); }
ListBox* WindowMain::Listbox1() const { return control<ListBox>("Listbox1"); }
ListBox* WindowMain::Listbox2() const { return control<ListBox>("Listbox2"); }
QPushButton* WindowMain::PushButton_Read_EEPROM() const { return control<QPushButton>("PushButton_Read_EEPROM"); }
QPushButton* WindowMain::PushButton_Write_EEPROM() const { return control<QPushButton>("PushButton_Write_EEPROM"); }
Label* WindowMain::LabelName_Uout_() const { return control<Label>("LabelName_Uout_"); }
Label* WindowMain::LabelName_Iout_2() const { return control<Label>("LabelName_Iout_2"); }
Label* WindowMain::LabelValue_Iout_2() const { return control<Label>("LabelValue_Iout_2"); }
Label* WindowMain::LabelValue_Uout_2() const { return control<Label>("LabelValue_Uout_2"); }
Label* WindowMain::LabelValue_RPM() const { return control<Label>("LabelValue_RPM"); }
Label* WindowMain::LabelValue_T() const { return control<Label>("LabelValue_T"); }
Label* WindowMain::LabelValue_Pout() const { return control<Label>("LabelValue_Pout"); }
QProgressBar* WindowMain::ProgressBar1() const { return control<QProgressBar>("ProgressBar1"); }
QTextEdit* WindowMain::TextArea2() const { return control<QTextEdit>("TextArea2"); }
QGroupBox* WindowMain::GroupBox1() const { return control<QGroupBox>("GroupBox1"); }
Oval* WindowMain::Oval_def0() const { return control<Oval>("Oval_def0"); }
Oval* WindowMain::Oval_def1() const { return control<Oval>("Oval_def1"); }
Oval* WindowMain::Oval_def2() const { return control<Oval>("Oval_def2"); }
Oval* WindowMain::Oval_def3() const { return control<Oval>("Oval_def3"); }
Oval* WindowMain::Oval_def4() const { return control<Oval>("Oval_def4"); }
Oval* WindowMain::Oval_def5() const { return control<Oval>("Oval_def5"); }
Label* WindowMain::Label_def0() const { return control<Label>("Label_def0"); }
Label* WindowMain::Label_def5() const { return control<Label>("Label_def5"); }
Label* WindowMain::Label_def4() const { return control<Label>("Label_def4"); }
Label* WindowMain::Label_def3() const { return control<Label>("Label_def3"); }
Label* WindowMain::Label_def2() const { return control<Label>("Label_def2"); }
Label* WindowMain::Label_def1() const { return control<Label>("Label_def1"); }
Oval* WindowMain::Oval_infoLED() const { return control<Oval>("Oval_infoLED"); }
Label* WindowMain::Label_infoLED() const { return control<Label>("Label_infoLED"); }
Label* WindowMain::Label2() const { return control<Label>("Label2"); }
QTextEdit* WindowMain::TextArea1() const { return control<QTextEdit>("TextArea1"); }
Label* WindowMain::Label_Version() const { return control<Label>("Label_Version"); }
QPushButton* WindowMain::PushButton_FW_Selection() const { return control<QPushButton>("PushButton_FW_Selection"); }
QPushButton* WindowMain::PushButton_FW_Program_reset() const
{
    return control<QPushButton>("PushButton_FW_Program_reset");
}
QPushButton* WindowMain::PushButton_FW_Program() const { return control<QPushButton>("PushButton_FW_Program"); }
Label* WindowMain::Label_FW() const { return control<Label>("Label_FW"); }
Label* WindowMain::Label_FW1() const { return control<Label>("Label_FW1"); }
QTextEdit* WindowMain::OutputField() const { return control<QTextEdit>("OutputField"); }
TextField* WindowMain::TextField_FW_Path() const { return control<TextField>("TextField_FW_Path"); }
// Found by name like the widgets, although it is a plain child object of the window.
SerialConnection* WindowMain::SerialConnection1() const { return control<SerialConnection>("SerialConnection1"); }
Timer* WindowMain::Timer_shell() const { return control<Timer>("Timer_shell"); }
Label* WindowMain::LabelUSBBaudRate() const { return control<Label>("LabelUSBBaudRate"); }
BusyWheel* WindowMain::ProgressWheel1() const { return control<BusyWheel>("ProgressWheel1"); }
Timer* WindowMain::Timer_Refresh_Data() const { return control<Timer>("Timer_Refresh_Data"); }
Timer* WindowMain::TimerReceptionRS232() const { return control<Timer>("TimerReceptionRS232"); }

// --- Menu item accessors ---------------------------------------------------

namespace {

// One recursive search from the bar finds both menus, which are children of the bar, and actions,
// which are children of their menus. Returns nullptr when there is no menu widget.
template <class Kind>
Kind* menuItem(const QWidget* bar, const char* name)
{
    return bar ? bar->findChild<Kind*>(QLatin1String(name)) : nullptr;
}

}  // namespace

// menuWidget() is the shared bar installed by Layout.
QMenu* WindowMain::EditMenu() const { return menuItem<QMenu>(menuWidget(), "EditMenu"); }
QAction* WindowMain::EditSelectAll() const { return menuItem<QAction>(menuWidget(), "EditSelectAll"); }
QAction* WindowMain::EditSeparator2() const { return menuItem<QAction>(menuWidget(), "EditSeparator2"); }
QAction* WindowMain::EditClear() const { return menuItem<QAction>(menuWidget(), "EditClear"); }
QAction* WindowMain::EditPaste() const { return menuItem<QAction>(menuWidget(), "EditPaste"); }
QAction* WindowMain::EditCopy() const { return menuItem<QAction>(menuWidget(), "EditCopy"); }
QAction* WindowMain::EditCut() const { return menuItem<QAction>(menuWidget(), "EditCut"); }
QAction* WindowMain::EditSeparator1() const { return menuItem<QAction>(menuWidget(), "EditSeparator1"); }
QAction* WindowMain::EditUndo() const { return menuItem<QAction>(menuWidget(), "EditUndo"); }
QMenu* WindowMain::FileMenu() const { return menuItem<QMenu>(menuWidget(), "FileMenu"); }
QAction* WindowMain::FileQuit() const { return menuItem<QAction>(menuWidget(), "FileQuit"); }

// --- Closing ---------------------------------------------------------------

void WindowMain::Event_Close()
{
    // The connection is closed before the application is asked to quit, on every close of this
    // window.
    SerialConnection1()->Close();
    QCoreApplication::quit();
}

void WindowMain::closeEvent(QCloseEvent* event)
{
    // Event_Close runs before the base handler accepts the event. A window from MainWindowInstance
    // has WA_DeleteOnClose set, so it is then deleted.
    Event_Close();
    QMainWindow::closeEvent(event);
}
