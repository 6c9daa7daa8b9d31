#include "actor/gameactor.h"

#include "actor/actorhost.h"
#include "state/optionbits.h"
#include "state/ownstatuslist.h"

#include <cmath>

namespace {

constexpr std::uint32_t kAdditiveFlags = 5;
constexpr std::uint32_t kSinkFlag = 0x10000;
constexpr std::uint32_t kRiseFlag = 0x20000;
constexpr std::uint32_t kHiddenSightStatus = 184;
constexpr int kTrailOptionBit = 14;
constexpr std::uint32_t kTrailRenderFlag = 0x8000;

} // namespace

void CGameActor::ApplyClipEffects(
    const SSpriteQuad& quad, const SClipRect& rect, int layer, const std::uint32_t* palette, std::uint32_t& renderFlags)
{
    if (g_ownStatusList.IsActive(kHiddenSightStatus) && !(m_visible && m_bodyVisible)
        && !IsOptionBit6(std::uint32_t(m_option))) {
        return;
    }
    const bool bodyLayer = layer >= 0 && layer <= 4;
    if (((m_renderFlags & 0x1) && bodyLayer) || ((m_renderFlags & 0x2) && layer == 5)) {
        renderFlags = kAdditiveFlags;
    }
    if ((m_renderFlags & 0x4) && layer == 5) {
        m_clipFlicker ^= 1;
        if (m_clipFlicker) {
            DrawSpriteQuad(quad, palette, kAdditiveFlags, 0, 0);
        }
    }
    if (!(m_renderFlags & (kSinkFlag | kRiseFlag))) {
        RenderOutline(quad, rect, 0, palette, 0.05f * float(rect.bottom - rect.top), 0);
        SSpriteQuad echo = quad;
        RenderEcho(echo, rect, 0, palette, renderFlags, 0);
    }
}

void CGameActor::LaunchTrailEffect(int kind)
{
    const bool optionTrail = kind == 1 && IsOptionBitSet(std::uint32_t(m_option), kTrailOptionBit);
    const bool flagTrail = kind == 2 && (m_renderFlags & kTrailRenderFlag) != 0;
    IActorHost* host = ActorHost();
    if ((!optionTrail && !flagTrail) || !host || m_actionKind != 1) {
        return;
    }
    const std::array<float, 3> previous = m_trailPos;
    m_trailPos = m_pos;
    const int every = kind == 1 ? 12 : 7;
    if (++m_trailSteps % every != 0) {
        return;
    }
    const int alternate = (m_trailSteps / every) % 2;
    const int effectId = kind == 1 ? 326 + alternate : 447 + alternate;
    const bool moved = previous[0] != m_pos[0] || previous[2] != m_pos[2];
    const float heading = moved ? GetAngleTo(previous[0], previous[2], m_pos[0], m_pos[2]) : m_dirAngle;
    host->LaunchDummyEffect(effectId, previous, heading + 135.0f, 0);
}
