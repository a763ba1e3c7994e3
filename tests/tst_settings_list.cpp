// The settings list: its number rule, the parameter definition files and
// their loading, the list's set-up, the user's edits that mark and queue rows,
// the request bytes and the values and units that the refresh shows.
#include "app/App.h"
#include "app/WindowMain.h"
#include "maintenance/BuiltInParameterSet.h"
#include "maintenance/SettingsList.h"
#include "support/LinkTestHelpers.h"
#include "support/SettingsTestHelpers.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <limits>
#include <memory>

using namespace nqsettings;

namespace {

// Writes the text as UTF-8, replacing any earlier content; QVERIFY fails the calling test and
// returns from here when the file cannot be opened for writing, as with the folder the loading
// test puts in its place.
void writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// Collects the text of column c from every row, top to bottom, so that a whole column can be
// compared with one list.
QStringList column(ListBox* list, int c)
{
    QStringList texts;
    for (int r = 0; r < list->rowCount(); ++r)
        texts.append(list->CellText(r, c));
    return texts;
}

}  // namespace

// Each slot runs as its own test. The pure functions (number rule, sendability, refusal text,
// request bytes, queue) need no window, while the list tests use the window that win() builds on
// demand.
class TestSettingsList : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void settingsListNumber_data();
    void settingsListNumber();
    void sendableValue_data();
    void sendableValue();
    void sendableId_data();
    void sendableId();
    void writeRefusal_data();
    void writeRefusal();
    void writeRefusalBox();

    void requestBytes();
    void readListLeavesOutUnsendableIds();
    void realValueText_data();
    void realValueText();
    void settingsValueOfEachId();

    void refreshFillsValueAndRealValue();
    void refreshWritesOnlyChangedCells();

    void queueAndTrace();

    void loading_data();
    void loading();
    void setUpHelpTagsAndEditableCells();
    void firmwareVersionLimitsThePreparedRows();

    void userEditsMarkAndQueueTheRowOnce();
    void clickOnAnyColumnEditsTheValue();

    void shippedParameterFiles();

private:
    // The window, made on first use in a test: the plain functions need none.
    WindowMain* win();

    // Empty until win() is first called in a test; it also holds the recorder whose messages the
    // loading test checks.
    std::unique_ptr<LinkWindowFixture> fixture;
};

// Dropping the fixture after every test means the next call to win() builds a new window, so no
// list contents, queued rows or variables carry over between tests.
void TestSettingsList::cleanup()
{
    fixture.reset();
}

// Builds the fixture only on first use, so tests that never call this make no window at all.
WindowMain* TestSettingsList::win()
{
    if (!fixture)
        fixture = std::make_unique<LinkWindowFixture>();
    return fixture->window.get();
}

// --- Number rule ------------------------------------------------------------

void TestSettingsList::settingsListNumber_data()
{
    // Each row pairs a text with the double the number rule reads from it and the whole number it
    // truncates to.
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    QTest::addColumn<qint64>("integer");
    QTest::newRow("plain") << "14300" << 14300.0 << qint64(14300);
    QTest::newRow("empty") << "" << 0.0 << qint64(0);
    QTest::newRow("no number") << "abc" << 0.0 << qint64(0);
    // Truncation goes toward zero: 14.3 gives 14 and, in the next row, -1.9 gives -1, not -2.
    QTest::newRow("fraction truncated") << "14.3" << 14.3 << qint64(14);
    QTest::newRow("negative toward zero") << "-1.9" << -1.9 << qint64(-1);
    // Leading blanks are skipped and reading stops at the first character that cannot continue the
    // number, so "  42x" reads as 42.
    QTest::newRow("blanks, then text after") << "  42x" << 42.0 << qint64(42);
    QTest::newRow("plus sign") << "+7" << 7.0 << qint64(7);
    QTest::newRow("point first") << ".5" << 0.5 << qint64(0);
    QTest::newRow("trailing point") << "5." << 5.0 << qint64(5);
    // The rule reads no exponent, so reading stops at "e" and only the 1 is kept.
    QTest::newRow("no exponent") << "1e3" << 1.0 << qint64(1);
    QTest::newRow("second point ends") << "1.2.3" << 1.2 << qint64(1);
    QTest::newRow("sign alone") << "-" << 0.0 << qint64(0);
    // Only a point separates the fraction, so "14,3" stops at the comma and reads 14.
    QTest::newRow("comma is no point") << "14,3" << 14.0 << qint64(14);
    // The double keeps 1e20, but the integer is held at the largest qint64 rather than wrapping.
    QTest::newRow("huge held at the limit") << "99999999999999999999" << 1e20
                                            << std::numeric_limits<qint64>::max();
}

void TestSettingsList::settingsListNumber()
{
    QFETCH(QString, text);
    QFETCH(double, number);
    QFETCH(qint64, integer);
    // Both functions must agree row by row, since the integer is the truncation of the double.
    QCOMPARE(SettingsListNumber(text), number);
    QCOMPARE(SettingsListInteger(text), integer);
}

