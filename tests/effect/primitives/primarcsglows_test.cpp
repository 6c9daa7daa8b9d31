// Nested squares, arc tubes, blades and needles, solids of quads, wandering and orbiting glows,
// bubbles, tilted blades and ribbons: their steps, their drawing and their guards.
#include "partprimfixture.h"

#include "3dlib/trigtables.h"
#include "effect/effectrandom.h"
#include "effect/support/scopedeffectrandom.h"

#include <functional>
#include <string>

namespace {
// A random source for the life of the guard: a constant, or any function of its own.
class ConstantRandom {
public:
    // The lambda holds the value by copy, so the source keeps working after this constructor's
    // argument is gone. It answers a draw without end, unlike a scripted list, so a test need not
    // know how often a kind draws.
    explicit ConstantRandom(int value)
        : ConstantRandom(EffectRandomSource([value] { return value; }))
    {
    }
    // Installing a source hands back the one it replaces, which is kept for the destructor. Guards
    // may nest as long as they end in reverse order, which scoping gives.
    explicit ConstantRandom(EffectRandomSource source) { m_previous = SetEffectRandomSource(std::move(source)); }
    // Puts the earlier source back even when a failed ASSERT leaves the test early, so later tests
    // do not draw from this one's lambda and its captured locals.
    ~ConstantRandom() { SetEffectRandomSource(std::move(m_previous)); }
    // A copy would hold the same earlier source and put it back a second time, perhaps while
    // another guard is still active.
    ConstantRandom(const ConstantRandom&) = delete;
    ConstantRandom& operator=(const ConstantRandom&) = delete;

private:
    EffectRandomSource m_previous;
};
} // namespace

// Fixture for the kinds drawn by part. The tests build a primitive with MakeLive or Make, set raw
// fields of its parts, move it with Step and then read the fields or the triangles Draw produced.
// What a field means depends on the kind: alpha, for example, may sit in alpha, params or bytes.
class PrimArcsGlows : public PartPrimFixture {
protected:
    // The world point projected by the renderer, for comparison with a drawn vertex.
    D3DTLVERTEX Projected(const SPoint& world) const
    {
        // Zeroed first, so a field the projection leaves alone has a defined value when it is
        // compared.
        D3DTLVERTEX out {};
        m_renderer->ProjectVertex(world.data(), m_view, out);
        return out;
    }

    // Fills params[1] to params[10], the ten squares' alphas of kinds 68 and 147; params[0] is
    // left as it was.
    static void SetAlphas(SPrimPart& part, float alpha)
    {
        for (int i = 1; i <= 10; ++i) {
            part.params[std::size_t(i)] = alpha;
        }
    }
};

