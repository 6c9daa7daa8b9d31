// The level-150 aura and its companion: colours by id, the crown's shared band edges, the band
// cycle, the shock rings' fixed turn against the camera, the late start of each quad level and
// the refusal while the level-99 aura lives.
#include "effecttestscene.h"
#include "namedtextures.h"

#include "3dlib/trigtables.h"
#include "effect/classes/level150effect.h"
#include "effect/classes/level150subeffect.h"
#include "effect/particle.h"

#include "effect/support/scopedeffectrandom.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Builds the aura and its companion by id and checks their particles against values worked out by
// hand. The aura's parts are 176 crown segments, laid out as eight rings of 22, and four shock
// rings; the companion has eight quads in four levels of two. Most checks step the scene and read
// alpha, size, tilt, angle or matrix from one particle, and some also draw a frame, since drawing
// picks the crown's images. Trig tables and texture hooks must be in place before an effect is
// made, and effects go before the textures.
class Level150EffectTest : public EffectTestScene {
protected:
    std::unique_ptr<ScopedNamedTextures> textures;

    void SetUp() override
    {
        EffectTestScene::SetUp();
        BuildTrigTables();
        textures = std::make_unique<ScopedNamedTextures>();
    }
    void TearDown() override
    {
        mgr.RemoveAllEffects();
        textures.reset();
        EffectTestScene::TearDown();
    }
    CLevel150Effect* MakeAura(int id) { return dynamic_cast<CLevel150Effect*>(mgr.CreateEffect(0, id, 0, 0, 0)); }
    // Masks off the top byte, so colour comparisons do not depend on a part's current alpha.
    static std::uint32_t Rgb(const CParticle& part) { return part.PackedColor() & 0xFFFFFFu; }
};

TEST_F(Level150EffectTest, EachIdPaintsItsPartsInItsColourFamily)
{
    struct Case {
        int mainId;
        int subId;
        std::uint32_t bubble, empShock, circleShock;
        std::uint32_t levels[4];
    };
    const Case cases[] = {
        { 978, 979, 0x6464FF, 0x6969FF, 0x2323FF, { 0x6969FF, 0x0505FF, 0x3737FF, 0x9B9BFF } },
        { 1022, 1023, 0xFFFF64, 0xFFFF69, 0xFFFF23, { 0xFFFF69, 0xFFFF05, 0xFFFF37, 0xFFFF9B } },
        { 1226, 1227, 0xFF9B9B, 0xFF9B9B, 0xFF3737, { 0xFF6969, 0xFF0505, 0xFF3737, 0xFF9B9B } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mainId);
        CLevel150Effect* aura = MakeAura(c.mainId);
        ASSERT_NE(aura, nullptr);
        ASSERT_EQ(aura->Bubbles().size(), 176u);
        ASSERT_EQ(aura->Shocks().size(), 4u);
        for (const CParticle* bubble : aura->Bubbles()) {
            ASSERT_EQ(Rgb(*bubble), c.bubble);
        }
        EXPECT_EQ(Rgb(*aura->Shocks()[0]), c.empShock);
        EXPECT_EQ(Rgb(*aura->Shocks()[1]), c.empShock);
        EXPECT_EQ(Rgb(*aura->Shocks()[2]), c.circleShock);
        EXPECT_EQ(aura->Shocks()[0]->Texture()->Name(), "effect\\emp shock.tga");
        EXPECT_EQ(aura->Shocks()[3]->Texture()->Name(), "effect\\cir0002.tga");
        EXPECT_EQ(aura->Shocks()[1]->m_iWork[0], 180) << "the second ring pulses in opposite phase";

        auto* sub = dynamic_cast<CLevel150SubEffect*>(mgr.CreateEffect(0, c.subId, 0, 0, 0));
        ASSERT_NE(sub, nullptr);
        ASSERT_EQ(sub->Shocks().size(), 8u);
        for (std::size_t n = 0; n < 8; ++n) {
            EXPECT_EQ(Rgb(*sub->Shocks()[n]), c.levels[n / 2]) << n;
            // Quads start at negative ages to delay their level: n = 5 belongs to level 2 and
            // starts at -40.
            EXPECT_EQ(sub->Shocks()[n]->m_age, -20 * int(n / 2)) << n;
        }
    }
}

