/*
 * Emits two kinds of smoke puffs around the effect: single ones rising from its centre and whole
 * grids spread over the ground. Both are dressed by DressPuff and moved, faded and freed by
 * StepPuffs, which differs only in adding the grid offset. Update creates puffs before stepping
 * their list, so a new puff moves in the same step. Once the owner is gone no more are created,
 * and the existing ones play on.
 */
#include "effect/classes/cloudkilleffect.h"

#include "effect/classes/spriteparticle.h"
#include "effect/effectmath.h"
#include "effect/effectmemorymgr.h"
#include "effect/effectrandom.h"

#include <algorithm>

namespace cloudkill {

constexpr const char* kPuffSprite = "이팩트\\particle3.spr";
constexpr const char* kPuffAction = "이팩트\\particle3.act";
constexpr int kLifeTime = 9999;
constexpr int kAfterOwner = 50;
constexpr int kRisingPeriod = 5;
constexpr int kGridPeriod = 9;
constexpr int kGridOffsets[] = { -10, -6, -2, 2, 6, 10 };
// The work values of a puff: its alpha step and its fade-in length in steps.
constexpr std::size_t kAlphaStep = 0;
constexpr std::size_t kFadeIn = 1;

// Dresses a new puff: rising straight up at `speed` that slows down, spinning, fading in by
// 25.4 a step until the fade-in length, then out until its life ends.
void DressPuff(CSpriteParticle& puff, float speed, float accelDivisor, int alpha, float fadeIn, int lifeFrames)
{
    // The quarter turn about X makes the puff's forward z axis vertical, which is why StepPuffs
    // moves it along z.
    puff.m_dirMatrix.MakeXRotation(kQuarterTurnRadians);
    // m_frameDelay serves as the speed here: StepPuffs uses it as the distance moved in a step.
    puff.m_frameDelay = speed;
    // The speed reaches 0 after twice the divisor in steps: 0.4 with divisor 10 loses 0.02 a step
    // and is used up after 20. Beyond that it would be negative and the puff would sink.
    puff.m_accel = speed / accelDivisor * -0.5f;
    puff.m_spinStep = 3.0f;
    puff.m_alpha = alpha;
    puff.m_fWork[kAlphaStep] = 25.4f;
    puff.m_fWork[kFadeIn] = fadeIn;
    // The life is kept in seconds at 60 steps each, so 90 frames become 1.5; StepPuffs multiplies
    // by 60 again.
    puff.m_life = float(lifeFrames) / 60.0f;
    puff.SetSprite(kPuffSprite);
    puff.SetAction(kPuffAction);
}

} // namespace cloudkill

CCloudKillEffect::CCloudKillEffect()
{
    m_lifeTime = cloudkill::kLifeTime;
}

CCloudKillEffect::~CCloudKillEffect()
{
    CCloudKillEffect::Release();
}

void CCloudKillEffect::AddRisingPuff()
{
    auto* puff = AllocParticle<CSpriteParticle>(m_pos, 1);
    if (!puff) {
        return;
    }
    const float speed = float(20 + EffectRand(20)) / 80.0f;
    cloudkill::DressPuff(*puff, speed, 10.0f, 70, 8.0f, m_risingLife);
    puff->m_size = 0.8f;
    m_rising.push_back(puff);
}

void CCloudKillEffect::SpawnGrid()
{
    using namespace cloudkill;
    // One call asks the pool for 6 x 6 = 36 puffs, and each one it cannot give just leaves its
    // place empty.
    for (const int k : kGridOffsets) {
        for (const int m : kGridOffsets) {
            auto* puff = AllocParticle<CSpriteParticle>(m_pos, 1);
            if (!puff) {
                continue;
            }
            CMatrix turn;
            turn.MakeYRotation(float(EffectRand(360)) * kDegreesToRadians);
            // Each puff is moved 2 to 7 units from its grid point in a random direction, which
            // hides the regular 4-unit spacing.
            const float around[3] = { 0, 0, float(2 + EffectRand(6)) };
            const std::array<float, 3> offset = turn.Apply(around);
            puff->m_gridOffset = { offset[0] + float(m), offset[1], offset[2] + float(k) };
            const float speed = float(30 + EffectRand(30)) / 100.0f;
            DressPuff(*puff, speed, 40.0f, 0, 32.0f, m_gridLife);
            puff->m_size = float(40 + EffectRand(50)) / 170.0f;
            m_grid.push_back(puff);
        }
    }
}

void CCloudKillEffect::StepPuffs(std::list<CSpriteParticle*>& puffs, int lifeFrames, bool onGrid)
{
    using namespace cloudkill;
    for (auto it = puffs.begin(); it != puffs.end();) {
        CSpriteParticle* puff = *it;
        // A life of 0 means no age limit. Otherwise the puff is freed once its age reaches the
        // life in steps, and erase supplies the next iterator.
        if (puff->m_life != 0 && !(puff->m_life * 60 > float(puff->m_age))) {
            FreeParticle(puff);
            it = puffs.erase(it);
            continue;
        }
        puff->m_frameDelay += puff->m_accel;
        const float ahead[3] = { 0, 0, puff->m_frameDelay };
        const std::array<float, 3> moved = puff->m_dirMatrix.Apply(ahead);
        for (std::size_t axis = 0; axis < 3; ++axis) {
            puff->m_offset[axis] += moved[axis];
            // The position is rebuilt from the effect's own each step, so the puffs follow a
            // moving effect.
            puff->m_pos[axis] = m_pos[axis] + (onGrid ? puff->m_gridOffset[axis] : 0.0f) + puff->m_offset[axis];
        }
        puff->m_angle += puff->m_spinStep;
        float& step = puff->m_fWork[kAlphaStep];
        // At the fade-in age the step turns negative so that the alpha runs out with the life: 254
        // at age 8 of 58 gives -254 / 50 = -5.08. The second test prevents a division by zero.
        if (puff->m_age == WholeDegrees(puff->m_fWork[kFadeIn]) && lifeFrames != puff->m_age) {
            step = -(float(puff->m_alpha) / float(lifeFrames - puff->m_age));
        }
        puff->m_alpha = WholeDegrees(std::clamp(float(puff->m_alpha) + step, 0.0f, 254.0f));
        ++puff->m_age;
        ++it;
    }
}

void CCloudKillEffect::Update()
{
    using namespace cloudkill;
    if (m_isEmitting && m_frameCount % kRisingPeriod == 0) {
        AddRisingPuff();
    }
    StepPuffs(m_rising, m_risingLife, false);
    if (m_isEmitting && m_frameCount % kGridPeriod == 0) {
        SpawnGrid();
    }
    StepPuffs(m_grid, m_gridLife, true);
    // The emitting flag makes this happen once; otherwise the end would be pushed 50 frames ahead
    // on every step.
    if (m_isEmitting && !IsOwnerAlive()) {
        m_isEmitting = false;
        m_lifeTime = m_frameCount + kAfterOwner;
    }
}

void CCloudKillEffect::Render()
{
    for (CSpriteParticle* puff : m_rising) {
        puff->Render();
    }
    for (CSpriteParticle* puff : m_grid) {
        puff->Render();
    }
}

void CCloudKillEffect::Release()
{
    for (CSpriteParticle* puff : m_rising) {
        FreeParticle(puff);
    }
    for (CSpriteParticle* puff : m_grid) {
        FreeParticle(puff);
    }
    m_rising.clear();
    m_grid.clear();
}