// Runs a table of single readings: a fresh primitive per row, a number of steps, one value of part
// 0. Rows on either side of a limit pin down the age at which a ramp, cap or wrap takes effect, so
// a change of one step in the timing fails here.
TEST_F(PrimArcsGlows, StepTableFollowsEachKindsRampsCapsAndWraps)
{
    // Must be in place before the primitives are made and stepped, so that kinds that draw random
    // numbers give the same values on each run.
    ConstantRandom random(0);
    // A row reads its value through a function because the kinds keep their state in different
    // fields and types; the readers turn it into float for one common comparison.
    struct SRow {
        const char* what;
        int kind;
        Setup setup;
        int steps;
        std::function<float(const SPrimPart&)> value;
        float expected;
    };
    const auto alpha = [](const SPrimPart& p) { return float(p.alpha); };
    const auto param = [](const SPrimPart& p) { return p.param; };
    // Reads params[i] for whichever kind the row makes, not just for nested squares. The index is
    // captured by copy because the returned reader outlives this call.
    const auto square = [](int i) { return [i](const SPrimPart& p) { return p.params[std::size_t(i)]; }; };
    // The mode goes into bytes[4]. The starting param of 10 makes the size change readable: 19
    // steps of 0.1 down give the 8.1 expected for mode 0.
    const auto nested = [](int mode) {
        return [mode](CEffectPrim& prim) {
            prim.m_part[0].bytes[4] = std::uint8_t(mode);
            prim.m_part[0].param = 10;
        };
    };
    // Sets the history length, which the tubes keep as a float in quad.p[1][1], and the head angle
    // in params[0]. The angle starts at 0 in these rows, so for kind 70 the 23 steps make 184, and
    // dropping 180 at the lap leaves the expected 4.
    const auto history = [](int n, float angle = 0) {
        return [n, angle](CEffectPrim& prim) {
            prim.m_part[0].quad.p[1][1] = float(n);
            prim.m_part[0].params[0] = angle;
            prim.m_part[0].alpha = 200;
        };
    };
    // Size and param play different parts by kind. For 164 size is the length at which param
    // wraps: from 10 it reaches 0 after 10 steps, and the next step's -1 becomes 29 with size 30.
    // For 89 param grows instead: 10 * 1.15 * 1.15 = 13.225.
    const auto withSize = [](float size, float paramValue = 0) {
        return [size, paramValue](CEffectPrim& prim) {
            prim.m_part[0].size = size;
            prim.m_part[0].param = paramValue;
        };
    };
    // The mode in bytes[0] sets how often the orbit in params[6] moves on. Mode 12 moves on steps
    // 3 and 6, giving 2 after six steps; mode 5 moves on steps 2 and 4, giving 2 after five. A
    // params[10] of 1 selects the smaller radius.
    const auto orbit = [](int mode, float small = 0) {
        return [mode, small](CEffectPrim& prim) {
            prim.m_part[0].bytes[0] = std::uint8_t(mode);
            prim.m_part[0].params[10] = small;
        };
    };
    // Reads one axis of the first point of the part's quad; the orbit rows use axis 2, where the
    // radius shows up after the first step.
    const auto centre = [](int axis) { return [axis](const SPrimPart& p) { return p.quad.p[0][std::size_t(axis)]; }; };
    // Several expected values are plain products of rate and steps: the outermost square of kind
    // 68 gains 13 a step, 19 * 13 = 247, and that of kind 147 gains 10, 19 * 10 = 190. Others show
    // the limit instead, such as 0.9 + 0.2 wrapping to 0.1 for kind 166.
    const SRow rows[] = {
        { "68 inner square at its cap", 68, nested(0), 19, square(1), 70 },
        { "68 ninth square at its cap", 68, nested(0), 19, square(9), 230 },
        { "68 outermost stops at 247", 68, nested(0), 19, square(10), 247 },
        { "68 inner squares fade by 5 from age 20", 68, nested(0), 20, square(1), 65 },
        { "68 outermost holds to age 140", 68, nested(0), 140, square(10), 247 },
        { "68 outermost fades after 140", 68, nested(0), 141, square(10), 242 },
        { "68 shrinks while young", 68, nested(0), 19, param, 8.1f },
        { "68 mode 4 fades after 25 and grows", 68, nested(4), 26, param, 10.1f },
        { "68 mode 2 caps", 68, nested(2), 19, square(10), 240 },
        { "147 rises by 10", 147, nested(0), 19, square(10), 190 },
        { "147 mode 6 fades after 90", 147, nested(6), 91, square(10), 185 },
        { "147 others keep the outermost", 147, nested(0), 91, square(10), 190 },
        { "100 head stops at 180", 100, history(5), 40, square(0), 180 },
        { "100 trail follows", 100, history(5), 40, square(5), 180 },
        { "100 fades by 5 after 35", 100, history(5), 36, alpha, 195 },
        { "70 lap grows past 180", 70, history(0), 23, [](const SPrimPart& p) { return float(p.bytes[0]); }, 1 },
        { "70 angle drops by 180", 70, history(0), 23, square(0), 4 },
        { "101 builds the arch on step 1", 101, history(20), 1, square(20), 9 },
        { "101 keeps the arch", 101, history(20), 6, square(20), 9 },
        { "101 widens", 101, history(20), 5, param, 2.0f },
        { "102 wave travels", 102, history(20), 2, square(3), 324 + 8 },
        { "103 fade mode 10 holds", 103, [](CEffectPrim& p) { p.m_part[0].bytes[5] = 10; }, 70, alpha, 40 },
        { "103 fades after 60", 103, [](CEffectPrim&) {}, 70, alpha, 30 },
        { "69 type 5 fades in over 20", 69, [](CEffectPrim& p) { p.m_part[0].params[4] = 5; }, 20, alpha, 160 },
        { "69 type 5 then fades", 69, [](CEffectPrim& p) { p.m_part[0].params[4] = 5; }, 21, alpha, 158 },
        { "69 others fade in over 5", 69, [](CEffectPrim&) {}, 6, alpha, 36 },
        { "75 moves out", 75, [](CEffectPrim& p) { p.m_part[0].alpha = 100; }, 12, square(0), 12 },
        { "75 fades once past 10", 75, [](CEffectPrim& p) { p.m_part[0].alpha = 100; }, 12, alpha, 131 },
        { "81 pulse phase", 81, [](CEffectPrim& p) { p.m_part[0].spin = 180, p.m_part[0].size = 90; }, 1,
            [](const SPrimPart& p) { return float(p.spin); }, 270 },
        { "89 grows by 1.15", 89, withSize(0, 10), 2, param, 13.225f },
        { "89 flashes in", 89, withSize(0, 10), 10, alpha, 200 },
        { "111 reaches 180 at step 9", 111, [](CEffectPrim&) {}, 9, square(12), 180 },
        { "111 holds to 30", 111, [](CEffectPrim&) {}, 30, square(13), 180 },
        { "111 then loses 3", 111, [](CEffectPrim&) {}, 31, square(14), 177 },
        { "115 brakes after 25", 115, withSize(10), 26, [](const SPrimPart& p) { return p.size; }, 9 },
        { "138 mode 12 waits for 3", 138, orbit(12), 2, square(6), 0 },
        { "138 mode 12 orbits on 3", 138, orbit(12), 6, square(6), 2 },
        { "138 mode 5 orbits on even steps", 138, orbit(5), 5, square(6), 2 },
        { "138 small orbit radius", 138, orbit(12, 1.0f), 1, centre(2), 5.5f },
        { "138 wide orbit radius", 138, orbit(12), 1, centre(2), 7 },
        { "132 below 20 after 35", 132, [](CEffectPrim& p) { p.m_part[0].size = 10, p.m_part[0].alpha = 200; }, 35,
            alpha, 200 },
        { "132 fades past 20 at 36", 132, [](CEffectPrim& p) { p.m_part[0].size = 10, p.m_part[0].alpha = 200; }, 36,
            alpha, 197 },
        { "145 glow alpha has no cap", 145, [](CEffectPrim& p) { p.m_part[0].alpha = 300; }, 10, alpha, 310 },
        { "163 frame wraps at the frame count", 163, [](CEffectPrim&) {}, 2, square(1), 0 },
        { "164 slides to 0", 164, withSize(30, 10), 10, param, 0 },
        { "164 wraps -1 to 29", 164, withSize(30, 10), 11, param, 29 },
        { "165 alpha capped at 255", 165, [](CEffectPrim& p) { p.m_part[0].alpha = 250; }, 3, alpha, 255 },
        { "166 scroll wraps", 166, [](CEffectPrim& p) { p.m_part[0].params[9] = 0.9f, p.m_part[0].params[2] = 0.2f; },
            1, square(9), 0.1f },
    };
    // A row gets its own primitive, so ages and ramps do not carry over from the row before.
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.what);
        CEffectPrim& prim = MakeLive(row.kind, row.setup);
        Step(prim, row.steps);
        // The tolerance takes up the float error gathered over repeated additions. EXPECT rather
        // than ASSERT lets the remaining rows run after a mismatch.
        EXPECT_NEAR(row.value(prim.m_part[0]), row.expected, 1e-3);
    }
}

