/*
 * Checks the life cycle of CClientState: an empty start, the order of steps in Construct and
 * Destroy, and what the destructor does when Destroy was not called. Two further tests cover the
 * masked character name and the clearing of status bonuses. The lifetime fixture replaces each
 * manager with a function pair that writes to a shared log, so the order of calls can be compared
 * as text, and a message sink collects the error boxes.
 */
#include "gamedata/gamedatahooks.h"
#include "gamedata/luabridge.h"
#include "gamedata/mainlua.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "support/recordingmessagesink.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// At namespace scope because the managers are plain function pointers and cannot carry a reference
// to the fixture.
std::vector<std::string> s_log;
// Indexed by manager number modulo 4, so managers 3 and 7 share an entry, as do 4 and 8.
bool s_existing[4] = {};

// Returning false stands for a manager that already existed.
template <int N> bool Create()
{
    s_log.push_back("create " + std::to_string(N));
    return !s_existing[N % 4];
}
template <int N> void Destroy()
{
    s_log.push_back("destroy " + std::to_string(N));
}

SClientStateManager Manager(bool (*create)(), void (*destroy)())
{
    return { create, destroy };
}

class ClientStateLifetime : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log and flags outlive a single test, so they are reset before each one.
        s_log.clear();
        for (bool& existing : s_existing) {
            existing = false;
        }
        SClientStateHooks hooks;
        hooks.userHotkeyMgr = Manager(&Create<1>, &Destroy<1>);
        hooks.barterMarketItemMgr = Manager(&Create<2>, &Destroy<2>);
        hooks.petEvolutionMgr = Manager(&Create<3>, &Destroy<3>);
        hooks.achievementMgr = Manager(&Create<4>, &Destroy<4>);
        hooks.privateAirplaneMgr = Manager(&Create<5>, &Destroy<5>);
        hooks.checkAttendanceMgr = Manager(&Create<6>, &Destroy<6>);
        hooks.mapInfoMgr = Manager(&Create<7>, &Destroy<7>);
        hooks.storeInfoBackup = Manager(&Create<8>, &Destroy<8>);
        hooks.clearInstantVar = [] { s_log.push_back("clear instant values"); };
        hooks.listDisplayModes = [] {
            s_log.push_back("display modes");
            // One mode is enough to keep the display error box from appearing in the other tests.
            return std::vector<plat::DisplayMode> { { 1024, 768, 32 } };
        };
        hooks.closeSharedLuaState = [] { s_log.push_back("shared lua"); };
        hooks.destroyItemInfoMgr = [] { s_log.push_back("item info"); };
        hooks.destroyTipBoxMgr = [] { s_log.push_back("tip box"); };
        hooks.destroyInstantVar = [] { s_log.push_back("instant values"); };
        SetClientStateHooks(hooks);
    }
    // Both hook sets are global; left in place they would reach the tests that run afterwards.
    void TearDown() override
    {
        SetClientStateHooks({});
        SetGameDataHooks({});
    }

    RecordingMessageSink boxes;
    // Takes a reference to the sink, so it has to be declared after it.
    ScopedMessageSink scopedBoxes { boxes };
    CClientState state;
};

TEST_F(ClientStateLifetime, AFreshObjectIsEmpty)
{
    EXPECT_EQ(state.m_ammoIndex, 0);
    EXPECT_EQ(state.m_luaBridge, nullptr);
    EXPECT_TRUE(state.m_windowPosList.empty());
    EXPECT_TRUE(state.m_chatCommands.empty());
    EXPECT_TRUE(state.m_skillUseLevels.empty());
    EXPECT_EQ(state.m_mapPosGroupCount, -1);
    EXPECT_EQ(state.GetCharName(), "");
    EXPECT_TRUE(s_log.empty()); // nothing was reached by building it
}

TEST_F(ClientStateLifetime, ConstructionRunsItsStepsInOrderAndAnExistingManagerOnlyShowsItsBox)
{
    // The flag makes managers 3 and 7 both return false, since 7 % 4 is 3, yet only the
    // pet-evolution box is expected. The log still runs through to manager 8, so a failed creation
    // does not stop construction.
    s_existing[3] = true; // the pet-evolution manager
    state.Construct();
    EXPECT_EQ(s_log,
        (std::vector<std::string> { "create 1", "create 2", "create 3", "create 4", "display modes", "create 5",
            "create 6", "create 7", "clear instant values", "create 8" }));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "Error");
    EXPECT_EQ(boxes.Boxes()[0].text, "CPetEvolutionMgr file Init");
    EXPECT_EQ(state.m_displayModes.size(), 1u);
}