// A value is sendable only as plain digits from 0 to 65535 with allowed blanks around them; the
// sent column is then the integer the number rule reads.
void TestSettingsList::sendableValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("sendable");
    QTest::addColumn<qint64>("sent");  // the value a write run sends for a sendable text
    QTest::newRow("value") << "14300" << true << qint64(14300);
    QTest::newRow("zero") << "0" << true << qint64(0);
    QTest::newRow("largest") << "65535" << true << qint64(65535);
    // Spaces and tabs around the digits are allowed, and the next rows show that CR LF and a
    // no-break space are allowed after them.
    QTest::newRow("blanks around") << " 28600 " << true << qint64(28600);
    QTest::newRow("tab before") << "\t28600" << true << qint64(28600);
    QTest::newRow("line end after") << "14300\r\n" << true << qint64(14300);
    QTest::newRow("no-break space after") << QString::fromUtf8("14300\u00a0") << true << qint64(14300);
    QTest::newRow("leading zeros") << "0014300" << true << qint64(14300);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("blank") << "  " << false << qint64(0);
    QTest::newRow("letters") << "abc" << false << qint64(0);
    // Unlike an ID, a value may carry nothing after its digits but blanks.
    QTest::newRow("digits then letters") << "14300V" << false << qint64(0);
    QTest::newRow("fraction") << "14.3" << false << qint64(0);
    QTest::newRow("one past the range") << "65536" << false << qint64(0);
    // 70000 - 65536 = 4464, the number the row name gives, so the range check must refuse it
    // rather than let it pass.
    QTest::newRow("wraps to 4464") << "70000" << false << qint64(0);
    QTest::newRow("negative") << "-1" << false << qint64(0);
    QTest::newRow("signed") << "+5" << false << qint64(0);
    QTest::newRow("exponent") << "1e3" << false << qint64(0);
    // The number is in range, but a text this long is refused anyway.
    QTest::newRow("very long") << "000000000000014300" << false << qint64(0);
    // Blanks the number rule does not skip would make the value sent 0.
    QTest::newRow("no-break space before") << QString::fromUtf8("\u00a014300") << false << qint64(0);
    // These characters before the digits are refused even though the same kinds of blank are
    // allowed after them.
    QTest::newRow("narrow no-break space before") << QString::fromUtf8("\u202f14300") << false << qint64(0);
    QTest::newRow("blank, then no-break space") << QString::fromUtf8(" \u00a014300") << false << qint64(0);
    QTest::newRow("line feed before") << "\n14300" << false << qint64(0);
    QTest::newRow("carriage return before") << "\r14300" << false << qint64(0);
}

// The sent value is only checked for sendable rows, since a refused text is never sent.
void TestSettingsList::sendableValue()
{
    QFETCH(QString, text);
    QFETCH(bool, sendable);
    QFETCH(qint64, sent);
    QCOMPARE(IsSendableValue(text), sendable);
    if (sendable)
        QCOMPARE(SettingsListInteger(text), sent);
}

// Sendable IDs use the looser number rule: a leading number is enough, and text after it is
// ignored, but the number must be whole and within 0 to 255.
void TestSettingsList::sendableId_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("sendable");
    QTest::addColumn<qint64>("sent");  // the ID byte a request carries for a sendable text
    QTest::newRow("parameter") << "41" << true << qint64(41);
    QTest::newRow("zero") << "0" << true << qint64(0);
    QTest::newRow("largest") << "255" << true << qint64(255);
    // "45.0" counts as whole, so it is accepted and sent as 45.
    QTest::newRow("whole with decimals") << "45.0" << true << qint64(45);
    QTest::newRow("blank before, text after") << " 44x" << true << qint64(44);
    // Reading stops at "e", so this is ID 1, not 1000.
    QTest::newRow("no exponent") << "1e3" << true << qint64(1);
    QTest::newRow("number, then text") << "12abc" << true << qint64(12);
    QTest::newRow("plus sign") << "+7" << true << qint64(7);
    QTest::newRow("tab before") << "\t30" << true << qint64(30);
    // A text with no leading number names no parameter, though it reads as 0.
    QTest::newRow("no number") << "abc" << false << qint64(0);
    QTest::newRow("title text") << "Charge" << false << qint64(0);
    QTest::newRow("n/a") << "n/a" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("blanks only") << "   " << false << qint64(0);
    QTest::newRow("sign only") << "-" << false << qint64(0);
    QTest::newRow("point only") << "." << false << qint64(0);
    QTest::newRow("text, then number") << "ID 41" << false << qint64(0);
    // Out of range, these would address another parameter.
    QTest::newRow("one past the range") << "256" << false << qint64(0);
    // As bytes, 300 - 256 = 44 and 297 - 256 = 41, and -5 + 256 = 251; the tests make sure none of
    // these reaches another parameter.
    QTest::newRow("300 would be 44") << "300" << false << qint64(0);
    QTest::newRow("297 would be 41") << "297" << false << qint64(0);
    QTest::newRow("-5 would be 251") << "-5" << false << qint64(0);
    QTest::newRow("-1") << "-1" << false << qint64(0);
    QTest::newRow("65536 would be 0") << "65536" << false << qint64(0);
    QTest::newRow("huge") << "99999999999999999999" << false << qint64(0);
    // A fraction is no whole number, whatever its truncation would be.
    QTest::newRow("fraction") << "41.5" << false << qint64(0);
    QTest::newRow("fraction under 1") << "0.5" << false << qint64(0);
    QTest::newRow("negative fraction") << "-0.5" << false << qint64(0);
    QTest::newRow("fraction past the largest") << "255.9" << false << qint64(0);
}

void TestSettingsList::sendableId()
{
    QFETCH(QString, text);
    QFETCH(bool, sendable);
    QFETCH(qint64, sent);
    QCOMPARE(IsSendableId(text), sendable);
    if (sendable)
        QCOMPARE(SettingsListInteger(text), sent);
}