// Checks a drawing in two stages: first the number of quads, then the blending, colour, alpha,
// texture and depth of one chosen quad. The fields are set directly and the primitive is not
// stepped, so the look is tested apart from the animation.
TEST_F(PrimArcsGlows, DrawCensusCountsBlendingColourSlotAndDepth)
{
    // Kinds 101 and 102 take jitter or colour from the random source while drawing, so their
    // expected colours hold only for this constant.
    ConstantRandom random(0);
    // A row that expects no quads leaves the remaining columns at 0; the loop does not compare
    // them.
    struct SRow {
        const char* what;
        int kind;
        Setup setup;
        int quads;
        int quad; // the quad whose look is checked
        // Direct3D blend factors: 2 is D3DBLEND_ONE, which adds the quad to the background, and 6
        // is D3DBLEND_INVSRCALPHA, ordinary alpha blending.
        std::uint32_t destBlend;
        std::uint32_t rgb;
        int alpha;
        int slot;
        // True when the quad is expected at the fixed depth of 1e-9, which puts it in front of the
        // scene.
        bool inFront;
    };
    // Equal alphas of 100 make a scaled copy stand out: the extra first copy of mode 3 shows 50
    // where the plain squares show 100.
    const auto nested = [](int mode) {
        return [mode](CEffectPrim& prim) {
            prim.m_part[0].bytes[4] = std::uint8_t(mode);
            prim.m_part[0].param = 5;
            SetAlphas(prim.m_part[0], 100);
        };
    };
    // Sets up a drawn tube without stepping it: the type goes into yaw and the history length n
    // into quad.p[1][1]. A segment has three faces, so five segments make 15 quads, and type 3
    // with its outer tube makes 30. Kind 70 gives its 60 quads even with n at 0.
    const auto tube = [](int n, float alpha, int type) {
        return [n, alpha, type](CEffectPrim& prim) {
            SPrimPart& part = prim.m_part[0];
            part.age = 1;
            part.alpha = std::int16_t(alpha);
            part.yaw = std::int16_t(type);
            part.size = 1;
            part.param = 10;
            part.quad.p[1] = { 1, float(n), 0 };
            // Runs to 20 inclusive: 21 angles, from 180 down to 0 in steps of 9, bound twenty
            // segments.
            for (int k = 0; k <= 20; ++k) {
                part.params[std::size_t(k)] = float(180 - 9 * k);
            }
        };
    };
    // The span goes into spin. Spans 5 and 10 mark the lower edge: 5 draws nothing, while 10 still
    // gives the full 100 quads with segments one degree wide.
    const auto dome = [](int span) {
        return [span](CEffectPrim& prim) {
            prim.m_part[0].spin = std::int16_t(span);
            prim.m_part[0].param = 10;
            prim.m_part[0].alpha = 90;
        };
    };
    // The count is stored in an unsigned byte but read as signed, so the row passing 200 stands
    // for -56 and expects nothing to be drawn.
    const auto vortex = [](int count, int look) {
        return [count, look](CEffectPrim& prim) {
            prim.m_part[0].bytes[0] = std::uint8_t(count);
            prim.m_part[0].bytes[4] = std::uint8_t(look);
            prim.m_part[0].size = 10;
            prim.m_part[0].alpha = 90;
        };
    };
    // Sets one glow alpha, params[12], and leaves the other two alone. That is why the look 4 row
    // expects three quads and yet an alpha of 0 on quad 1: a glow with no alpha still takes its
    // quad.
    const auto glows = [](float look) {
        return [look](CEffectPrim& prim) {
            prim.m_part[0].params[15] = look;
            prim.m_part[0].params[12] = 60;
            prim.m_part[0].param = 2;
        };
    };
    const auto alphaOnly = [](int a) { return [a](CEffectPrim& prim) { prim.m_part[0].alpha = std::int16_t(a); }; };
    // Uneven setup alphas make the divisions visible: with 90, the look 11 layer at a third gives
    // 30 and the look 8 layer at a tenth gives 9. The quad index also matters where a kind draws
    // in layers, since a neighbouring quad may have another colour or blend.
    const SRow rows[] = {
        { "68 mode 3: half-alpha first copy", 68, nested(3), 11, 0, 6, 0x0A0A0A, 50, 0, false },
        { "68 mode 0: black", 68, nested(0), 10, 0, 6, 0x000000, 100, 0, false },
        { "68 mode 5: blue tinted copy", 68, nested(5), 20, 1, 2, 0x0505FF, 100, 0, false },
        { "68 mode 7: red tinted copy", 68, nested(7), 20, 1, 2, 0xFF0505, 100, 0, false },
        { "147 mode 6: white additive", 147, nested(6), 20, 0, 2, 0xFFFFFF, 100, 0, false },
        { "100 type 0: three faces a segment", 100, tube(5, 200, 0), 15, 0, 2, 0xFFC800, 200, 0, false },
        { "100 type 3: outer tube at half alpha", 100, tube(5, 200, 3), 30, 3, 2, 0x0000FF, 100, 0, false },
        { "100 type 4: grey, no outer tube", 100, tube(5, 200, 4), 15, 0, 2, 0x696969, 200, 0, false },
        { "100 negative type: nothing", 100, tube(5, 200, -1), 0, 0, 0, 0, 0, 0, false },
        { "100 no history: nothing", 100, tube(0, 200, 0), 0, 0, 0, 0, 0, 0, false },
        { "70 twenty segments", 70, tube(0, 200, 8), 60, 0, 2, 0x0A0AFF, 200, 0, false },
        { "101 eighteen segments", 101, tube(20, 200, 0), 54, 0, 2, 0x0606FF, 195, 0, false },
        { "102 rises from both ends", 102, tube(20, 135, 0), 54, 0, 2, 0x0000FF, 15, 0, false },
        { "104 span 180: 10 rings of 10", 104, dome(180), 100, 0, 6, 0xFAFAFF, 90, 0, false },
        { "104 span 360", 104, dome(360), 100, 0, 6, 0xFAFAFF, 90, 0, false },
        { "104 span 5: nothing", 104, dome(5), 0, 0, 0, 0, 0, 0, false },
        { "104 span 10: ten one-degree segments a ring", 104, dome(10), 100, 0, 6, 0xFAFAFF, 90, 0, false },
        { "69 type 4 in front", 69,
            [](CEffectPrim& p) { p.m_part[0].params[4] = 4, p.m_part[0].alpha = 80, p.m_part[0].size = 1; }, 10, 0, 6,
            0x3737FF, 80, 0, true },
        { "69 other: glow pass additive", 69, [](CEffectPrim& p) { p.m_part[0].alpha = 80, p.m_part[0].size = 1; }, 10,
            5, 2, 0xFFFFC8, 80, 0, false },
        { "103 count 0: nothing", 103, vortex(0, 0), 0, 0, 0, 0, 0, 0, false },
        { "103 negative count: nothing", 103, vortex(200, 0), 0, 0, 0, 0, 0, 0, false },
        { "103 look 9: nothing", 103, vortex(3, 9), 0, 0, 0, 0, 0, 0, false },
        { "103 look 11: two quads a level", 103, vortex(1, 11), 2, 0, 6, 0xFFFFFF, 30, 0, false },
        { "103 look 11: full additive second", 103, vortex(1, 11), 2, 1, 2, 0xFF3737, 90, 0, false },
        { "103 look 8: a tenth", 103, vortex(3, 8), 3, 0, 6, 0xE1E1FF, 9, 0, false },
        { "75 outer blade a third", 75,
            [](CEffectPrim& p) { p.m_part[0].alpha = 90, p.m_part[0].size = 4, p.m_part[0].param = 5; }, 3, 0, 2,
            0xFFFFFF, 30, 0, false },
        { "81 two crossed triangles", 81,
            [](CEffectPrim& p) { p.m_part[0].alpha = 70, p.m_part[0].params[0] = 10, p.m_part[0].param = 5; }, 2, 1, 2,
            0x0A0000, 70, 0, false },
        { "89 type 6 in front", 89, [](CEffectPrim& p) { p.m_part[0].alpha = 70, p.m_part[0].params[4] = 6; }, 2, 1, 2,
            0x3232FF, 70, 0, true },
        { "89 type 3 wide layer blended", 89, [](CEffectPrim& p) { p.m_part[0].alpha = 70, p.m_part[0].params[4] = 3; },
            2, 1, 6, 0xFAFAFA, 70, 0, false },
        { "111 look 4", 111, glows(4), 3, 1, 2, 0x0A0AFF, 0, 0, false },
        { "115 look 5: nothing", 115, glows(5), 0, 0, 0, 0, 0, 0, false },
        { "130 alphas drawn doubled", 130,
            [](CEffectPrim& p) {
                // Bytes 11 to 14 hold the alphas of the four glows; 50 in them is expected as 100
                // on the vertex.
                for (int g = 0; g < 4; ++g) {
                    p.m_part[0].bytes[std::size_t(11 + g)] = 50;
                }
                p.m_part[0].bytes[5] = 8;
            },
            4, 0, 2, 0xFAFA0A, 100, 0, false },
        { "138 mode 10 core blended", 138,
            [](CEffectPrim& p) { p.m_part[0].alpha = 80, p.m_part[0].bytes[0] = 10, p.m_part[0].param = 2; }, 2, 0, 6,
            0xFFFFFF, 80, 0, false },
        { "138 mode 10 red halo on slot 1", 138,
            [](CEffectPrim& p) { p.m_part[0].alpha = 80, p.m_part[0].bytes[0] = 10, p.m_part[0].param = 2; }, 2, 1, 2,
            0xFF1414, 80, 1, false },
        { "145 alpha packs as 255", 145,
            [](CEffectPrim& p) {
                // The part's alpha is a 16-bit number and can pass 255, but a vertex has one byte
                // for it. The expected 255 shows a clamp; keeping just the low byte would give 400
                // - 256 = 144.
                p.m_part[0].alpha = 400;
                p.m_part[0].param = 2;
                p.m_part[2].params[12] = 4;
                p.m_part[2].shortParam = 60;
            },
            3, 0, 2, 0x442AFF, 255, 0, false },
        { "145 bubble of part 2 on slot 1", 145,
            [](CEffectPrim& p) {
                // The same setup as the row before, read at quad 2: its alpha of 60 comes from
                // part 2's shortParam, not from the 400 of part 0.
                p.m_part[0].alpha = 400;
                p.m_part[0].param = 2;
                p.m_part[2].params[12] = 4;
                p.m_part[2].shortParam = 60;
            },
            3, 2, 2, 0x4B4BFF, 60, 1, false },
        { "132 mode 4 index 3: yellow in front", 132,
            [](CEffectPrim& p) {
                // For kind 132 params[2] must be nonzero for anything to be drawn; the height 0
                // row leaves it out and expects no quad. The colour index is params[3].
                SPrimPart& part = p.m_part[0];
                part.alpha = 50, part.age = 1, part.params[2] = 4, part.params[3] = 3, part.params[5] = 4;
            },
            1, 0, 2, 0xFFFF9B, 50, 0, true },
        { "132 index out of range counts as 0", 132,
            [](CEffectPrim& p) {
                // Index 9 lies past the end of the colour choices and must give the colour of
                // index 0 rather than read beyond them.
                SPrimPart& part = p.m_part[0];
                part.alpha = 50, part.age = 1, part.params[2] = 4, part.params[3] = 9, part.params[5] = 0;
            },
            1, 0, 2, 0x6969FF, 50, 0, false },
        { "132 height 0: nothing", 132, [](CEffectPrim& p) { p.m_part[0].alpha = 50, p.m_part[0].age = 1; }, 0, 0, 0, 0,
            0, 0, false },
        { "163 one blade on the frame's slot", 163,
            [](CEffectPrim& p) { p.m_part[0].alpha = 40, p.m_part[0].params[1] = 1; }, 1, 0, 2, 0x6969FF, 40, 1,
            false },
        { "164 four members", 164,
            [](CEffectPrim& p) { p.m_part[0].alpha = 40, p.m_part[0].size = 30, p.m_part[0].param = 10; }, 4, 0, 2,
            0x6969FF, 40, 0, false },
        { "165 two series", 165,
            [](CEffectPrim& p) {
                // Quad 7 is the last of the eight, so the tint checked is that of the second
                // series.
                p.m_part[0].alpha = 40, p.m_part[0].size = 12, p.m_part[0].param = 3, p.m_part[0].params[10] = 95;
            },
            8, 7, 2, 0x2323FF, 40, 0, false },
        { "166 three tiles of two panels", 166,
            [](CEffectPrim& p) { p.m_part[0].alpha = 40, p.m_part[0].params[3] = 1; }, 6, 0, 2, 0x1E1EFF, 40, 0,
            false },
        { "166 other tint", 166, alphaOnly(40), 6, 0, 2, 0x9B9BFF, 40, 0, false },
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.what);
        CEffectPrim& prim = MakeLive(row.kind, row.setup);
        // The count has to be asserted before the look is read, because the lines below index
        // triangles by quad. A wrong count ends the whole test, not just this row.
        ASSERT_EQ(Draw(prim), row.quads);
        if (row.quads == 0) {
            continue;
        }
        EXPECT_EQ(DestBlendOf(prim, row.quad), row.destBlend);
        EXPECT_EQ(RgbOf(prim, row.quad), row.rgb);
        EXPECT_EQ(AlphaOf(prim, row.quad), row.alpha);
        // A quad takes two triangles, so quad q starts at triangle 2 * q. The texture is compared
        // by pointer, which tells the slots apart.
        EXPECT_EQ(prim.Triangle(2 * row.quad).texture, m_textures[std::size_t(row.slot)].get());
        // Compares two truth values, so a row that expects no special depth also fails if the quad
        // lands on it. The exact comparison works because the depth is a set constant, not a
        // computed one.
        EXPECT_EQ(prim.Triangle(2 * row.quad).vertex[0].z == 1e-9f, row.inFront);
    }
}

