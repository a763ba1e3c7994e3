// The main window as built: every control through its accessor and of its
// kind, the start states the handlers rely on, the window's own settings,
// the controls' bounds in the content area once shown, the menu bar and its
// Edit items, the settings list's built-in rows and the event bindings.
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

struct ControlRow {
    const char* name;
    QObject* (*get)(const WindowMain&);
    const QMetaObject* kind;
};

// The accessor's declared return type must be the kind itself.
#define CONTROL(Name, Kind)                                                                            \
    ControlRow                                                                                         \
    {                                                                                                  \
        #Name, [](const WindowMain& w) -> QObject* { return w.Name(); }, &Kind::staticMetaObject       \
    }
#define CHECK_KIND(Name, Kind) \
    static_assert(std::is_same_v<decltype(std::declval<const WindowMain&>().Name()), Kind*>, #Name);

// Every control in creation order with its kind.
const ControlRow kControls[] = {
    CONTROL(Canvas1, Canvas),
    CONTROL(PortListUpdater, Timer),
    CONTROL(SerialPortsPopupMenu, QComboBox),
    CONTROL(Label1, Label),
    CONTROL(ConnectButton, QPushButton),
    CONTROL(CheckBoxLog, QCheckBox),
    CONTROL(TimerLog, Timer),
    CONTROL(TimerLectEEPROM, Timer),
    CONTROL(TimerEcrEEPROM, Timer),
    CONTROL(Firmware_label, Label),
    CONTROL(Serial_number_label, Label),
    CONTROL(TempoSettings, Timer),
    CONTROL(Label3, Label),
    CONTROL(TabPanel1, QTabWidget),
    CONTROL(LabelName_Uin, Label),
    CONTROL(LabelName_Uout_1, Label),
    CONTROL(LabelName_Iout_1, Label),
    CONTROL(LabelName_Pout, Label),
    CONTROL(LabelName_T, Label),
    CONTROL(LabelName_RPM, Label),
    CONTROL(LabelValue_Uin, Label),
    CONTROL(LabelValue_Uout_1, Label),
    CONTROL(LabelValue_Iout_1, Label),
    CONTROL(Listbox1, ListBox),
    CONTROL(Listbox2, ListBox),
    CONTROL(PushButton_Read_EEPROM, QPushButton),
    CONTROL(PushButton_Write_EEPROM, QPushButton),
    CONTROL(LabelName_Uout_, Label),
    CONTROL(LabelName_Iout_2, Label),
    CONTROL(LabelValue_Iout_2, Label),
    CONTROL(LabelValue_Uout_2, Label),
    CONTROL(LabelValue_RPM, Label),
    CONTROL(LabelValue_T, Label),
    CONTROL(LabelValue_Pout, Label),
    CONTROL(ProgressBar1, QProgressBar),
    CONTROL(TextArea2, QTextEdit),
    CONTROL(GroupBox1, QGroupBox),
    CONTROL(Oval_def0, Oval),
    CONTROL(Oval_def1, Oval),
    CONTROL(Oval_def2, Oval),
    CONTROL(Oval_def3, Oval),
    CONTROL(Oval_def4, Oval),
    CONTROL(Oval_def5, Oval),
    CONTROL(Label_def0, Label),
    CONTROL(Label_def5, Label),
    CONTROL(Label_def4, Label),
    CONTROL(Label_def3, Label),
    CONTROL(Label_def2, Label),
    CONTROL(Label_def1, Label),
    CONTROL(Oval_infoLED, Oval),
    CONTROL(Label_infoLED, Label),
    CONTROL(Label2, Label),
    CONTROL(TextArea1, QTextEdit),
    CONTROL(Label_Version, Label),
    CONTROL(PushButton_FW_Selection, QPushButton),
    CONTROL(PushButton_FW_Program_reset, QPushButton),
    CONTROL(PushButton_FW_Program, QPushButton),
    CONTROL(Label_FW, Label),
    CONTROL(Label_FW1, Label),
    CONTROL(OutputField, QTextEdit),
    CONTROL(TextField_FW_Path, TextField),
    CONTROL(SerialConnection1, SerialConnection),
    CONTROL(Timer_shell, Timer),
    CONTROL(LabelUSBBaudRate, Label),
    CONTROL(ProgressWheel1, BusyWheel),
    CONTROL(Timer_Refresh_Data, Timer),
    CONTROL(TimerReceptionRS232, Timer),
};

CHECK_KIND(Canvas1, Canvas)
CHECK_KIND(Listbox2, ListBox)
CHECK_KIND(ProgressWheel1, BusyWheel)
CHECK_KIND(TextField_FW_Path, TextField)
CHECK_KIND(SerialConnection1, SerialConnection)
CHECK_KIND(TimerReceptionRS232, Timer)
CHECK_KIND(Oval_infoLED, Oval)

// The kinds that must stay distinct from one another.
const QMetaObject* const kKinds[] = {
    &Label::staticMetaObject,       &Timer::staticMetaObject,     &Oval::staticMetaObject,
    &QPushButton::staticMetaObject, &QTextEdit::staticMetaObject, &ListBox::staticMetaObject,
    &Canvas::staticMetaObject,      &QComboBox::staticMetaObject, &QCheckBox::staticMetaObject,
    &QTabWidget::staticMetaObject,  &QProgressBar::staticMetaObject, &QGroupBox::staticMetaObject,
    &TextField::staticMetaObject,   &SerialConnection::staticMetaObject, &BusyWheel::staticMetaObject,
};

QRect contentBounds(const WindowMain& window, const QWidget* control)
{
    return QRect(control->mapTo(window.centralWidget(), QPoint(0, 0)), control->size());
}

}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void accessorsReturnEveryControlOfItsKind_data();
    void accessorsReturnEveryControlOfItsKind();
    void sixtySevenControlsAreRegistered();
    void kindsAreDistinct();
    void lookupOfAnotherKindGivesNull();
    void timersAreWrapperObjectsLinkedToTheWindow_data();
    void timersAreWrapperObjectsLinkedToTheWindow();
    void startStates();
    void windowSettings();
    void boundsInContentAreaAfterShow_data();
    void boundsInContentAreaAfterShow();
    void tabPagesShowOnlyTheirControls();
    void styledControls();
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
    seam = std::make_unique<PortListSeam>();
    recorder = std::make_unique<MessageRecorder>();
    window = std::make_unique<WindowMain>();
}

