/*
 * Runs the Lua loading steps of CClientState against scripts written into a temporary install
 * folder. Each written script first appends its own name to a global Order table, so reading that
 * table back shows which files ran and in what order. Hooks stand in for the server kind, the
 * world view and the navigation, and a recording sink collects the message boxes. Scripts have to
 * be written before the load call, and a case that needs a clean start makes both a new install
 * root and a new CClientState, since Order lives in the state's Lua.
 */
#include "gamedata/luabridge.h"
#include "platform/fs.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {

// The data scripts (D) and the player's own scripts (L) in the order they must run.
const std::vector<std::string> kScriptOrder = {
    "D:Lua Files\\DataInfo\\ChangeDirectoryList",
    "D:Lua Files\\MsgString_KR",
    "D:Lua Files\\Common",
    "D:Lua Files\\wndInfo",
    "D:Lua Files\\HotKey_v2",
    "L:SaveData\\UserKeys",
    "D:Lua Files\\Emotion\\EmotionList_F",
    "D:Lua Files\\Emotion\\EmotionList",
    "D:Lua Files\\DataInfo\\NPCIdentity",
    "D:Lua Files\\DataInfo\\jobName_F",
    "D:Lua Files\\DataInfo\\jobName",
    "D:Lua Files\\DataInfo\\PetInfo",
    "D:Lua Files\\DataInfo\\AccessoryId",
    "D:Lua Files\\DataInfo\\accName_F",
    "D:Lua Files\\DataInfo\\accName",
    "D:xofyldas",
    "L:SaveData\\ChatWndInfo_U",
    "D:Lua Files\\ChatWndInfo\\ChatWndInfo",
    "D:Lua Files\\ChatWndInfo\\ChatWndInfo_F",
    "D:Lua Files\\SkillInfoz\\jobinheritlist",
    "D:Lua Files\\SkillInfoz\\SkillID",
    "D:Lua Files\\SkillInfoz\\SkillInfoList",
    "D:Lua Files\\SkillInfoz\\SkillDescript",
    "D:Lua Files\\SkillInfoz\\SkillInfo_F",
    "D:Lua Files\\SkillInfoz\\skilltreeview",
    "D:Lua Files\\StateIcon\\EFSTIDs",
    "D:Lua Files\\StateIcon\\StateIconInfo",
    "D:Lua Files\\StateIcon\\StateIconInfo_F",
    "D:Lua Files\\StateIcon\\StateIconImgInfo",
    "D:lua files\\seekparty\\party_booking_config",
    "D:lua files\\seekparty\\party_booking_function",
    "L:System\\LuaFiles514\\OptionInfo",
    "D:Lua Files\\OptionInfo\\CmdInfo",
    "D:Lua Files\\OptionInfo\\OptionInfo_F",
    "L:SaveData\\OptionInfo",
    "D:Lua Files\\DataInfo\\SpriteRobeId",
    "D:Lua Files\\DataInfo\\SpriteRobeName_F",
    "D:Lua Files\\DataInfo\\SpriteRobeName",
    "D:Lua Files\\SprEditInfo\\2DLayerDir_F",
    "D:Lua Files\\SprEditInfo\\BigLayerDir_male",
    "D:Lua Files\\SprEditInfo\\BigLayerDir_female",
    "D:Lua Files\\SprEditInfo\\SmallLayerDir_male",
    "D:Lua Files\\SprEditInfo\\SmallLayerDir_female",
    "D:Lua Files\\SprEditInfo\\_New_2DLayerDir_F",
    "D:Lua Files\\SprEditInfo\\_New_BigLayerDir_male",
    "D:Lua Files\\SprEditInfo\\_New_BigLayerDir_female",
    "D:Lua Files\\SprEditInfo\\_New_SmallLayerDir_male",
    "D:Lua Files\\SprEditInfo\\_New_SmallLayerDir_female",
    "D:Lua Files\\DataInfo\\NpcLocationRadius",
    "D:Lua Files\\DataInfo\\NpcLocationRadius_F",
    "D:Lua Files\\EffectTool\\effectmsgid",
    "D:Lua Files\\EffectTool\\effectfunc",
    "D:Lua Files\\EffectTool\\EffectToolUtil_ver_2",
    "D:Lua Files\\SkillEffectInfo\\EffectID",
    "D:Lua Files\\SkillEffectInfo\\ActorState",
    "D:Lua Files\\SkillEffectInfo\\SkillEffectInfoList",
    "D:Lua Files\\SkillEffectInfo\\SkillEffectInfo_F",
    "D:Lua Files\\DataInfo\\PorterMoveMapServiceList",
    "D:Lua Files\\DataInfo\\PorterMoveMapServiceList_F",
    "D:Lua Files\\Navigation\\Navi_f_krpri",
    "D:Lua Files\\Navigation\\Navi_Map_krpri",
    "D:Lua Files\\Navigation\\Navi_Npc_krpri",
    "D:Lua Files\\Navigation\\Navi_Mob_krpri",
    "D:Lua Files\\Navigation\\Navi_Link_krpri",
    "D:Lua Files\\Navigation\\Navi_LinkDistance_krpri",
    "D:Lua Files\\Navigation\\Navi_NpcDistance_krpri",
    "D:Lua Files\\Navigation\\Navi_Scroll_krpri",
    "D:Lua Files\\Navigation\\navi_picknpc_krpri",
    "D:Lua Files\\DataInfo\\HelpMsgStr",
    "D:Lua Files\\EntryQueue\\EntryQueueList",
    "D:Lua Files\\DataInfo\\WeaponTable",
    "D:Lua Files\\DataInfo\\WeaponTable_F",
    "D:Lua Files\\DataInfo\\JobIdentity",
    "D:Lua Files\\DataInfo\\ShadowTable",
    "D:Lua Files\\DataInfo\\ShadowTable_F",
    "D:Lua Files\\DataInfo\\EnumVAR",
    "D:Lua Files\\DataInfo\\AddRandomOptionNameTable",
    "D:Lua Files\\DataInfo\\AddRandomOption_F",
    "D:Lua Files\\DressRoom\\Dress_f",
    "D:Lua Files\\DressRoom\\jobDressList",
    "D:Lua Files\\DataInfo\\TitleTable",
    "D:Lua Files\\HatEffectInfo\\HatEffectInfo",
    "D:Lua Files\\SignBoardList_F",
    "D:Lua Files\\SignBoardList",
    "D:Lua Files\\StylingShop\\StylingShopInfo_F",
    "D:Lua Files\\StylingShop\\StylingShopInfo",
    "D:Lua Files\\EffectTool\\ForceRenderEffect",
    "D:Lua Files\\OffsetItemPos\\OffsetItemPos_F",
    "D:Lua Files\\OffsetItemPos\\OffsetItemPos",
    "D:Lua Files\\datainfo\\TavineDdukDDakBox",
    "D:Lua Files\\datainfo\\TavineUpgradeBox",
    "D:Lua Files\\transparentItem\\transparentItem",
    "D:Lua Files\\transparentItem\\transparentItem_f",
    "D:Lua Files\\DataInfo\\TB_Layer_Priority",
    "D:Lua Files\\datainfo\\tb_cashshop_banner",
    "D:Lua Files\\Agit\\AgitConfig",
    "D:Lua Files\\Agit\\AgitConfig_F",
};