// Rebuilds the expected corners of the glows by hand (square, turn, shift, projection) and
// compares them with the drawn vertices, so a change in the order of those operations shows up as
// a screen offset.
TEST_F(PrimArcsGlows, FacingCardsTurnToTheCameraAndHideBelowTheBase)
{
    // Yaw and pitch differ, so swapping the two angles would give other corners.
    m_env.yaw = 30;
    m_env.pitch = 60;
    CEffectPrim& prim = MakeLive(111, [](CEffectPrim& p) {
        SPrimPart& part = p.m_part[0];
        part.params[15] = 0;
        part.params[12] = part.params[13] = part.params[14] = 90;
        part.param = 2;
        part.quad.p[2] = { 1, -5, 2 }; // G0
        part.quad.p[0] = { 0, 5, 0 }; // G1, below the base
        part.quad.p[3] = { -1, -3, 0 }; // G2
    });
    // A position away from the origin shows that the glows' places are relative to the primitive.
    prim.m_pos = { 3, 0, 4 };
    // The primitive draws with angles it has stored, so they are taken over after the camera is
    // set above and before Draw.
    prim.StoreCameraAngles();
    // Two quads out of three glows: G1 has y = 5, and with y growing downwards that is below the
    // base at 0, so it is left out despite its alpha of 90.
    ASSERT_EQ(Draw(prim), 2);
    // In drawing order, G0 and then G2; the hidden glow leaves no gap in the quads.
    const std::array<SPoint, 2> glows { { { 1, -5, 2 }, { -1, -3, 0 } } };
    for (int quad = 0; quad < 2; ++quad) {
        SPrimQuad square;
        for (int c = 0; c < 4; ++c) {
            // Corners at 45, 135, 225 and 315 degrees, 2 units from the centre, which is the
            // part's param.
            const int angle = 45 + 90 * c;
            square.p[std::size_t(c)] = { GetCos(angle) * 2, 0, GetSin(angle) * 2 };
        }
        // With yaw 30 and pitch 60 the turns are 330 and 30 degrees. The square is turned about
        // its own centre, before the glow's place is added; turning afterwards would swing the
        // glow around the primitive.
        CEffectPrim::RotateQuad(square, 360 - 30, 450 - 60 - 360);
        for (int c = 0; c < 4; ++c) {
            const auto& p = square.p[std::size_t(c)];
            const auto& g = glows[std::size_t(quad)];
            const D3DTLVERTEX expected = Projected({ p[0] + g[0] + 3, p[1] + g[1], p[2] + g[2] + 4 });
            const D3DTLVERTEX& drawn = Corner(prim, quad, c);
            EXPECT_NEAR(drawn.x, expected.x, 1e-3) << "quad " << quad << " corner " << c;
            EXPECT_NEAR(drawn.y, expected.y, 1e-3) << "quad " << quad << " corner " << c;
            EXPECT_NEAR(drawn.rhw, expected.rhw, 1e-6) << "quad " << quad << " corner " << c;
        }
    }
}

