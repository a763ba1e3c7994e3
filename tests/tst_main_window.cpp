// The main window as built: the control table (every control through its
// accessor, of its kind, in its place, at its bounds, with its text, start
// state, font and style), the window's own settings, the stored settings the
// table does not show, the menu bar and its Edit items, the settings list's
// built-in rows and the event bindings.
#include "app/App.h"
#include "app/MainMenuBar.h"
#include "app/WindowMain.h"
#include "support/LinkTestHelpers.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLayout>
#include <QTabBar>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

#include <memory>
#include <type_traits>

namespace {

// Where a control sits: outside the tab panel, on one of its four tabs, in
// the group box on the Status tab, or nowhere (timers, the connection).
enum class Place { Window, Status, Settings, Firmware, RawData, GroupBox, NonVisual };

// What differs from shown and enabled at start; for timers their mode.
enum Start : unsigned {
    // Zero sets no flag. A visual row with Shown must be visible and enabled relative to its
    // parent. A timer row without Repeating must be stopped with run mode Off, because
    // controlTable reads only the Repeating bit for timers.
    Shown = 0,
    // Checked with isVisibleTo on the parent, so a control inside a disabled or unshown container
    // still counts as shown unless this bit is set. tabPagesShowOnlyTheirControls skips rows that
    // carry it.
    Hidden = 1u << 0,
    // Compared with isEnabledTo on the parent, so the tab panel starting disabled does not make
    // the controls on its pages count as disabled.
    Disabled = 1u << 1,
    // Only a set bit is tested: the control is cast to QAbstractButton and must be unchecked.
    // Without the bit, the checked state is not looked at.
    Unchecked = 1u << 2,
    // The timer must be running and in run mode Multiple at start; in the table only
    // PortListUpdater and TimerLog carry it.
    Repeating = 1u << 3,
    Off = 1u << 4,
    // controlTable requires this bit on every non-visual row that is not a Timer, then checks that
    // the connection is not open.
    Closed = 1u << 5,
};

// One control as the window is built with it.
struct ControlRow {
    // Also the objectName the accessor's control must carry, and the tag of the controlTable data
    // row; sixtySevenControlsAreRegistered collects these into the expected set.
    const char* name = nullptr;
    // Filled by the captureless lambda from ACCESSOR, which converts to this plain function
    // pointer, so rows stay constant data.
    QObject* (*get)(const WindowMain&) = nullptr;
    // Used with QMetaObject::inherits in controlTable, and compared by pointer with the kKinds
    // entries in kindsAreDistinct.
    const QMetaObject* kind = nullptr;
    // Decides the expected parent widget, the tab that must be selected before bounds are read,
    // and on which tab the control is visible.
    Place place = Place::NonVisual;
    // Position and size in the central widget's coordinates, read after the window is shown; an
    // empty rect for non-visual rows, which never reach that check.
    QRect bounds;
    const char* text = nullptr;  // nullptr: no text to check
    unsigned start = Shown;
    // Compared with Timer::Period; 0 for the serial connection, whose period is not read.
    int period = 0;              // timers, in ms

    // Compared with QFont::pixelSize, so a given size counts in pixels, not points.
    int fontSize = 0;            // 0: the platform's default font
    bool bold = false;
    bool italic = false;
    const char* family = nullptr;
    // The check runs for any value >= 0, so black (0x000000, which is 0) is still checked.
    int textColour = -1;         // 0xRRGGBB; -1: not given
    // Only the horizontal bits of the control's alignment are compared with this.
    Qt::Alignment alignment;     // empty: not given
    // Checked as wordWrap on the control cast to QLabel, so only label rows set it.
    bool multiLine = false;