// The hook lambdas capture nothing, so they reach the running test through these two statics.
int s_serverType = 0;
std::vector<std::string>* s_hookLog = nullptr;

class LuaFiles : public ::testing::Test {
protected:
    // The log pointer is set before the hooks are installed, because two of them write through it
    // without a null check.
    void SetUp() override
    {
        s_serverType = 0;
        s_hookLog = &hookLog;
        SClientStateHooks hooks;
        // The value is read on each call, so a test can change s_serverType after SetUp and the
        // next load sees it.
        hooks.serverType = [] { return s_serverType; };
        hooks.loadWorldViewData = [](CLuaBridge&) { s_hookLog->push_back("world view"); };
        hooks.setNavigationBridge = [](CLuaBridge&) { s_hookLog->push_back("navigation"); };
        SetClientStateHooks(hooks);
    }
    void TearDown() override
    {
        // The hooks are removed before the pointer is cleared. In the other order a hook could
        // still be called and write through null.
        SetClientStateHooks({});
        s_hookLog = nullptr;
    }

    // Writes the script `entry` of kScriptOrder ("D:" or "L:" and its name) with `body`
    // after the line that records it.
    void WriteScript(const std::string& entry, const std::string& body = {})
    {
        // Drops the two-character prefix and makes a path relative to the install root: "D:Lua
        // Files\\Common" becomes "data/LuaFiles514/Lua Files/Common.lua". An "L:" entry gets no
        // folder in front, so "L:SaveData\\UserKeys" becomes "SaveData/UserKeys.lua".
        std::string path = entry.substr(2);
        std::replace(path.begin(), path.end(), '\\', '/');
        if (entry[0] == 'D') {
            path = "data/LuaFiles514/" + path;
        }
        // The long brackets keep the backslashes of the name as they are, where a quoted Lua
        // string would read them as escapes. The record comes before the body, so #Order already
        // counts this script when its body runs.
        const std::string text = "Order = Order or {}\nOrder[#Order + 1] = [[" + entry + "]]\n" + body;
        // A failed assertion here only leaves this helper, and the calling test goes on without
        // the file.
        ASSERT_TRUE(plat::WriteWholeFile(
            path + ".lua", std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
    }

    // Stops at the first index that has no entry. It needs a state whose Lua has been opened, so
    // it is used after LoadLuaFiles.
    std::vector<std::string> RecordedOrder() const
    {
        std::vector<std::string> order;
        for (int i = 1;; ++i) {
            std::string entry = state.m_luaBridge->GetTableString("Order", i);
            if (entry.empty()) {
                return order;
            }
            order.push_back(entry);
        }
    }

    // Gives each box as "caption|text", so one comparison covers both parts.
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : boxes.Boxes()) {
            texts.push_back(box.caption + "|" + box.text);
        }
        return texts;
    }

