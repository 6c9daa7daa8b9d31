// Billboard beams, turning boxes and flat squares, blue nested squares, sweep bars, lightning
// arches, spiral columns, the ground magic circle, target glows, the panel structure, wings and
// the rainbow: their steps, their drawing and their guards.
#include "partprimfixture.h"

#include "3dlib/texmgr.h"
#include "3dlib/trigtables.h"
#include "effect/effectrandom.h"
#include "effect/primitives/primenvadapter.h"
#include "world/3dground.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {
// The effects' random numbers for the life of the guard: every draw gives `value` and is
// counted.
class CountedEffectRandom {
public:
    // Installs a lambda that captures this object, so the object has to stay at one address while
    // it is installed; that is why copying is deleted below. The setter hands back the source it
    // replaces, which is kept for the destructor.
    explicit CountedEffectRandom(int value)
    {
        m_previous = SetEffectRandomSource([this, value] {
            ++m_draws;
            return value;
        });
    }
    // Puts the earlier source back before the object goes, so that no later draw runs a lambda
    // pointing at a dead guard.
    ~CountedEffectRandom() { SetEffectRandomSource(std::move(m_previous)); }
    CountedEffectRandom(const CountedEffectRandom&) = delete;
    CountedEffectRandom& operator=(const CountedEffectRandom&) = delete;

    // Draws taken since construction, including those made while a primitive is created or
    // stepped, not just while it is drawn.
    int Draws() const { return m_draws; }

private:
    EffectRandomSource m_previous;
    int m_draws = 0;
};

// A ground that records the cells painted on it.
class MagicCircleGround final : public C3dGround {
public:
    // One painted cell with the arguments the tests compare. The texture is a borrowed pointer
    // used for identity checks.
    struct SPaint {
        std::int32_t x, y;
        std::uint32_t color;
        CTexture* texture;
        std::array<float, 8> uv;
    };
    void DrawTextureOnCell(const CMatrix&, std::int32_t sx, std::int32_t sy, std::uint32_t color, CTexture* texture,
        const float uv[8]) override
    {
        SPaint paint { sx, sy, color, texture, {} };
        // The eight floats are copied because the record is read after the draw has returned, when
        // the caller's array may be gone.
        std::copy(uv, uv + 8, paint.uv.begin());
        painted.push_back(paint);
    }
    std::vector<SPaint> painted;
};

// An arch of 20 nodes as its first step leaves it: the angles 180, 180, 171, ..., 9.
void BuildArch(SPrimPart& part, int alpha)
{
    // A non-zero state makes the part live, so the helper can also be used on parts that MakeLive
    // did not switch on.
    part.state = 1;
    part.alpha = std::int16_t(alpha);
    part.age = 1;
    part.size = 1;
    part.param = 10;
    // The second value is the node count, and it has to agree with the 20 angles written below.
    part.quad.p[1] = { 1, 20, 0 };
    part.params[0] = 180;
    // Entry 0 is set apart from the loop, since node 1 starts at 180 as well: j = 1 gives 180, j =
    // 2 gives 171 and j = 20 gives 180 - 9 * 19 = 9.
    for (int j = 1; j <= 20; ++j) {
        part.params[std::size_t(j)] = float(180 - 9 * (j - 1));
    }
}
} // namespace

// Adds two helpers to the shared fixture: one that takes the turn out of a drawing so that corners
// can be written as plain numbers, and one that names a fixture texture by its slot.
class PrimBeamsArches : public PartPrimFixture {
protected:
    // Turns left as they are: part 0's and part 1's yaw at 0.
    static void NoTurn(CEffectPrim& prim)
    {
        prim.m_part[0].yaw = 0;
        prim.m_part[1].yaw = 0;
    }

    // The fixture keeps ownership; the pointer is meant for comparing with the texture of a drawn
    // triangle.
    const CTexture* Slot(int slot) const { return m_textures[std::size_t(slot)].get(); }
};

