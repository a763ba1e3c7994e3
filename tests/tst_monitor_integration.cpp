// Live monitoring end to end: the window with its real timers, connected to
// a simulated converter on a pseudo-terminal. The status log goes to a
// temporary Documents folder; waits are on conditions with wide time-outs.
#include "support/ConverterSimulator.h"
#include "support/LinkTestHelpers.h"
#include "support/TempHome.h"

#include "app/MessageBox.h"
#include "app/WindowMain.h"
#include "monitor/StatusLog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// Upper bound for every QTRY wait; the QTRY macros poll and return as soon as the condition holds,
// so passing runs are usually much shorter.
constexpr int kTimeoutMs = 15000;
// Exact text expected from every message box in unwritableLogShowsOneBoxAtATime.
const QString kLogFailed = QStringLiteral("Unable to write to Log file");

// Column 2 of each row as the log writes it, worked out here from the
// value table's scales: scale (0: raw row), decimals.
struct Scaling {
    double scale;
    int decimals;
};
// Indexed by value row 0 to 41; a scale of 0 means the field is the plain integer.
const Scaling kScaling[42] = {
    {1.5, 1},   {0.001, 3}, {0, 0},     {1.0, 1},   {0.001, 3}, {0.001, 3}, {0, 0},     {0.01, 2},
    {0.001, 3}, {0, 0},     {0.001, 3}, {0.01, 3},  {0, 0},     {0, 0},     {0, 0},     {0, 0},
    {0, 0},     {0, 0},     {0, 0},     {0, 0},     {0.001, 3}, {0.001, 3}, {0.001, 3}, {0.001, 3},
    {0, 0},     {0, 0},     {0.1, 1},   {0, 0},     {0, 0},     {0.001, 3}, {0.001, 3}, {0, 0},
    {0, 0},     {0, 0},     {0, 0},     {0, 0},     {0, 0},     {0, 0},     {0, 0},     {0, 0},
    {0, 0},     {0, 0},
};

// For example, row 0 with value 100 gives 100 x 1.5 x 10 = 1500, so "1500" becomes "150,0 ". Row 1
// with value 5 gives 5 x 0.001 x 1000 = 5, so "5" becomes "0,005 ". The comma matches the French
// default locale set in initTestCase.
QString ExpectedField(int row, qint64 value)
{
    const Scaling s = kScaling[row];
    if (s.scale == 0)
        return QString::number(value);
    // Exact decimal arithmetic on the integer: value x scale to `decimals` places.
    const double scaled = std::round(static_cast<double>(value) * s.scale * std::pow(10.0, s.decimals));
    QString digits = QString::number(static_cast<qint64>(scaled));
    // Pads with leading zeros so that at least one digit stays before the comma: "5" with 3
    // decimals becomes "0005".
    while (digits.size() <= s.decimals)
        digits.prepend(QLatin1Char('0'));
    return digits.left(digits.size() - s.decimals) + QLatin1Char(',') + digits.right(s.decimals)
        + QLatin1Char(' ');
}

// Returns an empty list while the file cannot be opened, so a size check in QTRY keeps polling
// until the log exists. The final newline would otherwise leave an empty last entry.
QStringList Lines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

}  // namespace

// Each test gets a fresh window from init and drops it in cleanup, so the tests share no
// connection or timer state.
class TestMonitorIntegration : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void recordsOneRowASecond();
    void silenceShowsTheNoDataDisplay();
    void unwritableLogShowsOneBoxAtATime();
    void rawConsoleStaysCapped();

private:
    bool connectTo(ConverterSimulator& sim);
    QString documents() const { return home.documents(); }

    TempHome home;
    std::unique_ptr<LinkWindowFixture> fixture;
    WindowMain* window = nullptr;
};

