/*
 * Runs a cloud built from five groups of textured quads that are set up in Init and then recycled
 * in place. The Setup functions write a particle's starting values, and the Update methods call
 * them again when a group's clock period ends or a particle has faded or run out its life. Update
 * reads the clock and the camera angles once and passes them to the groups. Throughout, m_vel
 * holds a particle's offset from the effect's position, not a speed, so the cloud follows the
 * effect when it moves. Render uses the state and age left by Update to decide which quads are
 * shown.
 */
#include "effect/classes/newcloudkilleffect.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/particle.h"
#include "effect/particlelist.h"
#include "platform/clock.h"

#include <algorithm>

namespace newcloudkill {

constexpr const char* kCircleTexture = "effect\\new_cloud_kill\\ef_cloud_circle.tga";
constexpr const char* kLightningTexture = "effect\\new_cloud_kill\\ef_comm_lightning_cloud.tga";
constexpr const char* kPuffTexture = "effect\\new_cloud_kill\\ef_cloud_kill.tga";
constexpr int kOuterPuffs = 100;
constexpr int kRisingPuffs = 30;
constexpr int kLowPuffs = 30;
constexpr int kCircleFrames = 60;
constexpr float kQuarterTurn = 1.5707964f;
// One picture cell of the puff sheet (4 x 4) and of the lightning sheet (2 x 2).
constexpr float kPuffCell = 0.25f;
constexpr float kLightningCell = 0.5f;

void SetupCircle(CParticle& circle)
{
    circle.m_alpha = 255;
    circle.m_angle = 0;
    // The circle's age counts down from here to 0, unlike the ages of the puffs and the flash,
    // which count up.
    circle.m_age = kCircleFrames;
    circle.m_state = 0;
    CParticle::ResetCorners(circle.m_corners);
}

void SetupOuterPuff(CParticle& puff)
{
    // Selects one of two neighbouring pictures; Render adds 1 to it to find the column.
    puff.m_state2 = std::uint8_t(EffectRand(2));
    const int a = EffectRand(360);
    // All outer puffs start on a circle of radius 18 around the centre; Rise later changes the
    // height alone.
    puff.m_vel = { GetCos(a) * 18, 0, GetSin(a) * 18 };
    puff.m_alpha = 255;
    puff.m_size = float(EffectRand(31)) * 0.1f + 2.0f;
    puff.m_state = 0;
    puff.m_speed = float(EffectRand(31)) * 0.01f + 0.05f;
    CParticle::ResetCorners(puff.m_corners);
}

void SetupRisingPuff(CParticle& puff)
{
    puff.m_alpha = 0;
    puff.m_state = 0;
    puff.m_age = 0;
    CParticle::ResetCorners(puff.m_corners);
    puff.m_size = float(EffectRand(51)) * 0.1f + 7.0f;
    const int n = EffectRand(13);
    const int a = EffectRand(360);
    // The same n scales both axes, so the puff lies n + 2 units from the centre at angle a. The
    // height starts half the puff's size above the centre, since smaller y is higher here.
    puff.m_vel = { GetCos(a) * float(n + 2), puff.m_size * -0.5f, GetSin(a) * float(n + 2) };
    puff.m_state2 = std::uint8_t(EffectRand(4));
    // The peak alpha, at which UpdateRisingPuffs turns from fading in to fading out.
    puff.m_iWork[0] = EffectRand(151) + 50;
    puff.m_speed = float(EffectRand(10)) * 0.01f + 0.05f;
}

void SetupLightning(CParticle& flash)
{
    flash.m_size = float(EffectRand(5)) + 10.0f;
    // The state is the flash's brightness step. UpdateLightning lowers it before use, so the first
    // alpha is 9 * 25 = 225.
    flash.m_state = 10;
    flash.m_state2 = std::uint8_t(EffectRand(4));
    // The life in updates, after which the flash is set up again at a new place.
    flash.m_iWork[1] = EffectRand(50) + 10;
    flash.m_angle = float(EffectRand(360));
    const int dz = EffectRand(10);
    const int dx = EffectRand(10);
    flash.m_vel = { float(dx - 5), -10, float(dz - 5) };
    flash.m_age = 0;
    CParticle::ResetCorners(flash.m_corners);
}

void SetupLowPuff(CParticle& puff)
{
    puff.m_alpha = 0;
    // The peak alpha of the fade, which UpdateLowPuffs also uses as the divisor when it shrinks
    // the puff, so it must not be 0.
    puff.m_iWork[0] = EffectRand(50) + 150;
    puff.m_state = 0;
    puff.m_age = 0;
    CParticle::ResetCorners(puff.m_corners);
    const int n = EffectRand(15);
    const int a = EffectRand(360);
    puff.m_vel = { GetCos(a) * float(n + 2), 0, GetSin(a) * float(n + 2) };
    puff.m_size = float(EffectRand(10)) * 0.1f + 0.5f;
    puff.m_speed = float(EffectRand(30)) * 0.01f + 0.05f;
}

// Scale, then a turn in the quad's plane, then a tilt about x (radians).
void ScaleTurnTilt(CParticle& quad, float turnDegrees, float tiltRadians)
{
    CMatrix scale;
    scale.MakeScale(quad.m_size, quad.m_size, 1);
    CMatrix turn;
    turn.MakeZRotation(turnDegrees * kDegreesToRadians);
    // The order matters: the turn spins the picture within its own plane before the tilt leans
    // that plane. The circle passes a quarter turn as its tilt, which lays it flat, while puffs
    // and flash pass the camera's pitch.
    turn.AppendXRotation(tiltRadians);
    quad.m_matrix.Multiply(scale, turn);
}

// Scale, then tilted toward the camera.
void ScaleTilt(CParticle& quad, float pitch)
{
    CMatrix scale;
    scale.MakeScale(quad.m_size, quad.m_size, 1);
    CMatrix tilt;
    tilt.MakeXRotation(pitch * kDegreesToRadians);
    quad.m_matrix.Multiply(scale, tilt);
}

// The puff rises by its speed and is placed at the effect's position plus its offset.
void Rise(CParticle& puff, const std::array<float, 3>& centre)
{
    puff.m_vel[1] -= puff.m_speed;
    for (int axis = 0; axis < 3; ++axis) {
        puff.m_pos[axis] = centre[axis] + puff.m_vel[axis];
    }
}

} // namespace newcloudkill