// Table test of the stepping alone: each row sets up a primitive of its kind, runs the given
// number of steps and reads back one value. Nothing is drawn, so a failing row points at the step
// code or at the starting state.
TEST_F(PrimBeamsArches, StepTableFollowsEachKindsRampsCapsAndSwitches)
{
    struct SRow {
        const char* what;
        int kind;
        Setup setup;
        int steps;
        // A function instead of a member pointer, because the rows read shorts, bytes, floats and
        // nested array entries, and these are brought to one type here.
        std::function<float(const CEffectPrim&)> value;
        float expected;
    };
    const auto alpha = [](const CEffectPrim& p) { return float(p.m_part[0].alpha); };
    const auto frameByte = [](const CEffectPrim& p) { return float(p.m_part[0].bytes[0]); };
    const auto frameParam = [](const CEffectPrim& p) { return p.m_part[0].params[1]; };
    // Reads params[i] of part 0. The name fits kind 131, but the same reader also serves the node
    // angles of 135, the opacity of 109 in entry 13 and the root height of 76 in entry 0.
    const auto square = [](int i) { return [i](const CEffectPrim& p) { return p.m_part[0].params[std::size_t(i)]; }; };
    // With three frames held for four steps each, the cycle is 12 steps long: frame 1 from step 4,
    // frame 2 from step 8, frame 0 again at step 12.
    const auto threeFrames = [](CEffectPrim& p) { p.m_frameCount = 3; };
    // Mode 1 in params[2]. The angle starts at 30, not 0, so that an unchanged angle can be told
    // from one that was reset.
    const auto still = [](CEffectPrim& p) {
        p.m_frameCount = 3;
        p.m_part[0].params[2] = 1;
        p.m_part[0].index = 30;
    };
    const auto none = [](CEffectPrim&) {};
    const auto withAlpha = [](int a) { return [a](CEffectPrim& p) { p.m_part[0].alpha = std::int16_t(a); }; };
    // Part 2 is made live next to part 0, so that its later start can be checked: its heading is
    // still 0 at step 20 and 2 at step 21, while part 0 already stands at 358, two degrees below
    // 0, after step 1.
    const auto arch = [](CEffectPrim& p) {
        p.m_part[0].alpha = 100;
        p.m_part[0].quad.p[1] = { 1, 20, 0 };
        Live(p, 2).yaw = 1;
    };
    const auto heading
        = [](int k) { return [k](const CEffectPrim& p) { return float(p.m_part[std::size_t(k)].shortParam); }; };
    // Sets the state just before the switch-off: no step leaves the part live at age 100, and one
    // step takes it to age 101 with its last unit of alpha and clears the state.
    const auto fading = [](CEffectPrim& p) {
        p.m_part[0].age = 100;
        p.m_part[0].alpha = 1;
    };
    const auto state = [](const CEffectPrim& p) { return float(p.m_part[0].state); };
    const auto age = [](const CEffectPrim& p) { return float(p.m_part[0].age); };
    // The phase is given one degree short of the one wanted, because the step advances it before
    // the angles are checked: 269 becomes 270, where the flap angle is 0, and 89 becomes 90, where
    // it is 40.
    const auto phase = [](int degrees) {
        return [degrees](CEffectPrim& p) {
            p.m_part[0].shortParam = std::int16_t(degrees);
            Live(p, 1).yaw = 115;
        };
    };
    // The player, facing 0, for the wings.
    m_env.ownAid = 7;
    // Kind 76 takes its direction from the player, so an actor with the own account id has to
    // exist before those rows step. Facing 0 gives the wings 90 + 45 = 135 and 90 - 45 = 45.
    m_env.AddActor(7);
    // The expected opacities follow from rate, cap and fade. Kind 133 gains 10 a step up to 255,
    // so at step 85 it has lost five times 3 and stands at 240. Kind 134 reaches 9 * 25 = 225 and
    // at step 45 is down by 5 * 5 to 200. The innermost square of 131 gains 13 a step, 19 * 13 =
    // 247, while the outermost stops at 70 and is at 65 on step 20. Kind 136 skips step 1 and gets
    // nine gains of 10.
    const SRow rows[] = {
        { "133 frame holds for 3 steps", 133, threeFrames, 3, frameByte, 0 },
        { "133 frame advances at 4", 133, threeFrames, 4, frameByte, 1 },
        { "133 frame 2 at 8", 133, threeFrames, 8, frameByte, 2 },
        { "133 frame wraps at 12", 133, threeFrames, 12, frameByte, 0 },
        { "133 alpha 25 steps", 133, none, 25, alpha, 250 },
        { "133 alpha held at 255", 133, none, 29, alpha, 255 },
        { "133 fades by 3 after 80", 133, none, 85, alpha, 240 },
        { "134 rises by 25 for 9 steps", 134, none, 10, alpha, 225 },
        { "134 fades by 5 after 40", 134, none, 45, alpha, 200 },
        { "134 spin wraps", 134, [](CEffectPrim& p) { p.m_part[0].spin = 359; }, 1,
            [](const CEffectPrim& p) { return float(p.m_part[0].spin); }, 0 },
        { "114 reaches 140 in 70 steps", 114, none, 70, alpha, 140 },
        { "114 holds at 140", 114, none, 90, alpha, 140 },
        { "114 part 0 turns", 114, none, 5, [](const CEffectPrim& p) { return float(p.m_part[0].index); }, 5 },
        { "114 part 1 keeps its angle", 114, [](CEffectPrim& p) { Live(p, 1).index = 7; }, 5,
            [](const CEffectPrim& p) { return float(p.m_part[1].index); }, 7 },
        { "143 frame 0 at age 3", 143, threeFrames, 3, frameParam, 0 },
        { "143 frame 1 at age 4", 143, threeFrames, 4, frameParam, 1 },
        { "143 frame 2 at age 11", 143, threeFrames, 11, frameParam, 2 },
        { "143 frame 0 again at age 12", 143, threeFrames, 12, frameParam, 0 },
        { "143 mode 0 spins by 6", 143, threeFrames, 10, [](const CEffectPrim& p) { return float(p.m_part[0].index); },
            60 },
        { "143 mode 1 neither spins", 143, still, 10, [](const CEffectPrim& p) { return float(p.m_part[0].index); },
            30 },
        { "143 nor breathes", 143, still, 10, [](const CEffectPrim& p) { return float(p.m_part[0].shortParam); }, 0 },
        { "131 outermost at its cap 70 after 6", 131, none, 6, square(1), 70 },
        { "131 innermost at 78 after 6", 131, none, 6, square(10), 78 },
        { "131 innermost at 247 after 19", 131, none, 19, square(10), 247 },
        { "131 outer nine fade from 20", 131, none, 20, square(1), 65 },
        { "131 grows by 1 %", 131, [](CEffectPrim& p) { p.m_part[0].param = 10; }, 1,
            [](const CEffectPrim& p) { return p.m_part[0].param; }, 10.1f },
        { "141 full length after 20", 141, withAlpha(200), 20,
            [](const CEffectPrim& p) { return float(p.m_part[0].index); }, 100 },
        { "141 alpha kept to 20", 141, withAlpha(200), 20, alpha, 200 },
        { "141 then loses 2", 141, withAlpha(200), 21, alpha, 198 },
        { "135 builds node 1 at 180", 135, arch, 1, square(1), 180 },
        { "135 node 2 at 171", 135, arch, 1, square(2), 171 },
        { "135 node 20 at 9", 135, arch, 1, square(20), 9 },
        { "135 the far end stays 180", 135, arch, 2, square(0), 180 },
        { "135 part 0 turns the other way from step 1", 135, arch, 1, heading(0), 358 },
        { "135 part 2 still at step 20", 135, arch, 20, heading(2), 0 },
        { "135 part 2 turns from step 21", 135, arch, 21, heading(2), 2 },
        { "135 fades by 6 after 60", 135, arch, 61, alpha, 94 },
        { "136 still at step 1", 136, none, 1, alpha, 0 },
        { "136 gains 10 over steps 2..10", 136, none, 12, alpha, 90 },
        { "136 spin wraps below 0", 136, [](CEffectPrim& p) { p.m_part[0].spin = 5; }, 1,
            [](const CEffectPrim& p) { return float(p.m_part[0].spin); }, 355 },
        { "136 live through step 100", 136, fading, 0, state, 1 },
        { "136 switched off at step 101 from alpha 1", 136, fading, 1, state, 0 },
        { "112 turns by 1", 112, [](CEffectPrim& p) { p.m_part[0].index = 89; }, 1,
            [](const CEffectPrim& p) { return float(p.m_part[0].index); }, 90 },
        { "112 breathes to twice the size at 90", 112, [](CEffectPrim& p) { p.m_part[0].index = 89; }, 1,
            [](const CEffectPrim& p) { return p.m_part[0].size; }, 2 },
        { "109 fades in by 20", 109, none, 10, square(13), 200 },
        { "109 theta after 10 steps", 109, none, 10, [](const CEffectPrim& p) { return p.m_part[0].quad.p[1][0]; },
            55.0f / 30.0f },
        { "109 r starts at -30", 109, none, 1, [](const CEffectPrim& p) { return p.m_part[0].quad.p[2][0]; }, -30 },
        { "109 r grows by a sixth a degree", 109, none, 10,
            [](const CEffectPrim& p) { return p.m_part[0].quad.p[2][0]; }, 1.0f / 6.0f - 30.0f },
        { "109 a negative age stays still", 109, [](CEffectPrim& p) { p.m_part[0].age = -5; }, 5,
            [](const CEffectPrim& p) { return p.m_part[0].quad.p[1][0]; }, 0 },
        { "142 ages", 142, none, 5, age, 5 },
        { "142 a state above 1 ages too", 142, [](CEffectPrim& p) { p.m_part[0].state = 2; }, 5, age, 5 },
        { "142 a negative state does not", 142, [](CEffectPrim& p) { p.m_part[0].state = 0xF0; }, 5, age, 0 },
        { "76 flap angle 0 at phase 270", 76, phase(269), 1,
            [](const CEffectPrim& p) { return float(p.m_part[0].spin); }, 0 },
        { "76 flap angle 40 at phase 90", 76, phase(89), 1,
            [](const CEffectPrim& p) { return float(p.m_part[0].spin); }, 40 },
        { "76 phase wraps at 360", 76, phase(359), 1,
            [](const CEffectPrim& p) { return float(p.m_part[0].shortParam); }, 0 },
        { "76 wing 0 spreads to 135", 76, phase(0), 1, [](const CEffectPrim& p) { return float(p.m_part[0].index); },
            135 },
        { "76 wing 1 spreads to 45", 76, phase(0), 1, [](const CEffectPrim& p) { return float(p.m_part[1].index); },
            45 },
        { "76 root height from part 1's yaw", 76, phase(0), 1, square(0), -9 },
        { "93 brightest at step 180", 93, none, 180, alpha, 180 },
        { "93 fading after 180", 93, none, 270, alpha, 90 },
        { "93 gone after 360", 93, none, 360, alpha, 0 },
        { "93 start angle turned 360", 93, none, 400, [](const CEffectPrim& p) { return float(p.m_part[0].index); },
            360 },
        { "93 alpha capped at 250", 93, withAlpha(249), 5, alpha, 250 },
        { "93 tilt reduced", 93, [](CEffectPrim& p) { p.m_part[0].shortParam = 370; }, 1,
            [](const CEffectPrim& p) { return float(p.m_part[0].shortParam); }, 10 },
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.what);
        // The setup runs on a primitive requested for this row, so rows do not build on each
        // other's steps and can be reordered or removed freely.
        CEffectPrim& prim = MakeLive(row.kind, row.setup);
        Step(prim, row.steps);
        // The tolerance is there for the float rows. For 109 step n adds n / 30 degrees, so ten
        // steps add 55 / 30, about 1.83; r has then grown for one whole degree, from -30 to 1/6 -
        // 30.
        EXPECT_NEAR(row.value(prim), row.expected, 1e-3);
    }
}

