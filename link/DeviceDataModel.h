// The converter's data model and the window state that outlives one handler
// call. WindowMain inherits it, so every field is a plain field of the window;
// the link logic and its tests use it without any window.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct DeviceDataModel {
    DeviceDataModel();

    // --- Serial link state -------------------------------------------------
    int64_t StatutRS232 = 0;                   // 0, 2, 3, 4 or 5
    std::array<int64_t, 61> TrameBuffer{};     // bytes of the last frame read
    int64_t TrameBufferSize = 0;               // its length byte + 4
    std::array<int64_t, 41> TrameBufferEmission{};  // request waiting to be sent
    int64_t TrameBufferEmissionSize = 0;
    bool emissionRequest = false;
    std::string ProtocoleVersion = "V2";
    int64_t timeLastDataNQ = 0;                // ms of the program clock
    int64_t connectionTime = 0;                // ms of the program clock

    // --- Live values, in row order of the value table ----------------------
    int64_t SOU_FHydroUS = 0;
    int64_t SOU_VHydroUS = 0;
    int64_t SOU_CdeHydroUC = 0;
    int64_t SOU_PBusTheoriqueUS = 0;
    int64_t SOU_VBusUL = 0;
    int64_t SOU_IBusUS = 0;
    int64_t SOU_SourceActiveUC = 0;
    int64_t SOU_PBusUS = 0;
    int64_t SOU_VPanneauUL = 0;
    int64_t SOU_CdePanneauUC = 0;
    int64_t CHA_ConsigneVbusUL = 0;
    int64_t SOU_DispersionPBusUS = 0;
    int64_t CHA_PWMFbIn1US = 0;
    int64_t CHA_PWMFbOut1US = 0;
    int64_t CHA_PWMMonOut1US = 0;
    int64_t CHA_VMonOut1US = 0;
    int64_t CHA_PWMFbIn2US = 0;
    int64_t CHA_PWMFbOut2US = 0;
    int64_t CHA_PWMMonOut2US = 0;
    int64_t CHA_VMonOut2US = 0;
    int64_t CHA_VChargeBatt1US = 0;
    int64_t CHA_VChargeBatt2US = 0;
    int64_t CHA_IChargeBatt1US = 0;
    int64_t CHA_IChargeBatt2US = 0;
    int64_t CHA_SignauxSRVOUC = 0;
    int64_t SOU_TypeBatterieUC = 0;
    int64_t SYS_TBoitierUS = 0;
    int64_t SYS_Calib14US = 0;
    int64_t SYS_Calib34US = 0;
    int64_t CHA_VChargeUS = 0;
    int64_t CHA_VDebutChargeUS = 0;
    int64_t CHA_CompteurChargeUS = 0;
    int64_t CHA_CdeChargeurUC = 0;
    int64_t CHA_ChargeMonitorUC = 0;
    std::array<int64_t, 6> DEF_DefautUC{};
    int64_t COM_EtatLEDChargeUC = 0;
    int64_t DEF_DefautAlarmeLedUC = 0;

    // --- Settings variables: raw 16-bit parameter values -------------------
    int64_t SYS_LuminositeUS = 0;
    int64_t CHA_KPropHydroMPPTUS = 0;
    int64_t CHA_IncrHydroMPPTUS = 0;
    int64_t CHA_TEchHydroMPPTUS = 0;
    int64_t CHA_SelectionMPPTHydroUS = 0;
    int64_t CHA_SelectionBatterieUS = 0;
    int64_t CHA_RegFbInIntegPIDUS = 0;
    int64_t CHA_RegFbInPropPIDUS = 0;
    int64_t CHA_TempsResetUS = 0;
    int64_t SOU_FHysteresisFreinageHydroUS = 0;
    int64_t SOU_VHysteresisFreinageHydroUS = 0;
    int64_t CHA_RegFbOutIntegPIDUS = 0;
    int64_t CHA_RegFbOutPropPIDUS = 0;
    int64_t CHA_RegIMonOutIntegPIDUS = 0;
    int64_t CHA_RegIMonOutPropPIDUS = 0;
    int64_t SOU_TempsFreinageHydroUS = 0;
    int64_t SYS_TemperatureMaxUS = 0;
    int64_t SYS_HysteTemperatureUS = 0;
    int64_t SYS_ADCWarningEcartMaxUS = 0;
    int64_t SYS_ADCDefaultEcartMaxUS = 0;
    int64_t SOU_VPanneauMinUS = 0;
    int64_t SOU_VPanneauMaxUS = 0;
    int64_t SOU_VHydroMaxUS = 0;
    int64_t SOU_VBusMinUS = 0;
    int64_t SOU_VBatt2MinUS = 0;
    int64_t SOU_VBatt1MinUS = 0;
    int64_t SOU_PBusMaxUS = 0;
    int64_t SOU_IBusMaxUS = 0;
    int64_t SOU_FHydroMinUS = 0;
    int64_t SOU_FHydroMaxUS = 0;
    int64_t CHA_VDecharge24VUS = 0;
    int64_t CHA_VDecharge12VUS = 0;
    int64_t CHA_VChargeMinUS = 0;
    int64_t CHA_VChargeFloat24VUS = 0;
    int64_t CHA_VChargeFloat12VUS = 0;
    int64_t CHA_VChargeCCUS = 0;
    int64_t CHA_VAbsCharge12VUS = 0;
    int64_t CHA_TempsChargeMinUS = 0;
    int64_t CHA_TempsChargeMaxUS = 0;
    int64_t CHA_TempsAbsUS = 0;
    int64_t CHA_PChargeBattMaxUS = 0;
    int64_t CHA_KPropSolaireMPPTUS = 0;
    int64_t CHA_IncrSolaireMPPTUS = 0;
    int64_t CHA_TEchSolaireMPPTUS = 0;
    int64_t CHA_IChargeBattMaxUS = 0;
    int64_t CHA_CapaciteBattUS = 0;
    int64_t SYS_NoPuissanceUS = 0;
    int64_t SYS_NoFilleUS = 0;
    int64_t SYS_NoEnsembleUS = 0;              // the unit's serial number
    int64_t SYS_VoltLedBlackUS = 0;
    int64_t SYS_VoltLedRedUS = 0;
    int64_t SYS_VoltLedGreenUS = 0;
    int64_t COM_protocoleRS485 = 0;
    int64_t CHA_VAbsCharge24VUS = 0;
    int64_t CHA_VAbsCharge48VUS = 0;
    int64_t CHA_VChargeFloat48VUS = 0;
    int64_t CHA_VDecharge48VUS = 0;

    int64_t SYS_Version = 0;                   // firmware version x 100

    // --- Further parameter group, stored but never shown -------------------
    uint16_t SER_IncrPosition = 0;
    uint16_t SER_internal_Kd = 0;
    uint16_t SER_internal_Ki = 0;
    uint16_t SER_internal_Kp = 0;
    uint16_t SER_ModeRegul = 0;
    uint16_t SER_PID_Kd = 0;
    uint16_t SER_PID_Kfi = 0;
    uint16_t SER_PID_Kfp = 0;
    uint16_t SER_PID_Ki = 0;
    uint16_t SER_PID_Kp = 0;
    uint16_t SER_Pmax = 0;
    uint16_t SER_Pmin = 0;
    uint16_t SER_PositionMax = 0;
    uint16_t SER_PositionMin = 0;
    uint16_t SER_Position_Manuelle = 0;
    uint16_t SER_Profile_Acceleration = 0;
    uint16_t SER_Profile_Velocity = 0;
    uint16_t SER_RPMMax = 0;
    uint16_t SER_RPMMin = 0;
    uint16_t SER_Temps_freq_nulle = 0;
    uint16_t SER_UaltMax = 0;
    uint16_t SER_UaltMin = 0;

    // --- Values computed for the big labels --------------------------------
    double U_in = 0;
    double U_out_1 = 0;
    double I_out_1 = 0;
    double U_out_2 = 0;
    double I_out_2 = 0;
    double P_out = 0;
    double TempNQ = 0;
    int64_t RPM1 = 0;
    int64_t RPM2 = 0;

    // --- Settings read and write runs --------------------------------------
    std::array<int64_t, 201> List_data_eeprom_to_read{};
    int64_t Nbr_data_eeprom_to_read = 0;
    int64_t count = 0;
    std::array<int64_t, 201> List_data_eeprom_to_write{};  // -1: empty entry
    int64_t Nbr_data_eeprom_to_write = 0;

    // --- Firmware update ---------------------------------------------------
    double timerShell_seconds = 0;
};