CNewCloudKillEffect::~CNewCloudKillEffect()
{
    CNewCloudKillEffect::Release();
}

CParticle* CNewCloudKillEffect::AddQuad(std::vector<CParticle*>& group, const char* texture, int index)
{
    CParticle* quad = AllocParticle<CParticle>(m_pos, 5);
    // On failure the group is left unchanged, so the groups hold no null entries and the update
    // loops need no check.
    if (!quad) {
        return nullptr;
    }
    quad->SetTexture(texture);
    quad->m_effectId = m_effectId;
    quad->m_index = index;
    quad->m_row = 0;
    quad->m_type = 1;
    group.push_back(quad);
    return quad;
}

void CNewCloudKillEffect::Init()
{
    using namespace newcloudkill;
    // Both periods start at the same moment, so the circle and the outer puffs first restart
    // together.
    m_circleStampMs = m_puffStampMs = plat::Ms32();
    if (CParticle* circle = AddQuad(m_circle, kCircleTexture, 1)) {
        circle->m_size = 20.0f;
        SetupCircle(*circle);
    }
    for (int i = 0; i < kOuterPuffs; ++i) {
        if (CParticle* puff = AddQuad(m_outerPuffs, kPuffTexture, i)) {
            SetupOuterPuff(*puff);
        }
    }
    for (int i = 0; i < kRisingPuffs; ++i) {
        if (CParticle* puff = AddQuad(m_risingPuffs, kPuffTexture, i)) {
            SetupRisingPuff(*puff);
            // Must follow the setup, which sets the age to 0. The random negative age delays the
            // first appearance so that the puffs do not fade in together.
            puff->m_age = -EffectRand(71);
        }
    }
    if (CParticle* flash = AddQuad(m_lightning, kLightningTexture, 1)) {
        flash->m_alpha = 255;
        flash->m_depthBias = 0.035f;
        SetupLightning(*flash);
        // Replaces the life just drawn, so the first flash lasts a fixed 50 updates.
        flash->m_iWork[1] = 50;
    }
    for (int i = 0; i < kLowPuffs; ++i) {
        if (CParticle* puff = AddQuad(m_lowPuffs, kPuffTexture, i)) {
            SetupLowPuff(*puff);
            puff->m_age = -EffectRand(80);
        }
    }
}

