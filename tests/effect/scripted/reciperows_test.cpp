// Rows of the program's recipe table that are only follows, waves, shakes and the clip step,
// run end to end: launched on a master and stepped by the world.
#include "effect/support/recipeharness.h"

#include "actor/gameactor.h"
#include "effect/scripted/recipetable.h"
#include "effect/scripted/scripteddurations.h"

#include <string>
#include <vector>

namespace {

// Adds two readers over the harness's step trace, where the index of an entry serves as the step
// number. Both scan from entry 0, so they fit a launch whose first step is the first entry. Tests
// that launch again after ResetWorld note Trace().size() beforehand and count from there instead.
class RecipeRowsTest : public RecipeHarness {
protected:
    // The waves of the trace with their steps.
    std::vector<std::pair<int, WaveRecorder::SWave>> Waves() const
    {
        std::vector<std::pair<int, WaveRecorder::SWave>> waves;
        for (std::size_t i = 0; i < Trace().size(); ++i) {
            // A step with two waves gives two pairs with the same step number, in the order the
            // trace holds them.
            for (const auto& wave : Trace()[i].waves) {
                waves.emplace_back(int(i), wave);
            }
        }
        return waves;
    }
    std::vector<int> ShakeSteps() const
    {
        std::vector<int> steps;
        for (std::size_t i = 0; i < Trace().size(); ++i) {
            for (const auto& sent : Trace()[i].messages) {
                // Other messages of the step are skipped; two shakes in one step would list that
                // step twice.
                if (sent.message == GMSG_VIEW_SHAKE) {
                    steps.push_back(int(i));
                }
            }
        }
        return steps;
    }
};

TEST(RecipeTableRows, TheProgramsTableHoldsTheWaveShakeAndClipRows)
{
    // Both ends are inclusive, so { 0, 5 } checks six ids and { 25, 25 } just one. Ids in the gaps
    // are not looked up: the test fails when a listed row goes missing, not when a new one
    // appears.
    const std::pair<int, int> filled[] = { { 0, 5 }, { 25, 25 }, { 29, 30 }, { 41, 41 }, { 49, 49 }, { 52, 52 },
        { 64, 70 }, { 75, 78 }, { 81, 81 }, { 83, 85 }, { 87, 88 }, { 90, 92 }, { 95, 97 }, { 101, 113 },
        { 120, 120 }, { 124, 124 }, { 126, 127 }, { 129, 129 }, { 131, 131 }, { 133, 136 }, { 139, 139 },
        { 141, 141 }, { 143, 158 }, { 161, 161 }, { 167, 169 }, { 180, 184 }, { 186, 194 }, { 197, 199 },
        { 204, 211 }, { 213, 214 }, { 234, 235 }, { 245, 245 }, { 251, 251 }, { 255, 258 }, { 268, 273 },
        { 305, 306 }, { 311, 311 }, { 357, 357 }, { 371, 372 }, { 390, 391 }, { 401, 401 }, { 406, 407 },
        { 440, 440 }, { 443, 443 }, { 489, 492 }, { 507, 508 }, { 563, 563 }, { 565, 569 }, { 593, 598 },
        { 603, 603 }, { 608, 609 }, { 635, 636 }, { 646, 646 }, { 649, 649 }, { 668, 668 }, { 670, 670 },
        { 677, 677 }, { 699, 699 }, { 704, 706 }, { 708, 709 }, { 717, 717 }, { 721, 721 }, { 727, 728 },
        { 731, 731 }, { 734, 734 }, { 744, 749 }, { 769, 769 }, { 771, 771 }, { 776, 776 }, { 795, 795 },
        { 926, 926 }, { 959, 960 }, { 964, 967 }, { 975, 975 }, { 987, 988 }, { 1006, 1006 }, { 1015, 1021 },
        { 1029, 1029 }, { 1031, 1031 }, { 1033, 1033 }, { 1040, 1040 }, { 1042, 1044 }, { 1046, 1050 },
        { 1055, 1055 }, { 1057, 1057 }, { 1132, 1132 } };
    for (const auto& [first, last] : filled) {
        for (int id = first; id <= last; ++id) {
            EXPECT_NE(RecipeTable().Find(id), nullptr) << id;
        }
    }
}

TEST_F(RecipeRowsTest, ClipAndWaveRowsLiveAsTheirClipsAndDurationsSay)
{
    struct SCase {
        int id;
        const char* clip; // written for the id; null: the id runs without one
        // Length given to ClipOfSteps. Where the clip's end ends the row, the life is one step
        // more: 30 gives 31 for id 112 and 20 gives 21 for id 255. Rows 136 and 704 outlive their
        // 3-step clips and run to 80 and 100.
        int clipSteps;
        int lives;
        std::vector<std::pair<int, std::string>> waves;
    };
    const SCase cases[] = {
        // Two waves; the clip's end ends it.
        { 112, "Kyrie.str", 30, 31,
            { { 0, "effect\\priest_kyrie_eleison_b.wav" }, { 15, "effect\\priest_kyrie_eleison_a.wav" } } },
        // The clip's end sets the counter to 9999 of 9999.
        { 133, "Freeze.str", 4, 5, {} },
        // The result is dropped: it lives its 80.
        { 136, "slowp.str", 3, 80, {} },
        { 565, "moonlight_1.str", 3, 4, { { 0, "effect\\h_moonlight_1.wav" } } },
        { 704, "mobile_ef02.str", 3, 100, {} },
        // Without a clip the wave still plays; 65 passes the false on, 390 drops it.
        { 65, nullptr, 0, 1, { { 0, "effect\\thief_invenom.wav" } } },
        { 390, nullptr, 0, 250, { { 0, "effect\\black_overthrust.wav" } } },
        { 255, "enc_fire.str", 20, 21, { { 10, "_enemy_hit_wind1.wav" } } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.id);
        ResetWorld();
        // Makes the step numbers below relative to this launch: entry before + 15 is reported as
        // 15, which is how the table gives it.
        const std::size_t before = Trace().size();
        if (c.clip) {
            WriteClip(c.clip, ClipOfSteps(c.clipSteps));
        }
        ASSERT_NE(Launch(c.id), nullptr);
        const int lived = StepUntilEnded();
        EXPECT_EQ(lived, c.lives);
        std::vector<std::pair<int, std::string>> waves;
        for (std::size_t i = before; i < Trace().size(); ++i) {
            for (const auto& wave : Trace()[i].waves) {
                waves.emplace_back(int(i - before), wave.name);
            }
        }
        EXPECT_EQ(waves, c.waves);
    }
}

TEST_F(RecipeRowsTest, LoopingRowsRestartTheirClipAndEndOnlyByTheirDuration)
{
    for (const auto& [id, clip] : { std::pair { 145, "ShockWave.str" }, std::pair { 926, "hunter_shockwave_blue.str" } }) {
        SCOPED_TRACE(id);
        ResetWorld();
        WriteClip(clip, ClipOfSteps(5));
        CQenEffect* effect = Launch(id);
        ASSERT_NE(effect, nullptr);
        Step(1000);
        EXPECT_TRUE(AnyEffectLeft());
        // A counter that simply ran on would stand near 1000 by now; a value below 6 shows that it
        // was wound back along with the 5-step clip.
        EXPECT_LT(effect->m_frameCount, 6);
    }
    // A clip that never finishes: the row ends at its duration.
    ResetWorld();
    // 40000 steps are more than the row's 32797, so the clip cannot finish and wind the counter
    // back before the duration is reached.
    WriteClip("ShockWave.str", ClipOfSteps(40000));
    // The loop above already used a five-step clip under this name; unloading before the launch
    // makes the longer file the one that is read.
    InstanceCResMgr().UnloadAll();
    ASSERT_NE(Launch(145), nullptr);
    // The limit has to exceed 32797, or the stepping would stop before the row's own end.
    EXPECT_EQ(StepUntilEnded(40000), GetScriptedEffectDuration(145));
    EXPECT_EQ(GetScriptedEffectDuration(145), 32797);
}

TEST_F(RecipeRowsTest, HealRowsFollowTheMasterBeforeTheirWave)
{
    for (const int id : { 204, 205, 206, 207 }) {
        SCOPED_TRACE(id);
        ResetWorld();
        ASSERT_NE(Launch(id), nullptr);
        // Moved after the launch but before the first step, so the place of the wave tells whether
        // the row followed the master before playing it. The wave does not report the master's own
        // coordinates: x 140 is expected as 40 and z 60 as 10.
        master->m_pos = { 140, 3, 60 };
        EXPECT_EQ(StepUntilEnded(), 1) << "no clip: the routine's false ends it";
        const auto& waves = Trace().back().waves;
        ASSERT_EQ(waves.size(), 1u);
        EXPECT_EQ(waves[0].name, "_heal_effect.wav");
        EXPECT_FLOAT_EQ(waves[0].x, 40);
        EXPECT_FLOAT_EQ(waves[0].y, -80);
        EXPECT_FLOAT_EQ(waves[0].z, 10);
    }
}

TEST_F(RecipeRowsTest, MeteorRowPlaysTheRoutineWithItsFiveShakes)
{
    // A 400-step clip cannot finish within the 300 steps taken, so its end plays no part in the
    // shakes and waves counted here.
    WriteClip("Lord.str", ClipOfSteps(400));
    ASSERT_NE(Launch(90), nullptr);
    Step(300);
    // Entries count from 0, so the first shake falls on the 51st step.
    EXPECT_EQ(ShakeSteps(), (std::vector<int> { 50, 100, 150, 200, 250 }));
    EXPECT_EQ(Waves().size(), 11u);
}

TEST_F(RecipeRowsTest, ShakeAndKickRows)
{
    ASSERT_NE(Launch(563), nullptr);
    Step(200);
    std::vector<int> expected;
    // Twenty shakes, at 0, 5 and so on up to 95. The stepping goes on to 200, so a row that kept
    // shaking past 95 would fail the comparison. ShakeSteps reads the whole trace and therefore
    // has to run before the next launch adds entries.
    for (int frame = 0; frame <= 95; frame += 5) {
        expected.push_back(frame);
    }
    EXPECT_EQ(ShakeSteps(), expected);

    ResetWorld();
    const std::size_t before = Trace().size();
    ASSERT_NE(Launch(769), nullptr);
    Step(200);
    std::vector<std::pair<int, float>> kicks;
    for (std::size_t i = before; i < Trace().size(); ++i) {
        for (const auto& wave : Trace()[i].waves) {
            EXPECT_EQ(wave.name, "effect\\T_날라차기.wav");
            EXPECT_FLOAT_EQ(wave.x, 0);
            EXPECT_FLOAT_EQ(wave.z, 0);
            kicks.emplace_back(int(i - before), wave.y);
        }
    }
    // The waves come 15 steps apart and drop by 15, except for the last, which is at -50 where
    // another full drop would give -60.
    EXPECT_EQ(kicks, (std::vector<std::pair<int, float>> { { 5, 0 }, { 20, -15 }, { 35, -30 }, { 50, -45 }, { 65, -50 } }));
}

TEST_F(RecipeRowsTest, ClipOffsetRowsAnchorTheClipAtTheirHeight)
{
    D3DTLVERTEX projected;
    // Projected once for the whole table, which holds only while the view and the master's place
    // stay the same from case to case. The anchor must match this point in x and differ from it in
    // y by dy alone.
    g_Renderer->ProjectVertex(kMasterPos.data(), view.ViewMatrix(), projected);
    struct SCase {
        int id;
        const char* clip;
        bool itemMaster;
        float dy; // 1057's actor offset is added below
    };
    const SCase cases[] = {
        { 1040, "gc_darkcrow.str", false, 40 },
        { 1048, "WL_TELEKINESIS_INTENSE.str", false, 0 },
        { 1050, "NC_MAGMA_ERUPTION.str", false, -25 },
        { 1057, "AB_OFFERTORIUM_ring.str", true, -5 },
        { 1057, "AB_OFFERTORIUM_ring.str", false, -5 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.id);
        ResetWorld();
        float dy = c.dy;
        if (c.itemMaster) {
            // Row 1057 runs on both kinds of master: on an item the plain -5 is expected, on a
            // riding actor -5 less its mount height.
            UseItemMaster();
        } else if (auto* actor = dynamic_cast<CGameActor*>(master); actor && c.id == 1057) {
            actor->SetRiding(1);
            const int mountHeight = actor->GetMountHeightOffsetInt();
            // With a height of 0 the actor case would expect the same -5 as the item case, and
            // nothing would show that the offset is applied.
            EXPECT_NE(mountHeight, 0);
            dy -= float(mountHeight);
        }
        WriteClip(c.clip, ClipOfSteps(10));
        CQenEffect* effect = Launch(c.id);
        ASSERT_NE(effect, nullptr);
        Step();
        EXPECT_FLOAT_EQ(effect->m_strAnchor[0], projected.x);
        EXPECT_FLOAT_EQ(effect->m_strAnchor[1], projected.y + dy);
    }
}

TEST_F(RecipeRowsTest, GroupTwoStepKeepsEmptyAndNothingIdsAndEndsOnARowsFalse)
{
    // Id 357 is among those looked up in the table test above, 300 is not. Both must still be
    // alive after 50 steps.
    for (const int id : { 357, 300 }) {
        ResetWorld();
        ASSERT_NE(Launch(id), nullptr) << id;
        Step(50);
        EXPECT_TRUE(AnyEffectLeft()) << id;
    }
    ResetWorld();
    ASSERT_NE(Launch(305), nullptr);
    // Here the row's false is passed on, so the effect ends on its first step. That step is then
    // the last entry of the trace, the one the wave checks below read.
    EXPECT_EQ(StepUntilEnded(), 1);
    ASSERT_EQ(Trace().back().waves.size(), 1u);
    EXPECT_EQ(Trace().back().waves[0].name, "effect\\p_success.wav");
}

} // namespace
