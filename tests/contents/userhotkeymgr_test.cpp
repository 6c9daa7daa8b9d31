/*
 * Runs the user hotkey manager against a small Lua script that hands out hotkeys and records the
 * calls made to it. The fixture opens the script in the global client state before it creates the
 * manager, and drops it after the manager is gone. Each test drives the manager, then compares the
 * recorded calls, the list or the change marks. Tabs count from zero in C++ and from one in the
 * scripts, while slots count from zero on both sides.
 */
#include "contents/userhotkeymgr.h"

#include "state/clientstate.h"

#include "support/statelua.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The hotkey scripts of the tests: tab 1 lists three hotkeys, tab 2 two, tabs 3 and 4 none.
// User and default descriptions come from the tables below; every call is recorded.
constexpr const char* kHotKeyScripts = R"(
calls = {}
local function record(...)
    local parts = {}
    for i = 1, select('#', ...) do parts[#parts + 1] = tostring(select(i, ...)) end
    calls[#calls + 1] = table.concat(parts, ",")
end
sizes = { 3, 2, 0, 0 }
user = { [1] = { [0] = "jump", [1] = "", [2] = "sit" }, [2] = { [0] = "wave", [1] = "bow" } }
original = { [1] = { [0] = "", [1] = "", [2] = "" }, [2] = { [0] = "", [1] = "Bow" } }
function GetOriginalHotKeyListSize(tab) return sizes[tab] end
function GetUserHotKeyInfo(tab, index)
    record("user", tab, index)
    return 10 * tab + index, 7, "x", user[tab][index] or ""
end
function GetOriginalHotKeyInfo(tab, index)
    record("original", tab, index)
    return 0, 0, "x", original[tab][index] or ""
end
function ChangeUserHotKey(tab, index, description, key1, key2) record("change", tab, index, description, key1, key2) end
function ClearUserHotKeys(file) record("clear", file) end
function SaveUserHotKeys(file) record("save", file) end
)";

class CUserHotkeyMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The assertions sit in SetUp because a fatal assertion cannot be used in a constructor.
        ASSERT_EQ(OpenStateLua(g_clientState, kHotKeyScripts), "");
        ASSERT_TRUE(CUserHotkeyMgr::CreateInstance());
    }
    void TearDown() override
    {
        CUserHotkeyMgr::DestroyInstance();
        g_clientState.m_luaBridge.reset();
    }
    CUserHotkeyMgr& Mgr() { return *g_UserHotkeyMgr; }
    // Hands over the recorded calls and empties the record, so a bare Calls() discards what came
    // before.
    std::vector<std::string> Calls() { return TakeLuaCalls(g_clientState.m_luaBridge->GetState()); }
    // Runs a chunk in the open script state to replace its tables or functions. A failed assertion
    // leaves only this helper; the calling test goes on.
    void SetOriginal(const char* chunk) { ASSERT_EQ(luaL_dostring(g_clientState.m_luaBridge->GetState(), chunk), 0); }

    TempInstallRoot root;
};

} // namespace

TEST_F(CUserHotkeyMgrTest, ScriptCallsTakeTabsFromOneAndTheResolvedUserKeysFile)
{
    EXPECT_TRUE(Mgr().ChangeUserHotKey(2, 15, 65, 0, "d"));
    Mgr().ClearUserHotKeys();
    Mgr().SaveUserHotKeys();
    const std::string file = (root.Path() / "SaveData" / "UserKeys.lua").string();
    // Tab 2 reaches the script as 3 and slot 15 stays 15. The description is the last argument in
    // C++ but comes before the two keys in the script.
    EXPECT_EQ(Calls(), (std::vector<std::string> { "change,3,15,d,65,0", "clear," + file, "save," + file }));
}

