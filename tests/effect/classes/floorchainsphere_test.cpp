// The decorations a map places: the magic floor with its discs and cloud bands, the chain cage
// with its fading second set, and the light sphere of cores and rays.
#include "effecttestscene.h"
#include "quadworld.h"

#include "3dlib/trigtables.h"
#include "effect/classes/lightsphereeffect.h"
#include "effect/classes/magicflooreffect.h"
#include "effect/classes/mapchaineffect.h"
#include "effect/effecttool.h"

#include "support/mainluascope.h"

#include <cmath>
#include <memory>

namespace floorchainsphere {

class FloorChainSphereTest : public EffectTestScene {
protected:
    void SetUp() override
    {
        // The sine table is built before any effect is made, since the light sphere test also
        // reads it directly through GetSin.
        EffectTestScene::SetUp();
        BuildTrigTables();
    }
    void TearDown() override
    {
        // The effects are removed while the scene they live in still stands; the base then takes
        // the scene down.
        mgr.RemoveAllEffects();
        EffectTestScene::TearDown();
    }
    template <class T> T* Make(int effectId, std::array<float, 3> at = {})
    {
        return dynamic_cast<T*>(mgr.CreateEffect(0, effectId, at[0], at[1], at[2]));
    }
};

TEST_F(FloorChainSphereTest, TheMagicFloorCloudsPulseAndTheToolRestartsOnlyTheDiscs)
{
    auto* floor = Make<CMagicFloorEffect>(1025);
    ASSERT_NE(floor, nullptr);
    ASSERT_EQ(floor->Discs().size(), 6u);
    // Eight rings of 21 segments make 168. Only 20 of each ring are drawn, which with the six
    // discs gives the 166 quads expected below.
    ASSERT_EQ(floor->Clouds().size(), 168u);
    const CParticle& segment = *floor->Clouds()[30];
    EXPECT_EQ(segment.m_alpha, 200);
    const float startAngle = segment.m_angle;
    Step();
    EXPECT_EQ(Frame(), 6u + 8u * 20u) << "the first segment of each cloud ring is never drawn";
    // The steps add up to 1, 12, 162 and 163 over the next checks. The first step runs at age 0,
    // so the 163rd runs at age 162, where the segment goes dark.
    EXPECT_EQ(segment.m_alpha, 51) << "the first step sets 50 and adds 1";
    Step(11);
    EXPECT_EQ(segment.m_alpha, 62);
    Step(150);
    EXPECT_EQ(segment.m_alpha, 1);
    Step();
    EXPECT_EQ(segment.m_alpha, 0) << "invisible from age 162";

    // Before any script spoke, a reset uses the zero tool values: discs of size 0.
    floor->Reset();
    EXPECT_FLOAT_EQ(floor->Discs()[0]->m_size, 0);
    EXPECT_EQ(floor->Discs()[0]->m_alpha, 0);

    RegisterEffectToolLuaFunctions();
    // Held by pointer so that the Lua state can be closed in the middle of the test, before the
    // registered functions are taken back.
    auto lua = std::make_unique<MainLuaScope>();
    ASSERT_TRUE(lua->IsOpen());
    // The first three calls carry the values checked below: 42 sets the size to 12.5, 17 the angle
    // to 40 and 19 the alpha to 180.
    ASSERT_EQ(lua->Run("SetMagicFloorInfo(0, 42, 12.5) SetMagicFloorInfo(0, 17, 40) SetMagicFloorInfo(0, 19, 180) "
                       "SetMagicFloorInfo(0, 0)"),
        "");
    for (const CParticle* disc : floor->Discs()) {
        EXPECT_FLOAT_EQ(disc->m_size, 12.5f);
        EXPECT_FLOAT_EQ(disc->m_angle, 40);
        EXPECT_EQ(disc->m_alpha, 180);
        EXPECT_EQ(disc->m_srcBlend, 5);
        EXPECT_EQ(disc->m_destBlend, 7);
        EXPECT_EQ(disc->m_age, 0);
    }
    EXPECT_NE(segment.m_age, 0) << "the clouds go on";
    EXPECT_NE(segment.m_angle, startAngle);
    lua.reset();
    // The functions are global, so each name is set back to null to keep them from outlasting this
    // test.
    for (const char* name : { "SetEmitterInfo", "SetAnimatedEmitterInfo", "SetMagicFloorInfo", "SetEvilsPawInfo",
             "SetOtherEffectInfo", "SetEZ2STRInfo" }) {
        SetMainLuaFunction(name, nullptr);
    }

    floor->SetColor(1, 2, 3);
    floor->SetBlendMode(3);
    EXPECT_EQ(segment.m_green, 100) << "the base's SetColor does nothing";
}

TEST_F(FloorChainSphereTest, TheChainKeepsItsWorldHeadingsAndFadesItsSecondSet)
{
    auto* chain = Make<CMapChainEffect>(1024, { 7, 0, 3 });
    ASSERT_NE(chain, nullptr);
    // There are 5 * 12 = 60 rows of 21 segments. Links lie row by row, so 6 * 21 + 4 is the fifth
    // segment of row 6, which belongs to the fading set.
    ASSERT_EQ(chain->Links().size(), 1260u);
    const CParticle& first = *chain->Links()[0];
    const CParticle& link = *chain->Links()[5];
    const CParticle& setB = *chain->Links()[6 * 21 + 4];
    ASSERT_EQ(setB.m_row, 6);

    std::array<std::array<std::array<float, 3>, 4>, 2> seen {};
    const float yaws[2] = { 0, 131 };
    for (std::size_t n = 0; n < 2; ++n) {
        view.PlaceYaw(yaws[n]);
        // A new effect is built for each camera heading, outside the manager, so Init, Update and
        // Release are called by hand. Turned back into world space, the corners must be the same
        // for both headings.
        CMapChainEffect fresh;
        fresh.m_pos = { 7, 0, 3 };
        fresh.Init();
        fresh.Update();
        seen[n] = QuadWorldCorners(*fresh.Links()[5], yaws[n]);
        fresh.Release();
    }
    for (std::size_t c = 0; c < 4; ++c) {
        for (std::size_t axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(seen[0][c][axis], seen[1][c][axis], 1e-3);
        }
        // Up is negative y, so the link reaches at most 28 units above the position and never
        // below it.
        EXPECT_GE(seen[0][c][1], -28.01f);
        EXPECT_LE(seen[0][c][1], 0.01f);
    }
    view.PlaceYaw(0);

    struct Alpha {
        int age;
        int alpha;
    };
    // The fade takes 3 per step: 255 / 3 = 85 steps lead from age 250 to zero at 335, and the same
    // 85 lead from 599 back to 255 at 684.
    const Alpha alphas[] = { { 0, 255 }, { 250, 255 }, { 251, 252 }, { 335, 0 }, { 599, 0 }, { 684, 255 } };
    std::size_t next = 0;
    for (int age = 0; age <= 684; ++age) {
        Step();
        ASSERT_EQ(Frame(), 5u * 12u * 20u) << "the first segment of each row is never drawn";
        // `next` walks the table once, so its ages must ascend and the last one must equal the
        // final age of the loop; otherwise the index would run past the end.
        if (alphas[next].age == age) {
            EXPECT_EQ(setB.m_alpha, alphas[next].alpha) << "age " << age;
            ++next;
        }
        EXPECT_EQ(link.m_alpha, 255) << "set A stays";
    }
    EXPECT_EQ(next, std::size(alphas));
    for (std::size_t c = 0; c < 4; ++c) {
        // Corners 0 and 2 stand for the rest; c / 2 maps them to the two entries of `reset`.
        if (c == 0 || c == 2) {
            const std::array<float, 3> reset[2] = { { -1, 1, 1 }, { -1, -1, 1 } };
            EXPECT_EQ((std::array<float, 3> { first.m_corners[c].x, first.m_corners[c].y, first.m_corners[c].z }),
                reset[c / 2])
                << "segment 0 is never drawn and keeps its reset corners";
        }
    }
}

TEST_F(FloorChainSphereTest, TheLightSphereFadesItsPartsInTurn)
{
    auto* sphere = Make<CLightSphereEffect>(1198);
    ASSERT_NE(sphere, nullptr);
    ASSERT_EQ(sphere->Cores().size(), 4u);
    ASSERT_EQ(sphere->Rays().size(), 640u);
    EXPECT_EQ(sphere->Cores()[0]->m_blue, 55);
    const auto alphas = [](const std::vector<CParticle*>& parts) {
        // The range starts inverted so that the first part sets both ends. An equal pair therefore
        // means that all the parts share one alpha.
        std::pair<int, int> range { 255, 0 };
        for (const CParticle* part : parts) {
            range = { std::min(range.first, part->m_alpha), std::max(range.second, part->m_alpha) };
        }
        return range;
    };
    // Updated directly, one age per call, with this first call as age 0. The loop variable below
    // is therefore the age of the step it has just run.
    sphere->Update();
    EXPECT_EQ(alphas(sphere->Cores()), (std::pair<int, int> { 2, 2 }));
    EXPECT_EQ(alphas(sphere->Rays()), (std::pair<int, int> { 40, 40 }));
    for (int age = 1; age <= 554; ++age) {
        sphere->Update();
        const auto cores = alphas(sphere->Cores());
        const auto rays = alphas(sphere->Rays());
        if (age > 300 && age <= 500) {
            ASSERT_EQ(rays, (std::pair<int, int> { 40, 40 })) << age;
            // The cores lose 1 per step, from 253 at age 301 to 54 at age 500, while the rays hold
            // their 40.
            ASSERT_EQ(cores.first, 554 - age) << "only the cores fade";
        }
        if (age >= 541 && age < 554) {
            ASSERT_EQ(rays.second, 0) << age;
            ASSERT_GT(cores.first, 0) << "only the cores still glow";
        }
        if (age < 554) {
            ASSERT_TRUE(sphere->IsAlive()) << age;
        }
    }
    EXPECT_FALSE(sphere->IsAlive()) << "dark after the step at age 554";

    CLightSphereEffect upright(1199);
    upright.Init();
    CParticle& ray = *upright.Rays()[0];
    // Set after Init, which fills the ray's values, and before Update, which builds the corners
    // from them. At 90 degrees the ray stands upright, so x and z vanish and only y carries its
    // length.
    ray.m_iWork[CLightSphereEffect::kElevation] = 90;
    upright.Update();
    // Worked out from the ray's own size and flicker after the update, so the check holds whatever
    // random values Init chose.
    const float length = ray.m_size + ray.m_size * GetSin(ray.m_iWork[CLightSphereEffect::kFlicker]);
    EXPECT_NEAR(ray.m_corners[0].x, 0, 1e-5);
    EXPECT_NEAR(ray.m_corners[0].y, length - 10, 1e-5);
    EXPECT_NEAR(ray.m_corners[0].z, 0, 1e-5);
    upright.Release();
}

} // namespace floorchainsphere
