/*
 * Checks scripted effects from their id tables up to their end: durations and clip names, binding
 * to a master, messages, links to primitives, dispatch through recipe rows, and the rolling
 * cutter. Most behaviour is driven by launching an effect through the fixture and calling
 * OnProcess on it, with m_host.stepsThisFrame saying how many logic steps the frame has. Tests
 * that need a known recipe add rows to the fixture's m_table, which stands in for the program's
 * table. Master, effect and primitive point at one another, so the order in which they are removed
 * matters. The host's world, the table override and the object factory are shared state, and a
 * test that changes one puts it back or clears it.
 */
#include "qeneffectfixture.h"

#include "3dlib/matrix.h"
#include "actor/actorrecords.h"
#include "effect/primitives/effectprim.h"
#include "effect/scripted/rollingcutterqeneffect.h"
#include "effect/scripted/scriptedclips.h"
#include "effect/scripted/scripteddurations.h"
#include "effect/support/scopedeffectrandom.h"
#include "effect/support/waverecorder.h"
#include "state/clientstate.h"
#include "world/worldobjectfactory.h"

#include <cmath>
#include <cstddef>
#include <map>
#include <string>

namespace {

TEST(ScriptedEffectTables, DurationsIncludingTheFilledHoleAndTheListedTallies)
{
    // Ids with a listed duration stand beside ids that give 0, among them -1 and 1700, which must
    // be answered without reading outside the table.
    const std::pair<int, int> cases[] = { { 161, 0 }, { 184, 0 }, { 198, 0 }, { 164, 999999999 }, { 145, 32797 },
        { 1059, 350 }, { 1657, 9999 }, { 1700, 0 }, { -1, 0 }, { 1200, 1200 }, { 511, 100 } };
    for (const auto& [id, frames] : cases) {
        EXPECT_EQ(GetScriptedEffectDuration(id), frames) << id;
    }
    std::map<int, int> tally;
    for (int id = 0; id < kScriptedEffectIdCount; ++id) {
        ++tally[GetScriptedEffectDuration(id)];
    }
    EXPECT_EQ(tally[29999], 40);
    EXPECT_EQ(tally[99999], 19);
    EXPECT_EQ(tally[999999], 9);
    EXPECT_EQ(tally[9999999], 1);
    EXPECT_EQ(tally[999999999], 1);
    // The three zeros are 161, 184 and 198 from the cases above, so the 0 for 1700 comes from
    // lying past the last id and not from a row. A new row with duration 0 changes this tally.
    EXPECT_EQ(tally[0], 3);
}

TEST(ScriptedEffectTables, ClipNamesSimplifiedAndNumbered)
{
    EXPECT_EQ(GetScriptedEffectClip(112, false), "Kyrie.str");
    EXPECT_EQ(GetScriptedEffectClip(112, true), "kyrie_min.str");
    EXPECT_EQ(GetScriptedEffectClip(13, true), "SafetyWall.str"); // no simplified clip
    EXPECT_EQ(GetScriptedEffectClip(0, false), "");
    // The values are handed out in order, one per numbered clip: 0 gives Firewall1, 1 gives
    // Firewall2 and 7 is left for the bubble. A lookup that drew an extra number would shift the
    // names after it.
    ScopedEffectRandom random({ 0, 1, 7 });
    EXPECT_EQ(GetScriptedEffectClip(25, false), "Firewall1.str");
    EXPECT_EQ(GetScriptedEffectClip(25, false), "Firewall2.str");
    EXPECT_EQ(GetScriptedEffectClip(109, false), "Bubble4.str"); // 7 % 4 + 1
    EXPECT_EQ(GetScriptedEffectRepeatMax(1021), 10);
    EXPECT_EQ(GetScriptedEffectRepeatMax(1057), 9999);
    EXPECT_EQ(GetScriptedEffectRepeatMax(112), 0);
}

TEST(ScriptedEffectTables, TransformPointIsTheRowVectorTimesTheMatrix)
{
    // A translation by (1, 2, 3) takes (4, 5, 6) to (5, 7, 9), which holds only if the offset sits
    // where a row vector picks it up.
    CMatrix m;
    m.MakeTranslation(1, 2, 3);
    std::array<float, 3> out {};
    TransformPoint(out, { 4, 5, 6 }, m);
    EXPECT_FLOAT_EQ(out[0], 5);
    EXPECT_FLOAT_EQ(out[1], 7);
    EXPECT_FLOAT_EQ(out[2], 9);
    m.MakeYRotation(float(M_PI / 2));
    TransformPoint(out, { 1, 0, 0 }, m);
    const std::array<float, 3> expected = m.Apply(std::array<float, 3> { 1, 0, 0 }.data());
    EXPECT_NEAR(out[0], expected[0], 1e-6);
    EXPECT_NEAR(out[2], expected[2], 1e-6);
    // Only the size is checked, as the direction of the quarter turn is already compared with
    // CMatrix::Apply.
    EXPECT_NEAR(std::abs(out[2]), 1, 1e-5);
}

class QenEffectTest : public QenEffectFixture { };

TEST_F(QenEffectTest, InitBindsTheMasterDurationAndVector)
{
    m_master->m_pos = { 1, 2, 3 };
    m_master->m_dirAngle = 45;
    // Position and angle are taken from the master at launch, the duration from the id table. Id
    // 164 brings no clip, so m_strRes stays null, and -1 in the colour override means that no
    // colour was set.
    CQenEffect* effect = Launch(164, { 10, 0, 5 });
    EXPECT_EQ(effect->m_effectId, 164);
    EXPECT_EQ(effect->m_pos, (std::array<float, 3> { 1, 2, 3 }));
    EXPECT_FLOAT_EQ(effect->m_angle, 45);
    EXPECT_EQ(effect->GetDuration(), 999999999);
    EXPECT_EQ(effect->m_launchVec, (std::array<float, 3> { 10, 0, 5 }));
    EXPECT_EQ(effect->m_strRes, nullptr);
    EXPECT_EQ(effect->m_colorOverride, (std::array<int, 4> { -1, -1, -1, -1 }));
    EXPECT_EQ(effect->m_repeatCount, 1);
    EXPECT_EQ(Launch(1021)->m_strRepeatMax, 10);
}

TEST_F(QenEffectTest, MessageTable)
{
    // Messages carry these as addresses inside integer arguments, so the record and both arrays
    // have to outlive the SendMsg calls below.
    SEffectTargetRecord record { { 1, 2, 3 }, { 0, 70000, 0 } };
    const float vector[3] = { 7, 8, 9 };
    const float nanParams[4] = { NAN, 2, INFINITY, 4 };
    struct SCase {
        const char* name;
        int message;
        std::intptr_t v1, v2, v3;
        void (*check)(const CQenEffect&);
    };
    // For AMSG_EFFECT_VALUE the first argument decides the meaning: 0xffff applies the preset
    // named by the second argument, 0xfffe sets a marker, and other values are a level held within
    // 0 to 50. The third argument is a number for preset 243 but the address of three floats for
    // 1058.
    const SCase cases[] = {
        { "level capped", AMSG_EFFECT_VALUE, 60, 0, 0, [](const CQenEffect& e) { EXPECT_EQ(e.m_level, 50); } },
        { "level kept", AMSG_EFFECT_VALUE, 7, 0, 0, [](const CQenEffect& e) { EXPECT_EQ(e.m_level, 7); } },
        { "level floored", AMSG_EFFECT_VALUE, -5, 0, 0, [](const CQenEffect& e) { EXPECT_EQ(e.m_level, 0); } },
        { "preset 243", AMSG_EFFECT_VALUE, 0xffff, 243, 500,
            [](const CQenEffect& e) {
                EXPECT_EQ(e.m_pos, (std::array<float, 3> { 250, 250, 250 }));
                EXPECT_EQ(e.m_duration, 500);
            } },
        { "preset 1058", AMSG_EFFECT_VALUE, 0xffff, 1058, ToArg(vector),
            [](const CQenEffect& e) {
                EXPECT_EQ(e.m_launchVec, (std::array<float, 3> { 7, 8, 9 }));
                EXPECT_EQ(e.m_duration, 20);
            } },
        { "marker 130", AMSG_EFFECT_VALUE, 0xfffe, 130, 0,
            [](const CQenEffect& e) { EXPECT_EQ(e.m_pos, (std::array<float, 3> { -2, -2, -2 })); } },
        { "colour keeps blend", AMSG_COLOR_SET, 10, 20, 30,
            [](const CQenEffect& e) { EXPECT_EQ(e.m_colorOverride, (std::array<int, 4> { 10, 20, 30, -1 })); } },
        { "params not finite", AMSG_EFFECT_PARAMS, ToArg(nanParams), 0, 0,
            [](const CQenEffect& e) { EXPECT_EQ(e.m_msgParam, (std::array<float, 4> { 0, 2, 0, 4 })); } },
        { "target record", AMSG_EFFECT_START, ToArg(&record), ToArg(vector), 0,
            [](const CQenEffect& e) {
                EXPECT_EQ(e.m_launchVec, (std::array<float, 3> { 1, 2, 3 }));
                EXPECT_EQ(e.m_launchAid, (std::array<std::uint32_t, 3> { 0, 70000, 0 }));
                EXPECT_EQ(e.m_vecB, (std::array<float, 3> { 7, 8, 9 }));
                // 70000 does not fit into 16 bits, so the id has to come through the record and
                // back at full width.
                EXPECT_EQ(e.TrackedPointId(1), 70000u);
            } },
        { "duration", AMSG_HELD_EFFECT_VALUE, 77, 0, 0, [](const CQenEffect& e) { EXPECT_EQ(e.GetDuration(), 77); } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh effect per case, so that no message sees what an earlier one left behind.
        CQenEffect* effect = Launch(5);
        effect->SendMsg(nullptr, c.message, c.v1, c.v2, c.v3, 0);
        c.check(*effect);
    }

    // Unknown messages and null pointers change nothing.
    CQenEffect* effect = Launch(5);
    const std::array<float, 3> pos = effect->m_pos;
    for (const int message : { AMSG_STOP_ATTACK, AMSG_KNOCKBACK, AMSG_EFFECT_START, AMSG_EFFECT_PARAMS }) {
        effect->SendMsg(nullptr, message, 0, 0, 0, 0);
    }
    // With a null vector the preset is dropped as a whole: the duration keeps the 50 of effect 5
    // and does not become the preset's 20.
    effect->SendMsg(nullptr, AMSG_EFFECT_VALUE, 0xffff, 1058, 0, 0);
    EXPECT_EQ(effect->m_pos, pos);
    EXPECT_EQ(effect->m_launchVec, (std::array<float, 3> {}));
    EXPECT_EQ(effect->m_duration, 50);
    EXPECT_EQ(effect->m_msgParam, (std::array<float, 4> {}));
}

// Each row ends one side of a link first; ASan catches a dangling pointer.
TEST_F(QenEffectTest, LinksBetweenMasterEffectAndPrimitives)
{
    // Removing an object frees it, so whichever side goes first has to clear the pointers held by
    // the other. The primitives are objects of the world themselves and outlive both their effect
    // and its master.
    enum class End { Master, Primitive, DetachAll, ForwardAfterDeath };
    for (const End end : { End::Master, End::Primitive, End::DetachAll, End::ForwardAfterDeath }) {
        SCOPED_TRACE(int(end));
        CQenEffect* effect = Launch(5);
        CEffectPrim* first = effect->LaunchEffectPrim(17, 0, 0, 0);
        CEffectPrim* second = effect->LaunchEffectPrim(18, 0, 1, 0);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(effect->m_curPrim, second);
        EXPECT_EQ(effect->m_primList.size(), 2u);
        switch (end) {
        case End::Master:
            m_world->RemoveObject(m_master);
            m_master = nullptr;
            EXPECT_EQ(effect->Master(), nullptr);
            // An effect that has lost its master ends at its next step.
            EXPECT_FALSE(effect->OnProcess());
            m_world->RemoveObject(effect);
            EXPECT_EQ(first->Master(), nullptr);
            EXPECT_EQ(second->Master(), nullptr);
            m_master = static_cast<CGameActor*>(m_world->AddActor(std::make_unique<StillActor>()));
            break;
        case End::Primitive:
            m_world->RemoveObject(second);
            EXPECT_EQ(effect->m_primList, (std::vector<CEffectPrim*> { first }));
            // The current primitive becomes null when it dies; it does not fall back to the first
            // one, although that is still listed.
            EXPECT_EQ(effect->m_curPrim, nullptr);
            m_world->RemoveObject(effect);
            EXPECT_EQ(first->Master(), nullptr);
            // The link to the master is cleared from the effect's side as well, or the master
            // would keep a pointer to a freed effect.
            EXPECT_TRUE(m_master->m_effects.empty());
            break;
        case End::DetachAll:
            // A first argument of 1 lets all primitives go at once, whereas the last case passes 0
            // and a sender to release just that one.
            effect->SendMsg(nullptr, AMSG_PRIM_DETACH, 1, 0, 0, 0);
            EXPECT_TRUE(effect->m_primList.empty());
            EXPECT_EQ(effect->m_curPrim, nullptr);
            EXPECT_EQ(first->Master(), nullptr);
            EXPECT_EQ(second->Master(), nullptr);
            m_world->RemoveObject(effect);
            break;
        case End::ForwardAfterDeath:
            m_world->RemoveObject(second);
            // The current primitive is gone, so this forward has no receiver and must be dropped.
            // Once first is made current by hand, the second forward delivers its value 4 as the
            // launch state.
            effect->SendMsg(nullptr, AMSG_EFFECT_FORWARD, 735, 4, 0, 0);
            effect->m_curPrim = first;
            effect->SendMsg(nullptr, AMSG_EFFECT_FORWARD, 736, 4, 0, 0);
            EXPECT_EQ(first->m_launchState, 4);
            effect->SendMsg(first, AMSG_PRIM_DETACH, 0, 0, 0, 0);
            EXPECT_TRUE(effect->m_primList.empty());
            EXPECT_EQ(first->Master(), nullptr) << "the living sender forgets its master";
            m_world->RemoveObject(effect);
            break;
        }
        // Frees the primitives still alive and the master with them, so a new master is needed for
        // the next round and for the teardown.
        m_world->ClearObjects();
        m_master = static_cast<CGameActor*>(m_world->AddActor(std::make_unique<StillActor>()));
    }
}

TEST_F(QenEffectTest, NoWorldLaunchesNoPrimitive)
{
    CQenEffect* effect = Launch(5);
    m_host.world = nullptr;
    EXPECT_EQ(effect->LaunchEffectPrim(17, 0, 0, 0), nullptr);
    EXPECT_TRUE(effect->m_primList.empty());
    // Put back so that the rest of the fixture finds its world again.
    m_host.world = m_world.get();
}

TEST_F(QenEffectTest, PrimitivesAreRefusedWhileTheMostAreAlive)
{
    CQenEffect* effect = Launch(5);
    std::size_t launched = 0;
    // The bound lets one launch more than allowed through, so a missing limit shows as a wrong
    // count and not as an endless loop. LiveCount covers all living primitives, while the list is
    // compared with the launches made here.
    while (launched <= kMaxLivePrimitives && effect->LaunchEffectPrim(17, 0, 0, 0)) {
        ++launched;
    }
    EXPECT_EQ(CEffectPrim::LiveCount(), kMaxLivePrimitives);
    EXPECT_EQ(effect->m_primList.size(), launched);
    CEffectPrim* last = effect->m_curPrim;
    ASSERT_NE(last, nullptr);

    // Deleting one primitive frees its place at once, so the very next launch succeeds.
    m_world->RemoveObject(last);
    CEffectPrim* again = effect->LaunchEffectPrim(18, 0, 0, 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->m_kind, 18);
    EXPECT_EQ(effect->m_primList.back(), again);
}

TEST_F(QenEffectTest, AnObjectAppendedDuringTheStepWalkIsSteppedInTheSameWalk)
{
    // The recipe adds its primitive while the world is walking its objects. A counter of 1 after a
    // single OnProcess shows that the walk reached the new object; the duration of 100 keeps it
    // from ending first.
    const SRecipeRow rows[] = { { 5, 5, [](CQenEffect& e) {
                                     if (e.m_frameCount == 0) {
                                         e.LaunchEffectPrim(17, 0, 0, 0)->m_duration = 100;
                                     }
                                     return true;
                                 } } };
    m_table.Add(rows);
    CQenEffect* effect = Launch(5);
    m_world->OnProcess();
    ASSERT_EQ(effect->m_primList.size(), 1u);
    EXPECT_EQ(effect->m_primList[0]->m_counter, 1);
}

TEST_F(QenEffectTest, DispatchGateFlagsGroupsAndEnd)
{
    // Static because the recipes are lambdas without captures, the only kind that converts to a
    // plain function pointer. It is cleared first, as a repeated run would find the old entries.
    static std::vector<std::string> s_ran;
    s_ran.clear();
    const SRecipeRow rows[] = {
        { 5, 5, [](CQenEffect&) { s_ran.push_back("own"); return true; } },
        { 25, 25, [](CQenEffect&) { s_ran.push_back("always"); return true; } },
        { 300, 373, [](CQenEffect&) { s_ran.push_back("group2"); return true; } },
        { 1000, 1000, [](CQenEffect&) { s_ran.push_back("group3"); return false; } },
        { 1657, 1657, [](CQenEffect&) { s_ran.push_back("1657"); return true; } },
    };
    m_table.Add(rows);

    // Two logic steps and then a frame without one.
    CQenEffect* gated = Launch(5);
    CQenEffect* always = Launch(25);
    // Effect 5 is skipped on the frame without a logic step and counts 2, while effect 25 runs on
    // such frames too and counts 3.
    for (const int steps : { 1, 1, 0 }) {
        m_host.stepsThisFrame = steps;
        EXPECT_TRUE(gated->OnProcess());
        EXPECT_TRUE(always->OnProcess());
    }
    EXPECT_EQ(gated->m_frameCount, 2);
    EXPECT_EQ(always->m_frameCount, 3);

    // The owner's flags are cleared by a logic step only.
    m_master->m_renderFlags = 0x10;
    m_master->m_drawnOnce = 1;
    // The loop above ended with 0 logic steps, so this is a draw-only call and the flags must
    // survive it.
    always->OnProcess();
    EXPECT_EQ(m_master->m_renderFlags, 0x10u);
    m_host.stepsThisFrame = 1;
    always->OnProcess();
    EXPECT_EQ(m_master->m_renderFlags, 0u);
    EXPECT_EQ(m_master->m_drawnOnce, 0);

    struct SCase {
        int id;
        int duration;
        int lived;
        const char* ran;
    };
    // The call that ends an effect is counted and still runs its recipe, so durations 1 and 0 both
    // give one call. Id 330 is found through the range 300 to 373, and 1700 has no row, so it ends
    // on its first call with nothing run. One logic step per frame is still set from above, which
    // id 5 needs.
    const SCase cases[] = { { 5, 1, 1, "own" }, { 5, 0, 1, "own" }, { 330, 3, 3, "group2" },
        { 1000, 50, 1, "group3" }, { 1657, 2, 2, "1657" }, { 1700, 0, 1, nullptr } };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.id);
        s_ran.clear();
        CQenEffect* effect = Launch(c.id);
        effect->SetDuration(c.duration);
        EXPECT_EQ(CallsLived(*effect), c.lived);
        EXPECT_EQ(s_ran.size(), c.ran ? std::size_t(c.lived) : 0u);
        if (c.ran) {
            EXPECT_EQ(s_ran[0], c.ran);
        }
        if (c.id == 1000) {
            EXPECT_EQ(effect->m_frameCount, 0); // a false recipe ends without a counter step
        }
    }
}

