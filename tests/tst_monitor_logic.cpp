// Rules of the live monitoring that need no window: value table cells, the
// display values and label texts, the indicators, the raw line and the
// console cap, the status log's name, header, row and file writing, and the
// watchdog's limit.
#include "link/DeviceDataModel.h"
#include "monitor/RawView.h"
#include "monitor/StatusDisplay.h"
#include "monitor/StatusLog.h"
#include "monitor/ValueTable.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

// Two fixed locales, so each text is checked once with a decimal point (US English) and once with
// a decimal comma (French), whatever the machine's own locale is.
const QLocale kPoint(QLocale::English, QLocale::UnitedStates);
const QLocale kComma(QLocale::French, QLocale::France);

// Builds a QString from UTF-8 bytes; the expected texts that hold non-ASCII characters, such as
// the degree sign, go through it.
QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// Collects the name of every value table row in row order; StatusLogHeader and the name checks
// take this list.
QStringList RowNames()
{
    QStringList names;
    for (int row = 0; row < nqmon::kValueTableRows; ++row)
        names.append(nqmon::ValueRowName(row));
    return names;
}

// Reads a whole file. A file that can't be opened yields a marker text instead of empty bytes, so
// the comparison fails and the failure message shows why.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

#ifdef Q_OS_WIN
// The expected file bytes use the platform's line end, because the comparisons below require log
// lines to end with CRLF on Windows and LF elsewhere.
const QByteArray kLineEnd = "\r\n";
#else
const QByteArray kLineEnd = "\n";
#endif

// One logging tick with a fixed header and row.
nqmon::LogWrite Append(const QString& folder, const QString& fileName, const QString& header,
                       const QString& timeOfDay, const QString& row, QString& lastTimeOfDay)
{
    // AppendStatusLog takes the header and the row as callables, so it builds each text only when
    // it needs it. This wrapper passes fixed strings captured by value. lastTimeOfDay is passed by
    // reference, so a test can see how the call updated it.
    return nqmon::AppendStatusLog(
        folder, fileName, [header] { return header; }, timeOfDay, [row] { return row; }, lastTimeOfDay);
}

#ifdef Q_OS_UNIX
// A full disk for this process while it lives: no file grows past `bytes`.
// A write that crosses the limit writes what fits, the next one fails with
// EFBIG (SIGXFSZ is ignored meanwhile).
class FileSizeLimit {
public:
    // Saves the current limits and the SIGXFSZ handler before lowering only the soft limit. set_
    // records whether setrlimit accepted the new value, so a test that can't apply the cap fails
    // on set() instead of writing without one.
    explicit FileSizeLimit(qint64 bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // SIGXFSZ must be ignored. Otherwise a write past the limit raises the signal and its
        // default action ends the process, where the test needs the write to return EFBIG.
        savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = static_cast<rlim_t>(bytes);
        set_ = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    // Puts the saved limit and handler back when the scope ends, so later writes in the same test,
    // such as the retry with room, are no longer capped.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedHandler_);
    }
    // Copying is deleted because every copy would restore the saved state again when it is
    // destroyed.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool set() const { return set_; }

private:
    rlimit saved_{};
    void (*savedHandler_)(int) = SIG_DFL;
    bool set_ = false;
};
#endif

}  // namespace

// Each slot with a _data twin is data-driven: QtTest runs it once per newRow, and the slot fetches
// that row's columns by name with QFETCH.
class TestMonitorLogic : public QObject {
    Q_OBJECT
private slots:
    void rowNames();
    void valueCells_data();
    void valueCells();
    void noDataRowSet();

    void displayValues_data();
    void displayValues();
    void noDataDisplay();
    void faultGroups_data();
    void faultGroups();
    void infoLed_data();
    void infoLed();
    void deviceLabels_data();
    void deviceLabels();

    void rawLine();

    void watchdog_data();
    void watchdog();
    void logFileName_data();
    void logFileName();
    void headers();
    void rowAndCut();
    void longTimeHasNoZone_data();
    void longTimeHasNoZone();
    void logFileWriting();
    void logTextsMadeOnlyWhenWritten();
    void logFolderMadeWhenMissing();
    void logFailures();
    void fullDiskLeavesWholeLines_data();
    void fullDiskLeavesWholeLines();
};

