// Flickering and spark cards, falling, hanging and rising cards, the halo card and the orbit
// launcher, square patterns and upright panels: a step table and a draw census over the kinds,
// and the rules that need a closer look.
#include "facingfixture.h"
#include "partprimfixture.h"

#include "3dlib/renderlist.h"
#include "actor/actoreffecthooks.h"
#include "actor/player.h"
#include "effect/effectmath.h"
#include "effect/primitives/facingcard.h"
#include "effect/primitives/primenvadapter.h"
#include "effect/support/scopedeffectrandom.h"
#include "state/clientstate.h"
#include "world/world.h"
#include "world/worldobjectfactory.h"

#include <functional>
#include <set>

namespace {
using PrimSetup = std::function<void(CEffectPrim&)>;
using PrimRead = std::function<float(const CEffectPrim&)>;

// Only sets the state and hands back the part, so every other field stays as Make left it until
// the caller fills it in. The index must name an existing part, since m_part is not range-checked
// here.
SPrimPart& LivePart(CEffectPrim& prim, int k = 0)
{
    SPrimPart& part = prim.m_part[std::size_t(k)];
    part.state = 1;
    return part;
}

// Spark steering that draws no random number: both units chase targets more than 180 degrees
// above them, which they never reach within the tests' steps.
void QuietSteering(SPrimPart& part)
{
    // The units start at params 0 and 5. Within one, slot 0 is left alone as the base, followed by
    // two pairs of target and current value, here 300 and 100. The difference of 200 makes the
    // short way run downward from 100, away from the number 300 itself.
    for (std::size_t unit : { 0u, 5u }) {
        part.params[unit + 1] = 300;
        part.params[unit + 2] = 100;
        part.params[unit + 3] = 300;
        part.params[unit + 4] = 100;
    }
}

// The index is captured by value because the returned function runs long after this call has
// ended.
PrimRead PartAlpha(int k = 0)
{
    return [k](const CEffectPrim& prim) { return float(prim.m_part[std::size_t(k)].alpha); };
}

// Reads part 0 only, so a row that needs another part or field supplies its own lambda.
PrimRead PartParam(std::size_t i)
{
    return [i](const CEffectPrim& prim) { return prim.m_part[0].params[i]; };
}

// One row of the step table: setup runs on a fresh primitive, then the given number of steps, and
// only then does read fetch the one value compared with expected. Anything that happens in between
// goes unnoticed, so a rule with a turning point needs a row on each side of it.
struct SStepRow {
    const char* name;
    int kind;
    PrimSetup setup;
    int steps;
    PrimRead read;
    float expected;
};

// The spark kinds would otherwise draw random numbers while steering, and the step table supplies
// none.
PrimSetup QuietSparks()
{
    return [](CEffectPrim& prim) { QuietSteering(LivePart(prim)); };
}

// Up is negative y and the plane lies at 0. At a size of 2 the card falls 2 per step, so it covers
// the 40 units in exactly 20 steps, the count the rows for kind 157 rely on.
PrimSetup FallingFromMinus40()
{
    return [](CEffectPrim& prim) {
        SPrimPart& part = LivePart(prim);
        part.quad.p[0][1] = -40;
        part.size = 2;
    };
}

// The 31 in bytes[4] selects the fast fade-in of kind 160; the row that uses Live0 instead gets
// the slow one, which stops at 60.
PrimSetup FastHanging()
{
    return [](CEffectPrim& prim) { LivePart(prim).bytes[4] = 31; };
}

// The variant is narrowed to a byte, so it must lie within 0..255.
PrimSetup Launcher(int variant)
{
    return [variant](CEffectPrim& prim) { LivePart(prim).bytes[0] = std::uint8_t(variant); };
}

// The 1 in bytes[10] is fade mode 1. The red look in the draw census sets the same byte.
PrimSetup FadingVeil()
{
    return [](CEffectPrim& prim) { LivePart(prim).bytes[10] = 1; };
}

// For kinds whose default fields already give the behaviour under test; only the state is changed.
PrimSetup Live0()
{
    return [](CEffectPrim& prim) { LivePart(prim); };
}

// Corner 0 of the part's quad serves as the card's position, so its y is the height, negative
// above the plane.
PrimRead CardY()
{
    return [](const CEffectPrim& prim) { return prim.m_part[0].quad.p[0][1]; };
}
}

// Adds the one thing the launcher tests need beyond the shared fixture: a draw that the
// environment takes for part of the world's own render walk.
class PrimCardPatterns : public PartPrimFixture {
protected:
    // The flag is up only for the duration of the draw. It has to be down again before OnProcess,
    // which the launcher test expects to start what the draw asked for.
    void DrawAsTheWorld(CEffectPrim& prim)
    {
        m_env.inRenderWalk = true;
        Draw(prim);
        m_env.inRenderWalk = false;
    }
};

