/*
 * Tests the list of blocked whisper names, both directly and through the hooks by which the game
 * mode reaches it. The manager is a single global instance that the fixture creates before each
 * test and destroys afterwards. Creating it fills its own members of the shared hook table and
 * destroying it empties them, so the order of these calls matters.
 */
#include "contents/whisperblockmgr.h"

#include "mode/game/gamemodehooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CWhisperBlockMgrTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CWhisperBlockMgr::CreateInstance()); }
    void TearDown() override
    {
        CWhisperBlockMgr::DestroyInstance();
        // The hook table outlives the manager, so it is emptied here to keep a test's own hooks,
        // such as confirm, out of the next test.
        SetGameModeHooks({});
    }
    CWhisperBlockMgr& Mgr() { return *g_WhisperBlockMgr; }
    // The two ends of the range come from separate GetNames calls, which works only while both
    // refer to the same container.
    std::vector<std::string> Names() { return { Mgr().GetNames().begin(), Mgr().GetNames().end() }; }
};

} // namespace

TEST_F(CWhisperBlockMgrTest, NamesAreExactBytesInByteOrder)
{
    const std::string hangul = "\xB0\xA1\xB3\xAA";
    // A long name has to be kept whole, not cut to a fixed length.
    const std::string thirtyBytes(30, 'z');
    for (const std::string& name : { std::string("alice"), hangul, std::string("Alice"), std::string("Al"), thirtyBytes }) {
        Mgr().AddName(name);
    }
    Mgr().AddName("Alice");
    // The second "Alice" adds no entry. Bytes compare as unsigned: capitals come before small
    // letters, 'z' (0x7A) before the Hangul lead byte 0xB0, and a prefix such as "Al" before the
    // longer name.
    EXPECT_EQ(Names(), (std::vector<std::string> { "Al", "Alice", "alice", thirtyBytes, hangul }));
    EXPECT_TRUE(Mgr().IsBlocked("Alice"));
    EXPECT_TRUE(Mgr().IsBlocked(thirtyBytes));
    EXPECT_FALSE(Mgr().IsBlocked("ALICE"));
    EXPECT_FALSE(Mgr().IsBlocked("Alice "));
    Mgr().RemoveName("alice");
    EXPECT_FALSE(Mgr().IsBlocked("alice"));
    EXPECT_TRUE(Mgr().IsBlocked("Alice"));
}

TEST_F(CWhisperBlockMgrTest, ChangesCountOnlyOnceLoadedWhetherOrNotTheListChanged)
{
    struct SStep {
        const char* what;
        void (*apply)(CWhisperBlockMgr&);
        std::int64_t count;
        std::size_t names;
    };
    // The steps run on one manager, so each row builds on the state the previous one left. Once
    // loaded, a call counts even if it changes nothing: the repeated add takes the count from 1 to
    // 2 while the list stays at one name.
    const SStep steps[] = {
        { "add before the load", [](CWhisperBlockMgr& m) { m.AddName("Bob"); }, 0, 1 },
        { "clear before the load", [](CWhisperBlockMgr& m) { m.Clear(); }, 0, 0 },
        { "loaded", [](CWhisperBlockMgr& m) { m.SetLoaded(true); }, 0, 0 },
        { "add", [](CWhisperBlockMgr& m) { m.AddName("Bob"); }, 1, 1 },
        { "add again", [](CWhisperBlockMgr& m) { m.AddName("Bob"); }, 2, 1 },
        { "remove an absent name", [](CWhisperBlockMgr& m) { m.RemoveName("Eve"); }, 3, 1 },
        { "remove", [](CWhisperBlockMgr& m) { m.RemoveName("Bob"); }, 4, 0 },
        { "clear an empty list", [](CWhisperBlockMgr& m) { m.Clear(); }, 5, 0 },
        { "add for the reset", [](CWhisperBlockMgr& m) { m.AddName("Bob"); }, 6, 1 },
        { "reset", [](CWhisperBlockMgr& m) { m.Reset(); }, 0, 0 },
        { "add after the reset", [](CWhisperBlockMgr& m) { m.AddName("Bob"); }, 0, 1 },
    };
    for (const SStep& step : steps) {
        step.apply(Mgr());
        EXPECT_EQ(Mgr().GetChangeCount(), step.count) << step.what;
        EXPECT_EQ(Mgr().GetNames().size(), step.names) << step.what;
    }
    // Reset also dropped the loaded state, which is why the add after it left the count at 0.
    EXPECT_FALSE(Mgr().IsLoaded());
}

TEST_F(CWhisperBlockMgrTest, TheGameModeReachesItThroughItsHooksOnlyWhileItExists)
{
    SGameModeHooks others = GameModeHooks();
    // Stands for a hook that another owner has set, which the manager must leave alone.
    others.confirm = [](int, std::function<void()>) { };
    SetGameModeHooks(others);
    // The fixture's instance was made before confirm was set, so a new one is created to show that
    // it adds its hooks to a filled table.
    CWhisperBlockMgr::DestroyInstance();
    ASSERT_TRUE(CWhisperBlockMgr::CreateInstance());
    // A second create is refused while an instance exists.
    EXPECT_FALSE(CWhisperBlockMgr::CreateInstance());

    const SGameModeHooks& hooks = GameModeHooks();
    ASSERT_TRUE(hooks.addWhisperBlock && hooks.removeWhisperBlock && hooks.isWhisperBlocked && hooks.clearWhisperBlocks
        && hooks.whisperBlockNames);
    EXPECT_TRUE(hooks.confirm) << "the other owners' members stay";
    hooks.addWhisperBlock("Pest");
    hooks.addWhisperBlock("Bore");
    EXPECT_TRUE(Mgr().IsBlocked("Pest"));
    EXPECT_TRUE(hooks.isWhisperBlocked("Bore"));
    EXPECT_EQ(hooks.whisperBlockNames(), (std::vector<std::string> { "Bore", "Pest" }));
    hooks.removeWhisperBlock("Bore");
    EXPECT_FALSE(Mgr().IsBlocked("Bore"));
    hooks.clearWhisperBlocks();
    EXPECT_TRUE(Mgr().GetNames().empty());

    CWhisperBlockMgr::DestroyInstance();
    // Going through the whole table catches any hook left behind by the destroyed manager.
    // TearDown then calls DestroyInstance once more, with no instance left.
    for (const SHookMemberState& member : ListGameModeHooks(GameModeHooks())) {
        EXPECT_EQ(member.set, member.name == "confirm") << member.name;
    }
}