// Each row gives a row's description, ID and value, and the refusal line for it; an empty line
// means the row can be written.
void TestSettingsList::writeRefusal_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("line");
    const QString abs = QStringLiteral("ABS Voltage 12V");
    QTest::newRow("sendable") << abs << "41" << "14400" << "";
    // When the ID holds text, the line quotes it; for an empty or blank ID, as in the next two
    // rows, no quote is added.
    QTest::newRow("no number as ID") << abs << "abc" << "14400"
                                     << "ABS Voltage 12V: the row has no parameter ID (its ID is \"abc\")";
    QTest::newRow("empty ID") << QStringLiteral("Charge") << "" << "77" << "Charge: the row has no parameter ID";
    QTest::newRow("blank ID") << QStringLiteral("Charge") << " " << "77" << "Charge: the row has no parameter ID";
    QTest::newRow("no ID before value") << abs << "n/a" << "14.4"
                                        << "ABS Voltage 12V: the row has no parameter ID (its ID is \"n/a\")";
    // The ID is sendable by the looser ID rule and 14400 is a valid value, so no refusal comes
    // back.
    QTest::newRow("number, then text") << abs << "41abc" << "14400" << "";
    // A refused value is quoted after the description, with no explanation.
    QTest::newRow("value") << abs << "41" << "14.4" << "ABS Voltage 12V: \"14.4\"";
    QTest::newRow("ID") << abs << "300" << "14400"
                        << "ABS Voltage 12V: its ID \"300\" cannot be sent (an ID must be a whole number "
                           "from 0 to 255)";
    // The ID is checked first: with both ID and value refused, only the ID is named.
    QTest::newRow("ID before value") << abs << "41.5" << "abc"
                                     << "ABS Voltage 12V: its ID \"41.5\" cannot be sent (an ID must be a "
                                        "whole number from 0 to 255)";
    // The "%2" in the description stays as written, so the line must not be built by argument
    // substitution over the description.
    QTest::newRow("description with a place marker") << "Load %2" << "-5" << "1"
                                                     << "Load %2: its ID \"-5\" cannot be sent (an ID must be "
                                                        "a whole number from 0 to 255)";
}

// WriteRefusal returns the empty string for a row it lets through.
void TestSettingsList::writeRefusal()
{
    QFETCH(QString, description);
    QFETCH(QString, id);
    QFETCH(QString, value);
    QFETCH(QString, line);
    QCOMPARE(WriteRefusal(description, id, value), line);
}

// Lines go in the order given, each after a line break, with no break after the last.
void TestSettingsList::writeRefusalBox()
{
    // The heading speaks of both causes, then one line per refused row.
    QCOMPARE(WriteRefusalBox({QStringLiteral("Charge: the row has no parameter ID"),
                              QStringLiteral("ABS Voltage 12V: \"14.4\"")}),
             QStringLiteral("Not written: each row needs a parameter ID that is a whole number from 0 to 255, "
                            "and a value that is a whole number from 0 to 65535.\n"
                            "Charge: the row has no parameter ID\n"
                            "ABS Voltage 12V: \"14.4\""));
}

// --- Requests ---------------------------------------------------------------

void TestSettingsList::requestBytes()
{
    // The model starts with a full emission buffer; the test fills it with 99 so that bytes the
    // requests leave alone can be seen.
    DeviceDataModel model;
    // Entries past a request keep what they held: only its bytes are sent.
    for (size_t i = 0; i < model.TrameBufferEmission.size(); ++i)
        model.TrameBufferEmission[i] = 99;

    // A read is four bytes: the ID, 0, then 0x0A and 0x0D; the size is set to 4 and the send flag
    // raised.
    QueueReadRequest(model, 29);
    QCOMPARE(QList<int64_t>(model.TrameBufferEmission.begin(), model.TrameBufferEmission.begin() + 7),
             (QList<int64_t>{29, 0, 0x0A, 0x0D, 99, 99, 99}));
    QCOMPARE(model.TrameBufferEmissionSize, int64_t(4));
    QVERIFY(model.emissionRequest);

    model.emissionRequest = false;
    // 14300 is 0x37DC, so a write of it to ID 41 is 41, 2, 0x37, 0xDC, 0x0A, 0x0D: six bytes.
    QueueWriteRequest(model, 41, 14300);
    QCOMPARE(QList<int64_t>(model.TrameBufferEmission.begin(), model.TrameBufferEmission.begin() + 7),
             (QList<int64_t>{41, 2, 0x37, 0xDC, 0x0A, 0x0D, 99}));
    QCOMPARE(model.TrameBufferEmissionSize, int64_t(6));
    QVERIFY(model.emissionRequest);

    // A read after a write keeps the write's tail.
    QueueReadRequest(model, 78);
    // The read writes only its four bytes, so positions 4 and 5 still hold the write's 0x0A and
    // 0x0D; only the size shows where the request ends.
    QCOMPARE(QList<int64_t>(model.TrameBufferEmission.begin(), model.TrameBufferEmission.begin() + 6),
             (QList<int64_t>{78, 0, 0x0A, 0x0D, 0x0A, 0x0D}));
    QCOMPARE(model.TrameBufferEmissionSize, int64_t(4));

    // Only the low 16 bits of a value go out, high byte first.
    QueueWriteRequest(model, 62, -1);
    // -1 keeps 0xFFFF as its low 16 bits, so both value bytes are 0xFF.
    QCOMPARE(model.TrameBufferEmission[2], int64_t(0xFF));
    QCOMPARE(model.TrameBufferEmission[3], int64_t(0xFF));
    // 70000 is 0x11170; its low 16 bits 0x1170 give 0x11 then 0x70.
    QueueWriteRequest(model, 62, 70000);
    QCOMPARE(model.TrameBufferEmission[2], int64_t(0x11));
    QCOMPARE(model.TrameBufferEmission[3], int64_t(0x70));
}

// Only sendable IDs are put on the read list; the others are left out without an error.
void TestSettingsList::readListLeavesOutUnsendableIds()
{
    DeviceDataModel model;
    const QStringList ids = {"300", "297", "41", "-5", "65536", "41.5", "28", "abc", "", "255", "256", "29.0"};
    // The function returns 0, and the count is 5 out of twelve given texts.
    QCOMPARE(FillReadList(model, ids), 0);
    QCOMPARE(model.Nbr_data_eeprom_to_read, int64_t(5));
    // The expected list starts with 29 and 78 ahead of the given IDs; then come 41, 255 and "29.0"
    // read as 29, while "28", though sendable, is not there.
    QCOMPARE(QList<int64_t>(model.List_data_eeprom_to_read.begin(), model.List_data_eeprom_to_read.begin() + 5),
             (QList<int64_t>{29, 78, 41, 255, 29}));
}