TEST_F(PrimCardPatterns, StepTable)
{
    // Most rows come in neighbours that pin the exact step of a change. Kind 171 gains 4 per step:
    // 63 x 4 = 252, and the 64th step would give 256 but is held at 255, after which it loses 2.
    // Kind 151 in variant 1 goes from 5 to 0 between steps 129 and 130, while variant 0 still has
    // its 200. Kind 98 gains 50 per step up to 250, and its size stops at 49 x 0.1 = 4.9 even
    // though the row runs 60 steps.
    const SStepRow rows[] = {
        { "155 fades in for 9 steps", 155, QuietSparks(), 9, PartParam(12), 225 },
        { "155 holds through step 20", 155, QuietSparks(), 20, PartParam(12), 225 },
        { "155 fades out from step 21", 155, QuietSparks(), 21, PartParam(13), 222 },
        { "170 reaches its cap", 170, QuietSparks(), 11, PartParam(12), 255 },
        { "170 holds through step 60", 170, QuietSparks(), 60, PartParam(12), 255 },
        { "170 fades out from step 61", 170, QuietSparks(), 61, PartParam(12), 252 },
        { "157 reaches the plane after 20 steps", 157, FallingFromMinus40(), 20, CardY(), 0 },
        { "157 rises to 225 in 9 steps", 157, FallingFromMinus40(), 20, PartAlpha(), 225 },
        { "157 loses 15 on the plane", 157, FallingFromMinus40(), 21, PartAlpha(), 210 },
        { "160 fast fade-in passes 60", 160, FastHanging(), 29, PartAlpha(), 232 },
        { "160 fast fade-in stops at age 30", 160, FastHanging(), 40, PartAlpha(), 232 },
        { "160 slow fade-in caps at 60", 160, Live0(), 29, PartAlpha(), 60 },
        { "171 at 252 after 63 steps", 171, Live0(), 63, PartAlpha(), 252 },
        { "171 at 255 after the 64th", 171, Live0(), 64, PartAlpha(), 255 },
        { "171 then down by 2", 171, Live0(), 65, PartAlpha(), 253 },
        { "151 variant 1 strength after step 10", 151, Launcher(1), 10, PartParam(13), 200 },
        { "151 variant 1 still fading at 129", 151, Launcher(1), 129, PartParam(13), 5 },
        { "151 variant 1 spent at 130", 151, Launcher(1), 130, PartParam(13), 0 },
        { "151 variant 0 holds after 130", 151, Launcher(0), 130, PartParam(13), 200 },
        { "151 variant 2 fades like variant 1", 151, Launcher(2), 130, PartParam(13), 0 },
        { "71 one short of full", 71, Live0(), 254, PartAlpha(), 254 },
        { "71 full after 255 steps", 71, Live0(), 300, PartAlpha(), 255 },
        { "72 fade mode 1 at 50 by step 5", 72, FadingVeil(), 5, PartAlpha(), 50 },
        { "72 fade mode 1 holds to step 65", 72, FadingVeil(), 65, PartAlpha(), 50 },
        { "72 fade mode 1 falls after 65", 72, FadingVeil(), 66, PartAlpha(), 40 },
        { "172 other modes settle above 45", 172, Live0(), 30, PartAlpha(), 50 },
        { "98 flashes to 250 in 5 steps", 98, Live0(), 5, PartAlpha(), 250 },
        { "98 then loses 3 per step", 98, Live0(), 6, PartAlpha(), 247 },
        { "98 grows for 49 steps", 98, Live0(), 60,
            [](const CEffectPrim& prim) { return prim.m_part[0].param; }, 4.9f },
        { "79 only ages", 79, Live0(), 7, [](const CEffectPrim& prim) { return float(prim.m_part[0].age); }, 7 },
    };
    // Each row starts from a newly made primitive, so ages and fades of one row cannot leak into
    // the next.
    for (const SStepRow& row : rows) {
        SCOPED_TRACE(row.name);
        m_prims.clear();
        CEffectPrim& prim = Make(row.kind);
        row.setup(prim);
        Step(prim, row.steps);
        // The tolerance is for values built up by repeated float additions, such as the 4.9 of
        // kind 98; the alphas are whole numbers.
        EXPECT_NEAR(row.read(prim), row.expected, 1e-3f);
    }
}