void CNewCloudKillEffect::UpdateCircle(bool restart)
{
    for (CParticle* circle : m_circle) {
        if (restart) {
            newcloudkill::SetupCircle(*circle);
        }
        if (circle->m_age == 0) {
            // State 1 hides the circle until the restart. It has to be a separate mark because the
            // age keeps counting below zero.
            circle->m_state = 1;
        } else {
            circle->m_angle = float(WholeDegrees(circle->m_angle + 1) % 360);
            // Fades in step with the countdown: age 60 gives 60 * 4.25 = 255, and age 20 gives 85.
            circle->m_alpha = WholeDegrees(float(circle->m_age) * 4.25f);
            newcloudkill::ScaleTurnTilt(*circle, circle->m_angle, newcloudkill::kQuarterTurn);
            circle->m_pos = m_pos;
        }
        --circle->m_age;
    }
}

void CNewCloudKillEffect::UpdateOuterPuffs(bool restart, float pitch)
{
    for (CParticle* puff : m_outerPuffs) {
        if (restart) {
            newcloudkill::SetupOuterPuff(*puff);
        }
        puff->m_alpha = std::max(puff->m_alpha - 3, 0);
        // An alpha of 255 falling by 3 reaches 0 after 85 updates. The puff then stays hidden
        // until the clock restarts it, and leaving here also keeps the division below from
        // dividing by 0.
        if (puff->m_alpha == 0) {
            puff->m_state = 1;
            continue;
        }
        puff->m_size -= puff->m_size / float(puff->m_alpha);
        newcloudkill::Rise(*puff, m_pos);
        puff->m_angle = float(WholeDegrees(puff->m_angle + 1) % 360);
        newcloudkill::ScaleTurnTilt(*puff, puff->m_angle, pitch * kDegreesToRadians);
    }
}

void CNewCloudKillEffect::UpdateRisingPuffs(float pitch)
{
    for (CParticle* puff : m_risingPuffs) {
        // A negative age is a waiting time. Render applies the same test, so the puff stays unseen
        // until its age is positive.
        if (++puff->m_age <= 0) {
            continue;
        }
        if (puff->m_state == 0) {
            puff->m_alpha = std::min(puff->m_alpha + 2, puff->m_iWork[0]);
            puff->m_state = puff->m_alpha >= puff->m_iWork[0] ? 1 : 0;
        } else {
            puff->m_alpha = std::max(puff->m_alpha - 1, 0);
            if (puff->m_alpha == 0) {
                // Setup returns the age to 0, which hides the puff for this frame; the next update
                // raises it to 1 and the fade-in begins with no new delay.
                newcloudkill::SetupRisingPuff(*puff);
                continue;
            }
            // Taking away 1/alpha of the size while alpha falls by 1 makes the shrink even. From a
            // peak of 101, the size at alpha 50 is 49/100 of the full size, and at alpha 1 it is
            // 0.
            puff->m_size -= puff->m_size / float(puff->m_alpha);
        }
        newcloudkill::Rise(*puff, m_pos);
        newcloudkill::ScaleTilt(*puff, pitch);
    }
}

void CNewCloudKillEffect::UpdateLightning(float pitch, float yaw)
{
    for (CParticle* flash : m_lightning) {
        if (flash->m_age >= flash->m_iWork[1]) {
            // This update only draws new values; the position and matrix follow on the next one.
            newcloudkill::SetupLightning(*flash);
        } else {
            // The state drops by one per update and stops at 0, so the flash is dark from its
            // tenth update until its life ends.
            flash->m_state = std::uint8_t(std::max(flash->m_state - 1, 0));
            flash->m_alpha = flash->m_state * 25;
            newcloudkill::ScaleTurnTilt(*flash, flash->m_angle, pitch * kDegreesToRadians);
            CMatrix turn;
            turn.MakeYRotation(yaw * kDegreesToRadians);
            // The offset is turned by the camera's yaw, so the flash keeps its place relative to
            // the view when the camera circles the cloud.
            const std::array<float, 3> offset = turn.Apply(flash->m_vel.data());
            for (int axis = 0; axis < 3; ++axis) {
                flash->m_pos[axis] = m_pos[axis] + offset[axis];
            }
        }
        ++flash->m_age;
    }
}

