// The settings runs end to end: the real window with its own timers, and a
// simulated converter on a pseudo-terminal. One connect, the automatic read
// 5.5 s later, then the user's edits and a write run with its read-back; and
// the rows a write run refuses, by their ID or by their value. Waits are on
// conditions with wide time-outs.
#include "support/ConverterSimulator.h"
#include "support/LinkTestHelpers.h"
#include "support/SettingsTestHelpers.h"

#include "app/App.h"
#include "app/WindowMain.h"
#include "maintenance/SettingsList.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace nqsettings;

namespace {

bool rowBold(ListBox* list, int row)
{
    const QTableWidgetItem* cell = list->item(row, kValueColumn);
    return cell && cell->font().bold();
}

// The requests the simulator received, each as its bytes.
QList<QByteArray> requestBytes(const ConverterSimulator& sim)
{
    QList<QByteArray> sent;
    for (const ConverterSimulator::Request& request : sim.requests())
        sent.append(request.bytes);
    return sent;
}

QList<int> requestIds(const ConverterSimulator& sim)
{
    QList<int> ids;
    for (const ConverterSimulator::Request& request : sim.requests())
        ids.append(request.id);
    return ids;
}

}  // namespace

class TestSettingsLink : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void readAfterConnectThenEditAndWrite();
    void rowsWhoseIdCannotBeSentAreNeitherReadNorWritten();
    void rowsWithoutAnIdAreNeverSent();
    void refusedValueIsKeptAndNeverSentUnasked();

private:
    // The window on the port of `sim`, connected.
    void connectTo(ConverterSimulator& sim);
    // The window's settings list from a parameter file holding `rows`.
    void loadParameterFile(const QStringList& rows);
    // The read run that comes 5.5 s after a connect, started now; returns
    // when it has ended.
    void readNowAfterConnect();
    // Presses "Read Settings" or "Write Settings" and waits for the run's
    // end; `sim` then holds only what it received during the run.
    void runSettings(QPushButton* button, ConverterSimulator& sim);
    // The Settings tab shown in the active window, ready for typing.
    void showSettingsTab();
    // The user clicks the description of `row`, types `text` into the value
    // editor that opens and confirms it.
    void typeValue(int row, const QString& text);

    std::unique_ptr<LinkWindowFixture> fixture;
};

void TestSettingsLink::init()
{
    fixture = std::make_unique<LinkWindowFixture>();
}

void TestSettingsLink::cleanup()
{
    // After a failed check too: the window lets the port go before the next test.
    fixture.reset();
}

void TestSettingsLink::connectTo(ConverterSimulator& sim)
{
    WindowMain* window = fixture->window.get();
    fixture->seam.set({QStringLiteral("ttyNQ")}, {sim.slavePath()});
    window->PortListUpdater_Action(window->PortListUpdater());
    QVERIFY(window->ConnectButton()->isEnabled());
    window->ConnectButton()->click();
    QCOMPARE(window->ConnectButton()->text(), QStringLiteral("Disconnect"));
}