// Uses short scripted lists, so the tests can count the draws as well as check the results. The
// order of the draws matters: an extra or missing one would shift the values of the glows that
// follow.
TEST_F(PrimArcsGlows, WanderingQuartetsKeepToTheirBoxAndRespawnInside)
{
    // Makes a quartet of kind 130 with G0 at the given x and one alpha for the four glows. Just G0
    // is moved, so a difference from the inside case comes from that glow.
    const auto quartet = [&](float x, int alpha, int mode) -> CEffectPrim& {
        return MakeLive(130, [=](CEffectPrim& p) {
            SPrimPart& part = p.m_part[0];
            part.bytes[0] = std::uint8_t(mode);
            part.quad.p[2] = { x, 0, 0 };
            for (int g = 0; g < 4; ++g) {
                part.bytes[std::size_t(11 + g)] = std::uint8_t(alpha);
            }
        });
    };
    {
        // Inside, each glow draws its flicker chance; no flicker starts.
        ScopedEffectRandom random({ 1, 1, 1, 1 });
        // At 29.9 G0 is still inside. Its alpha makes the normal rise of 1, and the four glows
        // take one draw each.
        CEffectPrim& prim = quartet(29.9f, 50, 0);
        Step(prim, 1);
        EXPECT_EQ(prim.m_part[0].bytes[11], 51);
        EXPECT_EQ(random.Draws(), 4u);
    }
    {
        // Outside: no flicker draw for G0, which fades by 2.
        ScopedEffectRandom random({ 1, 1, 1 });
        // Exactly 30 already counts as outside. The alpha still gets its rise of 1 before the fade
        // of 2, hence 50 + 1 - 2 = 49, and the three draws belong to the other glows.
        CEffectPrim& prim = quartet(30.0f, 50, 0);
        Step(prim, 1);
        EXPECT_EQ(prim.m_part[0].bytes[11], 49);
        EXPECT_EQ(random.Draws(), 3u);
    }
    {
        // Faded below 2 outside: a new place within +-15.
        ScopedEffectRandom random({ 7, 30, 1, 1, 1 });
        // The first two draws choose the new place as draw minus 15: 7 gives x = -8 and 30 gives z
        // = 15, the edge of the range. The other three are the flicker chances of G1 to G3.
        CEffectPrim& prim = quartet(30.0f, 2, 0);
        Step(prim, 1);
        EXPECT_EQ(prim.m_part[0].quad.p[2][0], -8.0f);
        EXPECT_EQ(prim.m_part[0].quad.p[2][2], 15.0f);
        EXPECT_EQ(random.Draws(), 5u);
    }
    {
        // Mode 1 restarts at the primitive with age 0, and the later parts are not even aged.
        ScopedEffectRandom random({});
        CEffectPrim& prim = quartet(30.0f, 2, 1);
        // A nonzero age makes the reset to 0 visible.
        prim.m_part[0].age = 70;
        // Part 2 is made live, so it would normally age with the step; its age of 0 shows that the
        // step ended at the restart of part 0.
        Live(prim, 2);
        Step(prim, 1);
        EXPECT_EQ(prim.m_part[0].age, 0);
        EXPECT_EQ(prim.m_part[0].quad.p[2], (SPoint { 0, 0, 0 }));
        EXPECT_EQ(prim.m_part[1].age, 0);
        EXPECT_EQ(prim.m_part[2].age, 0);
    }
}

