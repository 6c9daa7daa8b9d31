/*
 * Checks the Lua functions that fill the client state from scripts and the command switches that
 * chat commands and option scripts share. ClientStateLua runs snippets through a MainLuaScope and
 * then inspects the global g_clientState. CommandSwitches builds its own state, makes it the
 * switch target and works mostly through the C++ functions, with one test going through Lua. The
 * function rows, the global state and the switch list outlast a test, so the fixtures clean them
 * up in TearDown.
 */
#include "appbase/setupsettings.h"
#include "appbase/soundmgr.h"
#include "gamedata/mainlua.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "state/clientstatelua.h"
#include "state/cmdswitches.h"
#include "support/mainluascope.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The rows that RegisterClientStateLuaFunctions sets; both fixtures put them back to null when a
// test ends.
constexpr const char* kStateRows[] = { "SetSubChatWndList", "SetSubChatWndOption", "c_SetCmdOnOffList",
    "c_GetCmdOnOffValue", "c_AddSkillList", "c_AddNeedSkillList" };

class ClientStateLua : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The rows are registered before the Lua state is opened, and TearDown goes the other way:
        // it closes the state first and then removes the rows.
        RegisterClientStateLuaFunctions();
        m_lua = std::make_unique<MainLuaScope>();
        ASSERT_TRUE(m_lua->IsOpen());
    }
    void TearDown() override
    {
        m_lua.reset();
        for (const char* name : kStateRows) {
            SetMainLuaFunction(name, nullptr);
        }
        // The scripts write to the global state, so its lists are emptied or the next test would
        // start with leftovers.
        g_clientState.m_subChatTabSettings.clear();
        g_clientState.m_subChatWndSettings.clear();
        for (auto& list : g_clientState.m_skillTreeLists) {
            list.clear();
        }
    }

    // Stores the expression in a Lua global and reads that back as a number. A script error comes
    // back as text from Run and fails the expectation.
    double Number(const std::string& expression)
    {
        EXPECT_EQ(m_lua->Run("result = " + expression), "") << expression;
        return m_lua->Bridge().GetGlobalNumber("result");
    }

    RecordingMessageSink m_sink;
    ScopedMessageSink m_sinkScope { m_sink };
    std::unique_ptr<MainLuaScope> m_lua;
};

} // namespace

TEST_F(ClientStateLua, RowsTakeTheirPlaces)
{
    std::vector<std::string> names;
    for (const SLuaFunction& row : MainLuaFunctions()) {
        names.emplace_back(row.name);
    }
    // The whole table is compared in order, so a row that lands in another place fails even when
    // it is present.
    EXPECT_EQ(names,
        (std::vector<std::string> { "TraceValue", "c_GetMsgString", "SetSubChatWndList", "SetSubChatWndOption",
            "c_ReqEmotion", "c_SetCmdOnOffList", "c_GetCmdOnOffValue", "c_AddSkillList", "c_AddNeedSkillList", "RGB",
            "c_ChangeDirectoryOfDatas", "add_ingredient", "add_ingredient_tavine_upgrade_box",
            "add_cashshop_banner" }));
    // A word without a switch reads as -1, which sets it apart from a switch that is off.
    EXPECT_EQ(Number("c_GetCmdOnOffValue('/nosuchword')"), -1);
}

