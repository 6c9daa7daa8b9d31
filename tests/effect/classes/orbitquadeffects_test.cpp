// Coins and souls in the counts the server sends, the stances and the soul-unity quad.
#include "effecttestscene.h"

#include "effect/classes/orbitquadeffects.h"
#include "effect/effectlimits.h"
#include "effect/particle.h"

#include <cmath>

namespace {

// Attaches orbiting quads to one actor, feeds counts to them through ApplyEffectCount and checks
// how many particles result and where they stand. A counting effect is made empty and builds its
// particles when a count arrives, so those tests apply a count before they look at particles. A
// new count can keep, remove or add soul pairs, while coins are made afresh. Angles are compared
// in radians and positions relative to the owner, who stands at the origin unless a test moves it.
constexpr std::uint32_t kOrbitOwnerId = 5;
constexpr float kOrbitRadians = 3.141592f / 180.0f;

class OrbitQuadEffectsTest : public EffectTestScene {
protected:
    void SetUp() override
    {
        EffectTestScene::SetUp();
        owner = AddActor(kOrbitOwnerId, { 0, 0, 0 });
    }

    template <class T> T* Make(int id)
    {
        // The owner's id goes in as the master, so the effect follows the actor that SetUp added.
        return dynamic_cast<T*>(mgr.CreateEffect(std::int32_t(kOrbitOwnerId), id, 0, 0, 0));
    }

    // The pair numbers of the soul effect's particles, outer quad first.
    static std::vector<int> PairNumbers(const CSoulCollectEffect& souls)
    {
        std::vector<int> numbers;
        for (const CParticle* soul : souls.Souls()) {
            // Gives each quad one number: pair 2 yields 4 for its outer quad and 5 for its inner
            // one.
            numbers.push_back(soul->m_index * 2 + soul->m_row);
        }
        return numbers;
    }

