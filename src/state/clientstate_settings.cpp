// The service settings script: level limits, the level auras and the Doram race flag.
#include "state/clientstate.h"

#include "appbase/errormsg.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/luabridge.h"
#include "state/clientstatehooks.h"
#include "state/externalsettings.h"
#include "state/luabulkcall.h"

#include <iterator>

namespace {

// Chooses the settings script for a service and server and copies its values into the client
// state. LoadExternalSettings gets the path from ExternalSettingsFile, has the Lua bridge load it,
// then walks kLevelLimits and kAuraKeys and asks for the integers through TableInt. The load has
// to come first, since the look-ups read what the script defines. An integer the script does not
// give is stored as -1, and for thirteen of the fourteen level limits it also leads to an error
// box.
struct SServiceSettings {
    int serviceType;
    const char* folder;
    const char* suffix;
};

constexpr SServiceSettings kServices[] = {
    { 1, "service_usa", "usa" },
    { 2, "service_japan", "jp" },
    { 3, "service_china", "ch" },
    { 4, "service_taiwan", "tw" },
    { 5, "service_thailand", "th" },
    { 6, "service_indonesia", "id" },
    { 7, "service_philippine", "ph" },
    { 12, "service_brazil", "br" },
    { 15, "service_vietnam", "vn" },
    { 18, "service_france", "fr" },
};

constexpr const char* kSettingsError = "Error ExternSettings Value";

// The pointer to member lets one loop fill all the limits from MaxLevelTable, so a new limit needs
// only a new row.
struct SLevelLimit {
    int CClientState::*member;
    const char* key;
};

// The first twelve are checked together, the Doram job level alone.
constexpr SLevelLimit kLevelLimits[] = {
    { &CClientState::m_maxBaseLevel, "BaseLevel" },
    { &CClientState::m_maxBaseLevel3rd, "BaseLevel3rd" },
    { &CClientState::m_maxBaseLevelExtend2, "BaseLevelExtend2" },
    { &CClientState::m_maxBaseLevelUpperJob, "BaseLevelUpperJob" },
    { &CClientState::m_maxBaseLevelHomun, "BaseLevelHomun" },
    { &CClientState::m_maxJobLevelNovice, "JobLevelNovice" },
    { &CClientState::m_maxJobLevelSuperNovice, "JobLevelSuperNovice" },
    { &CClientState::m_maxJobLevelBase, "JobLevelBase" },
    { &CClientState::m_maxJobLevel2nd, "JobLevel2nd" },
    { &CClientState::m_maxJobLevel3rd, "JobLevel3rd" },
    { &CClientState::m_maxJobLevelExtend2, "JobLevelExtend2" },
    { &CClientState::m_maxJobLevelUpperJob, "JobLevelUpperJob" },
    { &CClientState::m_maxBaseLevelDoram, "BaseLevelDoram" },
    { &CClientState::m_maxJobLevelDoram, "JobLevelDoram" },
};
// Counts the leading rows that share one error box, so it must change when a row is added to or
// taken from that group. BaseLevelDoram at index 12 lies outside it and is stored without a check.
constexpr std::size_t kCheckedTogether = 12;

struct SAuraKey {
    const char* table;
    const char* key;
};

// Row order is index order in m_levelAuras: row 0 fills element 0 and row 16 fills element 16.
// Moving a row changes which aura the readers of that array get.
constexpr SAuraKey kAuraKeys[] = {
    { "Level99AuraTable", "Default99LvAura" },
    { "Level99AuraTable", "Default99LvAura_sub" },
    { "Level99AuraTable", "Baby99LvAura" },
    { "Level99AuraTable", "Baby99LvAura_sub" },
    { "Level99AuraTable", "SecondHigh99LvAura" },
    { "Level99AuraTable", "SecondHigh99LvAura_sub" },
    { "Level99AuraTable", "Homun99LvAura" },
    { "Level99AuraTable", "Homun99LvAura_sub" },
    { "Level99AuraTable", "Boss99LvAura_sub" },
    { "MaxLevelAuraTable", "Default150LvAura" },
    { "MaxLevelAuraTable", "Default150LvAura_sub" },
    { "MaxLevelAuraTable", "Default160LvAura" },
    { "MaxLevelAuraTable", "Default160LvAura_sub" },
    { "MaxLevelAuraTable", "HomunMaxLvAura" },
    { "MaxLevelAuraTable", "HomunMaxLvAura_sub" },
    { "MaxLevelAuraTable", "Default185LvAura" },
    { "MaxLevelAuraTable", "Default185LvAura_sub" },
};
// Stops a row from being added or dropped without resizing the array; it cannot notice two rows
// that changed places.
static_assert(std::size(kAuraKeys) == std::tuple_size_v<decltype(CClientState::m_levelAuras)>);

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

// The tag counts on two server types only, and the match is case-sensitive. On the test server a
// tag containing "QmPelume" gives ExternalSettings_kr_pel_qm; on the primary server one containing
// "Dev" gives ExternalSettings_kr_qm.
std::string KoreanSettingsFile(int serverType, std::string_view launchTag)
{
    std::string name = "Lua Files\\service_korea\\ExternalSettings_kr";
    switch (serverType) {
    case kServerTest:
        return name + (Contains(launchTag, "QmPelume") ? "_pel_qm" : "_pel");
    case kServerLocal:
        return name + "_indoor";
    case kServerPrimary:
        return Contains(launchTag, "Dev") ? name + "_qm" : name;
    default:
        return name;
    }
}

// The integer under a key of a settings table; -1 when the script gives none.
int TableInt(CLuaBulkCall& tableInt, const char* table, const char* key)
{
    int value = -1;
    tableInt.Call("ss>d", table, key, &value);
    return value;
}

} // namespace