// Follows one flicker of G0 through its whole cycle, reading the counter and the alpha at the
// steps where the behaviour changes.
TEST_F(PrimArcsGlows, FlickerDropsBy6RisesBy4AndResetsAt120)
{
    int draws = 0;
    // The first draw, taken for G0, is 0 and starts its flicker; later draws of 1 start none. The
    // lambda refers to the counter above, which therefore has to be declared before the guard.
    ConstantRandom random(EffectRandomSource([&draws] { return draws++ == 0 ? 0 : 1; }));
    CEffectPrim& prim = MakeLive(130, [](CEffectPrim& p) { p.m_part[0].bytes[11] = 110; });
    const auto alpha = [&] { return int(prim.m_part[0].bytes[11]); };
    const auto counter = [&] { return int(prim.m_part[0].bytes[7]); };
    // The counter stands at 2 after a single step. The normal rise of 1 goes on during a flicker,
    // so the alpha changes by -5 a step while it drops and by +5 while it rises.
    Step(prim, 1);
    EXPECT_EQ(counter(), 2);
    EXPECT_EQ(alpha(), 110 + 1 - 6);
    // From 105 the alpha reaches 0 after 21 of these steps and stays there rather than going below
    // and wrapping in its byte.
    Step(prim, 88);
    EXPECT_EQ(counter(), 90);
    EXPECT_EQ(alpha(), 0);
    Step(prim, 1);
    EXPECT_EQ(counter(), 91);
    EXPECT_EQ(alpha(), 0 + 1 + 4);
    // Another 28 rises of 5 would make 145, so the expected 120 shows that the alpha is held at
    // its ceiling.
    Step(prim, 28);
    EXPECT_EQ(counter(), 119);
    EXPECT_EQ(alpha(), 120);
    // At 120 the counter returns to 0 and the flicker is over.
    Step(prim, 1);
    EXPECT_EQ(counter(), 0);
}

