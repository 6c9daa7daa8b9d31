/*
 * Builds rings, panels, rays and sprites around the effect's master, with the frame counter as the
 * timeline: most routines launch on frame 0, some repeat on a fixed period or add a later stage. A
 * launch is followed by filling in the primitive's sizes, speeds and fades, after which the
 * primitive runs without the routine. SpawnMagicCircle is the exception, as it comes back to its
 * primitive on later frames to change its turning speed. Accelerations are often derived from
 * speed and duration, so those numbers have to be changed together.
 */
#include "effect/recipes/masterrings.h"

#include "3dlib/trigtables.h"
#include "actor/abletomakeeffect.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/routinesupport.h"
#include "effect/scripted/qeneffect.h"
#include "resource/floattoint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace {

constexpr std::string_view kAlphaDown = "effect\\alpha_down.tga";
constexpr std::string_view kTwirlSoft = "effect\\twirl_soft.bmp";

// The effect follows the master and lies `lift` above the ground under it.
void FollowOnGround(CQenEffect& effect, float lift)
{
    // Follow has to come first, since the ground is sampled at the x and z it sets. Subtracting
    // the lift raises the effect, because smaller y is higher.
    recipe::Follow(effect);
    effect.m_pos[1] = recipe::GroundHeightAt(effect.m_pos[0], effect.m_pos[2]) - lift;
}

// The key that stops a quad's growth: all four pending rates 0 from that frame.
void StopGrowthAt(CEffectPrim& prim, int frame)
{
    prim.m_keyFrame = frame;
    prim.m_pendingWidthSpeed = 0;
    prim.m_pendingWidthAccel = 0;
    prim.m_pendingHeightSpeed = 0;
    prim.m_pendingHeightAccel = 0;
}

// An upright ring of water panels about the master at heading a, `distance` out.
CEffectPrim* LaunchPanel(CQenEffect& effect, float a, float distance, int duration)
{
    CEffectPrim* prim = recipe::LaunchPrim(effect, 15);
    if (!prim) {
        return nullptr;
    }
    prim->m_duration = duration;
    // Half of the 45-degree step the callers use, so each panel is centred between two of their
    // headings.
    recipe::SetHeading(*prim, a + 22.5f);
    const float out[3] = { 0, 0, distance };
    // The matrix must already hold the heading: it turns the straight-out vector into the panel's
    // place on the ring.
    prim->m_baseOffset = prim->m_matrix.Apply(out);
    return prim;
}

// One stage of the circle: the age from which it holds, the key frame it sets and the new turning
// speed. In the table each key but the newest stage's lies 2 frames before the next stage begins:
// 498 for 500, 998 for 1000.
struct STurn {
    int fromFrame;
    int nextKey;
    float turn;
};
// The magic circle's turns by the effect's age, oldest first.
constexpr std::array<STurn, 5> kCircleTurns { {
    { 2000, 1, 4.5f },
    { 1500, 1998, -4.5f },
    { 1000, 1498, 4.5f },
    { 500, 998, -4.5f },
    { 300, 498, 4.5f },
} };

int ClampedChannel(int value)
{
    return std::clamp(value, 0, 255);
}

} // namespace

