// The script side of the quest lists: the functions the quest scripts call back, the loading
// of the scripts, and the two saved check-box lists.
#include "gamedata/renewquestmgr.h"

#include "gamedata/gamedatahooks.h"
#include "gamedata/luanumber.h"
#include "gamedata/mainlua.h"
#include "platform/fs.h"
#include "resource/errorbox.h"
#include "resource/textutil.h"

#include <lua.hpp>

namespace {

// The quest functions are globals of the main Lua state, which outlives the manager at
// shut-down: without a manager they do nothing. Each reads its arguments through the checked
// readers before it makes any object with a destructor (Lua errors unwind with longjmp), and
// lets no C++ exception out.

std::string_view CheckedText(lua_State* lua, int index)
{
    std::size_t length = 0;
    const char* text = luaL_checklstring(lua, index, &length);
    return { text, length };
}

std::uint32_t CheckedId(lua_State* lua, int index)
{
    return LuaNumberToUint32(luaL_checknumber(lua, index));
}

std::string Unescaped(std::string_view line)
{
    std::string text(line);
    UnescapeText(text);
    return text;
}

// AddOngoingDescription(quest id, line)
int LuaAddOngoingDescription(lua_State* lua)
{
    const std::uint32_t questId = CheckedId(lua, 1);
    const std::string_view line = CheckedText(lua, 2);
    try {
        if (SOngoingQuestInfo* quest = g_RenewQuestMgr ? g_RenewQuestMgr->FindOrAddOngoingQuest(questId) : nullptr) {
            quest->descriptions.push_back(Unescaped(line));
        }
    } catch (...) {
    }
    return 0;
}

// AddOngoingRewardInfo(quest id, item id, count)
int LuaAddOngoingRewardInfo(lua_State* lua)
{
    const std::uint32_t questId = CheckedId(lua, 1);
    const std::uint32_t itemId = CheckedId(lua, 2);
    const std::uint32_t count = CheckedId(lua, 3);
    try {
        if (SOngoingQuestInfo* quest = g_RenewQuestMgr ? g_RenewQuestMgr->FindOrAddOngoingQuest(questId) : nullptr) {
            quest->rewardItems.emplace_back(itemId, count);
        }
    } catch (...) {
    }
    return 0;
}

// InsertRecommededQuestInfo(quest id, title, icon name, summary, picture name, NPC sprite
// name, NPC map name, NPC x, NPC y): replaces the recommended quest of that id.
int LuaInsertRecommendedQuestInfo(lua_State* lua)
{
    const std::uint32_t questId = CheckedId(lua, 1);
    const std::string_view title = CheckedText(lua, 2);
    const std::string_view iconName = CheckedText(lua, 3);
    const std::string_view summary = CheckedText(lua, 4);
    const std::string_view pictureName = CheckedText(lua, 5);
    const std::string_view npcSpriteName = CheckedText(lua, 6);
    const std::string_view npcMapName = CheckedText(lua, 7);
    const int npcX = LuaNumberToInt(luaL_checknumber(lua, 8));
    const int npcY = LuaNumberToInt(luaL_checknumber(lua, 9));
    try {
        if (g_RenewQuestMgr) {
            SRecommendedQuestInfo record;
            record.state = 1;
            record.title = title;
            record.iconName = iconName;
            record.summary = summary;
            record.pictureName = pictureName;
            record.npcSpriteName = npcSpriteName;
            record.npcMapName = npcMapName;
            record.npcX = npcX;
            record.npcY = npcY;
            record.typeText = CRenewQuestMgr::TypeTextOfIcon(record.iconName);
            g_RenewQuestMgr->AddRecommendedQuest(questId, record);
        }
    } catch (...) {
    }
    return 0;
}

// AddRecommendedQuestInfo(quest id, list index 0 to 2, line); another index changes nothing.
int LuaAddRecommendedQuestInfo(lua_State* lua)
{
    const std::uint32_t questId = CheckedId(lua, 1);
    const int list = LuaNumberToInt(luaL_checknumber(lua, 2));
    const std::string_view line = CheckedText(lua, 3);
    try {
        if (g_RenewQuestMgr && list >= 0 && list < 3) {
            SRecommendedQuestInfo& record = g_RenewQuestMgr->FindOrAddRecommendedQuest(questId);
            record.textLists[static_cast<std::size_t>(list)].push_back(Unescaped(line));
        }
    } catch (...) {
    }
    return 0;
}

// SetRecommendedQuestActive(quest id): clears a listed recommended quest's check box.
int LuaSetRecommendedQuestActive(lua_State* lua)
{
    const std::uint32_t questId = CheckedId(lua, 1);
    if (g_RenewQuestMgr) {
        g_RenewQuestMgr->SetRecommendedQuestState(questId, false);
    }
    return 0;
}

// "InsertRecommededQuestInfo" is spelled so: the scripts call it by that name.
constexpr SLuaFunction kQuestFunctions[] = {
    { "AddOngoingDescription", &LuaAddOngoingDescription },
    { "AddOngoingRewardInfo", &LuaAddOngoingRewardInfo },
    { "InsertRecommededQuestInfo", &LuaInsertRecommendedQuestInfo },
    { "AddRecommendedQuestInfo", &LuaAddRecommendedQuestInfo },
    { "SetRecommendedQuestActive", &LuaSetRecommendedQuestActive },
};

int RegisterProtected(lua_State* lua)
{
    for (const SLuaFunction& function : kQuestFunctions) {
        lua_pushcclosure(lua, function.function, 0);
        lua_setfield(lua, LUA_GLOBALSINDEX, function.name);
    }
    return 0;
}

constexpr int kTestServer = 1;

// A saved list: the table assigned empty, then again with the listed ids. The first form
// keeps the global a table even when the second is cut short.
void WriteIdList(const char* fileName, const char* tableName, const std::vector<std::uint32_t>& ids)
{
    std::string text = std::string(tableName) + " = {}\r\n\r\n" + tableName + " = \r\n{\r\n";
    for (const std::uint32_t id : ids) {
        text += "\t" + std::to_string(static_cast<std::int32_t>(id)) + ",\r\n";
    }
    text += "}";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    if (!plat::WriteWholeFile(fileName, { bytes, text.size() })) {
        ShowErrorBox(fileName);
    }
}

} // namespace

