// The live monitoring handlers in the real window, driven directly: the value
// table's set-up, the Status tab refresh with its change-only writes, the raw
// view and its cap, the log timer with the watchdog and the status log in a
// temporary Documents folder, the version label and the driver link. The
// failure box that never stacks runs on the real log timer.
#include "app/App.h"
#include "app/MessageBox.h"
#include "app/Startup.h"
#include "app/WindowMain.h"
#include "link/ProgramClock.h"
#include "monitor/RawView.h"
#include "monitor/StatusLog.h"
#include "monitor/ValueTable.h"
#include "support/LinkTestHelpers.h"
#include "support/PaintCounter.h"
#include "support/TempHome.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Every failure box in failureBoxNeverStacks must carry exactly this text, so any change to the
// window's wording breaks that test.
const QString kLogFailed = QStringLiteral("Unable to write to Log file");

// Turns a UTF-8 literal into a QString, so the texts with the degree sign and accented letters
// compare character for character with what the window shows.
QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// Writes one value into every live-data field through its row index, rows 0 to kLiveDataRecordSize
// - 1. The tests use -1, the value the watchdog writes for missing data, and use 0 or 5 as
// ordinary readings.
void SetAllLive(DeviceDataModel& model, int64_t value)
{
    for (int row = 0; row < nqlink::kLiveDataRecordSize; ++row)
        nqlink::LiveDataRecordField(model, row) = value;
}

// Today's log file name for the port-list position `port`.
QString TodaysLogName(int port)
{
    // The number is the position in the port list, not a device name: with ttyS1 selected at index
    // 1, the name ends in _COM1.csv.
    return QDate::currentDate().toString(QStringLiteral("yyyy_MM_dd")) + QStringLiteral("_LogKelvane_COM")
        + QString::number(port) + QStringLiteral(".csv");
}

// Reads the whole file as UTF-8 and splits it at each newline. A file that cannot be opened gives
// one marker line instead of an empty list, so a size check fails and shows why, rather than
// seeing zero lines.
QStringList Lines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {QStringLiteral("<unreadable>")};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // A trailing newline leaves an empty last piece, and dropping it makes the count equal the
    // written lines: a header plus one row gives 2.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

}  // namespace

// Takes the addresses that the program asks the desktop to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Each URL handed over, in order, so two clicks show up as two entries.
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this slot by the name given to setUrlHandler, so the name and
    // signature must stay as they are.
    void open(const QUrl& url) { urls.append(url); }
};

// init builds a fresh window for each test and cleanup destroys it, so window fields and widget
// state never carry over between tests. The TempHome member lasts for the whole run and supplies
// the Documents folder that the status log writes into.
class TestMonitorWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void valueTableSetUp();
    void factoryMode();
    void refreshShowsTheModel_data();
    void refreshShowsTheModel();
    void noDataDisplayAndBack();
    void infoLedKeepsItsOvalForUnlistedBits();
    void refreshWritesOnlyChanges();
    void refreshTimerIsBound();

    void rawLineOnTop();
    void rawCapAfterAFrameLine();
    void consoleWritesKeepTheNewest_data();
    void consoleWritesKeepTheNewest();
    void shownConsoleTakesAPeriodsLinesInOneEdit_data();
    void shownConsoleTakesAPeriodsLinesInOneEdit();
    void hiddenConsoleTakesEachLineAtOnce();
    void shownConsoleRepaintsOncePerPeriod();

    void logTimerDoesNothingWhileClosed();
    void watchdogLimit();
    void statusLogFiles();
    void logHeaderModeWhicheverTab_data();
    void logHeaderModeWhicheverTab();
    void logFollowsTheDocumentsFolder();
    void failureBoxNeverStacks();

    void versionLabel();
    void driverLink();

private:
    // Both helpers put the window into the state the log timer acts on. startRecording builds on
    // pretendConnected and adds a port entry at index 0, so its log file ends in _COM0.csv.
    void pretendConnected();
    void startRecording();
    QString documents() const { return home.documents(); }
    QString todaysFile(int port) const { return documents() + QLatin1Char('/') + TodaysLogName(port); }

    TempHome home;
    std::unique_ptr<LinkWindowFixture> fixture;
    WindowMain* window = nullptr;
};

void TestMonitorWindow::initTestCase()
{
    // The user's Documents folder is home/Documents, made by the log itself.
    QVERIFY(home.valid());
}

void TestMonitorWindow::init()
{
    // French is the default locale for every test, so expected texts use a comma as the decimal
    // point unless a test switches the locale, as refreshShowsTheModel does for each data row.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // Both a Documents folder and a plain file of that name are removed, because
    // failureBoxNeverStacks leaves such a file behind. Each test starts with no Documents entry,
    // so a check that it does not exist shows that nothing was logged.
    QDir(documents()).removeRecursively();
    QFile::remove(documents());
    // The fixture owns the window. The raw pointer kept here is valid only until cleanup resets
    // the fixture.
    fixture = std::make_unique<LinkWindowFixture>();
    window = fixture->window.get();
}

void TestMonitorWindow::cleanup()
{
    // Destroying the fixture destroys the window, so the pointer is cleared straight after and
    // never points at a dead window.
    fixture.reset();
    window = nullptr;
}

