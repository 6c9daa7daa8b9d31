// The emitters: how many particles start per step, when emission pauses and the effect is
// culled, particle counts and speeds, the tool parameters and the animated textures.
#include "effecttestscene.h"
#include "namedtextures.h"

#include "effect/classes/animatedemittereffect.h"
#include "effect/classes/emittereffect.h"
#include "effect/effectlimits.h"
#include "effect/particle.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Runs emitters through the scene's step and checks the result on the particles themselves: how
// many start, how alpha moves, when they retire and which picture they show. Tests set the minimum
// and maximum of a range to the same value, so its random pick is fixed. ActiveCount() measures
// starts and retirements, while Frame() shows whether anything is still drawn. The named textures
// must exist before an emitter is made and outlive it, which fixes the order in SetUp and
// TearDown.
class EmitterEffectTest : public EffectTestScene {
protected:
    std::unique_ptr<ScopedNamedTextures> textures;

    void SetUp() override
    {
        EffectTestScene::SetUp();
        textures = std::make_unique<ScopedNamedTextures>();
    }
    void TearDown() override
    {
        // Effects go first, while the textures their particles use still exist; only then may the
        // textures and the base scene be torn down.
        mgr.RemoveAllEffects();
        textures.reset();
        EffectTestScene::TearDown();
    }

    // Null when the id yields no CEmitterEffect. The default position is near enough to the player
    // for emission to run.
    CEmitterEffect* Emitter(std::array<float, 3> at = { 10, 0, 0 })
    {
        return dynamic_cast<CEmitterEffect*>(mgr.CreateEffect(0, 974, at[0], at[1], at[2]));
    }

    // The particles that started in each of `steps` steps.
    std::vector<std::size_t> StartsPerStep(CEmitterEffect& emitter, int steps)
    {
        // Each entry is the net change in active particles, so it equals the starts only if none
        // retires in that step. The subtraction is unsigned: more retirements than starts would
        // wrap to a huge number.
        std::vector<std::size_t> starts;
        for (int i = 0; i < steps; ++i) {
            const std::size_t before = emitter.ActiveCount();
            Step();
            starts.push_back(emitter.ActiveCount() - before);
        }
        return starts;
    }
};