TEST_F(CUserHotkeyMgrTest, TheListHoldsDescribedUserHotkeysByTabThenSlot)
{
    Mgr().RebuildList();
    std::vector<std::string> listed;
    for (const UserHotKeyRecord& record : Mgr().GetRecords()) {
        listed.push_back(std::to_string(record.tab) + ":" + std::to_string(record.hotkeyIndex) + ":"
            + std::to_string(record.key1) + ":" + std::to_string(record.key2) + ":" + record.description);
    }
    // The first key is 10 * tab + index with the script's tab: slot 1 of the second tab gives 10 *
    // 2 + 1 = 21, listed under tab 1.
    EXPECT_EQ(listed, (std::vector<std::string> { "0:0:10:7:jump", "0:2:12:7:sit", "1:0:20:7:wave", "1:1:21:7:bow" }))
        << "slot 1 of tab 0 has no description";

    // A list that shrinks between the size and the index look-ups leaves its last slot
    // without an index (-1), which is skipped.
    SetOriginal("asked = 0; function GetOriginalHotKeyListSize(tab) if tab ~= 1 then return 0 end "
                "asked = asked + 1; return asked == 1 and 3 or 2 end");
    Calls();
    Mgr().RebuildList();
    // The size is 3 when first asked and 2 afterwards, so slots 0 and 1 are read and the third is
    // skipped. Slot 1 has an empty description, which leaves "jump" alone.
    ASSERT_EQ(Mgr().GetRecords().size(), 1u);
    EXPECT_EQ(Mgr().GetRecords()[0].description, "jump");
    EXPECT_EQ(Calls(), (std::vector<std::string> { "user,1,0", "user,1,1" }));
}

TEST_F(CUserHotkeyMgrTest, TheSaveCarriesHotkeysWhenChangedOrWhenTheServiceHeldNone)
{
    struct SCase {
        const char* what;
        int bumps;
        bool serviceHotkeys;
        bool userHotkeyWithDefault;
        bool changed;
    };
    // A change in this login is enough by itself. Without one, the save carries hotkeys only if
    // the service held none and a user hotkey with a default exists.
    const SCase cases[] = {
        { "changed in this login", 1, true, false, true },
        { "service hotkeys, unchanged", 0, true, true, false },
        { "no service hotkeys, local ones", 0, false, true, true },
        { "no service hotkeys, none with a default", 0, false, false, false },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the count that the first row bumped; otherwise the later rows would all report a
        // change.
        Mgr().Reset();
        for (int i = 0; i < c.bumps; ++i) {
            UserHotkeyChanges()->Bump();
        }
        Mgr().SetServiceHotkeys(c.serviceHotkeys);
        // original[2][1] is the only default description that is not empty, so this entry alone
        // decides HasUserHotKeys. It is set in each row because the script state lasts through the
        // loop.
        SetOriginal(c.userHotkeyWithDefault ? "original[2][1] = 'Bow'" : "original[2][1] = ''");
        EXPECT_EQ(Mgr().HasUserHotKeys(), c.userHotkeyWithDefault);
        EXPECT_EQ(Mgr().IsChanged(), c.changed);
    }
}

TEST_F(CUserHotkeyMgrTest, ResetClearsTheListAndMarksWithoutCallingScripts)
{
    Mgr().RebuildList();
    UserHotkeyChanges()->Bump();
    Mgr().SetServiceHotkeys(true);
    // Discards the calls of RebuildList, so the check below sees only what Reset does.
    Calls();
    Mgr().Reset();
    EXPECT_TRUE(Mgr().GetRecords().empty());
    EXPECT_EQ(Mgr().GetChangeCount(), 0);
    EXPECT_FALSE(Mgr().HasServiceHotkeys());
    EXPECT_TRUE(Calls().empty());
    // Reset empties the manager but keeps the instance, so a second one is refused.
    EXPECT_FALSE(CUserHotkeyMgr::CreateInstance());
    // TearDown destroys once more after this, so DestroyInstance has to accept that no instance is
    // left.
    CUserHotkeyMgr::DestroyInstance();
    EXPECT_EQ(UserHotkeyChanges(), nullptr);
}
