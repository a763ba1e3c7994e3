// Frame decoder and no-data reset: every frame is checked against a snapshot
// of the whole data model, so a test fails both when a value is wrong and when
// anything else was touched.
#include "link/DeviceDataModel.h"
#include "link/FrameDecoder.h"
#include "support/FakeLink.h"

#include <QtTest>

#include <algorithm>
#include <initializer_list>

namespace {

// Time handed to every decode; each frame that counts as live data sets timeLastDataNQ to it,
// which the rows expect as kStamp.
constexpr int64_t kNowMs = 123456789;
constexpr int64_t kEarlierMs = 1000;  // timeLastDataNQ before each decode

// Each int becomes one byte, so callers keep values in 0 to 255; 0x0A 0x0D at the end is the
// terminator that the tests append, not something this helper adds.
QByteArray Frame(std::initializer_list<int> bytes)
{
    QByteArray frame;
    for (int b : bytes)
        frame.append(static_cast<char>(b));
    return frame;
}

// Writes the frame from index 0 and leaves every later TrameBuffer element as it was. Bytes from
// an earlier, longer frame therefore stay behind a shorter one. The uint8_t cast keeps bytes 0x80
// to 0xFF positive even where char is signed.
void LoadFrame(DeviceDataModel& model, const QByteArray& frame)
{
    for (int k = 0; k < frame.size(); ++k)
        model.TrameBuffer[static_cast<size_t>(k)] = static_cast<uint8_t>(frame[k]);
}

// Sorting makes the comparison independent of the order in which SnapshotChanges reports fields.
QStringList ToSortedList(const std::vector<std::string>& items)
{
    QStringList list;
    for (const std::string& item : items)
        list << QString::fromStdString(item);
    list.sort();
    return list;
}

// Changes that decoding `frame` makes to `model`, as sorted "Name=value".
QStringList DecodeChanges(DeviceDataModel& model, const QByteArray& frame)
{
    // The snapshot is taken after loading the buffer, so the buffer bytes themselves are not
    // reported as changes, only what the decoder writes.
    LoadFrame(model, frame);
    const nqtest::ModelSnapshot before = nqtest::TakeSnapshot(model);
    nqlink::decodeTrameRS232(model, kNowMs);
    return ToSortedList(nqtest::SnapshotChanges(before, nqtest::TakeSnapshot(model)));
}

// Takes the list by value so expected lists can be written in any order and still match
// ToSortedList.
QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

// Expected entry for every frame that counts as live data. It appears only because callers first
// set timeLastDataNQ to kEarlierMs, which differs from kNowMs.
const QString kStamp = QStringLiteral("timeLastDataNQ=%1").arg(kNowMs);

// The live-data record in value-table order.
const char* const kRecordNames[nqlink::kLiveDataRecordSize] = {
    "SOU_FHydroUS", "SOU_VHydroUS", "SOU_CdeHydroUC", "SOU_PBusTheoriqueUS",
    "SOU_VBusUL", "SOU_IBusUS", "SOU_SourceActiveUC", "SOU_PBusUS",
    "SOU_VPanneauUL", "SOU_CdePanneauUC", "CHA_ConsigneVbusUL", "SOU_DispersionPBusUS",
    "CHA_PWMFbIn1US", "CHA_PWMFbOut1US", "CHA_PWMMonOut1US", "CHA_VMonOut1US",
    "CHA_PWMFbIn2US", "CHA_PWMFbOut2US", "CHA_PWMMonOut2US", "CHA_VMonOut2US",
    "CHA_VChargeBatt1US", "CHA_VChargeBatt2US", "CHA_IChargeBatt1US", "CHA_IChargeBatt2US",
    "CHA_SignauxSRVOUC", "SOU_TypeBatterieUC", "SYS_TBoitierUS", "SYS_Calib14US",
    "SYS_Calib34US", "CHA_VChargeUS", "CHA_VDebutChargeUS", "CHA_CompteurChargeUS",
    "CHA_CdeChargeurUC", "CHA_ChargeMonitorUC",
    "DEF_DefautUC(0)", "DEF_DefautUC(1)", "DEF_DefautUC(2)",
    "DEF_DefautUC(3)", "DEF_DefautUC(4)", "DEF_DefautUC(5)",
    "COM_EtatLEDChargeUC", "DEF_DefautAlarmeLedUC",
};

// Field that a parameter frame of each ID writes; nullptr: none.
const char* ParameterField(int id)
{
    // Indexed by id - 29, so the trailing comments give the ID of each entry. For example, ID 41
    // maps to CHA_VAbsCharge12VUS and ID 78 maps to SYS_Version.
    static const char* const kSettings[] = {
        "SYS_NoEnsembleUS", "SYS_NoFilleUS", "SYS_NoPuissanceUS", "CHA_CapaciteBattUS",          // 29-32
        "CHA_IChargeBattMaxUS", "CHA_TEchSolaireMPPTUS", "CHA_IncrSolaireMPPTUS",                // 33-35
        "CHA_KPropSolaireMPPTUS", "CHA_PChargeBattMaxUS", "CHA_TempsAbsUS",                      // 36-38
        "CHA_TempsChargeMaxUS", "CHA_TempsChargeMinUS", "CHA_VAbsCharge12VUS",                   // 39-41
        "CHA_VAbsCharge24VUS", "CHA_VChargeCCUS", "CHA_VChargeFloat12VUS",                       // 42-44
        "CHA_VChargeFloat24VUS", "CHA_VChargeMinUS", "CHA_VDecharge12VUS",                       // 45-47
        "CHA_VDecharge24VUS", "SOU_FHydroMaxUS", "SOU_FHydroMinUS", "SOU_IBusMaxUS",             // 48-51
        "SOU_PBusMaxUS", "SOU_VBatt1MinUS", "SOU_VBatt2MinUS", "SOU_VBusMinUS",                  // 52-55
        "SOU_VHydroMaxUS", "SOU_VPanneauMaxUS", "SOU_VPanneauMinUS",                             // 56-58
        "SYS_ADCDefaultEcartMaxUS", "SYS_ADCWarningEcartMaxUS", "SYS_HysteTemperatureUS",        // 59-61
        "SYS_TemperatureMaxUS", "SOU_TempsFreinageHydroUS", "CHA_RegIMonOutPropPIDUS",           // 62-64
        "CHA_RegIMonOutIntegPIDUS", "CHA_RegFbOutPropPIDUS", "CHA_RegFbOutIntegPIDUS",           // 65-67
        "SOU_VHysteresisFreinageHydroUS", "SOU_FHysteresisFreinageHydroUS", "CHA_TempsResetUS",  // 68-70
        "CHA_RegFbInPropPIDUS", "CHA_RegFbInIntegPIDUS", "CHA_SelectionBatterieUS",              // 71-73
        "CHA_SelectionMPPTHydroUS", "CHA_TEchHydroMPPTUS", "CHA_IncrHydroMPPTUS",                // 74-76
        "CHA_KPropHydroMPPTUS", "SYS_Version", "SYS_LuminositeUS", "SYS_VoltLedBlackUS",         // 77-80
        "SYS_VoltLedRedUS", "SYS_VoltLedGreenUS", "CHA_VAbsCharge48VUS",                         // 81-83
        "CHA_VChargeFloat48VUS", "CHA_VDecharge48VUS",                                           // 84-85
    };
    // Indexed by id - 99; the nullptr slot makes ID 119 store nothing, as the "ID 119: nothing"
    // row expects.
    static const char* const kSer[] = {
        "SER_ModeRegul", "SER_PositionMax", "SER_PositionMin", "SER_IncrPosition",               // 99-102
        "SER_UaltMax", "SER_UaltMin", "SER_RPMMin", "SER_RPMMax", "SER_Pmax", "SER_Pmin",        // 103-108
        "SER_PID_Kp", "SER_PID_Ki", "SER_PID_Kd", "SER_Profile_Acceleration",                    // 109-112
        "SER_Profile_Velocity", "SER_Temps_freq_nulle", "SER_Position_Manuelle",                 // 113-115
        "SER_internal_Kp", "SER_internal_Ki", "SER_internal_Kd", nullptr,                        // 116-119
        "SER_PID_Kfp", "SER_PID_Kfi",                                                            // 120-121
    };
    // These asserts tie each table length to its ID range, 57 and 23 entries, so adding or
    // dropping a name without shifting the ranges fails to compile.
    static_assert(sizeof(kSettings) / sizeof(kSettings[0]) == 85 - 29 + 1, "IDs 29 to 85");
    static_assert(sizeof(kSer) / sizeof(kSer[0]) == 121 - 99 + 1, "IDs 99 to 121");
    // IDs 0 to 28, 86 to 97 and 122 to 255 fall through to nullptr, and so does 119 through its
    // table slot.
    if (id >= 29 && id <= 85)
        return kSettings[id - 29];
    if (id == 98)
        return "COM_protocoleRS485";
    if (id >= 99 && id <= 121)
        return kSer[id - 99];
    return nullptr;
}

// A model as a converter session leaves it: live values, settings, version.
DeviceDataModel SessionModel()
{
    // The frames are decoded in order, and each later frame sees the buffer bytes and version the
    // earlier ones left. ID 1 L=7 comes first, so the model is at V1 before IDs 3 and 4 and their
    // first fields are not doubled. Parameter frames set SYS_NoEnsembleUS = 0x3039 = 12345,
    // CHA_VAbsCharge12VUS = 0x37DC = 14300, SYS_Version = 0xCB = 203 and SER_ModeRegul = 0xABCD.
    // The reset test checks each of these values.
    DeviceDataModel model;
    const QByteArray frames[] = {
        Frame({1, 7, 0x01, 0xF4, 0x00, 0x64, 0x05, 0x01, 0x02, 0x0A, 0x0D}),
        Frame({0, 7, 0, 1, 0, 2, 3, 0, 4, 0x0A, 0x0D}),
        Frame({2, 7, 0, 5, 6, 0, 7, 0, 8, 0x0A, 0x0D}),
        Frame({3, 8, 0, 9, 0, 10, 0, 11, 0, 12}),
        Frame({4, 8, 0, 13, 0, 14, 0, 15, 0, 16}),
        Frame({5, 8, 0, 17, 0, 18, 0, 19, 0, 20}),
        Frame({6, 8, 21, 22, 0, 23, 0, 24, 0, 25}),
        Frame({7, 8, 0, 26, 0, 27, 0, 28, 29, 30}),
        Frame({8, 8, 31, 32, 33, 34, 35, 36, 37, 38}),
        Frame({29, 2, 0x30, 0x39, 0x0A, 0x0D}),
        Frame({78, 2, 0x00, 0xCB, 0x0A, 0x0D}),
        Frame({41, 2, 0x37, 0xDC, 0x0A, 0x0D}),
        Frame({99, 2, 0xAB, 0xCD, 0x0A, 0x0D}),
    };
    // Every record field ends up above zero. For example, the ID 0 frame gives FHydro 1, VHydro 2,
    // CdeHydro 3 and PBusTheorique 4.
    for (const QByteArray& frame : frames) {
        LoadFrame(model, frame);
        nqlink::decodeTrameRS232(model, kNowMs);
    }
    // These emission and connection fields are set to non-default values only so that a reset
    // which touched them would appear in the snapshot change list.
    model.TrameBufferEmission[0] = 29;
    model.TrameBufferEmissionSize = 4;
    model.emissionRequest = true;
    model.connectionTime = 42;
    return model;
}

}  // namespace