void TestMonitorLogic::rowNames()
{
    const QStringList names = RowNames();
    // The row count of 42 is also hard-coded in the no-data, header and unit checks below, so a
    // change to kValueTableRows means changing them too.
    QCOMPARE(names.size(), 42);
    QCOMPARE(names.at(0), QStringLiteral("RPM hydro"));
    QCOMPARE(names.at(3), Utf8(u8"Puissance bus th\u00e9orique"));
    QCOMPARE(names.at(11), QStringLiteral("Dispersion Pbus"));
    QCOMPARE(names.at(20), QStringLiteral("Batt 1 Voltage (mV)"));
    QCOMPARE(names.at(26), Utf8(u8"Box temp (\u00b0C)"));
    QCOMPARE(names.at(30), Utf8(u8"Tension D\u00e9but charge"));
    QCOMPARE(names.at(33), QStringLiteral("charge monitor"));
    QCOMPARE(names.at(34), Utf8(u8"D\u00e9faut 0"));
    QCOMPARE(names.at(39), Utf8(u8"D\u00e9faut 5"));
    QCOMPARE(names.at(40), QStringLiteral("Etat LED charge"));
    QCOMPARE(names.at(41), QStringLiteral("Defaut alarme LED"));
    // Sixteen rows carry a unit; the others repeat the raw text.
    int withUnit = 0;
    for (int row = 0; row < 42; ++row)
        withUnit += nqmon::ValueTableRow(row).hasUnit ? 1 : 0;
    QCOMPARE(withUnit, 16);
}

void TestMonitorLogic::valueCells_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<qlonglong>("value");
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("point");
    QTest::addColumn<QString>("comma");
    // Each row gives the raw text and the physical text in both locales, and the numbers show the
    // scale. Row 1 with 512 gives 0.512 [V] (divided by 1000, three decimals). Row 0 with 100
    // gives 150.0 [RPM] (times 1.5). Row 7 with 345 gives 3.45 [W] (divided by 100).
    QTest::newRow("hydro voltage") << 1 << 512LL << "512" << "0.512 [V]" << "0,512 [V]";
    QTest::newRow("hydro rpm") << 0 << 100LL << "100" << "150.0 [RPM]" << "150,0 [RPM]";
    QTest::newRow("theoretical power, no scale") << 3 << 250LL << "250" << "250.0 [W]" << "250,0 [W]";
    QTest::newRow("bus current") << 5 << 1500LL << "1500" << "1.500 [A]" << "1,500 [A]";
    QTest::newRow("power") << 7 << 345LL << "345" << "3.45 [W]" << "3,45 [W]";
    QTest::newRow("dispersion, three decimals") << 11 << 123LL << "123" << "1.230 [W]" << "1,230 [W]";
    // Row 26 divides by 10, so 253 becomes 25.3 with the degree-sign unit.
    QTest::newRow("box temperature") << 26 << 253LL << "253" << u8"25.3 [\u00b0C]" << u8"25,3 [\u00b0C]";
    // A value above 65535 is scaled in full rather than cut to 16 bits: 1234567 gives 1234.567
    // [V].
    QTest::newRow("bus voltage past 16 bits") << 4 << 1234567LL << "1234567" << "1234.567 [V]" << "1234,567 [V]";
    QTest::newRow("battery 2 current") << 23 << 10000LL << "10000" << "10.000 [A]" << "10,000 [A]";
    // Rows without a unit, such as a fault byte or row 12, show the plain number in both locales,
    // with no group separator even for 65535.
    QTest::newRow("fault byte 0") << 34 << 17LL << "17" << "17" << "17";
    QTest::newRow("raw row") << 12 << 65535LL << "65535" << "65535" << "65535";
    QTest::newRow("charge start voltage") << 30 << 11900LL << "11900" << "11.900 [V]" << "11,900 [V]";
}

// The raw text takes no locale, so it is checked once; the physical text is checked with both
// locales.
void TestMonitorLogic::valueCells()
{
    QFETCH(int, row);
    QFETCH(qlonglong, value);
    QFETCH(QString, raw);
    QFETCH(QString, point);
    QFETCH(QString, comma);
    QCOMPARE(nqmon::RawCellText(value), raw);
    QCOMPARE(nqmon::PhysicalCellText(row, value, kPoint), point);
    QCOMPARE(nqmon::PhysicalCellText(row, value, kComma), comma);
}

void TestMonitorLogic::noDataRowSet()
{
    QStringList expected;
    for (int row = 0; row < 42; ++row)
        expected.append(QStringLiteral("-1"));
    expected[0] = QStringLiteral("-1.5 [RPM]");
    for (int row : {1, 4, 8, 10, 20, 21, 29, 30})
        expected[row] = QStringLiteral("-0.001 [V]");
    for (int row : {5, 22, 23})
        expected[row] = QStringLiteral("-0.001 [A]");
    expected[3] = QStringLiteral("-1.0 [W]");
    expected[7] = QStringLiteral("-0.01 [W]");
    // Rows 7 and 11 both divide by 100, but row 11 keeps three decimals and row 7 keeps two, so
    // the results are -0.010 and -0.01.
    expected[11] = QStringLiteral("-0.010 [W]");
    expected[26] = Utf8(u8"-0.1 [\u00b0C]");
    // Every row is checked, so all 16 rows with a unit and all 26 without are covered.
    for (int row = 0; row < 42; ++row) {
        QCOMPARE(nqmon::RawCellText(-1), QStringLiteral("-1"));
        QCOMPARE(nqmon::PhysicalCellText(row, -1, kPoint), expected.at(row));
    }
}