    // Each builder returns an altered copy and leaves *this unchanged, so calls chain inside the
    // constant initializers of kControls, as in Visual(...).Font(9).Colour(0x0000FE).
    ControlRow Font(int size, bool isBold = false, bool isItalic = false) const
    {
        ControlRow row = *this;
        row.fontSize = size;
        row.bold = isBold;
        row.italic = isItalic;
        return row;
    }
    // Only the expected text colour changes; the font stays as before.
    ControlRow Colour(int rgb) const
    {
        ControlRow row = *this;
        row.textColour = rgb;
        return row;
    }
    // Expected horizontal alignment; a value that combines vertical bits would never match the
    // masked comparison.
    ControlRow Align(Qt::Alignment a) const
    {
        ControlRow row = *this;
        row.alignment = a;
        return row;
    }
    // Marks a label that must have word wrap turned on.
    ControlRow MultiLine() const
    {
        ControlRow row = *this;
        row.multiLine = true;
        return row;
    }
    // Caption labels: size 16, black text.
    ControlRow Caption() const { return Font(16).Colour(0x000000); }
    // Value labels: "Lucida Sans Typewriter" 24 bold, #5A91A8, right-aligned.
    ControlRow ValueStyle() const
    {
        // Font(24, true) leaves italic false. No builder sets the family, so it is assigned on the
        // copy directly.
        ControlRow row = Font(24, true).Colour(0x5A91A8).Align(Qt::AlignRight);
        row.family = "Lucida Sans Typewriter";
        return row;
    }
};

// The accessor's declared return type must be the kind itself.
#define ACCESSOR(Name, Kind)                                                                            \
    #Name, [](const WindowMain& w) -> QObject* {                                                       \
        static_assert(std::is_same_v<decltype(w.Name()), Kind*>, #Name " returns its kind");         \
        return w.Name();                                                                               \
    }, &Kind::staticMetaObject

// Fills the fields every row needs; the style fields keep their defaults (platform font, no
// colour, no alignment) until a builder call changes them.
ControlRow Visual(const char* name, QObject* (*get)(const WindowMain&), const QMetaObject* kind, Place place,
                   QRect bounds, const char* text = nullptr, unsigned start = Shown)
{
    ControlRow row;
    row.name = name;
    row.get = get;
    row.kind = kind;
    row.place = place;
    row.bounds = bounds;
    row.text = text;
    row.start = start;
    return row;
}

// Goes through Visual with Place::NonVisual, an empty rect and no text, then adds the period; the
// serial connection row leaves it at 0.
ControlRow NonVisual(const char* name, QObject* (*get)(const WindowMain&), const QMetaObject* kind,
                      unsigned start, int period = 0)
{
    ControlRow row = Visual(name, get, kind, Place::NonVisual, QRect(), nullptr, start);
    row.period = period;
    return row;
}

// Compared through textOf with Label2's text after fromUtf8, so line feeds and spacing must match
// exactly.
const char* const kCautionText =
    "! CAUTION : change the settings at your own risk !\n"
    "! OVERCHARGING a battery can lead to FIRE or explosion, make sure the settings are compatible with your "
    "batteries.\n"
    "! UNDERCHARGING can lead to prematured aging and sulfation.\n"
    "Please refer to battery datasheet to select the right voltage values.";

using P = Place;

// The 67 controls in creation order.
const ControlRow kControls[] = {
    Visual(ACCESSOR(Canvas1, Canvas), P::Window, {31, 46, 179, 73}),
    NonVisual(ACCESSOR(PortListUpdater, Timer), Repeating, 500),
    Visual(ACCESSOR(SerialPortsPopupMenu, QComboBox), P::Window, {119, 21, 201, 20}),
    Visual(ACCESSOR(Label1, Label), P::Window, {43, 21, 75, 20}, "Serial Port"),
    Visual(ACCESSOR(ConnectButton, QPushButton), P::Window, {332, 21, 98, 20}, "Connect", Disabled),
    Visual(ACCESSOR(CheckBoxLog, QCheckBox), P::Window, {621, 22, 89, 20}, "Record", Disabled | Unchecked),
    NonVisual(ACCESSOR(TimerLog, Timer), Repeating, 500),
    NonVisual(ACCESSOR(TimerLectEEPROM, Timer), Off, 400),
    NonVisual(ACCESSOR(TimerEcrEEPROM, Timer), Off, 600),
    Visual(ACCESSOR(Firmware_label, Label), P::Window, {300, 82, 364, 20}, "firmware version"),
    Visual(ACCESSOR(Serial_number_label, Label), P::Window, {300, 61, 364, 20}, "Serial #"),
    NonVisual(ACCESSOR(TempoSettings, Timer), Off, 5500),
    Visual(ACCESSOR(Label3, Label), P::Window, {442, 22, 117, 20}, "Download drivers")
        .Font(9).Colour(0x0000FE).Align(Qt::AlignHCenter).MultiLine(),
    Visual(ACCESSOR(TabPanel1, QTabWidget), P::Window, {4, 119, 714, 625}, nullptr, Disabled),
    Visual(ACCESSOR(LabelName_Uin, Label), P::Status, {111, 199, 180, 34}, "Input Voltage [V]").Caption(),
    Visual(ACCESSOR(LabelName_Uout_1, Label), P::Status, {111, 231, 180, 34}, "Output Voltage 1 [V]").Caption(),
    Visual(ACCESSOR(LabelName_Iout_1, Label), P::Status, {111, 263, 180, 34}, "Output Current 1 [A]").Caption(),
    Visual(ACCESSOR(LabelName_Pout, Label), P::Status, {111, 358, 180, 34}, "Power [W]").Caption(),
    Visual(ACCESSOR(LabelName_T, Label), P::Status, {111, 390, 180, 34}, "Box temperature [\u00b0C]").Caption(),
    Visual(ACCESSOR(LabelName_RPM, Label), P::Status, {111, 422, 180, 34}, "RPM").Caption(),
    Visual(ACCESSOR(LabelValue_Uin, Label), P::Status, {272, 195, 87, 34}, "00,00").ValueStyle(),
    Visual(ACCESSOR(LabelValue_Uout_1, Label), P::Status, {272, 227, 87, 34}, "0").ValueStyle(),
    Visual(ACCESSOR(LabelValue_Iout_1, Label), P::Status, {272, 259, 87, 34}, "0").ValueStyle(),
    Visual(ACCESSOR(Listbox1, ListBox), P::Status, {401, 157, 307, 363}, nullptr, Hidden),
    Visual(ACCESSOR(Listbox2, ListBox), P::Settings, {197, 157, 513, 475}),
    Visual(ACCESSOR(PushButton_Read_EEPROM, QPushButton), P::Settings, {50, 185, 112, 20}, "Read Settings"),
    Visual(ACCESSOR(PushButton_Write_EEPROM, QPushButton), P::Settings, {50, 217, 112, 20}, "Write Settings"),
    Visual(ACCESSOR(LabelName_Uout_, Label), P::Status, {111, 294, 180, 34}, "Output Voltage 2 [V]").Caption(),
    Visual(ACCESSOR(LabelName_Iout_2, Label), P::Status, {111, 326, 180, 34}, "Output Current 2 [A]").Caption(),
    Visual(ACCESSOR(LabelValue_Iout_2, Label), P::Status, {272, 322, 87, 34}, "0").ValueStyle(),
    Visual(ACCESSOR(LabelValue_Uout_2, Label), P::Status, {272, 290, 87, 34}, "0").ValueStyle(),
    Visual(ACCESSOR(LabelValue_RPM, Label), P::Status, {272, 419, 87, 34}, "0").ValueStyle(),
    Visual(ACCESSOR(LabelValue_T, Label), P::Status, {272, 387, 87, 34}, "00,00").ValueStyle(),
    Visual(ACCESSOR(LabelValue_Pout, Label), P::Status, {272, 355, 87, 34}, "0").ValueStyle(),
    Visual(ACCESSOR(ProgressBar1, QProgressBar), P::Settings, {50, 245, 112, 20}, nullptr, Hidden),
    Visual(ACCESSOR(TextArea2, QTextEdit), P::Settings, {56, 281, 100, 100}, "", Hidden).Colour(0x000000),
    Visual(ACCESSOR(GroupBox1, QGroupBox), P::Status, {17, 520, 686, 189}, "Warnings and Errors"),
    Visual(ACCESSOR(Oval_def0, Oval), P::GroupBox, {44, 542, 22, 22}, nullptr, Hidden),
    Visual(ACCESSOR(Oval_def1, Oval), P::GroupBox, {44, 565, 22, 22}, nullptr, Hidden),
    Visual(ACCESSOR(Oval_def2, Oval), P::GroupBox, {44, 588, 22, 22}, nullptr, Hidden),
    Visual(ACCESSOR(Oval_def3, Oval), P::GroupBox, {44, 611, 22, 22}, nullptr, Hidden),
    Visual(ACCESSOR(Oval_def4, Oval), P::GroupBox, {44, 634, 22, 22}, nullptr, Hidden),
    Visual(ACCESSOR(Oval_def5, Oval), P::GroupBox, {44, 657, 22, 22}, nullptr, Hidden),
    Visual(ACCESSOR(Label_def0, Label), P::GroupBox, {78, 542, 611, 20}, "def0", Hidden),
    Visual(ACCESSOR(Label_def5, Label), P::GroupBox, {78, 657, 611, 20}, "def5", Hidden),
    Visual(ACCESSOR(Label_def4, Label), P::GroupBox, {78, 634, 611, 20}, "def4", Hidden),
    Visual(ACCESSOR(Label_def3, Label), P::GroupBox, {78, 611, 611, 20}, "def3", Hidden),
    Visual(ACCESSOR(Label_def2, Label), P::GroupBox, {78, 588, 611, 20}, "def2", Hidden),
    Visual(ACCESSOR(Label_def1, Label), P::GroupBox, {78, 565, 611, 20}, "def1", Hidden),
    Visual(ACCESSOR(Oval_infoLED, Oval), P::GroupBox, {44, 679, 22, 22}, nullptr, Hidden),
    Visual(ACCESSOR(Label_infoLED, Label), P::GroupBox, {78, 679, 611, 20}, "def5", Hidden),
    Visual(ACCESSOR(Label2, Label), P::Settings, {162, 644, 452, 90}, kCautionText).Colour(0xFF0000).MultiLine(),
    Visual(ACCESSOR(TextArea1, QTextEdit), P::RawData, {4, 179, 714, 531}, "").Colour(0xFFCC66),
    // Its text is a placeholder that the label's open event replaces.
    Visual(ACCESSOR(Label_Version, Label), P::Status, {20, 713, 682, 31})
        .Font(11).Align(Qt::AlignHCenter).MultiLine(),
    Visual(ACCESSOR(PushButton_FW_Selection, QPushButton), P::Firmware, {87, 172, 136, 20}, "Firmware Selection"),
    Visual(ACCESSOR(PushButton_FW_Program_reset, QPushButton), P::Firmware, {337, 214, 80, 20}, "Program",
           Hidden | Disabled),
    Visual(ACCESSOR(PushButton_FW_Program, QPushButton), P::Firmware, {337, 246, 80, 20}, "Program", Disabled),
    Visual(ACCESSOR(Label_FW, Label), P::Firmware, {87, 214, 238, 20}, "Program and reset settings to default",
           Hidden),
    Visual(ACCESSOR(Label_FW1, Label), P::Firmware, {87, 246, 238, 20}, "Program without changing settings", Hidden),
    Visual(ACCESSOR(OutputField, QTextEdit), P::Firmware, {4, 309, 714, 406}, "").Colour(0xFFCC66),
    Visual(ACCESSOR(TextField_FW_Path, TextField), P::Firmware, {230, 171, 480, 22}, "")
        .Colour(0x000000).Align(Qt::AlignRight),
    NonVisual(ACCESSOR(SerialConnection1, SerialConnection), Closed),
    NonVisual(ACCESSOR(Timer_shell, Timer), Off, 100),
    Visual(ACCESSOR(LabelUSBBaudRate, Label), P::Window, {576, 77, 114, 20}, "Baud Rate")
        .Font(8, false, true).Align(Qt::AlignRight),
    Visual(ACCESSOR(ProgressWheel1, BusyWheel), P::Window, {573, 16, 43, 32}, nullptr, Hidden),
    NonVisual(ACCESSOR(Timer_Refresh_Data, Timer), Off, 250),
    NonVisual(ACCESSOR(TimerReceptionRS232, Timer), Off, 10),
};

// The kinds that must stay distinct from one another.
const QMetaObject* const kKinds[] = {
    &Label::staticMetaObject,       &Timer::staticMetaObject,     &Oval::staticMetaObject,
    &QPushButton::staticMetaObject, &QTextEdit::staticMetaObject, &ListBox::staticMetaObject,
    &Canvas::staticMetaObject,      &QComboBox::staticMetaObject, &QCheckBox::staticMetaObject,
    &QTabWidget::staticMetaObject,  &QProgressBar::staticMetaObject, &QGroupBox::staticMetaObject,
    &TextField::staticMetaObject,   &SerialConnection::staticMetaObject, &BusyWheel::staticMetaObject,
};

// Maps the control's top-left corner through all its parents (tab page, group box) to the central
// widget, so the menu bar's height never enters. For example, a control at (5, 5) on a page whose
// origin is at (4, 150) gives (9, 155).
QRect contentBounds(const WindowMain& window, const QWidget* control)
{
    return QRect(control->mapTo(window.centralWidget(), QPoint(0, 0)), control->size());
}

// The tab that shows a control of `place`; -1 outside the tab panel.
int tabOf(Place place)
{
    // The group box sits on the Status tab, so its members map to 0. Window and NonVisual fall to
    // -1. The indices follow the tab order checked in storedSettingsBesideTheTable.
    switch (place) {
    case Place::Status:
    case Place::GroupBox:
        return 0;
    case Place::Settings:
        return 1;
    case Place::Firmware:
        return 2;
    case Place::RawData:
        return 3;
    default:
        return -1;
    }
}

// Tries the text-bearing kinds in turn; QAbstractButton covers both the push buttons and the check
// box. The fallback string makes a row that gives text for another kind fail with a readable
// value.
QString textOf(const QObject* control)
{
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(control))
        return group->title();
    if (auto* area = qobject_cast<const QTextEdit*>(control))
        return area->toPlainText();
    if (auto* field = qobject_cast<const QLineEdit*>(control))
        return field->text();
    return QStringLiteral("<no text>");
}

