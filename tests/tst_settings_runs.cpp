// The settings read and write runs, driven tick by tick through the window's
// handlers: the requests each tick puts into the pending request slot, the
// progress bar, the busy wheel, the controls a run disables, the read
// period at 9600 bit/s, the automatic read after a connect, the values that
// are never sent and the lists' limits.
#include "app/App.h"
#include "app/WindowMain.h"
#include "maintenance/SettingsList.h"
#include "support/LinkTestHelpers.h"
#include "support/SettingsTestHelpers.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using namespace nqsettings;

namespace {

// One request as a tick left it in the pending request slot.
struct SlotRequest {
    QList<int64_t> bytes;
    bool operator==(const SlotRequest& other) const { return bytes == other.bytes; }
};

char* toString(const SlotRequest& request)
{
    QStringList texts;
    for (int64_t b : request.bytes)
        texts.append(QString::number(b));
    return qstrdup(qPrintable(texts.join(QLatin1Char(' '))));
}

SlotRequest readRequest(int64_t id)
{
    return {{id, 0, 10, 13}};
}

SlotRequest writeRequest(int64_t id, int64_t value)
{
    return {{id, 2, (value >> 8) & 255, value & 255, 10, 13}};
}

}  // namespace

class TestSettingsRuns : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readRunOverTheBuiltInSet();
    void readPeriodAt9600CarriesIntoTheNextRun();
    void writeRunOverRows3And7();
    void emptyWriteRunClosesOnItsFirstTick();
    void valuesThatAreNoWholeNumberAreNeverSent();
    void rowsWhoseIdCannotBeSentAreRefusedAtEveryRun();
    void readRunAfterEditsKeepsTheRowsQueued();
    void tempoSettingsEnablesTheTabsAndReads();
    void noSecondRunWhileOneGoes_data();
    void noSecondRunWhileOneGoes();
    void readListLimit();
    void writeQueueLimit();
    void realTimeRunsEndByThemselves();

private:
    // One tick of a run; returns the request it queued (empty when none)
    // and marks the slot as sent, as the link does after the next frame.
    SlotRequest tick(Timer* timer);
    // Ticks until the run's timer stops; returns the requests queued, in
    // order, and the number of ticks taken in `ticks`.
    QList<SlotRequest> runToEnd(Timer* timer, int* ticks = nullptr);
    void pressRead();
    void pressWrite();
    // The user changes the value of `row` to `text`.
    void edit(int row, const QString& text);

    std::unique_ptr<LinkWindowFixture> fixture;
    WindowMain* window = nullptr;
};

void TestSettingsRuns::init()
{
    fixture = std::make_unique<LinkWindowFixture>();
    window = fixture->window.get();
    // The closed connection reports the rate last set: the fast one unless a test says otherwise.
    window->SerialConnection1()->setBaudRate(57600);
    window->TabPanel1()->setEnabled(true);
}

void TestSettingsRuns::cleanup()
{
    window = nullptr;
    fixture.reset();
}

SlotRequest TestSettingsRuns::tick(Timer* timer)
{
    window->emissionRequest = false;
    if (timer == window->TimerLectEEPROM())
        window->TimerLectEEPROM_Action(timer);
    else
        window->TimerEcrEEPROM_Action(timer);
    if (!window->emissionRequest)
        return {};
    window->emissionRequest = false;
    return {QList<int64_t>(window->TrameBufferEmission.begin(),
                           window->TrameBufferEmission.begin() + window->TrameBufferEmissionSize)};
}

QList<SlotRequest> TestSettingsRuns::runToEnd(Timer* timer, int* ticks)
{
    // Bounded, so that a run that never ends fails the test instead of hanging it.
    QList<SlotRequest> sent;
    int count = 0;
    for (; timer->Running() && count < 10000; ++count) {
        const SlotRequest request = tick(timer);
        if (!request.bytes.isEmpty())
            sent.append(request);
    }
    if (ticks)
        *ticks = count;
    return sent;
}

void TestSettingsRuns::pressRead()
{
    window->PushButton_Read_EEPROM()->click();
}

void TestSettingsRuns::pressWrite()
{
    window->PushButton_Write_EEPROM()->click();
}

void TestSettingsRuns::edit(int row, const QString& text)
{
    ListBox* list = window->Listbox2();
    list->SetCellText(row, kValueColumn, text);
    emit list->CellTextChange(list, row, kValueColumn);
}

