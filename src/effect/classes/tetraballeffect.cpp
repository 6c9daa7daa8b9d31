/*
 * Keeps a fixed array of slots, each null or holding one clip particle, and moves the particles
 * with the effect. AddBall and RemoveBall change a slot and then call SpreadBalls, which restarts
 * the clips at staggered phases; Update and Render skip empty slots.
 */
#include "effect/classes/tetraballeffect.h"

#include "effect/classes/ez2strparticle.h"
#include "effect/effectmemorymgr.h"
#include "world/view.h"

#include <algorithm>

namespace {

const char* BallClip(int elementId)
{
    switch (elementId) {
    case 1262: return "tetravortex\\tetra_ball_01_fire\\tetra_01_fire.str";
    case 1263: return "tetravortex\\tetra_ball_04_water\\tetra_04_water.str";
    case 1264: return "tetravortex\\tetra_ball_02_wind\\tetra_02_wind.str";
    case 1265: return "tetravortex\\tetra_ball_03_earth\\tetra_03_earth.str";
    default: return nullptr;
    }
}

bool IsSlot(int slot)
{
    return slot >= 0 && slot < CTetraBallEffect::kSlotCount;
}

} // namespace

CTetraBallEffect::~CTetraBallEffect()
{
    CTetraBallEffect::Release();
}

void CTetraBallEffect::Init()
{
    m_isUnique = true;
    AddBall(m_effectId, 0);
}

void CTetraBallEffect::AddBall(int elementId, int slot)
{
    // Both checks come before the free, so a rejected call leaves the slot's ball in place.
    const char* clip = BallClip(elementId);
    if (!IsSlot(slot) || !clip) {
        return;
    }
    CEZ2STRParticle*& ball = m_balls[std::size_t(slot)];
    FreeParticle(ball);
    ball = AllocClipParticle(m_pos, clip, true);
    // Spreading restarts the balls already there as well, so that the phases count from one
    // moment.
    SpreadBalls();
}

void CTetraBallEffect::RemoveBall(int slot)
{
    if (!IsSlot(slot) || !m_balls[std::size_t(slot)]) {
        return;
    }
    FreeParticle(m_balls[std::size_t(slot)]);
    m_balls[std::size_t(slot)] = nullptr;
    SpreadBalls();
}

int CTetraBallEffect::GetBallCount() const
{
    return int(std::count_if(m_balls.begin(), m_balls.end(), [](const CEZ2STRParticle* ball) { return ball; }));
}

void CTetraBallEffect::MoveBallToSlot(int slot)
{
    // Moving slot 0 onto itself would free the ball and then lose it.
    if (!IsSlot(slot) || slot == 0) {
        return;
    }
    FreeParticle(m_balls[std::size_t(slot)]);
    // Hands the pointer over without a restart, so the ball's clip runs on; if slot 0 is empty,
    // the target slot ends up empty.
    m_balls[std::size_t(slot)] = m_balls[0];
    m_balls[0] = nullptr;
}

void CTetraBallEffect::SpreadBalls()
{
    const int count = GetBallCount();
    if (count < 2) {
        return;
    }
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (CEZ2STRParticle* ball = m_balls[std::size_t(slot)]) {
            // Four balls in slots 0 to 3 start at 0, 0.25, 0.5 and 0.75 of the clip.
            ball->Restart();
            // The slot number, not the ball's rank: the phases follow the slots.
            ball->SkipFraction(float(slot) / float(count));
        }
    }
}

const CEZ2STRParticle* CTetraBallEffect::Ball(int slot) const
{
    return IsSlot(slot) ? m_balls[std::size_t(slot)] : nullptr;
}

void CTetraBallEffect::Update()
{
    for (CEZ2STRParticle* ball : m_balls) {
        if (ball) {
            ball->m_pos = m_pos;
            ball->Step(0, 0, 0);
            ++ball->m_age;
        }
    }
}

void CTetraBallEffect::Render()
{
    const CView* view = EffectView();
    for (CEZ2STRParticle* ball : m_balls) {
        if (ball && view) {
            ball->Render(view->ViewMatrix());
        }
    }
}

void CTetraBallEffect::Release()
{
    for (CEZ2STRParticle*& ball : m_balls) {
        FreeParticle(ball);
        // Nulled because the destructor releases again after an earlier Release.
        ball = nullptr;
    }
}