// --- Values and units of the refresh -----------------------------------------

void TestSettingsList::realValueText_data()
{
    // Each row gives a raw value and its unit code, and the text expected with a point and with a
    // comma.
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("c");        // in the C locale
    QTest::addColumn<QString>("german");   // with a decimal comma
    QTest::newRow("mV") << qint64(14300) << "mV" << "14.300 [V]" << "14,300 [V]";
    QTest::newRow("mA") << qint64(40000) << "mA" << "40.000 [A]" << "40,000 [A]";
    QTest::newRow("W") << qint64(600) << "W" << "600 [W]" << "600 [W]";
    // For 0,1°C the value is divided by ten: 805 gives 80.5 °C.
    QTest::newRow("0,1 degC") << qint64(805) << QStringLiteral("0,1\u00b0C") << QStringLiteral("80.5 [\u00b0C]")
                              << QStringLiteral("80,5 [\u00b0C]");
    // For 0,1Hz the value is multiplied by 1.5 and shown in RPM: 2001 × 1.5 = 3001.5.
    QTest::newRow("0,1Hz") << qint64(2001) << "0,1Hz" << "3001.5 [RPM]" << "3001,5 [RPM]";
    QTest::newRow("ms") << qint64(120) << "ms" << "120 [ms]" << "120 [ms]";
    QTest::newRow("s") << qint64(300) << "s" << "300 [s]" << "300 [s]";
    QTest::newRow("min") << qint64(360) << "min" << "360 [min]" << "360 [min]";
    QTest::newRow("Ah") << qint64(100) << "Ah" << "100 [Ah]" << "100 [Ah]";
    QTest::newRow("dash") << qint64(5) << "-" << "5 [-]" << "5 [-]";
    QTest::newRow("empty unit") << qint64(1234) << "" << "1234 [-]" << "1234 [-]";
    // The unit must match exactly: "MV" and "mV " with a blank fall back to the raw value with
    // [-].
    QTest::newRow("case counts") << qint64(14300) << "MV" << "14300 [-]" << "14300 [-]";
    QTest::newRow("blank counts") << qint64(14300) << "mV " << "14300 [-]" << "14300 [-]";
    // The -1 that marks no value is still converted: as mV it shows -0.001 V.
    QTest::newRow("no value, mV") << qint64(-1) << "mV" << "-0.001 [V]" << "-0,001 [V]";
    QTest::newRow("no value, dash") << qint64(-1) << "-" << "-1 [-]" << "-1 [-]";
    QTest::newRow("largest, mV") << qint64(65535) << "mV" << "65.535 [V]" << "65,535 [V]";
}

// Runs the same value through two locales, so the separator must come from the locale passed, not
// from the system.
void TestSettingsList::realValueText()
{
    QFETCH(qint64, value);
    QFETCH(QString, unit);
    QFETCH(QString, c);
    QFETCH(QString, german);
    QCOMPARE(RealValueText(value, unit, QLocale::c()), c);
    QCOMPARE(RealValueText(value, unit, QLocale(QLocale::German, QLocale::Germany)), german);
}

// Each ID that has a variable reads it from the model; the loop shows that IDs without one,
// including 0 and negative ones, give -1.
void TestSettingsList::settingsValueOfEachId()
{
    DeviceDataModel model;
    model.SYS_NoEnsembleUS = 1234;
    model.CHA_VDecharge48VUS = 51200;
    model.COM_protocoleRS485 = 2;
    model.CHA_KPropHydroMPPTUS = 77;
    model.SYS_LuminositeUS = 79;
    model.SYS_Version = 203;
    model.SER_ModeRegul = 5;
    QCOMPARE(SettingsValue(model, 29), int64_t(1234));
    QCOMPARE(SettingsValue(model, 77), int64_t(77));
    QCOMPARE(SettingsValue(model, 78), int64_t(203));
    QCOMPARE(SettingsValue(model, 79), int64_t(79));
    QCOMPARE(SettingsValue(model, 85), int64_t(51200));
    QCOMPARE(SettingsValue(model, 98), int64_t(2));
    // 28, 86, 97, 99 and 121 all lie just outside IDs that have variables (29, 85, 98), so the
    // mapping cannot treat a whole range as known.
    for (int64_t outside : {int64_t(-5), int64_t(0), int64_t(28), int64_t(86), int64_t(97), int64_t(99),
                            int64_t(121), int64_t(1000)})
        QCOMPARE(SettingsValue(model, outside), int64_t(-1));
}