// Each _data slot fills a table whose rows QtTest feeds one by one to the slot of the same name
// without the suffix.
class TestFrameDecoder : public QObject {
    Q_OBJECT

private slots:
    void frameChangesExactlyItsFields_data();
    void frameChangesExactlyItsFields();
    void parameterFrameStoresIntoItsField_data();
    void parameterFrameStoresIntoItsField();
    void pwmDoublingFollowsStoredProtocolVersion();
    void freshModelHoldsStartValues();
    void recordRowsFollowValueTableOrder();
    void noDataResetTouchesOnlyTheRecord();
    void frameAfterResetRestoresOnlyItsOwnFields();
};

void TestFrameDecoder::frameChangesExactlyItsFields_data()
{
    QTest::addColumn<QByteArray>("frame");
    // The frame layout is byte 0 = ID, byte 1 = length L, then the payload. Most live-data rows
    // use L = 7 or 8, and the parameter rows use L = 2.
    QTest::addColumn<QString>("version");  // ProtocoleVersion before the frame
    QTest::addColumn<QStringList>("changes");

    // Live data, IDs 1 and 2: the protocol version and the extensions.
    QTest::newRow("ID 1 L=8 sets V2, VBusUL = 500 + 2 x 65535")
        << Frame({1, 8, 0x01, 0xF4, 0x00, 0x64, 0x05, 0x01, 0x02, 0x04, 0x0A, 0x0D}) << "V1"
        << QStringList{"ProtocoleVersion=V2", "SOU_VBusUL=131570", "SOU_IBusUS=100",
                       "SOU_SourceActiveUC=5", "SOU_PBusUS=258", kStamp};
    // 0x02 >> 1 = 1 gives 65535 + 65535 = 131070, which pins the weight at 65535 rather than
    // 65536. This frame also has no terminator, and the row still expects a full decode.
    QTest::newRow("ID 1 L=8 0xFFFF, byte 9 = 0x02: weight 65535, not 65536")
        << Frame({1, 8, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0x02}) << "V2"
        << QStringList{"SOU_VBusUL=131070", kStamp};
    QTest::newRow("ID 1 L=8 ignores bit 0 of byte 9")
        << Frame({1, 8, 0x00, 0x07, 0, 0, 0, 0, 0, 0x01}) << "V2"
        << QStringList{"SOU_VBusUL=7", kStamp};
    // 0xFF >> 1 = 127 gives 65535 + 127 × 65535 = 128 × 65535 = 8388480.
    QTest::newRow("ID 1 L=8 largest extension 127")
        << Frame({1, 8, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0xFF}) << "V2"
        << QStringList{"SOU_VBusUL=8388480", kStamp};
    QTest::newRow("ID 1 L=7 sets V1, no extension")
        << Frame({1, 7, 0x01, 0xF4, 0x00, 0x64, 0x05, 0x01, 0x02, 0x0A, 0x0D}) << "V2"
        << QStringList{"ProtocoleVersion=V1", "SOU_VBusUL=500", "SOU_IBusUS=100",
                       "SOU_SourceActiveUC=5", "SOU_PBusUS=258", kStamp};
    // For ID 2, bit 0 of byte 9 extends the panel voltage: 0x1234 = 4660, plus 65535 gives 70195.
    // Bits 1 to 7 extend the set-point: 0x0102 = 258, plus 1 × 65535 gives 65793.
    QTest::newRow("ID 2 L=8 byte 9 = 0x03: +65535 on panel and set-point")
        << Frame({2, 8, 0x12, 0x34, 0x56, 0x01, 0x02, 0x03, 0x04, 0x03}) << "V1"
        << QStringList{"ProtocoleVersion=V2", "SOU_VPanneauUL=70195", "SOU_CdePanneauUC=86",
                       "CHA_ConsigneVbusUL=65793", "SOU_DispersionPBusUS=772", kStamp};
    // Bit 0 of 0xFE is clear, so the panel stays at 4660, while 127 × 65535 + 258 = 8323203 goes
    // to the set-point.
    QTest::newRow("ID 2 L=8 byte 9 = 0xFE: set-point extension 127, panel none")
        << Frame({2, 8, 0x12, 0x34, 0x56, 0x01, 0x02, 0x03, 0x04, 0xFE}) << "V2"
        << QStringList{"SOU_VPanneauUL=4660", "SOU_CdePanneauUC=86",
                       "CHA_ConsigneVbusUL=8323203", "SOU_DispersionPBusUS=772", kStamp};
    QTest::newRow("ID 2 L=7 sets V1, no extensions")
        << Frame({2, 7, 0x12, 0x34, 0x56, 0x01, 0x02, 0x03, 0x04, 0x0A, 0x0D}) << "V2"
        << QStringList{"ProtocoleVersion=V1", "SOU_VPanneauUL=4660", "SOU_CdePanneauUC=86",
                       "CHA_ConsigneVbusUL=258", "SOU_DispersionPBusUS=772", kStamp};
    // The decoder still accepts L = 16 for IDs 1 and 2 but writes no field, and the version stays
    // unchanged.
    QTest::newRow("ID 1 L=16: only the time stamp")
        << Frame({1, 16, 0x01, 0xF4, 0x00, 0x64, 0x05, 0x01, 0x02, 0x04, 1, 2, 3, 4, 5, 6, 7, 8, 0x0A, 0x0D})
        << "V1" << QStringList{kStamp};
    QTest::newRow("ID 2 L=16: only the time stamp")
        << Frame({2, 16, 0x12, 0x34, 0x56, 0x01, 0x02, 0x03, 0x04, 0x03, 1, 2, 3, 4, 5, 6, 7, 8, 0x0A, 0x0D})
        << "V1" << QStringList{kStamp};

    // Live data, the other IDs.
    QTest::newRow("ID 0 L=8, byte 9 ignored")
        << Frame({0, 8, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}) << "V2"
        << QStringList{"SOU_FHydroUS=258", "SOU_VHydroUS=772", "SOU_CdeHydroUC=5",
                       "SOU_PBusTheoriqueUS=1543", kStamp};
    // Under V2 only the first field of ID 3 is doubled: 0x1234 × 2 = 9320.
    QTest::newRow("ID 3 0x1234 under V2: doubled to 9320")
        << Frame({3, 8, 0x12, 0x34, 0x00, 0x11, 0x00, 0x22, 0x00, 0x33}) << "V2"
        << QStringList{"CHA_PWMFbIn1US=9320", "CHA_PWMFbOut1US=17", "CHA_PWMMonOut1US=34",
                       "CHA_VMonOut1US=51", kStamp};
    QTest::newRow("ID 3 0x1234 under V1: 4660")
        << Frame({3, 8, 0x12, 0x34, 0x00, 0x11, 0x00, 0x22, 0x00, 0x33}) << "V1"
        << QStringList{"CHA_PWMFbIn1US=4660", "CHA_PWMFbOut1US=17", "CHA_PWMMonOut1US=34",
                       "CHA_VMonOut1US=51", kStamp};
    // With L = 7 the decoder still reads bytes 8 and 9 for the last field, so 0x01 and 0x0A give
    // 266.
    QTest::newRow("ID 3 L=7: last field takes the terminator 0x0A as low byte")
        << Frame({3, 7, 0x12, 0x34, 0x00, 0x11, 0x00, 0x22, 0x01, 0x0A, 0x0D}) << "V1"
        << QStringList{"CHA_PWMFbIn1US=4660", "CHA_PWMFbOut1US=17", "CHA_PWMMonOut1US=34",
                       "CHA_VMonOut1US=266", kStamp};
    // Doubling 0xFFFF gives 131070, above the 16-bit range, so the result needs the wider field.
    QTest::newRow("ID 4 0xFFFF under V2: doubled to 131070")
        << Frame({4, 8, 0xFF, 0xFF, 0x00, 0x11, 0x00, 0x22, 0x00, 0x33}) << "V2"
        << QStringList{"CHA_PWMFbIn2US=131070", "CHA_PWMFbOut2US=17", "CHA_PWMMonOut2US=34",
                       "CHA_VMonOut2US=51", kStamp};
    QTest::newRow("ID 4 0x1234 under V1: 4660")
        << Frame({4, 8, 0x12, 0x34, 0x00, 0x11, 0x00, 0x22, 0x00, 0x33}) << "V1"
        << QStringList{"CHA_PWMFbIn2US=4660", "CHA_PWMFbOut2US=17", "CHA_PWMMonOut2US=34",
                       "CHA_VMonOut2US=51", kStamp};
    QTest::newRow("ID 5 L=16 reads bytes 2 to 9 only")
        << Frame({5, 16, 0, 1, 0, 2, 0, 3, 0, 4, 9, 9, 9, 9, 9, 9, 9, 9, 0x0A, 0x0D}) << "V2"
        << QStringList{"CHA_VChargeBatt1US=1", "CHA_VChargeBatt2US=2", "CHA_IChargeBatt1US=3",
                       "CHA_IChargeBatt2US=4", kStamp};
    QTest::newRow("ID 6 L=8")
        << Frame({6, 8, 0x11, 0x02, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00}) << "V2"
        << QStringList{"CHA_SignauxSRVOUC=17", "SOU_TypeBatterieUC=2", "SYS_TBoitierUS=256",
                       "SYS_Calib14US=512", "SYS_Calib34US=768", kStamp};
    // Byte 9 of an L = 7 frame is the 0x0A terminator, which lands in ChargeMonitorUC as 10.
    QTest::newRow("ID 7 L=7: ChargeMonitor is the terminator byte 10")
        << Frame({7, 7, 0x05, 0x00, 0x04, 0x00, 0x00, 0x09, 0x01, 0x0A, 0x0D}) << "V2"
        << QStringList{"CHA_VChargeUS=1280", "CHA_VDebutChargeUS=1024", "CHA_CompteurChargeUS=9",
                       "CHA_CdeChargeurUC=1", "CHA_ChargeMonitorUC=10", kStamp};
    // The two LED bytes are stored whole: 0xC7 = 199 and 0xF8 = 248.
    QTest::newRow("ID 8 L=8: fault bytes and LEDs")
        << Frame({8, 8, 1, 2, 3, 4, 5, 6, 0xC7, 0xF8}) << "V2"
        << QStringList{"DEF_DefautUC(0)=1", "DEF_DefautUC(1)=2", "DEF_DefautUC(2)=3",
                       "DEF_DefautUC(3)=4", "DEF_DefautUC(4)=5", "DEF_DefautUC(5)=6",
                       "COM_EtatLEDChargeUC=199", "DEF_DefautAlarmeLedUC=248", kStamp};
    // IDs 9, 10 and 200 with a live-data length write no field but still stamp timeLastDataNQ.
    QTest::newRow("ID 9 L=8: sign of life only")
        << Frame({9, 8, 1, 2, 3, 4, 5, 6, 7, 8}) << "V2" << QStringList{kStamp};
    QTest::newRow("ID 10 L=7: sign of life only")
        << Frame({10, 7, 1, 2, 3, 4, 5, 6, 7, 0x0A, 0x0D}) << "V1" << QStringList{kStamp};
    QTest::newRow("ID 200 L=16: sign of life only")
        << Frame({200, 16, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0x0A, 0x0D}) << "V2"
        << QStringList{kStamp};

    // Parameter frames and lengths that carry nothing.
    QTest::newRow("[78,2,0,0xCB]: SYS_Version 203, no time stamp")
        << Frame({78, 2, 0x00, 0xCB, 0x0A, 0x0D}) << "V2" << QStringList{"SYS_Version=203"};
    QTest::newRow("ID 119: nothing")
        << Frame({119, 2, 0x12, 0x34, 0x0A, 0x0D}) << "V2" << QStringList{};
    QTest::newRow("ID 90: nothing")
        << Frame({90, 2, 0x12, 0x34, 0x0A, 0x0D}) << "V2" << QStringList{};
    // The rows from here on cover IDs with no field and lengths other than 2 for parameters and 7,
    // 8 or 16 for live data. They expect no change at all, not even the time stamp.
    QTest::newRow("[29,0,0x0A,0x0D] read-request shape: nothing")
        << Frame({29, 0, 0x0A, 0x0D}) << "V2" << QStringList{};
    QTest::newRow("ID 1 L=0: nothing")
        << Frame({1, 0, 0x0A, 0x0D, 5, 6, 7, 8, 9, 10}) << "V1" << QStringList{};
    QTest::newRow("ID 1 L=1: nothing")
        << Frame({1, 1, 0x12, 0x0A, 0x0D, 6, 7, 8, 9, 10}) << "V1" << QStringList{};
    QTest::newRow("ID 29 L=3: nothing")
        << Frame({29, 3, 0x12, 0x34, 0x56, 0x0A, 0x0D}) << "V2" << QStringList{};
    QTest::newRow("ID 7 L=9: nothing")
        << Frame({7, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0x0A, 0x0D}) << "V2" << QStringList{};
    QTest::newRow("ID 8 L=15: nothing")
        << Frame({8, 15, 1, 2, 3, 4, 5, 6, 7, 8}) << "V2" << QStringList{};
    QTest::newRow("ID 2 L=17: nothing")
        << Frame({2, 17, 1, 2, 3, 4, 5, 6, 7, 8}) << "V2" << QStringList{};
    QTest::newRow("ID 29 L=255: nothing")
        << Frame({29, 255, 0x12, 0x34, 0x0A, 0x0D}) << "V2" << QStringList{};
}