void TestSettingsRuns::readRunOverTheBuiltInSet()
{
    Timer* timer = window->TimerLectEEPROM();
    QProgressBar* bar = window->ProgressBar1();
    window->SYS_NoEnsembleUS = 1234;
    window->SYS_TemperatureMaxUS = 800;

    pressRead();
    QVERIFY(timer->Running());
    QCOMPARE(timer->RunMode(), Timer::RunModes::Multiple);
    QCOMPARE(timer->Period(), 400);
    QVERIFY(!window->PushButton_Read_EEPROM()->isEnabled());
    QVERIFY(!window->PushButton_Write_EEPROM()->isEnabled());
    QVERIFY(!window->Listbox2()->isEnabled());
    QVERIFY(!bar->isHidden() && bar->isEnabled());
    QCOMPARE(bar->value(), 0);
    QCOMPARE(window->Nbr_data_eeprom_to_read, int64_t(25));

    const QList<int64_t> expected = {29, 78, 29, 30, 31, 33, 37, 34, 35, 36, 74, 75, 76,
                                     77, 41, 42, 44, 45, 47, 48, 38, 70, 62, 98, 62};
    QList<int64_t> ids;
    for (int i = 0; i < expected.size(); ++i) {
        const SlotRequest request = tick(timer);
        QCOMPARE(request.bytes.size(), 4);
        QCOMPARE(request, readRequest(request.bytes.at(0)));
        ids.append(request.bytes.at(0));
        QCOMPARE(bar->value(), 4 * (i + 1));
        QVERIFY(window->ProgressWheel1()->isVisibleTo(window));
        QVERIFY(timer->Running());
    }
    QCOMPARE(ids, expected);
    // Each tick refreshes the list.
    QCOMPARE(window->Listbox2()->CellText(0, kValueColumn), QStringLiteral("1234"));
    QCOMPARE(window->Listbox2()->CellText(22, kValueColumn), QStringLiteral("800"));

    // The 26th tick closes the run and queues nothing.
    window->SYS_TemperatureMaxUS = 805;
    QCOMPARE(tick(timer), SlotRequest{});
    QVERIFY(!timer->Running());
    QCOMPARE(timer->RunMode(), Timer::RunModes::Off);
    QVERIFY(!timer->Enabled());
    QCOMPARE(window->count, int64_t(0));
    QCOMPARE(window->Nbr_data_eeprom_to_read, int64_t(0));
    QVERIFY(window->PushButton_Read_EEPROM()->isEnabled());
    QVERIFY(window->PushButton_Write_EEPROM()->isEnabled());
    QVERIFY(window->Listbox2()->isEnabled());
    QVERIFY(bar->isHidden());
    QCOMPARE(bar->value(), 100);
    QVERIFY(!window->ProgressWheel1()->isVisibleTo(window));
    QCOMPARE(window->Listbox2()->CellText(20, kValueColumn), QStringLiteral("805"));

    // A second run reads every ID again.
    pressRead();
    QCOMPARE(tick(timer), readRequest(29));
    QCOMPARE(tick(timer), readRequest(78));
}

void TestSettingsRuns::readPeriodAt9600CarriesIntoTheNextRun()
{
    Timer* timer = window->TimerLectEEPROM();
    window->SerialConnection1()->setBaudRate(9600);
    pressRead();
    QCOMPARE(timer->Period(), 400);  // the first tick comes at the old period
    tick(timer);
    QCOMPARE(timer->Period(), 600);  // from the second tick on
    runToEnd(timer);
    QCOMPARE(timer->Period(), 600);

    // The next run starts at 600 ms; a tick at another rate brings 400 back.
    pressRead();
    QVERIFY(timer->Running());
    QCOMPARE(timer->Period(), 600);
    window->SerialConnection1()->setBaudRate(57600);
    tick(timer);
    QCOMPARE(timer->Period(), 400);
    // The write run's period never changes.
    QCOMPARE(window->TimerEcrEEPROM()->Period(), 600);
}

