// Sprite particles: every routine's schedule, the sight rasher's order and orbs, and snowfall.
#include "effect/support/recipeharness.h"

#include "actor/actormsg.h"
#include "effect/recipes/spriteparticles.h"
#include "effect/support/scopedeffectrandom.h"

#include <map>
#include <vector>

namespace {

using SpriteRoutine = void (*)(CQenEffect&);

// Fixture for running one sprite routine at a time through the harness and reading back what each
// step launched. The tests script the random draws first, so counts and positions come out as
// exact numbers.
class SpriteParticlesTest : public RecipeHarness {
protected:
    // A master that records the messages it gets and how many primitives the effect had then.
    class RecordingActor final : public CGameActor {
    public:
        explicit RecordingActor(const std::array<float, 3>& position) { m_pos = position; }
        bool OnProcess() override { return true; }
        std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
            std::intptr_t value3, std::intptr_t value4) override
        {
            // Records before forwarding to the base class, so primsThen is the primitive count at
            // the moment the message arrives. Without a watched effect it is -1, which keeps "not
            // watching" apart from a true count of 0.
            received.push_back({ message, int(value1), watched ? int(watched->m_primList.size()) : -1 });
            return CGameActor::SendMsg(sender, message, value1, value2, value3, value4);
        }
        struct SReceived {
            int message, value, primsThen;
        };
        std::vector<SReceived> received;
        // Not owned. It can only be set once Launch has returned, so a message sent during the
        // launch itself would be recorded with -1.
        const CQenEffect* watched = nullptr;
    };

    // Runs the routine for `steps` steps on an effect of that duration: per step, the kinds
    // launched (kind -> count) and the wave names.
    struct SRun {
        // Index 0 is the first step of this run, not of the whole trace. A step that launches
        // nothing still has its own empty entry, so the index stays equal to the step number.
        std::vector<std::map<int, int>> kinds;
        std::vector<std::vector<std::string>> waves;
        CQenEffect* effect = nullptr;
    };
    // Resets the world, installs the routine as the recipe, launches it, sets the duration and
    // then steps. The duration has to be set before the first step, because routines such as the
    // snowfall choose their launch frames from it.
    SRun Run(SpriteRoutine routine, int duration, int steps)
    {
        ResetWorld();
        // The routine is captured by value because the recipe is still called after this
        // statement. Sprite routines return void, so the wrapper supplies the true that keeps the
        // effect going.
        UseRecipe([routine](CQenEffect& e) {
            routine(e);
            return true;
        });
        SRun run;
        // Remembers where the trace stands before the launch, so entries from an earlier run in
        // the same test are not counted in this one.
        const std::size_t first = Trace().size();
        run.effect = Launch(kRoutineId);
        if (!run.effect) {
            // The fatal ASSERT macros need a function returning void, so this records a failure
            // and hands back an empty run with a null effect.
            ADD_FAILURE() << "no effect";
            return run;
        }
        run.effect->SetDuration(duration);
        Step(steps);
        for (std::size_t i = first; i < Trace().size(); ++i) {
            // Both lists grow before the primitives are looked at. Otherwise a quiet step would be
            // left out and later steps would move to a lower index.
            run.kinds.emplace_back();
            run.waves.emplace_back();
            for (const SPrimTrace& prim : Trace()[i].prims) {
                ++run.kinds.back()[prim.kind];
            }
            for (const auto& wave : Trace()[i].waves) {
                run.waves.back().push_back(wave.name);
            }
        }
        return run;
    }
};

