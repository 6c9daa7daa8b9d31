/*
 * Turns an effect's frame counter into particle launches: a Process function tests m_frameCount
 * and, on the frames it picks, fills fresh primitives and finishes them with their sprite and
 * instance records. LaunchPrim can yield null, and a failed launch then just leaves that particle
 * out. Nothing is remembered here between calls: frame, position and duration live in the effect,
 * so the frame tests alone keep a launch from repeating. Smaller y is higher, which is why sprites
 * sit at negative heights and their shadows at 0.
 */
#include "effect/recipes/spriteparticles.h"

#include "3dlib/trigtables.h"
#include "actor/abletomakeeffect.h"
#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/spritesparkles.h"
#include "effect/scripted/qeneffect.h"
#include "world/world.h"

#include <array>
#include <string>

namespace {

const std::string kParticle1 = "이팩트\\particle1.spr";
const std::string kParticle2 = "이팩트\\particle2.spr";
const std::string kParticle3 = "이팩트\\particle3.spr";
const std::string kPoisonHit = "이팩트\\PoisonHit.spr";
const std::string kSight = "이팩트\\Sight.spr";
const std::string kShadow = "Shadow.spr";
const std::string kSnow = "이팩트\\ef_snow.spr";

// The effect id of the sight that the rasher ends.
constexpr int kSightEffectId = 22;
// Flakes start only while more than this many frames are left.
constexpr int kSnowTail = 160;

// The sprite and its actions, then the instance records: always the last set-up step.
void FinishSprite(CEffectPrim& prim, const std::string& sprite)
{
    recipe::SetPrimSprite(prim, sprite);
    prim.SetupInstances();
}

// The point at angle a on the circle of radius 15 about the effect, at height y.
std::array<float, 3> CirclePoint(int a, float y)
{
    // The minus on the cosine puts angle 0 at z -15 and angle 90 at x +15. Callers pass negative
    // and growing angles, so the table lookups must accept values outside 0 to 359.
    return { GetSin(a) * 15, y, GetCos(a) * -15 };
}

// The sparkle and its shadow are separate primitives tied together only by the shared angle and
// the equal 25-frame life, so one can be launched even if the other is refused. Change both
// durations together. Both begin to fade at frame 19, which is 25 - 6.
void LaunchSpiralSparkle(CQenEffect& effect, int a)
{
    if (CEffectPrim* prim = recipe::LaunchPrim(effect, 5)) {
        prim->m_duration = 25;
        prim->m_baseOffset = CirclePoint(a, -10);
        prim->m_scale = 3.0f;
        prim->m_floatParamA = -0.1f;
        prim->m_alpha = 250;
        prim->m_alphaSpeed = -3.0f;
        prim->m_fadeOutFrame = prim->m_duration - 6;
        FinishSprite(*prim, kParticle2);
    }
    if (CEffectPrim* shadow = recipe::LaunchPrim(effect, 5)) {
        shadow->m_duration = 25;
        shadow->m_baseOffset = CirclePoint(a, 0);
        shadow->m_frameDelay = 2;
        shadow->m_scale = 1.5f;
        shadow->m_floatParamA = -0.06f;
        shadow->m_alpha = 150;
        shadow->m_alphaSpeed = -2.5f;
        shadow->m_fadeOutFrame = shadow->m_duration - 6;
        FinishSprite(*shadow, kShadow);
    }
}

void ProcessSightOrbs(CQenEffect& effect, int orbAlpha, bool shadowed)
{
    // These two calls come before the odd-frame return because they have to run on every frame,
    // not just on those that launch an orb.
    recipe::Follow(effect);
    recipe::RefreshScreenAnchor(effect);
    const int frame = effect.m_frameCount;
    if (frame % 2 != 0) {
        return;
    }
    // Only even frames get here, so successive orbs are 10 degrees apart: frame 2 gives -10, frame
    // 4 gives -20, and 36 launches close the circle at frame 72.
    const int a = frame * -5;
    if (CEffectPrim* orb = recipe::LaunchPrim(effect, 5)) {
        orb->m_duration = 20;
        orb->m_baseOffset = CirclePoint(a, -20);
        orb->m_vecSpeed[1] = 0.1f;
        orb->m_frameDelay = 3;
        orb->m_scale = 2.5f;
        orb->m_floatParamA = -0.1f;
        orb->m_alpha = float(orbAlpha);
        orb->m_alphaSpeed = -3.0f;
        FinishSprite(*orb, kSight);
    }
    if (!shadowed) {
        return;
    }
    if (CEffectPrim* shadow = recipe::LaunchPrim(effect, 5)) {
        shadow->m_duration = 20;
        shadow->m_baseOffset = CirclePoint(a, 0);
        shadow->m_frameDelay = 2;
        shadow->m_scale = 1.5f;
        shadow->m_floatParamA = -0.06f;
        shadow->m_alpha = 120;
        shadow->m_alphaSpeed = -1.0f;
        FinishSprite(*shadow, kShadow);
    }
}

// One orb (or its shadow) of the rasher's ring launched on frame f at heading h.
void LaunchRasherOrb(CQenEffect& effect, int f, int h, bool shadow)
{
    CEffectPrim* prim = recipe::LaunchPrim(effect, 5);
    if (!prim) {
        return;
    }
    const float sinH = GetSin(h);
    const float cosH = GetCos(h);
    // Integer division: the launch frames 0, 5, 10 and 15 give distances 5, 6, 7 and 8, so a later
    // ring starts a little further out.
    const float out = float(f / 5 + 5);
    // Subtracting f here, in m_keyFrame and in m_fadeOutFrame lines the four rings up on the
    // effect's clock: whatever f is, the key falls on effect frame 35, the fade on 65 and the end
    // on 85. f must stay below 35 to keep the key frame positive.
    prim->m_duration = 85 - f;
    prim->m_flags |= 0x400;
    // The orb height also uses integer division, giving -20, -19, -17 and -15 for the four launch
    // frames, while the shadow stays at 0.
    prim->m_baseOffset = { out * sinH, shadow ? 0.0f : float(f / 3 - 20), -out * cosH };
    prim->m_vec = { sinH, 0, -cosH };
    if (shadow) {
        prim->m_frameDelay = 3;
        prim->m_scale = 1.0f - float(f) / 30.0f;
    } else {
        prim->m_vecSpeed = {};
        prim->m_frameDelay = EffectRand(2) + 3;
        // Later orbs are smaller: 2.5, 2.0, 1.5 and 1.0 for f 0, 5, 10 and 15. An f of 25 would
        // bring the size to zero.
        prim->m_scale = 2.5f - float(f) / 10.0f;
    }
    prim->m_alpha = float(150 - 2 * f);
    prim->m_keyFrame = 35 - f;
    // The same outward direction as m_vec at half its length, so both must be built from the same
    // heading.
    prim->m_pendingVec = { sinH * 0.5f, 0, -cosH * 0.5f };
    prim->m_pendingVecSpeed = { -0.004f, 0, 0.004f };
    prim->m_fadeOutFrame = 65 - f;
    FinishSprite(*prim, shadow ? kShadow : kSight);
}

void LaunchRasherRing(CQenEffect& effect)
{
    CEffectPrim* prim = recipe::LaunchPrim(effect, 12);
    if (!prim) {
        return;
    }
    prim->m_duration = 30;
    prim->m_pitch = 90;
    prim->m_radiusSpeed = 2.5f;
    // Takes two thirds of the starting speed away over the ring's life: 2.5 / 30 / -1.5 is about
    // -0.056 a frame, leaving roughly 0.83 after 30 frames, so the ring slows but keeps growing.
    // Speed and duration must be set first.
    prim->m_radiusAccel = prim->m_radiusSpeed / float(prim->m_duration) / -1.5f;
    prim->m_valueB = -10.0f;
    prim->m_alpha = 150;
    prim->m_fadeOutFrame = prim->m_duration - 10;
    prim->SetupInstances();
    recipe::SetPrimTextures(*prim, { "effect\\ring_yellow.tga" });
}

} // namespace