void TestMonitorIntegration::initTestCase()
{
    QVERIFY(home.valid());
    // Set before any window is built, so the displayed numbers use a decimal comma, as in "150,0
    // [RPM]".
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void TestMonitorIntegration::init()
{
    // Clears Documents both as a folder and as a plain file, because
    // unwritableLogShowsOneBoxAtATime leaves a file at that path.
    QDir(documents()).removeRecursively();
    QFile::remove(documents());
    fixture = std::make_unique<LinkWindowFixture>();
    window = fixture->window.get();
}

void TestMonitorIntegration::cleanup()
{
    // The window belongs to the fixture, so the raw pointer is cleared along with it.
    fixture.reset();
    window = nullptr;
}

bool TestMonitorIntegration::connectTo(ConverterSimulator& sim)
{
    // Makes the port list offer one port named ttyNQ that opens the simulator's pseudo-terminal;
    // the list refresh must run before the click so the Connect button can find that port.
    fixture->seam.set({QStringLiteral("ttyNQ")}, {sim.slavePath()});
    window->PortListUpdater_Action(window->PortListUpdater());
    window->ConnectButton()->click();
    // The automatic settings read is not part of these tests.
    window->TempoSettings()->SetRunMode(Timer::RunModes::Off);
    // True only when the click actually connected, which is when the button has switched its label
    // to Disconnect.
    return window->ConnectButton()->text() == QLatin1String("Disconnect");
}

void TestMonitorIntegration::recordsOneRowASecond()
{
    ConverterSimulator sim;
    QVERIFY2(sim.isOpen(), qPrintable(sim.errorString()));
    sim.setDistinctLiveValues();
    QVERIFY(connectTo(sim));
    sim.startStreaming();

    // The Status tab shows the converter's values before "Record" is ticked.
    QTRY_COMPARE_WITH_TIMEOUT(LiveValuesMismatch(*window, sim), QString(), kTimeoutMs);
    // Row 41 is the last row, so waiting for it makes sure the whole table is filled before Record
    // is ticked.
    QTRY_COMPARE_WITH_TIMEOUT(window->Listbox1()->CellText(41, 1), QString::number(sim.liveValue(41)), kTimeoutMs);
    window->CheckBoxLog()->click();
    QVERIFY(window->CheckBoxLog()->isChecked());

    const QString path = documents() + QLatin1Char('/') + QDate::currentDate().toString(QStringLiteral("yyyy_MM_dd"))
        + QStringLiteral("_LogKelvane_COM0.csv");
    // At least the header plus three data rows.
    QTRY_VERIFY_WITH_TIMEOUT(Lines(path).size() >= 4, kTimeoutMs);
    window->CheckBoxLog()->click();
    const QStringList lines = Lines(path);

    QVERIFY(lines.at(0).startsWith(QStringLiteral("  time  ; RPM hydro; data 1;")));
    QTime previous;
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList fields = lines.at(i).split(QLatin1Char(';'));
        // The time, then the 42 values, then one more field at the end.
        QCOMPARE(fields.size(), 44);
        const QTime time = QTime::fromString(fields.at(0), nqmon::LongTimeFormat());
        QVERIFY2(time.isValid(), qPrintable(fields.at(0)));
        if (previous.isValid())
            QVERIFY2(previous < time, qPrintable(lines.at(i)));  // one row a second at most
        previous = time;
        for (int row = 0; row < 42; ++row) {
            const bool doubled = row == 12 || row == 16;  // protocol V2 doubles the feedback inputs
            // The value the log must hold for this row, from the simulator and, in rows 12 and 16,
            // doubled; ExpectedField then turns it into text.
            const qint64 value = sim.liveValue(row) * (doubled ? 2 : 1);
            QCOMPARE(fields.at(row + 1), ExpectedField(row, value));
        }
    }
    // No message box was shown while logging.
    QVERIFY(fixture->recorder.messages.isEmpty());
}

void TestMonitorIntegration::silenceShowsTheNoDataDisplay()
{
    ConverterSimulator sim;
    QVERIFY(sim.isOpen());
    sim.setLiveValue(0, 100);  // some value in every row but the faults
    QVERIFY(connectTo(sim));
    sim.startStreaming();
    // Raw 100 in row 0 scaled by 1.5 gives 150,0, which shows that frames are arriving.
    QTRY_COMPARE_WITH_TIMEOUT(window->Listbox1()->CellText(0, 2), QStringLiteral("150,0 [RPM]"), kTimeoutMs);
    QVERIFY(window->Oval_def0()->isHidden());

    sim.stopStreaming();
    QElapsedTimer silence;
    silence.start();
    // After the silence row 0 shows -1 x 1.5 = -1,5. The elapsed check requires that this no-data
    // display does not appear before 1.5 s of silence.
    QTRY_COMPARE_WITH_TIMEOUT(window->Listbox1()->CellText(0, 2), QStringLiteral("-1,5 [RPM]"), kTimeoutMs);
    QVERIFY2(silence.elapsed() >= 1500, qPrintable(QString::number(silence.elapsed())));

    Oval* const ovals[] = {window->Oval_def0(), window->Oval_def1(), window->Oval_def2(),
                           window->Oval_def3(), window->Oval_def4(), window->Oval_def5(),
                           window->Oval_infoLED()};
    // Expected fill colours for the six fault ovals and the info LED, in the same order as the
    // array above.
    const QColor colours[] = {0xFF6666, 0xFFCC66, 0xFFCC66, 0xFF6666, 0xFFCC66, 0xFF6666, 0xFF6666};
    for (int i = 0; i < 7; ++i) {
        QVERIFY2(ovals[i]->isVisible(), qPrintable(ovals[i]->objectName()));
        QCOMPARE(ovals[i]->FillColor(), colours[i]);
    }
    QCOMPARE(window->LabelValue_RPM()->text(), QStringLiteral("0"));
    QCOMPARE(window->LabelValue_T()->text(), QStringLiteral("-0,10"));
    // Row 41 has a scale of 0, so it shows the raw -1.
    QCOMPARE(window->Listbox1()->CellText(41, 1), QStringLiteral("-1"));
}