bool CRenewQuestMgr::RegisterScriptFunctions()
{
    CLuaBridge* lua = MainLuaBridge();
    if (!lua || !lua->IsOpen()) {
        return false;
    }
    const bool registered = lua_cpcall(lua->GetState(), &RegisterProtected, nullptr) == 0;
    lua->ResetStack();
    return registered;
}

bool CRenewQuestMgr::Init()
{
    if (!RegisterScriptFunctions()) {
        return false;
    }
    CLuaBridge* lua = MainLuaBridge();
    const bool testServer = ServerType() == kTestServer;
    lua->LoadFile("Lua Files\\DataInfo\\QuestInfo_f", true, false);
    lua->LoadFile("savedata\\OngoingSimpleViewList", false, true);
    lua->LoadFile("savedata\\RecommendedActiveList", false, true);
    lua->LoadFile(testServer ? "system\\OngoingQuestInfoList_Pelume" : "system\\OngoingQuestInfoList_True", false, true);
    lua->LoadFile(
        testServer ? "system\\RecommendedQuestInfoList_Pelume" : "system\\RecommendedQuestInfoList_True", false, true);
    lua->Call("RecommendedQuestInfoLoad", "");
    return lua->Call("RecommendedQuestActiveLoad", "");
}

void CRenewQuestMgr::SaveOngoingSimpleViewList() const
{
    std::vector<std::uint32_t> ids;
    for (const auto& [questId, record] : m_ongoing) {
        if (!record.simpleView) {
            ids.push_back(questId);
        }
    }
    WriteIdList("SaveData\\OngoingSimpleViewList.lua", "OngoingSimpleViewList", ids);
}

void CRenewQuestMgr::SaveRecommendedActiveList() const
{
    std::vector<std::uint32_t> ids;
    for (const auto& [questId, record] : m_recommended) {
        if (record.state == 0) {
            ids.push_back(questId);
        }
    }
    WriteIdList("SaveData\\RecommendedActiveList.lua", "RecommendedActiveList", ids);
}
