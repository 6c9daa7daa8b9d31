/*
 * Caches player names by id and fetches absent or stale ones through a request queue. GetName
 * answers at once with what is known and queues the id; ProcessRequests, called each frame, sends
 * the next useful request, and AddName stores the reply. The pending queue and its id set must
 * always change together. Expiry of sent requests relies on the send order and on the send times
 * kept per id.
 */
#include "gamedata/playernamedictionary.h"

#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/serverlistlimits.h"
#include "platform/clock.h"

#include <array>
#include <cstdio>

CPlayerNameDictionary* g_PlayerNameDictionary = nullptr;

namespace {

constexpr int kNamelessPlayerMsg = 581;

} // namespace

void CPlayerNameDictionary::AddName(std::uint32_t charId, std::string name)
{
    // Replacing a stored name doesn't raise the count, so a known id never empties a full
    // dictionary.
    if (m_names.size() >= kMaxPlayerNames && !m_names.contains(charId)) {
        if (!m_fullReported) {
            m_fullReported = true;
            std::fprintf(stderr, "quenmark: %zu player names are kept; the names start over\n", kMaxPlayerNames);
        }
        m_names.clear();
    }
    m_names[charId] = { std::move(name), plat::Ms32() };
    m_inFlight.erase(charId);
}

std::string CPlayerNameDictionary::GetName(std::uint32_t charId)
{
    const auto found = m_names.find(charId);
    if (found == m_names.end()) {
        QueueRequest(charId);
        return GetMsgString(kNamelessPlayerMsg);
    }
    // Unsigned subtraction stays right across the clock's wrap: stored at 4294967290 and read at
    // 10 gives an age of 16. A name aged exactly 600000 ms still counts as fresh.
    if (plat::Ms32() - found->second.insertedMs > kNameLifetimeMs) {
        QueueRequest(charId);
    }
    return found->second.name;
}

bool CPlayerNameDictionary::HasName(std::uint32_t charId) const
{
    return m_names.contains(charId);
}

void CPlayerNameDictionary::Clear()
{
    // The two "reported" flags are left set, so each log line appears once per dictionary.
    m_names.clear();
    m_pending.clear();
    m_pendingIds.clear();
    m_sent.clear();
    m_inFlight.clear();
}

void CPlayerNameDictionary::QueueRequest(std::uint32_t charId)
{
    if (m_pendingIds.size() >= kMaxPendingNameIds && !m_pendingIds.contains(charId)) {
        if (!m_pendingFullReported) {
            m_pendingFullReported = true;
            std::fprintf(stderr, "quenmark: %zu player names are queued; the queue starts over\n", kMaxPendingNameIds);
        }
        m_pending.clear();
        m_pendingIds.clear();
    }
    if (m_pendingIds.insert(charId).second) {
        m_pending.push_back(charId);
    }
}

bool CPlayerNameDictionary::NeedsName(std::uint32_t charId, std::uint32_t nowMs) const
{
    const auto found = m_names.find(charId);
    return found == m_names.end() || nowMs - found->second.insertedMs > kNameLifetimeMs;
}

bool CPlayerNameDictionary::IsInFlight(std::uint32_t charId) const
{
    return m_inFlight.contains(charId);
}

void CPlayerNameDictionary::ProcessRequests()
{
    const auto send = GameDataHooks().sendPacket;
    if (!send) {
        return;
    }
    const std::uint32_t now = plat::Ms32();
    // Requests are stored in send order, so the loop can stop at the first one still young enough.
    // It runs before the queue is looked at, or an id timing out now would be dropped as in
    // flight.
    while (!m_sent.empty() && now - m_sent.front().sentMs >= kRequestTimeoutMs) {
        const SNameRequest expired = m_sent.front();
        m_sent.pop_front();
        const auto flight = m_inFlight.find(expired.charId);
        // The id may have been sent again since. If 7 was sent at 1000, answered, and sent again
        // at 9000, the old entry expires at 11000 without touching the newer request.
        if (flight != m_inFlight.end() && flight->second == expired.sentMs) {
            m_inFlight.erase(flight);
        }
    }
    // Drops ids that were answered or sent while they waited, so they don't use up this frame's
    // request.
    while (!m_pending.empty() && (!NeedsName(m_pending.front(), now) || IsInFlight(m_pending.front()))) {
        m_pendingIds.erase(m_pending.front());
        m_pending.pop_front();
    }
    if (m_pending.empty()) {
        return;
    }
    const std::uint32_t charId = m_pending.front();
    m_pending.pop_front();
    m_pendingIds.erase(charId);
    // Id 0 is taken off the queue but never sent, and it uses up this frame's turn.
    if (charId == 0) {
        return;
    }
    // Two bytes of packet number and four of id, low byte first: 0x0369 goes out as 69 03.
    const std::array<std::uint8_t, 6> packet { static_cast<std::uint8_t>(kNameRequestPacket & 0xFF),
        static_cast<std::uint8_t>(kNameRequestPacket >> 8), static_cast<std::uint8_t>(charId),
        static_cast<std::uint8_t>(charId >> 8), static_cast<std::uint8_t>(charId >> 16),
        static_cast<std::uint8_t>(charId >> 24) };
    send(packet);
    m_sent.push_back({ charId, now });
    m_inFlight[charId] = now;
}

std::string GetPlayerNameByCharId(std::uint32_t charId)
{
    return g_PlayerNameDictionary ? g_PlayerNameDictionary->GetName(charId) : std::string();
}

std::string GetKnownPlayerNameByCharId(std::uint32_t charId)
{
    if (!g_PlayerNameDictionary) {
        return {};
    }
    // Asked first because GetName would return the "nameless" message here. A stale name still
    // passes through GetName, which queues its renewal.
    if (!g_PlayerNameDictionary->HasName(charId)) {
        g_PlayerNameDictionary->QueueRequest(charId);
        return {};
    }
    return g_PlayerNameDictionary->GetName(charId);
}