namespace recipe {

void SpawnForwardRedRing(CQenEffect& effect)
{
    if (effect.m_frameCount != 0) {
        return;
    }
    PlayWaveAtEffect(effect, "effect\\assasin_sonicblow.wav");
    const int c = EffectRand(10);
    const int d = EffectRand(20);
    EffectRand(); // drawn and not used
    CEffectPrim* prim = LaunchPrim(effect, 13);
    if (!prim) {
        return;
    }
    prim->m_duration = 12;
    prim->m_angle = float(BackAngle(effect));
    prim->m_pitch = -90;
    // The pitch goes into the matrix before the heading is added; the matrix then aims the step
    // vector below, so both calls must precede Apply.
    SetPitch(*prim, -90);
    ThenHeading(*prim, prim->m_angle);
    const float ahead[3] = { 0, -2, 0 };
    prim->m_vec = prim->m_matrix.Apply(ahead);
    // Moves the start ahead by one step vector, 2 units long, so the ring does not begin on the
    // master's own spot.
    for (std::size_t i = 0; i < 3; ++i) {
        prim->m_offset[i] += prim->m_vec[i];
    }
    // Whole-number division makes the scatter coarse: c of 0..9 gives 0, 1 or 2, and d of 0..19
    // gives -11 to -1.
    prim->m_baseOffset = { float((c + 1) / 4), float((d + 1) / 2 - 11), 0 };
    prim->m_speed = 0.4f;
    // Takes away half the speed over the 12 frames of the duration: 0.4 falls towards 0.2.
    prim->m_accel = 0.4f / 12.0f * -0.5f;
    prim->m_valueC = 7;
    prim->m_valueB = 4;
    prim->m_height = 3.5f;
    prim->m_fadeOutFrame = 6;
    SetPrimTextures(*prim, { "effect\\magic_red.tga" });
}

void SpawnPondRipples(CQenEffect& effect)
{
    const int frame = effect.m_frameCount;
    // The frame test sits in the loop condition, so on other frames the loop does not run at all.
    // On frame 0 it makes eight panels, 45 degrees apart.
    for (int a = 0; frame == 0 && a < 360; a += 45) {
        if (CEffectPrim* panel = LaunchPanel(effect, float(a), 12.2f, 130)) {
            panel->m_flags = 2;
            panel->m_baseOffset[1] -= 2;
            // This is a quarter turn past the panel's heading of a + 22.5, so the panel stands
            // across the line from the centre.
            panel->m_matrix2.MakeYRotation(GetRadian(WholeDegrees(float(a) + 112.5f)));
            panel->m_alpha = 120;
            panel->m_width = 5;
            panel->m_height = 2.7f;
            SetPrimTextures(*panel, { "effect\\pond_water.bmp" });
        }
    }
    for (int a = 0; frame % 10 == 0 && a < 360; a += 45) {
        if (CEffectPrim* pulse = LaunchPanel(effect, float(a), 13.8f, 30)) {
            pulse->m_matrix2.MakeZRotation(GetRadian(90));
            // Appended after the Z turn; the order matters, because rotations about different axes
            // do not commute.
            pulse->m_matrix2.AppendYRotation(GetRadian(WholeDegrees(float(a) + 112.5f)));
            pulse->m_alpha = 100;
            pulse->m_fadeOutFrame = 0;
            pulse->m_width = 5.5f;
            pulse->m_height = 1;
            SetPrimTextures(*pulse, { kAlphaDown });
        }
    }
    if (frame % 20 != 0) {
        return;
    }
    CEffectPrim* disc = LaunchPrim(effect, 12);
    if (!disc) {
        return;
    }
    disc->m_duration = 25;
    disc->m_radius = 13;
    // The speed of 0.25 loses 0.01 a frame and so runs out after 25 frames, exactly the duration:
    // the disc stops widening as it ends.
    disc->m_radiusSpeed = 0.25f;
    disc->m_radiusAccel = -0.01f;
    disc->m_segmentAngle = 10;
    disc->m_scale = 1.25f;
    disc->m_pitch = 90;
    SetPitch(*disc, 90);
    disc->m_alpha = 100;
    disc->m_fadeOutFrame = 0;
    disc->SetupInstances();
    SetPrimTextures(*disc, { "effect\\alpha_center.tga" });
}

void SpawnBashFlare(CQenEffect& effect)
{
    RefreshScreenAnchor(effect);
    Follow(effect);
    const int frame = effect.m_frameCount;
    if (frame == 0) {
        if (CEffectPrim* flash = LaunchPrim(effect, 4)) {
            flash->m_radius = 370;
            // 370 / 18.5 = 20, so the radius reaches 0 just as the 20 frames are over.
            flash->m_radiusSpeed = -18.5f;
            flash->m_duration = 20;
            flash->m_flags |= 1;
            flash->m_baseOffset[1] = -40;
            FadeIn(*flash, 130, 6);
            flash->m_fadeOutFrame = 10;
            SetPrimTextures(*flash, { kAlphaDown });
        }
        for (int i = 0; i < 5; ++i) {
            CEffectPrim* beam = LaunchLightRay(effect, 20);
            if (!beam) {
                // A ray that could not be launched is skipped, and the remaining ones are still
                // tried.
                continue;
            }
            beam->m_stepParam = -1;
            if (const CAbleToMakeEffect* master = effect.Master()) {
                // The vector is used as a flat pair here: its second value holds the master's z,
                // not a height.
                beam->m_vec[0] = master->m_pos[0];
                beam->m_vec[1] = master->m_pos[2];
            }
            // The random whole numbers are scaled to tenths: 0.5 to 2.9 here, and a shrink of 15.0
            // to 17.9 a frame for the height below.
            beam->m_segmentAngle = float(EffectRand(25) + 5) / 10.0f;
            beam->m_height = float(EffectRand(30) + 350);
            beam->m_heightSpeed = -float(EffectRand(30) + 150) / 10.0f;
            beam->m_alpha = 0;
            beam->m_alphaMax = 150;
            // From 0, 15 a frame reaches the maximum of 150 after 10 frames, leaving a short hold
            // before the fade-out at 14.
            beam->m_alphaSpeed = 15;
            beam->m_fadeOutFrame = 14;
        }
    }
    // The wave comes 13 frames before the ring it leads up to, so it needs its own test ahead of
    // the return below.
    if (frame == 37) {
        PlayWaveAtEffect(effect, "effect\\EF_Bash.wav");
    }
    if (frame != 50) {
        return;
    }
    CEffectPrim* ring = LaunchPrim(effect, 15);
    if (!ring) {
        return;
    }
    ring->m_duration = 30;
    ring->m_roll = 90;
    ring->m_widthSpeed = 1.5f;
    ring->m_widthAccel = 0.15f;
    ring->m_heightSpeed = 1.5f;
    ring->m_heightAccel = 0.15f;
    ring->m_baseOffset[1] = -7;
    ring->m_alpha = 150;
    ring->m_fadeOutFrame = 20;
    // Growth has two stages. From frame 15 the pending rates apply: 0.5 less 1/30 a frame reaches
    // 0 after another 15 frames, at the end of the 30-frame duration.
    ring->m_keyFrame = 15;
    ring->m_pendingWidthSpeed = 0.5f;
    ring->m_pendingWidthAccel = -1.0f / 30.0f;
    ring->m_pendingHeightSpeed = 0.5f;
    ring->m_pendingHeightAccel = -1.0f / 30.0f;
    ring->SetupInstances();
    SetPrimTextures(*ring, { "effect\\ring_liner.tga" });
}

void SpawnIceRings(CQenEffect& effect)
{
    if (effect.m_frameCount != 0) {
        return;
    }
    PlayWaveAtListener(effect, "effect\\wizard_waterball_chulung.wav");
    // Shared by the two blue rings, which differ only in duration. A failed launch ends just this
    // ring, and the others are still tried.
    const auto flatRing = [&effect](int duration) {
        CEffectPrim* prim = LaunchPrim(effect, 14);
        if (!prim) {
            return;
        }
        prim->m_duration = duration;
        prim->m_renderFlags |= 0x200;
        prim->m_pitch = 90;
        prim->m_radiusSpeed = 1.75f;
        // Half the speed is lost over the life of the ring whatever its duration: about -0.029 a
        // frame for 30 frames, -0.044 for 20.
        prim->m_radiusAccel = -0.5f * 1.75f / float(duration);
        prim->m_valueB = 12;
        // The fade-in aims at the maximum the primitive already has from its launch, so no opacity
        // is chosen here.
        FadeIn(*prim, prim->m_alphaMax, 15);
        prim->m_fadeOutFrame = 10;
        prim->SetupInstances();
        SetPrimTextures(*prim, { "effect\\ring_blue.tga" });
    };
    flatRing(30);
    // Unlike the blue rings this one gets no pitch but turns by 3, and it grows more slowly, at
    // 1.15 against 1.75.
    if (CEffectPrim* ice = LaunchPrim(effect, 14)) {
        ice->m_duration = 30;
        ice->m_radiusSpeed = 1.15f;
        ice->m_radiusAccel = -0.5f * 1.15f / 30.0f;
        ice->m_angleSpeed = 3;
        FadeIn(*ice, ice->m_alphaMax, 15);
        ice->m_fadeOutFrame = 10;
        SetPrimTextures(*ice, { "effect\\ice.tga" });
    }
    flatRing(20);
}

void SpawnPlasmaBlast(CQenEffect& effect, std::int8_t textureChoice)
{
    Follow(effect);
    const int frame = effect.m_frameCount;
    const bool soft = textureChoice != 0;
    // The common part of flash and blast. It may return null, which both callers test.
    const auto crackling = [&effect](int duration) -> CEffectPrim* {
        CEffectPrim* prim = LaunchPrim(effect, 15);
        if (prim) {
            prim->m_duration = duration;
            prim->m_flags |= 0x40;
            prim->m_renderFlags |= 2 | 0x200;
            prim->m_baseOffset[1] = -5;
        }
        return prim;
    };
    if (frame % 20 == 0) {
        if (CEffectPrim* flash = crackling(10)) {
            flash->m_widthSpeed = 2.5f;
            flash->m_heightSpeed = 2.5f;
            // The key equals the flash's duration of 10, so it grows by 2.5 a frame for its whole
            // life.
            StopGrowthAt(*flash, 10);
            flash->m_fadeOutFrame = 1;
            SetPrimTextures(*flash, { soft ? "effect\\pokjuk_d.bmp" : "effect\\thunder_pang.bmp" });
        }
    }
    // Flashes return every 20 frames, but the long blast is launched just once, between the first
    // two of them.
    if (frame != 10) {
        return;
    }
    CEffectPrim* blast = crackling(300);
    if (!blast) {
        return;
    }
    blast->m_loopFrames = 1;
    blast->m_width = 7.5f;
    blast->m_height = 7.5f;
    blast->m_frameDelay = 1;
    if (soft) {
        // The soft set puts the twirl picture before, between and after the two ball pictures, so
        // both sets have five entries.
        SetPrimTextures(*blast, { kTwirlSoft, "effect\\thunder_ball_b.bmp", kTwirlSoft, "effect\\thunder_ball_c.bmp",
                                    kTwirlSoft });
    } else {
        SetPrimTextures(*blast, { "effect\\thunder_plazma_blast_a.bmp", "effect\\thunder_plazma_blast_b.bmp",
                                    "effect\\thunder_ball_d.bmp", "effect\\thunder_ball_e.bmp",
                                    "effect\\thunder_ball_f.bmp" });
    }
}

void SpawnTeleportRing(CQenEffect& effect)
{
    if (effect.m_frameCount != 0) {
        return;
    }
    PlayWaveAtEffect(effect, "effect\\EF_Teleportation.wav");
    CEffectPrim* prim = LaunchPrim(effect, 13);
    if (!prim) {
        return;
    }
    prim->m_duration = 60;
    prim->m_flags |= 1;
    prim->m_valueB = 4;
    prim->m_valueC = 4;
    prim->m_heightSpeed = 5;
    // Growth speeds up: 5 a frame at the start rises by 0.25 each frame, to about 20 by frame 60.
    prim->m_heightAccel = 0.25f;
    prim->m_angleSpeed = 2;
    prim->m_fadeOutFrame = 0;
    SetPrimTextures(*prim, { "effect\\ring_blue.tga" });
}

void SpawnMagicCircle(CQenEffect& effect)
{
    FollowOnGround(effect, 2);
    const int frame = effect.m_frameCount;
    if (frame == 0) {
        CEffectPrim* prim = LaunchPrim(effect, 15);
        if (!prim) {
            return;
        }
        prim->m_duration = effect.GetDuration();
        prim->m_angle = 0;
        prim->m_angleSpeed = 0;
        prim->m_roll = 90;
        prim->m_width = 30;
        prim->m_height = 30;
        prim->m_widthSpeed = -1;
        prim->m_heightSpeed = -1;
        // Shrinking by 1 a frame from 30 until frame 22 leaves a circle of size 8. The angle speed
        // of 0 keeps it from turning until the first stage at frame 300.
        StopGrowthAt(*prim, 22);
        SetPrimTextures(*prim, { "effect\\MagicCircle.bmp" });
        return;
    }
    // The primitive of frame 0 may have ended: then the timeline waits.
    if (effect.m_primList.empty()) {
        return;
    }
    // Taking the front of the list relies on the circle being the first primitive the effect
    // holds; launching another one ahead of it would break this.
    CEffectPrim& circle = *effect.m_primList.front();
    // The flag is cleared below whenever a stage is set, so the circle is left alone until the
    // flag is raised again.
    if (!circle.m_modeFlag) {
        return;
    }
    for (const STurn& turn : kCircleTurns) {
        // The first match wins, which is why the table must run from the highest age down: frame
        // 1200 passes over 2000 and 1500 and takes the 1000 row. Below 300 no row matches and
        // nothing changes.
        if (frame >= turn.fromFrame) {
            circle.m_modeFlag = 0;
            circle.m_keyFrame = turn.nextKey;
            circle.m_angleSpeed = turn.turn;
            return;
        }
    }
}

void SpawnThunderStormSprite(CQenEffect& effect)
{
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    PlayWaveAtEffect(effect, "effect\\EF_ThunderStorm.wav");
    CEffectPrim* prim = LaunchPrim(effect, 5);
    if (!prim) {
        return;
    }
    SetPrimSprite(*prim, "이팩트\\썬더스톰.spr");
    prim->m_duration = effect.GetDuration();
    prim->m_renderFlags |= 0x200;
    prim->m_flags |= 0x200;
    prim->m_baseOffset[1] = -4.5f;
    prim->m_frameDelay = 2;
    prim->m_scale = 2.5f;
    prim->SetupInstances();
}

void SpawnLockOnMark(CQenEffect& effect)
{
    FollowOnGround(effect, 2);
    WindBack(effect, 9998);
    if (effect.m_frameCount != 0) {
        return;
    }
    CEffectPrim* prim = LaunchPrim(effect, 15);
    if (!prim) {
        return;
    }
    prim->m_duration = 9999;
    prim->m_angle = 0;
    prim->m_angleSpeed = 4.5f;
    prim->m_roll = 90;
    prim->m_width = 4;
    prim->m_height = 4;
    // Level 11 has its own plain green; the levels around it use the red scale below.
    if (effect.m_level == 11) {
        prim->m_red = 0;
        prim->m_green = 250;
        prim->m_blue = 0;
    } else {
        // Levels reach 50: the paler channels stop at 0.
        const int pale = ClampedChannel(250 - 25 * std::clamp(effect.m_level, -100, 100));
        prim->m_red = 250;
        prim->m_green = pale;
        prim->m_blue = pale;
    }
    SetPrimTextures(*prim, { "effect\\LockOn128.tga" });
}

void SpawnTorchSprite(CQenEffect& effect)
{
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    CEffectPrim* prim = LaunchPrim(effect, 5);
    if (!prim) {
        return;
    }
    SetPrimSprite(*prim, "이팩트\\torch_01.spr");
    prim->m_flags |= 0x200;
    prim->m_duration = effect.GetDuration();
    prim->m_baseOffset[1] = -10;
    // The map's effect makers give both values.
    const float scale = effect.m_msgParam[0];
    // A map value that is not finite, or is 0 or less, falls back to a scale of 1.
    prim->m_scale = std::isfinite(scale) && scale > 0 ? scale : 1.0f;
    // Two guards: a value with no whole-number conversion becomes 1, and a converted 0 or negative
    // is raised to 1, so the delay is at least one frame.
    prim->m_frameDelay = std::max(TruncToInt32(effect.m_msgParam[1]).value_or(1), 1);
    prim->SetupInstances();
}

void SpawnWaterSplash(CQenEffect& effect)
{
    if (effect.m_frameCount != 0) {
        return;
    }
    PlayWaveAtEffect(effect, "effect\\wizard_waterball_chulung.wav");
    CEffectPrim* prim = LaunchPrim(effect, 15);
    if (!prim) {
        return;
    }
    SetPrimTextures(*prim, { "effect\\water_out_a.bmp", "effect\\water_out_b.bmp", "effect\\water_out_c.bmp" });
    prim->m_frameDelay = 5;
    prim->m_loopFrames = 1;
    prim->m_duration = effect.GetDuration();
    prim->m_flags |= 0x40 | 0x100;
    prim->m_renderFlags |= 2;
    prim->m_width = 3.5f;
    prim->m_height = 3.5f;
    // Spreads a total drift of 25 units upwards over the whole life: 50 frames give -0.5 a frame.
    // The lower bound of 1 prevents a division by zero.
    prim->m_vec[1] = -25.0f / float(std::max(effect.GetDuration(), 1));
    prim->m_baseOffset[1] = -5;
}

void SpawnRingSprite(CQenEffect& effect)
{
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    CEffectPrim* prim = LaunchPrim(effect, 51);
    if (!prim) {
        return;
    }
    SetPrimSprite(*prim, "이팩트\\ring.spr");
    prim->m_duration = effect.GetDuration();
    // Must come before part 0 is switched on, or it would be turned off again with the rest.
    LayersOff(*prim);
    SPrimPart& part = prim->m_part[0];
    part.state = 1;
    part.age = 0;
    part.size = 0;
    // The point is taken from the position at launch, 5 units above it; later calls follow the
    // master but do not write it again.
    SetPoint(part, 0, effect.m_pos[0], effect.m_pos[1] - 5, effect.m_pos[2]);
    prim->m_scale = 1.5f;
    prim->m_alpha = 250;
    prim->m_frameDelay = 4;
    prim->SetMotionDelay(0, 16, 0);
    prim->SetupInstances();
}

} // namespace recipe
