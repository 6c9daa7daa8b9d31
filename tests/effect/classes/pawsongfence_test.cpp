// Quads built from plain particles: the paw cycling its textures under the map tool's
// control, the song cylinder that rises and sinks, and the fence field with its waving walls.
#include "effecttestscene.h"

#include "3dlib/trigtables.h"
#include "effect/classes/evilspaweffect.h"
#include "effect/classes/friggsongeffect.h"
#include "effect/classes/rectupeffect.h"
#include "effect/effecttool.h"

#include "effect/support/waverecorder.h"
#include "support/mainluascope.h"

#include <cmath>
#include <memory>

namespace pawsongfence {

// Drives three quad-built effects through the effect manager and compares their particles with
// worked values after counted steps. Make casts the created effect to the expected class, so an id
// served by another class gives null and the tests stop on that before they read particles. Trig
// tables are built in SetUp before any effect exists, and effects are removed before the base
// scene is torn down. Two tests also build an effect directly, calling Init and Update or
// InitSound by hand, which leaves the manager out of the result.
class PawSongFenceTest : public EffectTestScene {
protected:
    void SetUp() override
    {
        EffectTestScene::SetUp();
        BuildTrigTables();
    }
    void TearDown() override
    {
        mgr.RemoveAllEffects();
        EffectTestScene::TearDown();
    }
    template <class T> T* Make(int effectId, std::int32_t owner = 0)
    {
        return dynamic_cast<T*>(mgr.CreateEffect(owner, effectId, 0, 0, 0));
    }
};

TEST_F(PawSongFenceTest, ThePawCyclesItsTwentyTextures)
{
    auto* paw = Make<CEvilsPawEffect>(1039);
    ASSERT_NE(paw, nullptr);
    ASSERT_EQ(paw->Particles().size(), 1u);
    struct Shown {
        int update;
        const char* name;
    };
    const Shown expected[] = { { 1, "effect\\1-1.tga" }, { 6, "effect\\1-1.tga" }, { 7, "effect\\1-2.tga" },
        { 12, "effect\\1-2.tga" }, { 115, "effect\\2-10.tga" }, { 120, "effect\\2-10.tga" },
        { 121, "effect\\1-1.tga" } };
    std::size_t next = 0;
    for (int update = 1; update <= 121; ++update) {
        // The name is read before the step, so it is what the paw shows going into that update.
        // Each texture lasts six updates: 1 to 6 show the first, 7 to 12 the second, 115 to 120
        // the twentieth, and update 121 wraps to the first.
        const std::string shown = paw->CurrentTextureName();
        Step();
        if (next < std::size(expected) && expected[next].update == update) {
            EXPECT_EQ(shown, expected[next].name) << "update " << update;
            ++next;
        }
    }
    EXPECT_EQ(next, std::size(expected));
    EXPECT_FLOAT_EQ(paw->Particles()[0]->m_pos[1], -40) << "40 units above the effect";
    EXPECT_FLOAT_EQ(paw->Particles()[0]->m_size, 50);
}

TEST_F(PawSongFenceTest, TheMapToolSteersThePaw)
{
    RegisterEffectToolLuaFunctions();
    auto lua = std::make_unique<MainLuaScope>();
    ASSERT_TRUE(lua->IsOpen());
    auto* paw = Make<CEvilsPawEffect>(1039);
    ASSERT_NE(paw, nullptr);
    Step(2);
    // The second argument picks the setting: 8 is the scale, 11 the frame delay and 44 the three
    // offsets. All three land in the effect at once, but the particle takes them over at different
    // moments.
    ASSERT_EQ(lua->Run("SetEvilsPawInfo(0, 8, 20) SetEvilsPawInfo(0, 11, 0) SetEvilsPawInfo(0, 44, 1, -7, 3)"), "");
    EXPECT_EQ(paw->Scale(), 20);
    EXPECT_EQ(paw->FrameDelay(), 0);
    EXPECT_EQ(paw->Offset(), (std::array<float, 3> { 1, -7, 3 }));
    EXPECT_FLOAT_EQ(paw->Particles()[0]->m_size, 50) << "the scale waits for the next reset";
    Step();
    EXPECT_FLOAT_EQ(paw->Particles()[0]->m_pos[1], -7) << "the offset applies at the next update";
    // Setting 0 is the reset. It copies the scale into the particle size without a step and
    // returns the cycle to the first texture, which is why the loop below starts at 1-1 again.
    ASSERT_EQ(lua->Run("SetEvilsPawInfo(0, 0)"), "");
    EXPECT_FLOAT_EQ(paw->Particles()[0]->m_size, 20);
    for (const char* name : { "effect\\1-1.tga", "effect\\1-2.tga", "effect\\1-3.tga" }) {
        EXPECT_EQ(paw->CurrentTextureName(), name) << "a new texture every update";
        Step();
    }
    // The smallest 32-bit integer goes in as a delay and a Lua NaN as an offset. The paw must get
    // through three more updates with both, and the two offsets left out also read as 0.
    ASSERT_EQ(lua->Run("SetEvilsPawInfo(0, 11, -2147483648) SetEvilsPawInfo(0, 44, 0/0) SetEvilsPawInfo(5, 8, 1)"), "");
    Step(3);
    EXPECT_NE(mgr.Resolve(paw->m_serial), nullptr);
    EXPECT_EQ(paw->Offset(), (std::array<float, 3> {})) << "a value that is not a number counts as 0";
    // The Lua scope closes first; then each function name is set to null, so this test's
    // registrations do not stay behind for later ones.
    lua.reset();
    SetMainLuaFunction("SetEvilsPawInfo", nullptr);
    for (const char* name : { "SetEmitterInfo", "SetAnimatedEmitterInfo", "SetMagicFloorInfo", "SetOtherEffectInfo",
             "SetEZ2STRInfo" }) {
        SetMainLuaFunction(name, nullptr);
    }
}

TEST_F(PawSongFenceTest, TheSongCylinderRisesTurnsAndSinksFor350Steps)
{
    WaveRecorder waves;
    auto* song = Make<CFriggSongEffect>(1059);
    ASSERT_NE(song, nullptr);
    ASSERT_EQ(song->Particles().size(), std::size_t(CFriggSongEffect::kParticleCount));
    const CParticle& five = *song->Particles()[5];
    // Particle 5 spans 18 degrees, from 4 * 18 = 72 to 5 * 18 = 90. At 90 the cosine is 0, so
    // corner 1 has x near 0 and the whole radius of 2.5 in z. Height is negative y, so -120 is the
    // top edge.
    EXPECT_NEAR(five.m_corners[0].x, 2.5f * GetCos(72), 1e-4) << "from 72 degrees";
    EXPECT_NEAR(five.m_corners[1].x, 2.5f * GetCos(90), 1e-4) << "to 90 degrees";
    EXPECT_NEAR(five.m_corners[1].z, 2.5f, 1e-4);
    EXPECT_NEAR(five.m_corners[1].y, -120, 1e-3);
    EXPECT_NEAR(five.m_corners[3].y, 0, 1e-5);
    Step();
    Frame();
    EXPECT_FLOAT_EQ(five.m_corners[0].u, 4.0f / 21);
    EXPECT_FLOAT_EQ(five.m_corners[1].u, 5.0f / 21);
    ASSERT_EQ(waves.waves.size(), 1u);
    EXPECT_EQ(waves.waves[0].name, "effect\\wm_frigg_song.wav");

    struct Factor {
        int age;
        float factor;
    };
    CFriggSongEffect rising;
    rising.Init();
    // From age 20 to 140 the values fit 120 * sin(age - 20) in degrees: 0 at 20, 120 at 110 and
    // 103.923 at 140. At 141 the factor jumps up to 118.3, so a different rule has taken over.
    const Factor factors[] = { { 0, 1 }, { 19, 1 }, { 20, 0 }, { 110, 120 }, { 140, 103.923f }, { 141, 118.3f } };
    std::size_t next = 0;
    for (int age = 0; age <= 141; ++age) {
        rising.Update();
        // This index has no bounds check. It stays in range because the last entry's age is also
        // the loop's last age; a table that ended sooner would be read past its end.
        if (factors[next].age == age) {
            EXPECT_NEAR(rising.Particles()[3]->m_fWork[CFriggSongEffect::kHeightFactor], factors[next].factor, 1e-2)
                << "age " << age;
            ++next;
        }
    }
    EXPECT_EQ(next, std::size(factors));
}

TEST_F(PawSongFenceTest, TheFenceWallsGrowWaveAndFade)
{
    WaveRecorder waves;
    AddActor(5);
    auto* fence = Make<CRectUpEffect>(1088, 5);
    ASSERT_NE(fence, nullptr);
    ASSERT_EQ(fence->Walls().size(), 45u);
    Step();
    ASSERT_EQ(waves.waves.size(), 1u);
    EXPECT_EQ(waves.waves[0].name, "effect\\EF_FireWall.wav");
    // Together with the step above this makes 90 updates, so the loop starts with update 91, after
    // the walls have grown.
    Step(89);
    float lowest = 16;
    float highest = 0;
    for (int update = 91; update <= 1881; ++update) {
        Step();
        for (const CParticle* wall : fence->Walls()) {
            lowest = std::min(lowest, wall->m_fWork[CRectUpEffect::kHeight]);
            highest = std::max(highest, wall->m_fWork[CRectUpEffect::kHeight]);
            ASSERT_EQ(wall->m_alpha, 120) << "update " << update;
        }
    }
    EXPECT_GE(lowest, 4.8f - 1e-4f);
    EXPECT_LE(highest, 16.0f);
    Step();
    EXPECT_EQ(fence->Walls()[0]->m_alpha, 118) << "the step at age 1881 starts the fade";
    Step(60);
    // The fade takes 2 a step, so 120 needs 60 steps. With the one above, 61 have run, which also
    // shows that alpha stops at 0.
    EXPECT_EQ(fence->Walls()[0]->m_alpha, 0);
    EXPECT_NE(mgr.Resolve(fence->m_serial), nullptr) << "lives on, invisible, with its owner";

    // The same class with id 1089 builds no walls and queues no sound.
    CRectUpEffect other(1089);
    other.Init();
    other.InitSound();
    EXPECT_TRUE(other.Walls().empty());
    EXPECT_TRUE(other.m_timedEvents.empty());
}

} // namespace pawsongfence
