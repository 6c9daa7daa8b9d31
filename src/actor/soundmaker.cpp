/*
 * Plays a looping ambient sound from a rectangular area of the map. An effect-start message copies
 * the source's settings into the object and arms its timer. Each later OnProcess call then drops a
 * source that is far off, finds its emitting point and plays the wave there once the cycle has run
 * out. Until that message arrives the wave name is empty, which keeps the object silent.
 */
#include "actor/soundmaker.h"

#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "appbase/soundmgr.h"
#include "platform/clock.h"
#include "resource/floattoint.h"
#include "resource/worldfile.h"
#include "world/world.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace {

// The source is heard only within these ground distances of the player.
constexpr float kNearSource = 130.0f;
constexpr float kNearPoint = 75.0f;
constexpr std::uint32_t kFirstDelayMs = 4000;

} // namespace

CSoundMaker::CSoundMaker()
{
    m_visible = 0;
    m_lastPlayTime = plat::Ms32() - kFirstDelayMs;
}

std::intptr_t CSoundMaker::SendMsg(
    CGameObject*, int message, std::intptr_t value1, std::intptr_t, std::intptr_t, std::intptr_t)
{
    const auto* source = FromArg<const SWorldSound>(value1);
    if (message != AMSG_EFFECT_START || !source) {
        return 0;
    }
    m_waveName = source->waveName;
    // The volume field holds a float's bits.
    const float volume = std::bit_cast<float>(source->value);
    m_volume = std::isfinite(volume) ? volume : 0.0f;
    m_width = source->width;
    m_height = source->height;
    m_range = std::isfinite(source->range) ? source->range : 0.0f;
    m_pos = { source->position[0], source->position[1], source->position[2] };
    // The full diagonal, twice the distance from centre to corner, so the first distance test in
    // OnProcess errs towards letting a source through: 30 by 40 gives 50, though the corners lie
    // 25 away.
    m_reach = std::sqrt(float(m_width) * float(m_width) + float(m_height) * float(m_height));
    // A cycle that is negative or not a number plays every frame; one too long never repeats.
    const std::int32_t cycleMs
        = TruncToInt32(double(source->intervalSeconds) * 1000.0)
              .value_or(source->intervalSeconds > 0 ? std::numeric_limits<std::int32_t>::max() : 0);
    m_cycle = std::uint32_t(std::max(cycleMs, 0));
    // Backdating by one full cycle lets the first play come as soon as the clock moves on, instead
    // of a cycle later.
    m_lastPlayTime = plat::Ms32() - m_cycle;
    return 0;
}

std::array<float, 2> CSoundMaker::EmittingPoint(float x, float z) const
{
    const float dx = x - m_pos[0];
    const float dz = z - m_pos[2];
    const float halfW = float(m_width) / 2;
    const float halfH = float(m_height) / 2;
    if (std::abs(dx) <= halfW && std::abs(dz) <= halfH) {
        return { x, z };
    }
    // The line leaves through the side it reaches first.
    const float sx = dx != 0 ? halfW / std::abs(dx) : std::numeric_limits<float>::infinity();
    const float sz = dz != 0 ? halfH / std::abs(dz) : std::numeric_limits<float>::infinity();
    // The smaller factor is the side met first. For a 20 by 10 rectangle and an offset of (40,
    // 10), sx is 0.25 and sz 0.5, so the point lies at offset (10, 2.5).
    const float s = std::min(sx, sz);
    return { m_pos[0] + dx * s, m_pos[2] + dz * s };
}

bool CSoundMaker::OnProcess()
{
    IActorHost* host = ActorHost();
    CWorld* world = host ? host->World() : nullptr;
    CGameObject* player = world ? world->Player() : nullptr;
    if (m_width == 0 || !player) {
        return true;
    }
    const std::array<float, 3> at = player->Position();
    if (GetDistance(at[0], at[2]) - (m_range + m_reach) > kNearSource) {
        return true;
    }
    const std::array<float, 2> point = EmittingPoint(at[0], at[2]);
    const float dx = point[0] - at[0];
    const float dz = point[1] - at[2];
    const std::uint32_t now = plat::Ms32();
    // Unsigned subtraction keeps the elapsed time right when the millisecond clock wraps. A cycle
    // of 0 skips the wait.
    if (std::sqrt(dx * dx + dz * dz) - m_range > kNearPoint || m_waveName.empty()
        || (m_cycle != 0 && now - m_lastPlayTime <= m_cycle)) {
        return true;
    }
    m_lastPlayTime = now;
    PlayAt(dx, dz);
    return true;
}

void CSoundMaker::PlayAt(float dx, float dz) const
{
    if (!g_SoundMgr) {
        return;
    }
    SWaveRequest request;
    request.waveName = m_waveName;
    request.x = dx;
    request.y = 0;
    request.z = dz;
    // A range that does not fit an integer becomes 0.
    request.maxDistance = TruncToInt32(m_range).value_or(0);
    request.minDistance = TruncToInt32(m_range / 6).value_or(0);
    request.volumeFactor = m_volume;
    g_SoundMgr->PlayWave(request);
}