void TestMonitorWindow::pretendConnected()
{
    // The log timer reads the connection state from the button's caption.
    window->ConnectButton()->setText(QStringLiteral("Disconnect"));
    // A fresh last-data time keeps the watchdog from marking every value missing on the first
    // tick.
    window->timeLastDataNQ = nqlink::ClockMilliseconds();
}

void TestMonitorWindow::startRecording()
{
    pretendConnected();
    // This entry is the port whose list position goes into the log file name.
    window->SerialPortsPopupMenu()->addItem(QStringLiteral("ttyS0"));
    // Ticking Record is what lets a connected log tick create the Documents folder and today's
    // file.
    window->CheckBoxLog()->setChecked(true);
}

void TestMonitorWindow::valueTableSetUp()
{
    // No Resources folder beside the test: end-user mode.
    ListBox* table = window->Listbox1();
    // In end-user mode the table is hidden but fully built: 42 rows of three columns, with
    // headings.
    QVERIFY(table->isHidden());
    QCOMPARE(table->rowCount(), 42);
    QCOMPARE(table->columnCount(), 3);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Nom"));
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral(" "));
    QCOMPARE(table->horizontalHeaderItem(2)->text(), Utf8(u8"Valeur R\u00e9elle"));
    QVERIFY(!table->horizontalHeader()->isHidden());
    QVERIFY(!table->isSortingEnabled());
    for (int row = 0; row < 42; ++row) {
        QCOMPARE(table->CellText(row, 0), nqmon::ValueRowName(row));
        QCOMPARE(table->CellText(row, 1), QString());
        QCOMPARE(table->CellText(row, 2), QString());
        // The two number columns are right aligned. The name column has no horizontal alignment
        // bits at all, so it keeps the default.
        QCOMPARE(table->item(row, 1)->textAlignment() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
        QCOMPARE(table->item(row, 2)->textAlignment() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
        QCOMPARE(table->item(row, 0)->textAlignment() & Qt::AlignHorizontal_Mask, 0);
    }
    // A click on a heading does not reorder the rows.
    QTest::mouseClick(table->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(table->horizontalHeader()->sectionPosition(0) + 5, 5));
    // The first and last names are checked after the click, so any sorting on the name column
    // would have moved them.
    QCOMPARE(table->CellText(0, 0), QStringLiteral("RPM hydro"));
    QCOMPARE(table->CellText(41, 0), QStringLiteral("Defaut alarme LED"));
}

void TestMonitorWindow::factoryMode()
{
    QTemporaryDir resources;
    QVERIFY(resources.isValid());
    // With the folder still empty, the check is false, and it is also false for an empty path.
    QVERIFY(!nqmon::FactoryFileExists(QDir::toNativeSeparators(resources.path())));
    QVERIFY(!nqmon::FactoryFileExists(QString()));
    // An empty eeprom_usine.txt is enough, since only its presence is checked.
    QFile factory(resources.filePath(QStringLiteral("eeprom_usine.txt")));
    QVERIFY(factory.open(QIODevice::WriteOnly));
    factory.close();
    QVERIFY(nqmon::FactoryFileExists(QDir::toNativeSeparators(resources.path())));

    QWidget parent;
    ListBox factoryTable(&parent);
    factoryTable.setColumnCount(3);
    factoryTable.setVisible(false);
    // The table starts hidden and the true flag shows it, while the rows are still built to 42.
    nqmon::SetUpValueTable(&factoryTable, true);
    QVERIFY(!factoryTable.isHidden());
    QCOMPARE(factoryTable.rowCount(), 42);
}

void TestMonitorWindow::refreshShowsTheModel_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QChar>("point");
    QTest::newRow("point") << QLocale(QLocale::English, QLocale::UnitedStates) << QChar('.');
    QTest::newRow("comma") << QLocale(QLocale::French, QLocale::France) << QChar(',');
}