TEST_F(ClientStateLua, ChatWindowSettings)
{
    // "On" and "Off" windows are counted separately, so the indexes run 0, 1, 2 and then start
    // again at 0.
    std::vector<int> indexes;
    for (const char* state : { "On", "On", "On", "Off", "Off" }) {
        indexes.push_back(static_cast<int>(Number(std::string("SetSubChatWndList('") + state + "', 'tab', 1.9, 2, 3, 4)")));
    }
    EXPECT_EQ(indexes, (std::vector<int> { 0, 1, 2, 0, 1 }));
    const SSubChatWndSetting& first = g_clientState.m_subChatTabSettings.at(0);
    EXPECT_EQ(first.tabName, "tab");
    // The script passed 1.9; the fraction is cut off, not rounded.
    EXPECT_EQ(first.x, 1);
    EXPECT_EQ(first.height, 4);

    // Option numbers count from 1 in the scripts and from 0 in the array, so option 5 is
    // options[4].
    EXPECT_EQ(Number("SetSubChatWndOption('on', 0, 5, 1)"), 1) << "gives its last argument back";
    EXPECT_TRUE(g_clientState.m_subChatWndSettings.at(0).options[4]) << "\"on\" is not \"On\"";
    EXPECT_FALSE(g_clientState.m_subChatTabSettings.at(0).options[4]);
    // Only the first call takes effect: option 22 is stored at index 21, and any nonzero value
    // counts as true. Options 23 and 0 are out of range, and window 9 does not exist and must not
    // be created by the call.
    EXPECT_EQ(m_lua->Run("SetSubChatWndOption('On', 1, 22, 7) SetSubChatWndOption('On', 1, 23, 1) "
                         "SetSubChatWndOption('On', 1, 0, 1) SetSubChatWndOption('On', 9, 1, 1)"),
        "");
    const auto& options = g_clientState.m_subChatTabSettings.at(1).options;
    EXPECT_EQ(std::count(options.begin(), options.end(), true), 1);
    EXPECT_TRUE(options[21]);
    EXPECT_EQ(g_clientState.m_subChatTabSettings.count(9), 0u);

    // Any state other than "On" goes to the second map. That map already holds two windows, so the
    // five new ones get indexes 2 to 6.
    for (int i = 5; i < 10; ++i) {
        EXPECT_EQ(Number("SetSubChatWndList('x', 'tab', 0, 0, 0, 0)"), i - 3);
    }
    // Three windows in one map and seven in the other make ten, the limit for both together, so
    // this one is refused with -1.
    EXPECT_EQ(Number("SetSubChatWndList('On', 'eleventh', 0, 0, 0, 0)"), -1);
    EXPECT_EQ(g_clientState.m_subChatTabSettings.size() + g_clientState.m_subChatWndSettings.size(), 10u);
}

TEST_F(ClientStateLua, SkillTreeEntriesOwnTheirNames)
{
    // The long names are built at run time and collected at the end, so entries that kept Lua's
    // pointers would lose them. The other calls are each refused for one reason: an empty name, a
    // negative cell, a negative maximum level, or a tab outside 0 to 2.
    EXPECT_EQ(m_lua->Run("for i = 1, 3 do c_AddSkillList(1, 100 + i, 'SKILL_' .. string.rep('x', 40) .. i, i, 5, 1) end "
                         "c_AddSkillList(0, 7, '', 1, 5, 1) c_AddSkillList(0, 8, 'A', -1, 5, 1) "
                         "c_AddSkillList(0, 9, 'A', 1, -1, 1) c_AddSkillList(3, 9, 'A', 1, 5, 1) "
                         "c_AddSkillList(-1, 9, 'A', 1, 5, 1) "
                         "c_AddNeedSkillList(102, 101, 3) c_AddNeedSkillList(102, -1, 3) c_AddNeedSkillList(55, 1, 1) "
                         "collectgarbage('collect')"),
        "");
    EXPECT_TRUE(g_clientState.m_skillTreeLists[0].empty());
    EXPECT_TRUE(g_clientState.m_skillTreeLists[2].empty());
    const auto& list = g_clientState.m_skillTreeLists[1];
    ASSERT_EQ(list.size(), 3u);
    const SSkillInfo& second = *std::next(list.begin());
    EXPECT_EQ(second.m_valid, 1);
    EXPECT_EQ(second.m_skillId, 102);
    EXPECT_EQ(second.m_idName, "SKILL_" + std::string(40, 'x') + "2");
    EXPECT_EQ(second.m_cell, 2);
    EXPECT_EQ(second.m_maxLevel, 5);
    EXPECT_EQ(second.m_raisable, 1);
    // The requirement with skill id -1 was dropped, so only the one naming skill 101 is left.
    ASSERT_EQ(second.m_neededSkills.size(), 1u);
    EXPECT_EQ(second.m_neededSkills[0].skillId, 101);
    EXPECT_EQ(second.m_neededSkills[0].level, 3);
    // The look-up returns the entry inside the list, not a copy. Skill 55 was named only by a
    // requirement, and that does not create an entry.
    EXPECT_EQ(g_clientState.FindSkillTreeEntry(103), &list.back());
    EXPECT_EQ(g_clientState.FindSkillTreeEntry(55), nullptr);
}

