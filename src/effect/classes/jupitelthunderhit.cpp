/*
 * Shows one flat picture that is scaled, tilted by the camera's pitch and swapped on every step,
 * with a negative age serving as the start delay.
 */
#include "effect/classes/jupitelthunderhit.h"

#include "effect/effectmath.h"
#include "effect/particle.h"
#include "effect/particlelist.h"

#include <array>

namespace jupitelthunder {

constexpr std::array<const char*, 5> kPictures = { "effect\\thunder_plazma_blast_a.bmp",
    "effect\\thunder_plazma_blast_b.bmp", "effect\\thunder_ball_d.bmp", "effect\\thunder_ball_e.bmp",
    "effect\\thunder_ball_f.bmp" };
constexpr int kWaitSteps = 10;

} // namespace jupitelthunder

CJupitelThunderHit::~CJupitelThunderHit()
{
    CJupitelThunderHit::Release();
}

void CJupitelThunderHit::Init()
{
    CParticle* ball = AllocParticle<CParticle>(m_pos, 515);
    if (!ball) {
        return;
    }
    // The tenth Update brings the age to 0, which is the first step that shapes the ball.
    ball->m_age = -jupitelthunder::kWaitSteps;
    ball->m_size = 7.5f;
    ball->m_state = 0;
    ball->SetTexture(jupitelthunder::kPictures[0]);
    m_balls.push_back(ball);
}

void CJupitelThunderHit::Update()
{
    for (CParticle* ball : m_balls) {
        if (++ball->m_age < 0) {
            continue;
        }
        // The state advances before the picture is set, so the first one drawn is number 1, and
        // number 0 follows after the other four.
        ball->m_state = std::uint8_t((ball->m_state + 1) % jupitelthunder::kPictures.size());
        ball->SetTexture(jupitelthunder::kPictures[ball->m_state]);
        CMatrix scale;
        scale.MakeScale(ball->m_size, ball->m_size, 1);
        CMatrix tilt;
        tilt.MakeXRotation(EffectViewPitch() * kDegreesToRadians);
        ball->m_matrix.Multiply(scale, tilt);
        // Heights grow downward, so this is 5 above the effect.
        ball->m_pos = { m_pos[0], m_pos[1] - 5, m_pos[2] };
    }
}

void CJupitelThunderHit::Render()
{
    for (CParticle* ball : m_balls) {
        // Before age 0 Update has not yet set the matrix, so nothing is drawn.
        if (ball->m_age >= 0) {
            ball->RenderQuad(0, 0, 1, 0, 1, 0, 1);
        }
    }
}

void CJupitelThunderHit::Release()
{
    FreeParticles(m_balls);
}