void TestMonitorWindow::refreshShowsTheModel()
{
    QFETCH(QLocale, locale);
    QFETCH(QChar, point);
    QLocale::setDefault(locale);
    // Builds each expected text for the current locale. It is written with a point, and the point
    // is swapped for the locale's separator, so "151.5 [RPM]" becomes "151,5 [RPM]" in French.
    const auto p = [point](QString text) { return text.replace(QLatin1Char('.'), point); };

    window->SOU_FHydroUS = 101;
    window->SOU_VHydroUS = 512;
    window->SOU_VBusUL = 2999;
    window->SOU_PBusUS = 345;
    window->CHA_VChargeBatt1US = 13800;
    window->CHA_IChargeBatt1US = 10000;
    window->SYS_TBoitierUS = 253;
    // Each entry of the fault array drives one indicator. The 48 in entry 3 gives def3 two texts
    // and the 6 in entry 4 gives def4 two, while entry 0 holds 8 yet its indicator stays hidden
    // with an empty text.
    window->DEF_DefautUC = {8, 0, 0, 48, 6, 0};
    window->DEF_DefautAlarmeLedUC = 5;
    window->SYS_Version = 203;
    window->SYS_NoEnsembleUS = 42;
    // Called directly rather than through the refresh timer; refreshTimerIsBound checks that timer
    // separately.
    window->refreshData();

    ListBox* table = window->Listbox1();
    QCOMPARE(table->CellText(0, 1), QStringLiteral("101"));
    // Column 2 holds the scaled value with its unit. The expected texts show 101 at 1.5 giving
    // 151.5, 512 as 0.512 V, 345 as 3.45 W and 253 as 25.3 °C.
    QCOMPARE(table->CellText(0, 2), p(QStringLiteral("151.5 [RPM]")));
    QCOMPARE(table->CellText(1, 2), p(QStringLiteral("0.512 [V]")));
    QCOMPARE(table->CellText(7, 2), p(QStringLiteral("3.45 [W]")));
    QCOMPARE(table->CellText(26, 2), p(Utf8(u8"25.3 [\u00b0C]")));
    // Row 37 has no unit or scaling, so its raw and shown texts are the same.
    QCOMPARE(table->CellText(37, 1), QStringLiteral("48"));
    QCOMPARE(table->CellText(37, 2), QStringLiteral("48"));
    QCOMPARE(table->CellText(41, 2), QStringLiteral("5"));

    // A bus value of 2999 still reads 0.00; the label shows a voltage only from 3000 on, as the
    // last check in this test confirms.
    QCOMPARE(window->LabelValue_Uin()->text(), p(QStringLiteral("0.00")));
    QCOMPARE(window->LabelValue_Uout_1()->text(), p(QStringLiteral("13.80")));
    QCOMPARE(window->LabelValue_Iout_1()->text(), p(QStringLiteral("10.00")));
    QCOMPARE(window->LabelValue_Uout_2()->text(), p(QStringLiteral("0.00")));
    QCOMPARE(window->LabelValue_Iout_2()->text(), p(QStringLiteral("0.00")));
    // 138 matches 13.80 V times 10.00 A, not the bus power of 345 set above.
    QCOMPARE(window->LabelValue_Pout()->text(), QStringLiteral("138"));
    QCOMPARE(window->LabelValue_T()->text(), p(QStringLiteral("25.30")));
    // The RPM label reads 151 where the table shows 151.5, so the fraction is dropped rather than
    // rounded half up.
    QCOMPARE(window->LabelValue_RPM()->text(), QStringLiteral("151"));

    QVERIFY(window->Oval_def0()->isHidden());
    QCOMPARE(window->Label_def0()->text(), QString());
    QVERIFY(window->Oval_def1()->isHidden());
    QVERIFY(!window->Oval_def3()->isHidden());
    QCOMPARE(window->Oval_def3()->FillColor(), QColor(0xFF6666));
    QCOMPARE(window->Label_def3()->text(), QStringLiteral("BATT SHORTED ;BATT DEFECTIVE ;"));
    QVERIFY(!window->Oval_def4()->isHidden());
    QCOMPARE(window->Oval_def4()->FillColor(), QColor(0xFFCC66));
    QCOMPARE(window->Label_def4()->text(), QStringLiteral("OVER TEMPERATURE ;HYDROGENERATOR DEFAULT ;"));
    QVERIFY(!window->Oval_infoLED()->isHidden());
    QCOMPARE(window->Oval_infoLED()->FillColor(), QColor(0x66CCFF));
    QCOMPARE(window->Label_infoLED()->text(), QStringLiteral("ABS volt. reached; BRAKE ok; "));
    // The text labels stay hidden.
    QVERIFY(window->Label_def3()->isHidden());
    QVERIFY(window->Label_infoLED()->isHidden());

    // Version 203 shows as 2.03 followed by the protocol text, and serial number 42 is padded to
    // four digits.
    QCOMPARE(window->Firmware_label()->text(), QStringLiteral("NQ Firmware Version : 2.03 V2"));
    QCOMPARE(window->Serial_number_label()->text(), QStringLiteral("Serial number : NQ-42-0042"));

    // The input voltage appears at its threshold.
    window->SOU_VBusUL = 3000;
    window->refreshData();
    QCOMPARE(window->LabelValue_Uin()->text(), p(QStringLiteral("3.00")));
}