void TestMainWindow::cleanup()
{
    window.reset();
    recorder.reset();
    seam.reset();
}

void TestMainWindow::accessorsReturnEveryControlOfItsKind_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(kControls)); ++i)
        QTest::newRow(kControls[i].name) << i;
}

void TestMainWindow::accessorsReturnEveryControlOfItsKind()
{
    QFETCH(int, row);
    const ControlRow& c = kControls[row];
    QObject* control = c.get(*window);
    QVERIFY(control);
    QCOMPARE(control->objectName(), QString::fromLatin1(c.name));
    QVERIFY2(control->metaObject()->inherits(c.kind), control->metaObject()->className());
    // Owned by the window, and the same object at every call.
    QObject* owner = control->parent();
    while (owner && owner != window.get())
        owner = owner->parent();
    QCOMPARE(owner, window.get());
    QCOMPARE(c.get(*window), control);
}

void TestMainWindow::sixtySevenControlsAreRegistered()
{
    QCOMPARE(int(std::size(kControls)), 67);
    QSet<QString> expected;
    for (const ControlRow& c : kControls)
        expected.insert(QString::fromLatin1(c.name));
    QCOMPARE(expected.size(), 67);

    // Every named object of the window outside the menu bar and Qt's own
    // objects (layouts, the tab bar's scroll buttons, "qt_" names) is a
    // control, and each name stands once.
    QStringList found;
    const QWidget* bar = window->menuWidget();
    auto inMenuBar = [bar](const QObject* object) {
        for (; object; object = object->parent())
            if (object == bar)
                return true;
        return false;
    };
    for (QObject* object : window->findChildren<QObject*>()) {
        const QString name = object->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || inMenuBar(object))
            continue;
        if (qobject_cast<QLayout*>(object) || qobject_cast<QTabBar*>(object->parent()))
            continue;
        found.append(name);
    }
    QVERIFY2(found.size() == 67, qPrintable(found.join(QLatin1Char(' '))));
    QCOMPARE(QSet<QString>(found.cbegin(), found.cend()), expected);
}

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
    QPushButton* button = window->ConnectButton();
    button->setObjectName(QStringLiteral("elsewhere"));
    QCOMPARE(window->ConnectButton(), nullptr);  // no control of that name

    // A label registered under the button's name is not a button.
    auto* impostor = new QLabel(window.get());
    impostor->setObjectName(QStringLiteral("ConnectButton"));
    QCOMPARE(window->ConnectButton(), nullptr);

    delete impostor;
    button->setObjectName(QStringLiteral("ConnectButton"));
    QCOMPARE(window->ConnectButton(), button);
}