    SceneActor* owner = nullptr;
};

TEST_F(OrbitQuadEffectsTest, CoinCountsGiveCoinsEvenlyApartAndLightsPastFive)
{
    auto* coins = Make<CRichsCoinEffect>(1135);
    ASSERT_NE(coins, nullptr);
    EXPECT_TRUE(coins->Coins().empty()) << "made before the count arrives";
    Step();
    EXPECT_EQ(Frame(), 0u) << "count 0 draws nothing";

    ApplyEffectCount(*coins, 3);
    ASSERT_EQ(coins->Coins().size(), 3u);
    EXPECT_TRUE(coins->Lights().empty());
    // Three coins share the circle, 360 / 3 = 120 degrees apart.
    EXPECT_NEAR(coins->Coins()[1]->m_fWork[0] - coins->Coins()[0]->m_fWork[0], 120 * kOrbitRadians, 1e-5f);

    ApplyEffectCount(*coins, 8);
    // Coins stop at five and the rest of the count becomes lights: 8 gives 5 and 3.
    ASSERT_EQ(coins->Coins().size(), 5u) << "the coins made for the count before are gone";
    ASSERT_EQ(coins->Lights().size(), 3u);
    EXPECT_NEAR(coins->Coins()[4]->m_fWork[0] - coins->Coins()[3]->m_fWork[0], 72 * kOrbitRadians, 1e-5f);
    for (int k = 0; k < 3; ++k) {
        // The 10 is taken off in radians, after the conversion from degrees: light 1 starts at
        // 1.2566 - 10 = -8.7434.
        EXPECT_NEAR(coins->Lights()[k]->m_fWork[0], float(72 * k) * kOrbitRadians - 10.0f, 1e-5f) << k;
        EXPECT_EQ(coins->Lights()[k]->m_alpha, 70);
    }
    Step();
    EXPECT_EQ(Frame(), 8u);

    // The largest 16-bit count is clamped, and coins and lights together make up the clamped
    // number.
    ApplyEffectCount(*coins, 65535);
    EXPECT_EQ(coins->CoinCount(), kMaxCoinCount);
    EXPECT_EQ(coins->Coins().size() + coins->Lights().size(), std::size_t(kMaxCoinCount));
}

TEST_F(OrbitQuadEffectsTest, SevenSoulsShowTheNewestFivePairsSizedAndPlacedByNumber)
{
    auto* souls = Make<CSoulCollectEffect>(1225);
    ASSERT_NE(souls, nullptr);
    EXPECT_TRUE(souls->Souls().empty()) << "no count yet";
    ApplyEffectCount(*souls, 7);
    const std::vector<int> expected { 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 };
    EXPECT_EQ(PairNumbers(*souls), expected) << "pairs 0 and 1 would only be hidden";
    Step();
    const float sizes[] = { 2.0f, 2.0f, 2.0f, 3.5f, 3.5f };
    // Each pair stands at 72 times its number, wrapped at 360: pair 2 at 144, pair 5 at 0 and pair
    // 6 at 72.
    const int degrees[] = { 144, 216, 288, 0, 72 };
    for (int pair = 0; pair < 5; ++pair) {
        SCOPED_TRACE(pair + 2);
        // Here pair counts from the oldest one kept, so its real number is pair + 2.
        const CParticle& outer = *souls->Souls()[std::size_t(2 * pair)];
        const CParticle& inner = *souls->Souls()[std::size_t(2 * pair + 1)];
        EXPECT_FLOAT_EQ(outer.m_size, sizes[pair]);
        EXPECT_FLOAT_EQ(inner.m_size, sizes[pair] / 2);
        EXPECT_EQ(outer.m_green, 255);
        EXPECT_EQ(outer.m_red, 0);
        EXPECT_EQ(inner.m_red, 255);
        EXPECT_EQ(outer.m_alpha, 2);
        EXPECT_NEAR(outer.m_pos[0], std::sin(float(degrees[pair]) * kOrbitRadians) * 10, 1e-4f);
        EXPECT_NEAR(outer.m_pos[2], std::cos(float(degrees[pair]) * kOrbitRadians) * 10, 1e-4f);
        EXPECT_NEAR(outer.m_pos[1], -10.0f, 1e-5f);
    }
    // The positions above used turn 0; the step moves the turn on after placing the souls.
    EXPECT_FLOAT_EQ(souls->TurnDegrees(), 0.5f);
}

TEST_F(OrbitQuadEffectsTest, LoweringTheSoulCountRemovesTheNewestPairsAndRaisingFadesNewOnesIn)
{
    auto* souls = Make<CSoulCollectEffect>(1225);
    ASSERT_NE(souls, nullptr);
    ApplyEffectCount(*souls, 7);
    Step(3);
    // Pairs 4 to 6 go, pairs 2 and 3 stay as they are, and pairs 0 and 1 are put in front of them.
    // Index 4 is therefore the outer quad of pair 2, with three steps of 2 on its alpha.
    ApplyEffectCount(*souls, 4);
    EXPECT_EQ(PairNumbers(*souls), (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7 }));
    EXPECT_EQ(souls->Souls()[0]->m_alpha, 0) << "pair 0 was hidden";
    EXPECT_EQ(souls->Souls()[4]->m_alpha, 6) << "pair 2 kept its fade";
    ApplyEffectCount(*souls, 6);
    Step();
    EXPECT_EQ(souls->Souls().back()->m_index, 5);
    EXPECT_EQ(souls->Souls().back()->m_alpha, 2) << "a new pair fades in by 2";

    ApplyEffectCount(*souls, 2);
    Step();
    // The turn used by the step is the one before it moved on by 0.5.
    const float turn = souls->TurnDegrees() - 0.5f;
    EXPECT_NEAR(souls->Souls()[0]->m_pos[0], std::sin(turn * kOrbitRadians) * 10, 1e-4f);
    // Index 2 is the outer quad of pair 1, and two pairs share the circle at 360 / 2 degrees.
    EXPECT_NEAR(souls->Souls()[2]->m_pos[0], std::sin((180 + turn) * kOrbitRadians) * 10, 1e-4f) << "180 apart";

    ApplyEffectCount(*souls, 65535);
    EXPECT_EQ(souls->Souls().size(), std::size_t(2 * kKeptSoulPairs));
    // The count is not clamped here: numbering runs up to 65534 while only the newest pairs have
    // particles.
    EXPECT_EQ(souls->Souls().back()->m_index, 65534);
}

