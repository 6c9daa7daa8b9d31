/*
 * Checks which effects, sounds and arrows a skill hit sets off, and in what order.
 * PlaySkillHitEffect reaches a recorder through the client state hooks, and the recorder turns
 * what it is asked to show into text lines that the tests compare with whole expected lists. The
 * tests steer the outcome through the recorder's fields, such as facing, failing effects and game
 * mode, and through the session's alternateEffect option. Where a Lua script describes the skill,
 * its answer replaces the built-in row. The hooks outlive a test, so the fixture links them before
 * it and clears them after it.
 */
#include "skillfxrecorder.h"
#include "support/statelua.h"

#include "gamedata/luabridge.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "state/skillhitaction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using HitLog = std::vector<std::string>;

class SkillHit : public ::testing::Test {
protected:
    void SetUp() override
    {
        SClientStateHooks hooks;
        hooks.skillFx = &fx;
        SetClientStateHooks(hooks);
    }
    void TearDown() override { SetClientStateHooks({}); }

    HitLog Hit(int skillId, int hitCount = 1)
    {
        // Empties the recorder first, so the returned log holds just the lines of this one hit,
        // whatever ran before.
        fx.Take();
        state.PlaySkillHitEffect(skillId, hitCount, &fx.source, &fx.target);
        return fx.Take();
    }

    SkillFxRecorder fx;
    CClientState state;
};

TEST_F(SkillHit, RowsActInOrder)
{
    EXPECT_EQ(SkillHitRowCount(), 218);
    // The hit count reaches the log in different ways. Skill 14 passes 3 on as "count 3", 2055
    // shows "count 3" for 9 hits and 8430 shows "count 1" for 5. 2040 hands its 4 on as param=4,
    // while 8009 picks another effect: 565 for 1 hit, 566 for 2 and 567 for 36.
    const struct {
        int skill;
        int hitCount;
        HitLog log;
    } cases[] = {
        { 14, 3, { "T 26", "count 3" } }, { 15, 1, { "S 27", "pos T" } }, { 56, 2, { "S 148", "count 2", "pos S" } },
        { 152, 1, { "pair 308 S T" } }, { 219, 1, { "P 227", "pos S" } },
        { 469, 1, { "T 425", "S 553", "pos 0,200,0", "T 431", "T 554" } }, { 490, 1, { "dummy 537 at=T frames=100" } },
        { 715, 1, { "T 1030", "T 1030", "pos S", "pos S", "wave effect\\LG_CANNONSPEAR.wav" } },
        { 2040, 4,
            { "wave effect\\AB_adoramus.wav", "R 1258 owner=T at=T target=T param=4",
                "R 1259 owner=T at=T target=T param=4" } },
        { 2055, 9, { "S 265", "pos T", "count 3" } },
        { 2211, 1,
            { "wave crimson_r.wav at=3,0,3", "R 1274 owner=T at=T target=T param=1",
                "R 1275 owner=T at=T target=T param=1" } },
        { 2323, 1, { "S 886", "dummy 142 at=S frames=260", "wave effect\\LG_EARTHDRIVE.wav" } },
        { 5026, 1, { "R 1101 owner=0 at=S", "R 1100 owner=S at=S target=T" } }, { 8009, 1, { "T 565" } },
        { 8009, 2, { "T 566" } }, { 8009, 36, { "T 567" } },
        { 8415, 1, { "wave effect\\EF_FireArrow1.wav", "S 936", "shake", "T 955" } },
        { 8430, 5, { "T 26", "count 1" } }, { 17, 1, {} }, // a key whose row is empty
        { 13, 1, {} }, // no row
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hit(c.skill, c.hitCount), c.log) << c.skill;
    }
}

TEST_F(SkillHit, MinimalEffectOptionCountsOnlyAtOne)
{
    const HitLog full { "wave arrowstorm.wav", "R 1293 owner=T", "R 1294 owner=T delay=600", "R 1294 owner=T delay=800",
        "R 1294 owner=T delay=1000" };
    const HitLog minimal { "wave arrowstorm.wav", "R 1457 owner=T", "R 1458 owner=T delay=600",
        "R 1458 owner=T delay=800", "R 1458 owner=T delay=1000" };
    // The value 1 swaps 1293 and 1294 for 1457 and 1458 and keeps the delays of 600, 800 and 1000.
    // The value 2 below gives the full list again, so the option must be compared with 1 and not
    // tested for being non-zero.
    state.m_mapSession.alternateEffect = 1;
    EXPECT_EQ(Hit(728), minimal);
    EXPECT_EQ(Hit(2233), minimal);
    state.m_mapSession.alternateEffect = 2;
    EXPECT_EQ(Hit(728), full);
    state.m_mapSession.alternateEffect = 0;
    // A start delay is set only on an effect that was made.
    fx.nullEffects = { 1294 };
    EXPECT_EQ(Hit(728),
        (HitLog { "wave arrowstorm.wav", "R 1293 owner=T", "R 1294 owner=T", "R 1294 owner=T", "R 1294 owner=T" }));
}