// Service 0 takes the Korean names; the others come from the table and ignore launchTag. Service 1
// on the test server gives ExternalSettings_usa_pel in service_usa, on other servers
// ExternalSettings_usa. An unlisted service gives an empty string, which the loader takes as
// nothing to load.
std::string ExternalSettingsFile(int serviceType, int serverType, std::string_view launchTag)
{
    if (serviceType == 0) {
        return KoreanSettingsFile(serverType, launchTag);
    }
    for (const SServiceSettings& service : kServices) {
        if (service.serviceType == serviceType) {
            return std::string("Lua Files\\") + service.folder + "\\ExternalSettings_" + service.suffix
                + (serverType == kServerTest ? "_pel" : "");
        }
    }
    return {};
}

void CClientState::LoadExternalSettings()
{
    const auto serverType = ClientStateHooks().serverType;
    // The server type hook may be unset; 0 then stands in for its answer.
    const std::string file = ExternalSettingsFile(ServiceType(), serverType ? serverType() : 0, m_launchTag);
    CLuaBridge* bridge = m_luaBridge.get();
    if (bridge && !file.empty()) {
        bridge->LoadFile(file, true, false);
    }

    // Without the settings script every look-up fails alike: one box says so.
    CLuaBulkCall tableInt(bridge, "GetTableIntValueForC");
    bool missing = false;
    for (std::size_t i = 0; i < std::size(kLevelLimits); ++i) {
        const int value = TableInt(tableInt, "MaxLevelTable", kLevelLimits[i].key);
        this->*kLevelLimits[i].member = value;
        missing |= i < kCheckedTogether && value == -1;
        // Asked once, right after the twelfth row, so several missing limits still raise a single
        // box.
        if (i + 1 == kCheckedTogether && missing) {
            ErrorMsg(kSettingsError);
        }
    }
    if (m_maxJobLevelDoram == -1) {
        ErrorMsg(kSettingsError);
    }

    // Starts from the present flag, so without a bridge the Doram setting keeps its meaning and is
    // only normalised to 0 or 1.
    bool doram = m_isDoramMakeable != 0;
    if (bridge) {
        bridge->Call("GetTableBoolValueForC", "ss>b", "MakeableRace", "Doram", &doram);
    }
    m_isDoramMakeable = doram ? 1 : 0;
    for (std::size_t i = 0; i < std::size(kAuraKeys); ++i) {
        // A missing aura is kept as -1 and raises no box.
        m_levelAuras[i] = TableInt(tableInt, kAuraKeys[i].table, kAuraKeys[i].key);
    }
}