// An empty alignment for other kinds, which fails any row that expects one.
Qt::Alignment alignmentOf(const QObject* control)
{
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->alignment();
    if (auto* field = qobject_cast<const QLineEdit*>(control))
        return field->alignment();
    return {};
}

// The program's Label reports its colour through TextColor. Every other widget is read from the
// palette's Text role, which is where the consoles' amber 0xFFCC66 is expected.
QColor textColourOf(const QWidget* control)
{
    if (auto* label = qobject_cast<const Label*>(control))
        return label->TextColor();
    return control->palette().color(QPalette::Text);
}

}  // namespace

// init builds a fresh window for each test function, so a changed tab, a renamed object or a shown
// window does not carry over to the next test.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlTable_data();
    void controlTable();
    void sixtySevenControlsAreRegistered();
    void kindsAreDistinct();
    void lookupOfAnotherKindGivesNull();
    void timersAreWrapperObjectsLinkedToTheWindow_data();
    void timersAreWrapperObjectsLinkedToTheWindow();
    void storedSettingsBesideTheTable();
    void windowSettings();
    void selectingATabMovesNothing();
    void tabPagesShowOnlyTheirControls();
    void menuTree();
    void editItemsEditTheFocusedControl_data();
    void editItemsEditTheFocusedControl();
    void readOnlyFieldIsNotCut();
    void enterPressesTheDefaultButton();
    void settingsListHoldsTheBuiltInSet();
    void boundHandlersRun();

