/*
 * Maps row numbers and parameter IDs to fields of DeviceDataModel through tables of
 * pointers-to-member, so callers reach a field by number instead of by name. LiveDataRecordField
 * resolves the 42 live rows: the 34 entries of kLiveMembers, then the six DEF_DefautUC bytes, then
 * the charge LED and the alarm LED fields; kLiveNames must list names in that same order.
 * SettingsVariableTable and SerFieldTable scan their tables by ID and return nullptr for an
 * unlisted ID, so a caller can try one table after the other. The constructor marks every write
 * slot as empty.
 */
#include "DeviceDataModel.h"

#include <cstdlib>

DeviceDataModel::DeviceDataModel()
{
    // The member initialiser zeroes this array; overwriting it with -1 marks every slot as an
    // empty entry, so a fresh model has nothing queued to write.
    List_data_eeprom_to_write.fill(-1);
}

namespace nqlink {

namespace {

using LiveMember = int64_t DeviceDataModel::*;

// The 34 plain live integers, in record order.
constexpr LiveMember kLiveMembers[] = {
    &DeviceDataModel::SOU_FHydroUS,
    &DeviceDataModel::SOU_VHydroUS,
    &DeviceDataModel::SOU_CdeHydroUC,
    &DeviceDataModel::SOU_PBusTheoriqueUS,
    &DeviceDataModel::SOU_VBusUL,
    &DeviceDataModel::SOU_IBusUS,
    &DeviceDataModel::SOU_SourceActiveUC,
    &DeviceDataModel::SOU_PBusUS,
    &DeviceDataModel::SOU_VPanneauUL,
    &DeviceDataModel::SOU_CdePanneauUC,
    &DeviceDataModel::CHA_ConsigneVbusUL,
    &DeviceDataModel::SOU_DispersionPBusUS,
    &DeviceDataModel::CHA_PWMFbIn1US,
    &DeviceDataModel::CHA_PWMFbOut1US,
    &DeviceDataModel::CHA_PWMMonOut1US,
    &DeviceDataModel::CHA_VMonOut1US,
    &DeviceDataModel::CHA_PWMFbIn2US,
    &DeviceDataModel::CHA_PWMFbOut2US,
    &DeviceDataModel::CHA_PWMMonOut2US,
    &DeviceDataModel::CHA_VMonOut2US,
    &DeviceDataModel::CHA_VChargeBatt1US,
    &DeviceDataModel::CHA_VChargeBatt2US,
    &DeviceDataModel::CHA_IChargeBatt1US,
    &DeviceDataModel::CHA_IChargeBatt2US,
    &DeviceDataModel::CHA_SignauxSRVOUC,
    &DeviceDataModel::SOU_TypeBatterieUC,
    &DeviceDataModel::SYS_TBoitierUS,
    &DeviceDataModel::SYS_Calib14US,
    &DeviceDataModel::SYS_Calib34US,
    &DeviceDataModel::CHA_VChargeUS,
    &DeviceDataModel::CHA_VDebutChargeUS,
    &DeviceDataModel::CHA_CompteurChargeUS,
    &DeviceDataModel::CHA_CdeChargeurUC,
    &DeviceDataModel::CHA_ChargeMonitorUC,
};
// Derived from the table, so adding or removing a member shifts the rows where the fault bytes
// start; the assert keeps them at row 34, which LiveDataRecordField and kLiveNames both rely on.
constexpr int kLiveMemberCount = sizeof(kLiveMembers) / sizeof(kLiveMembers[0]);
static_assert(kLiveMemberCount == 34, "34 live integers precede the fault bytes");

// Must follow the row order of LiveDataRecordField exactly: 34 plain members, DEF_DefautUC(0) to
// (5) at rows 34 to 39, then the two LED fields at 40 and 41. A missing initialiser would leave a
// null pointer at the end of the array.
constexpr const char* kLiveNames[kLiveDataRecordSize] = {
    "SOU_FHydroUS",
    "SOU_VHydroUS",
    "SOU_CdeHydroUC",
    "SOU_PBusTheoriqueUS",
    "SOU_VBusUL",
    "SOU_IBusUS",
    "SOU_SourceActiveUC",
    "SOU_PBusUS",
    "SOU_VPanneauUL",
    "SOU_CdePanneauUC",
    "CHA_ConsigneVbusUL",
    "SOU_DispersionPBusUS",
    "CHA_PWMFbIn1US",
    "CHA_PWMFbOut1US",
    "CHA_PWMMonOut1US",
    "CHA_VMonOut1US",
    "CHA_PWMFbIn2US",
    "CHA_PWMFbOut2US",
    "CHA_PWMMonOut2US",
    "CHA_VMonOut2US",
    "CHA_VChargeBatt1US",
    "CHA_VChargeBatt2US",
    "CHA_IChargeBatt1US",
    "CHA_IChargeBatt2US",
    "CHA_SignauxSRVOUC",
    "SOU_TypeBatterieUC",
    "SYS_TBoitierUS",
    "SYS_Calib14US",
    "SYS_Calib34US",
    "CHA_VChargeUS",
    "CHA_VDebutChargeUS",
    "CHA_CompteurChargeUS",
    "CHA_CdeChargeurUC",
    "CHA_ChargeMonitorUC",
    "DEF_DefautUC(0)",
    "DEF_DefautUC(1)",
    "DEF_DefautUC(2)",
    "DEF_DefautUC(3)",
    "DEF_DefautUC(4)",
    "DEF_DefautUC(5)",
    "COM_EtatLEDChargeUC",
    "DEF_DefautAlarmeLedUC",
};

// Links a parameter ID to the 64-bit field it updates.
struct SettingsEntry {
    int id;
    int64_t DeviceDataModel::*member;
};

// Covers IDs 29 to 77, 79 to 85 and 98, which is 57 entries. ID 78 is absent because the decoder
// stores it in SYS_Version. Lookup goes by id, not by position, so the order need not match the
// header. The first matching entry wins, so IDs must stay unique.
constexpr SettingsEntry kSettingsTable[] = {
    {29, &DeviceDataModel::SYS_NoEnsembleUS},
    {30, &DeviceDataModel::SYS_NoFilleUS},
    {31, &DeviceDataModel::SYS_NoPuissanceUS},
    {32, &DeviceDataModel::CHA_CapaciteBattUS},
    {33, &DeviceDataModel::CHA_IChargeBattMaxUS},
    {34, &DeviceDataModel::CHA_TEchSolaireMPPTUS},
    {35, &DeviceDataModel::CHA_IncrSolaireMPPTUS},
    {36, &DeviceDataModel::CHA_KPropSolaireMPPTUS},
    {37, &DeviceDataModel::CHA_PChargeBattMaxUS},
    {38, &DeviceDataModel::CHA_TempsAbsUS},
    {39, &DeviceDataModel::CHA_TempsChargeMaxUS},
    {40, &DeviceDataModel::CHA_TempsChargeMinUS},
    {41, &DeviceDataModel::CHA_VAbsCharge12VUS},
    {42, &DeviceDataModel::CHA_VAbsCharge24VUS},
    {43, &DeviceDataModel::CHA_VChargeCCUS},
    {44, &DeviceDataModel::CHA_VChargeFloat12VUS},
    {45, &DeviceDataModel::CHA_VChargeFloat24VUS},
    {46, &DeviceDataModel::CHA_VChargeMinUS},
    {47, &DeviceDataModel::CHA_VDecharge12VUS},
    {48, &DeviceDataModel::CHA_VDecharge24VUS},
    {49, &DeviceDataModel::SOU_FHydroMaxUS},
    {50, &DeviceDataModel::SOU_FHydroMinUS},
    {51, &DeviceDataModel::SOU_IBusMaxUS},
    {52, &DeviceDataModel::SOU_PBusMaxUS},
    {53, &DeviceDataModel::SOU_VBatt1MinUS},
    {54, &DeviceDataModel::SOU_VBatt2MinUS},
    {55, &DeviceDataModel::SOU_VBusMinUS},
    {56, &DeviceDataModel::SOU_VHydroMaxUS},
    {57, &DeviceDataModel::SOU_VPanneauMaxUS},
    {58, &DeviceDataModel::SOU_VPanneauMinUS},
    {59, &DeviceDataModel::SYS_ADCDefaultEcartMaxUS},
    {60, &DeviceDataModel::SYS_ADCWarningEcartMaxUS},
    {61, &DeviceDataModel::SYS_HysteTemperatureUS},
    {62, &DeviceDataModel::SYS_TemperatureMaxUS},
    {63, &DeviceDataModel::SOU_TempsFreinageHydroUS},
    {64, &DeviceDataModel::CHA_RegIMonOutPropPIDUS},
    {65, &DeviceDataModel::CHA_RegIMonOutIntegPIDUS},
    {66, &DeviceDataModel::CHA_RegFbOutPropPIDUS},
    {67, &DeviceDataModel::CHA_RegFbOutIntegPIDUS},
    {68, &DeviceDataModel::SOU_VHysteresisFreinageHydroUS},
    {69, &DeviceDataModel::SOU_FHysteresisFreinageHydroUS},
    {70, &DeviceDataModel::CHA_TempsResetUS},
    {71, &DeviceDataModel::CHA_RegFbInPropPIDUS},
    {72, &DeviceDataModel::CHA_RegFbInIntegPIDUS},
    {73, &DeviceDataModel::CHA_SelectionBatterieUS},
    {74, &DeviceDataModel::CHA_SelectionMPPTHydroUS},
    {75, &DeviceDataModel::CHA_TEchHydroMPPTUS},
    {76, &DeviceDataModel::CHA_IncrHydroMPPTUS},
    {77, &DeviceDataModel::CHA_KPropHydroMPPTUS},
    {79, &DeviceDataModel::SYS_LuminositeUS},
    {80, &DeviceDataModel::SYS_VoltLedBlackUS},
    {81, &DeviceDataModel::SYS_VoltLedRedUS},
    {82, &DeviceDataModel::SYS_VoltLedGreenUS},
    {83, &DeviceDataModel::CHA_VAbsCharge48VUS},
    {84, &DeviceDataModel::CHA_VChargeFloat48VUS},
    {85, &DeviceDataModel::CHA_VDecharge48VUS},
    {98, &DeviceDataModel::COM_protocoleRS485},
};

// Same pairing for the 16-bit fields of the further parameter group.
struct SerEntry {
    int id;
    uint16_t DeviceDataModel::*member;
};

// Covers IDs 99 to 118, 120 and 121. ID 119 is absent, so SerFieldTable returns nullptr for it.
constexpr SerEntry kSerTable[] = {
    {99, &DeviceDataModel::SER_ModeRegul},
    {100, &DeviceDataModel::SER_PositionMax},
    {101, &DeviceDataModel::SER_PositionMin},
    {102, &DeviceDataModel::SER_IncrPosition},
    {103, &DeviceDataModel::SER_UaltMax},
    {104, &DeviceDataModel::SER_UaltMin},
    {105, &DeviceDataModel::SER_RPMMin},
    {106, &DeviceDataModel::SER_RPMMax},
    {107, &DeviceDataModel::SER_Pmax},
    {108, &DeviceDataModel::SER_Pmin},
    {109, &DeviceDataModel::SER_PID_Kp},
    {110, &DeviceDataModel::SER_PID_Ki},
    {111, &DeviceDataModel::SER_PID_Kd},
    {112, &DeviceDataModel::SER_Profile_Acceleration},
    {113, &DeviceDataModel::SER_Profile_Velocity},
    {114, &DeviceDataModel::SER_Temps_freq_nulle},
    {115, &DeviceDataModel::SER_Position_Manuelle},
    {116, &DeviceDataModel::SER_internal_Kp},
    {117, &DeviceDataModel::SER_internal_Ki},
    {118, &DeviceDataModel::SER_internal_Kd},
    {120, &DeviceDataModel::SER_PID_Kfp},
    {121, &DeviceDataModel::SER_PID_Kfi},
};

}  // namespace

// Rows 0 to 33 come from kLiveMembers, and rows 34 to 39 index DEF_DefautUC. For example, row 37
// gives DEF_DefautUC[3]. A reference return cannot signal a bad row, so any row outside 0 to 41
// ends the process.
int64_t& LiveDataRecordField(DeviceDataModel& model, int row)
{
    if (row >= 0 && row < kLiveMemberCount)
        return model.*kLiveMembers[row];
    if (row >= kLiveMemberCount && row < kLiveMemberCount + 6)
        return model.DEF_DefautUC[static_cast<size_t>(row - kLiveMemberCount)];
    if (row == 40)
        return model.COM_EtatLEDChargeUC;
    if (row == 41)
        return model.DEF_DefautAlarmeLedUC;
    // Reached only for a row below 0 or above 41.
    std::abort();
}

int64_t LiveDataRecordField(const DeviceDataModel& model, int row)
{
    // The cast lets the read share the row map. The non-const overload only forms a reference and
    // writes nothing, so the const model is not modified.
    return LiveDataRecordField(const_cast<DeviceDataModel&>(model), row);
}

const char* LiveDataRecordFieldName(int row)
{
    // Unlike LiveDataRecordField, a bad row does not abort here; it returns an empty name.
    if (row < 0 || row >= kLiveDataRecordSize)
        return "";
    return kLiveNames[row];
}

// Scans in table order and stops at the first match. The pointer points into `model`, so it stays
// valid only as long as that model does.
int64_t* SettingsVariableTable(DeviceDataModel& model, int64_t id)
{
    for (const SettingsEntry& entry : kSettingsTable) {
        if (entry.id == id)
            return &(model.*entry.member);
    }
    return nullptr;
}

// Same scan over kSerTable. The caller stores its value through a 16-bit field, so anything above
// 65535 would be narrowed.
uint16_t* SerFieldTable(DeviceDataModel& model, int64_t id)
{
    for (const SerEntry& entry : kSerTable) {
        if (entry.id == id)
            return &(model.*entry.member);
    }
    return nullptr;
}

}  // namespace nqlink
