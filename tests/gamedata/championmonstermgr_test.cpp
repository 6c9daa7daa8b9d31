/*
 * Tests the table of size factors and effects per job that a Lua script fills through AddItem and
 * AddEffect. Each test writes a script, has the manager load it and reads the result back;
 * StartEffects runs against a recording actor, whose call list shows which effects were asked for,
 * in which order and where.
 */
#include "gamedata/championmonstermgr.h"
#include "tablemgrtest.h"

#include <string>
#include <vector>

namespace {

// Records what StartEffects asks of the actor; the effect manager refuses the listed ids.
class SRecordingChampionActor : public IChampionEffectTarget {
public:
    SPosition Position() const override { return { 1, 2, 3 }; }
    bool CreateRegistryEffect(std::int32_t ownerId, std::int32_t effectId, const SPosition& position) override
    {
        calls.push_back("registry " + std::to_string(ownerId) + " " + std::to_string(effectId) + " at "
            + std::to_string(static_cast<int>(position.z)));
        return std::find(refused.begin(), refused.end(), effectId) == refused.end();
    }
    void LaunchEffect(std::int32_t effectId, const SPosition& position) override
    {
        calls.push_back("own " + std::to_string(effectId) + " at " + std::to_string(static_cast<int>(position.x)));
    }

    std::vector<int> refused;
    std::vector<std::string> calls;
};

class ChampionMonsterMgr : public TableMgrTest {
protected:
    bool Load(std::string_view rows) { return LoadRows(monsters, "System/monster_size_effect_new.lub", rows); }

    CChampionMonsterMgr monsters;
};

TEST_F(ChampionMonsterMgr, TheFirstEntryOfAJobWinsAndEarlyEffectsAreLost)
{
    // For 1002 the second AddItem leaves 1.5 in place, and the effect id 10.9 is cut to 10.
    ASSERT_TRUE(Load(R"(
        AddEffect(1002, 5)
        AddItem(1002, 1.5)
        AddItem(1002, 2.0)
        AddEffect(1002, 10.9)
        AddEffect(1002, 20)
        AddItem(1003, 0.5))"));
    EXPECT_TRUE(monsters.HasMonster(1002));
    EXPECT_DOUBLE_EQ(monsters.GetSizeFactor(1002), 1.5);
    EXPECT_DOUBLE_EQ(monsters.GetScale(1003), 0.5);
    EXPECT_FALSE(monsters.HasMonster(1004));
    EXPECT_EQ(monsters.GetSizeFactor(1004), 0.0);

    SRecordingChampionActor actor;
    actor.refused = { 20 };
    EXPECT_EQ(monsters.StartEffects(1002, actor, 77), -1);
    // The registry takes effect 10, so nothing follows it; it refuses 20, which then goes to the
    // actor's own launch.
    EXPECT_EQ(actor.calls,
        (std::vector<std::string> { "registry 77 10 at 3", "registry 77 20 at 3", "own 20 at 1" }))
        << "effect 5 came before its job's AddItem";
    actor.calls.clear();
    EXPECT_EQ(monsters.StartEffects(1003, actor, 77), -1);
    EXPECT_EQ(monsters.StartEffects(1004, actor, 77), -1);
    EXPECT_TRUE(actor.calls.empty());
}

TEST_F(ChampionMonsterMgr, EntriesBeforeAFailureStay)
{
    // AddItem runs with the script's top level, before main can be called, so its row is already
    // in the table when main reports the failure.
    WriteScript("System/monster_size_effect_new.lub", "AddItem(1002, 3) function main() return false, 'row 2' end");
    EXPECT_FALSE(monsters.Init());
    EXPECT_EQ(BoxTexts("ChampionMonsterMgr"), std::vector<std::string> { "error found :row 2" });
    EXPECT_TRUE(monsters.HasMonster(1002));
}

} // namespace