// A target 200 degrees below the heading is reached the short way, upward through 360; every
// new target is base - 45 + rand % 91.
TEST_F(PrimCardPatterns, BoundSparksTurnTheShortWayAndKeepNewTargetsWithin45OfTheirBase)
{
    // With a base of 200 the lowest target is 200 - 45 + 0 = 155 and the highest 200 - 45 + 90 =
    // 245. The third draw, 136, lies outside the span and checks the remainder: 136 % 91 = 45,
    // which gives 200 again.
    for (const auto& [drawn, target] : std::initializer_list<std::pair<int, float>> { { 0, 155 }, { 90, 245 },
             { 91 + 45, 200 } }) {
        m_prims.clear();
        CEffectPrim& prim = Make(155);
        SPrimPart& part = LivePart(prim);
        QuietSteering(part);
        // Overrides only the first pair of unit 0: base 200, target 159, heading 359. The other
        // three pairs keep their quiet values, so the single scripted number can only go to this
        // heading's new target.
        part.params[0] = 200;
        part.params[1] = 159;
        part.params[2] = 359;
        ScopedEffectRandom random({ drawn });
        Step(prim, 1);
        // The heading moves by 2 per step, so going up from 359 gives 361 and then 1. Going the
        // long way would have given 357.
        EXPECT_EQ(part.params[2], 1); // 361, brought into 0..360
        EXPECT_EQ(part.params[1], target);
    }
}

TEST_F(PrimCardPatterns, RisingSparksRestartAboveTheirSpreadAndOnlyRiseBelowThePlane)
{
    CEffectPrim& prim = Make(150);
    SPrimPart& part = LivePart(prim);
    part.shortParam = 10; // c = 1
    part.size = 1;
    // Wander values at 90 that chase targets of 200: no random draws, drift sin(90) = 1.
    for (std::size_t i = 0; i < 16; i += 2) {
        // One step takes each value from 89 to 90, where the sine is exactly 1 and the expected
        // drift becomes a plain constant. The target is 111 away, so it is not reached and no new
        // one is drawn.
        part.params[i] = 89;
        part.params[i + 1] = 200;
    }
    // The sparks are stored in the corners in the order 2, 0, 3, 1. With c = 1 the restart limit
    // is -8, and -9 is already higher because up is negative.
    part.quad.p[2] = { 0, -9, 0 }; // spark 1, above -8c: drifts, then restarts
    part.quad.p[0] = { 5, -2, 5 }; // spark 2: drifts by -x, -z
    part.quad.p[3] = { 3, 0, 3 }; // spark 3 on the plane: only rises
    part.quad.p[1] = { 4, 6, 4 }; // spark 4 below the plane: only rises
    // The three numbers are used up by spark 1's restart alone: 30 - 22 = 8, then 12, then 7 - 5 =
    // 2. The spark lands at (8, 12, 2) and rises to 11 within the same step.
    ScopedEffectRandom random({ 30, 12, 7 }); // u = 30 - 22, h = 12, v = 7 - 5
    Step(prim, 1);
    // Heading F = 0: the restart lands at (u, h, v) and then rises by 1.
    EXPECT_EQ(part.quad.p[2], (SPoint { 8, 11, 2 }));
    // A drift of 0.01 times the sine of 90 takes x and z from 5 to 4.99, while the height goes
    // from -2 to -3.
    EXPECT_NEAR(part.quad.p[0][0], 4.99f, 1e-5f);
    EXPECT_NEAR(part.quad.p[0][2], 4.99f, 1e-5f);
    EXPECT_EQ(part.quad.p[0][1], -3);
    EXPECT_EQ(part.quad.p[3], (SPoint { 3, -1, 3 }));
    EXPECT_EQ(part.quad.p[1], (SPoint { 4, 5, 4 }));
    // Exactly the three numbers of one restart were drawn, which also proves that the steering
    // drew none and that no other spark restarted.
    EXPECT_EQ(random.Draws(), 3u);
}

namespace {
// One spot check within a drawn primitive. The colour is compared on the first vertex of the
// quad's first triangle only, so a difference between corners would not show here.
struct SQuadExpect {
    int quad;
    std::uint32_t argb;
    std::uint32_t destBlend; // 2: additive, 6: alpha blending
};

// One row of the draw census. The quad count must match exactly, while expects names just the
// quads worth a look, often the first and the last of a run.
struct SCensusRow {
    const char* name;
    int kind;
    PrimSetup setup;
    int quads;
    std::vector<SQuadExpect> expects;
};

// Each kind keeps its look in a byte of its own: bytes[1] for 156, bytes[0] for 155, 170 and 157,
// bytes[2] for 160. Using the wrong helper for a kind would leave the look at its default. The
// glows take half the alpha in whole numbers: 200 gives 100 (0x64), and 1 gives 0.
PrimSetup Flicker(int look, int alpha)
{
    return [look, alpha](CEffectPrim& prim) {
        SPrimPart& part = LivePart(prim);
        part.alpha = std::int16_t(alpha);
        part.param = 5;
        part.bytes[1] = std::uint8_t(look);
    };
}

// The two sparks have separate alphas, 90 in params[12] and 60 in params[13], so the census can
// tell them apart. Additive quads use them as they are (0x5A and 0x3C); the blended cards of look
// 0 get a third, 30 and 20 (0x1E and 0x14).
PrimSetup Sparks(int look)
{
    return [look](CEffectPrim& prim) {
        SPrimPart& part = LivePart(prim);
        part.param = 2;
        part.bytes[0] = std::uint8_t(look);
        part.params[12] = 90;
        part.params[13] = 60;
    };
}

// The alpha of 100 appears unchanged as 0x64 in every expected colour of kind 160; only the tint,
// the blending and the number of passes depend on the look.
PrimSetup Hanging(int look)
{
    return [look](CEffectPrim& prim) {
        SPrimPart& part = LivePart(prim);
        part.alpha = 100;
        part.param = 5;
        part.bytes[2] = std::uint8_t(look);
    };
}

// The alpha of 120 is 0x78 in both the card and the halo. Looks 1 and 3 differ in whether the card
// is drawn before the halo.
PrimSetup Ember(int look)
{
    return [look](CEffectPrim& prim) {
        SPrimPart& part = LivePart(prim);
        part.alpha = 120;
        part.param = 5;
        part.bytes[0] = std::uint8_t(look);
    };
}

// These are the Direct3D blend factors D3DBLEND_ONE and D3DBLEND_INVSRCALPHA, used as the
// destination factor.
constexpr std::uint32_t kAdd = 2;
constexpr std::uint32_t kBlend = 6;
}