// Table test of the drawing alone: the state is written straight into the parts, one draw is made,
// and the number of quads and the look of one chosen quad are compared. Rows expecting no quads
// pin down the guards.
TEST_F(PrimBeamsArches, DrawCensusCountsBlendingColourSlotAndDepth)
{
    // Jitters of 3 * 0.1 - 0.3: the arches' nodes lie on their curves.
    CountedEffectRandom random(3);
    struct SRow {
        const char* what;
        int kind;
        Setup setup;
        int quads;
        int quad; // the quad whose look is checked
        // The rows use two values: 2 where the label says additive and 6 where it says blended.
        std::uint32_t destBlend;
        std::uint32_t rgb;
        int alpha;
        int slot;
        // Whether the quad is put at the front of the depth range, recognised by its first vertex
        // having a z of exactly 1e-9.
        bool inFront;
    };
    const auto beam = [](int look, int flight = 20) {
        return [look, flight](CEffectPrim& p) {
            p.m_part[0].bytes[2] = std::uint8_t(look);
            // The byte is read as a signed count, so 0xF0 stands for -16 and has to be refused
            // just like a flight of 0.
            p.m_part[0].bytes[5] = std::uint8_t(flight);
            p.m_part[0].alpha = 200;
            p.m_part[0].age = 1;
            p.m_part[0].param = 4;
            p.m_part[0].quad.p[0] = { 24, 0, 0 };
        };
    };
    const auto flat = [](float mode) {
        return [mode](CEffectPrim& p) {
            p.m_part[0].params[2] = mode;
            // Frame 1 is chosen so that the row can tell the frame's texture, slot 1, from the
            // default slot 0.
            p.m_part[0].params[1] = 1;
            p.m_part[0].alpha = 90;
            p.m_part[0].param = 5;
        };
    };
    const auto nested = [](float alpha) {
        return [alpha](CEffectPrim& p) {
            // Entries 1 to 10 hold one opacity per square, innermost last, whereas the quads come
            // out innermost first: quad 0 has the blue tint 55 and quad 1 the weaker 5.
            for (int j = 1; j <= 10; ++j) {
                p.m_part[0].params[std::size_t(j)] = alpha;
            }
            p.m_part[0].param = 5;
            p.m_part[0].bytes[0] = 1;
        };
    };
    // Four live parts, yet the rows expect 20 quads, ten for each of two wings. Each fade keeps
    // seven tenths, cut to a whole number: 200 becomes 140, 98, 68 and 47, so feather 0 with four
    // fades shows 47 and feather 8 with one shows 140.
    const auto wing = [](int a) {
        return [a](CEffectPrim& p) {
            for (int k = 0; k < 4; ++k) {
                SPrimPart& part = Live(p, k);
                part.alpha = std::int16_t(a);
                part.size = 10;
                part.param = 3;
                // The same directions a step would give for a player facing 0, written by hand
                // because these rows do not step.
                part.index = std::int16_t(k % 2 == 0 ? 135 : 45);
            }
        };
    };
    const auto rainbow = [](int span) {
        return [span](CEffectPrim& p) {
            p.m_part[0].alpha = 100;
            // The span in degrees. The quad count does not follow it: 180 and 360 both give seven
            // bands of 21, while 10 and negative spans give nothing.
            p.m_part[0].spin = std::int16_t(span);
            p.m_part[0].param = 20;
        };
    };
    m_env.ownAid = 7;
    // The wings are not drawn without a player, so their rows would count 0 quads if this actor
    // were left out.
    m_env.AddActor(7);
    // For kind 135, node j has the part's alpha less 5 * j and takes three quads. At 100, 18 nodes
    // give 54 quads and quad 51 opens node 18 with 100 - 90 = 10. At 80, node 15 still has 5 and
    // node 16 has 0, so 15 nodes give 45 quads. Kind 136 gives 36 blended squares followed by 36
    // additive ones, which is why quads 0 and 36 are looked at.
    const SRow rows[] = {
        { "133 look 0: fourteen blended shapes", 133, beam(0), 14, 0, 6, 0xFFFFFF, 200, 0, false },
        { "133 look 4: frames per shape", 133, beam(4), 14, 1, 2, 0xFF9696, 200, 1, false },
        { "133 look 1: nothing", 133, beam(1), 0, 0, 0, 0, 0, 0, false },
        { "134 look 1: five shapes", 134, beam(1), 5, 0, 2, 0x6969FF, 200, 0, false },
        { "134 tail 120 fainter", 134, beam(3), 5, 1, 2, 0x5555FF, 80, 0, false },
        { "134 look 4: nothing", 134, beam(4), 0, 0, 0, 0, 0, 0, false },
        { "134 flight 0: nothing", 134, beam(0, 0), 0, 0, 0, 0, 0, 0, false },
        { "134 negative flight: nothing", 134, beam(0, 0xF0), 0, 0, 0, 0, 0, 0, false },
        { "114 six quads at alpha 0", 114, [](CEffectPrim& p) { p.m_part[0].bytes[0] = 40; }, 6, 3, 2, 0x282882, 0, 0,
            false },
        { "143 mode 1 blended on its frame", 143, flat(1), 1, 0, 6, 0xFFFFFF, 90, 1, false },
        { "143 mode 0 additive", 143, flat(0), 1, 0, 2, 0xFFFFFF, 90, 1, false },
        { "131 innermost 55", 131, nested(100), 10, 0, 2, 0x3737FF, 100, 1, false },
        { "131 others 5", 131, nested(100), 10, 1, 2, 0x0505FF, 100, 1, false },
        { "131 alpha 0: nothing", 131, nested(0), 0, 0, 0, 0, 0, 0, false },
        { "141 in front", 141, [](CEffectPrim& p) { p.m_part[0].alpha = 70, p.m_part[0].param = 4; }, 1, 0, 2, 0x6464FF,
            70, 0, true },
        { "135 node 18 at alpha 10", 135, [](CEffectPrim& p) { BuildArch(p.m_part[0], 100); }, 54, 51, 2, 0xFF3636, 10,
            0, false },
        { "135 at 80 nodes 16 on skipped", 135, [](CEffectPrim& p) { BuildArch(p.m_part[0], 80); }, 45, 44, 2, 0xFF2D2D,
            5, 0, false },
        { "135 colour mode 3", 135,
            [](CEffectPrim& p) {
                BuildArch(p.m_part[0], 100);
                p.m_part[0].spin = 3;
            },
            54, 0, 2, 0xFF0367, 95, 0, false },
        { "135 part 2 webs at 45", 135,
            [](CEffectPrim& p) {
                BuildArch(p.m_part[0], 100);
                // Part 2 adds 18 webs behind the 54 tube quads of part 0, so quad 54 is the first
                // web; its opacity is half of the part's 90.
                BuildArch(p.m_part[2], 90);
            },
            72, 54, 2, 0xFF0000, 45, 0, false },
        { "135 no webs without part 0", 135,
            [](CEffectPrim& p) {
                // Part 0 is live but at alpha 0. Part 1 has alpha 90 and still adds nothing, which
                // shows that webs depend on part 0 being visible.
                BuildArch(p.m_part[0], 0);
                BuildArch(p.m_part[1], 90);
            },
            0, 0, 0, 0, 0, 0, false },
        { "112 paints the ground, no triangles", 112, [](CEffectPrim&) {}, 0, 0, 0, 0, 0, 0, false },
        { "109 blue glow at its opacity", 109,
            [](CEffectPrim& p) {
                p.m_part[0].params[13] = 60;
                p.m_part[0].param = 3;
                // Distance and height of the glow. The height is negative because negative y is
                // up; a positive one would suppress the glow.
                p.m_part[0].quad.p[2] = { -30, -40, 0 };
            },
            1, 0, 2, 0x7D7DFF, 60, 0, false },
        { "142 two textures: only the lower front", 142,
            [](CEffectPrim& p) { p.m_part[0].alpha = 90, p.m_part[0].param = 4; }, 1, 0, 6, 0xFFFFFF, 90, 0, false },
        { "76 feather 0 faded four times", 76, wing(200), 20, 0, 2, 0x6969FF, 47, 0, false },
        { "76 edge feather blended", 76, wing(200), 20, 4, 6, 0xCDCDFF, 200, 0, false },
        { "76 feather 8 faded once", 76, wing(200), 20, 8, 2, 0x6969FF, 140, 0, false },
        { "93 span 360: 7 bands of 21", 93, rainbow(360), 147, 0, 2, 0xFF0000, 100, 0, false },
        { "93 second band orange", 93, rainbow(360), 147, 21, 2, 0xFF7E00, 100, 0, false },
        { "93 innermost band", 93, rainbow(360), 147, 146, 2, 0xFF00FF, 100, 0, false },
        { "93 span 180", 93, rainbow(180), 147, 20, 2, 0xFF0000, 100, 0, false },
        { "93 span 10: nothing", 93, rainbow(10), 0, 0, 0, 0, 0, 0, false },
        { "93 negative span: nothing", 93, rainbow(-40), 0, 0, 0, 0, 0, 0, false },
        { "136 blended column", 136, [](CEffectPrim& p) { p.m_part[0].alpha = 50; }, 72, 0, 6, 0x3737FF, 50, 0, false },
        { "136 additive glow column", 136, [](CEffectPrim& p) { p.m_part[0].alpha = 50; }, 72, 36, 2, 0x1919FF, 50, 0,
            false },
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.what);
        CEffectPrim& prim = MakeLive(row.kind, row.setup);
        // A wrong count ends the test here, before the checks below read a quad that was never
        // drawn. The rows after it are then not run.
        ASSERT_EQ(Draw(prim), row.quads);
        // The remaining columns of such a row are fillers, as there is no quad to compare them
        // with.
        if (row.quads == 0) {
            continue;
        }
        EXPECT_EQ(DestBlendOf(prim, row.quad), row.destBlend);
        EXPECT_EQ(RgbOf(prim, row.quad), row.rgb);
        EXPECT_EQ(AlphaOf(prim, row.quad), row.alpha);
        // A quad is two consecutive triangles, so quad q begins at triangle 2 * q.
        EXPECT_EQ(prim.Triangle(2 * row.quad).texture, Slot(row.slot));
        EXPECT_EQ(prim.Triangle(2 * row.quad).vertex[0].z == 1e-9f, row.inFront);
    }
}

