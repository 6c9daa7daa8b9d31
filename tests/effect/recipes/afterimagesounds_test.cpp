// The routines that launch no primitive: the waves' frames, the after-image copies of a player
// character (and only of one), the unshifted clip step and the random shout of the own
// character only.
#include "routinefixture.h"

#include "actor/blurpc.h"
#include "actor/item.h"
#include "appmode/modemsg.h"
#include "effect/recipes/afterimagesounds.h"
#include "effect/support/waverecorder.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Checks routines whose results are not new primitives, so each test looks elsewhere: in the world
// for copies, in the wave recorder for sounds, in the host's sent messages for shouts, and at the
// master's tint. Copies are found through object ids. Tests that need a different master swap the
// fixture's `master` before they ask for an effect, because the effect is made for whoever is
// master then.
class AfterimageSoundsTest : public RoutineFixture {
protected:
    class StandingPc final : public CPc {
    public:
        explicit StandingPc(const std::array<float, 3>& position) { m_pos = position; }
        bool OnProcess() override { return true; }
    };

    // The frames of `frames` calls on which the routine added a copy to the world.
    std::vector<int> CopyFrames(void (*routine)(CQenEffect&), int frames, int firstFrame = 0)
    {
        // One effect serves the whole run, so a counter the routine winds back carries on inside
        // that effect.
        CQenEffect& effect = FreshEffect();
        std::vector<int> made;
        for (int frame = firstFrame; frame < firstFrame + frames; ++frame) {
            // This lower bound must be taken before the routine runs. The search relies on ids
            // being handed out in rising order, so whatever the routine creates falls between the
            // two probes.
            const std::uint64_t from = NextObjectId();
            effect.m_frameCount = frame;
            routine(effect);
            const std::uint64_t to = NextObjectId();
            for (std::uint64_t id = from; id < to; ++id) {
                if (const auto* copy = dynamic_cast<const CBlurPC*>(world.FindObject(id))) {
                    // The counter is read after the call, not taken from `frame`, so a routine
                    // that rewinds it is recorded under the new value: starting at 9998 yields 0.
                    made.push_back(effect.m_frameCount);
                    // Copies pile up over several calls within a test, so `back()` is the latest
                    // one, not the first of a run.
                    copies.push_back(copy);
                }
            }
        }
        return made;
    }
    static std::uint64_t NextObjectId()
    {
        // The probe uses up an id itself and is never added to the world. The id after it is
        // therefore the earliest a later object can have, and the closing probe's own id finds
        // nothing in the world.
        const CItem probe;
        return probe.ObjectId() + 1;
    }
    std::vector<const CBlurPC*> copies;
};

TEST_F(AfterimageSoundsTest, AfterimagesOfAPlayerCharacterEveryPeriod)
{
    // The old master leaves the world before its pointer is overwritten; the world then owns the
    // new one and the fixture keeps only a raw pointer.
    world.RemoveObject(master);
    master = static_cast<CAbleToMakeEffect*>(world.AddActor(std::make_unique<StandingPc>(kMasterPos)));
    // Sixty-one frames run from 0 to 60, so both ends of the 20-frame period are included; the
    // pale variant below needs 21 for its period of 10.
    EXPECT_EQ(CopyFrames(recipe::SpawnBlueAfterimages, 61), (std::vector<int> { 0, 20, 40, 60 }));
    EXPECT_EQ(master->m_tint & 0xFFFFFFu, 0x9B9BFFu);
    // The copy takes the tint with its own alpha (180).
    ASSERT_FALSE(copies.empty());
    // 0xB4 is 180 in the top byte, followed by the same 9B9BFF as the master's tint.
    EXPECT_EQ(copies.back()->m_tint, 0xB49B9BFFu);
    EXPECT_EQ(CopyFrames(recipe::SpawnPaleAfterimages, 21), (std::vector<int> { 0, 10, 20 }));
    EXPECT_EQ(master->m_tint & 0xFFFFFFu, 0xE1E1FFu);
    // At 9998 the counter winds back to 0, which copies again.
    EXPECT_EQ(CopyFrames(recipe::SpawnBlueAfterimages, 1, 9998), (std::vector<int> { 0 }));
}