TEST_F(PrimCardPatterns, DrawCensus)
{
    // Scripted zeros keep kinds that draw random numbers while drawing repeatable. One list serves
    // all the rows in turn, so new rows that draw numbers may need a longer one.
    ScopedEffectRandom random(std::vector<int>(64, 0));
    const SCensusRow rows[] = {
        { "156 look 1: a card and four blue glows", 156, Flicker(1, 200), 5,
            { { 0, 0xC8FFFFFF, kBlend }, { 1, 0x640505FF, kAdd }, { 4, 0x640505FF, kAdd } } },
        { "156 look 2: five additive quads", 156, Flicker(2, 200), 5,
            { { 0, 0xC8FFFFFF, kAdd }, { 1, 0x64FFFFFF, kAdd }, { 4, 0x64FFFFFF, kAdd } } },
        { "156 alpha 1: glows of alpha 0", 156, Flicker(0, 1), 5, { { 0, 0x01FFFFFF, kBlend }, { 1, 0x00FFFFFF, kAdd } } },
        { "155 look 0: both sparks with a blue pass", 155, Sparks(0), 4,
            { { 0, 0x1EFFFFFF, kBlend }, { 1, 0x5A3232FF, kAdd }, { 2, 0x14FFFFFF, kBlend }, { 3, 0x3C3232FF, kAdd } } },
        { "170 look 1: a red pass", 170, Sparks(1), 4, { { 1, 0x5AFF3232, kAdd } } },
        { "155 look 2: one additive quad per spark", 155, Sparks(2), 2, { { 0, 0x5AFFFFFF, kAdd }, { 1, 0x3CFFFFFF, kAdd } } },
        { "155 look 3: spark A only", 155, Sparks(3), 1, { { 0, 0x5AFFFFFF, kAdd } } },
        { "157 look 1: card and halo", 157, Ember(1), 2, { { 0, 0x78FFA0A0, kAdd }, { 1, 0x78FF0101, kAdd } } },
        { "157 look 3: the halo only", 157, Ember(3), 1, { { 0, 0x78FF0101, kAdd } } },
        { "160 look 0: two blended cards", 160, Hanging(0), 2, { { 1, 0x64FFFFFF, kBlend } } },
        { "160 look 19: two green glows", 160, Hanging(19), 2, { { 0, 0x64CDFFCD, kAdd }, { 1, 0x6469FF69, kAdd } } },
        { "160 look 20: two passes per card", 160, Hanging(20), 4, { { 0, 0x64FF0505, kAdd }, { 3, 0x64FF9B9B, kAdd } } },
        { "160 look 21: one card", 160, Hanging(21), 1, { { 0, 0x64E1FFE1, kBlend } } },
        { "160 look 5: nothing", 160, Hanging(5), 0, {} },
        { "172 nothing while part 0 is off", 172,
            [](CEffectPrim& prim) {
                // Part 1 is live and visible, and part 0 has an alpha but no state. The expected
                // count of 0 therefore hangs on part 0's state alone.
                LivePart(prim, 1).alpha = 100;
                prim.m_part[0].alpha = 100;
            },
            0, {} },
        { "172 keeps its colour byte order", 172,
            [](CEffectPrim& prim) {
                LivePart(prim).alpha = 100;
                // The lowest byte, 0x11, ends up as red and 0x33 as blue. The 0xFF on top is not
                // used: the alpha comes from the part, 100 = 0x64.
                prim.m_color = 0xFF332211;
            },
            1, { { 0, 0x64112233, kBlend } } },
        { "71 eight dark quads", 71, [](CEffectPrim& prim) { LivePart(prim).alpha = 40; }, 8,
            { { 0, 0x280A0A0A, kBlend }, { 7, 0x280A0A0A, kBlend } } },
        { "71 lighter from the first lighter part on", 71,
            [](CEffectPrim& prim) {
                // Three parts of 8 quads each. Part 0 is dark, part 1 has the lighter flag, and
                // part 2 does not have it but is still drawn light, so the switch carries over to
                // the parts that follow. Quads 7, 8 and 16 sit on the borders.
                LivePart(prim, 0).alpha = 40;
                SPrimPart& lighter = LivePart(prim, 1);
                lighter.alpha = 40;
                lighter.bytes[0] = 1;
                LivePart(prim, 2).alpha = 40;
            },
            24, { { 7, 0x280A0A0A, kBlend }, { 8, 0x281E1E1E, kBlend }, { 16, 0x281E1E1E, kBlend } } },
        { "72 red look", 72,
            [](CEffectPrim& prim) {
                SPrimPart& part = LivePart(prim);
                part.alpha = 30;
                part.param = 30;
                part.bytes[10] = 1;
            },
            60, { { 0, 0x1EFF0000, kBlend }, { 59, 0x1EFF0000, kBlend } } },
        { "98 additive blue, alpha clamped", 98,
            [](CEffectPrim& prim) {
                SPrimPart& part = LivePart(prim);
                // Beyond what a colour byte can hold, so the draw must limit it to 255 rather than
                // let it wrap to 44.
                part.alpha = 300;
                part.param = 5;
            },
            1, { { 0, 0xFF3C3CFF, kAdd } } },
        { "150 a spark just above the plane", 150,
            [](CEffectPrim& prim) {
                SPrimPart& part = LivePart(prim);
                // The 50 in bytes[11] is the alpha that shows up as 0x32 in the expected colour.
                part.bytes[10] = 99;
                part.bytes[11] = 50;
                // Only spark 1 is above the plane, as y is negative there. The other three are put
                // at 5, below it, and must add no quad.
                part.quad.p[2] = { 0, -2, 0 };
                part.quad.p[0] = { 0, 5, 0 };
                part.quad.p[3] = { 0, 5, 0 };
                part.quad.p[1] = { 0, 5, 0 };
            },
            1, { { 0, 0x32FE8000, kAdd } } },
    };
    for (const SCensusRow& row : rows) {
        SCOPED_TRACE(row.name);
        m_prims.clear();
        CEffectPrim& prim = Make(row.kind);
        row.setup(prim);
        // An assertion rather than an expectation, because the checks below index triangles that
        // exist only if the count is right.
        ASSERT_EQ(Draw(prim), row.quads);
        for (const SQuadExpect& e : row.expects) {
            // Every quad is two triangles, so quad q starts at triangle 2q.
            EXPECT_EQ(prim.Triangle(2 * e.quad).vertex[0].diffuse, e.argb) << "quad " << e.quad;
            EXPECT_EQ(DestBlendOf(prim, e.quad), e.destBlend) << "quad " << e.quad;
        }
    }
}

