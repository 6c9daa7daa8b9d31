/*
 * Paces emblem downloads with two queues: QueueRequest fills the pending one, and ProcessRequests
 * moves its front entry to the sent one with a time stamp, which IsSent then goes by to hold back
 * repeats.
 */
#include "gamedata/guildemblemreqbundle.h"

#include "gamedata/guildhooks.h"
#include "gamedata/serverlistlimits.h"
#include "platform/clock.h"

#include <algorithm>

void CGuildEmblemReqBundle::QueueRequest(int guildId, int version)
{
    const bool queued = std::any_of(m_pending.begin(), m_pending.end(),
        [&](const SEmblemRequest& request) { return request.guildId == guildId && request.version == version; });
    if (!queued && m_pending.size() < kMaxPendingEmblemRequests) {
        m_pending.push_back({ guildId, version });
    }
}

bool CGuildEmblemReqBundle::IsSent(const SEmblemRequest& request) const
{
    return std::any_of(m_sent.begin(), m_sent.end(), [&](const SSentEmblemRequest& sent) {
        return sent.guildId == request.guildId && sent.version == request.version;
    });
}

void CGuildEmblemReqBundle::ProcessRequests()
{
    const auto download = GuildHooks().requestEmblemDownload;
    if (!download) {
        return;
    }
    const std::uint32_t now = plat::Ms32();
    // Unsigned subtraction survives the clock's wrap: sent at 0xFFFFFF00 and now 0xEA60 gives
    // 60256, so the entry has expired. Entries stand in sending order, so the first young one ends
    // the loop.
    while (!m_sent.empty() && now - m_sent.front().sentMs >= kRequestTimeoutMs) {
        m_sent.pop_front();
    }
    // Pairs still held back are dropped here, not kept for later.
    while (!m_pending.empty() && IsSent(m_pending.front())) {
        m_pending.pop_front();
    }
    if (m_pending.empty()) {
        return;
    }
    const SEmblemRequest chosen = m_pending.front();
    m_pending.pop_front();
    // Guild id 0 uses up this frame's turn without a download.
    if (chosen.guildId == 0) {
        return;
    }
    download(chosen.guildId, chosen.version);
    m_sent.push_back({ chosen.guildId, chosen.version, now });
}