void TestMonitorLogic::displayValues_data()
{
    QTest::addColumn<qlonglong>("vbus");
    QTest::addColumn<qlonglong>("fhydro");
    QTest::addColumn<qlonglong>("v1");
    QTest::addColumn<qlonglong>("i1");
    QTest::addColumn<qlonglong>("v2");
    QTest::addColumn<qlonglong>("i2");
    QTest::addColumn<qlonglong>("tbox");
    QTest::addColumn<QStringList>("texts");  // Uin Uout1 Iout1 Uout2 Iout2 Pout T RPM
    // Uin is 0.00 below a bus value of 3000 and is scaled by 1000 from 3000 up. Pout is
    // Uout1*Iout1 + Uout2*Iout2, shown as a three-digit integer: 13.80 V times 10.00 A gives 138.
    // T is tbox divided by 10 with two decimals.
    QTest::newRow("below the input threshold")
        << 2999LL << 101LL << 13800LL << 10000LL << 0LL << 0LL << 253LL
        << QStringList{"0.00", "13.80", "10.00", "0.00", "0.00", "138", "25.30", "151"};
    QTest::newRow("at the input threshold")
        << 3000LL << 0LL << 0LL << 0LL << 0LL << 0LL << 0LL
        << QStringList{"3.00", "0.00", "0.00", "0.00", "0.00", "000", "0.00", "0"};
    // Here Pout is 2.00*1.00 + 3.20*1.00 = 5.2, shown padded as 005. RPM is fhydro 1 times 1.5,
    // shown as 1.
    QTest::newRow("small power, both outputs")
        << 14250LL << 1LL << 2000LL << 1000LL << 3200LL << 1000LL << 0LL
        << QStringList{"14.25", "2.00", "1.00", "3.20", "1.00", "005", "0.00", "1"};
    // Both outputs add into Pout: 12*2 + 24*5 = 144. Uin stays 0.00 because the bus value is 0.
    QTest::newRow("each output with its own current")
        << 0LL << 0LL << 12000LL << 2000LL << 24000LL << 5000LL << 0LL
        << QStringList{"0.00", "12.00", "2.00", "24.00", "5.00", "144", "0.00", "0"};
}

// ComputeDisplayValues fills derived fields of the model in place, such as RPM1, RPM2, U_in and
// P_out. ValueLabelText then formats one label from the model. The loop relies on the ValueLabel
// enumerators running from 0 to kValueLabelCount-1 in the order of the texts column.
void TestMonitorLogic::displayValues()
{
    QFETCH(qlonglong, vbus);
    QFETCH(qlonglong, fhydro);
    QFETCH(qlonglong, v1);
    QFETCH(qlonglong, i1);
    QFETCH(qlonglong, v2);
    QFETCH(qlonglong, i2);
    QFETCH(qlonglong, tbox);
    QFETCH(QStringList, texts);

    DeviceDataModel m;
    m.SOU_VBusUL = vbus;
    m.SOU_FHydroUS = fhydro;
    m.CHA_VChargeBatt1US = v1;
    m.CHA_IChargeBatt1US = i1;
    m.CHA_VChargeBatt2US = v2;
    m.CHA_IChargeBatt2US = i2;
    m.SYS_TBoitierUS = tbox;
    m.RPM2 = 99999;  // every refresh sets it to 0
    nqmon::ComputeDisplayValues(m);
    QCOMPARE(m.RPM2, int64_t(0));
    // The conversion to int64_t cuts RPM1 toward zero, so fhydro 101 gives 151, not 152.
    QCOMPARE(m.RPM1, static_cast<int64_t>(static_cast<double>(fhydro) * 1.5));
    for (int i = 0; i < nqmon::kValueLabelCount; ++i)
        QCOMPARE(nqmon::ValueLabelText(m, static_cast<nqmon::ValueLabel>(i), kPoint), texts.at(i));
    // The comma locale changes only the decimal separator of the temperature label: 25.30 becomes
    // 25,30.
    QCOMPARE(nqmon::ValueLabelText(m, nqmon::ValueLabel::T, kComma), QString(texts.at(6)).replace('.', ','));
}