// The corners jitter in the draw, not in the step, and a phase out of range resets there.
TEST_F(PrimCardPatterns, FlickerCardJittersInEveryDraw)
{
    CEffectPrim& prim = Make(156);
    SPrimPart& part = LivePart(prim);
    part.alpha = 100;
    part.param = 10;
    // A phase beyond the 360 of a full turn; no step follows, so only the draw can have reset it.
    part.params[8] = 400;
    // The first draw gets zeros and the second gets 15s, so a corner that jitters must move
    // between the two.
    ScopedEffectRandom random({ 0, 0, 0, 15, 15, 15 });
    Draw(prim);
    EXPECT_EQ(part.params[8], 0);
    // Copies are needed, since the next draw writes the same vertices again.
    const D3DTLVERTEX first = Corner(prim, 0, 1);
    const D3DTLVERTEX second = Corner(prim, 0, 2);
    Draw(prim);
    EXPECT_EQ(Corner(prim, 0, 1).x, first.x); // corner 1 is the spin's, never jittered
    EXPECT_NE(Corner(prim, 0, 2).x, second.x);
}

TEST_F(PrimCardPatterns, EmberHaloIsTenPercentLarger)
{
    CEffectPrim& prim = Make(157);
    SPrimPart& part = LivePart(prim);
    part.alpha = 100;
    part.param = 4;
    // Look 3 draws the halo without the card, which makes the halo quad 0.
    part.bytes[0] = 3;
    part.quad.p[0] = { 1, -3, 2 };
    ASSERT_EQ(Draw(prim), 1);
    std::array<SPoint, 4> halo {};
    for (std::size_t c = 0; c < 4; ++c) {
        const int a = kFacingSquareAngles[c];
        // The corner distance is 4 x 1.1 = 4.4 around the part's position. All corners keep the
        // height -3, so the halo lies flat in x and z.
        halo[c] = { GetCos(a) * 4 * 1.1f + 1, -3, GetSin(a) * 4 * 1.1f + 2 };
    }
    ExpectQuadAt(prim, 0, halo);
}

