/*
 * Launches shape primitives for an effect and fills in their part records, while the animation is
 * left to the primitive kinds. The spawn routines expect to be called on every step of the effect:
 * they first bring it to its master, then compare m_frameCount with their launch frames and stop
 * on other frames. On a launch frame LaunchShape creates the primitive, hands it its textures and
 * turns its parts off; ShapePartOn then turns on the parts the shape uses, and the routine writes
 * its own values over those defaults. A null primitive means another frame or a failed launch, and
 * the caller then leaves without filling anything.
 */
#include "effect/recipes/columnsorbs.h"

#include "3dlib/texmgr.h"
#include "actor/abletomakeeffect.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/bubblerings.h"
#include "effect/recipes/layerlaunch.h"
#include "effect/recipes/recipesteps.h"
#include "effect/scripted/qeneffect.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Cap on the orbs of one effect, however large the launch vector's first value is.
constexpr int kMostOrbs = 5;

// The textures of those names, in order.
template <class Names> std::vector<CTexture*> Loaded(const Names& names)
{
    // The template serves both lists of string views and the std::string vectors from
    // NumberedNames, since either element converts to a string_view in the loop.
    std::vector<CTexture*> textures;
    textures.reserve(names.size());
    for (const std::string_view name : names) {
        textures.push_back(g_TexMgr.GetTexture(name, false, false));
    }
    return textures;
}

// One shape primitive of the kind with those texture slots (a null slot stays empty), tint
// preset 0 and every part off; null without a world.
CEffectPrim* LaunchShape(CQenEffect& effect, int kind, const std::vector<CTexture*>& textures)
{
    CEffectPrim* prim = recipe::LaunchPrim(effect, kind);
    if (!prim) {
        return nullptr;
    }
    prim->m_renderFlags = 5;
    prim->m_duration = effect.GetDuration();
    // A caller that wants another value writes it after this function returns, as SpawnCircleFlash
    // and SpawnFreezeShards do.
    prim->m_scale = 0;
    prim->SetTextures(textures);
    // With the parts off, a caller lights just those it needs; LaunchOrbs, for example, turns on
    // part 0 and leaves the other layers dark.
    recipe::LayersOff(*prim);
    return prim;
}

// Follows the master; whether the effect is on one of those frames.
bool FollowOn(CQenEffect& effect, std::initializer_list<int> frames)
{
    // Following comes before the frame test so that the effect keeps up with its master on steps
    // that launch nothing too. The test wants an exact match, so a launch frame that is never
    // reached launches nothing.
    recipe::Follow(effect);
    return std::find(frames.begin(), frames.end(), effect.m_frameCount) != frames.end();
}

// Follows the master and, on those frames of the effect only, launches the shape with the
// textures of those names (asked for only then).
CEffectPrim* FollowAndLaunchShapeOn(
    CQenEffect& effect, std::initializer_list<int> frames, int kind, std::initializer_list<std::string_view> names)
{
    if (!FollowOn(effect, frames)) {
        return nullptr;
    }
    return LaunchShape(effect, kind, Loaded(names));
}

// The common case of one texture launched once, on frame 0; the result is null on other frames.
CEffectPrim* FollowAndLaunchShape(CQenEffect& effect, int kind, std::string_view texture)
{
    return FollowAndLaunchShapeOn(effect, { 0 }, kind, { texture });
}

// A part on from the first frame, faded out.
SPrimPart& ShapePartOn(SPrimPart& part)
{
    recipe::PartOn(part);
    // Callers that want the part visible at once raise alpha themselves, so this call has to come
    // before their own value.
    part.alpha = 0;
    return part;
}

// The part stands on the effect's ground point, its top `below` under the effect's height.
void ColumnPoint(SPrimPart& part, const CQenEffect& effect, float below)
{
    // The ground position goes into the first point but the height into the third, and the first
    // point's own height is left as it was. With the effect at height 5 and `below` 6, the stored
    // height is -1.
    part.quad.p[0][0] = effect.m_pos[0];
    part.quad.p[0][2] = effect.m_pos[2];
    part.quad.p[2][1] = effect.m_pos[1] - below;
}