// Sets every live data field to -1 and checks the display values, label texts and indicators that
// result.
void TestMonitorLogic::noDataDisplay()
{
    DeviceDataModel m;
    for (int row = 0; row < nqlink::kLiveDataRecordSize; ++row)
        nqlink::LiveDataRecordField(m, row) = -1;
    nqmon::ComputeDisplayValues(m);
    // The bus value -1 is below the input threshold, so U_in is 0 rather than -0.001.
    QCOMPARE(m.U_in, 0.0);
    QCOMPARE(m.RPM1, int64_t(-1));
    // P_out is (-0.001)(-0.001) + (-0.001)(-0.001) = 0.000002, compared within a tolerance because
    // it is a product of doubles.
    QVERIFY(qAbs(m.P_out - 0.000002) < 1e-12);
    // The output voltages and currents are -0.001; at two decimals they keep the sign and show
    // -0.00. The temperature is -1/10, shown as -0.10, and the tiny P_out shows as 000.
    const QStringList texts{"0.00", "-0.00", "-0.00", "-0.00", "-0.00", "000", "-0.10", "0"};
    for (int i = 0; i < nqmon::kValueLabelCount; ++i)
        QCOMPARE(nqmon::ValueLabelText(m, static_cast<nqmon::ValueLabel>(i), kPoint), texts.at(i));

    // Every bit set: all indicators lit, colour of the last listed bit.
    const QRgb colours[] = {nqmon::kErrorColor, nqmon::kWarningColor, nqmon::kWarningColor,
                            nqmon::kErrorColor, nqmon::kWarningColor, nqmon::kErrorColor};
    // -1 has every bit set, so each of the kFaultGroups groups is lit. The expected colour of each
    // group is that of its last listed bit.
    for (int group = 0; group < nqmon::kFaultGroups; ++group) {
        const nqmon::IndicatorState state = nqmon::FaultGroupState(group, -1);
        QCOMPARE(state.oval, nqmon::IndicatorState::Oval::Show);
        QCOMPARE(state.color, colours[group]);
    }
    const nqmon::IndicatorState led = nqmon::InfoLedState(-1);
    QCOMPARE(led.oval, nqmon::IndicatorState::Oval::Show);
    QCOMPARE(led.color, QRgb(0xFF6666));
    QCOMPARE(led.text, QStringLiteral("ABS volt. reached; FLOAT volt. reached; BRAKE ok; Overheat; Generator pb; "
                                      "clamping voltage (ecreteur) default; BRAKE impossible; "));
}

void TestMonitorLogic::faultGroups_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<qlonglong>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<uint>("color");
    // 48 sets bits 4 and 5 of group 3. The text lists both, and the oval takes the error colour
    // 0xFF6666.
    QTest::newRow("3 = 48: two errors") << 3 << 48LL << "BATT SHORTED ;BATT DEFECTIVE ;" << true << 0xFF6666u;
    // 6 sets bits 1 and 2; the colour follows the last set bit, which gives the warning colour
    // 0xFFCC66.
    QTest::newRow("4 = 6: last set bit decides") << 4 << 6LL << "OVER TEMPERATURE ;HYDROGENERATOR DEFAULT ;" << true
                                                 << 0xFFCC66u;
    // A set bit that has no text in its group counts for nothing: the oval is hidden and no colour
    // is set, the same result as 0.
    QTest::newRow("0 = 8: unlisted bit") << 0 << 8LL << "" << false << 0u;
    QTest::newRow("0 = 0") << 0 << 0LL << "" << false << 0u;
    // The separators belong to each bit's own text and are not added between texts. Group 0's last
    // text has none, while group 4's bit-0 text ends in one.
    QTest::newRow("0 = 63") << 0 << 63LL
                            << "INTERNAL SHORT ;OUTPUT DIODE DEFAULT ;BRAKE DEFAULT ;PP DEFAULT ;OVERPOWER" << true
                            << 0xFF6666u;
    QTest::newRow("1 = 3") << 1 << 3LL << "SETTINGS CONSISTENCY ;SETTINGS INTEGRITY" << true << 0xFFCC66u;
    QTest::newRow("2 = 2") << 2 << 2LL << "CALIBRATION" << true << 0xFFCC66u;
    QTest::newRow("3 = 13") << 3 << 13LL << "CHARGE TO MIN ;NO BATT#1 ;NO BATT#2 ;" << true << 0xFFCC66u;
    QTest::newRow("3 = 64") << 3 << 64LL << "BATT VOLTAGE MISMATCH" << true << 0xFF6666u;
    QTest::newRow("4 = 1") << 4 << 1LL << "VOLTAGE LIMITER DEFAULT ;" << true << 0xFFCC66u;
    QTest::newRow("5 = 31: error last") << 5 << 31LL << "HYDRO HIGH ;HYDRO LOW ;NO INPUT;NO SOURCE ;OVERPOWER "
                                        << true << 0xFF6666u;
    QTest::newRow("5 = 4") << 5 << 4LL << "NO INPUT;" << true << 0xFFCC66u;
    // Group 5 has no text for 32, so the oval is hidden, even though 31 shows that bits 0 to 4 all
    // have texts.
    QTest::newRow("5 = 32: unlisted bit") << 5 << 32LL << "" << false << 0u;
}

// hasColor says whether the colour field carries a value, so the colour is compared only when the
// oval is shown.
void TestMonitorLogic::faultGroups()
{
    QFETCH(int, group);
    QFETCH(qlonglong, value);
    QFETCH(QString, text);
    QFETCH(bool, shown);
    QFETCH(uint, color);
    const nqmon::IndicatorState state = nqmon::FaultGroupState(group, value);
    QCOMPARE(state.text, text);
    QCOMPARE(state.oval, shown ? nqmon::IndicatorState::Oval::Show : nqmon::IndicatorState::Oval::Hide);
    QCOMPARE(state.hasColor, shown);
    if (shown)
        QCOMPARE(state.color, QRgb(color));
}