void TestMonitorWindow::noDataDisplayAndBack()
{
    window->SYS_Version = 45;
    window->SYS_NoEnsembleUS = 7;
    window->ProtocoleVersion = "V1";
    // With every field at -1, every display must cope with the no-data value at once.
    SetAllLive(*window, -1);
    window->refreshData();

    ListBox* table = window->Listbox1();
    for (int row = 0; row < 42; ++row)
        QCOMPARE(table->CellText(row, 1), QStringLiteral("-1"));
    // -1 goes through the same scaling as any reading: -1 × 1.5 gives -1,5, and row 11 gives
    // -0,010 with its three decimals.
    QCOMPARE(table->CellText(0, 2), QStringLiteral("-1,5 [RPM]"));
    QCOMPARE(table->CellText(11, 2), QStringLiteral("-0,010 [W]"));
    QCOMPARE(table->CellText(40, 2), QStringLiteral("-1"));

    Oval* const ovals[] = {window->Oval_def0(), window->Oval_def1(), window->Oval_def2(),
                           window->Oval_def3(), window->Oval_def4(), window->Oval_def5(),
                           window->Oval_infoLED()};
    // With -1 everywhere, all seven indicators light, including the info LED, which here takes
    // 0xFF6666 instead of the 0x66CCFF it shows in refreshShowsTheModel.
    const QColor colours[] = {0xFF6666, 0xFFCC66, 0xFFCC66, 0xFF6666, 0xFFCC66, 0xFF6666, 0xFF6666};
    for (int i = 0; i < 7; ++i) {
        QVERIFY2(!ovals[i]->isHidden(), qPrintable(ovals[i]->objectName()));
        QCOMPARE(ovals[i]->FillColor(), colours[i]);
    }
    QCOMPARE(window->LabelValue_Uin()->text(), QStringLiteral("0,00"));
    QCOMPARE(window->LabelValue_T()->text(), QStringLiteral("-0,10"));
    // RPM shows 0 and power shows 000 with no sign, while temperature and output voltage keep
    // theirs.
    QCOMPARE(window->LabelValue_RPM()->text(), QStringLiteral("0"));
    QCOMPARE(window->LabelValue_Pout()->text(), QStringLiteral("000"));
    QCOMPARE(window->LabelValue_Uout_1()->text(), QStringLiteral("-0,00"));
    QCOMPARE(window->Firmware_label()->text(), QStringLiteral("NQ Firmware Version : 4.45 V1"));
    QCOMPARE(window->Serial_number_label()->text(), QStringLiteral("Serial number : NQ-42-0007"));

    // Values come back: every indicator goes out again.
    SetAllLive(*window, 0);
    window->refreshData();
    for (Oval* oval : ovals)
        QVERIFY2(oval->isHidden(), qPrintable(oval->objectName()));
    QCOMPARE(window->Label_def5()->text(), QString());
    QCOMPARE(table->CellText(0, 2), QStringLiteral("0,0 [RPM]"));
}

void TestMonitorWindow::infoLedKeepsItsOvalForUnlistedBits()
{
    // Bit value 8 on its own lights the info LED.
    window->DEF_DefautAlarmeLedUC = 8;
    window->refreshData();
    QVERIFY(!window->Oval_infoLED()->isHidden());
    // Only bit 8: the text empties, the oval is neither hidden nor recoloured.
    window->DEF_DefautAlarmeLedUC = 256;
    window->refreshData();
    QVERIFY(!window->Oval_infoLED()->isHidden());
    // When only unlisted bits remain, the oval keeps the fill colour it had before.
    QCOMPARE(window->Oval_infoLED()->FillColor(), QColor(0xFF6666));
    QCOMPARE(window->Label_infoLED()->text(), QString());
    window->DEF_DefautAlarmeLedUC = 0;
    window->refreshData();
    QVERIFY(window->Oval_infoLED()->isHidden());
}

void TestMonitorWindow::refreshWritesOnlyChanges()
{
    window->SOU_VHydroUS = 512;
    // The first refresh fills the cells; counting starts after it, so only later writes are
    // counted.
    window->refreshData();

    ListBox* table = window->Listbox1();
    int cellWrites = 0;
    // The table model emits dataChanged for each cell written, so the counter equals the number of
    // cell writes.
    connect(table->model(), &QAbstractItemModel::dataChanged, this, [&cellWrites] { ++cellWrites; });
    window->refreshData();
    QCOMPARE(cellWrites, 0);

    // One value changes: its two cells are written, nothing else.
    window->SOU_VHydroUS = 513;
    window->refreshData();
    // The two cells are the raw column 1 and the scaled column 2 of row 1.
    QCOMPARE(cellWrites, 2);
    QCOMPARE(table->CellText(1, 2), QStringLiteral("0,513 [V]"));

    // A lit indicator whose state stays is not repainted.
    window->DEF_DefautUC[0] = 16;
    window->refreshData();
    // Paints happen only once the window is exposed. Processing events first flushes the paints
    // already queued by the earlier refresh, so the counter sees only what the last refresh
    // causes.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCoreApplication::processEvents();
    PaintCounter paints;
    window->Oval_def0()->installEventFilter(&paints);
    // This label stays at 0,00 through all these refreshes, so any paint of it would be needless.
    window->LabelValue_Uin()->installEventFilter(&paints);
    window->refreshData();
    QCoreApplication::processEvents();
    QCOMPARE(paints.count, 0);
}

void TestMonitorWindow::refreshTimerIsBound()
{
    window->SYS_NoEnsembleUS = 1234;
    Timer* refresh = window->Timer_Refresh_Data();
    // Emits the timer's Action signal by hand instead of waiting a period. The serial label
    // changing shows that the signal is connected to the refresh.
    emit refresh->Action(refresh);
    QCOMPARE(window->Serial_number_label()->text(), QStringLiteral("Serial number : NQ-42-1234"));
}

void TestMonitorWindow::rawLineOnTop()
{
    window->TabPanel1()->setCurrentIndex(WindowMain::kRawDataTab);
    // Each buffer entry is printed as three digits followed by two spaces, up to TrameBufferSize
    // entries.
    const int64_t frame[] = {78, 2, 0, 203, 10, 13};
    std::copy(std::begin(frame), std::end(frame), window->TrameBuffer.begin());
    window->TrameBufferSize = 6;
    // The age of the last data, about 1234 ms, ends the line after two underscores. Only its
    // leading digits are checked, because a millisecond may pass before the call.
    window->timeLastDataNQ = nqlink::ClockMilliseconds() - 1234;
    window->refreshDataRaw();
    window->RawConsoleWriter()->Flush();  // the shown console takes its lines once per period
    const QString first = window->TextArea1()->toPlainText();
    QVERIFY2(first.startsWith(QStringLiteral("078  002  000  203  010  013  __12")), qPrintable(first));
    QVERIFY(first.endsWith(QStringLiteral(" ms\n")));
    QCOMPARE(first.count(QLatin1Char('\n')), 1);

    // The newest line goes on top.
    window->TrameBuffer[0] = 29;
    window->refreshDataRaw();
    window->RawConsoleWriter()->Flush();
    const QString both = window->TextArea1()->toPlainText();
    QVERIFY(both.startsWith(QStringLiteral("029  002")));
    // The earlier line stays unchanged below the new one.
    QVERIFY(both.endsWith(first));
}

