/*
 * Plays one sprite clip or a staggered shower of them around the effect's position. Init chooses
 * the files and the number of clips from the effect id and the creation parameter, and AddSprite
 * sets up and stores the particles. A particle's age is its private clock: below zero it is still
 * waiting, so Update leaves its position alone and Render and SkipHiddenFrame pass over it. Update
 * advances that clock and sends the view shake, and IsAlive compares the same clock with the
 * particle's life.
 */
#include "effect/classes/meteoreffect.h"

#include "actor/actorhost.h"
#include "appmode/modemsg.h"
#include "effect/classes/spriteparticle.h"
#include "effect/effectmemorymgr.h"
#include "effect/effectrandom.h"

namespace meteoreffect {

constexpr const char* kCarrotSprite = "이팩트\\su_lunaticcarrotbeat\\su_lunaticcarrotbeat.spr";
constexpr const char* kCarrotAction = "이팩트\\su_lunaticcarrotbeat\\su_lunaticcarrotbeat.act";
constexpr const char* kMeteorSprite = "이팩트\\su_cn_meteor\\su_cn_meteor.spr";
constexpr const char* kMeteorAction = "이팩트\\su_cn_meteor\\su_cn_meteor.act";
constexpr int kShakeFrame = 48;
constexpr int kShowerSpan = 105;

int ShowerSize(int param)
{
    switch (param) {
    case 1:
    case 2: return 3;
    case 3:
    case 4: return 5;
    case 5: return 7;
    default: return 1;
    }
}

} // namespace meteoreffect

CMeteorEffect::~CMeteorEffect() { Release(); }

CSpriteParticle* CMeteorEffect::AddSprite(int index, const char* sprite, const char* action, int alphaId)
{
    auto* particle = AllocParticle<CSpriteParticle>(m_pos, 1);
    if (!particle) {
        return nullptr;
    }
    particle->m_effectId = m_effectId;
    particle->m_index = index;
    particle->m_row = 0;
    particle->SetSprite(sprite);
    particle->SetAction(action);
    particle->m_flags |= 0x200;
    particle->m_frameDelay = 4.0f;
    particle->m_depthBias = 0.00015f;
    particle->m_playMode = 1;
    // Of the ids Init accepts, 1099 and 1106 get the fainter alpha of 100; 1111 and 1112 keep the
    // alpha the particle came with.
    if (m_effectId == alphaId) {
        particle->m_alpha = 100;
    }
    m_particles.push_back(particle);
    return particle;
}

void CMeteorEffect::Init()
{
    using namespace meteoreffect;
    if (m_effectId == 1099 || m_effectId == 1111) {
        m_showerSize = meteoreffect::ShowerSize(m_param);
        const int count = 2 * m_showerSize;
        const int spread = 5 * m_showerSize;
        for (int i = 0; i < count; ++i) {
            CSpriteParticle* particle = AddSprite(i, kCarrotSprite, kCarrotAction, 1099);
            // A failed allocation skips one sprite; the start times of the others depend on i and
            // stay as they were.
            if (!particle) {
                continue;
            }
            const int r1 = EffectRand(spread);
            const int r2 = EffectRand(spread);
            particle->m_offset = { static_cast<float>(r1 - spread / 2), 0.0f, static_cast<float>(r2 - spread / 2) };
            // Start ages step back by a whole number of frames. A shower size of 3 gives 6
            // sprites, and -105 / 6 truncates to -17, so they start at 0, -17, -34 and so on to
            // -85.
            particle->m_age = i * (-kShowerSpan / count);
        }
    } else if (m_effectId == 1106 || m_effectId == 1112) {
        AddSprite(0, kMeteorSprite, kMeteorAction, 1106);
    } else {
        return;
    }
    m_shakeFrame = kShakeFrame;
}

void CMeteorEffect::Update()
{
    for (CSpriteParticle* particle : m_particles) {
        if (particle->m_age >= 0) {
            for (int axis = 0; axis < 3; ++axis) {
                particle->m_pos[axis] = m_pos[axis] + particle->m_offset[axis];
            }
            // The test comes before the increment, so each sprite matches one time. A sprite that
            // starts at -17 reaches age 48 on its 66th update.
            if (particle->m_age == m_shakeFrame) {
                if (IActorHost* host = ActorHost()) {
                    host->SendMsg(GMSG_VIEW_SHAKE, 0, 0, 0);
                }
            }
        }
        ++particle->m_age;
    }
}

void CMeteorEffect::Render()
{
    for (CSpriteParticle* particle : m_particles) {
        if (particle->m_age >= 0) {
            particle->Render();
        }
    }
}

void CMeteorEffect::SkipHiddenFrame()
{
    for (CSpriteParticle* particle : m_particles) {
        if (particle->m_age >= 0) {
            particle->AdvanceHidden();
        }
    }
}

bool CMeteorEffect::IsAlive()
{
    for (const CSpriteParticle* particle : m_particles) {
        // A life of 0 counts as running without end. Otherwise life times 60 is compared with the
        // age, so a life of 2 lasts until age 120, and a sprite still waiting below zero keeps the
        // effect alive.
        if (particle->m_life == 0 || particle->m_life * 60 > static_cast<float>(particle->m_age)) {
            return true;
        }
    }
    return false;
}

void CMeteorEffect::Release()
{
    for (CSpriteParticle* particle : m_particles) {
        FreeParticle(particle);
    }
    m_particles.clear();
}