void TestSettingsRuns::writeRunOverRows3And7()
{
    ListBox* list = window->Listbox2();
    Timer* timer = window->TimerEcrEEPROM();
    QProgressBar* bar = window->ProgressBar1();
    edit(3, QStringLiteral("35000"));  // ID 33
    edit(7, QStringLiteral("12.9"));   // ID 36: not a whole number, never sent
    edit(7, QStringLiteral("129"));
    QCOMPARE(ChangedRowsQueue(*window), (QList<int64_t>{3, 7}));
    QVERIFY(SettingsRowBold(list, 3) && SettingsRowBold(list, 7));

    window->count = 5;  // whatever a run before left
    pressWrite();
    QCOMPARE(window->count, int64_t(0));
    QVERIFY(timer->Running());
    QCOMPARE(timer->Period(), 600);
    QVERIFY(!window->PushButton_Read_EEPROM()->isEnabled());
    QVERIFY(!window->PushButton_Write_EEPROM()->isEnabled());
    QVERIFY(!list->isEnabled());
    QVERIFY(!bar->isHidden());
    QCOMPARE(bar->value(), 0);

    QCOMPARE(tick(timer), writeRequest(33, 35000));
    QCOMPARE(bar->value(), 25);
    QVERIFY(!SettingsRowBold(list, 3));
    QVERIFY(SettingsRowBold(list, 7));
    QCOMPARE(tick(timer), writeRequest(36, 129));
    QCOMPARE(bar->value(), 50);
    QVERIFY(!SettingsRowBold(list, 7));
    // The list is not refreshed during the run.
    QCOMPARE(list->CellText(3, kValueColumn), QStringLiteral("35000"));

    window->CHA_IChargeBattMaxUS = 35000;  // the converter's answers
    window->CHA_KPropSolaireMPPTUS = 129;
    QCOMPARE(tick(timer), readRequest(33));
    QCOMPARE(bar->value(), 75);
    QCOMPARE(tick(timer), readRequest(36));
    QCOMPARE(bar->value(), 100);

    QCOMPARE(tick(timer), SlotRequest{});
    QVERIFY(!timer->Running());
    QCOMPARE(timer->RunMode(), Timer::RunModes::Off);
    QCOMPARE(window->count, int64_t(0));
    QCOMPARE(window->Nbr_data_eeprom_to_write, int64_t(0));
    for (int64_t entry : window->List_data_eeprom_to_write)
        QCOMPARE(entry, int64_t(-1));
    QVERIFY(window->PushButton_Read_EEPROM()->isEnabled());
    QVERIFY(list->isEnabled());
    QVERIFY(bar->isHidden());
    QCOMPARE(bar->value(), 100);
    QCOMPARE(list->CellText(3, kRealValueColumn), QLocale::system().toString(35.0, 'f', 3) + " [A]");
    QCOMPARE(list->CellText(7, kValueColumn), QStringLiteral("129"));
    QVERIFY(fixture->recorder.messages.isEmpty());
}

void TestSettingsRuns::emptyWriteRunClosesOnItsFirstTick()
{
    Timer* timer = window->TimerEcrEEPROM();
    window->CHA_VAbsCharge12VUS = 14300;
    pressWrite();
    QVERIFY(timer->Running());
    QCOMPARE(tick(timer), SlotRequest{});
    QVERIFY(!timer->Running());
    QVERIFY(window->PushButton_Write_EEPROM()->isEnabled());
    QVERIFY(window->Listbox2()->isEnabled());
    QVERIFY(window->ProgressBar1()->isHidden());
    QCOMPARE(window->Listbox2()->CellText(12, kValueColumn), QStringLiteral("14300"));
    QVERIFY(fixture->recorder.messages.isEmpty());
}

