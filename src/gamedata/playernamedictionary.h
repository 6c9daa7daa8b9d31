#pragma once

#include "nlib/singleton.h"

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>

class CPlayerNameDictionary;
extern CPlayerNameDictionary* g_PlayerNameDictionary;

// The client's cache of character names by character id. A name it does not hold comes back
// as the "nameless" message while the dictionary asks the map server for it, one request per
// frame (packet 0x0369 through the game data hooks' sender). Names arrive through AddName.
// Made by the start-up chain; the game mode steps it each frame and the login mode empties
// it. Times are the wrapping millisecond clock, compared by difference. Main thread only.
class CPlayerNameDictionary : public NSingleton<CPlayerNameDictionary, g_PlayerNameDictionary> {
public:
    // A stored name older than this is still returned, but asked for again.
    static constexpr std::uint32_t kNameLifetimeMs = 600000;
    // A request unanswered for this long no longer blocks asking again.
    static constexpr std::uint32_t kRequestTimeoutMs = 10000;
    static constexpr std::uint16_t kNameRequestPacket = 0x0369;

    CPlayerNameDictionary() = default;
    virtual ~CPlayerNameDictionary() = default;

    // Stores the name (replacing an earlier one) and forgets the id's sent request; a pending
    // request stays and is dropped unsent once reached. A new id while kMaxPlayerNames names
    // are stored empties the names first (logged the first time).
    void AddName(std::uint32_t charId, std::string name);
    // The stored name, or the "nameless" message with a request queued; a stale name is
    // returned and asked for again.
    std::string GetName(std::uint32_t charId);
    // Whether a name is stored, whatever its age; queues nothing.
    bool HasName(std::uint32_t charId) const;
    void Clear();

    // Queues the id unless it is queued already. Windows ask for every nameless row each
    // frame, so the check is a hash look-up, not a walk of the queue. A new id while
    // kMaxPendingNameIds are queued empties the queue first (logged the first time).
    void QueueRequest(std::uint32_t charId);
    // The per-frame step: expires old sent requests and sends at most one pending id that
    // still needs its name and is not in flight. Does nothing while no sender is set.
    void ProcessRequests();

private:
    struct SPlayerNameEntry {
        std::string name;
        std::uint32_t insertedMs = 0;
    };
    struct SNameRequest {
        std::uint32_t charId = 0;
        std::uint32_t sentMs = 0;
    };

    bool NeedsName(std::uint32_t charId, std::uint32_t nowMs) const;
    bool IsInFlight(std::uint32_t charId) const;

    std::unordered_map<std::uint32_t, SPlayerNameEntry> m_names;
    // The pending ids in arrival order, and the same ids for the look-up.
    std::deque<std::uint32_t> m_pending;
    std::unordered_set<std::uint32_t> m_pendingIds;
    // The sent requests in sending order, for their expiry, and the send time of each id in
    // flight. A name that arrives takes its id out of the map only; its entry in the order
    // expires unseen (an id is in flight only while the map holds that entry's send time).
    std::deque<SNameRequest> m_sent;
    std::unordered_map<std::uint32_t, std::uint32_t> m_inFlight;
    bool m_fullReported = false;
    bool m_pendingFullReported = false;
};

// The name of a character id through the dictionary; empty while it does not exist.
std::string GetPlayerNameByCharId(std::uint32_t charId);
// The name the dictionary holds for a character id, or empty (not the "nameless" text) while it
// holds none, with the request queued: for the steps that show a name only once it is known.
std::string GetKnownPlayerNameByCharId(std::uint32_t charId);