void TestMonitorWindow::rawCapAfterAFrameLine()
{
    QTextEdit* console = window->TextArea1();
    // 2990 old characters plus a new line longer than ten characters go past the 3000-character
    // cap.
    const QString old = QString(2990, QLatin1Char('x'));
    console->setPlainText(old);
    // Four entries of an all-zero buffer give a line that starts with 000 four times.
    window->TrameBuffer = {};
    window->TrameBufferSize = 4;
    window->timeLastDataNQ = nqlink::ClockMilliseconds();
    window->refreshDataRaw();
    const QString text = console->toPlainText();
    // Exactly 3000 characters remain: the new line whole on top, with the old text cut at its end.
    QCOMPARE(text.size(), 3000);
    QVERIFY(text.startsWith(QStringLiteral("000  000  000  000  __")));
    QVERIFY(text.endsWith(QLatin1Char('x')));
}

void TestMonitorWindow::consoleWritesKeepTheNewest_data()
{
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("line");
    const QString line = QStringLiteral("001  007  __000 ms\n");
    QString lines;
    // 104 lines of 29 characters make 3016, so adding the 19-character line crosses 3000 inside an
    // old line.
    while (lines.size() < 2990)
        lines += QStringLiteral("002  008  010  013  __000 ms\n");
    QTest::newRow("empty console") << QString() << line;
    QTest::newRow("below the cap") << QStringLiteral("a\nb\n") << line;
    QTest::newRow("crossing the cap inside a line") << lines << line;
    // Shaped so that line plus old text reaches exactly 3000 at the added newline (19 + 2980 + 1),
    // which leaves "tail" just past the cap.
    QTest::newRow("cut right after a line break") << lines.left(3000 - line.size() - 1) + QLatin1Char('\n') + "tail"
                                                  << line;
    const QString line40 = QString(39, QLatin1Char('n')) + QLatin1Char('\n');
    // A 40-character line on 2960 old characters makes exactly 3000, kept whole. With 2961 the
    // total is one over, so one old character is lost.
    QTest::newRow("exactly the cap stays") << QString(2960, QLatin1Char('o')) << line40;
    QTest::newRow("one past the cap") << QString(2961, QLatin1Char('o')) << line40;
    QTest::newRow("a long old text") << QString(9000, QLatin1Char('j')) << line;
    // The 3101-character line alone is longer than the cap, so only its first 3000 characters
    // remain and the old text is gone entirely.
    QTest::newRow("a line longer than the cap") << QStringLiteral("old\n") << QString(3100, QLatin1Char('k')) + '\n';
}

void TestMonitorWindow::consoleWritesKeepTheNewest()
{
    QFETCH(QString, old);
    QFETCH(QString, line);
    QTextEdit* console = window->TextArea1();
    console->setPlainText(old);
    // Writes straight into the given edit, without going through the window's periodic writer.
    nqmon::PrependToConsole(console, line);
    // The newest 3000 characters stay: the line first, then the start of the old text.
    QCOMPARE(console->toPlainText(), (line + old).left(3000));
    // Again on top of the result, as a stream of lines does.
    const QString before = console->toPlainText();
    nqmon::PrependToConsole(console, line);
    QCOMPARE(console->toPlainText(), (line + before).left(3000));
    // The writes add no undo steps, so a long stream of lines builds up no undo history.
    QCOMPARE(console->document()->availableUndoSteps(), 0);
}

void TestMonitorWindow::shownConsoleTakesAPeriodsLinesInOneEdit_data()
{
    QTest::addColumn<QString>("old");
    QTest::addColumn<int>("lineCount");
    QTest::newRow("empty console, three lines") << QString() << 3;
    // Five 39-character lines on 2900 old characters make 3095, so the last 95 old characters fall
    // off.
    QTest::newRow("crossing the cap") << QString(2900, QLatin1Char('o')) << 5;
    // More lines than the console keeps, waiting alone.
    QTest::newRow("more than the cap waits") << QStringLiteral("old\n") << 60;
}