// Table test: each routine runs for 30 steps and every step is compared, including those the table
// does not name. A launch on the wrong frame therefore fails twice, once where it is missing and
// once where it turns up.
TEST_F(SpriteParticlesTest, ScheduleOfEveryRoutine)
{
    struct SCase {
        const char* name;
        SpriteRoutine routine;
        int duration;
        int steps;
        // step -> kind -> count; steps not named launch nothing
        std::map<int, std::map<int, int>> launches;
        std::map<int, std::string> waves;
    };
    std::map<int, std::map<int, int>> spiral;
    std::map<int, std::map<int, int>> sight;
    std::map<int, std::map<int, int>> sightShadowed;
    std::map<int, std::map<int, int>> poisonBubbles;
    // Builds the periodic schedules for the same 30 steps the cases run. Every third frame gives
    // launches at 0, 3, up to 27, which is ten; every second gives fifteen; every fifth gives six.
    for (int f = 0; f < 30; ++f) {
        if (f % 3 == 0) {
            spiral[f] = { { 5, 2 } };
        }
        if (f % 2 == 0) {
            sight[f] = { { 5, 1 } };
            // The shadowed variant keeps the timing of the plain one but launches two primitives
            // of the same kind, so only the count tells them apart.
            sightShadowed[f] = { { 5, 2 } };
        }
        if (f % 5 == 0) {
            poisonBubbles[f] = { { 5, 1 } };
        }
    }
    // In the sight rasher row, each 16 is eight orbs plus eight shadows, and frame 10 adds one
    // primitive of kind 12. If the 30 steps change, the loop above that fills the periodic maps
    // must change with them.
    const SCase cases[] = {
        { "remove trap", recipe::ProcessRemoveTrap, 60, 30, { { 0, { { 7, 12 } } }, { 7, { { 7, 12 } } } },
            { { 0, "effect\\hunter_removetrap.wav" } } },
        { "spiral sparkles", recipe::ProcessSpiralSparkles, 100, 30, spiral, {} },
        { "sight spiral", recipe::ProcessSightSpiral, 100, 30, sight, {} },
        { "sight spiral shadowed", recipe::ProcessSightSpiralShadowed, 100, 30, sightShadowed, {} },
        { "sight rasher", recipe::ProcessSightRasher, 100, 30,
            { { 0, { { 5, 16 } } }, { 5, { { 5, 16 } } }, { 10, { { 5, 16 }, { 12, 1 } } }, { 15, { { 5, 16 } } } },
            { { 0, "effect\\wizard_sightrasher.wav" } } },
        { "poison attack", recipe::ProcessPoisonAttackSparks, 100, 30, poisonBubbles,
            { { 0, "effect\\EF_PoisonAttack.wav" } } },
        { "chimney smoke", recipe::ProcessChimneySmoke, 100, 30, { { 0, { { 5, 4 } } } }, {} },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // 3 draws r(4) to 3: four puffs.
        ScopedEffectRandom random(std::vector<int>(2000, 3));
        const SRun run = Run(c.routine, c.duration, c.steps);
        for (int step = 0; step < c.steps; ++step) {
            const auto launched = c.launches.find(step);
            // A step missing from the table is compared with this empty map, so an unexpected
            // launch is caught as well as a missing one.
            const std::map<int, int> none;
            EXPECT_EQ(run.kinds[std::size_t(step)], launched == c.launches.end() ? none : launched->second)
                << "step " << step;
            const auto wave = c.waves.find(step);
            EXPECT_EQ(run.waves[std::size_t(step)],
                wave == c.waves.end() ? std::vector<std::string> {} : std::vector<std::string> { wave->second })
                << "step " << step;
        }
    }
}

TEST_F(SpriteParticlesTest, PoisonHitPlaysItsSpriteOnceOnFrameZero)
{
    // The installed recipe does nothing, so whatever is in the primitive list comes from the two
    // direct calls below.
    UseRecipe([](CQenEffect&) { return true; });
    CQenEffect* effect = Launch(kRoutineId);
    ASSERT_NE(effect, nullptr);
    effect->SetDuration(40);
    recipe::ProcessPoisonHit(*effect);
    // The frame is moved on by hand. The second call must add nothing, which is why the list still
    // holds one primitive afterwards.
    effect->m_frameCount = 1;
    recipe::ProcessPoisonHit(*effect);
    ASSERT_EQ(effect->m_primList.size(), 1u);
    const CEffectPrim& prim = *effect->m_primList[0];
    EXPECT_EQ(prim.m_kind, 5);
    // The sprite takes over the duration of 40 that was set on the effect.
    EXPECT_EQ(prim.m_duration, 40);
    EXPECT_EQ(prim.m_loopFrames, 0);
    EXPECT_EQ(prim.m_frameDelay, 2);
    EXPECT_NE(prim.m_flags & 0x200, 0u);
    EXPECT_FLOAT_EQ(prim.m_scale, 1.5f);
}