// Each row starts from a fresh model, so only the forced version and the stamp time carry over
// from the set-up.
void TestFrameDecoder::frameChangesExactlyItsFields()
{
    QFETCH(QByteArray, frame);
    QFETCH(QString, version);
    QFETCH(QStringList, changes);

    DeviceDataModel model;
    model.ProtocoleVersion = version.toStdString();
    // Without a time different from kNowMs, the stamp would not appear as a change and the kStamp
    // entry could not be checked.
    model.timeLastDataNQ = kEarlierMs;
    QCOMPARE(DecodeChanges(model, frame), Sorted(changes));
}

void TestFrameDecoder::parameterFrameStoresIntoItsField_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("field");           // empty: the ID stores nothing
    QTest::addColumn<bool>("inSettingsTable");    // reachable through SettingsVariableTable

    // Covering all 256 byte values checks that the IDs outside the tables store nothing.
    for (int id = 0; id <= 255; ++id) {
        const char* field = ParameterField(id);
        // SYS_Version (ID 78) and the SER fields (IDs 99 to 121) have a field but are not
        // reachable through SettingsVariableTable; ID 98 is reachable.
        const bool inTable = field && ((id >= 29 && id <= 77) || (id >= 79 && id <= 85) || id == 98);
        QTest::addRow("ID %d -> %s", id, field ? field : "nothing") << id << QString(field ? field : "") << inTable;
    }
}

