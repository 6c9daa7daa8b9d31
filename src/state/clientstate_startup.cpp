// The two start-up steps of the client state and the table loads in their order: later loads
// read what earlier ones left (the Lua state, the message strings, the job tables).
#include "state/clientstate.h"

#include "appbase/embedfont.h"
#include "appbase/errormsg.h"
#include "appbase/setupsettings.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/luabridge.h"
#include "gamedata/msgstringtable.h"
#include "platform/clock.h"
#include "platform/executable.h"
#include "platform/msgbox.h"
#include "platform/registry.h"
#include "platform/sysmemory.h"
#include "resource/registrykey.h"
#include "state/clientstatehooks.h"
#include "state/clientstatesupport.h"
#include "state/mappropertymgr.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {

constexpr const char* kInstallKey = "Software\\Holvane\\QuenmarkOnline";
constexpr const char* kSetupWindowTitle = "Quenmark Setup";
constexpr int kSetupRunningMsg = 3194;
constexpr std::uint64_t kLowMemoryBytes = 163000000;
constexpr int kTestServerKind = 1;
constexpr const char* kDefaultCharName = "Player";
constexpr const char* kDefaultMercName = "용병";
constexpr int kStartStatCost = 2;
constexpr const char* kFontReference = "https://quenmark.invalid/fonts";
constexpr const char* kAutoOpenDetailValue = "m_bAutoOpenDetailWindowIfLowMemory";

// Creates and loads a manager of the second start-up step; a failed load shows its box and
// start-up goes on. Unset: the manager is not built into this program.
void LoadManager(bool (*load)(), const char* failureText)
{
    if (load && !load()) {
        plat::ShowMessageBox(failureText, "Error", plat::MessageStyle {});
    }
}

// The install folder as the registry keeps it: the disk path with a trailing separator.
void RecordInstallFolder()
{
    std::string folder = plat::ExecutableFolder().string();
    if (folder.empty()) {
        return;
    }
    if (folder.back() != '/') {
        folder += '/';
    }
    const int serverKind = ClientStateHooks().serverType ? ClientStateHooks().serverType() : 0;
    CRegistryKey key;
    if (key.Create(plat::RegRoot::User, kInstallKey)) {
        key.SetValue(serverKind == kTestServerKind ? "PelumePath" : "QenPath", plat::RegType::Text, folder.data(),
            static_cast<std::uint32_t>(folder.size()));
    }
}

CClientState::SUtcTime UtcNow()
{
    const std::int64_t unixMs = plat::UnixTimeMs();
    const std::time_t seconds = static_cast<std::time_t>(unixMs >= 0 ? unixMs / 1000 : (unixMs - 999) / 1000);
    std::tm parts {};
    gmtime_r(&seconds, &parts);
    CClientState::SUtcTime now;
    now.millisecond = static_cast<int>(unixMs - static_cast<std::int64_t>(seconds) * 1000);
    now.year = parts.tm_year + 1900;
    now.month = parts.tm_mon + 1;
    now.day = parts.tm_mday;
    now.hour = parts.tm_hour;
    now.minute = parts.tm_min;
    now.second = parts.tm_sec;
    return now;
}

} // namespace

int CClientState::ComputeClockBase(const SUtcTime& utc, std::uint32_t timerMs)
{
    // Months count as 31 days; the 9 hours make Korean time. Unsigned arithmetic wraps the
    // way the 32-bit value is meant to.
    const auto year = static_cast<std::uint32_t>(utc.year) & 0xFFU;
    std::uint32_t value = year * 372 + static_cast<std::uint32_t>(utc.month) * 31 + static_cast<std::uint32_t>(utc.day);
    value = value * 24 + static_cast<std::uint32_t>(utc.hour) + 9;
    value = value * 60 + static_cast<std::uint32_t>(utc.minute);
    value = value * 60 + static_cast<std::uint32_t>(utc.second);
    value = value * 1000 + static_cast<std::uint32_t>(utc.millisecond);
    return static_cast<int>(value - timerMs);
}

void CClientState::Init()
{
    const SClientStateHooks& hooks = ClientStateHooks();
    RecordInstallFolder();
    m_sampleAverage = 0;
    // What an install whose option scripts leave a switch out starts with.
    m_bShowSkillDescript = 1;
    m_isEffectOn = 1;
    m_noWarningPriceCheck = 1;
    m_noSoundEffectInItemSellWnd = 1;
    m_bGuildMemberListSort = 1;
    m_bShowMenuIcon = 1;
    // The low byte of the install's switch, on where it was never set.
    m_bAutoOpenDetailWindowIfLowMemory = static_cast<std::uint8_t>(
        plat::Registry().QueryNumber32(plat::RegRoot::Machine, kProgramKey, kAutoOpenDetailValue).value_or(1));
    m_mercInfo.name.Set(kDefaultMercName);
    m_startTick = static_cast<int>(plat::Ms32());
    m_clockBase = ComputeClockBase(UtcNow(), plat::Ms32());
    if (g_MapPropertyMgr) {
        g_MapPropertyMgr->Clear();
    }
    RunIfSet(hooks.clearGameModeList);
    InitPetEmotionTable();
    m_luaBridge.reset();
    ReadProhibitionLog();
    ResetBuyingStoreList();
    ClearBuyingStoreSelection(1, 1, 1);
    ClearCashShopTabs();
    m_own.m_chatCommandFlag = 1;
    m_initTime = static_cast<int>(plat::Ms32());
}

