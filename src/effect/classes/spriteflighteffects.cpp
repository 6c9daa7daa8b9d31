/*
 * Launches sprites one after another from the effect's position toward a target and fades them on
 * the way. Init fixes the facing and the step length from the target's place at that time, so the
 * target must be set before it runs. Update then asks for the target's place again each step and
 * adds to every launched sprite's offset. A sprite's age drives its launch, its drawing and the
 * end of the effect.
 */
#include "effect/classes/spriteflighteffects.h"

#include "effect/classes/spriteparticle.h"
#include "effect/effectmath.h"

#include <algorithm>
#include <cmath>

namespace spriteflight {

// The alpha lost per step from the effect's tenth step on.
constexpr int kFadeStep = 40;
constexpr int kFadeFrom = 10;

} // namespace spriteflight

CSpriteFlightEffect::CSpriteFlightEffect(int count, int startGap, const char* sprite, const char* action)
    : m_count(count)
    , m_startGap(startGap)
    , m_sprite(sprite)
    , m_action(action)
{
}

CStemSpearEffect::CStemSpearEffect()
    : CSpriteFlightEffect(4, 4, "이팩트\\sv_stemspear\\sv_stemspear.spr", "이팩트\\sv_stemspear\\sv_stemspear.act")
{
}

CSvgSpiritEffect::CSvgSpiritEffect()
    : CSpriteFlightEffect(1, 0, "몬스터\\svg_spirit.spr", "몬스터\\svg_spirit.act")
{
}

void CSpriteFlightEffect::Init()
{
    const float dx = m_targetPos[0] - m_pos[0];
    const float dz = m_targetPos[2] - m_pos[2];
    float heading = std::atan2(dx, -dz) / kDegreesToRadians;
    if (heading < 0) {
        heading += 360;
    }
    // A target straight along +x has heading 90 and facing 90; one along -x has heading 270, and
    // 180 - 270 = -90 becomes 270.
    float facing = 180 - heading;
    if (facing < 0) {
        facing += 360;
    }
    // The ground distance over the flight: the step length, which also sets how many steps each
    // action frame shows.
    const float stepLength = std::sqrt(dx * dx + dz * dz) / float(kFlightSteps);
    for (int i = 0; i < m_count; ++i) {
        CSpriteParticle* sprite = AddSprite(i, 257, m_sprite, m_action);
        if (!sprite) {
            continue;
        }
        sprite->m_offset = {};
        sprite->m_iWork[2] = WholeDegrees(facing);
        // A ground distance of 80 gives 80 / 16 = 5: the sprite moves 5 units a step and shows
        // each action frame for 5 steps.
        sprite->m_frameDelay = stepLength;
        // A negative age is the wait before launch: with a gap of 4 the four sprites start at 0,
        // -4, -8 and -12.
        sprite->m_age = -m_startGap * i;
    }
    m_lifeTime = kFlightSteps;
}

void CSpriteFlightEffect::Update()
{
    SetTarget(m_targetId);
    const float yaw = EffectViewYaw();
    std::array<float, 3> toTarget {};
    for (int axis = 0; axis < 3; ++axis) {
        toTarget[axis] = m_targetPos[axis] - m_pos[axis];
    }
    const float length
        = std::sqrt(toTarget[0] * toTarget[0] + toTarget[1] * toTarget[1] + toTarget[2] * toTarget[2]);
    for (CSpriteParticle* sprite : m_sprites) {
        if (sprite->m_age >= 0) {
            sprite->m_angle = float(sprite->m_iWork[2]) - yaw;
            // On the target point there is no direction: the sprite stays where it is.
            if (length > 0) {
                for (int axis = 0; axis < 3; ++axis) {
                    // The direction is a unit vector in three dimensions, so a target at another
                    // height shortens the ground part of the step. The height part is not used
                    // below: the sprite stays 10 units above the effect.
                    sprite->m_offset[axis] += toTarget[axis] / length * sprite->m_frameDelay;
                }
            }
            sprite->m_pos = { m_pos[0] + sprite->m_offset[0], m_pos[1] - 10, m_pos[2] + sprite->m_offset[2] };
            if (m_frameCount >= spriteflight::kFadeFrom) {
                // The fade goes by the effect's frame count, so a sprite launched after that point
                // fades from its first step. From 255, alpha reaches 0 in seven steps.
                sprite->m_alpha = std::max(sprite->m_alpha - spriteflight::kFadeStep, 0);
            }
        }
        ++sprite->m_age;
    }
}

void CSpriteFlightEffect::Render()
{
    for (CSpriteParticle* sprite : m_sprites) {
        if (sprite->m_age > 0 && sprite->m_age < kFlightSteps) {
            sprite->Render();
        }
    }
}

bool CSpriteFlightEffect::IsAlive()
{
    // Without a target actor the sprites would fly toward the world's origin.
    if (m_targetId == 0) {
        return false;
    }
    // Waiting sprites have negative ages and so keep the effect alive: the last of four spears
    // needs 12 + 16 = 28 updates.
    return std::any_of(m_sprites.begin(), m_sprites.end(),
        [](const CSpriteParticle* sprite) { return sprite->m_age < kFlightSteps; });
}
