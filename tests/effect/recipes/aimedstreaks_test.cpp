// Aimed streaks and sprites: slash offsets by side, the sprite action seen from the camera, and
// the thunder spark's height from the map's parameter.
#include "effect/recipes/routinefixture.h"

#include "3dlib/trigtables.h"
#include "effect/recipes/aimedstreaks.h"
#include "effect/support/scopedeffectrandom.h"

#include <vector>

namespace {

// Checks routines that place what they launch by a direction or a map parameter. Each test sets
// the launch point, camera yaw or message parameter first, then runs the routine on a chosen frame
// through CallAt and inspects the primitives that call returned. The degree tables have to be
// built before any heading is computed, which the set-up takes care of.
class AimedStreaksTest : public RoutineFixture {
protected:
    void SetUp() override
    {
        RoutineFixture::SetUp();
        // Headings are read from the degree tables the program builds at start-up.
        BuildTrigTables();
    }
};

TEST_F(AimedStreaksTest, SlashStreaksOfId303LieOnBothSidesTiltedTowardTheTarget)
{
    CQenEffect& effect = FreshEffect();
    // Straight along +z from the master: heading 90.
    effect.m_launchVec = { kMasterPos[0], kMasterPos[1], kMasterPos[2] + 10 };
    // Frame 39 comes first to show that nothing leaves one frame early.
    EXPECT_TRUE(CallAt(effect, 39, [](CQenEffect& e) { recipe::SpawnSlashStreaks(e, 0); }).empty());
    // Both sides are launched in one call, so the order of the result follows the order of the two
    // lines: side 0 first with negative offsets, side 1 second with positive ones.
    const std::vector<CEffectPrim*> slashes = CallAt(effect, 40, [](CQenEffect& e) {
        recipe::SpawnSlashStreaks(e, 0);
        recipe::SpawnSlashStreaks(e, 1);
    });
    ASSERT_EQ(slashes.size(), 2u);
    // The four parts lie 2.5 apart, starting at 15: part 3 is at 15 + 3 * 2.5 = 22.5.
    const std::array<float, 4> offsets { 15, 17.5f, 20, 22.5f };
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(slashes[0]->m_part[i].params[0], -offsets[i]);
        EXPECT_FLOAT_EQ(slashes[1]->m_part[i].params[0], offsets[i]);
        EXPECT_EQ(slashes[0]->m_part[i].shortParam, 90);
        EXPECT_EQ(slashes[1]->m_part[i].param, 100);
    }
    EXPECT_EQ(slashes[0]->m_renderFlags, 0x201);
    EXPECT_EQ(slashes[0]->TextureAt(0)->Name(), "effect\\slash01.tga");
}

TEST_F(AimedStreaksTest, MonsterSpritesFaceTheTargetAsTheCameraSeesIt)
{
    const struct {
        // One yaw from each quarter of the circle. The target stays put, so the action changes
        // through the camera alone.
        float yaw;
        int action;
    } cases[] = { { 200, 0 }, { 100, 1 }, { 45, 2 }, { 300, 3 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.yaw);
        view.PlaceYaw(c.yaw);
        CQenEffect& effect = FreshEffect();
        // The master stands at heading 0 from the target.
        effect.m_launchVec = { kMasterPos[0] - 1, kMasterPos[1], kMasterPos[2] };
        const std::vector<CEffectPrim*> made
            = CallAt(effect, 0, [](CQenEffect& e) { recipe::SpawnMonsterSkillSprite(e, 1); });
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->m_curAction, c.action);
        // Tested as a single bit, leaving the other flags free.
        EXPECT_NE(made[0]->m_flags & 0x200u, 0u);
        // The sprite stands on the target, not on the master who launches it.
        EXPECT_EQ(made[0]->m_part[0].quad.p[2], effect.m_launchVec);
        EXPECT_EQ(made[0]->m_frameDelay, 6);
    }
    view.PlaceYaw(0);
    CQenEffect& effect = FreshEffect();
    EXPECT_EQ(CallAt(effect, 0, [](CQenEffect& e) { recipe::SpawnMonsterSkillSprite(e, 7); }).size(), 1u)
        << "an unknown choice launches a primitive without a sprite";
}

TEST_F(AimedStreaksTest, ThunderSparksStartAtTheMapHeightOrFifty)
{
    // A parameter of 0 or 1 gives the default 50, while 30 is used as it is. The low byte is the
    // whole part of the height modulo 256: 300.7 becomes 300, and 300 - 256 = 44. At 1e30 the
    // value exceeds any integer type, and the expected byte is 0.
    const struct {
        float given;
        float height;
        int lowByte;
    } cases[] = { { 0, 50, 50 }, { 1, 50, 50 }, { 30, 30, 30 }, { 300.7f, 300.7f, 44 }, { 1e30f, 1e30f, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        // A single draw is supplied, and its 9 comes back as the spark's spin.
        ScopedEffectRandom random({ 9 });
        CQenEffect& effect = FreshEffect();
        effect.m_msgParam[0] = c.given;
        const std::vector<CEffectPrim*> made = CallAt(effect, 0, recipe::SpawnThunderParticleColumn);
        ASSERT_EQ(made.size(), 1u);
        const SPrimPart& spark = made[0]->m_part[0];
        // Heights are negative because y decreases upwards in this world.
        EXPECT_FLOAT_EQ(spark.quad.p[2][1], -c.height);
        EXPECT_EQ(spark.quad.p[2][0], 0);
        EXPECT_EQ(spark.bytes[4], c.lowByte);
        EXPECT_EQ(spark.spin, 9);
        EXPECT_EQ(made[0]->m_part[3].state, 1);
    }
}

} // namespace