void TestSettingsRuns::valuesThatAreNoWholeNumberAreNeverSent()
{
    ListBox* list = window->Listbox2();
    Timer* timer = window->TimerEcrEEPROM();
    window->CHA_VAbsCharge12VUS = 14300;
    window->CHA_VAbsCharge24VUS = 28600;
    const QStringList refused = {"", "abc", "14.3", "70000", "-1"};
    const int refusedRows[] = {12, 13, 14, 15, 16};  // IDs 41, 42, 44, 45, 47
    for (int i = 0; i < refused.size(); ++i)
        edit(refusedRows[i], refused.at(i));
    edit(17, QStringLiteral("25700"));  // ID 48, a good value among them
    QCOMPARE(window->Nbr_data_eeprom_to_write, int64_t(6));

    pressWrite();
    int ticks = 0;
    QList<SlotRequest> sent = runToEnd(timer, &ticks);
    QCOMPARE(ticks, 13);
    QCOMPARE(sent, (QList<SlotRequest>{writeRequest(48, 25700), readRequest(48)}));

    // The refused rows stay marked and queued, in their order; one box
    // names each with the refused text; the list shows the converter's values.
    QCOMPARE(ChangedRowsQueue(*window), (QList<int64_t>{12, 13, 14, 15, 16}));
    for (int row : refusedRows)
        QVERIFY(SettingsRowBold(list, row));
    QVERIFY(!SettingsRowBold(list, 17));
    QCOMPARE(fixture->recorder.messages.size(), 1);
    const QString message = fixture->recorder.messages.first();
    QVERIFY2(message.contains(QStringLiteral("0 to 65535")), qPrintable(message));
    QStringList expectedLines;
    for (int i = 0; i < refused.size(); ++i)
        expectedLines.append(QStringLiteral("%1: \"%2\"").arg(list->CellText(refusedRows[i], kDescriptionColumn),
                                                              refused.at(i)));
    QCOMPARE(message.section(QLatin1Char('\n'), 1), expectedLines.join(QLatin1Char('\n')));

    // They keep the typed texts through the closing refresh and a read run,
    // while their real values show the converter's.
    const auto refusedRowTexts = [&] {
        QStringList texts;
        for (int row : refusedRows)
            texts.append(list->CellText(row, kValueColumn));
        return texts;
    };
    QCOMPARE(refusedRowTexts(), refused);
    QCOMPARE(list->CellText(12, kRealValueColumn), QLocale::system().toString(14.3, 'f', 3) + " [V]");
    window->CHA_VAbsCharge24VUS = 28700;
    pressRead();
    runToEnd(window->TimerLectEEPROM());
    QCOMPARE(refusedRowTexts(), refused);
    QCOMPARE(list->CellText(13, kRealValueColumn), QLocale::system().toString(28.7, 'f', 3) + " [V]");
    QCOMPARE(ChangedRowsQueue(*window), (QList<int64_t>{12, 13, 14, 15, 16}));

    // The next write run sends none of them and names each again.
    pressWrite();
    QCOMPARE(runToEnd(timer), QList<SlotRequest>{});
    QCOMPARE(refusedRowTexts(), refused);
    QCOMPARE(ChangedRowsQueue(*window), (QList<int64_t>{12, 13, 14, 15, 16}));
    for (int row : refusedRows)
        QVERIFY(SettingsRowBold(list, row));
    QCOMPARE(fixture->recorder.messages.size(), 2);
    QCOMPARE(fixture->recorder.messages.at(1), message);

    // Typed into again, a row is an ordinary edited row: a read run rewrites
    // its cell; the next write sends it when its value is good, refuses and
    // keeps it again when not.
    edit(12, QStringLiteral("14.4"));
    pressRead();
    runToEnd(window->TimerLectEEPROM());
    QCOMPARE(list->CellText(12, kValueColumn), QStringLiteral("14300"));
    QVERIFY(SettingsRowBold(list, 12));
    edit(12, QStringLiteral("14400"));
    edit(13, QStringLiteral("2.86"));
    pressWrite();
    QCOMPARE(runToEnd(timer), (QList<SlotRequest>{writeRequest(41, 14400), readRequest(41)}));
    QCOMPARE(ChangedRowsQueue(*window), (QList<int64_t>{13, 14, 15, 16}));
    QVERIFY(!SettingsRowBold(list, 12));
    QCOMPARE(list->CellText(12, kValueColumn), QStringLiteral("14300"));  // no answer came
    QCOMPARE(list->CellText(13, kValueColumn), QStringLiteral("2.86"));
    QCOMPARE(fixture->recorder.messages.size(), 3);
    QCOMPARE(fixture->recorder.messages.at(2).section(QLatin1Char('\n'), 1, 1),
             list->CellText(13, kDescriptionColumn) + QStringLiteral(": \"2.86\""));
    QCOMPARE(fixture->recorder.messages.at(2).count(QLatin1Char('\n')), 4);
}