// With a size of 0 every shape collapses onto its centre, which shows where the line puts it.
TEST_F(PrimBeamsArches, BeamShapesStandAlongTheLineAndRaceToTheTarget)
{
    CEffectPrim& fixed = MakeLive(133, [](CEffectPrim& p) {
        p.m_part[0].alpha = 100;
        p.m_part[0].quad.p[0] = { 24, 0, 0 };
    });
    ASSERT_EQ(Draw(fixed), 14);
    for (int q = 0; q < 14; ++q) {
        // The spacing is a twelfth of the 24 to the target. The first shape stands at 8 and the
        // last, q = 13, at 34, which is beyond the target.
        ExpectCornerAt(fixed, q, 0, { 8.0f + 2.0f * float(q), -12, 0 });
    }

    CEffectPrim& racing = MakeLive(134, [](CEffectPrim& p) {
        p.m_part[0].alpha = 200;
        p.m_part[0].bytes[5] = 20;
        p.m_part[0].shortParam = 90;
        p.m_part[0].quad.p[0] = { 0, 0, 40 };
    });
    racing.m_part[0].age = 1;
    ASSERT_EQ(Draw(racing), 5);
    // A flight of 20 steps over 40 units is 2 units a step, so at age 1 the leading shape is 2
    // along.
    ExpectCornerAt(racing, 0, 0, { 0, -12, 2 });
    for (int q = 1; q < 5; ++q) {
        // The followers would lie at or behind the start at age 1 and are held there, so the four
        // share one point and differ in opacity: 80, 60, 40 and 20.
        ExpectCornerAt(racing, q, 0, { 0, -12, 0 });
        EXPECT_EQ(AlphaOf(racing, q), 200 - 20 * (5 + q));
    }
    racing.m_part[0].age = 20;
    ASSERT_EQ(Draw(racing), 5);
    ExpectCornerAt(racing, 0, 0, { 0, -12, 40 });
    // Each follower trails the one before by one step: the fifth shape is where the first was at
    // age 16, and 16 * 2 = 32.
    ExpectCornerAt(racing, 4, 0, { 0, -12, 32 });

    // Without a flight time there is no speed: nothing is drawn, and no vertex is undefined.
    racing.m_part[0].bytes[5] = 0;
    EXPECT_EQ(Draw(racing), 0);
}