TEST_F(Level150EffectTest, RecolouringAndBlendingKeepWhatMinusOneNames)
{
    CLevel150Effect* aura = MakeAura(978);
    auto* sub = dynamic_cast<CLevel150SubEffect*>(mgr.CreateEffect(0, 979, 0, 0, 0));
    aura->SetColor(-1, -1, -1);
    aura->SetBlendMode(-1);
    sub->SetColor(-1, -1, -1);
    sub->SetBlendMode(-1);
    aura->SetTexture("effect\\other.bmp");
    EXPECT_EQ(Rgb(*aura->Bubbles()[5]), 0x6464FFu);
    EXPECT_EQ(aura->Bubbles()[5]->m_destBlend, 2);
    EXPECT_EQ(aura->Bubbles()[5]->Texture()->Name(), "effect\\W_bubble06.tga") << "SetTexture is the base's";
    EXPECT_EQ(Rgb(*sub->Shocks()[2]), 0x0505FFu);

    // Each component is decided on its own. Red becomes 0x0A and blue 0x1E everywhere, while green
    // stays what each part had: 0x64 on the bubbles and 0x23 on the last shock ring.
    aura->SetColor(10, -1, 30);
    aura->SetBlendMode(7);
    sub->SetBlendMode(7);
    for (const std::vector<CParticle*>* parts : { &aura->Bubbles(), &aura->Shocks(), &sub->Shocks() }) {
        for (const CParticle* part : *parts) {
            ASSERT_EQ(part->m_destBlend, 7);
        }
    }
    EXPECT_EQ(Rgb(*aura->Bubbles()[0]), 0x0A641Eu);
    EXPECT_EQ(Rgb(*aura->Shocks()[3]), 0x0A231Eu);
}

TEST_F(Level150EffectTest, TheCrownSharesBandEdgesAndDrawsAllButTheFirstSegment)
{
    CLevel150Effect* aura = MakeAura(1022);
    const std::vector<CParticle*>& bubbles = aura->Bubbles();
    for (std::size_t ring = 0; ring < 8; ++ring) {
        // Rings 0 to 3 are 30, 29, 28 and 27 long, and rings 4 to 7 repeat those lengths.
        const float height = float(30 - int(ring % 4));
        for (std::size_t j = 1; j < 22; ++j) {
            const CParticle& segment = *bubbles[22 * ring + j];
            const CParticle& previous = *bubbles[22 * ring + j - 1];
            // Compared exactly rather than within a tolerance, because neighbouring segments must
            // use the very same edge for the band to show no gap. Corners 0 and 1 are the top
            // edge, 2 and 3 the foot.
            ASSERT_EQ(segment.m_corners[0].x, previous.m_corners[1].x) << ring << " " << j;
            ASSERT_EQ(segment.m_corners[2].z, previous.m_corners[3].z) << ring << " " << j;
        }
        // Feet 5 below the position at the band's starting width; the top leans out at 80
        // degrees by the band length.
        const CParticle& first = *bubbles[22 * ring];
        // Direction of the first segment's far edge, a quarter turn further for each ring: 180,
        // 270, 0 and 90 degrees, then the same again.
        const float theta = float((180 + 90 * int(ring % 4)) % 360);
        EXPECT_FLOAT_EQ(first.m_corners[3].y, 5.0f);
        EXPECT_NEAR(first.m_corners[3].x, 3.5f * std::cos(theta * 3.141592f / 180), 1e-3);
        // For ring 0 this is 5 - 30 x 0.985, about -24.5, well above the ground because up is
        // negative.
        EXPECT_NEAR(first.m_corners[1].y, 5 - height * std::sin(80 * 3.141592f / 180), 1e-3);
    }
    EXPECT_EQ(bubbles[0]->m_alpha, 180);
    // Index 66 opens ring 3, 88 opens ring 4 and 175 is the last segment of ring 7.
    EXPECT_EQ(bubbles[66]->m_alpha, 45);
    EXPECT_EQ(bubbles[88]->m_alpha, 160);
    EXPECT_EQ(bubbles[175]->m_alpha, 25);
    EXPECT_EQ(bubbles[21]->Texture()->Name(), "effect\\W_bubble22.tga");

    Step();
    // Eight rings draw 21 of their 22 segments each, 168 in all, and the four shock rings are
    // added.
    EXPECT_EQ(Frame(), 168u + 4u);
    // Drawing names each band's image by its age: 1 step old shows image 2, 27 steps old image 1.
    EXPECT_EQ(bubbles[3]->Texture()->Name(), "effect\\W_bubble02.tga");
    EXPECT_EQ(bubbles[0]->Texture()->Name(), "effect\\W_bubble01.tga") << "segment 0 is never drawn";
    Step(26);
    Frame();
    EXPECT_EQ(bubbles[3]->Texture()->Name(), "effect\\W_bubble01.tga");
}