TEST_F(SpriteParticlesTest, SightRasherEndsTheSightOnceBeforeItsOrbs)
{
    // Fixes the field order that the ring checks index: 0 duration, 1 key frame, 2 fade start, 3
    // scale. It has to be in place before the steps that are traced.
    snapshot = [](const CEffectPrim& p) {
        return std::vector<float> { float(p.m_duration), float(p.m_keyFrame), float(p.m_fadeOutFrame), p.m_scale };
    };
    ResetWorld();
    // Swaps the harness master for the recording actor and repoints master to it before the
    // launch, so the routine's message reaches the recorder. The world holds the new actor; the
    // local pointer only looks at it.
    world.RemoveObject(master);
    auto* recording = static_cast<RecordingActor*>(world.AddActor(std::make_unique<RecordingActor>(kMasterPos)));
    master = recording;
    UseRecipe([](CQenEffect& e) {
        recipe::ProcessSightRasher(e);
        return true;
    });
    ScopedEffectRandom random(std::vector<int>(200, 0));
    const std::size_t first = Trace().size();
    recording->watched = Launch(kRoutineId);
    ASSERT_NE(recording->watched, nullptr);
    Step(20);
    // Rings start on frames 0, 5, 10 and 15, all within these 20 steps, yet a single message is
    // expected. It must not be sent again with each ring.
    ASSERT_EQ(recording->received.size(), 1u);
    EXPECT_EQ(recording->received[0].message, AMSG_EFFECT_STOP);
    EXPECT_EQ(recording->received[0].value, 22);
    // Zero means the message came before the first orbs were added. Sending it after them would
    // record 16.
    EXPECT_EQ(recording->received[0].primsThen, 0);

    // frame: duration, key frame, fade start, orb scale, shadow scale
    const struct {
        // The rows follow the frame f: duration 85 - f, key frame 50 below that, fade start 20
        // below it, orb scale 2.5 - f / 10 and shadow scale 1 - f / 30. For f = 15 that gives 70,
        // 20, 50, 1.0 and 0.5.
        int frame;
        float duration, key, fade, orbScale, shadowScale;
    } rings[] = { { 0, 85, 35, 65, 2.5f, 1 }, { 5, 80, 30, 60, 2.0f, 1 - 5.0f / 30 }, { 10, 75, 25, 55, 1.5f, 1 - 10.0f / 30 },
        { 15, 70, 20, 50, 1.0f, 0.5f } };
    for (const auto& ring : rings) {
        SCOPED_TRACE(ring.frame);
        const auto& prims = Trace()[first + std::size_t(ring.frame)].prims;
        // At least 16 rather than exactly 16, because frame 10 carries one more primitive after
        // its orbs and shadows.
        ASSERT_GE(prims.size(), 16u);
        for (std::size_t i = 0; i < 16; ++i) {
            EXPECT_EQ(prims[i].kind, 5);
            ASSERT_EQ(prims[i].fields.size(), 4u);
            EXPECT_EQ(prims[i].fields[0], ring.duration);
            EXPECT_EQ(prims[i].fields[1], ring.key);
            EXPECT_EQ(prims[i].fields[2], ring.fade);
            // Launch order matters here: the eight orbs come first, then their eight shadows.
            EXPECT_FLOAT_EQ(prims[i].fields[3], i < 8 ? ring.orbScale : ring.shadowScale);
        }
    }
    const auto& ringFrame = Trace()[first + 10].prims;
    ASSERT_EQ(ringFrame.size(), 17u);
    EXPECT_EQ(ringFrame[16].kind, 12);
    EXPECT_EQ(ringFrame[16].textures, (std::vector<std::string> { "effect\\ring_yellow.tga" }));
}

TEST_F(SpriteParticlesTest, SnowfallStartsFlakesAtThePlayerUntilTheLast160Frames)
{
    snapshot = [](const CEffectPrim& p) { return std::vector<float> { p.m_base[0], p.m_base[1], p.m_base[2] }; };
    ScopedEffectRandom random(std::vector<int>(4000, 1));
    // With a duration of 400 the launches stop at 400 - 160 = 240. Running 260 steps leaves 20
    // quiet ones to show that they really stop.
    SRun run = Run(recipe::ProcessSnowfall, 400, 260);
    int flakes = 0;
    int lastStep = -1;
    for (std::size_t step = 0; step < run.kinds.size(); ++step) {
        const auto it = run.kinds[step].find(21);
        if (it != run.kinds[step].end()) {
            EXPECT_EQ(it->second, 2);
            flakes += it->second;
            lastStep = int(step);
        }
    }
    // Two flakes on each of the steps 0 to 239 make 480. Together with the last step of 239, this
    // total leaves no room for a skipped step.
    EXPECT_EQ(flakes, 480);
    EXPECT_EQ(lastStep, 239);
    // The run added one trace entry per step, so 260 back from the end is its first step. This
    // must be read before the second run appends more entries.
    const auto& firstFlake = Trace()[Trace().size() - 260].prims.at(0);
    EXPECT_EQ(firstFlake.fields, (std::vector<float> { kPlayerPos[0], kPlayerPos[1], kPlayerPos[2] }));

    // A duration of 160 lies wholly inside the final 160 frames, so 160 - 160 = 0 leaves no frame
    // on which to launch.
    const SRun shortRun = Run(recipe::ProcessSnowfall, 160, 100);
    for (const auto& kinds : shortRun.kinds) {
        EXPECT_TRUE(kinds.empty());
    }
}

} // namespace
