/*
 * Moves small groups of textured quads around, or holds one above, the effect's position. The
 * coin, soul and stance effects advance an angle in Update and turn it into a place with OnCircle,
 * while the soul unity effect builds its whole placement into the quad's matrix. ApplyEffectCount
 * changes the number of coins or souls on a running effect by storing the count and calling Init
 * again. Both of those Init methods are therefore written to be repeated: the coins are rebuilt
 * from nothing, and the souls are adjusted to the new count.
 */
#include "effect/classes/orbitquadeffects.h"

#include "actor/gameactor.h"
#include "effect/classes/bandparticles.h"
#include "effect/effectlimits.h"
#include "effect/effectmath.h"
#include "effect/particle.h"
#include "effect/particlelist.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace orbitquad {

constexpr float kTwoPi = 6.2831853f;
constexpr float kThirdTurn = 2.0943947f;
// The pi the facing pictures and the soul turn have always been computed with.
constexpr float kPi = 3.141592f;
constexpr int kCoinsShown = 5;
constexpr float kCoinStartTurn = 10.0f;
constexpr const char* kCoinFirst = "effect\\rl_richs_coin_b\\rcoin1.bmp";
constexpr const char* kSoulTexture = "effect\\soul_collect\\soul_collect.bmp";

// An orbit angle moved on by a step, kept within one turn so that float precision never stops
// the motion after hours; the sines stay the same.
float Turned(float angle, float step)
{
    // The remainder keeps the sign of the angle, so the coins, which start at -10 radians, run
    // through negative angles until they pass zero.
    return std::fmod(angle + step, kTwoPi);
}

// A pooled quad at a position with render flags and a texture, corners on the unit square.
CParticle* NewQuad(const std::array<float, 3>& position, int renderFlags, const char* texture)
{
    CParticle* quad = AllocParticle<CParticle>(position, renderFlags);
    if (quad) {
        quad->SetTexture(texture);
        CParticle::ResetCorners(quad->m_corners);
    }
    return quad;
}

// A point on a circle around a centre, radius units out, lowered by 10.
std::array<float, 3> OnCircle(const std::array<float, 3>& centre, float radians, float radius)
{
    return { centre[0] + std::sin(radians) * radius, centre[1] - 10, centre[2] + std::cos(radians) * radius };
}

// Draws the image inside the texture, half a texel in from its edges; v is turned upside down
// on request.
void RenderTexelQuad(CParticle& quad, int mode, bool upsideDown)
{
    const CTexture* texture = quad.Texture();
    float u = 1;
    float v = 1;
    float uLeft = 0;
    float vTop = 0;
    // Without a texture, or with a size of 0, the full range from 0 to 1 stays in place and
    // nothing is divided by 0. For a texture 64 wide with 48 used, u runs from 0.5/64 to 48.5/64.
    if (texture && texture->Width() && texture->Height()) {
        uLeft = 0.5f / float(texture->Width());
        vTop = 0.5f / float(texture->Height());
        u = (float(texture->UsedWidth()) + 0.5f) / float(texture->Width());
        v = (float(texture->UsedHeight()) + 0.5f) / float(texture->Height());
    }
    if (upsideDown) {
        std::swap(vTop, v);
    }
    quad.RenderQuad(mode, vTop, v, uLeft, u, 0, 1);
}

// The flat billboard turn of the orbiting quads: scale, then tilted by the camera's pitch.
void FaceCamera(CParticle& quad)
{
    CMatrix scale;
    scale.MakeScale(quad.m_size, quad.m_size, 1);
    CMatrix tilt;
    tilt.MakeXRotation(EffectViewPitch() * kDegreesToRadians);
    quad.m_matrix.Multiply(scale, tilt);
}

} // namespace orbitquad

CRichsCoinEffect::~CRichsCoinEffect()
{
    CRichsCoinEffect::Release();
}

void CRichsCoinEffect::SetCoinCount(int count)
{
    m_coinCount = std::clamp(count, 0, kMaxCoinCount);
}