void CNewCloudKillEffect::UpdateLowPuffs(float pitch)
{
    for (CParticle* puff : m_lowPuffs) {
        if (++puff->m_age <= 0) {
            continue;
        }
        if (puff->m_state == 0) {
            // Fades in by 5 and out by 2 per update: a peak of 150 takes 30 updates to reach and
            // 75 to lose.
            puff->m_alpha = std::min(puff->m_alpha + 5, puff->m_iWork[0]);
            puff->m_state = puff->m_alpha >= puff->m_iWork[0] ? 1 : 0;
        } else {
            puff->m_alpha = std::max(puff->m_alpha - 2, 0);
            if (puff->m_alpha == 0) {
                newcloudkill::SetupLowPuff(*puff);
                continue;
            }
            // The factor is applied to the size already reduced, so the shrink compounds. With a
            // peak of 150 the first step leaves 148/150 of the size and the second 146/150 of
            // that.
            puff->m_size = puff->m_size / float(puff->m_iWork[0]) * float(puff->m_alpha);
        }
        newcloudkill::Rise(*puff, m_pos);
        newcloudkill::ScaleTilt(*puff, pitch);
    }
}

void CNewCloudKillEffect::Update()
{
    const std::uint32_t now = plat::Ms32();
    const float pitch = EffectViewPitch();
    const float yaw = EffectViewYaw();
    // Compared by difference, so the clock's wrap does not stop the restarts.
    const bool circleRestart = plat::MsSince(now, m_circleStampMs) > kRestartMs;
    UpdateCircle(circleRestart);
    if (circleRestart) {
        // The stamp takes the present time and not the old stamp plus the period, so a long pause
        // leads to one restart and not to several in a row.
        m_circleStampMs = now;
    }
    const bool puffRestart = plat::MsSince(now, m_puffStampMs) > kRestartMs;
    UpdateOuterPuffs(puffRestart, pitch);
    if (puffRestart) {
        m_puffStampMs = now;
    }
    UpdateRisingPuffs(pitch);
    UpdateLightning(pitch, yaw);
    UpdateLowPuffs(pitch);
}

void CNewCloudKillEffect::Render()
{
    using newcloudkill::kLightningCell;
    using newcloudkill::kPuffCell;
    for (CParticle* circle : m_circle) {
        if (circle->m_state == 0) {
            circle->RenderQuad(0, 0, 1, 0, 1, 0, 1);
        }
    }
    for (CParticle* puff : m_outerPuffs) {
        if (puff->m_state == 0) {
            const float variant = float(puff->m_state2);
            // Uses the third row of the sheet. Variant 0 takes the columns from 0.25 to 0.5 and
            // variant 1 those from 0.5 to 0.75.
            puff->RenderQuad(0, 0.5f, 0.75f, (variant + 1) * kPuffCell, (variant + 2) * kPuffCell, 0, 1);
        }
    }
    for (CParticle* puff : m_risingPuffs) {
        if (puff->m_age > 0) {
            const float variant = float(puff->m_state2);
            puff->RenderQuad(0, 0, kPuffCell, variant * kPuffCell, (variant + 1) * kPuffCell, 0, 1);
        }
    }
    for (CParticle* flash : m_lightning) {
        if (flash->m_state > 0) {
            // Splits the picture number into row and column: 3 gives row 1 and column 1, the
            // quarter from 0.5 to 1 both ways.
            const float row = float(flash->m_state2 / 2);
            const float column = float(flash->m_state2 % 2);
            flash->RenderQuad(0, row * kLightningCell, (row + 1) * kLightningCell, column * kLightningCell,
                (column + 1) * kLightningCell, 0, 1);
        }
    }
    for (CParticle* puff : m_lowPuffs) {
        if (puff->m_age > 0) {
            puff->RenderQuad(0, 0.5f, 0.75f, 0, kPuffCell, 0, 1);
        }
    }
}

void CNewCloudKillEffect::Release()
{
    FreeParticles(m_circle);
    FreeParticles(m_outerPuffs);
    FreeParticles(m_risingPuffs);
    FreeParticles(m_lightning);
    FreeParticles(m_lowPuffs);
}