void TestMainWindow::timersAreWrapperObjectsLinkedToTheWindow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("period");
    QTest::addColumn<bool>("running");

    QTest::newRow("PortListUpdater") << "PortListUpdater" << 500 << true;
    QTest::newRow("TimerLog") << "TimerLog" << 500 << true;
    QTest::newRow("TimerLectEEPROM") << "TimerLectEEPROM" << 400 << false;
    QTest::newRow("TimerEcrEEPROM") << "TimerEcrEEPROM" << 600 << false;
    QTest::newRow("TempoSettings") << "TempoSettings" << 5500 << false;
    QTest::newRow("Timer_shell") << "Timer_shell" << 100 << false;
    QTest::newRow("Timer_Refresh_Data") << "Timer_Refresh_Data" << 250 << false;
    QTest::newRow("TimerReceptionRS232") << "TimerReceptionRS232" << 10 << false;
}

void TestMainWindow::timersAreWrapperObjectsLinkedToTheWindow()
{
    QFETCH(QString, name);
    QFETCH(int, period);
    QFETCH(bool, running);

    Timer* timer = nullptr;
    for (const ControlRow& c : kControls)
        if (name == QLatin1String(c.name))
            timer = qobject_cast<Timer*>(c.get(*window));
    QVERIFY(timer);
    QCOMPARE(timer->parent(), window.get());
    QCOMPARE(timer->Period(), period);
    QVERIFY(timer->Enabled());
    QCOMPARE(timer->Running(), running);
    QCOMPARE(timer->RunMode(), running ? Timer::RunModes::Multiple : Timer::RunModes::Off);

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
    for (auto it = isOwnWrapper.cbegin(); it != isOwnWrapper.cend(); ++it)
        QCOMPARE(it.value(), it.key() == name);

    auto* linked = dynamic_cast<WindowChild<Timer>*>(timer);
    QVERIFY(linked);
    QCOMPARE(linked->Window(), window.get());
}