void TestFrameDecoder::parameterFrameStoresIntoItsField()
{
    QFETCH(int, id);
    QFETCH(QString, field);
    QFETCH(bool, inSettingsTable);

    // High byte >= 0xFE so a signed byte read would show as a negative value.
    const int value = 0xFF00 - id;
    DeviceDataModel model;
    model.timeLastDataNQ = kEarlierMs;
    // Even IDs 0 to 28 are sent with L = 2 here. They have no parameter field, so no change and no
    // stamp are expected.
    const QStringList changes = DecodeChanges(model, Frame({id, 2, value >> 8, value & 0xFF, 0x0A, 0x0D}));
    if (field.isEmpty())
        QCOMPARE(changes, QStringList{});
    else
        QCOMPARE(changes, QStringList{QStringLiteral("%1=%2").arg(field).arg(value)});

    // The settings list reaches the same field through SettingsVariableTable.
    int64_t* variable = nqlink::SettingsVariableTable(model, id);
    QCOMPARE(variable != nullptr, inSettingsTable);
    if (variable) {
        *variable = 4242;
        QCOMPARE(nqtest::SnapshotValue(nqtest::TakeSnapshot(model), field.toStdString()), std::string("4242"));
    }
}

void TestFrameDecoder::pwmDoublingFollowsStoredProtocolVersion()
{
    DeviceDataModel model;
    const QByteArray id3 = Frame({3, 8, 0x12, 0x34, 0, 0, 0, 0, 0, 0});
    const QByteArray id4 = Frame({4, 8, 0x12, 0x34, 0, 0, 0, 0, 0, 0});
    // Decodes without a snapshot, because this test follows the stored version across several
    // frames.
    auto decode = [&](const QByteArray& frame) {
        LoadFrame(model, frame);
        nqlink::decodeTrameRS232(model, kNowMs);
    };

    // Before any frame of ID 1 or 2 the start value "V2" doubles, even for a
    // converter that turns out to speak V1.
    decode(id3);
    QCOMPARE(model.CHA_PWMFbIn1US, int64_t(9320));
    // An ID 1 frame with L = 7 switches to V1 even when its payload is all zero.
    decode(Frame({1, 7, 0, 0, 0, 0, 0, 0, 0, 0x0A, 0x0D}));
    QCOMPARE(model.ProtocoleVersion, std::string("V1"));
    decode(id3);
    QCOMPARE(model.CHA_PWMFbIn1US, int64_t(4660));
    decode(id4);
    QCOMPARE(model.CHA_PWMFbIn2US, int64_t(4660));

    // IDs 1 and 2 with L = 16 leave the version as it is; IDs 3 and 4 never change it.
    decode(Frame({2, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0A, 0x0D}));
    decode(id4);
    QCOMPARE(model.ProtocoleVersion, std::string("V1"));
    QCOMPARE(model.CHA_PWMFbIn2US, int64_t(4660));

    // Only an ID 1 or 2 frame with L = 8 brings V2 back, after which ID 4 doubles again to 9320.
    decode(Frame({2, 8, 0, 0, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(model.ProtocoleVersion, std::string("V2"));
    decode(id4);
    QCOMPARE(model.CHA_PWMFbIn2US, int64_t(9320));

    // The no-data reset keeps the version.
    decode(Frame({1, 7, 0, 0, 0, 0, 0, 0, 0, 0x0A, 0x0D}));
    // stopDataConverter keeps the version, so doubling after a reset depends on the last ID 1 or 2
    // frame seen.
    nqlink::stopDataConverter(model);
    QCOMPARE(model.ProtocoleVersion, std::string("V1"));
    decode(id3);
    QCOMPARE(model.CHA_PWMFbIn1US, int64_t(4660));
}

void TestFrameDecoder::freshModelHoldsStartValues()
{
    const DeviceDataModel model;
    const nqtest::ModelSnapshot snapshot = nqtest::TakeSnapshot(model);
    // Live values start at 0, not at the no-data value.
    for (const char* name : kRecordNames)
        QCOMPARE(nqtest::SnapshotValue(snapshot, name), std::string("0"));
    QCOMPARE(model.ProtocoleVersion, std::string("V2"));
    QCOMPARE(model.SYS_Version, int64_t(0));
    QCOMPARE(model.StatutRS232, int64_t(0));
    QCOMPARE(model.emissionRequest, false);
    // Every row of the EEPROM write list starts at -1.
    for (int64_t row : model.List_data_eeprom_to_write)
        QCOMPARE(row, int64_t(-1));
    for (int64_t element : model.TrameBuffer)
        QCOMPARE(element, int64_t(0));
}

void TestFrameDecoder::recordRowsFollowValueTableOrder()
{
    DeviceDataModel model;
    for (int row = 0; row < nqlink::kLiveDataRecordSize; ++row)
        nqlink::LiveDataRecordField(model, row) = 1000 + row;
    const nqtest::ModelSnapshot snapshot = nqtest::TakeSnapshot(model);
    for (int row = 0; row < nqlink::kLiveDataRecordSize; ++row) {
        // LiveDataRecordFieldName must give the same name as kRecordNames for the same row.
        QCOMPARE(QString(nqlink::LiveDataRecordFieldName(row)), QString(kRecordNames[row]));
        QCOMPARE(nqtest::SnapshotValue(snapshot, kRecordNames[row]), std::to_string(1000 + row));
    }
}

void TestFrameDecoder::noDataResetTouchesOnlyTheRecord()
{
    DeviceDataModel model = SessionModel();
    // The session left a value in every record field, so each reset shows.
    for (int row = 0; row < nqlink::kLiveDataRecordSize; ++row)
        QVERIFY2(nqlink::LiveDataRecordField(model, row) > 0, kRecordNames[row]);

    const nqtest::ModelSnapshot before = nqtest::TakeSnapshot(model);
    nqlink::stopDataConverter(model);
    const nqtest::ModelSnapshot once = nqtest::TakeSnapshot(model);

    QStringList expected;
    for (const char* name : kRecordNames)
        expected << QStringLiteral("%1=-1").arg(name);
    // Exactly the record fields change, each to -1. The settings, version, emission state and
    // stamp from SessionModel all stay as they were.
    QCOMPARE(ToSortedList(nqtest::SnapshotChanges(before, once)), Sorted(expected));
    QCOMPARE(model.SYS_Version, int64_t(203));
    QCOMPARE(model.SYS_NoEnsembleUS, int64_t(12345));
    QCOMPARE(model.CHA_VAbsCharge12VUS, int64_t(14300));
    QCOMPARE(model.SER_ModeRegul, uint16_t(0xABCD));
    QCOMPARE(model.ProtocoleVersion, std::string("V1"));
    // The reset does not clear the time of the last live frame.
    QCOMPARE(model.timeLastDataNQ, kNowMs);

    // A second reset changes nothing more.
    nqlink::stopDataConverter(model);
    // Record fields already at -1 stay there and nothing else moves, so a second reset changes
    // nothing.
    QCOMPARE(ToSortedList(nqtest::SnapshotChanges(once, nqtest::TakeSnapshot(model))), QStringList{});
}

void TestFrameDecoder::frameAfterResetRestoresOnlyItsOwnFields()
{
    DeviceDataModel model = SessionModel();
    nqlink::stopDataConverter(model);
    // Resetting the stamp time lets the frame's kStamp entry show in the change list.
    model.timeLastDataNQ = kEarlierMs;
    // The ID 7 L=8 frame decodes to VCharge 1, VDebutCharge 2, CompteurCharge 3, CdeChargeur 4 and
    // ChargeMonitor 5.
    const QStringList changes = DecodeChanges(model, Frame({7, 8, 0, 1, 0, 2, 0, 3, 4, 5}));
    QCOMPARE(changes, Sorted({"CHA_VChargeUS=1", "CHA_VDebutChargeUS=2", "CHA_CompteurChargeUS=3",
                              "CHA_CdeChargeurUC=4", "CHA_ChargeMonitorUC=5", kStamp}));
    // Fields of other IDs keep the -1 from the reset until a frame of their own ID arrives.
    QCOMPARE(model.SOU_VBusUL, int64_t(-1));
    QCOMPARE(model.DEF_DefautAlarmeLedUC, int64_t(-1));
}

// Builds a main that runs the tests without creating a QApplication.
QTEST_APPLESS_MAIN(TestFrameDecoder)
#include "tst_frame_decoder.moc"
