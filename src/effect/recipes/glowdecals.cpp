/*
 * Launches single pictures by filling part 0 of a fresh primitive and leaving the animation to its
 * kind. Nearly all routines follow the master and then call LaunchPicture, whose null result on
 * frames other than 0 ends the call, so the set-up below it runs once. Glows and torches share
 * FaceCamera for their placement, and the two guards share LaunchGuard. Values that differ from
 * the shared set-up are written after the helper that set them, so the order of these steps
 * matters.
 */
#include "effect/recipes/glowdecals.h"

#include "3dlib/actres.h"
#include "3dlib/texmgr.h"
#include "actor/abletomakeeffect.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/ringbands.h"
#include "effect/scripted/qeneffect.h"

#include <array>
#include <string>
#include <vector>

namespace {

constexpr int kRandomArc = -1;

// One variant of the glow billboard: its size (the message size times msgFactor when that is
// above 0, then times afterFactor), its height above the effect, the drawing flag and arc.
struct SGlowRow {
    int variant;
    // Used when the row ignores the message size or the message gives none above 0.
    float size;
    float msgFactor; // 0: the message size is not used
    // Applies to either source of the size, the message or the row.
    float afterFactor;
    // Added to the effect's y when the picture is launched; it does not scale with the size.
    float yOffset;
    std::uint8_t flag;
    int arc; // kRandomArc: 0..359 at random
    float spokeTen;
};

// Looked up by the variant field, so the gaps in the numbering are harmless and a new row can go
// anywhere. The first row that matches wins, so a variant should appear once.
constexpr SGlowRow kGlowRows[] = {
    { 1, 8, 0, 1, -30, 0, 120, 1.0f },
    { 2, 10, 0, 1, -10, 2, 135, 0 },
    { 3, 8, 0, 1, -30, 3, 155, 2.0f },
    { 4, 6, 0, 1, -30, 0, 135, 0 },
    { 10, 70, 0.7f, 1, 0, 10, kRandomArc, 0 },
    { 11, 70, 0.7f, 1, 0, 10, kRandomArc, 0 },
    { 12, 120, 1.2f, 1, 0, 12, kRandomArc, 0 },
    { 13, 300, 3.0f, 1, 0, 12, kRandomArc, 0 },
    { 14, 30, 1.0f, 1, 0, 4, kRandomArc, 0 },
    { 15, 30, 1.0f, 1, 0, 15, kRandomArc, 0 },
    { 16, 9.5f, 0.9f, 1, 0, 5, kRandomArc, 0 },
    { 17, 9.5f, 0.9f, 0.85f, 0, 5, kRandomArc, 0 },
    { 18, 9, 0.9f, 1, 0, 5, kRandomArc, 0 },
    { 19, 8, 0, 1, -30, 15, kRandomArc, 0 },
    { 20, 2.4f, 0, 1, -27, 0, 135, 0 },
    { 21, 24, 0, 1, -10, 4, 90, 0 },
    { 22, 4, 0, 1, -30, 16, 135, 0 },
    { 30, 24, 0, 1, -30, 19, 135, 0 },
    { 31, 2, 0, 1, -30, 0, 135, 0 },
    { 32, 8, 0, 1, -30, 32, kRandomArc, 0 },
};
// Serves every variant without a row, such as 0, 5 or 25. It differs from row 2 only in its size,
// 5 instead of 10.
constexpr SGlowRow kOtherGlow { 0, 5, 0, 1, -10, 2, 135, 0 };

// The variant that stands on its master's sprite.
constexpr int kSpriteHeightVariant = 22;

// The reference points into the constant tables above, so it stays valid after the call.
const SGlowRow& GlowRow(int variant)
{
    for (const SGlowRow& row : kGlowRows) {
        if (row.variant == variant) {
            return row;
        }
    }
    return kOtherGlow;
}

// The height of the master's first sprite clip: its y times 0.29, less 4; -30 without a
// master, an action file, a motion or a clip, or for a clip at height 0.
float SpriteHeightOffset(const CQenEffect& effect)
{
    const CAbleToMakeEffect* master = effect.Master();
    const CActRes* act = master ? master->GetActRes() : nullptr;
    if (!act) {
        return -30;
    }
    // Uses clip 0 of action 0, motion 0. A clip y of -100 gives -29, less 4 is -33; a y of 0 takes
    // the fallback of -30 instead of becoming -4.
    const float product = float(act->GetMotion(0, 0).GetClip(0).y) * 0.29f;
    return product != 0 ? product - 4 : -30;
}

// The primitive of a frame-0 picture: the kind with render flags 5, the effect's duration, the
// textures, and part 0 on from age 0 with the other parts off. Null on other frames or without
// a world.
CEffectPrim* LaunchPicture(CQenEffect& effect, int kind, std::string_view texture)
{
    // Callers must return on null: it means either that this is not the launch frame or that no
    // primitive could be made.
    if (effect.m_frameCount != 0) {
        return nullptr;
    }
    CEffectPrim* prim = recipe::LaunchBandPrim(effect, kind, texture);
    if (!prim) {
        return nullptr;
    }
    // Has to precede the next two lines, since it would switch part 0 off again if it came after
    // them.
    recipe::LayersOff(*prim);
    prim->m_part[0].state = 1;
    prim->m_part[0].age = 0;
    return prim;
}

// Part 0 of the camera-facing kinds: centred on the effect at a height, a random start angle
// and the glow mode.
void FaceCamera(CQenEffect& effect, CEffectPrim& prim, float y, std::uint8_t mode)
{
    // The place is split over two quad points: x and z go to point 0, the height to the y of point
    // 2. Alpha starts at 0, so a caller that wants another value must set it after this call.
    SPrimPart& part = prim.m_part[0];
    part.params[8] = 0;
    part.alpha = 0;
    part.quad.p[0][0] = effect.m_pos[0];
    part.quad.p[0][2] = effect.m_pos[2];
    part.quad.p[2][1] = y;
    part.index = std::int16_t(EffectRand(360));
    part.bytes[0] = 0;
    part.bytes[4] = mode;
    prim.m_scale = 0;
}

// The torch animations' texture sets; variants past them have none.
std::vector<std::string> TorchTextures(int variant)
{
    // An empty result tells the caller that the variant has no animation.
    std::vector<std::string> names;
    const auto series = [&names](const char* stem, int count) {
        for (int i = 1; i <= count; ++i) {
            // Pads the number to two digits, so a series of 13 runs from 01 to 13.
            names.push_back(std::string(stem) + (i < 10 ? "0" : "") + std::to_string(i) + ".bmp");
        }
    };
    switch (variant) {
    case 0: series("effect\\dust", 9); break;
    case 1: series("effect\\torch_red", 13); break;
    case 2: series("effect\\torch_green", 13); break;
    case 3: series("effect\\torch_violet", 13); break;
    case 4:
        names = { "effect\\lord_stick_a.bmp", "effect\\lord_stick_b.bmp", "effect\\lord_stick_c.bmp",
            "effect\\lord_stick_e.bmp", "effect\\lord_stick_f.bmp", "effect\\lord_stick_g.bmp",
            "effect\\lord_stick_h.bmp", "effect\\lord_stick_plazma_a.bmp", "effect\\lord_stick_plazma_b.bmp",
            "effect\\lord_stick_plazma_c.bmp", "effect\\lord_blast_stick_a.bmp" };
        break;
    default: break;
    }
    return names;
}

void SetTextureList(CEffectPrim& prim, const std::vector<std::string>& names)
{
    // The primitive was launched with the first name only; this hands it the whole set, in the
    // order of the names.
    std::vector<CTexture*> textures;
    textures.reserve(names.size());
    for (const std::string& name : names) {
        textures.push_back(g_TexMgr.GetTexture(name, false, false));
    }
    prim.SetTextures(textures);
}

// A message size above 0, else none.
float MessageSize(const CQenEffect& effect)
{
    // Negative sizes also become 0, so callers need only one test for a usable message size.
    return effect.m_msgParam[0] > 0 ? effect.m_msgParam[0] : 0;
}

// A guard shield of two textures with its wave.
void LaunchGuard(CQenEffect& effect, std::string_view texture, std::string_view second, std::string_view wave,
    float radius, std::uint8_t mode)
{
    recipe::Follow(effect);
    // This test is needed besides the one in LaunchPicture, because the wave is played first and
    // would otherwise sound on every frame. The wave also plays when no primitive can be made.
    if (effect.m_frameCount != 0) {
        return;
    }
    recipe::PlayWaveAtEffect(effect, wave);
    CEffectPrim* prim = LaunchPicture(effect, 61, texture);
    if (!prim) {
        return;
    }
    // LaunchPicture takes one texture, so the pair is set here.
    recipe::SetPrimTextures(*prim, { texture, second });
    prim->m_scale = 11;
    SPrimPart& part = prim->m_part[0];
    part.size = radius;
    part.alpha = 0;
    part.param = 1.0f;
    part.params[0] = 0;
    part.bytes[0] = mode;
}

} // namespace

