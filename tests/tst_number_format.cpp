// Number texts of the displays: integer decimal text and the masks.
#include "app/NumberFormat.h"

#include <QtTest>

// Table-driven tests. masks runs each value through an English and a French locale, so one row
// checks both the digits and the decimal separator.
class TestNumberFormat : public QObject {
    Q_OBJECT
private slots:
    void decimalText_data()
    {
        QTest::addColumn<qlonglong>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0LL << "0";
        QTest::newRow("no-data") << -1LL << "-1";
        // 70000 needs more than 16 bits and still shows in full, so the value is not cut to 16
        // bits.
        QTest::newRow("past 16 bits") << 70000LL << "70000";
        // No group separators, even for seven digits.
        QTest::newRow("no separators") << 1234567LL << "1234567";
    }
    void decimalText()
    {
        QFETCH(qlonglong, value);
        QFETCH(QString, text);
        QCOMPARE(nqfmt::DecimalText(value), text);
    }

    void masks_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("point");
        QTest::addColumn<QString>("comma");
        QTest::newRow("scaled mV") << 512 * 0.001 << "0.000" << "0.512" << "0,512";
        // The product may miss 14.3 by one ulp, and rounding to the mask's three decimals must
        // still give 14.300.
        QTest::newRow("ulp below the third decimal") << 14300 * 0.001 << "0.000" << "14.300" << "14,300";
        QTest::newRow("one decimal") << 100 * 1.5 << "0.0" << "150.0" << "150,0";
        QTest::newRow("two decimals") << 345 * 0.01 << "0.00" << "3.45" << "3,45";
        QTest::newRow("padded decimals") << 123 * 0.01 << "0.000" << "1.230" << "1,230";
        QTest::newRow("leading zeros") << 5.0 << "000" << "005" << "005";
        QTest::newRow("serial number") << 42.0 << "0000" << "0042" << "0042";
        // The mask sets the least number of integer digits, never the most.
        QTest::newRow("integer part never cut") << 123456.0 << "00" << "123456" << "123456";
        QTest::newRow("two integer digits") << 3.0 << "00.00" << "03.00" << "03,00";
        QTest::newRow("past 16 bits") << 70000 * 0.001 << "0.000" << "70.000" << "70,000";
        // Halves round away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
        QTest::newRow("half rounds up") << 2.5 << "0" << "3" << "3";
        QTest::newRow("half of a decimal rounds up") << 25.25 << "0.0" << "25.3" << "25,3";
        QTest::newRow("below half rounds down") << 2.449 << "0.0" << "2.4" << "2,4";
        // 9.96 rounds to 10.0, and the carry adds an integer digit.
        QTest::newRow("carry into the integer part") << 9.96 << "0.0" << "10.0" << "10,0";
        QTest::newRow("negative half away from zero") << -2.5 << "0" << "-3" << "-3";
        // -1 is the no-data value; scaled, it still shows its sign and padding.
        QTest::newRow("no-data scaled") << -1 * 0.001 << "0.000" << "-0.001" << "-0,001";
        QTest::newRow("no-data, one decimal") << -1 * 1.5 << "0.0" << "-1.5" << "-1,5";
        QTest::newRow("no-data, padded") << -1 * 0.01 << "0.000" << "-0.010" << "-0,010";
        QTest::newRow("negative padded integer") << -1.0 << "000" << "-001" << "-001";
        QTest::newRow("zero") << 0.0 << "0.000" << "0.000" << "0,000";
        QTest::newRow("large whole number stays whole") << 1e6 << "0.000" << "1000000.000" << "1000000,000";
        QTest::newRow("large age in ms") << 1e9 << "000" << "1000000000" << "1000000000";
        QTest::newRow("large value below half") << 10000000.49 << "0" << "10000000" << "10000000";
        // 1e13 keeps all its digits, with no exponent notation.
        QTest::newRow("huge whole number stays whole") << 1e13 << "0" << "10000000000000" << "10000000000000";
    }
    void masks()
    {
        QFETCH(double, value);
        QFETCH(QString, mask);
        QFETCH(QString, point);
        QFETCH(QString, comma);
        QCOMPARE(nqfmt::FormatMasked(value, mask, QLocale(QLocale::English, QLocale::UnitedStates)), point);
        QCOMPARE(nqfmt::FormatMasked(value, mask, QLocale(QLocale::French, QLocale::France)), comma);
    }
};

// No application object is created, since formatting needs none.
QTEST_APPLESS_MAIN(TestNumberFormat)
#include "tst_number_format.moc"