private:
    // No real port may turn up while a test runs, and no box may block it.
    std::unique_ptr<PortListSeam> seam;
    std::unique_ptr<MessageRecorder> recorder;
    std::unique_ptr<WindowMain> window;
};

void TestMainWindow::init()
{
    // Made before the window and, in cleanup, torn down after it, so both exist for as long as the
    // window does.
    seam = std::make_unique<PortListSeam>();
    recorder = std::make_unique<MessageRecorder>();
    window = std::make_unique<WindowMain>();
}

void TestMainWindow::cleanup()
{
    // Reverse of the order in init: the window goes first.
    window.reset();
    recorder.reset();
    seam.reset();
}

// One data row per control, tagged by its name and carrying only its index; controlTable reads the
// rest from kControls.
void TestMainWindow::controlTable_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(kControls)); ++i)
        QTest::newRow(kControls[i].name) << i;
}

void TestMainWindow::controlTable()
{
    QFETCH(int, row);
    const ControlRow& c = kControls[row];

    // The accessor finds the control by its name, of its kind, owned by the
    // window, and the same object at every call.
    QObject* control = c.get(*window);
    // A null result means the window has no child of that name and kind;
    // lookupOfAnotherKindGivesNull shows both cases.
    QVERIFY(control);
    QCOMPARE(control->objectName(), QString::fromLatin1(c.name));
    // On failure the message names the actual class of the control.
    QVERIFY2(control->metaObject()->inherits(c.kind), control->metaObject()->className());
    // A second call must return the same pointer, so a lookup never makes a new object.
    QCOMPARE(c.get(*window), control);

    // Non-visual rows end here, after the ownership and state checks; the widget checks below do
    // not apply to them.
    if (c.place == Place::NonVisual) {
        // Owned by the window itself, not by the central widget as the visual controls are.
        QCOMPARE(control->parent(), window.get());
        if (auto* timer = qobject_cast<Timer*>(control)) {
            QCOMPARE(timer->Period(), c.period);
            QVERIFY(timer->Enabled());  // all stored enabled; the mode decides
            // Expected to run only for Repeating rows, each at the period given in its row.
            QCOMPARE(timer->Running(), bool(c.start & Repeating));
            QCOMPARE(timer->RunMode(), (c.start & Repeating) ? Timer::RunModes::Multiple : Timer::RunModes::Off);
        } else {
            // SerialConnection1 is the only non-visual row that is not a Timer; its row must carry
            // Closed.
            QVERIFY(c.start & Closed);
            QVERIFY(!qobject_cast<SerialConnection*>(control)->isOpen());
        }
        return;
    }

    // Every visual row must be a QWidget, or the test stops here.
    auto* widget = qobject_cast<QWidget*>(control);
    QVERIFY(widget);
    // Window-level controls sit on the central widget. Group box members sit on GroupBox1 rather
    // than on the Status page, and tab controls on the page widget at their tab's index.
    QWidget* expectedParent = window->centralWidget();
    if (c.place == Place::GroupBox)
        expectedParent = window->GroupBox1();
    else if (tabOf(c.place) >= 0)
        expectedParent = window->TabPanel1()->widget(tabOf(c.place));
    QCOMPARE(widget->parentWidget(), expectedParent);

    // Start state: hidden or disabled by the program itself, whatever its
    // container (the tab panel starts disabled).
    QCOMPARE(widget->isVisibleTo(widget->parentWidget()), !(c.start & Hidden));
    QCOMPARE(widget->isEnabledTo(widget->parentWidget()), !(c.start & Disabled));
    // Only rows of button kind set Unchecked, since the cast result is used directly.
    if (c.start & Unchecked)
        QVERIFY(!qobject_cast<QAbstractButton*>(widget)->isChecked());

    // A nullptr text skips the check; an empty string requires the control to start empty, as the
    // consoles do.
    if (c.text)
        QCOMPARE(textOf(widget), QString::fromUtf8(c.text));

    // Font: the exact size where one is given, else the platform's default.
    const QFont font = widget->font();
    // QApplication::font(widget) is the default font for that widget's class. When a font is set
    // in points, pixelSize is -1 on both sides, so the point sizes decide.
    const QFont platform = QApplication::font(widget);
    if (c.fontSize > 0) {
        QCOMPARE(font.pixelSize(), c.fontSize);
    } else {
        QCOMPARE(font.pixelSize(), platform.pixelSize());
        QCOMPARE(font.pointSizeF(), platform.pointSizeF());
    }
    // Compared for every row; both default to false, so an unexpected bold or italic font fails.
    QCOMPARE(font.bold(), c.bold);
    QCOMPARE(font.italic(), c.italic);
    if (c.family)
        QCOMPARE(font.family(), QString::fromLatin1(c.family));
    // QColor(QRgb) is fully opaque; 0x5A91A8, for example, is red 0x5A, green 0x91 and blue 0xA8.
    if (c.textColour >= 0)
        QCOMPARE(textColourOf(widget), QColor(QRgb(c.textColour)));
    // Masking drops the vertical bits, so a label aligned AlignRight | AlignVCenter still matches
    // AlignRight.
    if (c.alignment)
        QCOMPARE(alignmentOf(widget) & Qt::AlignHorizontal_Mask, c.alignment);
    if (c.multiLine)
        QVERIFY(qobject_cast<QLabel*>(widget)->wordWrap());

    // Bounds in the content area, once shown with the control's tab selected.
    if (tabOf(c.place) >= 0)
        window->TabPanel1()->setCurrentIndex(tabOf(c.place));
    // Geometry is settled only once the window is shown. processEvents then runs the pending
    // layout and resize events before the position is read.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCoreApplication::processEvents();
    QCOMPARE(contentBounds(*window, widget), c.bounds);
}

