/*
 * Turns the frame held in TrameBuffer into model fields. Byte 0 gives the ID and byte 1 the
 * length. Lengths 7, 8 and 16 are live data: they stamp timeLastDataNQ, and the ID picks which
 * fields to fill. Length 2 is a single parameter, which goes to a settings variable, to
 * SYS_Version or to the further group. FrameBytes masks each stored byte to 8 bits and joins
 * high-first words.
 */
#include "FrameDecoder.h"

namespace nqlink {

namespace {

struct FrameBytes {
    const DeviceDataModel& model;

    // TrameBuffer holds int64_t, so each byte is masked to 0..255. For example, bytes 0x01 and
    // 0xF4 give word 500.
    int64_t byte(int k) const { return model.TrameBuffer[static_cast<size_t>(k)] & 0xFF; }
    // 16-bit value sent high byte first in bytes k and k + 1.
    int64_t word(int k) const { return byte(k) * 256 + byte(k + 1); }
};

// For example, a V2 frame with word 500 and byte 9 equal to 0x05 adds (5 >> 1) × 65535, giving
// 131570.
constexpr int64_t kHighPartWeight = 65535;  // the converter's weight, not 65536

void decodeLiveData(DeviceDataModel& m, const FrameBytes& f, int64_t id, int64_t length)
{
    switch (id) {
    case 0:
        m.SOU_FHydroUS = f.word(2);
        m.SOU_VHydroUS = f.word(4);
        m.SOU_CdeHydroUC = f.byte(6);
        m.SOU_PBusTheoriqueUS = f.word(7);
        break;
    case 1:
        // The version set here persists in the model and later decides whether IDs 3 and 4 double
        // CHA_PWMFbIn1US and CHA_PWMFbIn2US.
        if (length == 7) {
            m.ProtocoleVersion = "V1";
            m.SOU_VBusUL = f.word(2);
        } else if (length == 8) {
            m.ProtocoleVersion = "V2";
            m.SOU_VBusUL = f.word(2) + (f.byte(9) >> 1) * kHighPartWeight;
        } else {
            break;  // length 16 carries nothing for this ID
        }
        m.SOU_IBusUS = f.word(4);
        m.SOU_SourceActiveUC = f.byte(6);
        m.SOU_PBusUS = f.word(7);
        break;
    case 2:
        if (length == 7) {
            m.ProtocoleVersion = "V1";
            m.SOU_VPanneauUL = f.word(2);
            m.SOU_CdePanneauUC = f.byte(4);
            m.CHA_ConsigneVbusUL = f.word(5);
        } else if (length == 8) {
            m.ProtocoleVersion = "V2";
            // Byte 9 is split two ways: bit 0 is the high part of the panel voltage and the bits
            // above it belong to the bus set point. For example, 0x03 adds 65535 to each.
            m.SOU_VPanneauUL = f.word(2) + (f.byte(9) & 1) * kHighPartWeight;
            m.SOU_CdePanneauUC = f.byte(4);
            m.CHA_ConsigneVbusUL = f.word(5) + (f.byte(9) >> 1) * kHighPartWeight;
        } else {
            break;
        }
        m.SOU_DispersionPBusUS = f.word(7);
        break;
    case 3:
        m.CHA_PWMFbIn1US = f.word(2);
        // Before any ID 1 or 2 frame, the model's default "V2" applies. For example, word 300
        // becomes 600.
        if (m.ProtocoleVersion == "V2")
            m.CHA_PWMFbIn1US <<= 1;
        m.CHA_PWMFbOut1US = f.word(4);
        m.CHA_PWMMonOut1US = f.word(6);
        m.CHA_VMonOut1US = f.word(8);
        break;
    case 4:
        m.CHA_PWMFbIn2US = f.word(2);
        if (m.ProtocoleVersion == "V2")
            m.CHA_PWMFbIn2US <<= 1;
        m.CHA_PWMFbOut2US = f.word(4);
        m.CHA_PWMMonOut2US = f.word(6);
        m.CHA_VMonOut2US = f.word(8);
        break;
    case 5:
        m.CHA_VChargeBatt1US = f.word(2);
        m.CHA_VChargeBatt2US = f.word(4);
        m.CHA_IChargeBatt1US = f.word(6);
        m.CHA_IChargeBatt2US = f.word(8);
        break;
    case 6:
        m.CHA_SignauxSRVOUC = f.byte(2);
        m.SOU_TypeBatterieUC = f.byte(3);
        m.SYS_TBoitierUS = f.word(4);
        m.SYS_Calib14US = f.word(6);
        m.SYS_Calib34US = f.word(8);
        break;
    case 7:
        m.CHA_VChargeUS = f.word(2);
        m.CHA_VDebutChargeUS = f.word(4);
        m.CHA_CompteurChargeUS = f.word(6);
        m.CHA_CdeChargeurUC = f.byte(8);
        m.CHA_ChargeMonitorUC = f.byte(9);
        break;
    case 8:
        // Frame bytes 2 to 7 become the six fault entries, which are live rows 34 to 39.
        for (int k = 0; k < 6; ++k)
            m.DEF_DefautUC[static_cast<size_t>(k)] = f.byte(2 + k);
        m.COM_EtatLEDChargeUC = f.byte(8);
        m.DEF_DefautAlarmeLedUC = f.byte(9);
        break;
    default:
        break;  // a sign of life, nothing more
    }
}

// The value occupies bytes 2 and 3. The tables are tried in order: settings variable, then
// firmware version, then the further group. An ID found in none of them is ignored.
void decodeParameter(DeviceDataModel& m, const FrameBytes& f)
{
    const int64_t id = f.byte(0);
    const int64_t value = f.word(2);
    if (int64_t* setting = SettingsVariableTable(m, id)) {
        *setting = value;
    } else if (id == kFirmwareVersionId) {
        m.SYS_Version = value;
    } else if (uint16_t* ser = SerFieldTable(m, id)) {
        *ser = static_cast<uint16_t>(value);
    }
}

}  // namespace

void decodeTrameRS232(DeviceDataModel& model, int64_t nowMs)
{
    const FrameBytes frame{model};
    const int64_t id = frame.byte(0);
    const int64_t length = frame.byte(1);
    // Any other length except 2 decodes nothing and leaves timeLastDataNQ unchanged.
    if (length == 8 || length == 7 || length == 16) {
        // The stamp is taken even when the ID fills no field, for example an unknown ID or length
        // 16 with ID 1.
        model.timeLastDataNQ = nowMs;
        decodeLiveData(model, frame, id, length);
    }
    if (length == 2)
        decodeParameter(model, frame);
}

void stopDataConverter(DeviceDataModel& model)
{
    // Writing through the row map sets the six fault bytes and both LED fields to -1 along with
    // the 34 plain values.
    for (int row = 0; row < kLiveDataRecordSize; ++row)
        LiveDataRecordField(model, row) = -1;
}

}  // namespace nqlink