TEST_F(ClientStateLua, AWrongArgumentEndsTheChunk)
{
    TempInstallRoot root;
    // The assignment after the bad call shows whether the chunk went on; "reached" stays unset and
    // reads as -1.
    root.WriteFile("data/LuaFiles514/skilltree.lua", "c_AddSkillList('x', 1, 'NAME', 1, 1, 1) reached = 1");
    EXPECT_FALSE(m_lua->Bridge().LoadFile("skilltree", true, false));
    const auto boxes = m_sink.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("bad argument #1 to 'c_AddSkillList' (number expected, got string)"),
        std::string::npos)
        << boxes[0].text;
    EXPECT_EQ(m_lua->Bridge().GetGlobalNumber("reached"), -1);
    for (const auto& list : g_clientState.m_skillTreeLists) {
        EXPECT_TRUE(list.empty());
    }
    // An error in Run is returned as text, while the same kind of error in LoadFile shows a box.
    EXPECT_NE(m_lua->Run("SetSubChatWndList('On', 'tab', 'x', 0, 0, 0)").find("bad argument #3"), std::string::npos);
    EXPECT_TRUE(g_clientState.m_subChatTabSettings.empty());
}

namespace {

// A client state with its chat commands, as the target of the switch functions and of the two
// Lua functions of the option scripts.
class CommandSwitches : public ::testing::Test {
protected:
    void SetUp() override
    {
        state = std::make_unique<CClientState>();
        // Look-ups by text go through this table, so it is built before the state becomes the
        // target.
        state->BuildChatCommandTable();
        SetCmdSwitchTarget(state.get());
        CmdSwitchList().clear();
    }
    void TearDown() override
    {
        // The target is a raw pointer to the fixture's state, so it is withdrawn before that state
        // is destroyed.
        SetCmdSwitchTarget(nullptr);
        CmdSwitchList().clear();
        for (const char* name : kStateRows) {
            SetMainLuaFunction(name, nullptr);
        }
    }