TEST_F(PrimBeamsArches, BoxFacesAreShadedAndSquaresKeepTheirCorners)
{
    // The byte of 40, or 0x28, fills red and green, and the shading shows in blue alone. Alpha is
    // left at 0, which does not stop the box from being drawn.
    CEffectPrim& box = MakeLive(114, [](CEffectPrim& p) { p.m_part[0].bytes[0] = 40; });
    ASSERT_EQ(Draw(box), 6);
    const int blues[] = { 250, 220, 190, 130, 160, 250 };
    for (int q = 0; q < 6; ++q) {
        EXPECT_EQ(RgbOf(box, q), 0x282800u | std::uint32_t(blues[q])) << "face " << q;
    }

    // Kind 131 stores each square's corners, the last (outermost) one included, even when no
    // square is bright enough to draw.
    CEffectPrim& nested = MakeLive(131, [](CEffectPrim& p) { p.m_part[0].param = 3; });
    ASSERT_EQ(Draw(nested), 0);
    // The outermost square has a half diagonal 27 larger than param, here 30. Its corners lie on
    // the diagonals, so each coordinate is about 21.2 in size.
    const float r = 3 + 27;
    // The stored corners do not run in order of angle from index 0: entry 0 is at 135 degrees,
    // entry 2 at 45 and entry 3 at 315.
    EXPECT_NEAR(nested.m_part[0].quad.p[2][0], GetCos(45) * r, 1e-4);
    EXPECT_NEAR(nested.m_part[0].quad.p[0][0], GetCos(135) * r, 1e-4);
    EXPECT_NEAR(nested.m_part[0].quad.p[3][2], GetSin(315) * r, 1e-4);
}

TEST_F(PrimBeamsArches, SweepBarGrowsFromOneEndAcrossTheCentre)
{
    CEffectPrim& bar = MakeLive(141, [](CEffectPrim& p) {
        p.m_part[0].alpha = 100;
        p.m_part[0].param = 4;
        p.m_part[0].index = 50;
        p.m_part[0].quad.p[0] = { 10, -5, 0 };
        // Without yaw the bar lies along x, which lets the corners below be given as exact
        // numbers.
        NoTurn(p);
    });
    ASSERT_EQ(Draw(bar), 1);
    // One end stays at centre + param = 14, and the other moves away from it by index percent of
    // the full length 8: at 50 it is at 14 - 4 = 10, the centre. The half width is 2.
    ExpectQuadAt(bar, 0, { { { 10, -5, -2 }, { 10, -5, 2 }, { 14, -5, 2 }, { 14, -5, -2 } } });
    bar.m_part[0].index = 0;
    // At index 0 both ends meet at 14. The flat quad is still drawn and counted.
    ASSERT_EQ(Draw(bar), 1);
    ExpectQuadAt(bar, 0, { { { 14, -5, -2 }, { 14, -5, 2 }, { 14, -5, 2 }, { 14, -5, -2 } } });
}