void TestMonitorLogic::infoLed_data()
{
    QTest::addColumn<qlonglong>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("oval");  // IndicatorState::Oval
    QTest::addColumn<uint>("color");
    QTest::newRow("0: hidden") << 0LL << "" << int(nqmon::IndicatorState::Oval::Hide) << 0u;
    // 5 sets bits 0 and 2; each text ends with "; ", and the result has the colour 0x66CCFF.
    QTest::newRow("5: bits 0 and 2") << 5LL << "ABS volt. reached; BRAKE ok; " << int(nqmon::IndicatorState::Oval::Show)
                                     << 0x66CCFFu;
    QTest::newRow("2: float") << 2LL << "FLOAT volt. reached; " << int(nqmon::IndicatorState::Oval::Show) << 0xCCFF66u;
    QTest::newRow("32: clamping") << 32LL << "clamping voltage (ecreteur) " << int(nqmon::IndicatorState::Oval::Show)
                                  << 0xFF6666u;
    // Only bits 0 to 7 count. 256 sets none of them, so the result is Keep, meaning the oval is
    // left as it was rather than hidden as for 0, and no colour is set.
    QTest::newRow("256: no bit of 0..7, oval left as it is") << 256LL << "" << int(nqmon::IndicatorState::Oval::Keep)
                                                             << 0u;
}

void TestMonitorLogic::infoLed()
{
    QFETCH(qlonglong, value);
    QFETCH(QString, text);
    QFETCH(int, oval);
    QFETCH(uint, color);
    const nqmon::IndicatorState state = nqmon::InfoLedState(value);
    QCOMPARE(state.text, text);
    QCOMPARE(int(state.oval), oval);
    // A zero in the colour column stands for no colour, so hasColor must then be false.
    QCOMPARE(state.hasColor, color != 0);
    if (color != 0)
        QCOMPARE(state.color, QRgb(color));
}

void TestMonitorLogic::deviceLabels_data()
{
    QTest::addColumn<qlonglong>("version");
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QString>("firmware");
    // The version text is the first digit, a point, and the last two digits of the decimal number,
    // or the whole number when it is shorter: 203 gives 2.03, 45 gives 4.45, 5 gives 5.5 and 1203
    // gives 1.03.
    QTest::newRow("203") << 203LL << "V2" << "NQ Firmware Version : 2.03 V2";
    QTest::newRow("0") << 0LL << "V2" << "NQ Firmware Version : 0.0 V2";
    QTest::newRow("5") << 5LL << "V1" << "NQ Firmware Version : 5.5 V1";
    QTest::newRow("45") << 45LL << "V2" << "NQ Firmware Version : 4.45 V2";
    QTest::newRow("1203") << 1203LL << "V2" << "NQ Firmware Version : 1.03 V2";
    QTest::newRow("103") << 103LL << "V1" << "NQ Firmware Version : 1.03 V1";
}

void TestMonitorLogic::deviceLabels()
{
    QFETCH(qlonglong, version);
    QFETCH(QString, protocol);
    QFETCH(QString, firmware);
    QCOMPARE(nqmon::FirmwareLabelText(version, protocol), firmware);

    // The serial number is zero-padded to four digits and written without group separators in
    // either locale: 42 gives 0042, and 54321 stays 54321.
    QCOMPARE(nqmon::SerialNumberLabelText(42, kComma), QStringLiteral("Serial number : NQ-42-0042"));
    QCOMPARE(nqmon::SerialNumberLabelText(0, kPoint), QStringLiteral("Serial number : NQ-42-0000"));
    QCOMPARE(nqmon::SerialNumberLabelText(54321, kPoint), QStringLiteral("Serial number : NQ-42-54321"));
}

// FrameLine writes each field as three digits followed by two blanks, then "__", the frame's age
// in whole milliseconds padded to three digits, " ms" and a newline.
void TestMonitorLogic::rawLine()
{
    // A parameter frame 412 ms after the last live frame.
    const int64_t parameter[] = {78, 2, 0, 203, 10, 13};
    // The age is written without decimals and without locale separators: 412.3 gives 412 with the
    // comma locale, and 1234.0 gives 1234, not 1,234.
    QCOMPARE(nqmon::FrameLine(parameter, 6, 412.3, kComma),
             QStringLiteral("078  002  000  203  010  013  __412 ms\n"));
    QCOMPARE(nqmon::FrameLine(parameter, 6, 1234.0, kPoint),
             QStringLiteral("078  002  000  203  010  013  __1234 ms\n"));

    // A live frame with length byte 7: eleven fields, the age close to zero.
    const int64_t live[] = {1, 7, 0, 0, 255, 1, 2, 3, 4, 10, 13};
    const QString line = nqmon::FrameLine(live, 11, 0.2, kPoint);
    QCOMPARE(line, QStringLiteral("001  007  000  000  255  001  002  003  004  010  013  __000 ms\n"));
    // Every field, the last one included, is followed by exactly two blanks, so eleven fields give
    // eleven pairs.
    QCOMPARE(line.count(QStringLiteral("  ")), 11);
}