void TestMainWindow::sixtySevenControlsAreRegistered()
{
    // Three counts must agree: the table size, its distinct names, and the named children actually
    // found.
    QCOMPARE(int(std::size(kControls)), 67);
    QSet<QString> expected;
    for (const ControlRow& c : kControls)
        expected.insert(QString::fromLatin1(c.name));
    QCOMPARE(expected.size(), 67);

    // Every named object of the window outside the menu bar and Qt's own
    // objects (layouts, the tab bar's scroll buttons, "qt_" names) is a
    // control, and each name stands once.
    QStringList found;
    // The menus and actions in the bar have names of their own (FileMenu, EditCut and so on), so
    // the whole bar is left out.
    const QWidget* bar = window->menuWidget();
    // Walks up the parent chain; the bar itself also counts as inside.
    auto inMenuBar = [bar](const QObject* object) {
        for (; object; object = object->parent())
            if (object == bar)
                return true;
        return false;
    };
    // findChildren searches recursively, so controls on tab pages and in the group box are found
    // as well.
    for (QObject* object : window->findChildren<QObject*>()) {
        const QString name = object->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || inMenuBar(object))
            continue;
        // Layouts are skipped by type, and the tab bar's internal buttons by their parent.
        if (qobject_cast<QLayout*>(object) || qobject_cast<QTabBar*>(object->parent()))
            continue;
        found.append(name);
    }
    // On failure the message lists every name found, so an extra or missing one shows.
    QVERIFY2(found.size() == 67, qPrintable(found.join(QLatin1Char(' '))));
    // With 67 names found and a set equal to the 67 expected ones, no name can occur twice.
    QCOMPARE(QSet<QString>(found.cbegin(), found.cend()), expected);
}

// Every control is checked against all 15 kinds; inherits must hold for its own kind only. So no
// listed kind may inherit another listed kind for any control in the table.
void TestMainWindow::kindsAreDistinct()
{
    // A control of one kind never passes as another: the busy wheel is no
    // progress bar, the text field no text area, a timer no connection.
    for (const ControlRow& c : kControls) {
        QObject* control = c.get(*window);
        for (const QMetaObject* kind : kKinds)
            QCOMPARE(control->metaObject()->inherits(kind), kind == c.kind);
    }
}

void TestMainWindow::lookupOfAnotherKindGivesNull()
{
    // Kept so the same object can be renamed back and found again.
    QPushButton* button = window->ConnectButton();
    // Once renamed, no control is found under the accessor's name.
    button->setObjectName(QStringLiteral("elsewhere"));
    QCOMPARE(window->ConnectButton(), nullptr);  // no control of that name

    // A label registered under the button's name is not a button.
    auto* impostor = new QLabel(window.get());
    impostor->setObjectName(QStringLiteral("ConnectButton"));
    // Same name, wrong kind: the accessor returns null instead of handing back the label as a
    // button.
    QCOMPARE(window->ConnectButton(), nullptr);

    // Deleted before the button gets its name back, so only one object carries "ConnectButton".
    delete impostor;
    button->setObjectName(QStringLiteral("ConnectButton"));
    // The renamed object is found again, the same pointer as before.
    QCOMPARE(window->ConnectButton(), button);
}