// Fills the list with rows built to test edge cases, then checks the Value and Real value cells
// after one refresh.
void TestSettingsList::refreshFillsValueAndRealValue()
{
    WindowMain* window = win();
    ListBox* list = window->Listbox2();
    // The rows cover a duplicated ID, an empty ID with old text in extra cells, an ID in letters,
    // an ID with no variable, and the fraction "29.9".
    list->SetInitialValue(SettingsListText({
        QStringLiteral("41\tCHA_VAbsCharge12VUS\tABS Voltage 12V\t0\t32988\t14300\tmV"),
        QStringLiteral("62\tSYS_TemperatureMaxUS\tMax box internal temperature\t0\t1000\t800\t0,1\u00b0C"),
        QStringLiteral("62\tSYS_TemperatureMaxUS\tMax box internal temperature\t0\t1000\t800\t0,1\u00b0C"),
        QStringLiteral("\tEmpty ID\t\t\t\t\tmV\told\told"),
        QStringLiteral("abc\tNo ID\t\t\t\t\tmV"),
        QStringLiteral("200\tOutside\t\t\t\t\t-"),
        QStringLiteral("78\tSYS_Version\tFirmware version\t\t\t\t-"),
        QStringLiteral("29.9\tSYS_NoEnsembleUS\tSerial\t\t\t\t-"),
    }));
    window->CHA_VAbsCharge12VUS = 14300;
    window->SYS_TemperatureMaxUS = 805;
    window->SYS_Version = 203;
    window->SYS_NoEnsembleUS = 4321;
    // Reads the window's variables into the list by each row's ID.
    window->refreshDataEEPROM();

    // main sets a German locale before the app starts, so the refresh is expected to use a comma.
    const QString point = QLocale::system().decimalPoint();
    QCOMPARE(point, QStringLiteral(","));
    // The duplicate row of ID 62 is filled as well; the empty-ID row is left blank, "abc" and 200
    // show -1, and "29.9" is read as 29 by truncation, so it shows 4321.
    QCOMPARE(column(list, kValueColumn),
             (QStringList{"14300", "805", "805", "", "-1", "-1", "203", "4321"}));
    // The "abc" row with unit mV shows -1 converted as millivolts: -0,001 V.
    QCOMPARE(column(list, kRealValueColumn),
             (QStringList{"14" + point + "300 [V]", "80" + point + QStringLiteral("5 [\u00b0C]"),
                          "80" + point + QStringLiteral("5 [\u00b0C]"), "", "-0" + point + "001 [V]", "-1 [-]",
                          "203 [-]", "4321 [-]"}));

    // The refresh never queues a row.
    QCOMPARE(window->Nbr_data_eeprom_to_write, int64_t(0));
    QVERIFY(!SettingsRowBold(list, 0));
}

// Runs the refresh twice over the same values to check that it writes no cell whose text would not
// change.
void TestSettingsList::refreshWritesOnlyChangedCells()
{
    WindowMain* window = win();
    ListBox* list = window->Listbox2();
    window->CHA_VAbsCharge12VUS = 14300;
    window->refreshDataEEPROM();
    // The spy counts every cell written through the model from here on.
    QSignalSpy changed(list->model(), &QAbstractItemModel::dataChanged);
    window->refreshDataEEPROM();
    // The second refresh with the same values must not touch any cell.
    QCOMPARE(changed.count(), 0);

    // One variable changed: only its row's two cells are written.
    window->CHA_VAbsCharge12VUS = 14400;
    window->refreshDataEEPROM();
    QCOMPARE(changed.count(), 2);
    // In the window's starting list, ID 41 sits in row 12; both its Value and Real value cells
    // changed, which gives the two signals.
    QCOMPARE(list->CellText(12, kValueColumn), QStringLiteral("14400"));
}

// --- Queue of changed rows ----------------------------------------------------

void TestSettingsList::queueAndTrace()
{
    // A new model has an empty queue: its trace is just the count.
    DeviceDataModel model;
    QCOMPARE(ChangeTraceText(model), QStringLiteral("nbre de changements :0\n"));

    // Row 0 is queued although the queue starts with -1 everywhere.
    QCOMPARE(QueueChangedRow(model, 3), QueueResult::Added);
    // Rows are added in the order first edited; a second request for row 3 leaves the queue as it
    // was.
    QCOMPARE(QueueChangedRow(model, 7), QueueResult::Added);
    QCOMPARE(QueueChangedRow(model, 3), QueueResult::AlreadyQueued);
    // Row 0 is taken although every unused entry holds -1, so checking for a duplicate must look
    // only at the filled entries.
    QCOMPARE(QueueChangedRow(model, 0), QueueResult::Added);
    // ChangedRowsQueue gives the rows in queue order; the trace below lists them in reverse, each
    // followed by a blank.
    QCOMPARE(ChangedRowsQueue(model), (QList<int64_t>{3, 7, 0}));
    // Only entries 0 to 2 are filled; entry 3 keeps its -1.
    QCOMPARE(model.List_data_eeprom_to_write[3], int64_t(-1));
    QCOMPARE(ChangeTraceText(model), QStringLiteral("0 7 3 nbre de changements :3\n"));

    // Clearing sets the count to zero and every entry back to -1.
    ClearChangedRows(model);
    QCOMPARE(model.Nbr_data_eeprom_to_write, int64_t(0));
    for (int64_t entry : model.List_data_eeprom_to_write)
        QCOMPARE(entry, int64_t(-1));

    // 201 rows fit; the next is refused and nothing is written past the end.
    for (int64_t row = 0; row < kListEntries; ++row)
        QCOMPARE(QueueChangedRow(model, row), QueueResult::Added);
    // With all 201 entries used, a new row is refused as Full.
    QCOMPARE(QueueChangedRow(model, 500), QueueResult::Full);
    // A row already in a full queue is reported as AlreadyQueued, not Full, so the duplicate check
    // comes first.
    QCOMPARE(QueueChangedRow(model, 200), QueueResult::AlreadyQueued);
    QCOMPARE(model.Nbr_data_eeprom_to_write, int64_t(kListEntries));
    QCOMPARE(model.List_data_eeprom_to_write[200], int64_t(200));
}

// --- Loading and set-up ---------------------------------------------------------