TEST_F(ClientStateLifetime, NoDisplayDeviceShowsItsBoxAndConstructionGoesOn)
{
    // Copies the installed hooks and changes one, so the other steps keep logging. "create 8" at
    // the end shows that the remaining steps ran.
    SClientStateHooks hooks = ClientStateHooks();
    hooks.listDisplayModes = [] { return std::vector<plat::DisplayMode> {}; };
    SetClientStateHooks(hooks);
    state.Construct();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "d3denum init");
    EXPECT_EQ(s_log.back(), "create 8");
}

TEST_F(ClientStateLifetime, DestructionRunsItsOwnOrder)
{
    state.Construct();
    state.m_luaBridge = std::make_unique<CLuaBridge>();
    ASSERT_TRUE(state.m_luaBridge->Open());
    state.m_mapPosByName["town01"] = SMapPosRect { 1, 2, 3, 4, 1 };
    // Drops the entries written by Construct, leaving only the destruction order to compare.
    s_log.clear();
    state.Destroy();
    // Manager 7 is created by Construct but has no entry here, and the shared Lua state and item
    // info go between managers 2 and 3.
    EXPECT_EQ(s_log,
        (std::vector<std::string> { "destroy 1", "destroy 2", "shared lua", "item info", "destroy 3", "destroy 4",
            "destroy 5", "destroy 6", "tip box", "destroy 8", "instant values" }));
    EXPECT_EQ(state.m_luaBridge, nullptr);
    EXPECT_TRUE(state.m_mapPosByName.empty());
    EXPECT_TRUE(state.m_displayModes.empty());

    // Another service keeps the shared Lua state; a null bridge is skipped.
    SGameDataHooks gameData;
    gameData.serviceType = [] { return 1; };
    SetGameDataHooks(gameData);
    s_log.clear();
    state.Destroy();
    EXPECT_EQ(std::count(s_log.begin(), s_log.end(), "shared lua"), 0);
    // The eleven entries of the first run without "shared lua"; the call also shows that Destroy
    // can run twice on one object.
    EXPECT_EQ(s_log.size(), 10u);
}

TEST(ClientStateLifetimeEnd, AStateDestroyedWithoutDestroyLeavesNoMainBridge)
{
    auto state = std::make_unique<CClientState>();
    state->m_luaBridge = std::make_unique<CLuaBridge>();
    SetMainLuaBridge(state->m_luaBridge.get());
    // The main bridge is a raw pointer to an object this state owns. The destructor has to
    // withdraw it, or it would point at a deleted bridge.
    state.reset();
    EXPECT_EQ(MainLuaBridge(), nullptr);

    // Another object's bridge stays the main one.
    CLuaBridge other;
    // The destructor may withdraw only its own bridge, so a different main bridge has to survive
    // the reset.
    SetMainLuaBridge(&other);
    state = std::make_unique<CClientState>();
    state->m_luaBridge = std::make_unique<CLuaBridge>();
    state.reset();
    EXPECT_EQ(MainLuaBridge(), &other);
    // The bridge is a local variable, so the global pointer is cleared before it goes out of
    // scope.
    SetMainLuaBridge(nullptr);
}

TEST(ClientStateCharName, TheMaskedNameReadsBack)
{
    CClientState state;
    // Includes bytes above 0x7F and the pair 0xFF, 0x01, so masking has to be reversible for byte
    // values outside plain ASCII too.
    const std::string names[] = { "Alice", "\xB0\xA1\xB3\xAA", std::string(1, '\xFF') + "\x01", "" };
    for (const std::string& name : names) {
        state.SetCharName(name);
        EXPECT_EQ(state.GetCharName(), name);
        // Searching for an empty text succeeds at position 0, so the check that the stored bytes
        // do not contain the name would fail for it.
        if (!name.empty()) {
            EXPECT_EQ(
                std::string(state.m_charNameMasked.begin(), state.m_charNameMasked.begin() + name.size()).find(name),
                std::string::npos);
        }
    }
    // Longer names are cut: of 100 characters 63 are kept.
    const std::string tooLong(100, 'x');
    state.SetCharName(tooLong);
    EXPECT_EQ(state.GetCharName(), std::string(63, 'x'));
}

TEST(ClientStateStatus, ClearSixStatusValues)
{
    CClientState state;
    // Bonuses and base values get different numbers, so the test shows that only the bonuses are
    // cleared.
    state.m_own.m_statBonuses = { 1, 2, 3, 4, 5, 6 };
    state.m_own.m_baseStats = { 7, 7, 7, 7, 7, 7 };
    state.ClearSixStatusValues();
    EXPECT_EQ(state.m_own.m_statBonuses, (std::array<int, 6> {}));
    EXPECT_EQ(state.m_own.m_baseStats, (std::array<int, 6> { 7, 7, 7, 7, 7, 7 }));
}

} // namespace
