#include "app/gamedataservices.h"

#include "app/resourcetypes.h"
#include "appbase/language.h"
#include "appmode/mode.h"
#include "appmode/modemgr.h"
#include "appmode/schedulehooks.h"
#include "appmode/showrankingscheduler.h"
#include "effect/effecttool.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/mainlua.h"
#include "gamedata/mannerwords.h"
#include "gamedata/playernamedictionary.h"
#include "platform/codepage.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "state/clientstatelua.h"
#include "windows/character/uicashshopwnd.h"
#include "windows/content/uitavineboxwnd.h"
#include "windows/content/uitavineupgradeboxwnd.h"
#include "windows/hud/warpservicetables.h"
#include "windows/social/entryqueuemgr.h"

#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace {

void SendCurrentModeMsg(int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t v3, std::intptr_t v4)
{
    if (CMode* mode = g_modeMgr.GetMode(g_modeMgr.GetModeType())) {
        mode->SendMsg(message, v1, v2, v3, v4);
    }
}

// The current mode's message with a text as its first value, which the mode reads during
// the call only.
void SendCurrentModeTextMsg(int message, std::string_view text)
{
    const std::string terminated(text);
    SendCurrentModeMsg(message, reinterpret_cast<std::intptr_t>(terminated.c_str()), 0, 0, 0);
}

int CurrentLanguageCodePage()
{
    return plat::EffectiveCodePage(g_Language ? g_Language->GetCodePage() : plat::kAnsiCodePage);
}

void LoadMannerWordFile(const char* fileName)
{
    LoadMannerWords(fileName);
}

// The rank list display of a ranking record as the server sent it (little-endian, the
// record's own layout), run once at once so that a list whose names are known prints now.
std::unique_ptr<CSchedule> MakeRankingSchedule(std::int64_t nowSec, std::span<const std::uint8_t, 88> bytes)
{
    static_assert(std::is_trivially_copyable_v<SRankingRecord> && sizeof(SRankingRecord) == bytes.size());
    SRankingRecord record;
    std::memcpy(&record, bytes.data(), sizeof record);
    auto schedule = std::make_unique<CShowRankingScheduler>(nowSec, 1, CSchedule::REPEAT_INTERVAL);
    schedule->SetRecord(record);
    schedule->Run(nowSec);
    return schedule;
}

// Only the flag 1 means completed; the achievement list shows other values as neither
// completed nor open, so the counts must not take them either.
bool IsAchievementCompleted(int id)
{
    return g_clientState.GetAchievementInfo(id).progress.completed == 1;
}

void SetHooks(bool on)
{
    SGameDataHooks dataHooks = GameDataHooks();
    dataHooks.sendModeMsg = on ? &SendCurrentModeMsg : nullptr;
    dataHooks.languageCodePage = on ? &CurrentLanguageCodePage : nullptr;
    dataHooks.multiLanguageMode = nullptr;
    dataHooks.localizedPath = nullptr;
    dataHooks.charsetTag = nullptr;
    if (on) {
        dataHooks.multiLanguageMode = [] { return g_Language && g_Language->IsMultiLanguageInput(); };
        dataHooks.localizedPath
            = [](std::string_view name) { return g_Language ? g_Language->GetLocalizedPath(name) : std::string(name); };
        dataHooks.charsetTag = [] { return g_Language ? g_Language->GetCharsetTag(false) : std::string(); };
    }
    dataHooks.resourceExists = on ? &ResourceExists : nullptr;
    dataHooks.isAchievementCompleted = on ? &IsAchievementCompleted : nullptr;
    dataHooks.addCashShopBanner = on ? &UICashShopWnd::AddBannerEntry : nullptr;
    dataHooks.addTavineIngredient = on ? &UITavineBoxWnd::AddIngredientToOpenBox : nullptr;
    dataHooks.addTavineUpgradeIngredient = on ? &UITavineUpgradeBoxWnd::AddIngredientToOpenBox : nullptr;
    SetGameDataHooks(dataHooks);
    SClientStateHooks stateHooks = ClientStateHooks();
    stateHooks.loadMannerWords = on ? &LoadMannerWordFile : nullptr;
    stateHooks.makeRankingSchedule = on ? &MakeRankingSchedule : nullptr;
    stateHooks.sendCurrentModeMsg = nullptr;
    if (on) {
        stateHooks.sendCurrentModeMsg
            = [](int message, int value1, int value2) { SendCurrentModeMsg(message, value1, value2, 0, 0); };
    }
    stateHooks.sendModeTextMsg = on ? &SendCurrentModeTextMsg : nullptr;
    SetClientStateHooks(stateHooks);
    SScheduleHooks scheduleHooks = ScheduleHooks();
    // A ranking goes on waiting while a name is not known (the answer is empty, not the
    // "nameless" text), and the dictionary asks the server for it.
    scheduleHooks.playerName = on ? &GetKnownPlayerNameByCharId : nullptr;
    SetScheduleHooks(std::move(scheduleHooks));
}

} // namespace

CGameDataServices::CGameDataServices()
{
    RegisterClientStateLuaFunctions();
    SetMainLuaFunction("AddEntryQueue", &LuaAddEntryQueue);
    SetMainLuaFunction("AddItmeToporterServiceMapList", &LuaAddPorterServiceMap);
    SetMainLuaFunction("AddItmeToExceptionMiniMapPosList", &LuaAddPorterMiniMapPos);
    RegisterEffectToolLuaFunctions();
    InstallMainLuaFunctions();
    SetHooks(true);
}

CGameDataServices::~CGameDataServices()
{
    SetHooks(false);
    CLuaBridge::SetRegisteredFunctions({});
}