void TestMainWindow::startStates()
{
    SerialConnection* port = window->SerialConnection1();
    QVERIFY(!port->isOpen());
    QCOMPARE(port->baudRate(), 9600);
    QCOMPARE(port->dataBits(), QSerialPort::Data8);
    QCOMPARE(port->parity(), QSerialPort::NoParity);
    QCOMPARE(port->stopBits(), QSerialPort::OneStop);
    QCOMPARE(port->flowControl(), QSerialPort::NoFlowControl);
    auto* linked = dynamic_cast<WindowMain::_wrapper_SerialConnection1*>(port);
    QVERIFY(linked);
    QCOMPARE(linked->Window(), window.get());

    QCOMPARE(window->SerialPortsPopupMenu()->count(), 0);
    QVERIFY(window->SerialPortsPopupMenu()->isEnabled());
    QCOMPARE(window->ConnectButton()->text(), QStringLiteral("Connect"));
    QVERIFY(!window->ConnectButton()->isEnabled());
    QVERIFY(window->ConnectButton()->isDefault());
    QCOMPARE(window->CheckBoxLog()->text(), QStringLiteral("Record"));
    QVERIFY(!window->CheckBoxLog()->isEnabled());
    QVERIFY(!window->CheckBoxLog()->isChecked());
    QCOMPARE(window->CheckBoxLog()->toolTip(), QStringLiteral("Log the status at 1Hz in folder \\My Documents"));

    QTabWidget* tabs = window->TabPanel1();
    QVERIFY(!tabs->isEnabled());
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(tabs->count(), 4);
    const QStringList names = {"Status", "Settings", "Firmware", "Raw Data"};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(tabs->tabText(i), names.at(i));

    // Hidden at start (isHidden: hidden by the program, not merely unshown).
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             window->ProgressBar1(), window->ProgressWheel1(), window->Listbox1(), window->TextArea2(),
             window->Oval_def0(), window->Oval_def5(), window->Oval_infoLED(), window->Label_def0(),
             window->Label_infoLED(), window->PushButton_FW_Program_reset(), window->Label_FW(), window->Label_FW1()})
        QVERIFY2(hidden->isHidden(), qPrintable(hidden->objectName()));
    for (QWidget* shown : std::initializer_list<QWidget*>{window->Listbox2(), window->GroupBox1(),
                                                          window->TextArea1(), window->OutputField(),
                                                          window->Label_Version(), window->Canvas1()})
        QVERIFY2(!shown->isHidden(), qPrintable(shown->objectName()));
    // Controls on the tabs, disabled or not by themselves.
    QVERIFY(!window->PushButton_FW_Program()->isEnabledTo(tabs));
    QVERIFY(!window->PushButton_FW_Program_reset()->isEnabledTo(tabs));
    QVERIFY(window->PushButton_FW_Selection()->isEnabledTo(tabs));
    QVERIFY(window->Listbox2()->isEnabledTo(tabs));
    QCOMPARE(window->ProgressBar1()->maximum(), 100);
    QCOMPARE(window->ProgressBar1()->value(), 50);

    // Building the window ran no handler: no settings row is queued.
    QCOMPARE(window->Nbr_data_eeprom_to_write, 0);
    QCOMPARE(window->ProtocoleVersion, std::string("V2"));
}

void TestMainWindow::windowSettings()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    QCOMPARE(window->windowTitle(), QStringLiteral("NQ-42 Diagnostic tool"));
    QCOMPARE(window->centralWidget()->size(), QSize(722, 748));
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::WindowFullscreenButtonHint));
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowTitleHint);

    // Fixed size: the content area below the menu bar, nothing more.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QCOMPARE(window->size(), window->minimumSize());
    QVERIFY(window->menuWidget()->isVisible());
    QCOMPARE(window->centralWidget()->y(), window->menuWidget()->height());
    QCOMPARE(window->height(), window->menuWidget()->height() + 748);
    QCOMPARE(window->width(), 722);
    window->resize(900, 900);
    QCOMPARE(window->size(), window->minimumSize());

    QCOMPARE(window->menuWidget(), static_cast<QWidget*>(MainMenuBarInstance()));
}

void TestMainWindow::boundsInContentAreaAfterShow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("bounds");

    // On the window.
    QTest::newRow("Canvas1") << "Canvas1" << QRect(31, 46, 179, 73);
    QTest::newRow("SerialPortsPopupMenu") << "SerialPortsPopupMenu" << QRect(119, 21, 201, 20);
    QTest::newRow("ConnectButton") << "ConnectButton" << QRect(332, 21, 98, 20);
    QTest::newRow("CheckBoxLog") << "CheckBoxLog" << QRect(621, 22, 89, 20);
    QTest::newRow("TabPanel1") << "TabPanel1" << QRect(4, 119, 714, 625);
    QTest::newRow("LabelUSBBaudRate") << "LabelUSBBaudRate" << QRect(576, 77, 114, 20);
    QTest::newRow("ProgressWheel1") << "ProgressWheel1" << QRect(573, 16, 43, 32);
    // On the Status tab, and inside the group box there.
    QTest::newRow("LabelName_Uin") << "LabelName_Uin" << QRect(111, 199, 180, 34);
    QTest::newRow("LabelValue_Pout") << "LabelValue_Pout" << QRect(272, 355, 87, 34);
    QTest::newRow("Listbox1") << "Listbox1" << QRect(401, 157, 307, 363);
    QTest::newRow("GroupBox1") << "GroupBox1" << QRect(17, 520, 686, 189);
    QTest::newRow("Oval_def0") << "Oval_def0" << QRect(44, 542, 22, 22);
    QTest::newRow("Label_def1") << "Label_def1" << QRect(78, 565, 611, 20);
    QTest::newRow("Oval_infoLED") << "Oval_infoLED" << QRect(44, 679, 22, 22);
    QTest::newRow("Label_Version") << "Label_Version" << QRect(20, 713, 682, 31);
    // On the Settings, Firmware and Raw Data tabs.
    QTest::newRow("Listbox2") << "Listbox2" << QRect(197, 157, 513, 475);
    QTest::newRow("PushButton_Write_EEPROM") << "PushButton_Write_EEPROM" << QRect(50, 217, 112, 20);
    QTest::newRow("Label2") << "Label2" << QRect(162, 644, 452, 90);
    QTest::newRow("TextField_FW_Path") << "TextField_FW_Path" << QRect(230, 171, 480, 22);
    QTest::newRow("OutputField") << "OutputField" << QRect(4, 309, 714, 406);
    QTest::newRow("TextArea1") << "TextArea1" << QRect(4, 179, 714, 531);
}

