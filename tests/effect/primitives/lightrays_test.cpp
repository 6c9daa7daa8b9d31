// The light routines: the pillar's orb finds its actor by the exact id the launch carried, and
// the rays keep their last two parts off.
#include "effect/recipes/routinefixture.h"

#include "effect/primitives/primenv.h"
#include "effect/recipes/lightrays.h"
#include "effect/support/scopedeffectrandom.h"
#include "effect/support/scopedprimenvadapter.h"

namespace {

// The primitives see the world through the program's adapter, as in play.
class LightRaysTest : public RoutineFixture {
protected:
    // An actor of that server id at a place of its own.
    void AddActor(std::uint32_t gid, float x)
    {
        auto actor = std::make_unique<StandingActor>(std::array<float, 3> { x, 0, 0 });
        actor->m_gid = gid;
        world.AddActor(std::move(actor));
    }

private:
    ScopedPrimEnvAdapter m_env;
};

TEST_F(LightRaysTest, PillarFindsItsActorByTheExactId)
{
    // 2^24 + 1 rounds to 2^24 in a float: only the exact id tells the two actors apart.
    constexpr std::uint32_t kAbove = 16777217;
    AddActor(kAbove - 1, 10);
    AddActor(kAbove, 20);
    const struct {
        const char* name;
        std::uint32_t exactId;
        float x;
    } cases[] = { { "exact id", kAbove, 20 }, { "no exact id: the float", 0, 10 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CQenEffect& effect = FreshEffect();
        effect.m_launchVec = { 0, float(kAbove), 0 };
        effect.m_launchAid = { 0, c.exactId, 0 };
        const auto launched = CallAt(effect, 0, [](CQenEffect& e) { recipe::LaunchLightPillar(e, "effect\\whitelight.tga"); });
        ASSERT_EQ(launched.size(), 1u);
        const CEffectPrim& prim = *launched[0];
        EXPECT_EQ(prim.m_part[0].params[10], float(kAbove));
        const auto target = prim.PartTarget(0, prim.m_part[0].params[10]);
        ASSERT_TRUE(target.has_value());
        EXPECT_EQ(target->pos[0], c.x);
        EXPECT_EQ(prim.m_part[0].quad.p[2], (std::array<float, 3> { -30, -40, 0 }));
        for (std::size_t i = 1; i < prim.m_part.size(); ++i) {
            EXPECT_EQ(prim.m_part[i].state, 0);
        }
    }
}

TEST_F(LightRaysTest, RaysKeepTheirLastPartsOffForEveryVariant)
{
    for (const int variant : { 0, 2, 3, 9 }) {
        SCOPED_TRACE(variant);
        ScopedEffectRandom random(std::vector<int>(100, 1));
        CQenEffect& effect = FreshEffect();
        effect.m_launchVec = { 5, 6, 7 };
        const auto launched = CallAt(effect, 0, [&](CQenEffect& e) { recipe::LaunchLightRays(e, "effect\\whitelight.tga", std::int8_t(variant)); });
        ASSERT_EQ(launched.size(), 1u);
        const CEffectPrim& prim = *launched[0];
        EXPECT_EQ(prim.m_part[0].state, 1);
        EXPECT_EQ(prim.m_part[1].state, 1);
        EXPECT_EQ(prim.m_part[2].state, 0);
        EXPECT_EQ(prim.m_part[3].state, 0);
        EXPECT_EQ(prim.m_part[1].quad.p[3], effect.m_launchVec);
        EXPECT_EQ(prim.m_part[0].params[15], variant == 2 ? 4.0f : variant == 3 ? 2.0f : 0.0f);
    }
}

} // namespace