TEST_F(PrimArcsGlows, WanderPairsDrawOnlyWhereTheScriptSays)
{
    {
        ScopedEffectRandom random({});
        float current = 2.5f;
        float target = 1.0f;
        // The value falls by 2, from 2.5 to 0.5, and so passes its target of 1. The target then
        // turns to 359 without a random part; that part is added by the kind's own step, tested
        // below.
        CEffectPrim::StepWobble(current, target, 3.0f, 2.0f);
        EXPECT_EQ(current, 0.5f);
        EXPECT_EQ(target, 359.0f);
    }
    ScopedEffectRandom random({ 7 });
    CEffectPrim& prim = MakeLive(111, [](CEffectPrim& p) {
        SPrimPart& part = p.m_part[0];
        part.params[0] = 10;
        part.params[1] = 5;
        // The other five values start at 100, too far up to reach a turn within four steps, so the
        // single draw counted at the end belongs to the first pair.
        for (int pair = 1; pair < 6; ++pair) {
            part.params[std::size_t(2 * pair)] = 100;
        }
    });
    // Three falls of 2 take 10 to 4, past the target of 5. The target turns over and loses the
    // draw's remainder: 359 - 7 % 4 = 356.
    Step(prim, 3);
    EXPECT_EQ(prim.m_part[0].params[0], 4.0f);
    EXPECT_EQ(prim.m_part[0].params[1], 359.0f - 7 % 4);
    // The value is now below its target and rises, by 3 instead of 2, from 4 to 7. No new draw is
    // taken on the way up.
    Step(prim, 1);
    EXPECT_EQ(prim.m_part[0].params[0], 7.0f);
    EXPECT_EQ(random.Draws(), 1u);
}

// Two limits on tubes: how many quads one primitive can draw, and how far a history length taken
// from the part may reach into its arrays.
TEST_F(PrimArcsGlows, TubesKeepToTheRecordBudgetAndTheHistoryLimit)
{
    ConstantRandom random(0);
    CEffectPrim& prim = Make(100);
    // A type 3 tube with 20 segments needs 20 * 3 * 2 = 120 quads, so four parts ask for 480, well
    // beyond the 255 expected below. The drawing has to stop there, with 255 * 2 = 510 triangles
    // used.
    for (int k = 0; k < 4; ++k) {
        SPrimPart& part = Live(prim, k);
        part.age = 1;
        part.alpha = 255;
        part.yaw = 3;
        part.size = 1;
        part.param = 10;
        part.quad.p[1] = { 1, 20, 0 };
        for (int i = 0; i <= 20; ++i) {
            part.params[std::size_t(i)] = float(180 - 9 * i);
        }
    }
    EXPECT_EQ(Draw(prim), 255);
    EXPECT_EQ(prim.TrianglesUsed(), 510);

    CEffectPrim& lying = Make(100);
    SPrimPart& part = Live(lying, 0);
    // A length far beyond the 20 segments a tube can have. Both stepping and drawing must limit it
    // for themselves.
    part.quad.p[1][1] = 1000;
    part.alpha = 200;
    part.size = 1;
    part.param = 10;
    // Gives the bytes distinct nonzero values, so a history shift running past its array would be
    // seen as a change in them.
    for (std::size_t b = 0; b < part.bytes.size(); ++b) {
        part.bytes[b] = std::uint8_t(b + 1);
    }
    const auto bytes = part.bytes;
    Step(lying, 5);
    EXPECT_EQ(part.bytes, bytes);
    // The trail still moves along under the limit: by the fifth step 12 has reached params[4].
    // Drawing then stops at 20 segments of three faces.
    EXPECT_EQ(part.params[4], 12.0f);
    EXPECT_EQ(Draw(lying), 20 * 3);
}

// Draws the same tube under different number sequences. Equal seeds must give exactly equal
// vertices and different seeds different ones, which shows that jitter and colour depend on the
// installed source.
TEST_F(PrimArcsGlows, JitterAndRandomColoursComeFromTheSeam)
{
    // Returns the first vertex's x, which shows jitter, and its colour. The sequence and the
    // primitive are made anew in a call, so results depend on the arguments and not on earlier
    // calls.
    const auto drawWith = [&](int kind, int seed, int spin) {
        int next = seed;
        // A small repeatable sequence: seed 1 gives 10, 73, 514 and seed 2 gives 17, 122, 857. The
        // guard ends with the call, before the counter it refers to.
        ConstantRandom random(EffectRandomSource([&next] { return next = (next * 7 + 3) % 1000; }));
        CEffectPrim& prim = MakeLive(kind, [spin](CEffectPrim& p) {
            SPrimPart& part = p.m_part[0];
            part.age = 1;
            part.alpha = 200;
            part.spin = std::int16_t(spin);
            part.size = 1;
            part.param = 10;
            part.quad.p[1] = { 1, 20, 0 };
            for (int k = 0; k <= 20; ++k) {
                part.params[std::size_t(k)] = float(9 * k);
            }
        });
        Draw(prim);
        return std::pair { prim.Triangle(0).vertex[0].x, prim.Triangle(0).vertex[0].diffuse };
    };
    EXPECT_NE(drawWith(101, 1, 0).first, drawWith(101, 2, 0).first);
    EXPECT_EQ(drawWith(101, 1, 0).first, drawWith(101, 1, 0).first);
    // For kind 101 the colour is compared with spin at 3, where it is drawn at random; kind 102
    // varies its colour with spin at 0.
    EXPECT_NE(drawWith(101, 1, 3).second, drawWith(101, 5, 3).second);
    EXPECT_NE(drawWith(102, 1, 0).second, drawWith(102, 2, 0).second);
    EXPECT_EQ(drawWith(102, 1, 0).second, drawWith(102, 1, 0).second);
}