// The column height the map gave (its first parameter); 20 below 5.
float MapColumnHeight(const CQenEffect& effect)
{
    // The limit itself is accepted: 5 stays 5, while 4.9, 0 or a negative value gives 20.
    return effect.m_msgParam[0] < 5 ? 20.0f : effect.m_msgParam[0];
}

// The start angle the map gave (its second parameter) in whole degrees; 45 outside 0..359.
std::int16_t MapStartAngle(const CQenEffect& effect)
{
    const float angle = effect.m_msgParam[1];
    // The range is tested on the float before it is narrowed, so the conversion sees nothing
    // outside 0 to just under 360. Both -1 and 360 give 45, and so does NaN, which fails the
    // comparison.
    return angle >= 0 && angle < 360 ? std::int16_t(WholeDegrees(angle)) : std::int16_t(45);
}

// The vortex columns' look byte by effect id (for variant 4); other ids leave it unset.
struct SVortexLook {
    int effectId;
    std::uint8_t look;
};
// Matched by id, not by position: effect 971 gets look 18. The looks do not rise with the ids (970
// has 20, 973 has 19), so arithmetic on the id cannot replace the table.
constexpr std::array<SVortexLook, 4> kVortexLooks { { { 970, 20 }, { 971, 18 }, { 972, 17 }, { 973, 19 } } };

// Follows the master and, on frame 0, launches the orbs (the count from the launch vector,
// at most five); `setUp` fills orb k after the shared first-layer values.
void LaunchOrbs(CQenEffect& effect, int kind, const std::vector<CTexture*>& textures,
    const std::function<void(CEffectPrim&, int)>& setUp)
{
    // `setUp` runs last for each orb and may overwrite the shared values. params[6] is left for
    // it, and both callers store the orb's angle on the circle there.
    if (!FollowOn(effect, { 0 })) {
        return;
    }
    // A huge value is as many as can be; NaN and values below 1 launch none.
    const float wanted = effect.m_launchVec[0];
    // The cap is tested on the float first, so a value too large for an int is not converted. A
    // value of 2.9 launches two orbs and 8 launches five.
    const int count = wanted >= float(kMostOrbs) ? kMostOrbs : WholeDegrees(wanted);
    for (int k = 0; k < count; ++k) {
        CEffectPrim* prim = LaunchShape(effect, kind, textures);
        if (!prim) {
            // One failed launch ends the whole loop; orbs launched before it are kept.
            return;
        }
        SPrimPart& first = prim->m_part[0];
        ShapePartOn(first);
        for (std::size_t i = 0; i < 6; ++i) {
            // Separate draws from 0 to 359 keep orbs that are launched together from starting
            // alike.
            first.params[i] = float(EffectRand(360));
        }
        first.params[7] = -15;
        first.params[10] = 0;
        first.params[8] = float(EffectRand(360));
        setUp(*prim, k);
    }
}

} // namespace