TEST_F(Level150EffectTest, BandsFadeFromTheirStartAlphaThenRepeatA39StepCycle)
{
    CLevel150Effect* aura = MakeAura(978);
    CParticle& brightest = *aura->Bubbles()[0];
    CParticle& faintest = *aura->Bubbles()[175];
    Step();
    // One update widens the band by 2 %, from 3.5 to 3.57, takes 3 from alpha and lowers the tilt
    // from 80 to 79 degrees.
    EXPECT_FLOAT_EQ(brightest.m_size, 3.57f);
    EXPECT_EQ(brightest.m_alpha, 177);
    EXPECT_EQ(brightest.m_iWork[1], 79);
    EXPECT_EQ(faintest.m_alpha, 22);
    // Eight updates in all: 25 - 8 x 3 = 1. The ninth would give -2, so the band starts over at
    // alpha 0 instead of going negative.
    Step(7);
    EXPECT_EQ(faintest.m_alpha, 1);
    Step();
    EXPECT_EQ(faintest.m_alpha, 0) << "starts over on its 9th update";
    EXPECT_FLOAT_EQ(faintest.m_size, 2.87f);
    EXPECT_EQ(faintest.m_iWork[1], 74);
    // Now 59 updates in all: 180 - 59 x 3 = 3, and the next one lands exactly on 0.
    Step(50);
    EXPECT_EQ(brightest.m_alpha, 3);
    Step();
    EXPECT_EQ(brightest.m_alpha, 0) << "starts over on its 60th update";
    EXPECT_EQ(brightest.m_iWork[1], 74);
    // One cycle: alpha climbs by 10 to 90 while the band narrows back under 3.5, then falls by
    // 3 to the next start-over 39 updates later.
    int highest = 0;
    int restartedAfter = 0;
    // The band has just started over, so alpha is 0 before the loop and the first 0 seen inside it
    // closes a whole cycle. Nine updates climb to 90 and thirty fall by 3 to 0, which makes 39.
    for (int update = 1; update <= 39 && restartedAfter == 0; ++update) {
        Step();
        highest = std::max(highest, brightest.m_alpha);
        if (brightest.m_alpha == 0) {
            restartedAfter = update;
        }
    }
    EXPECT_EQ(highest, 90);
    EXPECT_EQ(restartedAfter, 39);
    // The matrix stretches the built crown: half the width across, the tilt's sine up.
    const float height = 30;
    EXPECT_FLOAT_EQ(brightest.m_matrix.m[0], brightest.m_size / 2);
    // The loop ended on a start-over, so the tilt is 74 again. The built height cancels out and
    // leaves the bare sine.
    EXPECT_FLOAT_EQ(brightest.m_matrix.m[4], GetSin(74) * height / height);
}

TEST_F(Level150EffectTest, ShockRingsKeepTheirWorldTurnWhateverTheCamera)
{
    CLevel150Effect* aura = MakeAura(978);
    for (const float yaw : { 0.0f, 137.0f }) {
        SCOPED_TRACE(yaw);
        // The yaw has to be in the view before Step, because the ring's matrix is built against
        // the camera during the update.
        view.PlaceYaw(yaw);
        view.Update();
        Step();
        for (int j = 0; j < 2; ++j) {
            // Drawing turns the ring by the camera's yaw; the net turn is 23j - 160 degrees.
            const CParticle& ring = *aura->Shocks()[std::size_t(j)];
            CMatrix camera;
            camera.MakeYRotation(yaw * 3.141592f / 180);
            CMatrix world;
            // Applies the camera's turn after the ring's own matrix, as drawing does, so the
            // product can be compared with a matrix that knows nothing of the yaw.
            world.Multiply(ring.m_matrix, camera);
            // The phase is read after the step, so it is the one the matrix was built with. The
            // scale swings between 8.7 and 10.9 around 9.8.
            const float k = 11 * 0.1f * GetSin(ring.m_iWork[0]) + 1 + 11 * 0.8f;
            CMatrix expected;
            expected.MakeScale(k, k, 1);
            // A quarter turn about x lays the ring flat before it is turned about y; the other
            // order would give a different matrix.
            expected.AppendXRotation(1.570796f);
            expected.AppendYRotation((23.0f * float(j) - 160.0f) * 3.141592f / 180);
            // The first nine entries hold turn and scale, so position is not compared.
            for (std::size_t e = 0; e < 9; ++e) {
                EXPECT_NEAR(world.m[e], expected.m[e], 1e-3) << j << " " << e;
            }
        }
    }
    // The pulse: the phase steps by 3, so the larger ring's scale stays within 18 x (0.8 +- 0.1) + 1.
    for (int n = 0; n < 130; ++n) {
        // 130 steps of 3 degrees make 390, more than a full turn, so the phase passes both ends of
        // the pulse.
        Step();
        const auto& m = aura->Shocks()[2]->m_matrix.m;
        // The length of the matrix's first row is the scale whatever way the ring is turned.
        const float k = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
        // The bounds are 18 x 0.7 + 1 = 13.6 and 18 x 0.9 + 1 = 17.2, with a little room for
        // rounding.
        ASSERT_GE(k, 13.6f - 1e-3f);
        ASSERT_LE(k, 17.2f + 1e-3f);
    }
}

