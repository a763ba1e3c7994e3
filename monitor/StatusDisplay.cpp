/*
 * Turns a device data model's raw counters into the Status tab's display values and label texts,
 * and maps fault and alarm bytes onto indicator states. ComputeDisplayValues must run before
 * ValueLabelText, which only reads the fields it computed. The fault groups and the info LED share
 * one table-driven scan, ApplyChecks, over constant bit tables, so a new fault text is a new row
 * in a group's table.
 */
#include "StatusDisplay.h"

#include "app/NumberFormat.h"

#include "link/DeviceDataModel.h"

#include <algorithm>

namespace nqmon {

namespace {

struct BitCheck {
    int bit;
    const char* text;
    QRgb color;
};

struct FaultGroup {
    const BitCheck* checks;
    int count;
};

// Check order matters: a group's colour comes from the last set bit in this order, and bits not
// listed (bit 3 here) are ignored.
const BitCheck kGroup0[] = {
    {0, "INTERNAL SHORT ;", kWarningColor},
    {1, "OUTPUT DIODE DEFAULT ;", kWarningColor},
    {2, "BRAKE DEFAULT ;", kWarningColor},
    {4, "PP DEFAULT ;", kErrorColor},
    {5, "OVERPOWER", kErrorColor},
};
const BitCheck kGroup1[] = {
    {0, "SETTINGS CONSISTENCY ;", kWarningColor},
    {1, "SETTINGS INTEGRITY", kWarningColor},
};
const BitCheck kGroup2[] = {
    {0, "WARNING CALIB ;", kWarningColor},
    {1, "CALIBRATION", kWarningColor},
};
const BitCheck kGroup3[] = {
    {0, "CHARGE TO MIN ;", kWarningColor},
    {2, "NO BATT#1 ;", kWarningColor},
    {3, "NO BATT#2 ;", kWarningColor},
    {4, "BATT SHORTED ;", kErrorColor},
    {5, "BATT DEFECTIVE ;", kErrorColor},
    {6, "BATT VOLTAGE MISMATCH", kErrorColor},
};
const BitCheck kGroup4[] = {
    {0, "VOLTAGE LIMITER DEFAULT ;", kWarningColor},
    {1, "OVER TEMPERATURE ;", kErrorColor},
    {2, "HYDROGENERATOR DEFAULT ;", kWarningColor},
};
const BitCheck kGroup5[] = {
    {0, "HYDRO HIGH ;", kWarningColor},
    {1, "HYDRO LOW ;", kWarningColor},
    {2, "NO INPUT;", kWarningColor},
    {3, "NO SOURCE ;", kWarningColor},
    {4, "OVERPOWER ", kErrorColor},
};

// Indexed by group number and sized by kFaultGroups, so FaultGroupState's range check matches the
// table.
const FaultGroup kFaultGroupChecks[kFaultGroups] = {
    {kGroup0, int(std::size(kGroup0))}, {kGroup1, int(std::size(kGroup1))}, {kGroup2, int(std::size(kGroup2))},
    {kGroup3, int(std::size(kGroup3))}, {kGroup4, int(std::size(kGroup4))}, {kGroup5, int(std::size(kGroup5))},
};

const BitCheck kInfoLedChecks[] = {
    {0, "ABS volt. reached; ", 0xCCFF66},
    {1, "FLOAT volt. reached; ", 0xCCFF66},
    {2, "BRAKE ok; ", 0x66CCFF},
    {3, "Overheat; ", 0xFF6666},
    {4, "Generator pb; ", 0xFF6666},
    {5, "clamping voltage (ecreteur) ", 0xFF6666},
    {6, "default; ", 0xFF6666},
    {7, "BRAKE impossible; ", 0xFF6666},
};

bool BitSet(int64_t value, int bit)
{
    return ((value >> bit) & 1) == 1;
}

// Appends the text of every set bit; the oval shows the last one's colour.
void ApplyChecks(IndicatorState& state, const BitCheck* checks, int count, int64_t value)
{
    // Example: group 3 with byte 0x11 has bits 0 and 4 set, giving the text "CHARGE TO MIN ;BATT
    // SHORTED ;" and kErrorColor from the later check. This loop only ever sets Show, never Hide.
    for (int i = 0; i < count; ++i) {
        if (!BitSet(value, checks[i].bit))
            continue;
        state.text += QLatin1String(checks[i].text);
        state.oval = IndicatorState::Oval::Show;
        state.hasColor = true;
        state.color = checks[i].color;
    }
}

}  // namespace

void ComputeDisplayValues(DeviceDataModel& m)
{
    // Bus readings below 3000 show as 0; others scale by 0.001, so 12000 gives 12.0 and 2999 gives
    // 0.0.
    m.U_in = m.SOU_VBusUL < 3000 ? 0.0 : static_cast<double>(m.SOU_VBusUL) * 0.001;
    m.U_out_1 = static_cast<double>(m.CHA_VChargeBatt1US) * 0.001;
    m.I_out_1 = static_cast<double>(m.CHA_IChargeBatt1US) * 0.001;
    m.U_out_2 = static_cast<double>(m.CHA_VChargeBatt2US) * 0.001;
    m.I_out_2 = static_cast<double>(m.CHA_IChargeBatt2US) * 0.001;
    m.TempNQ = static_cast<double>(m.SYS_TBoitierUS) * 0.1;
    // Truncated toward zero after scaling: 101 gives 151.5, stored as 151.
    m.RPM1 = static_cast<int64_t>(static_cast<double>(m.SOU_FHydroUS) * 1.5);
    m.RPM2 = 0;
    // Uses the scaled fields set just above, so it must come after them: 12.5 V at 2.0 A with 0 on
    // output 2 gives 25.0.
    m.P_out = m.U_out_1 * m.I_out_1 + m.U_out_2 * m.I_out_2;
}

QString ValueLabelText(const DeviceDataModel& m, ValueLabel label, const QLocale& locale)
{
    const QString twoDecimals = QStringLiteral("0.00");
    switch (label) {
    case ValueLabel::Uin:
        return nqfmt::FormatMasked(m.U_in, twoDecimals, locale);
    case ValueLabel::Uout1:
        return nqfmt::FormatMasked(m.U_out_1, twoDecimals, locale);
    case ValueLabel::Iout1:
        return nqfmt::FormatMasked(m.I_out_1, twoDecimals, locale);
    case ValueLabel::Uout2:
        return nqfmt::FormatMasked(m.U_out_2, twoDecimals, locale);
    case ValueLabel::Iout2:
        return nqfmt::FormatMasked(m.I_out_2, twoDecimals, locale);
    case ValueLabel::Pout:
        return nqfmt::FormatMasked(m.P_out, QStringLiteral("000"), locale);
    case ValueLabel::T:
        return nqfmt::FormatMasked(m.TempNQ, twoDecimals, locale);
    case ValueLabel::RPM:
        return nqfmt::FormatMasked(static_cast<double>(std::max(m.RPM1, m.RPM2)), QStringLiteral("0"), locale);
    }
    // Reached only for a value outside the eight enumerators, such as a cast from an out-of-range
    // int; the text is then empty.
    return {};
}

IndicatorState FaultGroupState(int group, int64_t faultByte)
{
    IndicatorState state;
    // Hide is set first, so a bad group index or a byte with no listed bit set gives a hidden oval
    // and empty text.
    state.oval = IndicatorState::Oval::Hide;
    if (group < 0 || group >= kFaultGroups)
        return state;
    const FaultGroup& checks = kFaultGroupChecks[group];
    ApplyChecks(state, checks.checks, checks.count, faultByte);
    return state;
}

IndicatorState InfoLedState(int64_t alarmBits)
{
    IndicatorState state;
    if (alarmBits == 0)
        state.oval = IndicatorState::Oval::Hide;
    // With nonzero bits but none of bits 0 to 7 set, such as 0x100, the oval stays Keep and the
    // text is empty.
    ApplyChecks(state, kInfoLedChecks, int(std::size(kInfoLedChecks)), alarmBits);
    return state;
}

QString FirmwareLabelText(int64_t version, const QString& protocol)
{
    const QString digits = nqfmt::DecimalText(version);
    // Version 123 gives the digits "123", shown as "1.23", then a blank and the protocol.
    return QStringLiteral("NQ Firmware Version : ") + digits.left(1) + QLatin1Char('.') + digits.right(2)
        + QLatin1Char(' ') + protocol;
}

QString SerialNumberLabelText(int64_t serial, const QLocale& locale)
{
    return QStringLiteral("Serial number : NQ-42-")
        + nqfmt::FormatMasked(static_cast<double>(serial), QStringLiteral("0000"), locale);
}

}  // namespace nqmon