    std::unique_ptr<CClientState> state;
};

TEST_F(CommandSwitches, EveryNumberedSwitchIsFoundAndOthersHaveNone)
{
    constexpr int kSwitches[] = { 8, 45, 46, 47, 53, 54, 60, 103, 104, 105, 106, 107, 111, 112, 117, 118, 119, 134,
        139, 146, 162, 163, 165, 172, 195, 199, 211, 216, 217, 218, 219, 221, 227, 238, 239 };
    // Each number has to resolve against the given state.
    for (const int command : kSwitches) {
        EXPECT_TRUE(CommandSwitchOf(*state, command).Exists()) << command;
    }
    // The sound manager's two exist only with a sound manager.
    EXPECT_FALSE(CommandSwitchOf(*state, 7).Exists());
    EXPECT_FALSE(CommandSwitchOf(*state, 11).Exists());
    SSetupSettings setup;
    setup.soundMode = 0;
    CResMgr waves;
    // With an instance present both switches can be used: 7 turns the music off, and 11 reads 1
    // from the new manager.
    ASSERT_TRUE(CSoundMgr::CreateInstance(setup, nullptr, waves));
    CommandSwitchOf(*state, 7).Set(0);
    EXPECT_FALSE(g_SoundMgr->IsMusicOn());
    EXPECT_EQ(CommandSwitchOf(*state, 11).Get(), 1);
    // The manager is global, so it is removed again once its switches were checked.
    CSoundMgr::DestroyInstance();
    for (const int command : { 3, 9, 14, 102, 240 }) {
        EXPECT_FALSE(CommandSwitchOf(*state, command).Exists()) << command;
    }

    const SCommandSwitchEntry empty = FindCommandSwitch("");
    EXPECT_EQ(empty.command, 3);
    EXPECT_FALSE(empty.flag.Exists());
    // A known command can lack a switch: the number is found, but the flag does not exist.
    const SCommandSwitchEntry where = FindCommandSwitch("/where");
    EXPECT_EQ(where.command, 9);
    EXPECT_FALSE(where.flag.Exists());
    EXPECT_EQ(FindCommandSwitch("/fog").command, 60);
}

TEST_F(CommandSwitches, SettingStoresWithTheFlagsWidthAndListsEveryCall)
{
    state->m_isFogOn = 0;
    SetCommandSwitch("/fog", 1);
    // Setting a value again adds a second entry, because the list records calls and not changes.
    SetCommandSwitch("/fog", 1);
    EXPECT_EQ(state->m_isFogOn, 1);
    SetCommandSwitch("/mineffect", 1);
    EXPECT_EQ(state->m_cmdMinEffect, 1);
    EXPECT_TRUE(state->IsMinimalEffectOn()) << "the minimal-effect option follows /mineffect";
    // Texts without a switch are not listed, which leaves three entries from five calls.
    SetCommandSwitch("/where", 1);
    SetCommandSwitch("", 1);
    ASSERT_EQ(CmdSwitchList().size(), 3u);
    EXPECT_EQ(CmdSwitchList()[0].text, "/fog");
    EXPECT_EQ(CmdSwitchList()[1].command, 60);
    EXPECT_EQ(CmdSwitchList()[2].command, 227);

    // The byte flag of 195 takes a byte: the bytes around it keep theirs.
    auto* bytes = reinterpret_cast<unsigned char*>(&state->m_bShowBattleFieldIcon);
    const unsigned char after = bytes[1];
    // All four bytes of the value are 1, so a store of int width would also change the byte after
    // the flag. Only the low byte may arrive.
    CommandSwitchOf(*state, 195).Set(0x01010101);
    EXPECT_EQ(state->m_bShowBattleFieldIcon, 1);
    EXPECT_EQ(bytes[1], after);
}

TEST_F(CommandSwitches, TheOptionScriptsReadAndSetSwitchesByText)
{
    RegisterClientStateLuaFunctions();
    MainLuaScope lua;
    ASSERT_TRUE(lua.IsOpen());
    // The text is built at run time and collected before the list is read: the list keeps its
    // own copy.
    EXPECT_EQ(lua.Run("c_SetCmdOnOffList(string.rep('/no', 1) .. 'ctrl', 1) collectgarbage() collectgarbage()"), "");
    ASSERT_EQ(CmdSwitchList().size(), 1u);
    EXPECT_EQ(CmdSwitchList()[0].text, "/noctrl");
    EXPECT_EQ(state->m_isNoCtrl, 1);
    // 0x101 is 257, but its low byte is 1, and that is what the script gets.
    state->m_isFogOn = 0x101;
    EXPECT_EQ(lua.Run("fog = c_GetCmdOnOffValue('/fog') who = c_GetCmdOnOffValue('/who')"), "");
    // Read straight from the stack because GetGlobalNumber gives -1 for an unset global as well;
    // lua_tonumber gives 0 for nil, so this -1 really came from the function.
    lua_State* l = lua.Bridge().GetState();
    lua_getglobal(l, "fog");
    EXPECT_EQ(lua_tonumber(l, -1), 1) << "read as one unsigned byte";
    lua_getglobal(l, "who");
    EXPECT_EQ(lua_tonumber(l, -1), -1);
    // Takes both values pushed by lua_getglobal off again, leaving the stack balanced.
    lua_pop(l, 2);
}

} // namespace