void TestMainWindow::timersAreWrapperObjectsLinkedToTheWindow_data()
{
    QTest::addColumn<QString>("name");
    // The same eight timers as the Timer rows of kControls.
    for (const char* name : {"PortListUpdater", "TimerLog", "TimerLectEEPROM", "TimerEcrEEPROM", "TempoSettings",
                             "Timer_shell", "Timer_Refresh_Data", "TimerReceptionRS232"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestMainWindow::timersAreWrapperObjectsLinkedToTheWindow()
{
    QFETCH(QString, name);

    // findChild searches recursively by name and type; the test stops if no Timer has that name.
    auto* timer = window->findChild<Timer*>(name);
    QVERIFY(timer);

    // Each timer is its own wrapper class, linked back to the window.
    const QMap<QString, bool> isOwnWrapper = {
        {"PortListUpdater", dynamic_cast<WindowMain::_wrapper_PortListUpdater*>(timer) != nullptr},
        {"TimerLog", dynamic_cast<WindowMain::_wrapper_TimerLog*>(timer) != nullptr},
        {"TimerLectEEPROM", dynamic_cast<WindowMain::_wrapper_TimerLectEEPROM*>(timer) != nullptr},
        {"TimerEcrEEPROM", dynamic_cast<WindowMain::_wrapper_TimerEcrEEPROM*>(timer) != nullptr},
        {"TempoSettings", dynamic_cast<WindowMain::_wrapper_TempoSettings*>(timer) != nullptr},
        {"Timer_shell", dynamic_cast<WindowMain::_wrapper_Timer_shell*>(timer) != nullptr},
        {"Timer_Refresh_Data", dynamic_cast<WindowMain::_wrapper_Timer_Refresh_Data*>(timer) != nullptr},
        {"TimerReceptionRS232", dynamic_cast<WindowMain::_wrapper_TimerReceptionRS232*>(timer) != nullptr},
    };
    // Each entry is true only for its own name, so the timer is exactly one of the eight wrapper
    // classes.
    for (auto it = isOwnWrapper.cbegin(); it != isOwnWrapper.cend(); ++it)
        QCOMPARE(it.value(), it.key() == name);

    // The WindowChild<Timer> base gives back the owning window, which must be the one this test
    // built.
    auto* linked = dynamic_cast<WindowChild<Timer>*>(timer);
    QVERIFY(linked);
    QCOMPARE(linked->Window(), window.get());
}

void TestMainWindow::storedSettingsBesideTheTable()
{
    // The serial connection: the line settings, no port, linked to the window.
    SerialConnection* port = window->SerialConnection1();
    // The rate stored at build. After "Connect", the link tests expect 57600 bit/s, and 9600 only
    // after a fall-back.
    QCOMPARE(port->baudRate(), 9600);
    QCOMPARE(port->dataBits(), QSerialPort::Data8);
    QCOMPARE(port->parity(), QSerialPort::NoParity);
    QCOMPARE(port->stopBits(), QSerialPort::OneStop);
    QCOMPARE(port->flowControl(), QSerialPort::NoFlowControl);
    QVERIFY(port->portName().isEmpty());
    // The connection has its own wrapper class, and that wrapper links back to the window.
    auto* linked = dynamic_cast<WindowMain::_wrapper_SerialConnection1*>(port);
    QVERIFY(linked);
    QCOMPARE(linked->Window(), window.get());

    // No port list tick has run yet, so the chooser is empty with no selection (-1).
    QCOMPARE(window->SerialPortsPopupMenu()->count(), 0);
    QCOMPARE(window->SerialPortsPopupMenu()->currentIndex(), -1);
    // Two buttons are default at build; enterPressesTheDefaultButton relies on "Connect" taking
    // Enter.
    QVERIFY(window->ConnectButton()->isDefault());
    QVERIFY(window->PushButton_FW_Program_reset()->isDefault());
    QVERIFY(!window->PushButton_FW_Program()->isDefault());
    // The C++ literal holds a single backslash before "My Documents".
    QCOMPARE(window->CheckBoxLog()->toolTip(), QStringLiteral("Log the status at 1Hz in folder \\My Documents"));

    QTabWidget* tabs = window->TabPanel1();
    // Status is selected at start, and the tab names follow the indices used by tabOf.
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(tabs->count(), 4);
    const QStringList names = {"Status", "Settings", "Firmware", "Raw Data"};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(tabs->tabText(i), names.at(i));

    // Range and value are set even though the bar starts hidden.
    QCOMPARE(window->ProgressBar1()->maximum(), 100);
    QCOMPARE(window->ProgressBar1()->value(), 50);

    // Indicators: red fill, black border of 1.
    for (Oval* oval : {window->Oval_def0(), window->Oval_def1(), window->Oval_def2(), window->Oval_def3(),
                       window->Oval_def4(), window->Oval_def5(), window->Oval_infoLED()}) {
        QCOMPARE(oval->FillColor(), QColor(0xFF, 0x66, 0x66));
        QCOMPARE(oval->BorderColor(), QColor(0, 0, 0));
        QCOMPARE(oval->BorderThickness(), 1);
    }

    // Consoles: read-only amber on black, vertical scroll bar only; the
    // change trace is editable black on white.
    for (QTextEdit* console : {window->TextArea1(), window->OutputField()}) {
        // Both consoles: read-only with a black base. Their amber text colour is checked by their
        // rows in kControls.
        QVERIFY(console->isReadOnly());
        QCOMPARE(console->palette().color(QPalette::Base), QColor(0, 0, 0));
        QCOMPARE(console->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(console->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }
    // TextArea2, by contrast, stays editable and has a white base.
    QVERIFY(!window->TextArea2()->isReadOnly());
    QCOMPARE(window->TextArea2()->palette().color(QPalette::Base), QColor(Qt::white));

    TextField* path = window->TextField_FW_Path();
    // Read-only, which readOnlyFieldIsNotCut relies on.
    QVERIFY(path->isReadOnly());
    QCOMPARE(path->maxLength(), 300);
    QCOMPARE(path->placeholderText(), QStringLiteral("drop .hex file here"));
    QCOMPARE(path->palette().color(QPalette::Base), QColor(Qt::white));

    // Building the window ran no handler: no settings row is queued.
    QCOMPARE(window->Nbr_data_eeprom_to_write, 0);
    // The protocol version starts as "V2"; the link tests see it follow the frames that arrive.
    QCOMPARE(window->ProtocoleVersion, std::string("V2"));
}

void TestMainWindow::windowSettings()
{
    // Shown and exposed first, so the size constraints and menu bar are in effect before they are
    // read.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    QCOMPARE(window->windowTitle(), QStringLiteral("NQ-42 Diagnostic tool"));
    // The content area alone is 722 by 748 pixels.
    QCOMPARE(window->centralWidget()->size(), QSize(722, 748));
    const Qt::WindowFlags flags = window->windowFlags();
    // Maximize and full screen are off, while minimize, close and the title bar stay.
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::WindowFullscreenButtonHint));
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowTitleHint);

    // Fixed size: the content area below the menu bar, nothing more.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QCOMPARE(window->size(), window->minimumSize());
    QVERIFY(window->menuWidget()->isVisible());
    // The content area starts right under the menu bar, so the window's height is the bar's plus
    // 748.
    QCOMPARE(window->centralWidget()->y(), window->menuWidget()->height());
    QCOMPARE(window->height(), window->menuWidget()->height() + 748);
    QCOMPARE(window->width(), 722);
    // A resize to 900 by 900 is refused: the size stays at the minimum, which equals the maximum.
    window->resize(900, 900);
    QCOMPARE(window->size(), window->minimumSize());

    // The window's menu bar is the single instance that MainMenuBarInstance returns.
    QCOMPARE(window->menuWidget(), static_cast<QWidget*>(MainMenuBarInstance()));
}

void TestMainWindow::selectingATabMovesNothing()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    // The pages sit below the tab bar, so a control on a tab is not at its
    // bounds relative to its page.
    QWidget* page = window->TabPanel1()->widget(0);
    // 119 is the tab panel's top in the table. Pages start more than 10 pixels lower, below the
    // tab bar, so bounds are measured against the central widget, not the page.
    QVERIFY(page->mapTo(window->centralWidget(), QPoint()).y() > 119 + 10);

    // Revisits tabs and ends on 3 again, so switching back and forth must shift no control, not
    // just the first selection.
    for (int tab : {3, 1, 2, 0, 3}) {
        window->TabPanel1()->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        for (const ControlRow& c : kControls) {
            if (c.place == Place::NonVisual)
                continue;
            auto* widget = qobject_cast<QWidget*>(c.get(*window));
            // The message names the control and the tab selected when it moved.
            QVERIFY2(contentBounds(*window, widget) == c.bounds,
                     qPrintable(QStringLiteral("%1 with tab %2 selected").arg(QLatin1String(c.name)).arg(tab)));
        }
    }
}

void TestMainWindow::tabPagesShowOnlyTheirControls()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTabWidget* tabs = window->TabPanel1();
    for (int selected = 0; selected < 4; ++selected) {
        tabs->setCurrentIndex(selected);
        QCoreApplication::processEvents();
        for (const ControlRow& c : kControls) {
            // Controls hidden at start are skipped, since they are invisible on every tab.
            if (c.place == Place::NonVisual || (c.start & Hidden))
                continue;
            auto* widget = qobject_cast<QWidget*>(c.get(*window));
            const int tab = tabOf(c.place);
            // Visible exactly when outside the panel (-1) or on the selected tab, with group box
            // members counting as tab 0. The panel is disabled at start, but disabled pages still
            // show.
            QVERIFY2(widget->isVisible() == (tab < 0 || tab == selected),
                     qPrintable(QStringLiteral("%1 with tab %2 selected").arg(QLatin1String(c.name)).arg(selected)));
        }
    }
}