TEST_F(PrimCardPatterns, TiledVeilOfEdge30IsAClosedMosaic)
{
    CEffectPrim& prim = Make(72);
    SPrimPart& part = LivePart(prim);
    part.alpha = 20;
    part.param = 30;
    part.size = 5;
    ASSERT_EQ(Draw(prim), 60);
    // Tiles run by rows of 6 columns; a tile's far corners are its neighbours' near ones.
    ExpectQuadAt(prim, 0, { SPoint { -145, -10, -85 }, { -115, -10, -85 }, { -115, -10, -55 }, { -145, -10, -55 } });
    // Within a row z grows by 30 per tile, and from row to row x does. Tile 59 is row 9, column 5:
    // its far corner is x = -115 + 9 x 30 = 155 and z = -55 + 5 x 30 = 95.
    ExpectCornerAt(prim, 1, 0, { -145, -10, -55 });
    ExpectCornerAt(prim, 6, 0, { -115, -10, -85 });
    ExpectCornerAt(prim, 59, 2, { 155, -10, 95 });
    // The spacing stays at 30 whatever the edge. Tile 0 still starts at -145 but now ends at -125,
    // 10 short of the next tile at -115.
    part.param = 20; // a smaller edge leaves gaps
    Draw(prim);
    ExpectCornerAt(prim, 0, 2, { -125, -10, -65 });
}

TEST_F(PrimCardPatterns, HaloCardDrawsAShiftedAdditiveHaloAndABlendedCore)
{
    CEffectPrim& prim = Make(171);
    SPrimPart& part = LivePart(prim);
    part.alpha = 255;
    part.param = 10;
    part.quad.p[0] = { 2, 0, 0 };
    ASSERT_EQ(Draw(prim), 2);
    const RenderList haloList = ChooseRenderList(5);
    const RenderList coreList = ChooseRenderList(257);
    // If both flag sets led to the same list, the two counts below could not tell the halo from
    // the core.
    ASSERT_NE(haloList, coreList);
    EXPECT_EQ(m_renderer->QueuedCount(haloList), 2u);
    EXPECT_EQ(m_renderer->QueuedCount(coreList), 2u);
    // The halo is drawn first and the core last, so the core's flags are the ones left on the
    // primitive.
    EXPECT_EQ(prim.m_renderFlags, 257);
    EXPECT_EQ(prim.Triangle(0).vertex[0].diffuse, 0xFFB4B4B4u);
    EXPECT_EQ(prim.Triangle(2).vertex[0].diffuse, 0xFFFFFFFFu);
    // The halo is 1.2 R wide and drawn with the view pushed 0.01 further.
    CMatrix haloView = m_view;
    const float shift[3] = { 0, 0, 0.01f };
    haloView.AppendTranslation(shift);
    const SPrimQuad halo = FacingCard(prim, 12, kFacingSquareAngles, { 2, 0, 0 });
    const D3DTLVERTEX expected = CEffectPrim::MakeVertex(haloView, halo.p[0]);
    EXPECT_NEAR(Corner(prim, 0, 0).x, expected.x, 1e-3);
    // The reciprocal depth is where such a small push shows, and its values are small themselves,
    // hence the much tighter tolerance than for x.
    EXPECT_NEAR(Corner(prim, 0, 0).rhw, expected.rhw, 1e-7);
    ExpectQuadAt(prim, 1, FacingCard(prim, 10, kFacingSquareAngles, { 2, 0, 0 }).p);
}