void TestSettingsList::loading_data()
{
    // 0 means no file, 1 a readable file, and 2 a folder with the file's name, which cannot be
    // read.
    QTest::addColumn<int>("endUser");   // 0 absent, 1 readable, 2 unreadable
    QTest::addColumn<int>("factory");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("messages");

    const QStringList builtIn = {"29", "30", "31", "33", "37", "34", "35", "36", "74", "75", "76", "77",
                                 "41", "42", "44", "45", "47", "48", "38", "70", "62", "98", "62"};
    const QStringList endUser = {"41", "42"};
    const QStringList factory = {"29", "41", "85"};
    const QString endUserError = QStringLiteral("Error accessing file eeprom_enduser.txt.");
    const QString factoryError = QStringLiteral("Error accessing file eeprom_usine.txt.");
    QTest::newRow("neither file") << 0 << 0 << builtIn << QStringList();
    QTest::newRow("end-user file") << 1 << 0 << endUser << QStringList();
    QTest::newRow("factory file") << 0 << 1 << factory << QStringList();
    // When both files can be read, the factory file is the one loaded.
    QTest::newRow("both files: the factory one") << 1 << 1 << factory << QStringList();
    QTest::newRow("end-user file unreadable") << 2 << 0 << builtIn << QStringList{endUserError};
    QTest::newRow("end-user file unreadable, factory read") << 2 << 1 << factory << QStringList{endUserError};
    // An unreadable factory file falls back to the end-user file, with one message.
    QTest::newRow("factory file unreadable") << 1 << 2 << endUser << QStringList{factoryError};
    // With both unreadable, both messages come out, end-user first, and the built-in set is
    // loaded.
    QTest::newRow("both unreadable") << 2 << 2 << builtIn << QStringList{endUserError, factoryError};
}

void TestSettingsList::loading()
{
    // The window is made before the files, so each data row gets a new window and an empty
    // recorder.
    WindowMain* window = win();
    QFETCH(int, endUser);
    QFETCH(int, factory);
    QFETCH(QStringList, ids);
    QFETCH(QStringList, messages);

    // The temporary folder is deleted when the test ends, along with what was put in it.
    QTemporaryDir resources;
    QVERIFY(resources.isValid());
    const QDir dir(resources.path());
    // UTF-8 text with an accent, LF line ends and a last line break.
    auto place = [&dir](const QString& name, int state, const QString& text) {
        // With state 0 nothing is placed, so the file is absent.
        if (state == 1)
            writeFile(dir.filePath(name), text);
        else if (state == 2)  // a folder of that name exists but cannot be read as a file
            QVERIFY(dir.mkdir(name));
    };
    // The end-user file is written with only LF line ends and an accented description, to check
    // that loading accepts LF and reads UTF-8.
    place(QStringLiteral("eeprom_enduser.txt"), endUser,
          kSettingsHeadings + QStringLiteral("\n41\tCHA_VAbsCharge12VUS\tABS 12V\t0\t32988\t14300\tmV\n"
                                     "42\tCHA_VAbsCharge24VUS\tABS 24V \u00e9\t0\t32988\t28600\tmV\n"));
    place(QStringLiteral("eeprom_usine.txt"), factory,
          SettingsListText({QStringLiteral("29\tSYS_NoEnsembleUS\tNo de s\u00e9rie\t0\t9999\t0\t-"),
                    QStringLiteral("41\tCHA_VAbsCharge12VUS\tABS 12V\t0\t32988\t14300\tmV"),
                    QStringLiteral("85\tCHA_VDecharge48VUS\tReset 48V\t0\t65535\t51200\tmV")}));

    ListBox* list = window->Listbox2();
    // Loads from the folder; the ID column then shows which source was used.
    window->LoadSettingsList(list, QFileInfo(resources.path()));
    QCOMPARE(column(list, kIdColumn), ids);
    QCOMPARE(fixture->recorder.messages, messages);
    // The heading is compared with "Unité", so the headings must be decoded as UTF-8.
    QCOMPARE(list->horizontalHeaderItem(kUnitColumn)->text(), QStringLiteral("Unit\u00e9"));
    // The list length tells which file was loaded; its accented description is checked against it.
    if (ids.size() == 2)
        QCOMPARE(list->CellText(1, kDescriptionColumn), QStringLiteral("ABS 24V \u00e9"));
    if (ids.size() == 3)
        QCOMPARE(list->CellText(0, kDescriptionColumn), QStringLiteral("No de s\u00e9rie"));
    // Loading queues nothing.
    QCOMPARE(window->Nbr_data_eeprom_to_write, int64_t(0));
}