void TestMonitorWindow::shownConsoleTakesAPeriodsLinesInOneEdit()
{
    QFETCH(QString, old);
    QFETCH(int, lineCount);
    // An enabled panel on the raw tab makes the console count as shown, so the writer holds lines
    // until its period ends instead of writing at once.
    window->TabPanel1()->setEnabled(true);
    window->TabPanel1()->setCurrentIndex(WindowMain::kRawDataTab);
    QTextEdit* console = window->TextArea1();
    QVERIFY(console->isVisible());
    console->setPlainText(old);
    int edits = 0;
    // contentsChange fires once for each document edit, so this counts how many edits the writer
    // makes.
    connect(console->document(), &QTextDocument::contentsChange, this, [&edits] { ++edits; });

    QStringList lines;
    for (int k = 0; k < lineCount; ++k) {
        // Each line goes to the front of the list, in the console's newest-on-top order, and the
        // numbers 000, 001 and so on make that order visible.
        lines.prepend(QStringLiteral("%1  008  001  244  010  013  __000 ms\n").arg(k, 3, 10, QLatin1Char('0')));
        window->PrependToRawConsole(lines.first());
    }
    // Without the event loop, the period has not ended: nothing shown yet.
    QCOMPARE(console->toPlainText(), old);
    QCOMPARE(edits, 0);

    // At the period's end, one edit gives what the lines put on top one by
    // one would give: the newest first, the newest 3000 characters.
    QTRY_COMPARE(console->toPlainText(), (lines.join(QString()) + old).left(3000));
    QCOMPARE(edits, 1);
    // After the flush, nothing is left waiting.
    QCOMPARE(window->RawConsoleWriter()->Waiting(), QString());
    QCOMPARE(console->document()->availableUndoSteps(), 0);
}

void TestMonitorWindow::hiddenConsoleTakesEachLineAtOnce()
{
    window->TabPanel1()->setEnabled(true);
    window->TabPanel1()->setCurrentIndex(WindowMain::kRawDataTab);
    QTextEdit* console = window->TextArea1();
    // The raw tab is still shown, so the line waits for the period.
    window->PrependToRawConsole(QStringLiteral("first\n"));
    QCOMPARE(console->toPlainText(), QString());

    // The user leaves the tab: the next line takes the waiting one along.
    window->TabPanel1()->setCurrentIndex(WindowMain::kStatusTab);
    window->PrependToRawConsole(QStringLiteral(" sending  : 029  000  010  013  \n"));
    QCOMPARE(console->toPlainText(), QStringLiteral(" sending  : 029  000  010  013  \nfirst\n"));
    window->PrependToRawConsole(QStringLiteral("third\n"));
    QCOMPARE(console->toPlainText(), QStringLiteral("third\n sending  : 029  000  010  013  \nfirst\n"));
    // With the tab hidden, each line is written at once and nothing waits.
    QCOMPARE(window->RawConsoleWriter()->Waiting(), QString());
}

void TestMonitorWindow::shownConsoleRepaintsOncePerPeriod()
{
    window->TabPanel1()->setEnabled(true);
    window->TabPanel1()->setCurrentIndex(WindowMain::kRawDataTab);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTextEdit* console = window->TextArea1();
    QCoreApplication::processEvents();
    // Counts paints of the console's viewport, where the text is drawn.
    PaintCounter paints(console->viewport());

    // A burst of frames, the event loop running after each as between the
    // reception ticks: a paint per frame would come with each.
    window->timeLastDataNQ = nqlink::ClockMilliseconds();
    window->TrameBufferSize = 4;
    QElapsedTimer burst;
    burst.start();
    // Ninety frames, each with a different first entry so that every line differs; the last one
    // starts with 089.
    for (int k = 0; k < 90; ++k) {
        window->TrameBuffer[0] = k;
        window->refreshDataRaw();
        QCoreApplication::processEvents();
    }
    const qint64 elapsed = burst.elapsed();

    // The newest frame shows within a period after the burst.
    QTRY_VERIFY(console->toPlainText().startsWith(QStringLiteral("089  000  000  000  __")));
    QTRY_VERIFY(paints.count >= 1);
    // At most one paint per period that the burst lasted, and one after it.
    QVERIFY2(paints.count <= elapsed / nqmon::kConsolePeriodMs + 2,
             qPrintable(QStringLiteral("%1 paints in %2 ms").arg(paints.count).arg(elapsed)));
}

void TestMonitorWindow::logTimerDoesNothingWhileClosed()
{
    // "Connect" showing: no watchdog and no log, even with "Record" ticked.
    SetAllLive(*window, 5);
    // A last-data time of 0 and Record ticked are both things the timer would act on if the link
    // were connected.
    window->timeLastDataNQ = 0;
    window->CheckBoxLog()->setChecked(true);
    QCOMPARE(window->ConnectButton()->text(), QStringLiteral("Connect"));
    emit window->TimerLog()->Action(window->TimerLog());
    // The value is unchanged and no Documents entry exists, so neither the watchdog nor the log
    // ran.
    QCOMPARE(window->SOU_FHydroUS, int64_t(5));
    QVERIFY(!QFileInfo::exists(documents()));
}

void TestMonitorWindow::watchdogLimit()
{
    pretendConnected();
    SetAllLive(*window, 5);
    window->SYS_Version = 203;

    // 1990 ms is just inside the 2000 ms limit, so the values stay.
    window->timeLastDataNQ = nqlink::ClockMilliseconds() - 1990;
    window->TimerLog_Action(window->TimerLog());
    QCOMPARE(window->SOU_FHydroUS, int64_t(5));

    // The silence goes past 2000 ms: every live value is marked missing.
    nqlink::AdvanceClockForTesting(20 * 1000);
    window->TimerLog_Action(window->TimerLog());
    for (int row = 0; row < 42; ++row)
        QCOMPARE(nqlink::LiveDataRecordField(*window, row), int64_t(-1));
    // SYS_Version lies outside the live record, so the watchdog leaves it at 203.
    QCOMPARE(window->SYS_Version, int64_t(203));
    // "Record" off: no file is touched.
    QVERIFY(!QFileInfo::exists(documents()));
}