TEST_F(QenEffectTest, InvalidIdsEndAtOnceWithOneDeferredBoxPerRun)
{
    SetRecipeTableOverride(nullptr); // the program's table
    CQenEffect* first = Launch(19);
    CQenEffect* second = Launch(19);
    CQenEffect* other = Launch(243);
    EXPECT_FALSE(first->OnProcess());
    EXPECT_FALSE(second->OnProcess());
    EXPECT_FALSE(other->OnProcess());
    std::vector<std::string> shown;
    // The steps only record the ids and the text appears on draining. Id 19 was stepped twice but
    // is listed once.
    g_invalidEffectReport.Drain([&](std::string_view text) { shown.emplace_back(text); });
    EXPECT_EQ(shown, (std::vector<std::string> { "Invalid Effect Id 19", "Invalid Effect Id 243" }));
    // A map change does not forget which ids were reported, so the third effect 19 ends without a
    // new text.
    g_invalidEffectReport.OnMapChange();
    EXPECT_FALSE(Launch(19)->OnProcess());
    shown.clear();
    g_invalidEffectReport.Drain([&](std::string_view text) { shown.emplace_back(text); });
    EXPECT_TRUE(shown.empty());
    SetRecipeTableOverride(&m_table);
}

TEST_F(QenEffectTest, RollingCutterSpinsSixtyCallsAndTheLastRestoresTheFacing)
{
    WaveRecorder waves;
    SWorldObjectFactory objects;
    // The factory is needed for this one CreatePlayer call and is emptied straight after it, so
    // that later tests do not build their player from it.
    objects.createPlayer = [] { return std::make_unique<StillActor>(); };
    SetWorldObjectFactory(objects);
    m_world->CreatePlayer();
    SetWorldObjectFactory({});
    m_master->m_dirAngle = 350;
    // As the skill row's starter keeps them for two cutters.
    m_master->m_instantVar.SetValue(0, 350000);
    // Slot 0 holds the facing to return to in thousandths, 350000 for 350 degrees, and slot 1 the
    // number of cutters still running.
    m_master->m_instantVar.SetValue(1, 2);
    auto* first = Launch<CRollingCutterQenEffect>(837);
    auto* second = Launch<CRollingCutterQenEffect>(837);
    // Must have no effect: the cutter still lives 1 + 59 = 60 calls.
    first->SetDuration(5);
    m_host.stepsThisFrame = 0; // draw-only frames count as well
    EXPECT_TRUE(first->OnProcess());
    EXPECT_FLOAT_EQ(m_master->m_dirAngle, 2); // 350 + 12 wraps
    ASSERT_EQ(waves.waves.size(), 1u);
    EXPECT_EQ(waves.waves[0].name, "effect\\EF_BeginSpell.wav");
    EXPECT_FLOAT_EQ(waves.waves[0].y, -100);
    EXPECT_EQ(CallsLived(*first), 59);
    // The sound belongs to the first call alone; the 59 calls after it add no wave.
    EXPECT_EQ(waves.waves.size(), 1u);
    EXPECT_EQ(m_master->m_instantVar.Get(1), 1);
    // A facing unlike the stored one, so that the final 350 can only come from slot 0. The first
    // cutter merely lowered the count to 1; the second brings it to 0 and restores the facing.
    m_master->m_dirAngle = 100;
    EXPECT_EQ(CallsLived(*second), 60);
    EXPECT_EQ(m_master->m_instantVar.Get(1), 0);
    EXPECT_FLOAT_EQ(m_master->m_dirAngle, 350);
}

} // namespace
