/*
 * Pins the begin effect and motion the state picks for a skill, and the effects it launches from
 * script descriptions. Looks come from fixed tables, which the Lua script below can override for
 * the begin effect; launched effects go to a recorder that writes one line per action. Each test
 * compares the returned pair or the recorded lines, and taking the lines empties the log for the
 * next step. The recorder is reached through the hooks, so it must stay alive as long as they are
 * set.
 */
#include "skillfxrecorder.h"
#include "support/statelua.h"

#include "gamedata/luabridge.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "state/skilllookrow.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using CastLog = std::vector<std::string>;

// Begin effects the script gives: 13 answers 12 only when `scripted12` is set, 3004 and
// 3006 answer 700.
constexpr const char* kSkillCastScript = R"(
scripted12 = false
local begin = { [3004] = 700, [3006] = 700 }
function HaveSkillEffectInfo(id)
    if id == 13 then return scripted12 end
    return begin[id] ~= nil or id >= 40 and id <= 45
end
function GetBeginEffectID(id) if id == 13 then return 12 end return begin[id] or -1 end
function GetEffectWaveFileName(id) if id == 40 then return "use.wav" end return "" end
function GetEffectNum(id) return 3 end
function GetEffectID(id, i) return ({ 900, 77, -1 })[i] end
function IsOnTarget(id) return id == 41 end
function GetGroundEffectNum(id) if id == 43 then error("broken") end return 3 end
function GetGroundEffectID(id, i) return ({ 900, 1200, 5000 })[i] end
)";

// The recorder and the state come before the Lua holder, which is built on the state. The hooks
// keep a plain pointer to the recorder, so TearDown clears them before the members are destroyed.
class SkillCast : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A script that fails to load ends the test here, before its body runs with half the
        // functions.
        ASSERT_EQ(m_lua.Error(), "");
        SClientStateHooks hooks;
        hooks.skillFx = &fx;
        SetClientStateHooks(hooks);
    }
    void TearDown() override { SetClientStateHooks({}); }

    // Turns the two out parameters into one pair, effect first and motion second, so a case
    // compares in one line.
    std::pair<int, int> Cast(int skillId, int property = 0, int job = 0)
    {
        int begin = 0;
        int motion = 0;
        state.GetSkillCastInfo(skillId, begin, motion, property, job);
        return { begin, motion };
    }
    std::pair<int, int> Use(int skillId)
    {
        int begin = 0;
        int motion = 0;
        state.GetSkillMotionInfo(skillId, begin, motion);
        return { begin, motion };
    }

    SkillFxRecorder fx;
    CClientState state;
    ScopedStateMainLua m_lua { state, kSkillCastScript };
};

TEST_F(SkillCast, CastLooks)
{
    // The totals are fixed on purpose: adding or removing ids in either table means changing these
    // numbers too.
    EXPECT_EQ(SkillCastLookCount(), 619);
    EXPECT_EQ(SkillUseLookCount(), 694);
    const struct {
        int skill;
        int property;
        int job;
        std::pair<int, int> look;
    } cases[] = {
        { 13, 3, 0, { 55, 8 } }, // the generic casting effect's variants
        { 13, 1, 0, { 54, 8 } }, { 13, 6, 0, { 58, 8 } }, { 13, 0, 0, { 12, 8 } }, { 13, 7, 0, { 12, 8 } },
        { 45, 0, 0, { 43, 8 } }, { 47, 0, 0, { -1, 18 } }, { 57, 0, 0, { 144, 2 } }, { 120, 0, 0, { 16, 5 } },
        { 271, 0, 4015, { 328, 8 } }, { 271, 0, 4016, { 510, 8 } },
        { 3006, 0, 0, { 700, 36 } }, // the script's begin effect, the fixed motion
        { 3013, 0, 0, { 16, 37 } }, { 1, 0, 0, { 16, 8 } }, // no row
    };
    // Skill 13 shows the order of the choices: its effect is 12, and a property of 1, 3 or 6
    // replaces that with 54, 55 or 58, while 0 and 7 keep it. Skill 271 depends on the job
    // instead, 328 for 4015 and 510 for 4016.
    for (const auto& c : cases) {
        EXPECT_EQ(Cast(c.skill, c.property, c.job), c.look) << c.skill << " " << c.property << " " << c.job;
    }
    // None of the looks above plays a sound.
    EXPECT_TRUE(fx.Take().empty());

    // A 12 that the script gives takes no variant.
    luaL_dostring(state.m_luaBridge->GetState(), "scripted12 = true");
    EXPECT_EQ(Cast(13, 3), std::make_pair(12, 8));

    EXPECT_EQ(Cast(2222), std::make_pair(1260, 7));
    state.m_mapSession.alternateEffect = 1;
    EXPECT_EQ(Cast(2223), std::make_pair(1430, 7));
    EXPECT_EQ(Cast(2229), std::make_pair(1430, 7));
    state.m_mapSession.alternateEffect = 0;
    // One sound for each of the three calls, whichever effect was chosen.
    EXPECT_EQ(fx.Take(), (CastLog { "wave effect\\EF_BeginSpell.wav", "wave effect\\EF_BeginSpell.wav",
                             "wave effect\\EF_BeginSpell.wav" }));
    EXPECT_EQ(Cast(2431), std::make_pair(843, 16));
    EXPECT_EQ(fx.Take(), (CastLog { "wave effect\\레라드의이슬.wav" }));
}