void TestMonitorWindow::statusLogFiles()
{
    pretendConnected();
    window->SerialPortsPopupMenu()->addItems({QStringLiteral("ttyS0"), QStringLiteral("ttyS1")});
    // Index 1 is selected, so the file name ends in _COM1.csv.
    window->SerialPortsPopupMenu()->setCurrentIndex(1);
    window->SOU_FHydroUS = 100;
    window->SOU_VHydroUS = 512;
    // The log row shows 150,0 for a reading of 100, the same scaled text the table uses.
    window->refreshData();
    window->CheckBoxLog()->setChecked(true);

    // The first tick writes the header and a row. The second adds a row only if the time text has
    // changed, so the file holds 2 or 3 lines.
    emit window->TimerLog()->Action(window->TimerLog());
    emit window->TimerLog()->Action(window->TimerLog());
    const QStringList lines = Lines(todaysFile(1));
    QVERIFY2(lines.size() == 2 || lines.size() == 3, qPrintable(lines.join('\n')));  // a second may turn
    QVERIFY(lines.at(0).startsWith(QStringLiteral("  time  ; RPM hydro; data 1; data 2;")));
    QVERIFY(lines.at(0).contains(Utf8(u8"; Box temp (\u00b0C);")));
    const QStringList fields = lines.at(1).split(QLatin1Char(';'));
    // 44 fields: the time, 42 values, and an empty piece after the trailing semicolon.
    QCOMPARE(fields.size(), 44);
    QCOMPARE(QTime::fromString(fields.at(0), nqmon::LongTimeFormat()).isValid(), true);
    QCOMPARE(fields.at(1), QStringLiteral("150,0 "));
    QCOMPARE(fields.at(2), QStringLiteral("0,512 "));
    QCOMPARE(fields.at(3), QStringLiteral("0"));
    QCOMPARE(fields.at(42), QStringLiteral("0"));
    QCOMPARE(fields.at(43), QString());
    // The window keeps the time text of its last row, and this is what prevents a second row
    // within the same second.
    QCOMPARE(window->timeStampLastLog, fields.at(0));
}

void TestMonitorWindow::logHeaderModeWhicheverTab_data()
{
    QTest::addColumn<bool>("factory");  // the value table's own visibility switch
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("title0");
    QTest::addColumn<QString>("title26");
    const QString data0 = QStringLiteral(" data 0");
    const QString data26 = QStringLiteral(" data 26");
    QTest::newRow("factory, Status tab shown") << true << int(WindowMain::kStatusTab) << data0 << data26;
    QTest::newRow("factory, Raw Data tab shown") << true << int(WindowMain::kRawDataTab) << data0 << data26;
    QTest::newRow("factory, Settings tab shown") << true << int(WindowMain::kSettingsTab) << data0 << data26;
    QTest::newRow("end user, Raw Data tab shown") << false << int(WindowMain::kRawDataTab)
                                                  << QStringLiteral(" RPM hydro") << Utf8(u8" Box temp (\u00b0C)");
}

void TestMonitorWindow::logHeaderModeWhicheverTab()
{
    QFETCH(bool, factory);
    QFETCH(int, tab);
    QFETCH(QString, title0);
    QFETCH(QString, title26);
    ListBox* table = window->Listbox1();
    // Only the table's own visibility switch is set here. The factory rows on the Raw Data and
    // Settings tabs show that the header follows this switch, not whether the table is on screen.
    table->setVisible(factory);
    window->TabPanel1()->setCurrentIndex(tab);
    // On screen only in factory mode with the Status tab shown.
    QCOMPARE(table->isVisible(), factory && tab == WindowMain::kStatusTab);

    startRecording();
    emit window->TimerLog()->Action(window->TimerLog());
    const QStringList lines = Lines(todaysFile(0));
    // A header plus one row.
    QCOMPARE(lines.size(), 2);
    const QStringList titles = lines.at(0).split(QLatin1Char(';'));
    QCOMPARE(titles.size(), 44);
    QCOMPARE(titles.at(0), QStringLiteral("  time  "));
    QCOMPARE(titles.at(1), title0);
    // Title 27 is value 26, shifted by one for the time column.
    QCOMPARE(titles.at(27), title26);
    QCOMPARE(titles.at(42), QStringLiteral(" data 41"));
}

void TestMonitorWindow::logFollowsTheDocumentsFolder()
{
    startRecording();
    emit window->TimerLog()->Action(window->TimerLog());
    QCOMPARE(Lines(todaysFile(0)).size(), 2);

    // The home folder moves between two ticks: the next tick writes into the
    // new Documents folder, a new file with its header.
    const QByteArray homeBefore = qgetenv("HOME");
    // Puts HOME back even if a check fails, so later tests see the original Documents folder.
    const auto restoreHome = qScopeGuard([&homeBefore] { qputenv("HOME", homeBefore); });
    const QString movedHome = home.path() + QStringLiteral("/moved");
    qputenv("HOME", movedHome.toLocal8Bit());
    const QString movedDocuments = movedHome + QStringLiteral("/Documents");
    // Confirms that QStandardPaths derives Documents from HOME here before the test relies on it.
    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), movedDocuments);
    window->timeStampLastLog = QStringLiteral("00:00:00");  // a row even within the same second
    emit window->TimerLog()->Action(window->TimerLog());

    const QStringList moved = Lines(movedDocuments + QLatin1Char('/') + TodaysLogName(0));
    QCOMPARE(moved.size(), 2);
    QVERIFY(moved.at(0).startsWith(QStringLiteral("  time  ; RPM hydro;")));
    QCOMPARE(moved.at(1).split(QLatin1Char(';')).size(), 44);
    // The first file keeps its two lines, so nothing was written into the old folder.
    QCOMPARE(Lines(todaysFile(0)).size(), 2);
}