void TestSettingsRuns::rowsWhoseIdCannotBeSentAreRefusedAtEveryRun()
{
    ListBox* list = window->Listbox2();
    Timer* timer = window->TimerEcrEEPROM();
    list->SetInitialValue(SettingsListText(kUnsendableIdRows));
    pressRead();
    QCOMPARE(runToEnd(window->TimerLectEEPROM()),
             (QList<SlotRequest>{readRequest(29), readRequest(78), readRequest(41)}));

    const QStringList typed = {"1111", "2222", "3333", "4444", "5555"};
    for (int row = 0; row < 5; ++row)
        edit(row, typed.at(row));
    edit(5, QStringLiteral("14400"));

    // Only the good row is written and read back; a read run in between
    // keeps the refused rows' texts; every write run refuses them again,
    // typed into again or not.
    for (int run = 0; run < 3; ++run) {
        pressWrite();
        QCOMPARE(runToEnd(timer), run == 0 ? (QList<SlotRequest>{writeRequest(41, 14400), readRequest(41)})
                                           : QList<SlotRequest>{});
        QCOMPARE(ChangedRowsQueue(*window), (QList<int64_t>{0, 1, 2, 3, 4}));
        for (int row = 0; row < 5; ++row) {
            QVERIFY(SettingsRowBold(list, row));
            QCOMPARE(list->CellText(row, kValueColumn), typed.at(row));
        }
        QVERIFY(!SettingsRowBold(list, 5));
        QCOMPARE(fixture->recorder.messages.size(), run + 1);
        QCOMPARE(fixture->recorder.messages.last(), kUnsendableIdRefusal);

        pressRead();
        runToEnd(window->TimerLectEEPROM());
        for (int row = 0; row < 5; ++row)
            QCOMPARE(list->CellText(row, kValueColumn), typed.at(row));
        edit(0, typed.at(0));
    }
}

void TestSettingsRuns::readRunAfterEditsKeepsTheRowsQueued()
{
    ListBox* list = window->Listbox2();
    edit(12, QStringLiteral("14400"));
    window->CHA_VAbsCharge12VUS = 14300;
    pressRead();
    runToEnd(window->TimerLectEEPROM());
    QCOMPARE(list->CellText(12, kValueColumn), QStringLiteral("14300"));
    QCOMPARE(ChangedRowsQueue(*window), (QList<int64_t>{12}));
    QVERIFY(SettingsRowBold(list, 12));

    pressWrite();
    QCOMPARE(tick(window->TimerEcrEEPROM()), writeRequest(41, 14300));
}

void TestSettingsRuns::tempoSettingsEnablesTheTabsAndReads()
{
    Timer* tempo = window->TempoSettings();
    window->TabPanel1()->setEnabled(false);
    tempo->SetRunMode(Timer::RunModes::Single);
    emit tempo->Action(tempo);
    QVERIFY(window->TabPanel1()->isEnabled());
    QCOMPARE(tempo->RunMode(), Timer::RunModes::Off);
    QVERIFY(!tempo->Running());
    QVERIFY(window->TimerLectEEPROM()->Running());
    QCOMPARE(window->Nbr_data_eeprom_to_read, int64_t(25));
    QCOMPARE(tick(window->TimerLectEEPROM()), readRequest(29));
}

void TestSettingsRuns::noSecondRunWhileOneGoes_data()
{
    QTest::addColumn<bool>("writeRun");
    QTest::newRow("during a read run") << false;
    QTest::newRow("during a write run") << true;
}

void TestSettingsRuns::noSecondRunWhileOneGoes()
{
    QFETCH(bool, writeRun);
    Timer* running = writeRun ? window->TimerEcrEEPROM() : window->TimerLectEEPROM();
    edit(3, QStringLiteral("35000"));
    edit(7, QStringLiteral("129"));
    writeRun ? pressWrite() : pressRead();
    tick(running);
    tick(running);
    const int64_t count = window->count;
    const int64_t toRead = window->Nbr_data_eeprom_to_read;

    // The automatic read after a reconnect ends during the run: it enables
    // the tabs and starts nothing; nor does a press from code.
    Timer* tempo = window->TempoSettings();
    window->TabPanel1()->setEnabled(false);
    emit tempo->Action(tempo);
    window->PushButton_Read_EEPROM_Action(window->PushButton_Read_EEPROM());
    window->PushButton_Write_EEPROM_Action(window->PushButton_Write_EEPROM());
    QCOMPARE(window->count, count);
    QCOMPARE(window->Nbr_data_eeprom_to_read, toRead);
    QVERIFY(running->Running());
    QVERIFY(!(writeRun ? window->TimerLectEEPROM() : window->TimerEcrEEPROM())->Running());
    QVERIFY(!window->PushButton_Read_EEPROM()->isEnabled());
    QVERIFY(window->TabPanel1()->isEnabled());
    if (writeRun)
        QCOMPARE(tick(running), readRequest(33));
    else
        QCOMPARE(tick(running), readRequest(29));
}