TEST_F(PrimBeamsArches, ArchNodeCountIsClampedAndEveryPartDrawsItsJitters)
{
    CountedEffectRandom random(3);
    // A count of 1000 would shift the angles far past the part record; it is held at 20.
    CEffectPrim& arch = MakeLive(135, [](CEffectPrim& p) {
        p.m_part[0].alpha = 100;
        p.m_part[0].quad.p[1] = { 1, 1000, 0 };
        p.m_part[0].size = 1;
        p.m_part[0].param = 10;
    });
    Step(arch, 1);
    // Entry 20 is the last angle of a 20 node arch, 180 - 9 * 19 = 9, so the step worked with the
    // held count and not with 1000.
    EXPECT_FLOAT_EQ(arch.m_part[0].params[20], 9);
    EXPECT_EQ(Draw(arch), 54);
    // The guard has been counting since before the arch was made, so 60 also shows that making and
    // stepping it take no random numbers.
    EXPECT_EQ(random.Draws(), 3 * 20);

    // A part that is not live still draws its jitters (3 per node); a live one without nodes
    // draws nothing.
    arch.m_part[1].quad.p[1] = { 1, 5, 0 };
    Draw(arch);
    // Two draws of part 0 at 60 each, plus 15 for the five nodes of the part that is not live.
    // Skipping that part's numbers would shift the random sequence for whatever draws next.
    EXPECT_EQ(random.Draws(), 2 * 3 * 20 + 3 * 5);

    // The tube's first ring point: node 1 at 180 degrees lies 2 R out on heading 0, 2 up; the
    // chain runs toward the master, so the ring stands across heading 90.
    arch.m_part[0].shortParam = 0;
    ASSERT_EQ(Draw(arch), 54);
    const SPoint node1 { 20, -12, 0 };
    // The ring has radius 1 and its first point is at 120 degrees: about 0.87 on y and -0.5 on z
    // from the node.
    ExpectCornerAt(
        arch, 0, 0, { node1[0] + GetCos(90) * GetCos(120), node1[1] + GetSin(120), GetSin(90) * GetCos(120) });
}

TEST_F(PrimBeamsArches, SpiralColumnsClimbAndTheFourthIsCutAtTheRecordLimit)
{
    CEffectPrim& column = MakeLive(136, [](CEffectPrim& p) {
        p.m_part[0].alpha = 50;
        p.m_part[0].quad.p[0] = { 5, 0, 5 };
        // A marker that drawing has to overwrite: reading back 0 below shows that Draw itself
        // resets this entry.
        p.m_part[0].params[8] = 400;
    });
    ASSERT_EQ(Draw(column), 72);
    EXPECT_FLOAT_EQ(column.m_part[0].params[8], 0);
    // A size of 0 puts every square on its helix point: a full turn every 8, 70 up over 36.
    ExpectCornerAt(column, 0, 0, { 15, 0, 5 });
    ExpectCornerAt(column, 8, 0, { 15, -16, 5 });
    ExpectCornerAt(column, 2, 0, { 5, -4, 15 });
    ExpectCornerAt(column, 35, 0, { 5 + 10 * GetCos(135), -70, 5 + 10 * GetSin(135) });

    // Four columns need 576 records: the last squares of the fourth are not drawn.
    for (int k = 1; k < 4; ++k) {
        Live(column, k).alpha = 50;
    }
    // Three whole columns take 216 quads, leaving 39 for the fourth: its 36 blended squares and
    // three of the glow. The two colour checks below look at either side of that change.
    EXPECT_EQ(Draw(column), 255);
    EXPECT_EQ(column.TrianglesUsed(), 510);
    EXPECT_EQ(RgbOf(column, 3 * 72 + 35), 0x3737FFu);
    EXPECT_EQ(RgbOf(column, 3 * 72 + 36), 0x1919FFu);
}

// Runs the drawing through the real adapter and a real world down to a recording ground, so
// absolute cells, colours and texture coordinates can be checked. The other circle test uses the
// fake environment and sees offsets instead.
TEST_F(PrimBeamsArches, MagicCirclePaintsSevenBySevenCellsTwiceThroughTheGround)
{
    CPrimEnvAdapter adapter;
    SetPrimEnv(&adapter);
    CWorld world;
    auto owned = std::make_unique<MagicCircleGround>();
    // Taken before ownership moves to the world. The reference is good only while the world holds
    // the ground, so nothing may use it once SetGround(nullptr) has run below.
    MagicCircleGround& ground = *owned;
    world.SetGround(std::move(owned));
    m_host.world = &world;

    m_master.forceRender = true; // drawn whatever the client state's effect option says
    CEffectPrim& circle = MakeLive(112, [](CEffectPrim& p) { p.m_part[0].size = 1; });
    circle.m_pos = { 1, 0, 1 }; // the fake game mode's cell (50, 50)
    Draw(circle);
    EXPECT_EQ(circle.TrianglesUsed(), 0);
    // Seven by seven cells, each painted twice, make 98. The check has to stop the test on failure
    // because single entries are indexed afterwards.
    ASSERT_EQ(ground.painted.size(), 98u);
    const CTexture* texture = g_TexMgr.Find("effect\\magic_target.tga");
    ASSERT_NE(texture, nullptr);
    EXPECT_GT(texture->UseCount(), 0);
    // Cell (0, 0) of the block, then the same cell again smaller and fainter.
    const auto& first = ground.painted[0];
    // The block reaches three cells to each side of cell 50, from 47 to 53.
    EXPECT_EQ(first.x, 47);
    EXPECT_EQ(first.y, 47);
    EXPECT_EQ(first.color, 0xAA9999FFu);
    EXPECT_EQ(first.texture, texture);
    const float seventh = 1.0f / 7.0f;
    // Four u, v pairs in row order: (0, 0), (1/7, 0), (0, 1/7), (1/7, 1/7). They do not run around
    // the cell's edge.
    const float expected[8] = { 0, 0, seventh, 0, 0, seventh, seventh, seventh };
    for (int c = 0; c < 8; ++c) {
        EXPECT_NEAR(first.uv[std::size_t(c)], expected[c], 1e-5) << "uv " << c;
    }
    // The second pass over a cell follows directly on the first, at half the opacity, 0x55 after
    // 0xAA.
    EXPECT_EQ(ground.painted[1].color, 0x559999FFu);
    EXPECT_EQ(ground.painted[1].x, 47);
    // Stretching the coordinates by 1.1 about the middle makes the picture smaller: (-3.85 + 3.5)
    // / 7 = -0.05, just outside the texture.
    EXPECT_NEAR(ground.painted[1].uv[0], (-3.5f * 1.1f + 3.5f) / 7, 1e-5);
    EXPECT_EQ(ground.painted.back().x, 53);
    EXPECT_EQ(ground.painted.back().y, 53);

    // A quarter turn at twice the size: the picture covers the block's middle half.
    circle.m_part[0].index = 90;
    circle.m_part[0].size = 2;
    ground.painted.clear();
    Draw(circle);
    float low = 10;
    float high = -10;
    // Even entries are the full-size pass. The smaller pass is left out because its factor of 1.1
    // would widen the range.
    for (std::size_t i = 0; i < ground.painted.size(); i += 2) {
        for (float value : ground.painted[i].uv) {
            low = std::min(low, value);
            high = std::max(high, value);
        }
    }
    // The size multiplies the distance from the middle: (-7 + 3.5) / 7 = -0.5 and (7 + 3.5) / 7 =
    // 1.5. The quarter turn maps the square block onto itself, so it does not change these limits.
    EXPECT_NEAR(low, -0.5f, 1e-5);
    EXPECT_NEAR(high, 1.5f, 1e-5);

    // Without a game mode nothing is painted; without a ground there is nothing to paint on.
    ground.painted.clear();
    SetActorHost(nullptr);
    Draw(circle);
    SetActorHost(&m_host);
    EXPECT_TRUE(ground.painted.empty());
    world.SetGround(nullptr);
    // There is no ground left to inspect, so this passes simply by returning.
    Draw(circle);

    // The host and the environment must let go of the local world and adapter before these are
    // destroyed. The primitives are cleared before the textures are released because they still
    // hold uses of them.
    m_host.world = nullptr;
    SetPrimEnv(&m_env);
    m_prims.clear();
    g_TexMgr.ReleaseAll();
}