void CRichsCoinEffect::Init()
{
    using namespace orbitquad;
    // A count that arrives again replaces the coins made for the one before.
    Release();
    const int coins = std::min(m_coinCount, kCoinsShown);
    for (int j = 0; j < coins; ++j) {
        if (CParticle* coin = NewQuad(m_pos, 5, kCoinFirst)) {
            // The spacing is worked out in whole degrees, so 3 coins stand 120 apart. The start
            // turn is subtracted after the conversion and is in radians. With no coins the loop
            // does not run, so the division by coins is not reached.
            coin->m_fWork[0] = float((360 / coins) * j) * kDegreesToRadians - kCoinStartTurn;
            coin->m_fWork[1] = 0;
            // The number of the picture now loaded; Update compares against it and it must match
            // the first texture.
            coin->m_iWork[0] = 1;
            m_coins.push_back(coin);
        }
    }
    // One light for each coin past the fifth: a count of 8 gives k from 0 to 2, so three lights,
    // and a count of 5 gives none.
    for (int k = 0; k <= m_coinCount - (kCoinsShown + 1); ++k) {
        if (CParticle* light = NewQuad(m_pos, 5, "effect\\rl_richs_coin_b\\light.bmp")) {
            // With more than five coins the coins are also 72 degrees apart. The lights share
            // their start turn and their step in Update, so each one travels on a coin.
            light->m_fWork[0] = float(72 * k) * kDegreesToRadians - kCoinStartTurn;
            light->m_fWork[1] = 0;
            light->m_size = 1.5f;
            light->m_matrix.MakeScale(1.5f, 1.5f, 1.0f);
            light->m_alpha = 70;
            m_lights.push_back(light);
        }
    }
}

void CRichsCoinEffect::Update()
{
    using namespace orbitquad;
    const float yaw = EffectViewYaw();
    for (CParticle* coin : m_coins) {
        const float a = coin->m_fWork[0] = Turned(coin->m_fWork[0], 0.015f);
        coin->m_pos = OnCircle(m_pos, a, 7);
        // The camera's yaw is taken off, so the picture depends on the side from which the coin is
        // seen. The steps below bring the angle into one turn before it is divided.
        float m = a * 180 / kPi - yaw;
        if (m > 360) {
            m = float(WholeDegrees(m) % 360);
        }
        while (m < 0) {
            m += 360;
        }
        // Five pictures, twice round per turn.
        const int picture = WholeDegrees(m / 36) % 5 + 1;
        // The texture is set again only when the picture changes, not on each update.
        if (picture != coin->m_iWork[0]) {
            char name[64];
            std::snprintf(name, sizeof name, "effect\\rl_richs_coin_b\\rcoin%d.bmp", picture);
            coin->SetTexture(name);
            coin->m_iWork[0] = picture;
        }
        ++coin->m_age;
    }
    for (CParticle* light : m_lights) {
        const float a = light->m_fWork[0] = Turned(light->m_fWork[0], 0.015f);
        light->m_pos = OnCircle(m_pos, a, 7);
        ++light->m_age;
    }
}

void CRichsCoinEffect::Render()
{
    for (CParticle* coin : m_coins) {
        coin->RenderQuad(0, 0, 1, 0, 1, 0, 1);
    }
    for (CParticle* light : m_lights) {
        light->RenderQuad(0, 0, 1, 0, 1, 0, 1);
    }
}

void CRichsCoinEffect::Release()
{
    FreeParticles(m_coins);
    FreeParticles(m_lights);
}

CSoulCollectEffect::~CSoulCollectEffect()
{
    CSoulCollectEffect::Release();
}

void CSoulCollectEffect::AddPair(int number, bool atFront)
{
    CParticle* pair[2] = {};
    for (int row = 0; row < 2; ++row) {
        pair[row] = NewEffectQuad(*this, 5, orbitquad::kSoulTexture, number);
        if (pair[row]) {
            pair[row]->m_row = row;
            // New quads start invisible; Update raises the alpha and Render skips them while it is
            // 0.
            pair[row]->m_alpha = 0;
            pair[row]->m_depthBias = row == 0 ? 0.00001f : 0.00002f;
        }
    }
    for (int row = 0; row < 2; ++row) {
        if (!pair[row]) {
            continue;
        }
        // Pairs stay in number order, each outer quad before its inner one.
        if (atFront) {
            m_souls.insert(m_souls.begin() + row, pair[row]);
        } else {
            m_souls.push_back(pair[row]);
        }
    }
}