void TestMainWindow::menuTree()
{
    auto* bar = qobject_cast<QMenuBar*>(window->menuWidget());
    QVERIFY(qobject_cast<MainMenuBar*>(bar));
    QCOMPARE(MainMenuBarInstance(), bar);
    // A second call returns the same bar, so there is only one.
    QCOMPARE(MainMenuBarInstance(), bar);  // no second bar

    const QList<QAction*> menus = bar->actions();
    // Two top-level menus, File then Edit, each the window's own menu object.
    QCOMPARE(menus.size(), 2);
    QCOMPARE(menus.at(0)->menu(), window->FileMenu());
    QCOMPARE(menus.at(1)->menu(), window->EditMenu());
    QCOMPARE(window->FileMenu()->title(), QStringLiteral("&File"));
    QCOMPARE(window->EditMenu()->title(), QStringLiteral("&Edit"));
    QCOMPARE(window->FileMenu()->objectName(), QStringLiteral("FileMenu"));

    const QList<QAction*> fileItems = window->FileMenu()->actions();
    QCOMPARE(fileItems.size(), 1);
    QCOMPARE(fileItems.at(0), window->FileQuit());
    QCOMPARE(window->FileQuit()->text(), QStringLiteral("E&xit"));
    QCOMPARE(window->FileQuit()->menuRole(), QAction::QuitRole);
    // Unlike the Edit items, Exit has no key sequence.
    QVERIFY(window->FileQuit()->shortcut().isEmpty());

    struct Item {
        QAction* action;
        const char* name;
        const char* caption;  // nullptr: separator
        // An empty string makes an empty QKeySequence, so the separators and Delete must have no
        // shortcut.
        const char* shortcut;
    };
    const Item editItems[] = {
        {window->EditUndo(), "EditUndo", "&Undo", "Ctrl+Z"},
        {window->EditSeparator1(), "EditSeparator1", nullptr, ""},
        {window->EditCut(), "EditCut", "Cu&t", "Ctrl+X"},
        {window->EditCopy(), "EditCopy", "&Copy", "Ctrl+C"},
        {window->EditPaste(), "EditPaste", "&Paste", "Ctrl+V"},
        {window->EditClear(), "EditClear", "&Delete", ""},
        {window->EditSeparator2(), "EditSeparator2", nullptr, ""},
        {window->EditSelectAll(), "EditSelectAll", "Select &All", "Ctrl+A"},
    };
    const QList<QAction*> actions = window->EditMenu()->actions();
    // The counts must match before the loop indexes editItems by the menu's positions.
    QCOMPARE(actions.size(), int(std::size(editItems)));
    for (int i = 0; i < actions.size(); ++i) {
        const Item& item = editItems[i];
        // A null accessor result fails with the item's name rather than crashing in the checks
        // below.
        QVERIFY2(item.action, item.name);
        QCOMPARE(actions.at(i), item.action);
        QCOMPARE(item.action->objectName(), QString::fromLatin1(item.name));
        QCOMPARE(item.action->isSeparator(), item.caption == nullptr);
        if (item.caption)
            QCOMPARE(item.action->text(), QString::fromLatin1(item.caption));
        QCOMPARE(item.action->shortcut(), QKeySequence(QString::fromLatin1(item.shortcut)));
        QVERIFY(item.action->isVisible());
    }
}

void TestMainWindow::editItemsEditTheFocusedControl_data()
{
    QTest::addColumn<bool>("multiLine");
    QTest::newRow("line edit") << false;
    QTest::newRow("text edit") << true;
}

void TestMainWindow::editItemsEditTheFocusedControl()
{
    QFETCH(bool, multiLine);

    QWidget* editor = nullptr;
    std::function<QString()> text;
    std::function<QString()> selected;
    if (multiLine) {
        // A plain editor added at run time, not one of the window's controls, so the Edit items
        // are shown to act on whatever has focus.
        auto* area = new QTextEdit(window->centralWidget());
        area->setPlainText(QStringLiteral("hello world"));
        text = [area] { return area->toPlainText(); };
        selected = [area] { return area->textCursor().selectedText(); };
        editor = area;
    } else {
        auto* line = new QLineEdit(window->centralWidget());
        line->setText(QStringLiteral("hello world"));
        text = [line] { return line->text(); };
        selected = [line] { return line->selectedText(); };
        editor = line;
    }
    editor->setGeometry(10, 600, 200, 60);
    window->show();
    // The window must be active for setFocus to give real keyboard focus; the Edit actions act on
    // the focus widget.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    editor->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), editor);
    // The clipboard is seeded so that the Copy check sees a change.
    QApplication::clipboard()->setText(QStringLiteral("nothing yet"));

    window->EditSelectAll()->trigger();
    QCOMPARE(selected(), QStringLiteral("hello world"));
    window->EditCopy()->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("hello world"));
    // Cut empties the editor and keeps the copied text on the clipboard.
    window->EditCut()->trigger();
    QCOMPARE(text(), QString());
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("hello world"));
    window->EditPaste()->trigger();
    window->EditPaste()->trigger();
    // Two pastes of the 11-character text give 22 characters.
    QCOMPARE(text(), QStringLiteral("hello worldhello world"));
    window->EditUndo()->trigger();
    QVERIFY2(text() != QStringLiteral("hello worldhello world"), qPrintable(text()));
    // Only some undo step is required: a text different from the doubled one and shorter than 22
    // characters, not a particular state.
    QVERIFY(text().length() < 22);

    window->EditSelectAll()->trigger();
    // After select-all, Delete empties the editor.
    window->EditClear()->trigger();
    QCOMPARE(text(), QString());
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("hello world"));  // delete does not copy
}

void TestMainWindow::readOnlyFieldIsNotCut()
{
    TextField* path = window->TextField_FW_Path();
    path->setText(QStringLiteral("/tmp/image.hex"));
    // The panel starts disabled, and the Firmware tab must show, before the path field can take
    // focus.
    window->TabPanel1()->setEnabled(true);
    window->TabPanel1()->setCurrentIndex(WindowMain::kFirmwareTab);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    path->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(path));
    // Seeded so that a paste into the field would change its text visibly.
    QApplication::clipboard()->setText(QStringLiteral("pasted"));

    window->EditSelectAll()->trigger();
    QCOMPARE(path->selectedText(), QStringLiteral("/tmp/image.hex"));
    window->EditCut()->trigger();
    window->EditClear()->trigger();
    window->EditPaste()->trigger();
    // Cut, Delete and Paste all left the read-only text unchanged.
    QCOMPARE(path->text(), QStringLiteral("/tmp/image.hex"));
    window->EditCopy()->trigger();
    // Copy still works on a read-only field.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("/tmp/image.hex"));
}