namespace recipe {

// The lambda captures the exact launch value, whereas LaunchOrbs works with its capped whole part,
// so the orbs need not close the circle. A value of 2.5 gives two orbs at 0 and 144 degrees; 8
// gives five orbs 45 degrees apart, from 0 to 180. The division by `spacing` cannot meet zero,
// because a value below 1 launches no orb and the lambda is then not run.
void SpawnThunderOrbs(CQenEffect& effect, int)
{
    // The spacing divides by the launch value itself (7.9 orbs apart), the count is its whole part.
    const float spacing = effect.m_launchVec[0];
    LaunchOrbs(effect, 145,
        { g_TexMgr.GetTexture("effect\\thunder_center.bmp", false, false),
            g_TexMgr.GetTexture("effect\\freeze_a.bmp", false, false) },
        [spacing](CEffectPrim& prim, int k) {
            SPrimPart& first = prim.m_part[0];
            first.params[6] = 360.0f * float(k) / spacing;
            first.param = 1;
            first.bytes[0] = 1;
            for (std::size_t i = 0; i < prim.m_part.size(); ++i) {
                SPrimPart& part = prim.m_part[i];
                // A negative age delays a layer: layer 1 gets -20 and layer 2 gets -40. The first
                // layer starts at 0, without delay.
                part.age = -20 * int(i);
                part.spin = std::int16_t(EffectRand(360));
                part.size = 3;
                part.index = std::int16_t(EffectRand(360));
                part.shortParam = 200;
            }
        });
}

// Two texture entries are passed whatever the variant is: the null keeps the second slot in place
// rather than shortening the list.
void SpawnRedOrbs(CQenEffect& effect, int variant)
{
    LaunchOrbs(effect, 138,
        { g_TexMgr.GetTexture("effect\\EI_홍색구슬.bmp", false, false),
            variant == 10 ? g_TexMgr.GetTexture("effect\\구체3.bmp", false, false) : nullptr },
        [variant](CEffectPrim& prim, int k) {
            SPrimPart& first = prim.m_part[0];
            // Each orb draws its own turn, and the modulo brings the sum back into 0..359: orb 4
            // with a draw of 100 has 288 + 100 = 388 and ends at 28.
            first.params[6] = float((72 * k + EffectRand(360)) % 360);
            first.param = 1.5f;
            first.bytes[0] = std::uint8_t(variant); // the kind's look byte
        });
}

void SpawnSpinningGlyph(CQenEffect& effect, std::string_view texture, int variant, int)
{
    CEffectPrim* prim = FollowAndLaunchShape(effect, 147, texture);
    if (!prim) {
        return;
    }
    SPrimPart& part = ShapePartOn(prim->m_part[0]);
    const bool large = variant == 1 || variant == 2;
    part.param = large ? 21.0f : 13.0f;
    // Zeroes the first 21 values, so params must hold at least that many.
    std::fill_n(part.params.begin(), 21, 0.0f);
    part.bytes[0] = 0;
    // Variants 1 and 2 share the height 21 and are told apart just by this byte, 6 or 7; any other
    // variant pairs 5 with height 13.
    part.bytes[4] = variant == 1 ? 6 : variant == 2 ? 7 : 5;
}

// Tests the frame itself instead of using FollowAndLaunchShapeOn, because the texture list is
// built at run time and that helper takes a fixed one. The early return also means that up to 51
// names are built and looked up on frame 0 alone.
void SpawnTextureColumn(CQenEffect& effect, std::string_view, int variant, int angle)
{
    if (!FollowOn(effect, { 0 })) {
        return;
    }
    // The two numbers are the first and the last, both included, so 0 and 50 name 51 textures.
    const std::vector<std::string> names = variant == 1 ? NumberedNames("effect\\torch_red", ".bmp", 1, 13)
        : variant == 2                                  ? NumberedNames("effect\\W_c_", ".tga", 0, 50)
                                                        : NumberedNames("effect\\dust", ".bmp", 1, 9);
    CEffectPrim* prim = LaunchShape(effect, 143, Loaded(names));
    if (!prim) {
        return;
    }
    SPrimPart& part = ShapePartOn(prim->m_part[0]);
    if (variant == 2) {
        part.param = MapColumnHeight(effect);
        part.index = MapStartAngle(effect);
        part.params[2] = 1; // the column stands still
    } else {
        part.param = 18;
        part.index = std::int16_t(angle);
        part.params[2] = 0;
    }
    // Replaces the zero from ShapePartOn, so the column starts at 200 and not faded out.
    part.alpha = 200;
    part.shortParam = std::int16_t(EffectRand(360));
    part.params[0] = -2;
    part.params[1] = 0;
}

// Height and start angle come from the map whatever the caller passes: parameters of 3 and 400 are
// both out of range and give height 20 and angle 45. Alpha stays at the zero ShapePartOn set.
void SpawnTwinTextureColumn(CQenEffect& effect, std::string_view first, std::string_view second, int)
{
    CEffectPrim* prim = FollowAndLaunchShapeOn(effect, { 0 }, 148, { first, second });
    if (!prim) {
        return;
    }
    SPrimPart& part = ShapePartOn(prim->m_part[0]);
    part.param = MapColumnHeight(effect);
    part.index = MapStartAngle(effect);
    part.shortParam = std::int16_t(EffectRand(360));
    part.params[0] = -2;
    part.params[1] = 0;
}

// The effect's place is copied into the part at launch, with 6 taken off the height. The random
// start angle keeps notes that start together out of step.
void SpawnNoteSwirl(CQenEffect& effect, std::string_view texture, int variant)
{
    CEffectPrim* prim = FollowAndLaunchShape(effect, 156, texture);
    if (!prim) {
        return;
    }
    SPrimPart& part = ShapePartOn(prim->m_part[0]);
    part.param = 6;
    part.params[8] = 0;
    part.alpha = 120;
    ColumnPoint(part, effect, 6);
    part.index = std::int16_t(EffectRand(360));
    part.spin = 45;
    part.bytes[0] = 0;
    part.bytes[1] = std::uint8_t(variant); // the kind's mode byte
}

void SpawnEpiTreeColumn(CQenEffect& effect, std::string_view texture, int variant)
{
    CEffectPrim* prim = FollowAndLaunchShape(effect, 160, texture);
    if (!prim) {
        return;
    }
    SPrimPart& part = ShapePartOn(prim->m_part[0]);
    // The tall pair takes height 36 with nothing taken off the effect's height; the others are 5
    // high and have 10 taken off.
    const bool tall = variant == 30 || variant == 31;
    part.param = tall ? 36.0f : 5.0f;
    ColumnPoint(part, effect, tall ? 0.0f : 10.0f);
    part.bytes[2] = variant == 30 ? 19 : variant == 31 ? 21 : 2;
    part.params[10] = 0;
    part.spin = 135;
    part.params[8] = 0;
    part.index = std::int16_t(EffectRand(360));
    part.bytes[0] = 0;
    part.bytes[4] = std::uint8_t(variant); // the kind's mode byte
}

void SpawnTetraVortexColumns(CQenEffect& effect, int variant)
{
    // The answer is kept for later instead of returning at once, because waves are also due on
    // frames 10, 20 and 80, when no column is launched.
    const bool launch = FollowOn(effect, { 0, 25, 50, 75 });
    constexpr std::string_view kVortex = "effect\\wl_tetravortex.wav";
    PlayScheduledWaves(effect,
        { { 0, "effect\\wizard_meteo.wav" }, { 0, "effect\\hunter_blastmine.wav" }, { 10, kVortex }, { 20, kVortex },
            { 50, kVortex }, { 80, kVortex } });
    if (!launch) {
        return;
    }
    // Another variant keeps its one texture slot empty.
    std::vector<CTexture*> textures { nullptr };
    if (variant == 4) {
        textures.clear();
        for (int k = 1; k <= 8; ++k) {
            textures.push_back(g_TexMgr.GetTexture("effect\\tv-" + std::to_string(k) + ".bmp", false, false));
        }
    }
    CEffectPrim* prim = LaunchShape(effect, 140, textures);
    if (!prim) {
        return;
    }
    SPrimPart& part = ShapePartOn(prim->m_part[0]);
    // Zero or a negative parameter gives 30. Small positive heights such as 3 are kept here,
    // unlike in MapColumnHeight.
    part.param = effect.m_msgParam[0] <= 0 ? 30.0f : effect.m_msgParam[0];
    part.quad.p[2][1] = effect.m_pos[1] - 10;
    if (variant == 4) {
        const auto look = std::find_if(kVortexLooks.begin(), kVortexLooks.end(),
            [&](const SVortexLook& row) { return row.effectId == effect.m_effectId; });
        if (look != kVortexLooks.end()) {
            part.bytes[2] = look->look;
        }
        part.spin = 120;
        part.params[10] = 1;
    } else {
        part.bytes[2] = 17;
        part.spin = 135;
        part.params[10] = 0;
    }
    part.params[8] = 0;
    part.alpha = 200;
    // The first point comes from the launch vector and not from the effect, which has just been
    // moved to its master. The height in the third point above does use the effect's own position.
    part.quad.p[0] = { effect.m_launchVec[0], effect.m_launchVec[1] - 35, effect.m_launchVec[2] };
    part.index = std::int16_t(EffectRand(360));
    part.bytes[0] = 0;
    part.bytes[4] = std::uint8_t(variant); // the kind's mode byte
}

void SpawnFrostPillar(CQenEffect& effect, std::string_view texture, int value)
{
    CEffectPrim* prim = FollowAndLaunchShape(effect, 141, texture);
    if (!prim) {
        return;
    }
    // Part k starts ten frames after the one before it, and 10 less is taken off its height: parts
    // 0 to 3 have ages 0, -10, -20 and -30 and offsets 30, 20, 10 and 0.
    for (std::size_t k = 0; k < prim->m_part.size(); ++k) {
        SPrimPart& part = ShapePartOn(prim->m_part[k]);
        part.age = -10 * int(k);
        part.param = 20;
        part.bytes[2] = 2;
        ColumnPoint(part, effect, 30.0f - 10.0f * float(k));
        part.spin = 215;
        part.params[8] = 0;
        part.alpha = 255;
        part.index = 0;
        part.bytes[0] = 0;
        part.bytes[4] = std::uint8_t(value); // the kind's mode byte
    }
}

void SpawnElectricRings(CQenEffect& effect, int, int variant)
{
    CEffectPrim* prim = FollowAndLaunchShape(effect, 135, "effect\\elec1.tga");
    if (!prim) {
        return;
    }
    const CAbleToMakeEffect* master = effect.Master();
    // Without a master the facing counts as 0, which gives -90 and, after the wrap, 270. A facing
    // of 200 gives 110 and needs no wrap.
    int tilt = (master ? WholeDegrees(master->m_dirAngle) : 0) - 90;
    if (tilt < 0) {
        tilt += 360;
    }
    for (std::size_t j = 0; j < prim->m_part.size(); ++j) {
        SPrimPart& part = ShapePartOn(prim->m_part[j]);
        ClearSpokes(part);
        part.size = 0.1f;
        // The first ring stands out at 250; the next three fall off as 110, 80 and 50.
        part.alpha = std::int16_t(j == 0 ? 250 : 140 - 30 * int(j));
        part.shortParam = std::int16_t(tilt);
        part.param = 20;
        part.quad.p[0] = { effect.m_pos[0], effect.m_pos[1] - 10, effect.m_pos[2] };
        part.quad.p[1][0] = 0.01f * float(EffectRand(11));
        part.quad.p[1][1] = 20;
        part.yaw = std::int16_t(variant);
        part.spin = 0;
    }
}

void SpawnCircleFlash(CQenEffect& effect, std::string_view texture, int variant)
{
    CEffectPrim* prim = FollowAndLaunchShape(effect, 161, texture);
    if (!prim) {
        return;
    }
    // m_scale is the tint preset here, not a size; the size is in param below, 24 for variant 3
    // and 15 otherwise.
    prim->m_scale = variant == 1 ? 15.0f : variant == 2 ? 17.0f : variant == 3 ? 18.0f : 4.0f;
    // Turns on two parts; any further ones stay off as LaunchShape left them.
    for (std::size_t i = 0; i < 2; ++i) {
        SPrimPart& part = ShapePartOn(prim->m_part[i]);
        part.param = variant == 3 ? 24.0f : 15.0f;
        part.shortParam = std::int16_t(180 * i);
        part.alpha = 200;
        part.params[0] = -1;
    }
}

void SpawnFreezeShards(CQenEffect& effect, std::string_view texture, int variant)
{
    // The two launches make separate primitives. As layers are 20 frames apart, the second set
    // falls between the first: 0, 20, 40 and 60 against 10, 30, 50 and 70.
    CEffectPrim* prim = FollowAndLaunchShapeOn(effect, { 0, 10 }, 132, { texture });
    if (!prim) {
        return;
    }
    prim->m_scale = 1;
    for (std::size_t k = 0; k < prim->m_part.size(); ++k) {
        SPrimPart& part = ShapePartOn(prim->m_part[k]);
        part.age = -20 * int(k);
        part.spin = std::int16_t(EffectRand(360));
        part.size = 10;
        part.index = std::int16_t(EffectRand(360));
        part.alpha = 100;
        // Stores the layer's own number, so that the layers can be told apart later.
        part.params[3] = float(k);
        part.params[4] = 10;
        part.params[5] = float(variant);
    }
}

} // namespace recipe