void TestMonitorWindow::failureBoxNeverStacks()
{
    startRecording();
    // Unticking Record at the end stops further failing ticks from calling the handler after its
    // captured locals are gone.
    const auto stopRecording = qScopeGuard([this] { window->CheckBoxLog()->setChecked(false); });
    {
        QFile blocker(documents());  // a file where the folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    // A shorter beat of the same timer keeps the test quick.
    Timer* timer = window->TimerLog();
    // A 40 ms period for the same timer.
    timer->SetPeriod(40);

    // The box runs a nested event loop, as a modal box does, until the log
    // timer has ticked three times by itself, each tick failing again.
    constexpr int kTicksWhileOpen = 3;
    int ticks = 0;
    int ticksAtOpen = 0;
    QEventLoop* boxLoop = nullptr;
    QObject ticking;
    // Counts every tick, and quits the open box's loop once three ticks have passed since it
    // opened.
    connect(timer, &Timer::Action, &ticking, [&] {
        ++ticks;
        if (boxLoop && ticks - ticksAtOpen >= kTicksWhileOpen)
            boxLoop->quit();
    });
    int open = 0;
    int deepest = 0;
    QStringList shown;
    QList<int> ticksOpen;    // ticks while each box was open
    QList<int> shownClosing; // boxes shown so far when each box closed
    // Stands in for the message box. open tracks nesting, so a deepest value above 1 would mean a
    // box was shown while another was still open.
    SetMessageBoxHandlerForTesting([&](const QString& text) {
        shown.append(text);
        deepest = std::max(deepest, ++open);
        // Only the outermost box runs a loop; a nested call would just count and return.
        if (open == 1) {
            QEventLoop loop;
            boxLoop = &loop;
            ticksAtOpen = ticks;
            // Quits after 10 s even if ticks stop, so the test cannot hang.
            QTimer::singleShot(10000, &loop, &QEventLoop::quit);
            loop.exec();
            boxLoop = nullptr;
            ticksOpen.append(ticks - ticksAtOpen);
            shownClosing.append(int(shown.size()));
        }
        --open;
    });

    // One box while the first is open; once it is closed, a later failing
    // tick shows one again.
    QTRY_VERIFY_WITH_TIMEOUT(shownClosing.size() >= 2, 20000);
    window->CheckBoxLog()->setChecked(false);
    // One box had been shown when the first closed and two when the second closed, so no box
    // appeared while the first one was open.
    QCOMPARE(shownClosing.mid(0, 2), (QList<int>{1, 2}));
    QCOMPARE(ticksOpen.mid(0, 2), (QList<int>{kTicksWhileOpen, kTicksWhileOpen}));
    QCOMPARE(deepest, 1);
    for (const QString& text : shown)
        QCOMPARE(text, kLogFailed);
    // No row was ever written, so the last-row time still reads 00:00:00.
    QCOMPARE(window->timeStampLastLog, QStringLiteral("00:00:00"));
}

void TestMonitorWindow::versionLabel()
{
    const App* app = AppObject();
    QVERIFY(app);
    const QString expected = QChar(169) + QStringLiteral(" Kelvane   Pekkeri\nbuild : V2.0.9 ")
        + QLocale().toString(BuildDate().date(), QLocale::ShortFormat);
    QCOMPARE(window->Label_Version()->text(), expected);
}

void TestMonitorWindow::driverLink()
{
    UrlCatcher catcher;
    // Sends https openings to the catcher instead of a browser, reaching its slot by the name
    // "open".
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    Label* link = window->Label3();
    QVERIFY(!link->font().underline());

    const QPointF at(link->width() / 2.0, link->height() / 2.0);
    // The enter event is sent straight to the label, as hovering over it would do.
    QEnterEvent enter(at, link->mapTo(window, at), link->mapToGlobal(at));
    QCoreApplication::sendEvent(link, &enter);
    QVERIFY(link->font().underline());

    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl(QStringLiteral("https://ftdichip.com/drivers/vcp-drivers/"))});
    // Still underlined after the click; only leaving the label clears it.
    QVERIFY(link->font().underline());
    QTest::mouseClick(link, Qt::LeftButton);
    // Each click opens the address again.
    QCOMPARE(catcher.urls.size(), 2);

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(link, &leave);
    QVERIFY(!link->font().underline());
    // Removed here so that the handler does not outlive the local catcher.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

int main(int argc, char** argv)
{
    // The application object is made before the tests run, so AppObject() finds it in
    // versionLabel. It lives until qExec returns.
    std::unique_ptr<App> app(CreateAppObject(argc, argv));
    TestMonitorWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_monitor_window.moc"