void CSoulCollectEffect::Init()
{
    const int count = m_param;
    // A negative count leaves the present pairs and the stored count untouched.
    if (count < 0) {
        return;
    }
    // Pairs are numbered from 0 and the highest numbers are kept. With five kept, a count of 7
    // holds pairs 2 to 6; going on to 9 drops 2 and 3 and adds 7 and 8.
    const int oldest = std::max(0, count - kKeptSoulPairs);
    // Lowering the count removes the newest pairs; raising it past five drops the oldest.
    while (!m_souls.empty() && m_souls.back()->m_index >= count) {
        FreeParticle(m_souls.back());
        m_souls.pop_back();
    }
    while (!m_souls.empty() && m_souls.front()->m_index < oldest) {
        FreeParticle(m_souls.front());
        m_souls.erase(m_souls.begin());
    }
    // With no pairs left, these values make the first loop build the whole range from the newest
    // down and leave nothing for the second.
    const int firstKept = m_souls.empty() ? count : m_souls.front()->m_index;
    const int lastKept = m_souls.empty() ? count - 1 : m_souls.back()->m_index;
    // Fills in older pairs after the count was lowered. Going from 9 to 7 leaves pairs 4 to 6, and
    // 3 and then 2 are put in front, which keeps the list in number order.
    for (int number = firstKept - 1; number >= oldest; --number) {
        AddPair(number, true);
    }
    for (int number = std::max(lastKept + 1, oldest); number < count; ++number) {
        AddPair(number, false);
    }
    m_pairCount = count;
}

void CSoulCollectEffect::Update()
{
    using namespace orbitquad;
    const int shown = std::min(m_pairCount, kKeptSoulPairs);
    for (CParticle* soul : m_souls) {
        const int number = soul->m_index;
        // Pairs past the twentieth keep their size, so their inner quad halves its own each step.
        float size = soul->m_size;
        int limit = 255;
        // Five pair numbers share a look, so numbers 0 to 4 use the first case and number 12 the
        // third.
        switch (number / 5) {
        case 0: size = 2.0f; soul->SetColor(0, 255, 0); limit = 150; break;
        case 1: size = 3.5f; soul->SetColor(0, 255, 0); limit = 150; break;
        case 2: size = 3.5f; soul->SetColor(255, 0, 0); break;
        case 3: size = 5.5f; soul->SetColor(255, 0, 0); break;
        default: break;
        }
        // The inner quad takes half the size chosen above, in white, and may become fully opaque
        // whatever the limit of its outer quad.
        if (soul->m_row == 1) {
            size /= 2;
            soul->SetColor(255, 255, 255);
            limit = 255;
        }
        soul->m_size = size;
        CMatrix scale;
        scale.MakeScale(soul->m_size, soul->m_size, 1);
        CMatrix turn;
        turn.MakeZRotation(kPi);
        turn.AppendXRotation(EffectViewPitch() * kDegreesToRadians);
        soul->m_matrix.Multiply(scale, turn);
        // Rises by 2 per update, so a limit of 150 is reached after 75 updates.
        soul->m_alpha = std::min(limit, soul->m_alpha + 2);
        // Both quads of a pair get the same angle. With five shown the step is 72 degrees, so pair
        // 7 sits in slot 2 at 144 plus the common turn. The division needs at least one pair,
        // which being in this loop ensures.
        const float degrees = float((360 / shown) * (number % 5)) + m_turn;
        soul->m_pos = OnCircle(m_pos, degrees * kDegreesToRadians, 10);
    }
    // One angle serves all pairs and Init does not reset it, so pairs added later join the running
    // orbit. At half a degree per update a full turn takes 720 updates.
    m_turn += 0.5f;
    if (m_turn > 360) {
        m_turn -= 360;
    }
}

void CSoulCollectEffect::Render()
{
    for (CParticle* soul : m_souls) {
        if (soul->m_alpha > 0) {
            orbitquad::RenderTexelQuad(*soul, 0, false);
        }
    }
}