TEST_F(SkillHit, FacingChoosesTheEffect)
{
    // The direction is facing plus view angle, brought into one turn: 700 becomes 340. Effect 1319
    // covers the sector around 0, from 337 up to but not including 23, so 22.99 still gives 1319
    // and 23.0 gives 1318.
    const struct {
        float facing;
        float view;
        int sector2037;
    } cases[] = {
        { 300.0f, 70.0f, 1319 }, // 370 is 10
        { 22.99f, 0.0f, 1319 }, { 23.0f, 0.0f, 1318 }, { 111.9f, 0.0f, 1317 }, { 200.0f, 0.0f, 1315 },
        { 336.9f, 0.0f, 1320 }, { 337.0f, 0.0f, 1319 }, { 700.0f, 0.0f, 1319 }, // 340
        { -10.0f, 0.0f, 1319 }, // 350
        { -300.0f, 0.0f, 1318 }, // 60
    };
    for (const auto& c : cases) {
        fx.source.facingDegrees = c.facing;
        fx.viewAngle = c.view;
        const HitLog log = Hit(2037);
        // Stops the test before front() is called on an empty log, which would be undefined
        // behaviour.
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), "R " + std::to_string(c.sector2037) + " owner=S") << c.facing << " " << c.view;
    }
    fx.source.facingDegrees = 10.0f;
    fx.viewAngle = 0.0f;
    // With the option at 1 both registered effects change, 1319 to 1482 for the facing of 10 and
    // 1314 to 1477, while the scripted ones stay.
    state.m_mapSession.alternateEffect = 1;
    EXPECT_EQ(Hit(2037), (HitLog { "R 1482 owner=S", "R 1477 owner=T", "S 769", "pos 0,200,0", "T 550" }));
    state.m_mapSession.alternateEffect = 0;

    // Skill 2308 divides the turn more coarsely. The lower border belongs to the next effect, so
    // 45 already gives 1374, and 270 shares 1375 with 0.
    const struct {
        float facing;
        int quadrant;
    } quadrants[] = { { 0.0f, 1375 }, { 45.0f, 1374 }, { 90.0f, 1373 }, { 180.0f, 1376 }, { 270.0f, 1375 } };
    for (const auto& q : quadrants) {
        fx.source.facingDegrees = q.facing;
        const HitLog log = Hit(2308);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), "R " + std::to_string(q.quadrant) + " owner=S delay=100") << q.facing;
    }

    // Without a game mode the facing is unknown and the step is left out.
    fx.gameMode = false;
    EXPECT_EQ(Hit(2037), (HitLog { "R 1314 owner=T", "S 769", "pos 0,200,0", "T 550" }));
}

TEST_F(SkillHit, ConditionsAndTheMotionDelay)
{
    // Effect 1363 already belonging to the source holds back the whole row, including 1364, so
    // repeated hits don't stack it.
    fx.ownedRegistry = { { SkillFxRecorder::kSourceAid, 1363 } };
    EXPECT_EQ(Hit(2280), HitLog {});
    fx.ownedRegistry.clear();
    EXPECT_EQ(Hit(2280), (HitLog { "R 1363 owner=S", "R 1364 owner=S" }));

    EXPECT_EQ(Hit(2320), (HitLog { "S 886", "S 890", "wave effect\\LG_MOONSLASHER.wav", "S 58", "S 885" }));
    // A shown 890 on the source drops 886, 890 and the sound, but 58 and 885 lie outside the
    // condition and still start.
    fx.shownScripted = { { SkillFxRecorder::kSourceAid, 890 } };
    EXPECT_EQ(Hit(2320), (HitLog { "S 58", "S 885" }));
    // This replaces the source's entry, and the condition of 8435 is met by an effect on the
    // target instead.
    fx.shownScripted = { { SkillFxRecorder::kTargetAid, 460 } };
    EXPECT_EQ(Hit(8435), (HitLog { "T 466" }));

    // The factor is read from the source actor, and the resulting delay of 250 is put on all three
    // effects, also on the one without an owner.
    fx.source.motionDelayFactor = 1.5f;
    EXPECT_EQ(Hit(2288),
        (HitLog { "R 1296 owner=T delay=250", "R 1297 owner=T delay=250", "R 1324 owner=0 at=S target=T delay=250" }));

    // The fire circle's second effect follows only a first that was made.
    EXPECT_EQ(Hit(8426), (HitLog { "wave effect\\\xC8\xAD\xBF\xB0\xC1\xF8.wav", "S 24", "pos T", "T 17" }));
    // The failed launch of 24 is still logged because it was asked for. Its position message and
    // effect 17 are what go missing.
    fx.nullEffects = { 24 };
    EXPECT_EQ(Hit(8426), (HitLog { "wave effect\\\xC8\xAD\xBF\xB0\xC1\xF8.wav", "S 24" }));
    // Elsewhere a missing effect only loses its own messages.
    fx.nullEffects = { 26 };
    EXPECT_EQ(Hit(14, 2), (HitLog { "T 26" }));
}