TEST_F(OrbitQuadEffectsTest, PairsPastTheTwentiethKeepTheirSizeWhileTheirInnerQuadHalvesEachStep)
{
    auto* souls = Make<CSoulCollectEffect>(1225);
    ASSERT_NE(souls, nullptr);
    ApplyEffectCount(*souls, 21);
    ASSERT_EQ(souls->Souls().size(), 10u);
    // Pairs 16 to 20 are kept, so index 6 is the outer quad of pair 19 and index 8 that of pair
    // 20.
    const CParticle& redOuter = *souls->Souls()[6];
    const CParticle& redInner = *souls->Souls()[7];
    const CParticle& lastOuter = *souls->Souls()[8];
    const CParticle& lastInner = *souls->Souls()[9];
    ASSERT_EQ(lastOuter.m_index, 20);
    for (const float innerSize : { 0.5f, 0.25f, 0.125f }) {
        Step();
        EXPECT_FLOAT_EQ(redOuter.m_size, 5.5f);
        // Stays at 2.75 because it is taken afresh from the outer quad's 5.5 on each step, not
        // from its own last size.
        EXPECT_FLOAT_EQ(redInner.m_size, 2.75f);
        EXPECT_FLOAT_EQ(lastOuter.m_size, 1.0f) << "size unchanged";
        EXPECT_FLOAT_EQ(lastInner.m_size, innerSize) << "half of its own size";
    }
}

TEST_F(OrbitQuadEffectsTest, CountsReachOnlyTheCountingEffects)
{
    CEffect* stance = mgr.CreateEffect(std::int32_t(kOrbitOwnerId), 1214, 0, 0, 0);
    ASSERT_NE(stance, nullptr);
    ApplyEffectCount(*stance, 7);
    // A stance ignores the count, so its parameter is still -1 and not 7.
    EXPECT_EQ(stance->m_param, -1);
}

TEST_F(OrbitQuadEffectsTest, TheMixedStanceTurnsSunMoonAndStarAThirdApart)
{
    auto* stance = Make<CSunStanceEffect>(1217);
    ASSERT_NE(stance, nullptr);
    ASSERT_EQ(stance->Quads().size(), 3u);
    Step();
    for (int i = 0; i < 3; ++i) {
        // 2.0943947 is a third of a turn in radians and 0.02 is the turn of one step, so quad 1 is
        // expected at about 2.1144.
        EXPECT_NEAR(stance->Quads()[std::size_t(i)]->m_fWork[0], float(i) * 2.0943947f + 0.02f, 1e-5f) << i;
        EXPECT_NE(stance->Quads()[std::size_t(i)]->Texture(), nullptr);
    }
    EXPECT_NE(stance->Quads()[0]->Texture(), stance->Quads()[1]->Texture());
    EXPECT_NE(stance->Quads()[1]->Texture(), stance->Quads()[2]->Texture());
    EXPECT_EQ(Frame(), 3u);
}

TEST_F(OrbitQuadEffectsTest, SoulUnitySitsAboveItsOwnerHigherWhileRiding)
{
    // Moved off the origin so that the check fails if the quad is placed without regard to its
    // owner.
    owner->m_pos = { 2, 0, 1 };
    auto* unity = Make<CSoulUnityEffect>(1222);
    ASSERT_NE(unity, nullptr);
    ASSERT_EQ(unity->Quads().size(), 1u);
    for (const auto& [riding, lift] : { std::pair { 0, 15.0f }, std::pair { 1, 20.0f } }) {
        owner->SetRiding(riding);
        Step();
        const float origin[3] = { 0, 0, 0 };
        // Sending the local origin through the matrix gives the point where the quad sits in the
        // world.
        const std::array<float, 3> at = unity->Quads()[0]->m_matrix.Apply(origin);
        // Measures the full distance from the owner, not just height, so it holds even if the lift
        // is tilted.
        EXPECT_NEAR(std::hypot(at[0] - 2, at[1], at[2] - 1), lift, 1e-3f) << riding;
    }
    EXPECT_EQ(Frame(), 1u);
}

} // namespace