void CSoulCollectEffect::Release()
{
    FreeParticles(m_souls);
}

void CSoulUnityEffect::Init()
{
    if (CParticle* quad = NewEffectQuad(*this, 0, "effect\\soul_unity\\soul_unity.bmp", 1)) {
        quad->m_size = 2.5f;
        quad->m_depthBias = 0.035f;
        m_quads.push_back(quad);
    }
}

void CSoulUnityEffect::Update()
{
    const auto* owner = dynamic_cast<const CGameActor*>(GetActorById(m_ownerId));
    // The cast gives null for a missing owner or one of another type, and the lower height of 15
    // is then used; a riding owner gets 20.
    const float lift = owner && owner->GetRiding() != 0 ? -20.0f : -15.0f;
    CMatrix turn;
    turn.MakeXRotation(EffectViewPitch() * kDegreesToRadians);
    turn.AppendYRotation(EffectViewYaw() * kDegreesToRadians);
    const float up[3] = { 0, lift, 0 };
    // The lift is turned with the camera like the picture itself, so the picture stays upward of
    // the position as seen on the screen and not straight above it in the world.
    const std::array<float, 3> d = turn.Apply(up);
    for (CParticle* quad : m_quads) {
        CMatrix scale;
        scale.MakeScale(quad->m_size, quad->m_size, 1);
        CMatrix scaledTurn;
        scaledTurn.Multiply(scale, turn);
        CMatrix place;
        place.MakeTranslation(m_pos[0] + d[0], m_pos[1] + d[1], m_pos[2] + d[2]);
        // Scale and turn come before the move; the other way round, the position itself would be
        // scaled and turned about the origin.
        quad->m_matrix.Multiply(scaledTurn, place);
    }
}

void CSoulUnityEffect::Render()
{
    for (CParticle* quad : m_quads) {
        if (quad->Texture()) {
            orbitquad::RenderTexelQuad(*quad, 1, true);
        }
    }
}

void CSunStanceEffect::Init()
{
    constexpr const char* kSun = "effect\\sun_stance\\sun_stance.tga";
    constexpr const char* kLunar = "effect\\sun_stance\\lunar_stance.tga";
    constexpr const char* kStar = "effect\\sun_stance\\star_stance.tga";
    for (int i = 0; i < 3; ++i) {
        const char* texture = kSun;
        switch (m_effectId) {
        case 1215: texture = kLunar; break;
        case 1216: texture = kStar; break;
        // This id mixes the three pictures, one per quad; the other ids use the same picture for
        // all three.
        case 1217: texture = i == 0 ? kSun : i == 1 ? kLunar : kStar; break;
        default: break;
        }
        if (CParticle* quad = NewEffectQuad(*this, 5, texture, 1)) {
            quad->m_alpha = 255;
            quad->m_size = 3.0f;
            // The quads start a third of a turn apart and share one step in Update, so they stay
            // evenly spaced.
            quad->m_fWork[0] = float(i) * orbitquad::kThirdTurn;
            m_quads.push_back(quad);
        }
    }
}

void CSunStanceEffect::Update()
{
    for (CParticle* quad : m_quads) {
        // The tilt is rebuilt on each update because the camera's pitch can change while the
        // effect runs.
        orbitquad::FaceCamera(*quad);
        const float a = quad->m_fWork[0] = orbitquad::Turned(quad->m_fWork[0], 0.02f);
        quad->m_pos = orbitquad::OnCircle(m_pos, a, 8);
    }
}

void CSunStanceEffect::Render()
{
    for (CParticle* quad : m_quads) {
        quad->RenderQuad(0, 0, 1, 0, 1, 0, 1);
    }
}

void ApplyEffectCount(CEffect& effect, int count)
{
    if (auto* coins = dynamic_cast<CRichsCoinEffect*>(&effect)) {
        // The count must be stored before Init, which reads it to decide what to make. Effects of
        // other types are left as they are.
        coins->SetCoinCount(count);
        coins->Init();
    } else if (auto* souls = dynamic_cast<CSoulCollectEffect*>(&effect)) {
        souls->m_param = count;
        souls->Init();
    }
}