void TestMonitorLogic::watchdog_data()
{
    QTest::addColumn<double>("age");
    QTest::addColumn<bool>("expired");
    // The watchdog expires only when the age is strictly above 2000 ms: exactly 2000 still passes,
    // and 2000.001 does not.
    QTest::newRow("1000 ms") << 1000.0 << false;
    QTest::newRow("exactly 2000 ms") << 2000.0 << false;
    QTest::newRow("2000.001 ms") << 2000.001 << true;
    QTest::newRow("2001 ms") << 2001.0 << true;
}

void TestMonitorLogic::watchdog()
{
    QFETCH(double, age);
    QFETCH(bool, expired);
    // A large last-frame time checks the limit away from zero; the call takes the current time and
    // the last frame's time.
    const int64_t last = 86400000;
    QCOMPARE(nqmon::WatchdogExpired(static_cast<double>(last) + age, last), expired);
}

void TestMonitorLogic::logFileName_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("name");
    // Month and day are zero-padded to two digits, but the port number is not padded, so 12 gives
    // COM12.
    QTest::newRow("padded month and day") << QDate(2026, 3, 7) << 0 << "2026_03_07_LogKelvane_COM0.csv";
    QTest::newRow("two-digit month and day") << QDate(2025, 12, 31) << 2 << "2025_12_31_LogKelvane_COM2.csv";
    QTest::newRow("port position past 9") << QDate(2026, 1, 1) << 12 << "2026_01_01_LogKelvane_COM12.csv";
}

void TestMonitorLogic::logFileName()
{
    QFETCH(QDate, date);
    QFETCH(int, port);
    QFETCH(QString, name);
    QCOMPARE(nqmon::StatusLogFileName(date, port), name);
}

void TestMonitorLogic::headers()
{
    const QStringList names = RowNames();

    // The factory header ignores the row names: it is "  time  ", then "; data j" for each of the
    // 42 rows, then a closing ';'.
    QString factory = QStringLiteral("  time  ");
    for (int j = 0; j < 42; ++j)
        factory += QStringLiteral("; data %1").arg(j);
    factory += QLatin1Char(';');
    QCOMPARE(nqmon::StatusLogHeader(true, names), factory);

    // The end-user header names ten columns and uses " data j" for the rest; each field starts
    // with one blank after its ';'.
    const QString endUser = nqmon::StatusLogHeader(false, names);
    const QStringList fields = endUser.split(QLatin1Char(';'));
    QCOMPARE(fields.size(), 44);  // time, 42 columns, and the empty text after the last ';'
    QCOMPARE(fields.first(), QStringLiteral("  time  "));
    QCOMPARE(fields.last(), QString());
    const QMap<int, QString> named{{0, "RPM hydro"},
                                   {7, "Power (W)"},
                                   {8, "PV Voltage (V)"},
                                   {9, "PV command"},
                                   {20, "Batt 1 Voltage (mV)"},
                                   {21, "Batt 2 Voltage (mV)"},
                                   {22, "Batt 1 Current (mA)"},
                                   {23, "Batt 2 Current (mA)"},
                                   {25, "Battery detected 12/24"},
                                   {26, Utf8(u8"Box temp (\u00b0C)")}};
    for (int j = 0; j < 42; ++j) {
        // The split fields are offset by one from the row index, because the time field comes
        // first.
        const QString expected = named.contains(j) ? QLatin1Char(' ') + named.value(j) : QStringLiteral(" data %1").arg(j);
        QCOMPARE(fields.at(j + 1), expected);
    }
}

void TestMonitorLogic::rowAndCut()
{
    // CutCell drops the unit by keeping the text up to and including the blank before the first
    // '[', so "0.512 [V]" gives "0.512 ".
    QCOMPARE(nqmon::CutCell(QStringLiteral("0.512 [V]")), QStringLiteral("0.512 "));
    QCOMPARE(nqmon::CutCell(QStringLiteral("-1")), QStringLiteral("-1"));
    QCOMPARE(nqmon::CutCell(Utf8(u8"-0,1 [\u00b0C]")), QStringLiteral("-0,1 "));
    // The cut is made at the first bracket, so every later bracket is dropped as well.
    QCOMPARE(nqmon::CutCell(QStringLiteral("1 [a] [b]")), QStringLiteral("1 "));
    // A text with no bracket, or with a bracket at its very start, comes back unchanged.
    QCOMPARE(nqmon::CutCell(QStringLiteral("[V]")), QStringLiteral("[V]"));  // no blank before the bracket
    // StatusLogRow starts with the time and then adds each cell, cut by CutCell and followed by
    // ';', so every row ends in ';'.
    QCOMPARE(nqmon::StatusLogRow(QStringLiteral("14:03:09"), {QStringLiteral("150.0 [RPM]"), QStringLiteral("17"),
                                                               QStringLiteral("0.512 [V]")}),
             QStringLiteral("14:03:09;150.0 ;17;0.512 ;"));
}

void TestMonitorLogic::longTimeHasNoZone_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("C") << QLocale::c();
    QTest::newRow("en_US") << kPoint;
    QTest::newRow("fr_FR") << kComma;
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany);
}