TEST_F(AfterimageSoundsTest, OtherMastersTakeTheTintButNoCopy)
{
    CQenEffect& effect = FreshEffect();
    EXPECT_TRUE(CopyFrames(recipe::SpawnBlueAfterimages, 41).empty());
    EXPECT_EQ(master->m_tint & 0xFFFFFFu, 0x9B9BFFu);
    // Frame 5 is off the pale variant's period of 10, yet the colour still arrives: 225, 225, 255
    // is 0xE1E1FF, held as floats in the effect's position.
    effect.m_frameCount = 5;
    recipe::SpawnPaleAfterimages(effect);
    EXPECT_EQ(effect.m_pos, (std::array<float, 3> { 225, 225, 255 }));
}

TEST_F(AfterimageSoundsTest, WavesOnTheirFrames)
{
    WaveRecorder waves;
    // As the dispatch runs it: the routine, then one more frame.
    CQenEffect& firework = FreshEffect();
    std::vector<int> played;
    firework.m_frameCount = 0;
    for (int step = 0; step < 5000; ++step) {
        // Emptied before each call so that waves noted for an earlier step cannot influence this
        // one.
        firework.m_wavesThisStep.clear();
        const std::size_t before = waves.waves.size();
        recipe::PlayFireworkWave(firework);
        if (waves.waves.size() > before) {
            played.push_back(step);
            EXPECT_EQ(waves.waves.back().name, "effect\\폭죽.wav");
            EXPECT_FLOAT_EQ(waves.waves.back().x, 0);
        }
        ++firework.m_frameCount;
    }
    // The gaps are 2002 steps (300 + 2002 = 2302, then 4304). This loop only increments the
    // counter, so the return to the playing frame comes from the routine itself.
    EXPECT_EQ(played, (std::vector<int> { 300, 2302, 4304 }));

    waves.waves.clear();
    CQenEffect& rod = FreshEffect();
    // The master is moved after the effect is made, so the expected offsets from the player show
    // that the position is read when the wave plays.
    master->m_pos = { 10, 0, 20 };
    CallAt(rod, 1, recipe::PlayRodWave);
    EXPECT_TRUE(waves.waves.empty());
    CallAt(rod, 0, recipe::PlayRodWave);
    ASSERT_EQ(waves.waves.size(), 1u);
    EXPECT_EQ(waves.waves[0].name, "effect\\sage_magic rod.wav");
    EXPECT_FLOAT_EQ(waves.waves[0].x, 10 - kPlayerPos[0]);
    EXPECT_FLOAT_EQ(waves.waves[0].z, 20 - kPlayerPos[2]);
}

TEST_F(AfterimageSoundsTest, UnshiftedClipStepEndsWithTheClip)
{
    CQenEffect& bare = FreshEffect();
    // Without a loaded clip the step reports false, the contrast to the loaded clip below.
    EXPECT_FALSE(recipe::StepStrLayerUnshifted(bare));
    WriteClip("unshifted.str", ClipOfSteps(3));
    CQenEffect& clipped = FreshEffect();
    clipped.LoadStrClip("unshifted.str");
    EXPECT_TRUE(recipe::StepStrLayerUnshifted(clipped));
}

TEST_F(AfterimageSoundsTest, RandomShoutOnlyForTheOwnCharacter)
{
    // Counts over everything sent since the test began, so the final total of 1 covers all three
    // calls, including the one for the other actor.
    const auto shouts = [this] {
        int count = 0;
        for (const auto& sent : host.sent) {
            if (sent.message == GMSG_SAY_RANDOM_LINE) {
                EXPECT_EQ(sent.value1, 1);
                ++count;
            }
        }
        return count;
    };
    // Another actor's effect: nothing.
    CQenEffect& other = FreshEffect();
    CallAt(other, 0, [](CQenEffect& e) { recipe::RequestRandomShout(e, 1); });
    EXPECT_EQ(shouts(), 0);
    // The own character's: once, on frame 0 only.
    master = static_cast<CAbleToMakeEffect*>(world.Player());
    CQenEffect& own = FreshEffect();
    CallAt(own, 0, [](CQenEffect& e) { recipe::RequestRandomShout(e, 1); });
    CallAt(own, 1, [](CQenEffect& e) { recipe::RequestRandomShout(e, 1); });
    EXPECT_EQ(shouts(), 1);
}

} // namespace