    // The root is declared before the state, so it is set up first and outlives the state when the
    // fixture is destroyed.
    TempInstallRoot root;
    RecordingMessageSink boxes;
    ScopedMessageSink scopedBoxes { boxes };
    std::vector<std::string> hookLog;
    CClientState state;
};

// An item id of 0 ends the list at the first query. Defining the function also avoids the boxes
// that its absence would bring.
constexpr const char* kNoTransparentItems = "function querytransparentiteminfo(n) return 0, 0, 0, 0 end\n";
// The service settings' readers, so that the settings step finds its values.
constexpr const char* kSettingsReaders = "function GetTableIntValueForC(t, k) return 99 end\n"
                                         "function GetTableBoolValueForC(t, k) return false end\n";

TEST_F(LuaFiles, EveryScriptRunsInItsOrder)
{
    // The item function is also given to the last script of the list, so it is defined whichever
    // of the scripts the load has reached by then.
    for (const std::string& entry : kScriptOrder) {
        WriteScript(entry, entry == "D:Lua Files\\Agit\\AgitConfig_F" ? kNoTransparentItems : "");
    }
    // Writing an entry again replaces its whole file, so Common still records itself once. The
    // same holds for the two scripts rewritten below.
    WriteScript("D:Lua Files\\Common", std::string(kNoTransparentItems) + kSettingsReaders);
    // One booking region with one map, read between the booking scripts and the options.
    WriteScript("D:lua files\\seekparty\\party_booking_function",
        "function queryRegionInfo(n) if n == 2 then return 0, 'R' end return 0, nil end\n"
        "function queryMapInfo(r, m) if m == 1 then return 0, 0, 'map', 1, 2, 3 end return 0, 0, nil, 0, 0, 0 end\n");
    // The two hotkey resets run once the player's own keys are read, before the next script.
    WriteScript("D:Lua Files\\HotKey_v2",
        "function ResetTheHotKey(page, key, x, y) Resets = (Resets or '') .. #Order .. ':' .. key .. ' ' end\n");

    state.LoadLuaFiles();

    // Compares the complete list, so a missing, additional, repeated or moved script fails the
    // test. An entry added to the load has to be added to kScriptOrder at the same place.
    EXPECT_EQ(RecordedOrder(), kScriptOrder);
    EXPECT_EQ(state.m_useNewDrawOrder, 1);
    // Each part is the length of Order at the time of the call, then the key. HotKey_v2 is entry 5
    // and UserKeys entry 6, so "6:" shows that both resets ran after UserKeys and before the
    // seventh script.
    EXPECT_EQ(state.m_luaBridge->GetGlobalString("Resets"), "6:132 6:135 ");
    EXPECT_EQ(hookLog, (std::vector<std::string> { "navigation", "world view" }));
    // Only region 2 and its map 1 have names, so nothing else may be in the list. The map's last
    // three results 1, 2 and 3 are packed with the first in the lowest byte, which gives 0x030201.
    EXPECT_EQ(state.m_partyBookingList.Regions(),
        (std::vector<SBookingRegion> { { "R", { { "map", 0x030201 } } } }));
    // The streamed text is evaluated only when the check fails. There is then at least one box, so
    // front() has an element to return.
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().front();
}