void TestMonitorLogic::longTimeHasNoZone()
{
    QFETCH(QLocale, locale);
    const QString format = nqmon::LongTimeFormat(locale);
    // In a Qt time format, 't' shows the time zone, so the format must not contain it. It must
    // keep the seconds, and the formatted text must have no leading or trailing blank.
    QVERIFY2(!format.contains(QLatin1Char('t')), qPrintable(format));
    QVERIFY2(format.contains(QLatin1String("ss")), qPrintable(format));
    const QString text = nqmon::LongTimeText(QTime(14, 3, 9), locale);
    QVERIFY2(text.contains(QLatin1String("03")) && text.contains(QLatin1String("09")), qPrintable(text));
    QCOMPARE(text, text.trimmed());
    if (locale == kComma)
        QCOMPARE(text, QStringLiteral("14:03:09"));
}

// AppendStatusLog writes at most one row per time text. When timeOfDay differs from lastTimeOfDay,
// it writes the row and then copies the time into lastTimeOfDay; when they match, it returns
// SameSecond.
void TestMonitorLogic::logFileWriting()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = QStringLiteral("2026_03_07_LogKelvane_COM0.csv");
    const QString header = Utf8(u8"  time  ; Box temp (\u00b0C);");
    QString last = QStringLiteral("00:00:00");

    // A new file gets its header and the first row in one go.
    QCOMPARE(Append(dir.path(), name, header, "10:00:01", "10:00:01;a;", last), nqmon::LogWrite::Written);
    // lastTimeOfDay takes the new time only after a successful write.
    QCOMPARE(last, QStringLiteral("10:00:01"));
    // The same second writes nothing.
    QCOMPARE(Append(dir.path(), name, header, "10:00:01", "10:00:01;b;", last),
             nqmon::LogWrite::SameSecond);
    // The next second appends, without a second header.
    QCOMPARE(Append(dir.path(), name, header, "10:00:02", "10:00:02;c;", last), nqmon::LogWrite::Written);

    const QByteArray expected = header.toUtf8() + kLineEnd + "10:00:01;a;" + kLineEnd + "10:00:02;c;" + kLineEnd;
    QCOMPARE(ReadAll(dir.filePath(name)), expected);

    // The default time stamp "00:00:00" is not written for a run that starts at midnight.
    QString midnight = QStringLiteral("00:00:00");
    const QString other = QStringLiteral("2026_03_08_LogKelvane_COM0.csv");
    // The file didn't exist, so it is created with its header even though the row is skipped as
    // SameSecond. The header and the row are decided separately.
    QCOMPARE(Append(dir.path(), other, header, "00:00:00", "00:00:00;x;", midnight),
             nqmon::LogWrite::SameSecond);
    QCOMPARE(ReadAll(dir.filePath(other)), header.toUtf8() + kLineEnd);

    // An existing file is continued without a new header, whatever header it has.
    QCOMPARE(Append(dir.path(), name, QStringLiteral("other header"), "10:00:03", "r3", last),
             nqmon::LogWrite::Written);
    // The new header text is ignored because the file already exists: whether a header is written
    // depends on the file existing, not on what it holds.
    QVERIFY(ReadAll(dir.filePath(name)).endsWith("10:00:02;c;" + kLineEnd + "r3" + kLineEnd));
}

// The header callable runs only when the file must be created, and the row callable only when a
// row is written, so a SameSecond tick builds no text at all.
void TestMonitorLogic::logTextsMadeOnlyWhenWritten()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    int headers = 0;
    int rows = 0;
    const auto header = [&headers] { ++headers; return QStringLiteral("h;"); };
    const auto row = [&rows] { ++rows; return QStringLiteral("row;"); };
    QString last = QStringLiteral("00:00:00");

    struct Tick {
        const char* time;
        bool deleteFirst;
        int headers;
        int rows;
    };
    // Two ticks a second: the second tick of a second makes neither text,
    // unless the file vanished in between, which brings its header back.
    const Tick ticks[] = {
        {"10:00:01", false, 1, 1}, {"10:00:01", false, 1, 1}, {"10:00:02", false, 1, 2},
        {"10:00:02", false, 1, 2}, {"10:00:02", true, 2, 2},  {"10:00:03", false, 2, 3},
    };
    for (const Tick& t : ticks) {
        if (t.deleteFirst)
            QVERIFY(QFile::remove(dir.filePath("f.csv")));
        QVERIFY(nqmon::AppendStatusLog(dir.path(), "f.csv", header, t.time, row, last) != nqmon::LogWrite::Failed);
        QCOMPARE(headers, t.headers);
        QCOMPARE(rows, t.rows);
    }
    // Only what was written after the deletion remains: the recreated header and the 10:00:03 row.
    QCOMPARE(ReadAll(dir.filePath("f.csv")), "h;" + kLineEnd + "row;" + kLineEnd);
}

