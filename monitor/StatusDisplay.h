// Rules of the Status tab's display: the computed values behind the big
// labels, the texts and colours of the fault and info-LED indicators, and the
// firmware and serial-number labels above the tabs.
#pragma once

#include <QColor>
#include <QLocale>
#include <QString>

#include <cstdint>

struct DeviceDataModel;

namespace nqmon {

// Computes U_in, U_out_1, I_out_1, U_out_2, I_out_2, TempNQ, RPM1, RPM2 and
// P_out of `model` from its live values.
void ComputeDisplayValues(DeviceDataModel& model);

// The eight value labels, top to bottom on the tab.
enum class ValueLabel { Uin, Uout1, Iout1, Uout2, Iout2, Pout, T, RPM };
constexpr int kValueLabelCount = 8;

// Text of a value label from the display values of `model`.
QString ValueLabelText(const DeviceDataModel& model, ValueLabel label, const QLocale& locale = QLocale());

// Fill colours of the indicators.
constexpr QRgb kWarningColor = 0xFFCC66;
constexpr QRgb kErrorColor = 0xFF6666;

// What one refresh does to an indicator: its text, whether its oval is shown,
// hidden or left as it is, and the fill colour when a bit gave one.
struct IndicatorState {
    enum class Oval { Hide, Show, Keep };
    QString text;
    Oval oval = Oval::Keep;
    bool hasColor = false;
    QRgb color = 0;
};

constexpr int kFaultGroups = 6;

// Fault group `group` (0..5) for its fault byte: the texts of its set bits in
// check order; the oval shown in the colour of the last set bit, else hidden.
IndicatorState FaultGroupState(int group, int64_t faultByte);

// The info LED for the alarm LED bits: the texts of bits 0 to 7 that are set;
// the oval hidden when the value is 0, shown in the colour of the last set
// bit, and otherwise left as it is.
IndicatorState InfoLedState(int64_t alarmBits);

// "NQ Firmware Version : " with the first character of the version's decimal
// text, ".", its last two characters, a blank and the protocol version.
QString FirmwareLabelText(int64_t version, const QString& protocol);

// "Serial number : NQ-42-" with the serial number through the mask "0000".
QString SerialNumberLabelText(int64_t serial, const QLocale& locale = QLocale());

}  // namespace nqmon