void TestMainWindow::boundsInContentAreaAfterShow()
{
    QFETCH(QString, name);
    QFETCH(QRect, bounds);

    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto* control = window->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(contentBounds(*window, control), bounds);

    // The pages sit below the tab bar, so a control on a tab is not at its
    // bounds relative to its page.
    QWidget* page = window->TabPanel1()->widget(0);
    QVERIFY(page->mapTo(window->centralWidget(), QPoint()).y() > 119 + 10);

    // Selecting another tab moves nothing.
    for (int tab : {3, 1, 2, 0}) {
        window->TabPanel1()->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        QCOMPARE(contentBounds(*window, control), bounds);
    }
}

void TestMainWindow::tabPagesShowOnlyTheirControls()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTabWidget* tabs = window->TabPanel1();
    struct Expect {
        int tab;
        QWidget* control;
    };
    const Expect onTab[] = {{0, window->LabelName_Uin()}, {0, window->Oval_def0()->parentWidget()},
                            {1, window->Listbox2()},      {2, window->OutputField()},
                            {3, window->TextArea1()}};
    for (int selected = 0; selected < 4; ++selected) {
        tabs->setCurrentIndex(selected);
        QCoreApplication::processEvents();
        for (const Expect& e : onTab)
            QCOMPARE(e.control->isVisible(), e.tab == selected);
        QVERIFY(window->ConnectButton()->isVisible());  // outside the tabs
    }
    QCOMPARE(window->Oval_def0()->parentWidget(), static_cast<QWidget*>(window->GroupBox1()));
}