TEST_F(PrimCardPatterns, TileColumnScrollsTenUnitsPerStepAndCyclesItsFramesEvery12)
{
    m_textures.push_back(MakeTexture());
    CEffectPrim& prim = Make(79);
    prim.SetTextures({ m_textures[0].get(), m_textures[1].get(), m_textures[2].get() });
    SPrimPart& part = LivePart(prim);
    part.alpha = 100;
    part.size = 4;
    part.param = 20;
    for (std::size_t i = 0; i < 6; ++i) {
        // Six borders, 0 to 200 in steps of 40, enclose the five tiles the draw is expected to
        // give.
        part.params[i] = float(40 * i);
    }
    auto tile1Top = [&] { return Corner(prim, 1, 0); };
    auto slotOfTile0 = [&] { return prim.Triangle(0).texture; };
    Step(prim, 1);
    ASSERT_EQ(Draw(prim), 5);
    const D3DTLVERTEX atAge1 = tile1Top();
    // Tile 1 has its top at border 2, so 80 up, moved down by 10 per step of age: -70 at age 1 and
    // -60 at age 2. The x of -10 is half the width of 20.
    ExpectCornerAt(prim, 1, 0, { -10, 10 - 80, 0 });
    const CTexture* frameAtAge1 = slotOfTile0();
    Step(prim, 1);
    Draw(prim);
    ExpectCornerAt(prim, 1, 0, { -10, 20 - 80, 0 });
    EXPECT_NE(tile1Top().y, atAge1.y);
    std::set<const CTexture*> frames { frameAtAge1 };
    // Age 13 is 12 steps after age 1 and must show the same frame again. The set gathers the
    // frames in between, and its size of 3 shows that all of them had their turn.
    for (int age = 3; age <= 13; ++age) {
        Step(prim, 1);
        Draw(prim);
        frames.insert(slotOfTile0());
        if (age == 13) {
            EXPECT_EQ(slotOfTile0(), frameAtAge1);
        }
    }
    EXPECT_EQ(frames.size(), 3u);
}

TEST_F(PrimCardPatterns, TileColumnOfPeriod0ShowsItsTileOnlyWhenReversed)
{
    CEffectPrim& prim = Make(79);
    SPrimPart& part = LivePart(prim);
    part.alpha = 100;
    part.param = 20;
    part.params[0] = 10;
    part.params[1] = 50;
    ASSERT_EQ(Draw(prim), 1);
    // The quad is still drawn and counted, but its top and bottom coincide.
    EXPECT_NEAR(Corner(prim, 0, 0).y, Corner(prim, 0, 2).y, 1e-3); // no height left
    // Reversed, the same tile spans its full height between the borders 10 and 50.
    part.bytes[1] = 1;
    ASSERT_EQ(Draw(prim), 1);
    ExpectQuadAt(prim, 0, { SPoint { -10, -50, 0 }, { 10, -50, 0 }, { 10, -10, 0 }, { -10, -10, 0 } });
    EXPECT_EQ(RgbOf(prim, 0), 0x3737FFu);
    EXPECT_EQ(DestBlendOf(prim, 0), kAdd);
}

// The reversed frames run (i mod 3 - b) mod 3, which C's remainder would make negative.
TEST_F(PrimCardPatterns, TileColumnSlotsStayInItsThreeFrames)
{
    m_textures.push_back(MakeTexture());
    CEffectPrim& prim = Make(79);
    const std::set<const CTexture*> slots { m_textures[0].get(), m_textures[1].get(), m_textures[2].get() };
    prim.SetTextures({ m_textures[0].get(), m_textures[1].get(), m_textures[2].get() });
    SPrimPart& part = LivePart(prim);
    part.alpha = 100;
    part.size = 3;
    part.param = 20;
    // Both values of the direction byte go through the same check. For tile 0 at frame offset 1
    // the plain remainder would be -1, which has to become slot 2.
    for (int direction : { 1, 10 }) {
        part.bytes[1] = std::uint8_t(direction);
        for (int age = 0; age < 9; ++age) {
            // The age is set directly, since the frame is chosen in the draw; nine ages at a size
            // of 3 cover one full cycle of the three frames.
            part.age = age;
            ASSERT_EQ(Draw(prim), 5) << "direction " << direction << " age " << age;
            for (int q = 0; q < 5; ++q) {
                EXPECT_EQ(slots.count(prim.Triangle(2 * q).texture), 1u) << "direction " << direction << " age " << age;
            }
        }
    }
}