bool CClientState::InitAfterAudio()
{
    const SClientStateHooks& hooks = ClientStateHooks();
    LoadManager(hooks.loadItemInfo, "ItemInfo file Init");
    LoadManager(hooks.loadTipBox, "TipBox file Init");
    std::srand(plat::Ms32());
    m_talkRandom.seed(plat::Ms32());
    ResetCharSelectState();
    LoadTables();
    RunIfSet(hooks.loadMapInfo);
    LoadOptionInfo();
    if (ServiceType() != 0) {
        return true;
    }
    CEmbedFont::CreateInstance();
    g_EmbedFont->Init(hooks.fontRaster ? hooks.fontRaster() : nullptr);
    g_EmbedFont->SetReferenceURL(kFontReference);
    return g_EmbedFont->LoadServiceFonts();
}

bool CClientState::LoadTables()
{
    const SClientStateHooks& hooks = ClientStateHooks();
    LoadHitWaveNames();
    LoadMp3NameTable();
    LoadIndoorRswTable();
    LoadViewPointTable();
    InitSkillEffectTables();
    LoadLanguageTables();
    if (hooks.findTopLevelWindow && hooks.findTopLevelWindow(kSetupWindowTitle)) {
        ErrorMsg(GetMsgString(kSetupRunningMsg));
        if (hooks.closeTopLevelWindow) {
            hooks.closeTopLevelWindow(kSetupWindowTitle);
        }
    }
    LoadFogParameterTable();
    LoadLuaFiles();
    LoadWeaponHitWaveNames();
    LoadJobNameTableKr();
    LoadJobNameTable();
    LoadShadowFactors();
    BuildChatCommandTable();
    ResetOwnCharacterState();
    ResetPlayLists();
    ClearInventoryAndEquipment();
    LoadEmotionShortcutTexts();
    LoadBuyingStoreItemList();
    m_mapPosGroupCount = -1;
    LoadMapPosTable();
    return LoadExceptionMinimapNameTable();
}

void CClientState::ReloadLanguageTables()
{
    LoadLanguageTables();
    // The command words that are message texts pointed into the table just replaced.
    BuildChatCommandWords();
}

void CClientState::LoadLanguageTables()
{
    const SClientStateHooks& hooks = ClientStateHooks();
    LoadMsgStringTable();
    if (hooks.loadMannerWords) {
        hooks.loadMannerWords("manner.txt");
    }
    LoadXmlTables();
    LoadMapNameTable();
    RunIfSet(hooks.loadItemTables);
}

void CClientState::ResetOwnCharacterState()
{
    m_statusScale = std::sqrt(50.0f);
    const int value = std::rand() % 1024 + 1;
    for (int* gauge : { &m_own.m_maxHp, &m_own.m_hp }) {
        if (*gauge != value) {
            *gauge = value;
            OnCountersFull();
        }
    }
    m_own.m_money = value;
    m_ammoIndex = 0;
    m_isItemSnap = 0;
    m_monsterSnapOn_NoSkill = 0;
    m_isNoCtrl = 0;
    m_isMonsterSnapNoSkill = 1;
    m_monsterSnapOn_Skill = 1;
    m_bMakeMissEffect = 1;
    m_bShowBattleFieldIcon = 1;
    SetCharName(kDefaultCharName);
    const std::uint64_t memory = plat::TotalPhysicalMemoryBytes();
    m_lowMemory = memory != 0 && memory < kLowMemoryBytes ? 1 : 0;
    m_makeCharDefaults.values.fill(0);
    ClearSixStatusValues();
    // The status window shows these needed points until the server sends the character's own.
    m_own.m_baseStatCosts.fill(kStartStatCost);
    // The own values the replay snapshot carries that start at something other than 0.
    m_own.m_gameModeOption = 1;
    m_own.m_flagByte = 0;
    m_own.m_worldValues[0] = -1;
    m_dispatcherValue = 0;
    m_own.m_attackRange = 20;
}

void CClientState::ResetPlayLists()
{
    ClearShopItemLists();
    ClearTradeMySlots();
    ClearTradeYourSlots();
    ClearStorageList();
    m_skillInfoList.clear();
    ClearFriendList();
    ClearPartyList();
    ClearMailAttachments();
}

void CClientState::ClearInventoryAndEquipment()
{
    m_itemList.clear();
    m_recentSamples.clear();
    for (SItemInfo& slot : m_equipSlots) {
        slot.Clear();
    }
}

void CClientState::ClearHomunInfo()
{
    m_homunStatus.fill(0);
}

void CClientState::ClearMercInfo()
{
    m_mercStatus.fill(0);
}

int CClientState::CompanionId(int kind) const
{
    return kind == 0 ? m_homun.m_id : m_merc.m_id;
}

void CClientState::ForgetCompanions()
{
    m_homun.m_id = -1;
    m_hasHomun = false;
    ClearHomunInfo();
    m_merc.m_id = -1;
    m_hasMerc = false;
    ClearMercInfo();
}

void CClientState::ResetBuyingStoreList()
{
    m_buyingStore.records.clear();
    m_buyingStore.counters.fill(0);
    m_buyingStore.selection.fill(-1);
}

// The flags name the selections from the last to the first.
void CClientState::ClearBuyingStoreSelection(int third, int second, int first)
{
    const int flags[] = { first, second, third };
    for (std::size_t i = 0; i < m_buyingStore.selection.size(); ++i) {
        if (flags[i] != 0) {
            m_buyingStore.selection[i] = -1;
        }
    }
}

void CClientState::SetAllSkillRangeFlags()
{
    for (auto& [id, flag] : m_skillRangeFlags) {
        flag = 1;
    }
}

void CClientState::OnServerChosen()
{
}