TEST_F(Level150EffectTest, EachQuadLevelFirstGrowsOnUpdate20LPlus2AndRestartsFacingAnew)
{
    CLevel150SubEffect* sub = nullptr;
    {
        // Scripts the draws for the creation only. Each quad takes one as its facing, in order, so
        // quad 7 gets the eighth value, 80.
        ScopedEffectRandom random({ 10, 20, 30, 40, 50, 60, 70, 80, 90 });
        sub = dynamic_cast<CLevel150SubEffect*>(mgr.CreateEffect(0, 1227, 0, 0, 0));
    }
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->Shocks()[7]->m_angle, 80.0f);
    // Runs on across the levels instead of starting again, since all levels age together. Level 3
    // is expected at update 62, inside the limit of 80.
    int update = 0;
    for (int level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        const CParticle& quad = *sub->Shocks()[std::size_t(2 * level)];
        EXPECT_TRUE(quad.m_matrix.IsIdentity()) << "a fresh quad until it grows";
        int firstGrown = 0;
        while (firstGrown == 0 && update < 80) {
            Step();
            ++update;
            // A quad is made with size 10 and keeps it while it waits, so another size means it
            // has grown.
            if (quad.m_size != 10.0f) {
                firstGrown = update;
            }
        }
        EXPECT_EQ(firstGrown, 20 * level + 2);
    }
    // Level 0 grows by 2 % a step, fades by 3 above size 20 and starts over at 200 facing a
    // new direction.
    const CParticle& quad = *sub->Shocks()[0];
    int restartedAt = 0;
    // Every draw from here on gives 123, which differs from the facings scripted at creation, so a
    // restart can be told from a quad that kept its angle.
    ScopedEffectRandom random(std::vector<int>(8, 123));
    while (restartedAt == 0 && update < 200) {
        Step();
        ++update;
        // Alpha alone would not do, as it stays at 200 until size 20. The quad has already grown
        // when the loop starts, so both start values together can only come from a restart.
        if (quad.m_alpha == 200 && quad.m_size == 10.0f) {
            restartedAt = update;
        }
    }
    // Growth begins on update 2. Size passes 20 with the 36th growth, on update 37 (1.02 to the
    // 36th is about 2.04), and alpha 200 takes 67 fades of 3 to run out, the last on update 103.
    EXPECT_EQ(restartedAt, 103) << "102 steps after its first growth";
    EXPECT_EQ(quad.m_angle, 123.0f);
    const std::vector<CParticle*> parts = sub->Shocks();
    for (const CParticle* part : parts) {
        ASSERT_FALSE(std::isnan(part->m_matrix.m[0]));
    }
    // By now the last level has started too, so all eight quads draw.
    EXPECT_EQ(Frame(), 8u);
}

TEST_F(Level150EffectTest, TheBlueAuraIsRefusedWhileTheLevel99AuraLives)
{
    AddActor(5);
    ASSERT_NE(mgr.CreateEffect(5, 200, 0, 0, 0), nullptr);
    // Only the ids of the blue family are refused; the other two colour families can be made
    // beside the level-99 aura on the same actor.
    EXPECT_EQ(mgr.CreateEffect(5, 978, 0, 0, 0), nullptr);
    EXPECT_EQ(mgr.CreateEffect(5, 979, 0, 0, 0), nullptr);
    for (const int id : { 1022, 1023, 1226, 1227 }) {
        EXPECT_NE(mgr.CreateEffect(5, id, 0, 0, 0), nullptr) << id;
    }
    mgr.RemoveEffectById(5, 200);
    // No step is needed in between: the refusal ends as soon as the aura is removed.
    EXPECT_NE(mgr.CreateEffect(5, 978, 0, 0, 0), nullptr);
}

} // namespace
