/*
 * Provides test doubles for the serial link logic and a way to compare model states. FakeLinkPort
 * serves reads from one byte buffer with a read head. Its scripted chunks become readable only
 * through ArriveNext, and it records writes and reopens. FakeLinkHooks counts and records the
 * calls the link makes to the window. Both can append to the same journal, so a test can check the
 * order of events across the port and the window. TakeSnapshot turns every field of
 * DeviceDataModel into text keyed by name, and SnapshotChanges reports which fields differ between
 * two snapshots.
 */
#include "FakeLink.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace nqtest {

// ---------------------------------------------------------------------------
// FakeLinkPort

void FakeLinkPort::Feed(const Bytes& bytes)
{
    // The new bytes go after any unread ones. Bytes already read stay in the buffer until Rearm or
    // ReadAll.
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

void FakeLinkPort::Rearm(const Bytes& bytes)
{
    // This discards unread bytes too, and reading restarts at the first new byte.
    buffer_.assign(bytes.begin(), bytes.end());
    head_ = 0;
}

void FakeLinkPort::Script(const Bytes& chunk)
{
    script_.push_back(chunk);
}

bool FakeLinkPort::ArriveNext()
{
    // Returns false once every scripted chunk has arrived.
    if (script_.empty())
        return false;
    Feed(script_.front());
    script_.pop_front();
    return true;
}

Bytes FakeLinkPort::Pending() const
{
    return Bytes(buffer_.begin() + static_cast<std::ptrdiff_t>(head_), buffer_.end());
}

int64_t FakeLinkPort::BytesAvailable()
{
    return static_cast<int64_t>(buffer_.size() - head_);
}

std::vector<uint8_t> FakeLinkPort::LookAhead(size_t maxBytes)
{
    const size_t n = std::min(maxBytes, buffer_.size() - head_);
    // Records the largest count actually served, which can be less than requested. The head does
    // not move, so the bytes are still there to read.
    largestLookAhead = std::max(largestLookAhead, n);
    const auto from = buffer_.begin() + static_cast<std::ptrdiff_t>(head_);
    return Bytes(from, from + static_cast<std::ptrdiff_t>(n));
}

int FakeLinkPort::ReadByte()
{
    // An empty buffer reads as -1 and is counted, so tests can tell how often the link polled an
    // empty line.
    if (head_ >= buffer_.size()) {
        ++emptyReads;
        return -1;
    }
    ++bytesRead;
    return buffer_[head_++];
}

std::vector<uint8_t> FakeLinkPort::ReadAll()
{
    // This drains and compacts the buffer, leaving the head at 0.
    Bytes all = Pending();
    buffer_.clear();
    head_ = 0;
    return all;
}

void FakeLinkPort::Write(const std::vector<uint8_t>& bytes)
{
    // writeCount counts every write. The bytes are kept only when recordWrites is set, and the
    // journal gets only the size.
    ++writeCount;
    if (recordWrites)
        writes.push_back(bytes);
    if (journal)
        journal->push_back("write " + std::to_string(bytes.size()));
}

bool FakeLinkPort::Reopen(int64_t rate)
{
    reopens.push_back(rate);
    baudRate = rate;
    // A set failNextReopen fails exactly one call. The rate is recorded and baudRate changed even
    // when the reopen fails.
    open = !failNextReopen;
    failNextReopen = false;
    if (journal)
        journal->push_back(open ? "reopen " + std::to_string(rate) : "reopen failed");
    return open;
}

// ---------------------------------------------------------------------------
// FakeLinkHooks

void FakeLinkHooks::SetBaudRateLabel(const std::string& text)
{
    label = text;
    ++labelSets;
    if (journal)
        journal->push_back("label " + text);
}

void FakeLinkHooks::PrependConsoleLine(const std::string& line)
{
    // consoleLineCount counts every line, whether or not it is recorded.
    ++consoleLineCount;
    if (recordConsole)
        consoleLines.push_back(line);
    if (journal)
        journal->push_back("console " + line);
}

void FakeLinkHooks::RefreshDataRaw()
{
    ++rawRefreshes;
    if (journal)
        journal->push_back("raw");
}

void FakeLinkHooks::RestartTempoSettings()
{
    ++tempoRestarts;
    if (journal)
        journal->push_back("tempo");
}

void FakeLinkHooks::PortReopenFailed()
{
    ++reopenFailures;
    if (journal)
        journal->push_back("reopen failure reported");
}

std::string FakeLinkHooks::ConsoleText() const
{
    std::string text;
    // The lines are stored in call order and joined newest first, as a prepending console shows
    // them, with nothing added between them.
    for (auto it = consoleLines.rbegin(); it != consoleLines.rend(); ++it)
        text += *it;
    return text;
}

// ---------------------------------------------------------------------------
// Model snapshot

namespace {

// Every scalar field of DeviceDataModel. A field added to the model should be
// added here too, or the "nothing else changed" checks cannot see it.
#define NQ_MODEL_SCALAR_FIELDS(X) \
    X(StatutRS232) \
    X(TrameBufferSize) \
    X(TrameBufferEmissionSize) \
    X(emissionRequest) \
    X(ProtocoleVersion) \
    X(timeLastDataNQ) \
    X(connectionTime) \
    X(SOU_FHydroUS) \
    X(SOU_VHydroUS) \
    X(SOU_CdeHydroUC) \
    X(SOU_PBusTheoriqueUS) \
    X(SOU_VBusUL) \
    X(SOU_IBusUS) \
    X(SOU_SourceActiveUC) \
    X(SOU_PBusUS) \
    X(SOU_VPanneauUL) \
    X(SOU_CdePanneauUC) \
    X(CHA_ConsigneVbusUL) \
    X(SOU_DispersionPBusUS) \
    X(CHA_PWMFbIn1US) \
    X(CHA_PWMFbOut1US) \
    X(CHA_PWMMonOut1US) \
    X(CHA_VMonOut1US) \
    X(CHA_PWMFbIn2US) \
    X(CHA_PWMFbOut2US) \
    X(CHA_PWMMonOut2US) \
    X(CHA_VMonOut2US) \
    X(CHA_VChargeBatt1US) \
    X(CHA_VChargeBatt2US) \
    X(CHA_IChargeBatt1US) \
    X(CHA_IChargeBatt2US) \
    X(CHA_SignauxSRVOUC) \
    X(SOU_TypeBatterieUC) \
    X(SYS_TBoitierUS) \
    X(SYS_Calib14US) \
    X(SYS_Calib34US) \
    X(CHA_VChargeUS) \
    X(CHA_VDebutChargeUS) \
    X(CHA_CompteurChargeUS) \
    X(CHA_CdeChargeurUC) \
    X(CHA_ChargeMonitorUC) \
    X(COM_EtatLEDChargeUC) \
    X(DEF_DefautAlarmeLedUC) \
    X(SYS_LuminositeUS) \
    X(CHA_KPropHydroMPPTUS) \
    X(CHA_IncrHydroMPPTUS) \
    X(CHA_TEchHydroMPPTUS) \
    X(CHA_SelectionMPPTHydroUS) \
    X(CHA_SelectionBatterieUS) \
    X(CHA_RegFbInIntegPIDUS) \
    X(CHA_RegFbInPropPIDUS) \
    X(CHA_TempsResetUS) \
    X(SOU_FHysteresisFreinageHydroUS) \
    X(SOU_VHysteresisFreinageHydroUS) \
    X(CHA_RegFbOutIntegPIDUS) \
    X(CHA_RegFbOutPropPIDUS) \
    X(CHA_RegIMonOutIntegPIDUS) \
    X(CHA_RegIMonOutPropPIDUS) \
    X(SOU_TempsFreinageHydroUS) \
    X(SYS_TemperatureMaxUS) \
    X(SYS_HysteTemperatureUS) \
    X(SYS_ADCWarningEcartMaxUS) \
    X(SYS_ADCDefaultEcartMaxUS) \
    X(SOU_VPanneauMinUS) \
    X(SOU_VPanneauMaxUS) \
    X(SOU_VHydroMaxUS) \
    X(SOU_VBusMinUS) \
    X(SOU_VBatt2MinUS) \
    X(SOU_VBatt1MinUS) \
    X(SOU_PBusMaxUS) \
    X(SOU_IBusMaxUS) \
    X(SOU_FHydroMinUS) \
    X(SOU_FHydroMaxUS) \
    X(CHA_VDecharge24VUS) \
    X(CHA_VDecharge12VUS) \
    X(CHA_VChargeMinUS) \
    X(CHA_VChargeFloat24VUS) \
    X(CHA_VChargeFloat12VUS) \
    X(CHA_VChargeCCUS) \
    X(CHA_VAbsCharge12VUS) \
    X(CHA_TempsChargeMinUS) \
    X(CHA_TempsChargeMaxUS) \
    X(CHA_TempsAbsUS) \
    X(CHA_PChargeBattMaxUS) \
    X(CHA_KPropSolaireMPPTUS) \
    X(CHA_IncrSolaireMPPTUS) \
    X(CHA_TEchSolaireMPPTUS) \
    X(CHA_IChargeBattMaxUS) \
    X(CHA_CapaciteBattUS) \
    X(SYS_NoPuissanceUS) \
    X(SYS_NoFilleUS) \
    X(SYS_NoEnsembleUS) \
    X(SYS_VoltLedBlackUS) \
    X(SYS_VoltLedRedUS) \
    X(SYS_VoltLedGreenUS) \
    X(COM_protocoleRS485) \
    X(CHA_VAbsCharge24VUS) \
    X(CHA_VAbsCharge48VUS) \
    X(CHA_VChargeFloat48VUS) \
    X(CHA_VDecharge48VUS) \
    X(SYS_Version) \
    X(SER_IncrPosition) \
    X(SER_internal_Kd) \
    X(SER_internal_Ki) \
    X(SER_internal_Kp) \
    X(SER_ModeRegul) \
    X(SER_PID_Kd) \
    X(SER_PID_Kfi) \
    X(SER_PID_Kfp) \
    X(SER_PID_Ki) \
    X(SER_PID_Kp) \
    X(SER_Pmax) \
    X(SER_Pmin) \
    X(SER_PositionMax) \
    X(SER_PositionMin) \
    X(SER_Position_Manuelle) \
    X(SER_Profile_Acceleration) \
    X(SER_Profile_Velocity) \
    X(SER_RPMMax) \
    X(SER_RPMMin) \
    X(SER_Temps_freq_nulle) \
    X(SER_UaltMax) \
    X(SER_UaltMin) \
    X(U_in) \
    X(U_out_1) \
    X(I_out_1) \
    X(U_out_2) \
    X(I_out_2) \
    X(P_out) \
    X(TempNQ) \
    X(RPM1) \
    X(RPM2) \
    X(Nbr_data_eeprom_to_read) \
    X(count) \
    X(Nbr_data_eeprom_to_write) \
    X(timerShell_seconds) \

template <typename T>
std::string Text(const T& value)
{
    // Used for integer fields. The bool and double overloads below are exact matches, so overload
    // resolution picks them over this template.
    return std::to_string(value);
}

std::string Text(bool value)
{
    // This keeps a bool from appearing as 1 or 0.
    return value ? "true" : "false";
}

std::string Text(double value)
{
    char text[64];
    // 17 significant digits are enough to tell any two doubles apart, so even a change in the last
    // bit shows up.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string Text(const std::string& value)
{
    return value;
}

template <size_t N>
void AddArray(ModelSnapshot& snapshot, const char* name, const std::array<int64_t, N>& values)
{
    for (size_t k = 0; k < N; ++k)
        snapshot[std::string(name) + "(" + std::to_string(k) + ")"] = std::to_string(values[k]);
}

}  // namespace

ModelSnapshot TakeSnapshot(const DeviceDataModel& model)
{
    ModelSnapshot snapshot;
// The field name, turned into a string, becomes the key.
#define NQ_SNAPSHOT_FIELD(name) snapshot[#name] = Text(model.name);
    NQ_MODEL_SCALAR_FIELDS(NQ_SNAPSHOT_FIELD)
#undef NQ_SNAPSHOT_FIELD
    AddArray(snapshot, "TrameBuffer", model.TrameBuffer);
    AddArray(snapshot, "TrameBufferEmission", model.TrameBufferEmission);
    AddArray(snapshot, "DEF_DefautUC", model.DEF_DefautUC);
    AddArray(snapshot, "List_data_eeprom_to_read", model.List_data_eeprom_to_read);
    AddArray(snapshot, "List_data_eeprom_to_write", model.List_data_eeprom_to_write);
    return snapshot;
}

std::vector<std::string> SnapshotChanges(const ModelSnapshot& before, const ModelSnapshot& after)
{
    std::vector<std::string> changes;
    // Only keys in after are visited, so a key missing from after is never reported. Two snapshots
    // from TakeSnapshot always share the same keys.
    for (const auto& [name, value] : after) {
        const auto it = before.find(name);
        if (it == before.end() || it->second != value)
            changes.push_back(name + "=" + value);
    }
    return changes;
}

std::string SnapshotValue(const ModelSnapshot& snapshot, const std::string& name)
{
    const auto it = snapshot.find(name);
    // A misspelt field name stops the test here instead of comparing against an empty value.
    if (it == snapshot.end()) {
        std::fprintf(stderr, "unknown model field %s\n", name.c_str());
        std::abort();
    }
    return it->second;
}

}  // namespace nqtest