// Missing folders are created, several levels deep, before the file. The empty lastTimeOfDay
// differs from 10:00:00, so the first tick writes its row.
void TestMonitorLogic::logFolderMadeWhenMissing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString documents = dir.filePath(QStringLiteral("home/Documents"));
    QString last;
    QCOMPARE(Append(documents, "f.csv", "h;", "10:00:00", "row;", last), nqmon::LogWrite::Written);
    QCOMPARE(ReadAll(documents + QStringLiteral("/f.csv")), "h;" + kLineEnd + "row;" + kLineEnd);
}

// Each failure returns Failed and leaves lastTimeOfDay unchanged, so a later call with the same
// time is not taken as SameSecond.
void TestMonitorLogic::logFailures()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    // The Documents path is a file: the folder cannot be made.
    const QString notAFolder = dir.filePath(QStringLiteral("Documents"));
    {
        QFile file(notAFolder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QString last = QStringLiteral("09:59:59");
    QCOMPARE(Append(notAFolder, "f.csv", "h;", "10:00:00", "row;", last), nqmon::LogWrite::Failed);
    QCOMPARE(last, QStringLiteral("09:59:59"));

    // No Documents location at all.
    QCOMPARE(Append(QString(), "f.csv", "h;", "10:00:00", "row;", last), nqmon::LogWrite::Failed);

    // The file's name is taken by a folder: it can be neither created nor appended to.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("2026_03_07_LogKelvane_COM0.csv")));
    QCOMPARE(Append(dir.path(), "2026_03_07_LogKelvane_COM0.csv", "h;", "10:00:00", "row;", last),
             nqmon::LogWrite::Failed);
    QCOMPARE(last, QStringLiteral("09:59:59"));
}

void TestMonitorLogic::fullDiskLeavesWholeLines_data()
{
    QTest::addColumn<QByteArray>("before");  // the file before the tick; empty: no file
    QTest::addColumn<int>("room");           // bytes the file may still grow by
    QTest::addColumn<QByteArray>("after");   // once there is room again
    const QByteArray header = "  time  ; data 0; data 1;" + kLineEnd;
    const QByteArray earlier = "10:00:01;53,98 ;73,10 ;" + kLineEnd;
    const QByteArray row = "10:00:02;150,0 ;0,512 ;" + kLineEnd;
    // The row is 24 bytes with its newline, and the 12 bytes of room tear it in the middle.
    QTest::newRow("row torn on an existing file") << header + earlier << 12 << header + earlier + row;
    // The new file's header is 26 bytes, and 9 bytes of room tear it.
    QTest::newRow("header torn on a new file") << QByteArray() << 9 << header + row;
    // The header fits whole but only 5 bytes of the row do, so the tear falls just after a
    // complete header.
    QTest::newRow("row torn after the new file's header") << QByteArray() << int(header.size()) + 5 << header + row;
}

// After a torn write, AppendStatusLog must return Failed and leave no partial line: an existing
// file ends with its earlier bytes, and a file the tick created is gone.
void TestMonitorLogic::fullDiskLeavesWholeLines()
{
#ifdef Q_OS_UNIX
    QFETCH(QByteArray, before);
    QFETCH(int, room);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = QStringLiteral("2026_03_07_LogKelvane_COM0.csv");
    const QString path = dir.filePath(name);
    if (!before.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(before), before.size());
    }
    const QString header = QStringLiteral("  time  ; data 0; data 1;");
    const QString row = QStringLiteral("10:00:02;150,0 ;0,512 ;");
    QString last = QStringLiteral("10:00:01");

    nqmon::LogWrite full = nqmon::LogWrite::Written;
    bool limited = false;
    {
        // The cap is the file's current size plus room, so any growth beyond room fails. The cap
        // lives only inside this block, so the retry below runs without it.
        const FileSizeLimit limit(before.size() + room);
        limited = limit.set();
        if (limited)
            full = Append(dir.path(), name, header, "10:00:02", row, last);
    }
    QVERIFY(limited);
    QCOMPARE(full, nqmon::LogWrite::Failed);
    // lastTimeOfDay stays at the earlier second after the failure, so the retry with the same time
    // is written rather than skipped.
    QCOMPARE(last, QStringLiteral("10:00:01"));
    // The file is as it was: whole lines, or no file when the tick made it.
    QCOMPARE(QFileInfo::exists(path), !before.isEmpty());
    if (!before.isEmpty())
        QCOMPARE(ReadAll(path), before);

    // Room again: the next tick adds whole lines, the header when the file is new.
    QCOMPARE(Append(dir.path(), name, header, "10:00:02", row, last), nqmon::LogWrite::Written);
    // The torn tick leaves no trace: the retry's result equals a clean write, with the header
    // included when the file is new.
    QCOMPARE(ReadAll(path), after);
#else
    QSKIP("a full disk is made with a POSIX file size limit");
#endif
}

// QTEST_APPLESS_MAIN runs the tests without creating an application object, which is enough here
// because nothing needs a window or an event loop.
QTEST_APPLESS_MAIN(TestMonitorLogic)
#include "tst_monitor_logic.moc"