namespace recipe {

void LaunchGlowBillboard(CQenEffect& effect, std::string_view texture, std::uint8_t variant)
{
    Follow(effect);
    CEffectPrim* prim = LaunchPicture(effect, 82, texture);
    if (!prim) {
        return;
    }
    const SGlowRow& row = GlowRow(variant);
    const float message = MessageSize(effect);
    // For variant 17 a message size of 10 gives 0.9 * 10 = 9, and the factor below makes it 7.65;
    // without a message size the row's 9.5 becomes 8.075.
    float size = row.msgFactor != 0 && message > 0 ? row.msgFactor * message : row.size;
    size *= row.afterFactor;
    // The row's own offset for variant 22 is therefore not used.
    const float yOffset = variant == kSpriteHeightVariant ? SpriteHeightOffset(effect) : row.yOffset;
    // Variant 4 runs in the same glow mode as variant 1; the others pass their own number as the
    // mode.
    FaceCamera(effect, *prim, effect.m_pos[1] + yOffset, variant == 4 ? 1 : variant);
    SPrimPart& part = prim->m_part[0];
    part.param = size;
    part.bytes[2] = row.flag;
    // The random marker is replaced by a fresh angle here, so -1 does not reach the part.
    part.spin = std::int16_t(row.arc == kRandomArc ? EffectRand(360) : row.arc);
    part.params[10] = row.spokeTen;
}

void LaunchTorchAnimation(CQenEffect& effect, std::uint8_t variant)
{
    Follow(effect);
    const std::vector<std::string> textures = TorchTextures(variant);
    // Must come before front() below, which is undefined on an empty vector.
    if (textures.empty()) {
        return;
    }
    CEffectPrim* prim = LaunchPicture(effect, 128, textures.front());
    if (!prim) {
        return;
    }
    SetTextureList(*prim, textures);
    FaceCamera(effect, *prim, effect.m_pos[1] - 10, variant);
    SPrimPart& part = prim->m_part[0];
    const float message = MessageSize(effect);
    // The message size replaces the default of 20 outright, without a factor.
    part.param = message > 0 ? message : 20;
    part.bytes[2] = 4;
    part.spin = variant == 4 ? 120 : 135;
    part.params[10] = variant == 4 ? 1.0f : 0;
    // Set after FaceCamera, which puts alpha to 0.
    part.alpha = variant == 0 ? 100 : 130;
}

void LaunchRedTorchTowardTarget(CQenEffect& effect, std::uint8_t variant)
{
    Follow(effect);
    const std::vector<std::string> textures = TorchTextures(1);
    // Set 1 has 13 names, so front() needs no test for an empty list here.
    CEffectPrim* prim = LaunchPicture(effect, 133, textures.front());
    if (!prim) {
        return;
    }
    SetTextureList(*prim, textures);
    prim->m_offset = effect.m_launchVec;
    const float y = effect.m_pos[1] - 12;
    FaceCamera(effect, *prim, y, variant);
    SPrimPart& part = prim->m_part[0];
    part.param = 12;
    part.bytes[2] = 4;
    part.params[10] = 0;
    part.spin = 135;
    // Turns the direction from the launch point to the effect by half a circle and brings it back
    // below 360: 270 becomes 450 and then 90, while 100 becomes 280 and stays.
    const int away = GetDirAngle(effect.m_pos[0] - effect.m_launchVec[0], effect.m_pos[2] - effect.m_launchVec[2]) + 180;
    part.shortParam = std::int16_t(away > 359 ? away - 360 : away);
    // Replaces the effect's x and z that FaceCamera stored in point 0, so this must stay after
    // that call. The height in point 2 is the same y.
    part.quad.p[0] = { effect.m_launchVec[0], y, effect.m_launchVec[2] };
}

void LaunchHealSparkle(CQenEffect& effect)
{
    Follow(effect);
    // Keeps the wave to frame 0, as it is played before LaunchPicture can test the frame.
    if (effect.m_frameCount != 0) {
        return;
    }
    PlayWaveAtEffect(effect, "_heal_effect.wav", 150);
    CEffectPrim* prim = LaunchPicture(effect, 58, "effect\\pikapika2.bmp");
    if (!prim) {
        return;
    }
    prim->m_scale = 0;
    // Clears the alpha of the parts that LaunchPicture switched off; part 0 is filled separately
    // below.
    for (std::size_t k = 1; k < prim->m_part.size(); ++k) {
        prim->m_part[k].alpha = 0;
    }
    SPrimPart& part = prim->m_part[0];
    part.param = 10;
    part.alpha = 0;
    part.quad.p[0] = { effect.m_pos[0], effect.m_pos[1] - 12, effect.m_pos[2] };
    part.params[6] = 0.02f;
    part.spin = std::int16_t(EffectRand(360));
    part.bytes[0] = 0;
    part.bytes[2] = 1;
    part.params[8] = float(EffectRand(360));
}

void LaunchFootprint(CQenEffect& effect, std::string_view texture, std::uint8_t variant)
{
    Follow(effect);
    CEffectPrim* prim = LaunchPicture(effect, 67, texture);
    if (!prim) {
        return;
    }
    // Replaces the render flags 5 that the launch gave the primitive.
    prim->m_renderFlags = 1;
    prim->m_scale = variant == 1 ? 100 : 0;
    SPrimPart& part = prim->m_part[0];
    part.param = variant == 1 ? 6 : 5;
    part.shortParam = 0;
    // The angle arrives as a float of the launch vector; a 16-bit angle field keeps it.
    part.index = std::int16_t(WholeDegrees(effect.m_launchVec[0]));
    part.alpha = 150;
    part.params[0] = -0.2f;
}

void LaunchCloudBurst(CQenEffect& effect, std::string_view texture, std::uint8_t variant)
{
    // The test stands before Follow, so the position is taken only on frame 0 and the path from
    // start to end point is fixed there.
    if (effect.m_frameCount != 0) {
        return;
    }
    Follow(effect);
    CEffectPrim* prim = LaunchPicture(effect, 66, texture);
    if (!prim) {
        return;
    }
    const bool pale = variant == 2 || variant == 12 || variant == 13;
    const bool wide = variant == 1 || variant == 11;
    const std::array<float, 3> back = variant == 10 ? std::array<float, 3> { 15, 60, 15 } : std::array<float, 3> { 70, 300, 70 };
    for (std::size_t axis = 0; axis < 3; ++axis) {
        // An effect at (100, 0, 50) gets the end point (30, -300, -20), or (85, -60, 35) for
        // variant 10. This overwrites the launch vector the effect came with, so read the old one
        // before this loop if it is needed.
        effect.m_launchVec[axis] = effect.m_pos[axis] - back[axis];
    }
    // Switches every part back on after LaunchPicture left only part 0 running.
    for (std::size_t k = 0; k < prim->m_part.size(); ++k) {
        SPrimPart& part = prim->m_part[k];
        // Part 3 counts as step 0 and so has the size of part 0: the sizes are 2, 3, 4, 2 by
        // default, 4, 6, 8, 4 when wide and 1, 1.5, 2, 1 when pale.
        const float step = k < 3 ? float(k) : 0;
        part.state = 1;
        // Part 3 begins at age 180 while the others begin at 0, which sets it apart from part 0 of
        // equal size.
        part.age = k == 3 ? 180 : 0;
        // Variant 11 is wide like variant 1 but starts at alpha 0 instead of 40.
        part.alpha = std::int16_t(pale ? 30 : variant == 10 ? 25 : variant == 11 ? 0 : 40);
        part.param = 0;
        part.size = wide ? 4 + 2 * step : pale ? 1 + 0.5f * step : 2 + step;
        part.params[0] = part.size;
        part.index = std::int16_t(25 * k);
        // Point 1 holds the start of the path and point 3 its end, the same for all parts.
        part.quad.p[1] = effect.m_pos;
        part.quad.p[3] = effect.m_launchVec;
        part.bytes[0] = variant;
    }
}

void LaunchFlashBillboard(CQenEffect& effect, std::string_view texture, int startDelay, std::uint8_t variant)
{
    Follow(effect);
    CEffectPrim* prim = LaunchPicture(effect, 88, texture);
    if (!prim) {
        return;
    }
    // Other variants keep the scale the primitive was launched with.
    switch (variant) {
    case 1: prim->m_scale = 101; break;
    case 2: prim->m_scale = 102; break;
    case 3: prim->m_scale = 111; break;
    case 4: prim->m_scale = 113; break;
    case 10: prim->m_scale = 114; break;
    default: break;
    }
    SPrimPart& part = prim->m_part[0];
    // Overrides the age 0 from LaunchPicture; with -10 the part has ten frames to wait before it
    // reaches age 0.
    part.age = startDelay;
    part.param = variant == 3 ? 13 : 15;
    // Variant 3 draws a whole number from -10 to -5; the others use -5.
    part.params[0] = variant == 3 ? float(-5 - EffectRand(6)) : -5;
    part.shortParam = 0;
    part.alpha = 0;
}

void LaunchPowerSwordGuard(CQenEffect& effect, std::string_view texture)
{
    LaunchGuard(effect, texture, "effect\\a01.bmp", "effect\\black_maximize_power_sword_bic.wav", 10, 1);
}

void LaunchKyrieGuard(CQenEffect& effect, std::string_view texture, std::uint8_t variant)
{
    // Only 2 to 5 pass through as modes. Variant 1 falls back to 0 as well, so it does not pick up
    // mode 1, which the power sword guard uses.
    const std::uint8_t mode = variant >= 2 && variant <= 5 ? variant : 0;
    LaunchGuard(effect, texture, "effect\\guardK2.tga", "effect\\kyrie_guard.wav", 7.8f, mode);
}

void LaunchWhiteDisc(CQenEffect& effect, std::string_view texture)
{
    Follow(effect);
    CEffectPrim* prim = LaunchPicture(effect, 104, texture);
    if (!prim) {
        return;
    }
    // 513 is 0x200 plus 1 and replaces the flags set at launch.
    prim->m_renderFlags = 513;
    prim->m_scale = 0;
    SPrimPart& part = prim->m_part[0];
    part.size = 8.0f;
    part.alpha = 0;
    part.param = 8.0f;
    part.spin = 180;
}

} // namespace recipe
