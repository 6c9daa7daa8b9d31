/*
 * Places sprites that stay with the effect's position: one that stands still, three that orbit and
 * bob, and one that orbits alone. Each Init adds its sprites through the base, and each Update
 * recomputes their places from the effect's current position, so they follow it when it moves. The
 * orbiting ones keep their angles in m_fWork and choose the frame that suits the camera's yaw,
 * with play mode 3 keeping the animation from changing that choice.
 */
#include "effect/classes/spritestatuseffects.h"

#include "effect/classes/spriteparticle.h"
#include "effect/effecthost.h"
#include "effect/effectmath.h"
#include "effect/particle.h"

#include <cmath>

namespace spritestatus {

constexpr int kEndless = 9999;
constexpr float kThirdTurn = 2.0943947f;
constexpr float kTwoPi = 6.2831853f;
// The pi the facing angles have always been computed with.
constexpr float kFacingPi = 3.141592f;

constexpr const char* kMableSprites[3][2] = {
    { "이팩트\\su_spritemable\\su_spritemable_green.spr", "이팩트\\su_spritemable\\su_spritemable_green.act" },
    { "이팩트\\su_spritemable\\su_spritemable_red.spr", "이팩트\\su_spritemable\\su_spritemable_red.act" },
    { "이팩트\\su_spritemable\\su_spritemable_blue.spr", "이팩트\\su_spritemable\\su_spritemable_blue.act" },
};

// An orbit angle moved on by a step; kept within one turn so that float precision never stops
// the motion after hours, which leaves every sine and facing the same.
float Turned(float angle, float step)
{
    return std::fmod(angle + step, kTwoPi);
}

} // namespace spritestatus

void CRootTwistEffect::Init()
{
    CSpriteParticle* sprite = AddSprite(0, 257, "이팩트\\su_sv_roottwist\\su_sv_roottwist.spr",
        "이팩트\\su_sv_roottwist\\su_sv_roottwist.act");
    if (sprite) {
        // The particle's order to take its tint from the action's clips.
        sprite->m_flags |= 0x200;
        sprite->m_frameDelay = 8.0f;
        sprite->m_depthBias = 0.00015f;
    }
    m_lifeTime = spritestatus::kEndless;
}

void CRootTwistEffect::InitSound()
{
    if (m_effectId == 1110) {
        AddTimedEvent(0, "effect\\su_roottwist.wav", 0, 0);
    }
}

void CRootTwistEffect::Update()
{
    for (CSpriteParticle* sprite : m_sprites) {
        // Adding to y sets the sprite 3 units lower, as heights grow downwards.
        sprite->m_pos = { m_pos[0], m_pos[1] + 3, m_pos[2] };
        ++sprite->m_age;
    }
}

void CRootTwistEffect::Render()
{
    RenderSprites();
}

void CSpriteMableEffect::Init()
{
    for (int i = 0; i < 3; ++i) {
        CSpriteParticle* sprite
            = AddSprite(i, 1, spritestatus::kMableSprites[i][0], spritestatus::kMableSprites[i][1]);
        if (!sprite) {
            continue;
        }
        sprite->m_size = 0.3f;
        sprite->m_alpha = 200;
        // Starts the three a third of a turn apart, at 0, 120 and 240 degrees. The bob angle below
        // starts at 0 for all, so they rise and sink together.
        sprite->m_fWork[0] = float(i) * spritestatus::kThirdTurn;
        sprite->m_fWork[1] = 0;
        sprite->m_playMode = 3;
    }
    m_lifeTime = spritestatus::kEndless;
}

// Maps a view angle of 0 to 359 degrees to one of twelve frames, 30 degrees each. An angle of 200
// gives 125 / 30 = 4; 0 gives -75 / 30 = -2, which wraps to 10. Division truncates toward zero, so
// 46 to 104 all give frame 0.
int CSpriteMableEffect::FacingFrame(int v)
{
    const int w = (v - 75) / 30;
    return w >= 0 ? w : w + 12;
}

void CSpriteMableEffect::Update()
{
    const float yaw = EffectViewYaw();
    for (CSpriteParticle* sprite : m_sprites) {
        const float a = sprite->m_fWork[0] = spritestatus::Turned(sprite->m_fWork[0], 0.02f);
        const float b = sprite->m_fWork[1] = spritestatus::Turned(sprite->m_fWork[1], 0.05f);
        // The orbit has radius 6 and takes about 314 steps; the bob runs from 3 to 9 units above
        // the effect and takes about 126.
        sprite->m_pos
            = { m_pos[0] + std::sin(a) * 6, m_pos[1] + std::sin(b) * 3 - 6, m_pos[2] + std::cos(a) * 6 };
        ++sprite->m_age;
        const int heading = WholeDegrees(a * 180 / spritestatus::kFacingPi) % 360;
        // A heading of 120 under a yaw of 300 gives -180, which becomes 180 and so frame 3.
        int v = WholeDegrees(float(heading) - yaw);
        if (v < 0) {
            v += 360;
        }
        sprite->m_frame = FacingFrame(v);
    }
}

void CSpriteMableEffect::Render()
{
    const IEffectHost* host = EffectHost();
    // Only the drawing depends on the host: Update keeps the orbit going, so the sprites reappear
    // where they would have been.
    if (host && host->SpiritMarbleShown()) {
        RenderSprites();
    }
}

void CTunaPartyEffect::Init()
{
    CSpriteParticle* sprite
        = AddSprite(1, 257, "이팩트\\su_tunaparty\\su_tunaparty.spr", "이팩트\\su_tunaparty\\su_tunaparty.act");
    if (sprite) {
        sprite->m_fWork[0] = 0;
        sprite->m_playMode = 3;
    }
    m_lifeTime = spritestatus::kEndless;
}

// Maps the view angle to one of eight frames, 45 degrees each: 337.5 gives 4, and 22.5 gives -3,
// which wraps to 5.
int CTunaPartyEffect::FacingFrame(float v)
{
    const int g = WholeDegrees((v - 157.5f) / 45.0f);
    return g >= 0 ? g : g + 8;
}

void CTunaPartyEffect::Update()
{
    const float yaw = EffectViewYaw();
    for (CSpriteParticle* sprite : m_sprites) {
        const float a = sprite->m_fWork[0] = spritestatus::Turned(sprite->m_fWork[0], 0.05f);
        sprite->m_pos = { m_pos[0] + std::sin(a) * 10, m_pos[1] - 10, m_pos[2] + std::cos(a) * 10 };
        ++sprite->m_age;
        float d = a * 180 / spritestatus::kFacingPi;
        // kFacingPi is a little smaller than pi, so an angle just under a full turn can come out
        // slightly above 360.
        if (d > 360) {
            d -= float(WholeDegrees(d / 360)) * 360;
        }
        float v = d - yaw;
        if (v < 0) {
            v += 360;
        }
        sprite->m_frame = FacingFrame(v);
    }
}

void CTunaPartyEffect::Render()
{
    RenderSprites();
}