void TestMainWindow::styledControls()
{
    // Value labels: typewriter, bold, blue-grey, right-aligned; captions black.
    Label* value = window->LabelValue_Uin();
    QCOMPARE(value->text(), QStringLiteral("00,00"));
    QCOMPARE(window->LabelValue_T()->text(), QStringLiteral("00,00"));
    QCOMPARE(window->LabelValue_RPM()->text(), QStringLiteral("0"));
    QVERIFY(value->font().bold());
    QCOMPARE(value->font().family(), QStringLiteral("Lucida Sans Typewriter"));
    QCOMPARE(value->TextColor(), QColor(0x5A, 0x91, 0xA8));
    QVERIFY(value->alignment() & Qt::AlignRight);
    QCOMPARE(window->LabelName_T()->text(), QStringLiteral("Box temperature [\u00b0C]"));
    QCOMPARE(window->LabelName_Uin()->TextColor(), QColor(Qt::black));
    QVERIFY(window->LabelName_Uin()->font().pixelSize() > value->font().pixelSize() / 2);

    QCOMPARE(window->Label3()->text(), QStringLiteral("Download drivers"));
    QCOMPARE(window->Label3()->TextColor(), QColor(0x00, 0x00, 0xFE));
    QCOMPARE(window->Label2()->TextColor(), QColor(0xFF, 0x00, 0x00));
    QVERIFY(window->Label2()->text().startsWith(QStringLiteral("! CAUTION : change the settings at your own risk !")));
    QCOMPARE(window->Label2()->text().count(QLatin1Char('\n')), 3);
    QVERIFY(window->LabelUSBBaudRate()->font().italic());

    // Indicators: red fill, black border of 1.
    for (Oval* oval : {window->Oval_def0(), window->Oval_def3(), window->Oval_infoLED()}) {
        QCOMPARE(oval->FillColor(), QColor(0xFF, 0x66, 0x66));
        QCOMPARE(oval->BorderColor(), QColor(0, 0, 0));
        QCOMPARE(oval->BorderThickness(), 1);
    }

    // Consoles: read-only amber on black; the change trace is editable.
    for (QTextEdit* console : {window->TextArea1(), window->OutputField()}) {
        QVERIFY(console->isReadOnly());
        QCOMPARE(console->palette().color(QPalette::Base), QColor(0, 0, 0));
        QCOMPARE(console->palette().color(QPalette::Text), QColor(0xFF, 0xCC, 0x66));
        QCOMPARE(console->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(console->toPlainText().isEmpty());
    }
    QVERIFY(!window->TextArea2()->isReadOnly());

    TextField* path = window->TextField_FW_Path();
    QVERIFY(path->isReadOnly());
    QCOMPARE(path->maxLength(), 300);
    QCOMPARE(path->placeholderText(), QStringLiteral("drop .hex file here"));
    QVERIFY(path->alignment() & Qt::AlignRight);

    QCOMPARE(window->GroupBox1()->title(), QStringLiteral("Warnings and Errors"));
    QCOMPARE(window->PushButton_FW_Selection()->text(), QStringLiteral("Firmware Selection"));
    QCOMPARE(window->PushButton_Read_EEPROM()->text(), QStringLiteral("Read Settings"));
    QCOMPARE(window->Label_FW1()->text(), QStringLiteral("Program without changing settings"));
}

void TestMainWindow::menuTree()
{
    auto* bar = qobject_cast<QMenuBar*>(window->menuWidget());
    QVERIFY(qobject_cast<MainMenuBar*>(bar));
    QCOMPARE(MainMenuBarInstance(), bar);
    QCOMPARE(MainMenuBarInstance(), bar);  // no second bar

    const QList<QAction*> menus = bar->actions();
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
    QVERIFY(window->FileQuit()->shortcut().isEmpty());

    struct Item {
        QAction* action;
        const char* name;
        const char* caption;  // nullptr: separator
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
    QCOMPARE(actions.size(), int(std::size(editItems)));
    for (int i = 0; i < actions.size(); ++i) {
        const Item& item = editItems[i];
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
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    editor->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), editor);
    QApplication::clipboard()->setText(QStringLiteral("nothing yet"));

    window->EditSelectAll()->trigger();
    QCOMPARE(selected(), QStringLiteral("hello world"));
    window->EditCopy()->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("hello world"));
    window->EditCut()->trigger();
    QCOMPARE(text(), QString());
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("hello world"));
    window->EditPaste()->trigger();
    window->EditPaste()->trigger();
    QCOMPARE(text(), QStringLiteral("hello worldhello world"));
    window->EditUndo()->trigger();
    QVERIFY2(text() != QStringLiteral("hello worldhello world"), qPrintable(text()));
    QVERIFY(text().length() < 22);

    window->EditSelectAll()->trigger();
    window->EditClear()->trigger();
    QCOMPARE(text(), QString());
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("hello world"));  // delete does not copy
}

void TestMainWindow::readOnlyFieldIsNotCut()
{
    TextField* path = window->TextField_FW_Path();
    path->setText(QStringLiteral("/tmp/image.hex"));
    window->TabPanel1()->setEnabled(true);
    window->TabPanel1()->setCurrentIndex(2);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    path->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(path));
    QApplication::clipboard()->setText(QStringLiteral("pasted"));

    window->EditSelectAll()->trigger();
    QCOMPARE(path->selectedText(), QStringLiteral("/tmp/image.hex"));
    window->EditCut()->trigger();
    window->EditClear()->trigger();
    window->EditPaste()->trigger();
    QCOMPARE(path->text(), QStringLiteral("/tmp/image.hex"));
    window->EditCopy()->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("/tmp/image.hex"));
}