// Loads a factory file whose IDs are in an unusual order, then checks the help texts, editable
// cells and alignment row by row.
void TestSettingsList::setUpHelpTagsAndEditableCells()
{
    WindowMain* window = win();
    QTemporaryDir resources;
    QVERIFY(resources.isValid());
    // ID 41 in a row of its own choosing, 45 written as "45.0", 43 gets no special tag.
    writeFile(QDir(resources.path()).filePath(QStringLiteral("eeprom_usine.txt")),
              SettingsListText({QStringLiteral("43\tCHA_VChargeCCUS\tCC\t0\t32988\t13000\tmV"),
                        QStringLiteral("44\tCHA_VChargeFloat12VUS\tFLOAT 12V\t0\t32988\t13800\tmV"),
                        QStringLiteral("41\tCHA_VAbsCharge12VUS\tABS 12V\t0\t32988\t14300\tmV"),
                        QStringLiteral("45.0\tCHA_VChargeFloat24VUS\tFLOAT 24V\t0\t32988\t27600\tmV"),
                        QStringLiteral("42\tCHA_VAbsCharge24VUS\tABS 24V\t0\t32988\t28600\tmV")}));
    ListBox* list = window->Listbox2();
    // The files are read from the folder given, the same way the loading test does.
    window->LoadSettingsList(list, QFileInfo(resources.path()));
    QCOMPARE(list->rowCount(), 5);

    // The tags follow the IDs, not the rows: row 2 holds ID 41 and gets the 12V absorption text,
    // and row 3 holds "45.0", which is read as 45.
    const QStringList tags = {
        QStringLiteral("edit value"),
        QStringLiteral("Floating voltage in 12V mode : \rDefault/Gel: 13.80V\rLead Acid/AGM1: 13.45V\rAGM2: 13.50V"),
        QStringLiteral("Absorbtion voltage in 12V mode : \rDefault/Gel: 14.30V\rLead Acid/AGM1: 14.40V\rAGM2: 14.40V"),
        QStringLiteral("Floating voltage in 24V mode : \rDefault/Gel: 27.60V\rLead Acid/AGM1: 26.90V\rAGM2: 27.00V"),
        QStringLiteral("Absorbtion voltage in 24V mode : \rDefault/Gel: 28.60V\rLead Acid/AGM1: 28.80V\rAGM2: 28.80V"),
    };
    // In every row the Value cell is editable and has no tag of its own, the Description is not,
    // and both number cells are right-aligned.
    for (int row = 0; row < 5; ++row) {
        QCOMPARE(list->item(row, kDescriptionColumn)->toolTip(), tags.at(row));
        QVERIFY(list->item(row, kValueColumn)->toolTip().isEmpty());
        QVERIFY(list->CellEditable(row, kValueColumn));
        QVERIFY(!list->CellEditable(row, kDescriptionColumn));
        QCOMPARE(list->item(row, kValueColumn)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(list->item(row, kRealValueColumn)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    }
    // The list keeps its heading row and is not sortable, so the rows stay in file order.
    QVERIFY(list->HasHeading());
    QVERIFY(!list->isSortingEnabled());
}

// With each firmware version, loads the built-in set without a folder and counts the rows set up
// for editing.
void TestSettingsList::firmwareVersionLimitsThePreparedRows()
{
    WindowMain* window = win();
    ListBox* list = window->Listbox2();
    // 0 and 111 sit just outside the range from 1 to 110; 1 and 110 are its ends.
    for (int64_t version : {int64_t(1), int64_t(110), int64_t(111), int64_t(0)}) {
        window->SYS_Version = version;
        list->SetInitialValue(BuiltInParameterSet());
        window->LoadSettingsList(list, std::nullopt);
        // Versions 1 to 110 prepare 11 rows; any other version, including 0, prepares all 23.
        const int prepared = version >= 1 && version <= 110 ? 11 : 23;
        for (int row = 0; row < list->rowCount(); ++row) {
            QCOMPARE(list->CellEditable(row, kValueColumn), row < prepared);
            QCOMPARE(list->item(row, kDescriptionColumn)->toolTip().isEmpty(), row >= prepared);
        }
    }
    // For the arguments 50 and 5 the count is 5, so the result is capped at the smaller one.
    QCOMPARE(RowsToPrepare(50, 5), 5);
}

// --- The user's edits -------------------------------------------------------------

void TestSettingsList::userEditsMarkAndQueueTheRowOnce()
{
    // Drives the real editor with key presses, so the window must be active and the settings tab
    // shown.
    WindowMain* window = win();
    ListBox* list = window->Listbox2();
    window->TabPanel1()->setEnabled(true);
    window->TabPanel1()->setCurrentIndex(WindowMain::kSettingsTab);
    // Key events reach the editor only when the window is active.
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Gives the line editor open on a row's Value cell, or null when none is open.
    auto editorOf = [list](int row) {
        return qobject_cast<QLineEdit*>(list->indexWidget(list->model()->index(row, kValueColumn)));
    };

    // Row 3 typed character by character: bold from the first key on,
    // queued once.
    list->EditCell(3, kValueColumn);
    // EditCell must have opened an editor right away, or there is nothing to type into.
    QLineEdit* editor = editorOf(3);
    QVERIFY(editor);
    // The first key already marks the row bold and queues it, before Return is pressed.
    QTest::keyClick(editor, Qt::Key_4);
    QVERIFY(SettingsRowBold(list, 3));
    QCOMPARE(ChangedRowsQueue(*window), (QList<int64_t>{3}));
    QTest::keyClicks(editor, QStringLiteral("1000"));
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_0);
    // Later keys, including Backspace, leave the queue as it was.
    QCOMPARE(editor->text(), QStringLiteral("41000"));
    QCOMPARE(ChangedRowsQueue(*window), (QList<int64_t>{3}));
    QTest::keyClick(editor, Qt::Key_Return);
    // The cell takes the text only after Return; QTRY waits for that.
    QTRY_COMPARE(list->CellText(3, kValueColumn), QStringLiteral("41000"));

    // Row 7 next, then row 3 again.
    list->EditCell(7, kValueColumn);
    QVERIFY(editorOf(7));
    QTest::keyClicks(editorOf(7), QStringLiteral("9"));
    // Opening row 3 commits the text typed into row 7, so row 7 shows "9" and joins the queue
    // after row 3.
    list->EditCell(3, kValueColumn);
    QTRY_COMPARE(list->CellText(7, kValueColumn), QStringLiteral("9"));
    QTest::keyClicks(editorOf(3), QStringLiteral("1"));
    QCOMPARE(ChangedRowsQueue(*window), (QList<int64_t>{3, 7}));
    // The trace area shows the queue in reverse: row 7 then row 3, then the count.
    QCOMPARE(window->TextArea2()->toPlainText(), QStringLiteral("7 3 nbre de changements :2\n"));
    QVERIFY(SettingsRowBold(list, 7));
    QVERIFY(!SettingsRowBold(list, 4));

    // The program's own writes queue nothing: a refresh rewrites every row.
    QTest::keyClick(editorOf(3), Qt::Key_Return);
    // Return closes the editor; the refresh below must find no editor open.
    QTRY_VERIFY(!editorOf(3));
    window->CHA_IChargeBattMaxUS = 40000;
    // The refresh overwrites row 3's typed value with the variable's 40000, yet neither queues the
    // row again nor removes its bold.
    window->refreshDataEEPROM();
    QCOMPARE(ChangedRowsQueue(*window), (QList<int64_t>{3, 7}));
    QCOMPARE(list->CellText(3, kValueColumn), QStringLiteral("40000"));
    QVERIFY(SettingsRowBold(list, 3));
}

// Clicks the Description, Real value and Value cells of different rows and expects the Value
// editor each time.
void TestSettingsList::clickOnAnyColumnEditsTheValue()
{
    WindowMain* window = win();
    ListBox* list = window->Listbox2();
    window->TabPanel1()->setEnabled(true);
    window->TabPanel1()->setCurrentIndex(WindowMain::kSettingsTab);
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Gives the widget open in a cell, or null.
    auto editorOf = [list](int row, int column) { return list->indexWidget(list->model()->index(row, column)); };

    // A different row for each column, so an editor left open from an earlier click cannot pass
    // the check.
    for (int clicked : {kDescriptionColumn, kRealValueColumn, kValueColumn}) {
        const int row = clicked == kValueColumn ? 5 : (clicked == kDescriptionColumn ? 2 : 4);
        const QPoint at = list->visualRect(list->model()->index(row, clicked)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        // The editor opens on the Value column whichever column was clicked; the message names the
        // clicked column when it does not.
        QVERIFY2(editorOf(row, kValueColumn), qPrintable(QStringLiteral("column %1").arg(clicked)));
        QVERIFY(!editorOf(row, kDescriptionColumn));
        QVERIFY(list->selectionModel()->isRowSelected(row, QModelIndex()));
    }
    // Opening an editor is no change.
    QCOMPARE(window->Nbr_data_eeprom_to_write, int64_t(0));
    // A direct call for row 1's Description cell also returns false and opens the editor on row
    // 1's Value cell.
    QCOMPARE(window->Listbox2_CellClick(list, 1, kDescriptionColumn, 0, 0), false);
    QVERIFY(editorOf(1, kValueColumn));
}

// --- The files that ship ------------------------------------------------------------

void TestSettingsList::shippedParameterFiles()
{
    // Finds the shipped file next to the test data and reads it as UTF-8; a missing file gives an
    // empty string, which the checks below refuse.
    auto readShipped = [](const QString& relative) {
        const QString path = QFINDTESTDATA(relative);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(file.readAll());
    };

    // The end-user set: the built-in set without its second row of ID 62.
    const QString endUser = readShipped(QStringLiteral("../resources/eeprom_enduser.txt"));
    QVERIFY(!endUser.isEmpty());
    // The built-in set uses CR LF, and the split leaves the second row of ID 62 as the last
    // element, which is dropped.
    QStringList builtInLines = BuiltInParameterSet().split(QStringLiteral("\r\n"));
    builtInLines.removeLast();
    QCOMPARE(endUser, builtInLines.join(QStringLiteral("\r\n")));

    // The factory set: every parameter of the converter once, in ID order,
    // seven cells, known unit codes, limits in order; it holds the end-user
    // rows unchanged.
    const QString factory = readShipped(QStringLiteral("../resources/factory/eeprom_usine.txt"));
    QVERIFY(!factory.isEmpty());
    // The first row holds the headings; the loop checks the data rows from index 1.
    const QList<QStringList> rows = ListBox::SplitInitialValue(factory);
    QCOMPARE(rows.first().join(QLatin1Char('\t')), kSettingsHeadings);
    QList<int> expectedIds;
    // IDs 29 to 85 except 78, then 98, in that order.
    for (int id = 29; id <= 85; ++id)
        if (id != 78)
            expectedIds.append(id);
    expectedIds.append(98);
    QList<int> ids;
    const QStringList units = {"mV", "mA", "W", QStringLiteral("0,1\u00b0C"), "0,1Hz", "ms", "s", "min", "Ah", "-"};
    DeviceDataModel model;
    for (int i = 1; i < rows.size(); ++i) {
        const QStringList& cells = rows.at(i);
        QCOMPARE(cells.size(), 7);
        ids.append(cells.at(kIdColumn).toInt());
        // The ID must name a variable known to the table.
        QVERIFY2(nqlink::SettingsVariableTable(model, cells.at(kIdColumn).toInt()), qPrintable(cells.at(0)));
        QVERIFY2(cells.at(kNameColumn).startsWith(QLatin1String("SYS_")) || cells.at(kNameColumn).startsWith("CHA_")
                     || cells.at(kNameColumn).startsWith("SOU_") || cells.at(kNameColumn).startsWith("COM_"),
                 qPrintable(cells.at(kNameColumn)));
        QVERIFY(!cells.at(kDescriptionColumn).isEmpty());
        QVERIFY2(units.contains(cells.at(kUnitColumn)), qPrintable(cells.at(kUnitColumn)));
        // Cell 3 must not be above cell 4, and cell 4 must not exceed 65535.
        QVERIFY(cells.at(3).toInt() <= cells.at(4).toInt());
        QVERIFY(cells.at(4).toInt() <= 65535);
    }
    QCOMPARE(ids, expectedIds);
    // Each built-in line except the heading must appear whole: followed by CR LF, or as the file's
    // end.
    for (int i = 1; i < builtInLines.size(); ++i)
        QVERIFY2(factory.contains(builtInLines.at(i) + QStringLiteral("\r\n"))
                     || factory.endsWith(builtInLines.at(i)),
                 qPrintable(builtInLines.at(i)));
}

// Sets the locale, creates the application object, then runs every slot of the test class.
int main(int argc, char** argv)
{
    // A regional setting with a decimal comma, so that the refresh shows
    // whether it uses the user's separator.
    qputenv("LC_ALL", "de_DE.UTF-8");
    // The app object is made after LC_ALL is set, so the system locale seen by the tests has a
    // decimal comma.
    std::unique_ptr<App> app(CreateAppObject(argc, argv));
    TestSettingsList test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settings_list.moc"