TEST_F(PrimBeamsArches, FourMagicCirclesPaintTheSameBlock)
{
    CEffectPrim& circle = Make(112);
    for (int k = 0; k < 4; ++k) {
        Live(circle, k).index = std::int16_t(10 * k);
        circle.m_part[std::size_t(k)].size = 1.5f;
    }
    Draw(circle);
    // Four parts of 98 paintings each. Entry 98 opens the second circle, and its offset is again
    // the block's first corner, so a turn or size changes the coordinates and not the cells.
    ASSERT_EQ(m_env.decals.size(), 392u);
    EXPECT_EQ(m_env.decals[98].cellOffset, (std::array<int, 2> { -3, -3 }));
    EXPECT_EQ(m_env.decals[391].cellOffset, (std::array<int, 2> { 3, 3 }));
    m_prims.clear();
    g_TexMgr.ReleaseAll();
}

TEST_F(PrimBeamsArches, TargetGlowsStartEffect506OnTheirTargetOncePerStep)
{
    // A float has 24 bits of precision, so 2^24 + 1 rounds to 2^24, the id of the other actor.
    // Finding the right one therefore proves that the exact integer id was used.
    constexpr std::uint32_t kFar = (1u << 24) + 1;
    m_env.ownAid = 7;
    m_env.AddActor(kFar);
    m_env.AddActor(1u << 24);
    m_env.AddActor(7);
    CEffectPrim& glows = MakeLive(109, [](CEffectPrim& p) {
        p.m_part[0].param = 2;
        p.m_part[0].params[10] = float(1u << 24); // the float alone would find the other actor
    });
    glows.SetPartTargetId(0, kFar);
    Step(glows, 3);
    // Drawn three times in a frame with a step: one request, carried out by the next call.
    Draw(glows);
    Draw(glows);
    Draw(glows);
    EXPECT_TRUE(m_env.launches.empty());
    // With no step in the coming frame, OnProcess carries out the request without moving the glow,
    // so the position can be compared with the part's present values.
    m_host.stepsThisFrame = 0;
    ASSERT_TRUE(glows.OnProcess());
    ASSERT_EQ(m_env.launches.size(), 1u);
    EXPECT_EQ(m_env.launches[0].aid, kFar);
    EXPECT_EQ(m_env.launches[0].effectId, 506);
    // The position handed over is the glow's offset o; part 0's yaw gives its heading.
    const SPrimPart& part = glows.m_part[0];
    const float r = part.quad.p[2][0];
    EXPECT_NEAR(m_env.launches[0].target.v[0], GetCos(part.yaw) * r, 1e-5);
    EXPECT_NEAR(m_env.launches[0].target.v[1], part.quad.p[2][1], 1e-5);
    EXPECT_NEAR(m_env.launches[0].target.v[2], GetSin(part.yaw) * r, 1e-5);
    // Frames without a step ask for nothing.
    Draw(glows);
    ASSERT_TRUE(glows.OnProcess());
    EXPECT_EQ(m_env.launches.size(), 1u);
    // The next frame with a step opens a new step for launches before the glow draws.
    m_host.stepsThisFrame = 1;
    ASSERT_TRUE(glows.OnProcess());

    // The own account id as a float is the player; opacity 0 still launches while young.
    glows.SetPartTargetId(0, 0);
    glows.m_part[0].params[10] = 7;
    glows.m_part[0].params[13] = 0;
    ASSERT_EQ(Draw(glows), 1);
    EXPECT_EQ(AlphaOf(glows, 0), 0);
    ASSERT_TRUE(glows.OnProcess());
    ASSERT_EQ(m_env.launches.size(), 2u);
    EXPECT_EQ(m_env.launches[1].aid, 7u);

    // Old glows launch nothing; no target, nothing either.
    glows.m_part[0].age = 180;
    ASSERT_EQ(Draw(glows), 1);
    glows.m_part[0].age = 5;
    glows.m_part[0].params[10] = 99;
    ASSERT_EQ(Draw(glows), 1);
    ASSERT_TRUE(glows.OnProcess());
    EXPECT_EQ(m_env.launches.size(), 2u);

    // A glow whose first corner lies below the base neither draws nor launches.
    glows.m_part[0].params[10] = 7;
    glows.m_part[0].quad.p[2] = { 0, 5, 0 };
    EXPECT_EQ(Draw(glows), 0);
    ASSERT_TRUE(glows.OnProcess());
    EXPECT_EQ(m_env.launches.size(), 2u);
}