void TestMainWindow::enterPressesTheDefaultButton()
{
    window->TabPanel1()->setEnabled(true);
    window->TabPanel1()->setCurrentIndex(2);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QSignalSpy pressed(window->ConnectButton(), &QPushButton::clicked);

    // Disabled: Enter does nothing.
    QTest::keyClick(window->TextField_FW_Path(), Qt::Key_Return);
    QCOMPARE(pressed.count(), 0);

    // Enabled: Enter in a control that does not take it presses "Connect",
    // whose handler runs (no port chosen: the open fails and says so).
    window->ConnectButton()->setEnabled(true);
    QTest::keyClick(window->TextField_FW_Path(), Qt::Key_Return);
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(recorder->messages, QStringList{QStringLiteral("The serial connection could not be opened.")});
}

void TestMainWindow::settingsListHoldsTheBuiltInSet()
{
    ListBox* list = window->Listbox2();
    QCOMPARE(list->columnCount(), 9);
    QCOMPARE(list->rowCount(), 23);
    QVERIFY(list->HasHeading());
    const QStringList headings = {"Adresse", "Nom", "Description", "Min", "Max", "Defaut",
                                  QStringLiteral("Unit\u00e9"), "Value", "Real value"};
    for (int c = 0; c < 9; ++c)
        QCOMPARE(list->horizontalHeaderItem(c)->text(), headings.at(c));

    QCOMPARE(list->CellText(0, 0), QStringLiteral("29"));
    QCOMPARE(list->CellText(0, 2), QStringLiteral("No de s\u00e9rie du boitier"));
    QCOMPARE(list->CellText(3, 6), QStringLiteral("mA"));
    QCOMPARE(list->CellText(20, 0), QStringLiteral("62"));
    QCOMPARE(list->CellText(22, 0), QStringLiteral("62"));
    QCOMPARE(list->CellText(21, 0), QStringLiteral("98"));
    QCOMPARE(list->CellText(22, 6), QStringLiteral("0,1\u00b0C"));
    QCOMPARE(list->CellText(22, 7), QString());
    QCOMPARE(list->CellText(22, 8), QString());

    // Only description, value and real value show; hidden columns keep data.
    for (int c = 0; c < 9; ++c)
        QCOMPARE(list->isColumnHidden(c), !(c == 2 || c == 7 || c == 8));
    QCOMPARE(list->CellText(0, 1), QStringLiteral("SYS_NoEnsembleUS"));
    QCOMPARE(list->CellText(8, 5), QStringLiteral("5"));

    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->TabPanel1()->setCurrentIndex(1);
    QCoreApplication::processEvents();
    const int width = list->viewport()->width();
    QVERIFY(qAbs(list->columnWidth(2) - width * 65 / 100) <= 1);
    QVERIFY(qAbs(list->columnWidth(7) - width * 10 / 100) <= 1);
    QVERIFY(qAbs(list->columnWidth(8) - width * 25 / 100) <= 1);

    // The value table: three columns, headings on, its 42 rows added by its
    // open event.
    ListBox* table = window->Listbox1();
    QCOMPARE(table->columnCount(), 3);
    QCOMPARE(table->rowCount(), 42);
    QVERIFY(table->HasHeading());
    QCOMPARE(table->ColumnWidths(), QStringLiteral("50%,15%,35%"));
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
    emit updater->Action(updater);
    QCOMPARE(window->SerialPortsPopupMenu()->count(), 2);
    QCOMPARE(window->SerialPortsPopupMenu()->currentIndex(), 1);
    QVERIFY(window->ConnectButton()->isEnabled());

    // Bytes arriving -> SerialConnection1_DataReceived starts the reception
    // timer; its tick -> TimerReceptionRS232_Action stops it when nothing is
    // pending.
    SerialConnection* port = window->SerialConnection1();
    Timer* reception = window->TimerReceptionRS232();
    emit port->DataReceived(port);
    QCOMPARE(reception->RunMode(), Timer::RunModes::Multiple);
    emit reception->Action(reception);
    QCOMPARE(reception->RunMode(), Timer::RunModes::Off);

    // "Connect" pressed -> ConnectButton_Action tries the chosen port.
    window->ConnectButton()->click();
    QCOMPARE(recorder->messages, QStringList{QStringLiteral("The serial connection could not be opened.")});
}

int main(int argc, char** argv)
{
    std::unique_ptr<App> app(CreateAppObject(argc, argv));
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_main_window.moc"