void TestSettingsLink::loadParameterFile(const QStringList& rows)
{
    QTemporaryDir resources;
    QVERIFY(resources.isValid());
    QFile file(QDir(resources.path()).filePath(QStringLiteral("eeprom_enduser.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(SettingsListText(rows).toUtf8());
    file.close();
    fixture->window->LoadSettingsList(fixture->window->Listbox2(), QFileInfo(resources.path()));
    QCOMPARE(fixture->window->Listbox2()->rowCount(), rows.size());
}

void TestSettingsLink::readNowAfterConnect()
{
    WindowMain* window = fixture->window.get();
    window->TempoSettings_Action(window->TempoSettings());
    QVERIFY(window->TimerLectEEPROM()->Running());
    QTRY_VERIFY_WITH_TIMEOUT(window->PushButton_Read_EEPROM()->isEnabled(), 30000);
}

void TestSettingsLink::runSettings(QPushButton* button, ConverterSimulator& sim)
{
    sim.clearReceived();
    button->click();
    QVERIFY(!button->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 30000);
}

void TestSettingsLink::showSettingsTab()
{
    WindowMain* window = fixture->window.get();
    window->TabPanel1()->setCurrentIndex(WindowMain::kSettingsTab);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

void TestSettingsLink::typeValue(int row, const QString& text)
{
    ListBox* list = fixture->window->Listbox2();
    list->scrollTo(list->model()->index(row, kDescriptionColumn));
    const QPoint at = list->visualRect(list->model()->index(row, kDescriptionColumn)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    auto* editor = qobject_cast<QLineEdit*>(list->indexWidget(list->model()->index(row, kValueColumn)));
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(list->CellText(row, kValueColumn), text);
}

void TestSettingsLink::readAfterConnectThenEditAndWrite()
{
    WindowMain* window = fixture->window.get();
    ListBox* list = window->Listbox2();

    ConverterSimulator sim;
    QVERIFY2(sim.isOpen(), qPrintable(sim.errorString()));
    const QList<int> ids = {29, 78, 29, 30, 31, 33, 37, 34, 35, 36, 74, 75, 76,
                            77, 41, 42, 44, 45, 47, 48, 38, 70, 62, 98, 62};
    for (int id : ids)
        sim.setParameter(id, static_cast<quint16>(1000 + id));
    sim.setParameter(29, 4242);  // serial number
    sim.setParameter(78, 203);   // firmware 2.03
    sim.setParameter(41, 14300);
    sim.setParameter(42, 28600);
    sim.setParameter(44, 13800);
    sim.startStreaming();

    QElapsedTimer sinceConnect;
    sinceConnect.start();
    connectTo(sim);
    QVERIFY(!window->TabPanel1()->isEnabled());

    // 5.5 s after the connect (a coarse timer may fire up to 5 % early) the
    // tabs open and the read run starts.
    QTRY_VERIFY_WITH_TIMEOUT(window->TabPanel1()->isEnabled(), 20000);
    QVERIFY2(sinceConnect.elapsed() >= 5200, qPrintable(QString::number(sinceConnect.elapsed())));
    QVERIFY(window->TimerLectEEPROM()->Running());
    QTRY_VERIFY_WITH_TIMEOUT(window->PushButton_Read_EEPROM()->isEnabled(), 30000);

    // Every ID in order, each sent after a frame of its own.
    const QList<ConverterSimulator::Request> reads = sim.requests();
    QList<int> readIds;
    int framesBefore = 0;
    for (const ConverterSimulator::Request& request : reads) {
        QVERIFY(!request.write);
        QCOMPARE(request.bytes.size(), 4);
        QVERIFY2(request.framesSentBefore > framesBefore,
                 qPrintable(QStringLiteral("request %1 after frame %2").arg(request.id).arg(request.framesSentBefore)));
        framesBefore = request.framesSentBefore;
        readIds.append(request.id);
    }
    QCOMPARE(readIds, ids);

    // The list shows the converter's values, the model its version and serial number.
    QCOMPARE(window->SYS_NoEnsembleUS, int64_t(4242));
    QCOMPARE(window->SYS_Version, int64_t(203));
    QCOMPARE(list->CellText(0, kValueColumn), QStringLiteral("4242"));
    QCOMPARE(list->CellText(0, kRealValueColumn), QStringLiteral("4242 [-]"));
    QCOMPARE(list->CellText(12, kValueColumn), QStringLiteral("14300"));
    QCOMPARE(list->CellText(21, kValueColumn), QString::number(1000 + 98));
    QVERIFY(!window->ProgressWheel1()->isVisible());
    // The Status refresh shows them above the tabs.
    QTRY_COMPARE(window->Serial_number_label()->text(), QStringLiteral("Serial number : NQ-42-4242"));
    QTRY_COMPARE(window->Firmware_label()->text(), QStringLiteral("NQ Firmware Version : 2.03 V2"));

    // The user edits two values well and two badly, then writes.
    showSettingsTab();
    typeValue(12, QStringLiteral("14400"));  // ID 41
    typeValue(18, QStringLiteral("300"));    // ID 38
    typeValue(13, QStringLiteral("abc"));    // ID 42
    typeValue(14, QStringLiteral("70000"));  // ID 44
    QCOMPARE(window->Nbr_data_eeprom_to_write, int64_t(4));

    sim.clearReceived();
    window->PushButton_Write_EEPROM()->click();
    QVERIFY(!list->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(window->PushButton_Write_EEPROM()->isEnabled(), 30000);

    // Writes of IDs 41 (14400) and 38 (300), then their read-backs; nothing
    // for the refused rows.
    const QList<QByteArray> expected = {
        QByteArray("\x29\x02\x38\x40\x0A\x0D", 6),
        QByteArray("\x26\x02\x01\x2C\x0A\x0D", 6),
        QByteArray("\x29\x00\x0A\x0D", 4),
        QByteArray("\x26\x00\x0A\x0D", 4),
    };
    QCOMPARE(requestBytes(sim), expected);
    QCOMPARE(sim.parameter(41), quint16(14400));
    QCOMPARE(sim.parameter(38), quint16(300));
    QCOMPARE(sim.parameter(42), quint16(28600));
    QCOMPARE(sim.parameter(44), quint16(13800));

    // The list shows what the converter holds; the refused rows keep what
    // the user typed and stay marked, and the user was told.
    QCOMPARE(list->CellText(12, kValueColumn), QStringLiteral("14400"));
    QCOMPARE(list->CellText(12, kRealValueColumn), QLocale::system().toString(14.4, 'f', 3) + QStringLiteral(" [V]"));
    QCOMPARE(list->CellText(18, kValueColumn), QStringLiteral("300"));
    QCOMPARE(list->CellText(13, kValueColumn), QStringLiteral("abc"));
    QCOMPARE(list->CellText(14, kValueColumn), QStringLiteral("70000"));
    QVERIFY(!rowBold(list, 12) && !rowBold(list, 18));
    QVERIFY(rowBold(list, 13) && rowBold(list, 14));
    QCOMPARE(fixture->recorder.messages.size(), 1);
    QVERIFY(fixture->recorder.messages.first().contains(QStringLiteral("\"abc\"")));
    QVERIFY(fixture->recorder.messages.first().contains(QStringLiteral("\"70000\"")));

    fixture.reset();
    sim.stop();
}

void TestSettingsLink::rowsWhoseIdCannotBeSentAreNeitherReadNorWritten()
{
    WindowMain* window = fixture->window.get();
    ListBox* list = window->Listbox2();
    loadParameterFile(kUnsendableIdRows);
    // The list shows the rows as the file has them.
    QCOMPARE(list->CellText(0, kIdColumn), QStringLiteral("300"));
    QCOMPARE(list->CellText(4, kIdColumn), QStringLiteral("41.5"));

    ConverterSimulator sim;
    QVERIFY2(sim.isOpen(), qPrintable(sim.errorString()));
    sim.setParameter(41, 14300);
    sim.setParameter(44, 13800);
    sim.startStreaming();
    connectTo(sim);
    readNowAfterConnect();
    QCOMPARE(requestIds(sim), (QList<int>{29, 78, 41}));
    QCOMPARE(list->CellText(5, kValueColumn), QStringLiteral("14300"));

    showSettingsTab();
    const QStringList typed = {"1111", "2222", "3333", "4444", "5555"};
    for (int row = 0; row < typed.size(); ++row)
        typeValue(row, typed.at(row));
    typeValue(5, QStringLiteral("14400"));
    runSettings(window->PushButton_Write_EEPROM(), sim);

    // Only the good row is written and read back: no other byte went out.
    QCOMPARE(sim.receivedBytes(), QByteArray("\x29\x02\x38\x40\x0A\x0D\x29\x00\x0A\x0D", 10));
    QCOMPARE(sim.parameter(41), quint16(14400));
    QCOMPARE(sim.parameter(44), quint16(13800));
    QVERIFY(!sim.hasParameter(251) && !sim.hasParameter(0));
    QCOMPARE(fixture->recorder.messages, QStringList{kUnsendableIdRefusal});
    QCOMPARE(list->CellText(5, kValueColumn), QStringLiteral("14400"));
    QVERIFY(!rowBold(list, 5));
    for (int row = 0; row < typed.size(); ++row) {
        QVERIFY(rowBold(list, row));
        QCOMPARE(list->CellText(row, kValueColumn), typed.at(row));
    }

    // A read run leaves them out again and keeps what the user typed.
    runSettings(window->PushButton_Read_EEPROM(), sim);
    QCOMPARE(requestIds(sim), (QList<int>{29, 78, 41}));
    for (int row = 0; row < typed.size(); ++row)
        QCOMPARE(list->CellText(row, kValueColumn), typed.at(row));

    fixture.reset();
    sim.stop();
}

void TestSettingsLink::rowsWithoutAnIdAreNeverSent()
{
    WindowMain* window = fixture->window.get();
    ListBox* list = window->Listbox2();
    // A title row with an empty ID, the empty row of a blank line, a row
    // whose ID is text, and a parameter.
    loadParameterFile({
        QStringLiteral("\t\tCharge"),
        QString(),
        QStringLiteral("abc\tN\tText ID\t0\t100\t0\t-"),
        QStringLiteral("30\tSYS_Mode\tMode\t0\t10\t0\t-"),
    });
    QCOMPARE(list->CellText(0, kDescriptionColumn), QStringLiteral("Charge"));
    QCOMPARE(list->CellText(2, kIdColumn), QStringLiteral("abc"));

    ConverterSimulator sim;
    QVERIFY2(sim.isOpen(), qPrintable(sim.errorString()));
    sim.setParameter(30, 3);
    sim.startStreaming();
    connectTo(sim);
    readNowAfterConnect();
    QCOMPARE(requestIds(sim), (QList<int>{29, 78, 30}));

    showSettingsTab();
    const QStringList typed = {"77", "99", "88", "7"};
    for (int row = 0; row < typed.size(); ++row)
        typeValue(row, typed.at(row));
    runSettings(window->PushButton_Write_EEPROM(), sim);

    // Parameter 30 is written and read back; nothing goes to parameter 0.
    QCOMPARE(sim.receivedBytes(), QByteArray("\x1E\x02\x00\x07\x0A\x0D\x1E\x00\x0A\x0D", 10));
    QCOMPARE(sim.parameter(30), quint16(7));
    QVERIFY(!sim.hasParameter(0));
    QCOMPARE(fixture->recorder.messages,
             QStringList{QStringLiteral(
                 "Not written: each row needs a parameter ID that is a whole number from 0 to 255, and a value "
                 "that is a whole number from 0 to 65535.\n"
                 "Charge: the row has no parameter ID\n"
                 "Row 2: the row has no parameter ID\n"
                 "Text ID: the row has no parameter ID (its ID is \"abc\")")});
    QCOMPARE(list->CellText(3, kValueColumn), QStringLiteral("7"));
    QVERIFY(!rowBold(list, 3));
    for (int row : {0, 1, 2}) {
        QVERIFY(rowBold(list, row));
        QCOMPARE(list->CellText(row, kValueColumn), typed.at(row));
    }
    // The list still shows the rows as the file has them.
    QCOMPARE(list->CellText(0, kIdColumn), QString());
    QCOMPARE(list->CellText(2, kIdColumn), QStringLiteral("abc"));

    // A second write sends nothing and names them again.
    runSettings(window->PushButton_Write_EEPROM(), sim);
    QVERIFY(sim.receivedBytes().isEmpty());
    QCOMPARE(fixture->recorder.messages.size(), 2);
    QCOMPARE(fixture->recorder.messages.at(1), fixture->recorder.messages.at(0));
    QVERIFY(!sim.hasParameter(0));

    fixture.reset();
    sim.stop();
}

void TestSettingsLink::refusedValueIsKeptAndNeverSentUnasked()
{
    WindowMain* window = fixture->window.get();
    ListBox* list = window->Listbox2();
    loadParameterFile({
        QStringLiteral("41\tCHA_VAbsCharge12VUS\tABS Voltage 12V\t0\t32988\t14300\tmV"),
        QStringLiteral("38\tCHA_TempsAbsUS\tABS cycle duration\t0\t2000\t360\tmin"),
    });

    // The answers of the read after the connect are lost: the list shows 0.
    ConverterSimulator sim;
    QVERIFY2(sim.isOpen(), qPrintable(sim.errorString()));
    sim.setParameter(41, 14300);
    sim.setParameter(38, 360);
    sim.setAnswersReads(false);
    sim.startStreaming();
    connectTo(sim);
    readNowAfterConnect();
    QCOMPARE(requestIds(sim), (QList<int>{29, 78, 41, 38}));
    QCOMPARE(list->CellText(0, kValueColumn), QStringLiteral("0"));
    sim.setAnswersReads(true);

    // Volts typed for millivolts: refused, and the cell keeps the text.
    const QString refusal = QStringLiteral("Not written: each row needs a parameter ID that is a whole number "
                                           "from 0 to 255, and a value that is a whole number from 0 to 65535.\n"
                                           "ABS Voltage 12V: \"14.4\"");
    showSettingsTab();
    typeValue(0, QStringLiteral("14.4"));
    runSettings(window->PushButton_Write_EEPROM(), sim);
    QVERIFY(sim.requests().isEmpty());
    QCOMPARE(fixture->recorder.messages, QStringList{refusal});
    QCOMPARE(list->CellText(0, kValueColumn), QStringLiteral("14.4"));
    QVERIFY(rowBold(list, 0));
    QCOMPARE(ChangedRowsQueue(*window), (QList<int64_t>{0}));

    // A read run refreshes its real value, not the text.
    runSettings(window->PushButton_Read_EEPROM(), sim);
    QCOMPARE(list->CellText(0, kValueColumn), QStringLiteral("14.4"));
    QCOMPARE(list->CellText(0, kRealValueColumn), QLocale::system().toString(14.3, 'f', 3) + QStringLiteral(" [V]"));
    QVERIFY(rowBold(list, 0));

    // After a good edit of another row, the next write sends only that row
    // and names the refused one again.
    typeValue(1, QStringLiteral("400"));
    runSettings(window->PushButton_Write_EEPROM(), sim);
    QCOMPARE(requestBytes(sim), (QList<QByteArray>{QByteArray("\x26\x02\x01\x90\x0A\x0D", 6),
                                                   QByteArray("\x26\x00\x0A\x0D", 4)}));
    QCOMPARE(sim.parameter(41), quint16(14300));
    QCOMPARE(fixture->recorder.messages, (QStringList{refusal, refusal}));
    QCOMPARE(list->CellText(0, kValueColumn), QStringLiteral("14.4"));
    QCOMPARE(list->CellText(1, kValueColumn), QStringLiteral("400"));

    // Typed again as millivolts, it is written.
    typeValue(0, QStringLiteral("14400"));
    runSettings(window->PushButton_Write_EEPROM(), sim);
    QCOMPARE(requestBytes(sim), (QList<QByteArray>{QByteArray("\x29\x02\x38\x40\x0A\x0D", 6),
                                                   QByteArray("\x29\x00\x0A\x0D", 4)}));
    QCOMPARE(sim.parameter(41), quint16(14400));
    QCOMPARE(fixture->recorder.messages.size(), 2);
    QCOMPARE(list->CellText(0, kValueColumn), QStringLiteral("14400"));
    QVERIFY(!rowBold(list, 0));
    QCOMPARE(window->Nbr_data_eeprom_to_write, int64_t(0));

    fixture.reset();
    sim.stop();
}

int main(int argc, char** argv)
{
    std::unique_ptr<App> app(CreateAppObject(argc, argv));
    TestSettingsLink test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settings_link.moc"