TEST_F(PrimBeamsArches, PanelsPlayTheirFrameCyclesAndStandAlongTheFacing)
{
    CEffectPrim& panels = MakeLive(142, [](CEffectPrim& p) {
        p.m_part[0].alpha = 90;
        p.m_part[0].param = 4;
        p.m_part[0].age = 30;
    });
    // The fixture's few textures cannot tell the frames apart, so each of the 117 slots gets its
    // own. The first vector owns them and the second holds the plain pointers that are handed
    // over.
    std::vector<std::unique_ptr<CTexture>> owned;
    std::vector<CTexture*> slots;
    for (int i = 0; i < 117; ++i) {
        owned.push_back(MakeTexture());
        slots.push_back(owned.back().get());
    }
    panels.SetTextures(slots);
    ASSERT_EQ(Draw(panels), 4);
    // Roof, lower front, upper front and back.
    const int expected[] = { 87, 0, 30, 63 };
    for (int q = 0; q < 4; ++q) {
        EXPECT_EQ(panels.Triangle(2 * q).texture, slots[std::size_t(expected[q])]) << "panel " << q;
    }
    // Facing 0: the front spans x, the roof reaches back along z, the back stands 1 behind.
    ExpectCornerAt(panels, 1, 0, { 2, 0, 0 });
    ExpectCornerAt(panels, 1, 2, { -2, -4, 0 });
    ExpectCornerAt(panels, 0, 2, { -2, -8, 4 });
    ExpectCornerAt(panels, 3, 0, { 0.47f * 4, 0, -1 });
    // A negative age still picks frames inside each cycle.
    panels.m_part[0].age = -1;
    ASSERT_EQ(Draw(panels), 4);
    // Age -1 wraps to the last frame of a run: 29 of 30 for the front and 26 of 27 for the back. A
    // plain remainder would be negative and index before the run.
    EXPECT_EQ(panels.Triangle(2).texture, slots[29]);
    EXPECT_EQ(panels.Triangle(6).texture, slots[60 + 26]);
    // The primitive has been given these local textures, so it has to go before the vector that
    // owns them.
    m_prims.clear();
}

TEST_F(PrimBeamsArches, WingsMirrorEachOtherAndNeedThePlayer)
{
    m_env.ownAid = 7;
    m_env.AddActor(7).facingDegrees = 90;
    CEffectPrim& wings = Make(76);
    for (int k = 0; k < 4; ++k) {
        SPrimPart& part = Live(wings, k);
        part.alpha = 100;
        part.size = 10;
        part.param = 3;
    }
    Step(wings, 1);
    // Facing 90 turns both directions by a quarter: 90 + 135 = 225 for even parts and 90 + 45 =
    // 135 for odd ones.
    EXPECT_EQ(wings.m_part[0].index, 225);
    EXPECT_EQ(wings.m_part[3].index, 135);
    // Both wings spread the same way here, so each sheet of wing 0 is wing 1's backwards.
    wings.m_part[1].index = wings.m_part[0].index;
    ASSERT_EQ(Draw(wings), 20);
    for (int q = 0; q < 10; ++q) {
        for (int c = 0; c < 4; ++c) {
            // Wing 1's ten sheets follow those of wing 0, so sheet q pairs with 10 + q, and corner
            // c with 3 - c because the order is reversed.
            EXPECT_NEAR(Corner(wings, q, c).x, Corner(wings, 10 + q, 3 - c).x, 1e-3) << q << " " << c;
            EXPECT_NEAR(Corner(wings, q, c).y, Corner(wings, 10 + q, 3 - c).y, 1e-3) << q << " " << c;
        }
    }
    // Parts 2 and 3 are laid out (their last tip is kept) but never drawn.
    EXPECT_NE(wings.m_part[2].quad.p[0][0], 0.0f);

    // Without a player the wings keep their direction and are not drawn.
    m_env.actors.clear();
    // A value that a step with a player would replace, so finding it unchanged shows that the step
    // left the direction alone.
    wings.m_part[0].index = 11;
    Step(wings, 1);
    EXPECT_EQ(wings.m_part[0].index, 11);
    EXPECT_EQ(Draw(wings), 0);
}

TEST_F(PrimBeamsArches, RainbowStandsUpAndTakesTheMastersColour)
{
    CEffectPrim& rainbow = MakeLive(93, [](CEffectPrim& p) {
        p.m_part[0].alpha = 100;
        p.m_part[0].spin = 180;
        p.m_part[0].index = 180;
        p.m_part[0].param = 20;
    });
    ASSERT_EQ(Draw(rainbow), 147);
    // The first segment of the outer band, from 180 to 189 degrees: negative y is up.
    ExpectCornerAt(rainbow, 0, 0, { 20 * GetCos(189), 40 * GetSin(189), 0 });
    ExpectCornerAt(rainbow, 0, 2, { 19 * GetCos(180), 0, 0 });
    EXPECT_LT(Corner(rainbow, 0, 0).y, Corner(rainbow, 0, 2).y);
    EXPECT_FLOAT_EQ(Corner(rainbow, 0, 0).u, 1);
    // The texture runs once along a band: the last of its 21 quads covers v from 20/21 to 1.
    EXPECT_FLOAT_EQ(Corner(rainbow, 20, 0).v, 20.0f / 21.0f);
    EXPECT_FLOAT_EQ(Corner(rainbow, 20, 1).v, 1.0f);

    m_master.colorOverride = { 1, 2, 3, -1 };
    ASSERT_EQ(Draw(rainbow), 147);
    for (int band = 0; band < 7; ++band) {
        // The override replaces the seven band colours, so the first quad of each band is looked
        // at.
        EXPECT_EQ(RgbOf(rainbow, 21 * band), 0x010203u) << "band " << band;
    }
    // Two rainbows need 588 records: the second stops at the limit.
    Live(rainbow, 1) = rainbow.m_part[0];
    EXPECT_EQ(Draw(rainbow), 255);
}