TEST_F(SkillCast, UseLooks)
{
    // A skill without a row, such as 1, gets motion 7 here, where the cast look gives 8.
    const struct {
        int skill;
        std::pair<int, int> look;
    } cases[] = {
        { 1, { 16, 7 } },
        { 2270, { 548, 44 } },
        { 2520, { 548, -1 } },
        { 13, { 12, 7 } }, // no property step here
        { 3004, { 700, 9 } },
        { 3021, { -1, 37 } }, // its row leaves the fixed motion
        { 8009, { -1, 7 } },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Use(c.skill), c.look) << c.skill;
    }
}

// Needs no state, so it runs without the fixture.
TEST(SkillLookTables, EachIdFindsTheRunThatHoldsIt)
{
    const auto check = [](const SSkillLookRow* (*find)(int), int count) {
        int found = 0;
        // Counts the ids that find a row and compares with the table's total, which therefore
        // counts ids, not rows: a run from 10 to 12 counts three. The sum fails if a run reaches
        // past the ends of this sweep.
        for (int id = -10; id <= 70000; ++id) {
            if (const SSkillLookRow* row = find(id)) {
                ++found;
                EXPECT_TRUE(row->first <= id && id <= row->last) << id;
            }
        }
        EXPECT_EQ(found, count);
    };
    check(FindSkillCastLook, SkillCastLookCount());
    check(FindSkillUseLook, SkillUseLookCount());
}

TEST_F(SkillCast, ScriptedUse)
{
    // The script names 900, 77 and -1 for each skill. 900 is registered and goes to the registry,
    // 77 is launched on the caster, and -1 launches nothing.
    fx.registered = { 900 };
    EXPECT_TRUE(state.LaunchScriptSkillEffects(40, 0, &fx.source, &fx.target));
    EXPECT_EQ(fx.Take(), (CastLog { "wave use.wav", "R 900 owner=S at=S target=T", "S 77" }));
    EXPECT_TRUE(state.LaunchScriptSkillEffects(41, 0, &fx.source, &fx.target));
    EXPECT_EQ(fx.Take(), (CastLog { "R 900 owner=S at=S target=T", "S 77", "pos T" }));
    // Without a caster only the registered effects stand; a target that is the owner is none.
    EXPECT_TRUE(state.LaunchScriptSkillEffects(41, 0, nullptr, &fx.target));
    EXPECT_EQ(fx.Take(), (CastLog { "R 900 owner=0 target=T" }));
    EXPECT_TRUE(state.LaunchScriptSkillEffects(42, 0, &fx.source, &fx.source));
    EXPECT_EQ(fx.Take(), (CastLog { "R 900 owner=S at=S", "S 77" }));
    fx.nullEffects = { 77 };
    EXPECT_TRUE(state.LaunchScriptSkillEffects(41, 0, &fx.source, &fx.target));
    // The launch of 77 is still recorded, but it gave no handle, so no position follows it.
    EXPECT_EQ(fx.Take(), (CastLog { "R 900 owner=S at=S target=T", "S 77" }));
    // HaveSkillEffectInfo denies 39, and false tells the caller that nothing was described.
    EXPECT_FALSE(state.LaunchScriptSkillEffects(39, 0, &fx.source, &fx.target));
}

TEST_F(SkillCast, ScriptedGroundPlacement)
{
    fx.registered = { 900 };
    // Effect 1200 gets 30 + 10 = 40 frames.
    fx.frames = { { 1200, 30 } };
    const SFxPosition ground { 10.0f, 0.0f, 20.0f };
    EXPECT_TRUE(state.LaunchScriptGroundEffects(44, ground));
    // An id the duration table does not hold lasts the ten extra frames only.
    EXPECT_EQ(fx.Take(),
        (CastLog { "R 900 owner=0 at=10,0,20", "dummy 1200 at=10,0,20 frames=40", "dummy 5000 at=10,0,20 frames=10" }));
    {
        // The script raises an error for 43 on purpose; this keeps its box from showing.
        CLuaErrorBoxMute mute;
        EXPECT_TRUE(state.LaunchScriptGroundEffects(43, ground)); // a failed count still counts as described
    }
    EXPECT_TRUE(fx.Take().empty());
    EXPECT_FALSE(state.LaunchScriptGroundEffects(39, ground));

    // Without the link nothing can be launched, so even skills the script describes answer false.
    SetClientStateHooks({});
    EXPECT_FALSE(state.LaunchScriptGroundEffects(44, ground));
    EXPECT_FALSE(state.LaunchScriptSkillEffects(40, 0, &fx.source, &fx.target));
}

} // namespace