namespace recipe {

void ProcessPoisonHit(CQenEffect& effect)
{
    if (effect.m_frameCount != 0) {
        return;
    }
    CEffectPrim* prim = LaunchPrim(effect, 5);
    if (!prim) {
        return;
    }
    // Read once at launch, so a later change of the effect's duration does not reach the splash.
    prim->m_duration = effect.GetDuration();
    prim->m_scale = 1.5f;
    prim->m_frameDelay = 2;
    prim->m_flags |= 0x200;
    prim->m_loopFrames = 0;
    FinishSprite(*prim, kPoisonHit);
}

void ProcessRemoveTrap(CQenEffect& effect)
{
    const int frame = effect.m_frameCount;
    if (frame == 0) {
        PlayWaveAtEffect(effect, "effect\\hunter_removetrap.wav");
    }
    if (frame != 0 && frame != 7) {
        return;
    }
    for (int i = 0; i < 12; ++i) {
        CEffectPrim* prim = LaunchPrim(effect, 7);
        if (!prim) {
            // A refused launch costs one sparkle; the loop still tries the rest.
            continue;
        }
        prim->m_duration = 50;
        prim->m_radiusSpeed = 0.2f;
        prim->m_valueA = -2.0f;
        // A random step of 0.080 to 0.089 keeps the twelve sparkles from moving in unison.
        prim->m_valueASpeed = float(EffectRand(10)) / 1000.0f + 0.08f;
        prim->m_angle = float(EffectRand(360));
        prim->m_scale = 0.8f;
        prim->m_matrix.MakeYRotation(GetRadian(WholeDegrees(prim->m_angle)));
        // m_radius is not set in this function, so the sparkle starts at whatever radius a fresh
        // primitive carries, turned to its random angle.
        const float out[3] = { 0, 0, prim->m_radius };
        prim->m_baseOffset = prim->m_matrix.Apply(out);
        prim->m_fadeOutFrame = 35;
        FinishSprite(*prim, kParticle1);
    }
}

void ProcessSpiralSparkles(CQenEffect& effect)
{
    Follow(effect);
    const int frame = effect.m_frameCount;
    if (frame % 3 == 0) {
        // The circle turns about 3.85 degrees a frame, so launches are about 11.5 degrees apart
        // and a full turn takes about 94 frames.
        LaunchSpiralSparkle(effect, WholeDegrees(float(frame) / 1.3f * -5.0f));
    }
}

void ProcessSightSpiral(CQenEffect& effect)
{
    ProcessSightOrbs(effect, 50, false);
}

void ProcessSightSpiralShadowed(CQenEffect& effect)
{
    ProcessSightOrbs(effect, 150, true);
}

void ProcessSightRasher(CQenEffect& effect)
{
    RefreshScreenAnchor(effect);
    const int frame = effect.m_frameCount;
    if (frame == 0) {
        // The effect may have no master; the stop message is then skipped, but the wave and the
        // rings still go ahead.
        if (CAbleToMakeEffect* master = effect.Master()) {
            master->SendMsg(nullptr, AMSG_EFFECT_STOP, kSightEffectId, 0, 0, 0);
        }
        PlayWaveAtEffect(effect, "effect\\wizard_sightrasher.wav");
    }
    if (frame == 0 || frame == 5 || frame == 10 || frame == 15) {
        for (const bool shadow : { false, true }) {
            // Eight headings 45 degrees apart, from 0 to -315. With the shadow pass this makes 16
            // launches a ring and 64 over the four rings.
            for (int g = 0; g < 8; ++g) {
                LaunchRasherOrb(effect, frame, -45 * g, shadow);
            }
        }
    }
    if (frame == 10) {
        LaunchRasherRing(effect);
    }
}

void ProcessPoisonAttackSparks(CQenEffect& effect)
{
    const int frame = effect.m_frameCount;
    if (frame % 5 != 0) {
        return;
    }
    if (frame == 0) {
        PlayWaveAtEffect(effect, "effect\\EF_PoisonAttack.wav");
    }
    CEffectPrim* prim = LaunchPrim(effect, 5);
    if (!prim) {
        return;
    }
    prim->m_duration = 40;
    // The matrix serves twice. This random turn only places the bubble 2 to 7 units out; the 90
    // degree pitch set afterwards replaces it and makes the motion vertical. Swapping the two
    // would spoil the placement.
    prim->m_matrix.MakeYRotation(GetRadian(EffectRand(360)));
    const float out[3] = { 0, 0, float(EffectRand(6) + 2) };
    prim->m_baseOffset = prim->m_matrix.Apply(out);
    prim->m_matrix.MakeXRotation(GetRadian(90));
    // Has to follow the Apply assignment, which overwrites all three components.
    prim->m_baseOffset[1] = -20;
    prim->m_speed = -float(EffectRand(30) + 30) / 100.0f;
    // Sheds half the speed over the bubble's life: -0.4 gives +0.005 a frame and ends near -0.2
    // after 40 frames.
    prim->m_accel = prim->m_speed / float(prim->m_duration) * -0.5f;
    prim->m_scale = float(EffectRand(50) + 40) / 100.0f;
    prim->m_rollSpeed = 3;
    FadeIn(*prim, prim->m_alphaMax, 10);
    FadeFrom(*prim, 5);
    FinishSprite(*prim, kParticle3);
}

void ProcessChimneySmoke(CQenEffect& effect)
{
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    const int puffs = EffectRand(4) + 1;
    // The puffs share a zero offset and spread only because LaunchChimneyPuff draws a random
    // direction for each.
    for (int i = 0; i < puffs; ++i) {
        LaunchChimneyPuff(effect, {});
    }
}

void ProcessSnowfall(CQenEffect& effect)
{
    const CWorld* world = HostWorld();
    // Without a world or a player the effect keeps its previous position, and flakes go on falling
    // around that.
    if (const CGameObject* player = world ? world->Player() : nullptr) {
        effect.m_pos = player->Position();
    }
    if (effect.GetDuration() - effect.m_frameCount <= kSnowTail) {
        return;
    }
    for (int i = 0; i < 2; ++i) {
        CEffectPrim* prim = LaunchPrim(effect, 21);
        if (!prim) {
            continue;
        }
        // Copies the position at launch, since effect.m_pos moves with the player on later frames.
        prim->m_base = effect.m_pos;
        prim->m_duration = 320;
        prim->m_matrix.MakeYRotation(GetRadian(EffectRand(360)));
        const float height = GroundHeightAt(effect.m_pos[0], effect.m_pos[2]) - 100.0f;
        // The distance runs from -300 to -1. The sign does not matter after a random full turn,
        // and zero is never drawn, so no flake starts exactly on the centre.
        const float out[3] = { 0, height, float(EffectRand(300) - 300) };
        prim->m_baseOffset = prim->m_matrix.Apply(out);
        prim->m_matrix.MakeXRotation(GetRadian(90));
        prim->m_speed = -0.5f;
        prim->m_accel = 0;
        prim->m_scale = float(EffectRand(15) + 25) / 50.0f;
        prim->m_rollSpeed = 0;
        FadeIn(*prim, prim->m_alphaMax, 10);
        FadeFrom(*prim, 5);
        FinishSprite(*prim, kSnow);
    }
}

} // namespace recipe