TEST_F(LuaFiles, TheOwnChatWindowsReplaceTheDefaultOnesOnlyWithTheirFirstTable)
{
    // The table ChatSubWnd_1 is what marks the player's file as complete, and even an empty one is
    // enough. ChatWndInfo is written too, so its absence from the recorded order means that it was
    // skipped and not that it could not be found.
    WriteScript("L:SaveData\\ChatWndInfo_U", std::string("ChatSubWnd_1 = {}\nCanDragWnd = 1\n") + kSettingsReaders);
    WriteScript("D:Lua Files\\ChatWndInfo\\ChatWndInfo");
    state.LoadLuaFiles();
    EXPECT_EQ(RecordedOrder(), (std::vector<std::string> { "L:SaveData\\ChatWndInfo_U" }));
    EXPECT_EQ(state.m_canDragWnd, 1);

    // Neither file defines ChatSubWnd_1, so the default script must follow as the second entry.
    // The values 2 and 'x' are not accepted for CanDragWnd, and the member ends up as 0.
    for (const char* drag : { "2", "'x'" }) {
        TempInstallRoot other;
        WriteScript("L:SaveData\\ChatWndInfo_U", std::string("CanDragWnd = ") + drag + "\n");
        WriteScript("D:Lua Files\\ChatWndInfo\\ChatWndInfo");
        // The fixture's state has already run the first scripts and holds their Order and
        // ChatSubWnd_1, so each round needs its own.
        CClientState fresh;
        fresh.LoadLuaFiles();
        EXPECT_EQ(fresh.m_canDragWnd, 0) << drag;
        EXPECT_EQ(fresh.m_luaBridge->GetTableString("Order", 2), "D:Lua Files\\ChatWndInfo\\ChatWndInfo");
    }
}

TEST_F(LuaFiles, WithoutTheNewLayerTablesOrTheItemFunctionTheirBoxesShow)
{
    // The settings readers are supplied so that the settings step adds no box to the ones counted
    // below.
    WriteScript("D:Lua Files\\Common", kSettingsReaders);
    state.m_useNewDrawOrder = 0;
    state.LoadLuaFiles();
    EXPECT_TRUE(plat::IsFolder("data"));
    EXPECT_EQ(state.m_useNewDrawOrder, 0);
    const auto shown = boxes.Boxes();
    // Nearly all scripts are absent here, yet there are just four boxes, so a script file that
    // does not exist is passed over without a report. The assertion stops the test before the
    // indexes below could run past the end.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].caption, "ResetTheHotKey"); // once for its two calls
    EXPECT_EQ(shown[1].caption, "\xBE\xCB\xB8\xB2");
    EXPECT_EQ(shown[1].text, "NO!! 2D_LAYER_NEW_TABLE");
    EXPECT_EQ(shown[2].caption, "querytransparentiteminfo"); // the bridge's own box
    // The loader adds its own box after the bridge's, naming the query that failed, here the first
    // one.
    EXPECT_EQ(shown[3].text, "querytransparentiteminfo // 1 읽기 실패");
    EXPECT_TRUE(state.m_transparentItemInfo.empty());
}

TEST_F(LuaFiles, TransparentItemsStopAtZeroOrAtAFailure)
{
    // Supplies the reset function, and the next line supplies a new layer script, so that neither
    // of those two steps reports a box.
    WriteScript("D:Lua Files\\HotKey_v2", "function ResetTheHotKey() end\n");
    WriteScript("D:Lua Files\\SprEditInfo\\_New_2DLayerDir_F", kSettingsReaders);
    // Query 1 gives a full item. Query 2 repeats id 501 with zeros in the other values, and query
    // 3 raises an error, which ends the reading.
    WriteScript("D:Lua Files\\transparentItem\\transparentItem",
        "function querytransparentiteminfo(n)\n"
        "  if n == 1 then return 501, 10, 200, 1000 end\n"
        "  if n == 2 then return 501, 0, 0, 0 end\n"
        "  error('broken')\n"
        "end\n");
    state.LoadLuaFiles();
    ASSERT_EQ(state.m_transparentItemInfo.size(), 1u);
    // The 200 is the third result of query 1. Query 2 has not replaced it, and it has not ended
    // the reading either, since the box below names query 3.
    EXPECT_EQ(state.m_transparentItemInfo.at(501).second, 200);
    EXPECT_EQ(BoxTexts().back(), "Error|querytransparentiteminfo // 3 읽기 실패");
}