namespace nqlink {

// The live-data record: 34 integers, the six fault bytes, the charge LED and
// the alarm LED bits, in the row order of the value table.
constexpr int kLiveDataRecordSize = 42;

// Field of row `row` (0..41). Rows outside the range are a programming error.
int64_t& LiveDataRecordField(DeviceDataModel& model, int row);
int64_t LiveDataRecordField(const DeviceDataModel& model, int row);

// The model's name of row `row`, e.g. "SOU_FHydroUS" or "DEF_DefautUC(3)".
const char* LiveDataRecordFieldName(int row);

// Parameter IDs that the program asks for by themselves: the unit's serial
// number (SYS_NoEnsembleUS, also the lowest ID of a settings variable) and
// the firmware version (SYS_Version).
constexpr int64_t kSerialNumberId = 29;
constexpr int64_t kFirmwareVersionId = 78;

// Settings variable of a parameter ID: IDs 29 to 77, 79 to 85 and 98;
// nullptr for every other ID (78 is SYS_Version, not a settings variable).
int64_t* SettingsVariableTable(DeviceDataModel& model, int64_t id);

// Field of the further parameter group for IDs 99 to 118, 120 and 121;
// nullptr for every other ID.
uint16_t* SerFieldTable(DeviceDataModel& model, int64_t id);

}  // namespace nqlink
