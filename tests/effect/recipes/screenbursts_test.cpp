// The screen-space bursts, the spike recipes and the converging copies: the anchor kept on
// the master's screen point, the rays' and shards' numbers, the shakes, the line toward a
// target and where the copies land.
#include "routinefixture.h"

#include "actor/hallupc.h"
#include "effect/recipes/flashrays.h"
#include "effect/recipes/hallucinationcopies.h"
#include "effect/recipes/particlesprays.h"
#include "effect/recipes/screenbursts.h"
#include "effect/recipes/spikes.h"
#include "effect/support/scopedeffectrandom.h"

#include <cmath>
#include <vector>

namespace {

class ScreenBurstsTest : public RoutineFixture {
protected:
    // Computes the expected anchor from the master's position at the moment of the call, with the
    // fixture's own view. It must therefore be called after the master has moved, not before.
    std::array<float, 2> ProjectedMaster() const
    {
        D3DTLVERTEX projected;
        g_Renderer->ProjectVertex(master->m_pos.data(), view.ViewMatrix(), projected);
        return { projected.x, projected.y };
    }
};

// Each routine is called on frames 3, 4 and 5: the anchor must be set on a frame other than the
// first, follow a move of the master, and stay put while the host has no view.
TEST_F(ScreenBurstsTest, EveryScreenRoutineFollowsTheMasterOnTheScreen)
{
    const std::vector<void (*)(CQenEffect&)> routines { recipe::ProcessBash, recipe::ProcessFlasher,
        recipe::ProcessIceBurst, recipe::ProcessDecAgility, recipe::ProcessEndure, recipe::ProcessFireRing };
    ScopedEffectRandom random(std::vector<int>(20000, 1));
    for (std::size_t i = 0; i < routines.size(); ++i) {
        SCOPED_TRACE(i);
        // The round before left the master 30 units away along x, so the position is set back for
        // each routine.
        master->m_pos = kMasterPos;
        CQenEffect& effect = FreshEffect();
        CallAt(effect, 3, routines[i]);
        EXPECT_EQ(effect.m_strAnchor, ProjectedMaster());
        master->m_pos[0] += 15;
        CallAt(effect, 4, routines[i]);
        EXPECT_EQ(effect.m_strAnchor, ProjectedMaster());
        const std::array<float, 2> kept = effect.m_strAnchor;
        host.view = nullptr;
        // The master moves again while there is no view. Without this move an anchor that was
        // still being updated would look the same as one that was kept.
        master->m_pos[0] += 15;
        CallAt(effect, 5, routines[i]);
        EXPECT_EQ(effect.m_strAnchor, kept);
        // The next routine in the list needs the view again for its first two checks.
        host.view = &view;
    }
}

TEST_F(ScreenBurstsTest, SimplifiedBashLaunchesNothingAndLeavesTheAnchor)
{
    g_clientState.m_cmdMinEffect = 1;
    CQenEffect& effect = FreshEffect();
    // Values set by hand, so that any write to the anchor shows, even one that merely clears it.
    effect.m_strAnchor = { 7, 9 };
    EXPECT_TRUE(CallAt(effect, 0, recipe::ProcessBash).empty());
    EXPECT_EQ(effect.m_strAnchor, (std::array<float, 2> { 7, 9 }));
}

TEST_F(ScreenBurstsTest, BashAndFlareBurstRaysTakeTheirNumbersInDrawOrder)
{
    // Bash opens with its disc; the flare burst of the particle sprays has the rays alone.
    const struct {
        const char* name;
        void (*routine)(CQenEffect&);
        // Index of the first ray among the launches, which is also the number of primitives before
        // the rays: 21 launches for bash, 20 for the flare burst.
        std::size_t firstRay;
    } cases[] = {
        { "bash", recipe::ProcessBash, 1 },
        { "flare burst", recipe::SpawnScreenFlareBurst, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each ray draws its angle, turn speed, half width, length and growth.
        std::vector<int> script;
        // The angle differs for each ray, so a draw added, dropped or moved would shift the rest
        // of the script and show in the numbers below. The disc of bash must take no draw for the
        // same reason.
        for (int ray = 0; ray < 20; ++ray) {
            script.insert(script.end(), { 10 * ray, 50, 15, 30, 10 });
        }
        ScopedEffectRandom random(script);
        CQenEffect& effect = FreshEffect();
        const auto prims = CallAt(effect, 0, c.routine);
        ASSERT_EQ(prims.size(), 20 + c.firstRay);
        for (int ray = 0; ray < 20; ++ray) {
            const CEffectPrim& p = *prims[std::size_t(ray) + c.firstRay];
            EXPECT_EQ(p.m_kind, 3);
            EXPECT_EQ(p.m_duration, 40);
            EXPECT_FLOAT_EQ(p.m_baseOffset[1], -40);
            EXPECT_FLOAT_EQ(p.m_angle, float(10 * ray));
            // The second draw of the ray, 50, comes out as a turn speed of 6. The draws 15, 30 and
            // 10 give the half width 2, the length 50 and the growth 3.
            EXPECT_FLOAT_EQ(p.m_angleSpeed, 6);
            // The ray is slowed against its turn: 6 / 40 / -1.5 is -0.1 for each frame.
            EXPECT_FLOAT_EQ(p.m_angleAccel, 6.0f / 40 / -1.5f);
            EXPECT_FLOAT_EQ(p.m_segmentAngle, 2);
            EXPECT_FLOAT_EQ(p.m_height, 50);
            EXPECT_FLOAT_EQ(p.m_heightSpeed, 3);
            EXPECT_FLOAT_EQ(p.m_alphaMax, 200);
            EXPECT_FLOAT_EQ(p.m_alphaSpeed, 20);
            // Whole-number division: 40 / 3 is 13, so the fade starts on frame 27.
            EXPECT_EQ(p.m_fadeOutFrame, 40 - 40 / 3);
            ASSERT_NE(p.TextureAt(0), nullptr);
            EXPECT_EQ(p.TextureAt(0)->Name(), "EFFECT\\alpha_center.tga");
        }
    }
}

TEST_F(ScreenBurstsTest, SignumRaysTakeTheirNumbersAfterNothingBeforeFrame30)
{
    // The script holds the numbers of the rays and nothing else. If one of the frames before 30,
    // or the disc, took a draw, the angles would no longer be multiples of 7.
    std::vector<int> script;
    for (int ray = 0; ray < 20; ++ray) {
        script.insert(script.end(), { 7 * ray, 20, 5, 10, 15 });
    }
    ScopedEffectRandom random(script);
    CQenEffect& effect = FreshEffect();
    // The same effect is called on all thirty frames, so what the routine might keep from one
    // frame to the next is covered too.
    for (int frame = 0; frame < 30; ++frame) {
        EXPECT_TRUE(CallAt(effect, frame, [](CQenEffect& e) { recipe::ProcessSignumCrucis(e); }).empty());
    }
    const auto prims = CallAt(effect, 30, [](CQenEffect& e) { recipe::ProcessSignumCrucis(e); });
    ASSERT_EQ(prims.size(), 21u);
    EXPECT_EQ(prims[0]->m_kind, 4);
    for (int ray = 0; ray < 20; ++ray) {
        // Offset by one, as the kind 4 primitive comes before the rays.
        const CEffectPrim& p = *prims[std::size_t(ray) + 1];
        EXPECT_FLOAT_EQ(p.m_angle, float(7 * ray));
        EXPECT_FLOAT_EQ(p.m_angleSpeed, 3);
        // Divided by 35 here, where the bash rays divide by 40: about -0.057 for each frame.
        EXPECT_FLOAT_EQ(p.m_angleAccel, 3.0f / 35 / -1.5f);
        EXPECT_FLOAT_EQ(p.m_segmentAngle, 2);
        EXPECT_FLOAT_EQ(p.m_height, 40);
        EXPECT_FLOAT_EQ(p.m_heightSpeed, 11);
        EXPECT_FLOAT_EQ(p.m_baseOffset[1], -40);
    }
    // Without a clip the layer step reports the end.
    effect.m_frameCount = 31;
    // Called directly instead of through CallAt, which would drop the result; that is why the
    // frame is set by hand above.
    EXPECT_FALSE(recipe::ProcessSignumCrucis(effect));
}

TEST_F(ScreenBurstsTest, IceBurstShootsNineShardsEveryThirdLong)
{
    ScopedEffectRandom random(std::vector<int>(200, 44));
    CQenEffect& effect = FreshEffect();
    const auto prims = CallAt(effect, 0, recipe::ProcessIceBurst);
    ASSERT_EQ(prims.size(), 10u);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const CEffectPrim& shard = *prims[std::size_t(i)];
        EXPECT_EQ(shard.m_kind, 2);
        // The shards stand 40 degrees apart and share the same shift because each draw is 44: the
        // first is at 29, the last at 349.
        EXPECT_FLOAT_EQ(shard.m_angle, float(40 * i - 15 + 44));
        // Shards 0, 3 and 6 are the long ones.
        const bool longShard = i % 3 == 0;
        EXPECT_FLOAT_EQ(shard.m_width, longShard ? 10 : 4);
        EXPECT_FLOAT_EQ(shard.m_height, longShard ? 104 : 49);
        EXPECT_FLOAT_EQ(shard.m_speed, longShard ? 16.8f : 8.8f); // 44 / 10 = 4 in whole numbers
    }
    EXPECT_EQ(prims[9]->m_kind, 0);
}

TEST_F(ScreenBurstsTest, FireRingDrawsOnEveryCall)
{
    ScopedEffectRandom random(std::vector<int>(10, 0));
    CQenEffect& effect = FreshEffect();
    for (int frame = 0; frame < 5; ++frame) {
        CallAt(effect, frame, recipe::ProcessFireRing);
    }
    // Five calls take five numbers, although the schedule of this routine has a launch on frame 0
    // alone. A call that skipped its draw would change the numbers of whatever draws next.
    EXPECT_EQ(random.Draws(), 5u);
}

TEST_F(ScreenBurstsTest, EarthSpikeShakesShortThenSetsStrengthsAndFansItsSmallSpikes)
{
    // Wave choice for ice, two unused, big spike (scale, yaw, pitch), then per small spike:
    // k, a, unused, scale.
    std::vector<int> script { 0, 0, 0, 0, 0, 0 };
    // Six small spikes with four draws each. The first is s - 1: for s = 60 the yaw is 0 + 59, for
    // s = 180 it is 120 + 179 = 299, and from s = 240 on the sum (419) passes 360 and is held
    // there.
    for (int s = 60; s <= 360; s += 60) {
        script.insert(script.end(), { s - 1, 0, 0, 0 });
    }
    ScopedEffectRandom random(script);
    CQenEffect& effect = FreshEffect();
    // The host may already hold messages, so the two shakes are looked for behind those.
    const std::size_t sentBefore = host.sent.size();
    const auto spikes = CallAt(effect, 0, [](CQenEffect& e) { recipe::ProcessEarthSpikeIce(e, 2); });
    ASSERT_EQ(host.sent.size(), sentBefore + 2);
    EXPECT_EQ(host.sent[sentBefore].message, GMSG_VIEW_SHAKE);
    EXPECT_EQ(host.sent[sentBefore].value1, 1);
    EXPECT_EQ(host.sent[sentBefore + 1].message, GMSG_VIEW_SET_SHAKE);
    ASSERT_FALSE(host.shakeStrengths.empty());
    EXPECT_EQ(host.shakeStrengths.back(), (std::array<float, 3> { 1.0f, 0.24f, 0.2f }));
    ASSERT_EQ(spikes.size(), 7u);
    std::vector<float> yaws;
    // Starts at 1 because the big spike comes first and is not part of the fan.
    for (std::size_t i = 1; i < spikes.size(); ++i) {
        yaws.push_back(spikes[i]->m_angle);
    }
    // min(360, S - 60 + S - 1).
    EXPECT_EQ(yaws, (std::vector<float> { 59, 179, 299, 360, 360, 360 }));
    // Six opening draws and 24 for the small spikes make 30. The unused ones count as well:
    // leaving one out would shift the numbers after it.
    EXPECT_EQ(random.Draws(), script.size());
}

TEST_F(ScreenBurstsTest, IceWallDrawsItsUnusedNumberAndStandsOnOneLine)
{
    ScopedEffectRandom random(std::vector<int>(15, 90));
    CQenEffect& effect = FreshEffect();
    const auto spikes = CallAt(effect, 0, recipe::ProcessIceWall);
    ASSERT_EQ(spikes.size(), 3u);
    for (const CEffectPrim* spike : spikes) {
        EXPECT_FLOAT_EQ(spike->m_baseOffset[0], 0);
        EXPECT_NEAR(spike->m_baseOffset[2], 0, 1e-5); // cos 90 = 0
        EXPECT_FLOAT_EQ(spike->m_height, 39);
    }
    // Fifteen draws for three spikes, the unused number included.
    EXPECT_EQ(random.Draws(), 15u);
    EXPECT_EQ(effect.GetDuration(), 9999);
}

TEST_F(ScreenBurstsTest, IceBoltRunsToItsTargetAndStops)
{
    struct SCase {
        const char* name;
        float ahead;
        int spikes;
    };
    for (const SCase c : { SCase { "at the master", 0, 1 }, SCase { "20 ahead", 20, 8 } }) {
        SCOPED_TRACE(c.name);
        ScopedEffectRandom random(std::vector<int>(1000, 0));
        CQenEffect& effect = FreshEffect();
        // The target lies `ahead` units from the master towards lower z. With 0 it is on the
        // master itself, a line without length, which still gives one spike.
        effect.m_launchVec = { kMasterPos[0], 0, kMasterPos[2] - c.ahead };
        int spikes = 0;
        for (int frame = 0; frame < 40; ++frame) {
            // Forty frames are far more than the eight spikes need, so the sum also shows that no
            // more follow after arrival.
            spikes += int(CallAt(effect, frame, [](CQenEffect& e) { recipe::ProcessIceBolt(e, 3); }).size());
        }
        EXPECT_EQ(spikes, c.spikes);
        // The flag is how the effect remembers, between calls, that the bolt has arrived.
        EXPECT_EQ(effect.m_stateFlag, 1);
    }
    ScopedEffectRandom random(std::vector<int>(10, 0));
    CQenEffect& glowing = FreshEffect();
    // The routine's second argument is handed on to the primitive in its first part byte. The
    // index [0] relies on a spike being launched on frame 0.
    EXPECT_EQ(CallAt(glowing, 0, [](CQenEffect& e) { recipe::ProcessIceBolt(e, 3); })[0]->m_part[0].bytes[0], 3);
    g_clientState.m_cmdMinEffect = 1;
    CQenEffect& simplified = FreshEffect();
    EXPECT_TRUE(CallAt(simplified, 0, [](CQenEffect& e) { recipe::ProcessIceBolt(e, 0); }).empty());
}

TEST_F(ScreenBurstsTest, IceBoltThatPassesAFarTargetEndsWithTheEffect)
{
    ScopedEffectRandom random(std::vector<int>(100000, 0));
    // The recipe returns true on each step, so the end can come from the effect's duration and not
    // from the recipe.
    UseRecipe([](CQenEffect& e) {
        recipe::ProcessIceBolt(e, 0);
        return true;
    });
    CQenEffect* effect = Launch(kRoutineId);
    effect->SetDuration(150);
    // Aimed in whole degrees, the line misses a target this far off its axis.
    effect->m_launchVec = { kMasterPos[0] + 1000, 0, kMasterPos[2] - 10000 };
    // The 1000 is an upper limit for the stepping; the result must be the 150 frames set above.
    EXPECT_EQ(StepUntilEnded(1000), 150);
}

// A player whose own processing does nothing, so it stays at the position the test gave it.
class StandingPc final : public CPc {
public:
    bool OnProcess() override { return true; }
};

TEST_F(ScreenBurstsTest, CopiesCloseInHalfwayEachTimeAndOnlyPlayersAreCopied)
{
    auto pc = std::make_unique<StandingPc>();
    pc->m_pos = kMasterPos;
    // The harness's own master is taken out first. The pointer is then set to the player, and the
    // effects launched below stand on that one.
    world.RemoveObject(master);
    master = static_cast<CAbleToMakeEffect*>(world.AddActor(std::move(pc)));
    CQenEffect& effect = FreshEffect();
    effect.m_launchVec = { kMasterPos[0] - 40, kMasterPos[1], kMasterPos[2] };
    std::vector<float> distances;
    for (int frame = 0; frame <= 10; ++frame) {
        const std::size_t before = world.ObjectCount();
        // Object ids are handed out in order of construction: the copy takes the next one.
        const std::uint64_t copyId = StandingActor(kMasterPos).ObjectId() + 1;
        CallAt(effect, frame, recipe::SpawnHallucinationClones);
        // The tint is compared without its top byte. The master has it after each call, also on
        // frames that make no copy.
        EXPECT_EQ(master->m_tint & 0xFFFFFFu, 0xC8C800u);
        if (world.ObjectCount() > before) {
            const auto* copy = dynamic_cast<const CHalluPC*>(world.FindObject(copyId));
            // The cast gives null both when no object has this id and when it is of another type,
            // so it checks that the new object really is a copy.
            ASSERT_NE(copy, nullptr);
            distances.push_back(kMasterPos[0] - copy->m_pos[0]);
            EXPECT_EQ(copy->m_tint & 0xFFFFFFu, 0xC8C800u);
        }
    }
    // Three copies in eleven calls. The starting distance is 40 and each later copy stands at half
    // the one before; these halves are exact in floating point, so plain equality works.
    EXPECT_EQ(distances, (std::vector<float> { 40, 20, 10 }));

    CQenEffect& onTop = FreshEffect();
    // The distance to the target is zero here, where scaling a direction by its length would
    // divide by zero. After two calls the stored vector must still hold finite numbers.
    onTop.m_launchVec = master->m_pos;
    CallAt(onTop, 0, recipe::SpawnHallucinationClones);
    CallAt(onTop, 5, recipe::SpawnHallucinationClones);
    for (const float value : onTop.m_launchVec) {
        EXPECT_TRUE(std::isfinite(value));
    }

    // Brings back the harness's usual master, which is not a player.
    ResetWorld();
    CQenEffect& notPlayer = FreshEffect();
    // Counted after the launch, so that just the routine's own additions would show.
    const std::size_t before = world.ObjectCount();
    CallAt(notPlayer, 0, recipe::SpawnHallucinationClones);
    EXPECT_EQ(world.ObjectCount(), before);
    // The tint does not depend on the master being a player; just the copy does.
    EXPECT_EQ(master->m_tint & 0xFFFFFFu, 0xC8C800u);
}

} // namespace