void TestMainWindow::enterPressesTheDefaultButton()
{
    window->TabPanel1()->setEnabled(true);
    // The Firmware tab puts the path field on screen, so it can receive the key.
    window->TabPanel1()->setCurrentIndex(WindowMain::kFirmwareTab);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // Counts presses of "Connect", which starts disabled.
    QSignalSpy pressed(window->ConnectButton(), &QPushButton::clicked);

    // Disabled: Enter does nothing.
    QTest::keyClick(window->TextField_FW_Path(), Qt::Key_Return);
    // With "Connect" disabled, Return in the field presses nothing.
    QCOMPARE(pressed.count(), 0);

    // Enabled: Enter in a control that does not take it presses "Connect",
    // whose handler runs (no port chosen: the open fails and says so).
    window->ConnectButton()->setEnabled(true);
    QTest::keyClick(window->TextField_FW_Path(), Qt::Key_Return);
    QCOMPARE(pressed.count(), 1);
    // The recorder takes the message in place of a blocking box, so the test goes on.
    QCOMPARE(recorder->messages, QStringList{QStringLiteral("The serial connection could not be opened.")});
}

void TestMainWindow::settingsListHoldsTheBuiltInSet()
{
    ListBox* list = window->Listbox2();
    QCOMPARE(list->columnCount(), 9);
    // The 23 built-in rows exist from construction, before any settings are read.
    QCOMPARE(list->rowCount(), 23);
    QVERIFY(list->HasHeading());
    const QStringList headings = {"Adresse", "Nom", "Description", "Min", "Max", "Defaut",
                                  QStringLiteral("Unit\u00e9"), "Value", "Real value"};
    for (int c = 0; c < 9; ++c)
        QCOMPARE(list->horizontalHeaderItem(c)->text(), headings.at(c));

    QCOMPARE(list->CellText(0, 0), QStringLiteral("29"));
    QCOMPARE(list->CellText(0, 2), QStringLiteral("No de s\u00e9rie du boitier"));
    QCOMPARE(list->CellText(3, 6), QStringLiteral("mA"));
    // Rows 20 and 22 share address 62, so an address alone does not pick one row.
    QCOMPARE(list->CellText(20, 0), QStringLiteral("62"));
    QCOMPARE(list->CellText(22, 0), QStringLiteral("62"));
    QCOMPARE(list->CellText(21, 0), QStringLiteral("98"));
    QCOMPARE(list->CellText(22, 6), QStringLiteral("0,1\u00b0C"));
    // Value and real value of a built-in row start empty; only a read fills them.
    QCOMPARE(list->CellText(22, 7), QString());
    QCOMPARE(list->CellText(22, 8), QString());

    // Only description, value and real value show; hidden columns keep data.
    for (int c = 0; c < 9; ++c)
        QCOMPARE(list->isColumnHidden(c), !(c == 2 || c == 7 || c == 8));
    QCOMPARE(list->CellText(0, 1), QStringLiteral("SYS_NoEnsembleUS"));
    QCOMPARE(list->CellText(8, 5), QStringLiteral("5"));

    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Column widths follow the viewport's width, which is laid out only once the window is shown
    // and the Settings tab selected.
    window->TabPanel1()->setCurrentIndex(WindowMain::kSettingsTab);
    QCoreApplication::processEvents();
    const int width = list->viewport()->width();
    // 65, 10 and 25 percent of the viewport add up to its whole width, with 1 pixel allowed for
    // rounding. A 500-pixel viewport, for example, gives 325, 50 and 125.
    QVERIFY(qAbs(list->columnWidth(2) - width * 65 / 100) <= 1);
    QVERIFY(qAbs(list->columnWidth(7) - width * 10 / 100) <= 1);
    QVERIFY(qAbs(list->columnWidth(8) - width * 25 / 100) <= 1);

    // The value table: three columns, headings on, its 42 rows added by its
    // open event.
    ListBox* table = window->Listbox1();
    QCOMPARE(table->columnCount(), 3);
    // Listbox1 starts hidden, yet its open event has already added its 42 rows.
    QCOMPARE(table->rowCount(), 42);
    QVERIFY(table->HasHeading());
    QCOMPARE(table->ColumnWidths(), QStringLiteral("50%,15%,35%"));
    // The value table takes one row at a time; the settings list allows extended selection.
    QCOMPARE(table->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
}

void TestMainWindow::boundHandlersRun()
{
    // Port list tick -> PortListUpdater_Action fills the chooser, whose
    // change -> SerialPortsPopupMenu_Change enables "Connect".
    // Ports that cannot be opened.
    seam->set({QStringLiteral("COM3"), QStringLiteral("COM7")});
    Timer* updater = window->PortListUpdater();
    // The signal is emitted directly instead of waiting for the 500 ms period.
    emit updater->Action(updater);
    QCOMPARE(window->SerialPortsPopupMenu()->count(), 2);
    // With two ports listed, the second (index 1) ends up selected, and "Connect" becomes enabled.
    QCOMPARE(window->SerialPortsPopupMenu()->currentIndex(), 1);
    QVERIFY(window->ConnectButton()->isEnabled());

    // Bytes arriving -> SerialConnection1_DataReceived starts the reception
    // timer; its tick -> TimerReceptionRS232_Action stops it when nothing is
    // pending.
    SerialConnection* port = window->SerialConnection1();
    Timer* reception = window->TimerReceptionRS232();
    // Emitted without any bytes on the line; it only starts the reception timer in Multiple mode.
    emit port->DataReceived(port);
    QCOMPARE(reception->RunMode(), Timer::RunModes::Multiple);
    // The port is not open and nothing is pending, so the tick turns the timer Off.
    emit reception->Action(reception);
    QCOMPARE(reception->RunMode(), Timer::RunModes::Off);

    // "Connect" pressed -> ConnectButton_Action tries the chosen port.
    window->ConnectButton()->click();
    // The open of the chosen port fails, and exactly one message is recorded.
    QCOMPARE(recorder->messages, QStringList{QStringLiteral("The serial connection could not be opened.")});
}

int main(int argc, char** argv)
{
    // The program's own application object, made by CreateAppObject, replaces the one QTEST_MAIN
    // would make. It is created before the test object and deleted after qExec returns.
    std::unique_ptr<App> app(CreateAppObject(argc, argv));
    TestMainWindow test;
    // Runs every private slot of the test object with the command-line options, and returns the
    // number of failures as the exit code.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_main_window.moc"