TEST_F(EmitterEffectTest, StartsFollowTheRateAndCarryTheFraction)
{
    struct Case {
        const char* name;
        float rate;
        std::vector<std::size_t> starts;
    };
    // A quarter-second step: 1.5 a step starts 1, 1, 2, ... (a remainder of exactly 1 waits);
    // 0.75 a step starts 0, 1, 1, 0, 1, 1, 1.
    const Case cases[] = {
        { "one and a half a step", 6, { 1, 1, 2, 1, 2, 1, 2 } },
        { "three quarters a step", 3, { 0, 1, 1, 0, 1, 1, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEmitterEffect* emitter = Emitter();
        ASSERT_NE(emitter, nullptr);
        // With a step of 0.25 the sums are exact in binary, so a remainder of exactly 1 is really
        // met. At 1.5 a step: 1.5 starts 1 and leaves 0.5; 2.0 starts 1 and leaves 1.0; 2.5 starts
        // 2 and leaves 0.5.
        emitter->m_timeStep = 0.25f;
        emitter->m_rateMin = emitter->m_rateMax = c.rate;
        EXPECT_EQ(StartsPerStep(*emitter, 7), c.starts);
        // The next case needs a fresh emitter, since a fraction left over from this one would
        // shift its counts.
        mgr.RemoveAllEffects();
    }

    // The default rates, 20 to 100 a second, start 0, 1 or 2 a step.
    CEmitterEffect* emitter = Emitter();
    // At 60 steps a second, 100 a second is about 1.67 a step; with at most 1 carried over, that
    // is 2.67 and so never more than 2 starts.
    for (std::size_t started : StartsPerStep(*emitter, 30)) {
        EXPECT_LE(started, 2u);
    }
}

TEST_F(EmitterEffectTest, NothingStartsWhileEveryParticleIsActiveWhateverTheRate)
{
    CEmitterEffect* emitter = Emitter();
    emitter->SetParticleCount(3);
    // Far more starts are due than the three particles can serve, so the start loop has to end
    // when no inactive one is left.
    emitter->m_rateMin = emitter->m_rateMax = 1e9f;
    Step();
    EXPECT_EQ(emitter->ActiveCount(), 3u);
    EXPECT_EQ(StartsPerStep(*emitter, 5), (std::vector<std::size_t>(5, 0)));

    // A particle of life 0 never retires; one at the end of its life does.
    emitter->Particles()[0]->m_life = 0;
    emitter->Particles()[1]->m_life = 0;
    emitter->Particles()[2]->m_life = 0.05f;
    // With no new starts due, the slot freed by the third particle stays empty, and the count can
    // settle at 2. Starts still owed from the huge rate must not refill it.
    emitter->m_rateMin = emitter->m_rateMax = 0;
    Step(1000);
    EXPECT_EQ(emitter->ActiveCount(), 2u);
}

TEST_F(EmitterEffectTest, AParticleFadesInAndOutByTheTruncatedSumOfItsAlphaAndTheStep)
{
    CEmitterEffect* emitter = Emitter();
    emitter->m_lifeMin = emitter->m_lifeMax = 2;
    emitter->SetParticleCount(1);
    emitter->m_rateMin = emitter->m_rateMax = 60;
    // Ages 0 to 60 gain trunc(alpha + 4.25), the last 59 steps of its 120 lose down to
    // trunc(alpha - 4.25).
    std::vector<int> alphas;
    for (int age = 0; age <= 110; ++age) {
        Step();
        alphas.push_back(emitter->Particles()[0]->m_alpha);
    }
    // Truncation makes the fade uneven: 4.25 adds only 4 a step but takes off 5. Sixty-one gains
    // give 61 * 4 = 244, then trunc(239.75) = 239. Another 47 losses of 5 leave 4, and
    // trunc(-0.25) is 0.
    EXPECT_EQ(alphas[0], 4);
    EXPECT_EQ(alphas[60], 244);
    EXPECT_EQ(alphas[61], 239);
    EXPECT_EQ(alphas[108], 4);
    EXPECT_EQ(alphas[109], 0);
}

TEST_F(EmitterEffectTest, FarFromThePlayerEmissionPausesAndTheLastRetirementCulls)
{
    CEmitterEffect* emitter = Emitter();
    emitter->m_rateMin = emitter->m_rateMax = 600;
    Step(2);
    ASSERT_GT(emitter->ActiveCount(), 0u);
    // Moves only the emitter out of range; the particles already started keep it alive until they
    // retire.
    emitter->m_pos = { 130, 0, 0 };
    const std::size_t active = emitter->ActiveCount();
    Step();
    EXPECT_TRUE(emitter->m_emitPaused);
    EXPECT_FALSE(emitter->m_isCulled) << "particles in flight finish their lives";
    EXPECT_EQ(emitter->ActiveCount(), active);
    EXPECT_GT(Frame(), 0u);
    for (CParticle* particle : emitter->Particles()) {
        // Shorter than one step of 1/60 second, so the next step retires every active particle at
        // once.
        particle->m_life = 0.01f;
    }
    Step();
    EXPECT_EQ(emitter->ActiveCount(), 0u);
    // The cull is expected by the step after the one that emptied the emitter.
    Step();
    EXPECT_TRUE(emitter->m_isCulled);
    const int frames = emitter->m_frameCount;
    Step(3);
    EXPECT_EQ(emitter->m_frameCount, frames) << "a culled emitter is not stepped";
    EXPECT_EQ(Frame(), 0u);
    // Distance must still be tested for a culled effect, or it could never come back. One step
    // both clears the flag and starts particles.
    emitter->m_pos = { 10, 0, 0 };
    Step();
    EXPECT_FALSE(emitter->m_isCulled);
    EXPECT_GT(emitter->ActiveCount(), 0u);
}

TEST_F(EmitterEffectTest, ParticleCountsAndSpeedsReplaceOnlyOnChange)
{
    const std::size_t freeBefore = g_EffectMemoryMgr->FreeCount(CParticle::kKind);
    CEmitterEffect* emitter = Emitter();
    ASSERT_EQ(emitter->Particles().size(), 40u);
    emitter->m_rateMin = emitter->m_rateMax = 600;
    Step();
    const std::vector<CParticle*> particles = emitter->Particles();
    const std::size_t active = emitter->ActiveCount();
    emitter->SetParticleCount(40);
    // Compares pointers, so even a rebuild with the same number of particles would be noticed.
    EXPECT_EQ(emitter->Particles(), particles);
    EXPECT_EQ(emitter->ActiveCount(), active) << "the same count changes nothing";
    emitter->SetParticleCount(12);
    EXPECT_EQ(emitter->Particles().size(), 12u);
    EXPECT_EQ(emitter->ActiveCount(), 0u) << "particles in flight vanish";
    emitter->SetParticleCount(1000000);
    EXPECT_EQ(emitter->Particles().size(), std::size_t(kMaxEmitterParticles));
    emitter->SetSpeed(3);
    for (const CParticle* particle : emitter->Particles()) {
        ASSERT_EQ(particle->m_speed, 3.0f);
    }
    mgr.RemoveAllEffects();
    // The pool has grown by the cap alone, not by 40 + 12 + the cap, so each replaced set was
    // given back and used again.
    EXPECT_EQ(g_EffectMemoryMgr->FreeCount(CParticle::kKind), freeBefore + kMaxEmitterParticles);
}

TEST_F(EmitterEffectTest, ToolParametersWriteTheFields)
{
    CEmitterEffect* emitter = Emitter();
    const double colour[] = { 300, 10, -5, 255 };
    emitter->ApplyToolParam("SetEmitterInfo", 6, colour, "300");
    // Only the upper end is limited when the colour is stored: 300 becomes 255, but -5 stays until
    // the colour is packed.
    EXPECT_EQ((std::array<int, 4> { emitter->m_colorRed, emitter->m_colorGreen, emitter->m_colorBlue,
                  emitter->m_colorAlpha }),
        (std::array<int, 4> { 255, 10, -5, 255 }));
    const double vector[] = { 1.5, -2, 3 };
    emitter->ApplyToolParam("SetEmitterInfo", 3, vector, "");
    EXPECT_EQ(emitter->m_acceleration, (std::array<float, 3> { 1.5f, -2, 3 }));
    emitter->ApplyToolParam("SetEmitterInfo", 10, {}, "spark.bmp");
    EXPECT_EQ(emitter->m_textureName, "spark.bmp");
    const double one[] = { 1 };
    // The command name counts as well as the number: 45 under the animated name must leave the
    // field alone.
    emitter->ApplyToolParam("SetAnimatedEmitterInfo", 45, one, "");
    EXPECT_EQ(emitter->m_fixedOrientation, 0) << "45 is the plain emitter's only";
    emitter->ApplyToolParam("SetEmitterInfo", 45, one, "");
    EXPECT_EQ(emitter->m_fixedOrientation, 1);
    const double count[] = { 7 };
    emitter->ApplyToolParam("SetEmitterInfo", 14, count, "");
    EXPECT_EQ(emitter->Particles().size(), 7u);

    // The colour reaches the particles; blue -5 packs as 0.
    emitter->m_rateMin = emitter->m_rateMax = 600;
    // 600 a second is about ten a step, enough to start all seven particles, so the first one
    // carries the new values.
    Step();
    const CParticle* moved = emitter->Particles()[0];
    // The mask drops alpha, which the fade changes; what remains is red 255, green 10, blue 0.
    EXPECT_EQ(moved->PackedColor() & 0x00FFFFFFu, 0xFF0A00u);
    EXPECT_EQ(moved->Texture()->Name(), "spark.bmp");
}

TEST_F(EmitterEffectTest, AnimatedParticlesCycleTheirListEveryEightSteps)
{
    auto* emitter = dynamic_cast<CAnimatedEmitterEffect*>(mgr.CreateEffect(0, 1073, 10, 0, 0));
    ASSERT_NE(emitter, nullptr);
    ASSERT_EQ(emitter->Particles().size(), 4u);
    // Inactive particles change pictures too; none starts here, so the list stays as set.
    emitter->m_rateMin = emitter->m_rateMax = 0;
    CParticle& particle = *emitter->Particles()[0];
    particle.m_fWork[0] = 1;
    // Age 0 puts the first step at the start of an eight-step picture, so the inner loop lines up
    // with the changes.
    particle.m_age = 0;
    const char* expected[] = { "EFFECT\\plazma_a.bmp", "EFFECT\\plazma_b.bmp", "EFFECT\\plazma_c.bmp",
        "EFFECT\\plazma_a.bmp", "EFFECT\\plazma_b.bmp", "EFFECT\\plazma_a.bmp" };
    // The sixth picture is a again, not c, so the order is not a plain round of a, b, c.
    for (int picture = 0; picture < 6; ++picture) {
        for (int step = 0; step < 8; ++step) {
            Step();
            ASSERT_NE(particle.Texture(), nullptr);
            EXPECT_EQ(particle.Texture()->Name(), expected[picture]) << picture << " " << step;
        }
    }
}

} // namespace