void TestMonitorIntegration::unwritableLogShowsOneBoxAtATime()
{
    {
        // The inner block closes the file at once, leaving an empty file that stops the Documents
        // folder from being created.
        QFile blocker(documents());  // a file where the Documents folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    ConverterSimulator sim;
    QVERIFY(sim.isOpen());
    QVERIFY(connectTo(sim));
    sim.startStreaming();

    // Each box stays open for 1.2 s of real event loop, as a user would leave it.
    int open = 0;
    int deepest = 0;
    QStringList shown;
    // Each box runs a nested event loop, so the window's timers keep firing while it is open. If
    // the window opened another box before the first one closed, open would reach 2, and so would
    // deepest.
    SetMessageBoxHandlerForTesting([&](const QString& text) {
        shown.append(text);
        deepest = std::max(deepest, ++open);
        QEventLoop loop;
        QTimer::singleShot(1200, &loop, &QEventLoop::quit);
        loop.exec();
        --open;
    });
    window->CheckBoxLog()->click();
    // Two boxes mean a second one followed after the first closed.
    QTRY_VERIFY_WITH_TIMEOUT(shown.size() >= 2, kTimeoutMs);
    window->CheckBoxLog()->click();
    QCOMPARE(deepest, 1);
    for (const QString& text : shown)
        QCOMPARE(text, kLogFailed);
    // The window left the blocking file in place.
    QVERIFY(QFileInfo(documents()).isFile());
}

void TestMonitorIntegration::rawConsoleStaysCapped()
{
    ConverterSimulator sim;
    QVERIFY(sim.isOpen());
    QVERIFY(connectTo(sim));
    sim.startStreaming();
    // Waits until at least one frame has arrived after connecting.
    QTRY_VERIFY_WITH_TIMEOUT(window->timeLastDataNQ > window->connectionTime, kTimeoutMs);
    QTextEdit* console = window->TextArea1();

    // Frames on the Status tab leave no trace.
    QTest::qWait(300);
    QCOMPARE(console->toPlainText(), QString());

    // Garbage on the Status tab: junk lines, never more than 3000 characters.
    sim.stopStreaming();
    int longest = 0;
    // 40 bursts of 200 characters make 8000, well over the 3000 cap, so the longest text seen must
    // equal the cap exactly.
    for (int burst = 0; burst < 40; ++burst) {
        sim.sendGarbage(200);
        QTest::qWait(15);
        longest = std::max(longest, int(console->toPlainText().size()));
    }
    QTRY_VERIFY_WITH_TIMEOUT(console->toPlainText().contains(QStringLiteral(" junk1:")), kTimeoutMs);
    QCOMPARE(longest, 3000);
    QVERIFY(console->toPlainText().size() <= 3000);

    // On the Raw Data tab the frames come, newest on top.
    window->TabPanel1()->setEnabled(true);
    window->TabPanel1()->setCurrentIndex(WindowMain::kRawDataTab);
    sim.startStreaming();
    QTRY_VERIFY_WITH_TIMEOUT(console->toPlainText().contains(QStringLiteral(" ms\n")), kTimeoutMs);
    // The newest frame sits on top, so the text must begin with that frame.
    QTRY_VERIFY_WITH_TIMEOUT(console->toPlainText().startsWith(QStringLiteral("00")), kTimeoutMs);
    QVERIFY(console->toPlainText().size() <= 3000);
}

QTEST_MAIN(TestMonitorIntegration)
#include "tst_monitor_integration.moc"