TEST_F(PrimArcsGlows, DomeTurnsWithItsOwnerAndBeamsReachTheirSecondEnd)
{
    // The owner is linked to an actor through the environment: the pointer maps to id 50, and the
    // actor with that id carries the facing.
    CGameObject owner;
    m_master.owner = &owner;
    m_env.owners[&owner] = 50;
    m_env.AddActor(50).facingDegrees = 200.5f;
    // Starts with an index of 7, which neither the facing nor a default gives, so the test can
    // tell a replaced index from a kept one.
    CEffectPrim& dome = MakeLive(104, [](CEffectPrim& p) { p.m_part[0].index = 7; });
    Step(dome, 1);
    // The index is the owner's facing less 180, cut to whole degrees: 200.5 - 180 = 20.5 becomes
    // 20. The offset below then uses 20 and not 20.5.
    EXPECT_EQ(dome.m_part[0].index, 20);
    EXPECT_NEAR(dome.m_part[0].quad.p[1][0], -5 * GetSin(20), 1e-5);
    EXPECT_NEAR(dome.m_part[0].quad.p[1][2], 5 * GetCos(20), 1e-5);
    EXPECT_EQ(dome.m_part[0].alpha, 5);

    // Without an owner there is no facing to take, and the index set up by the launch has to stay.
    m_master.owner = nullptr;
    CEffectPrim& ownerless = MakeLive(104, [](CEffectPrim& p) { p.m_part[0].index = 7; });
    Step(ownerless, 1);
    EXPECT_EQ(ownerless.m_part[0].index, 7);

    CEffectPrim& beam = MakeLive(69, [](CEffectPrim& p) {
        SPrimPart& part = p.m_part[0];
        part.index = 90;
        part.param = 12;
        part.quad.p[0] = { 1, 2, 3 };
        part.quad.p[1][1] = 2;
    });
    // The second end lies param units from the first along the index angle: x = 1 + 12 * cos 90 =
    // 1 and z = 3 + 12 * sin 90 = 15.
    Step(beam, 1);
    EXPECT_NEAR(beam.m_part[0].quad.p[1][0], 1, 1e-5);
    EXPECT_NEAR(beam.m_part[0].quad.p[1][2], 15, 1e-5);
}

// Checks places along a path by adding up its pieces by hand, for a bent path, a straight train
// and a scrolling band.
TEST_F(PrimArcsGlows, RibbonPathsBendAndTrainsSlideAlongTheDirection)
{
    // Kind 165: a member at 33.5 lies 20 along h, 13 along h + 5 and 0.5 along h + 10.
    CEffectPrim& ribbon = MakeLive(165, [](CEffectPrim& p) {
        SPrimPart& part = p.m_part[0];
        part.alpha = 40;
        part.size = 12;
        part.param = 33.5f;
        part.params[10] = 200;
    });
    ASSERT_EQ(Draw(ribbon), 6);
    const auto along = [](int degrees, float length) {
        return SPoint { GetCos(degrees) * length, 0, GetSin(degrees) * length };
    };
    // The legs 20 + 13 + 0.5 use up the member's 33.5. Treating the path as straight would miss
    // this point, since the heading turns by 5 degrees between legs.
    const SPoint at = PointSum(PointSum(along(0, 20), along(5, 13)), along(10, 0.5f));
    // The corner is 12 units, the part's size, from the path point. Its angle follows the last
    // leg's heading of 10: 10 - 165 + 360 = 205 degrees.
    ExpectCornerAt(ribbon, 0, 0, PointSum(at, { GetCos(10 - 165 + 360) * 12, 0, GetSin(10 - 165 + 360) * 12 }));

    // Kind 164: the member at 40 is the shape moved 40 along the direction.
    CEffectPrim& train = MakeLive(164, [](CEffectPrim& p) {
        SPrimPart& part = p.m_part[0];
        part.alpha = 40;
        part.size = 30;
        part.param = 10;
        part.shortParam = 90;
    });
    // Members are 30 apart, the part's size, starting at param 10, so they sit at 10, 40, 70 and
    // 100. Quad 1 is therefore the member at 40.
    ASSERT_EQ(Draw(train), 4);
    // The corner angle of 290 is the direction of 90 plus 200, so the shape turns with the
    // direction before it is moved along it.
    ExpectCornerAt(train, 1, 0, { GetCos(290) * 30 + GetCos(90) * 40, 0, GetSin(290) * 30 + GetSin(90) * 40 });

    // Kind 166 at s = 0.5: the seam of the straight tile lies 12 units out.
    CEffectPrim& band = MakeLive(166, [](CEffectPrim& p) {
        SPrimPart& part = p.m_part[0];
        part.alpha = 40;
        part.param = 5;
        part.params[9] = 0.5f;
    });
    ASSERT_EQ(Draw(band), 6);
    // The corner lies param units, 5, to the side. The texture's u at the first vertex equals the
    // scroll, so the picture and the seam move together.
    ExpectCornerAt(band, 0, 1, { 5, 0, 12 });
    EXPECT_FLOAT_EQ(band.Triangle(0).vertex[0].u, 0.5f);
}