TEST_F(PrimCardPatterns, OrbitLauncherCirclesAndAsksOncePerStepForItsTarget)
{
    m_env.ownAid = 7;
    m_env.AddActor(7);
    m_env.AddActor(40);
    CEffectPrim& prim = Make(151);
    SPrimPart& part = LivePart(prim);
    // The target id is carried as a float. Actor 40 is someone other than the own id 7, which the
    // case table below tries separately.
    part.params[10] = 40;
    part.bytes[0] = 1;
    part.param = 1;
    for (int i = 0; i < 20; ++i) {
        Step(prim, 1);
    }
    // Age 20, radius 1 after 20 steps of 0.05; variant 1 runs the circle backwards: 6 x 40.
    EXPECT_NEAR(part.quad.p[1][0], 1.0f, 1e-4f);
    // Twenty additions of 0.05 need not give exactly 1, and the radius is turned into a whole
    // number before use. The expected point is therefore worked out from the stored radius instead
    // of a literal 1, which could differ by a whole unit.
    const SPoint circling { GetSin(240) * float(WholeDegrees(part.quad.p[1][0])), -25, GetCos(240) * float(WholeDegrees(part.quad.p[1][0])) };
    EXPECT_EQ(part.quad.p[2], circling);

    // With no logic step in this frame, the launcher may ask only once however often it is drawn.
    m_host.stepsThisFrame = 0;
    DrawAsTheWorld(prim);
    DrawAsTheWorld(prim);
    EXPECT_TRUE(m_env.launches.empty()); // asked for while drawing, started by the next call
    EXPECT_TRUE(prim.OnProcess());
    DrawAsTheWorld(prim);
    EXPECT_TRUE(prim.OnProcess());
    ASSERT_EQ(m_env.launches.size(), 1u); // no second launch before the next logic step
    EXPECT_EQ(m_env.launches[0].aid, 40u);
    EXPECT_EQ(m_env.launches[0].effectId, 932);
    EXPECT_EQ(m_env.launches[0].target.v, circling);
    EXPECT_EQ(m_env.launches[0].param, std::nullopt);
    // The order matters: OnProcess has to see the step first, and only a draw after it can ask
    // again.
    m_host.stepsThisFrame = 1;
    EXPECT_TRUE(prim.OnProcess()); // a logic step opens the next launch
    DrawAsTheWorld(prim);
    EXPECT_TRUE(prim.OnProcess());
    EXPECT_EQ(m_env.launches.size(), 2u);

    struct SCase {
        const char* name;
        float target;
        int variant;
        int age;
        float strength;
        std::size_t launches;
        int effectId;
    };
    const SCase cases[] = {
        { "the own id", 7, 0, 20, 100, 1, 850 },
        { "an unknown id", 9, 0, 20, 100, 0, 0 },
        { "too old", 40, 0, 300, 100, 0, 0 },
        { "too weak", 40, 0, 20, 0.5f, 0, 0 },
    };
    // The cases depend on stepsThisFrame still being 1, so that each OnProcess also opens the
    // launch for the next case. At 0 the first case could not launch, and the refusals would prove
    // nothing.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_env.launches.clear();
        part.params[10] = c.target;
        part.bytes[0] = std::uint8_t(c.variant);
        // Age and strength are set by hand without a step, so each case changes just the condition
        // it is named after.
        part.age = c.age;
        part.params[13] = c.strength;
        DrawAsTheWorld(prim);
        EXPECT_TRUE(prim.OnProcess());
        ASSERT_EQ(m_env.launches.size(), c.launches);
        if (c.launches) {
            // The expected id is fixed at 7 because the own id is the only case that launches;
            // another launching case would need a column for it.
            EXPECT_EQ(m_env.launches[0].aid, 7u);
            EXPECT_EQ(m_env.launches[0].effectId, c.effectId);
        }
    }
}

// Through the program's environment: the own id finds the player, who is not in the world's
// actor list, and the launched effect gets the circling point as its first position.
TEST_F(PrimCardPatterns, OrbitLauncherStartsEffectsOnThePlayer)
{
    // Replaces the fixture's environment, so from here on the target lookup and the launch go
    // through the real world, player and hooks.
    CPrimEnvAdapter adapter;
    SetPrimEnv(&adapter);
    CWorld world;
    m_host.world = &world;
    // Has to be set before CreatePlayer, which needs the factory to build the player object.
    SetWorldObjectFactory({ [] { return std::make_unique<CPlayer>(); }, {}, {} });
    world.CreatePlayer();
    g_clientState.m_accountId = 7;
    m_master.forceRender = true;
    // Plain pointers for looking only: the hook gives the effects away, so these are valid no
    // longer than their new owner keeps them, and all checks come before ClearObjects.
    std::vector<StartRecordingEffect*> made;
    SActorEffectHooks hooks;
    hooks.createScripted = [&made](int) {
        auto effect = std::make_unique<StartRecordingEffect>();
        made.push_back(effect.get());
        return effect;
    };
    SetActorEffectHooks(std::move(hooks));

    CEffectPrim& prim = Make(151);
    SPrimPart& part = LivePart(prim);
    part.params[10] = 7;
    Step(prim, 5);
    Draw(prim);
    EXPECT_TRUE(prim.OnProcess());
    part.params[10] = 8; // nobody
    Draw(prim);
    EXPECT_TRUE(prim.OnProcess());
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->GetEffectId(), 850);
    EXPECT_EQ(made[0]->OwnerId(), world.Player()->ObjectId());
    ASSERT_EQ(made[0]->starts.size(), 1u);
    // Five steps of 6 degrees give the angle 30, but the radius still counts as 0, so the point
    // lies on the axis, 25 up.
    EXPECT_EQ(made[0]->starts[0].v, (SPoint { GetSin(30) * 0, -25, GetCos(30) * 0 }));

    // The hook refers to the local list, and m_host to the local world, so both must be unhooked
    // before this function returns. The account id is global and is put back for the tests that
    // follow.
    SetActorEffectHooks({});
    world.ClearObjects();
    SetWorldObjectFactory({});
    m_host.world = nullptr;
    g_clientState.m_accountId = 0;
}