TEST_F(LuaFiles, HitSoundsAndShadowFactorsFromLua)
{
    WriteScript("D:Lua Files\\HotKey_v2", "function ResetTheHotKey() end\n");
    WriteScript("D:Lua Files\\SprEditInfo\\_New_2DLayerDir_F", kSettingsReaders);
    // The wave function returns an empty text for type 3, a name for type 4 and nothing for the
    // others. The shadow function tells -1, which stands for no factor, from 0, which is a factor.
    WriteScript("D:Lua Files\\transparentItem\\transparentItem",
        std::string(kNoTransparentItems)
            + "function ReqWeaponHitWaveName(t) if t == 3 then return '' end if t == 4 then return 'axe.wav' end end\n"
              "function ReqshadowFactor(job)\n"
              "  if job == 1002 then return -1 end\n"
              "  if job == 1003 then return 0 end\n"
              "  if job == 1004 then return 1.5 end\n"
              "  return -1\n"
              "end\n");
    state.LoadLuaFiles();
    // Both loads ask functions that the scripts define, so they have to come after LoadLuaFiles.
    state.LoadWeaponHitWaveNames();
    state.LoadShadowFactors();
    // The list covers types 0 to 104. An empty text (type 3) and no result (type 104) both give
    // the default wave name.
    ASSERT_EQ(state.m_weaponHitWaveNames.size(), 105u);
    EXPECT_EQ(state.m_weaponHitWaveNames[3], "_hit_mace.wav");
    EXPECT_EQ(state.m_weaponHitWaveNames[4], "axe.wav");
    EXPECT_EQ(state.m_weaponHitWaveNames[104], "_hit_mace.wav");
    // Only jobs 1003 and 1004 get an entry. Job 1002 is left out because of its -1, while the 0 of
    // job 1003 is stored and must not be taken for a missing value.
    EXPECT_EQ(state.m_shadowFactors.size(), 2u);
    EXPECT_EQ(state.m_shadowFactors.count(1002), 0u);
    EXPECT_FLOAT_EQ(state.m_shadowFactors.at(1003), 0.0f);
    EXPECT_FLOAT_EQ(state.m_shadowFactors.at(1004), 1.5f);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(LuaFiles, NavigationFilesByServerKind)
{
    struct Case {
        int serverType;
        std::vector<std::string> expected;
    };
    const std::string folder = "D:Lua Files\\Navigation\\";
    // The file names depend on the server kind through their ending, and also in letter case:
    // "Navi_NpcDistance_krPel" but "Navi_npcDistance_krLoc". Only the first file and one later
    // file are written for each kind, so the files between them are absent and must not stop the
    // rest.
    const Case cases[] = {
        { 1, { folder + "Navi_f_krPel", folder + "Navi_NpcDistance_krPel" } },
        { 5, { folder + "Navi_f_krLoc", folder + "Navi_npcDistance_krLoc" } },
    };
    for (const Case& c : cases) {
        TempInstallRoot caseRoot;
        s_serverType = c.serverType;
        for (const std::string& entry : c.expected) {
            WriteScript(entry);
        }
        CClientState fresh;
        // LoadNavigationFiles is called on its own here, so the test has to create and open the
        // bridge that it runs the scripts in.
        fresh.m_luaBridge = std::make_unique<CLuaBridge>();
        ASSERT_TRUE(fresh.m_luaBridge->Open());
        fresh.LoadNavigationFiles();
        std::vector<std::string> order;
        for (int i = 1; !fresh.m_luaBridge->GetTableString("Order", i).empty(); ++i) {
            order.push_back(fresh.m_luaBridge->GetTableString("Order", i));
        }
        EXPECT_EQ(order, c.expected) << c.serverType;
    }
    // Without the first file no other runs and the navigation is not told.
    hookLog.clear();
    TempInstallRoot empty;
    // Server kind 0 uses the "krpri" names. This map script would be found, so the empty Order
    // below shows that the absent Navi_f_krpri holds back the files after it.
    WriteScript("D:Lua Files\\Navigation\\Navi_Map_krpri");
    s_serverType = 0;
    CClientState fresh;
    fresh.m_luaBridge = std::make_unique<CLuaBridge>();
    ASSERT_TRUE(fresh.m_luaBridge->Open());
    fresh.LoadNavigationFiles();
    EXPECT_EQ(fresh.m_luaBridge->GetTableString("Order", 1), "");
    EXPECT_TRUE(hookLog.empty());
}

} // namespace