void TestSettingsRuns::readListLimit()
{
    // 29, 78 and 199 rows fill the 201 entries; six rows more are left out,
    // and the user hears of it once.
    QStringList rows;
    for (int i = 0; i < 205; ++i)
        rows.append(QStringLiteral("%1\tN\tD\t0\t1\t0\t-").arg(i == 0 ? 28 : 30 + i % 50));
    window->Listbox2()->SetInitialValue(SettingsListText(rows));
    pressRead();
    QCOMPARE(window->Nbr_data_eeprom_to_read, int64_t(kListEntries));
    QCOMPARE(window->List_data_eeprom_to_read[2], int64_t(31));
    QCOMPARE(window->List_data_eeprom_to_read[200], int64_t(30 + 199 % 50));
    QCOMPARE(fixture->recorder.messages.size(), 1);
    QVERIFY(fixture->recorder.messages.first().contains(QStringLiteral(" 5 rows")));
    runToEnd(window->TimerLectEEPROM());
    pressRead();
    QCOMPARE(fixture->recorder.messages.size(), 1);
}

void TestSettingsRuns::writeQueueLimit()
{
    ListBox* list = window->Listbox2();
    list->SetInitialValue(SettingsListText(QStringList(205, QStringLiteral("41\tN\tD\t0\t1\t0\tmV"))));
    for (int row = 0; row < 204; ++row)
        edit(row, QStringLiteral("1"));
    edit(0, QStringLiteral("2"));
    QCOMPARE(window->Nbr_data_eeprom_to_write, int64_t(kListEntries));
    QCOMPARE(window->List_data_eeprom_to_write[200], int64_t(200));
    QVERIFY(!SettingsRowBold(list, 201));
    QVERIFY(SettingsRowBold(list, 200));
    QCOMPARE(fixture->recorder.messages.size(), 1);
    QVERIFY(fixture->recorder.messages.first().contains(QStringLiteral("201")));

    // After the write run the queue takes rows again, and a new overflow is told again.
    pressWrite();
    runToEnd(window->TimerEcrEEPROM());
    edit(201, QStringLiteral("1"));
    QCOMPARE(ChangedRowsQueue(*window), (QList<int64_t>{201}));
    for (int row = 0; row < 204; ++row)
        edit(row, QStringLiteral("1"));
    QCOMPARE(fixture->recorder.messages.size(), 2);
}

void TestSettingsRuns::realTimeRunsEndByThemselves()
{
    // The runs' own timers, at their own periods: an empty write run ends
    // on its first tick, 600 ms after the press; a read run over a
    // two-row list takes 5 ticks of 400 ms.
    QElapsedTimer clock;
    clock.start();
    pressWrite();
    QTRY_VERIFY_WITH_TIMEOUT(window->PushButton_Write_EEPROM()->isEnabled(), 5000);
    QVERIFY(clock.elapsed() >= 560);  // a coarse timer may fire 5 % early

    window->Listbox2()->SetInitialValue(SettingsListText(
        {QStringLiteral("41\tN\tD\t0\t1\t0\tmV"), QStringLiteral("42\tN\tD\t0\t1\t0\tmV")}));
    QSignalSpy ticks(window->TimerLectEEPROM(), &Timer::Action);
    clock.restart();
    pressRead();
    QTRY_VERIFY_WITH_TIMEOUT(window->PushButton_Read_EEPROM()->isEnabled(), 10000);
    QCOMPARE(ticks.count(), 5);
    QVERIFY(clock.elapsed() >= 5 * 380);
    QCOMPARE(window->TrameBufferEmission[0], int64_t(42));
}

int main(int argc, char** argv)
{
    std::unique_ptr<App> app(CreateAppObject(argc, argv));
    TestSettingsRuns test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settings_runs.moc"