TEST_F(SkillHit, ArrowsRainOnTheTargetsCellAndItsNeighbours)
{
    // Cells are 10 units wide, so x 14 and z 26 fall in cell (1, 2), whose centre is 15, 25. The
    // neighbours' centres are x 5, 15, 25 and z 15, 25, 35. The first arrow flies to the target
    // itself, so 15, 25 doesn't appear as a ninth point.
    fx.target.x = 14.0f;
    fx.target.z = 26.0f; // cell (1, 2)
    EXPECT_EQ(Hit(47),
        (HitLog { "arrow S>T speed=18", "arrow S>25,7,25 speed=18", "arrow S>25,7,35 speed=18",
            "arrow S>25,7,15 speed=18", "arrow S>5,7,25 speed=18", "arrow S>5,7,35 speed=18", "arrow S>5,7,15 speed=18",
            "arrow S>15,7,35 speed=18", "arrow S>15,7,15 speed=18" }));
    // Without a game mode the arrows and the own player's effect are left out, while the plain
    // sound and target effect of 271 still come.
    fx.gameMode = false;
    EXPECT_EQ(Hit(47), HitLog {});
    EXPECT_EQ(Hit(219), HitLog {}); // no own player
    EXPECT_EQ(Hit(271), (HitLog { "wave effect\\mon_아수라 패황권.wav", "T 266" }));
}

// A script describing skills 14 and 30: 14 with a wave and no effects, 30 with a registered
// and a scripted effect and an entry whose look-up fails.
constexpr const char* kSkillHitScript = R"(
asked = 0
function HaveSkillEffectInfo(id) asked = asked + 1; return id == 14 or id == 30 or id == 31 end
function GetTargetEffectWaveFileName(id) if id == 14 then return "hit.wav" end return "" end
function GetTargetEffectNum(id) if id == 14 then return 0 end if id == 31 then return 1e9 end return 3 end
function GetTargetEffectID(id, i)
    if id == 30 and i == 2 then error("broken") end
    if id == 31 then return 5 end
    return ({ 900, 0, 77 })[i]
end
)";

TEST_F(SkillHit, TheScriptsDescriptionWins)
{
    ScopedStateMainLua lua(state, kSkillHitScript);
    ASSERT_EQ(lua.Error(), "");
    // Marks 900 as a registered effect, which is why it is logged as "R" below while 77 goes out
    // as a scripted "T".
    fx.registered = { 900 };
    // The script gives 14 a sound and a count of 0, and that is the whole result: the built-in
    // row's "T 26" and "count 3" must not be added.
    EXPECT_EQ(Hit(14, 3), (HitLog { "wave hit.wav" }));
    {
        CLuaErrorBoxMute mute;
        // The count is 3 and indexes start at 1. Entry 1 gives 900, entry 2 raises an error and is
        // skipped, and entry 3 gives 77, so one broken look-up doesn't end the loop.
        EXPECT_EQ(Hit(30), (HitLog { "R 900 owner=T at=T", "T 77" }));
        // A broken count is cut to the largest number of effects one presentation shows.
        EXPECT_EQ(Hit(31).size(), static_cast<std::size_t>(CClientState::kMaxScriptEffects));
    }
    EXPECT_EQ(Hit(15), (HitLog { "S 27", "pos T" })); // not described: the built-in row

    // Skill 14 is described by the script, so an unchanged counter proves that a null source or
    // target ends the call before the script is asked.
    const int asked = state.m_luaBridge->GetGlobalNumber("asked");
    state.PlaySkillHitEffect(14, 1, nullptr, &fx.target);
    state.PlaySkillHitEffect(14, 1, &fx.source, nullptr);
    EXPECT_TRUE(fx.Take().empty());
    EXPECT_EQ(state.m_luaBridge->GetGlobalNumber("asked"), asked);
}

// Uses no fixture, so no recorder is linked. PlaySkillHitEffect has to return without one, and
// LaunchScriptTargetEffects has to report that it launched nothing.
TEST(SkillHitUnlinked, ShowsNothingWithoutALink)
{
    SetClientStateHooks({});
    CClientState state;
    SActorView actor;
    state.PlaySkillHitEffect(14, 1, &actor, &actor);
    EXPECT_FALSE(state.LaunchScriptTargetEffects(14, 1, &actor, &actor));
}

} // namespace
