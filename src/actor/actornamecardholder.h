#pragma once

#include "actor/actornamecard.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A full name reply: the six texts and the group number of an id.
struct SNameCardRecord {
    std::uint32_t id = 0;
    std::string name;
    std::string partyName;
    std::string guildName;
    std::string positionName;
    std::string titleName;
    std::string extraLine;
    std::int32_t groupNumber = 0;
};

// The cache of the texts shown over actors, one card per server id (the account id of a
// player, the object id of anything else). Callers ask for cards whenever they show a name;
// an id whose card is not ready is queued, and the per-frame step sends at most one name
// request (packet 0x0368) for it, asking an id again at the earliest 10 s after its last
// request. A server may name any id, in view or not, so the cards are bounded (kMaxCards).
// The game mode owns one for its whole life. Main thread only.
class CActorNameCardHolder {
public:
    static constexpr std::uint16_t kNameRequestPacket = 0x0368;
    static constexpr std::size_t kNameRequestBytes = 6;
    static constexpr std::uint32_t kRequestExpiryMs = 10000;
    // The smallest card record of the serialized form: an id and four lengths.
    static constexpr std::size_t kMinRecordBytes = 20;
    // Cards kept at most: twice the map's actor bound, so the actors in view always fit and
    // the cards of ids out of view are forgotten in large batches.
    static constexpr std::size_t kMaxCards = 4096;

    using PacketSender = std::function<void(std::span<const std::uint8_t>)>;
    // Whether the card of an id must be kept when the cards are full (the id is in view).
    using KeepTest = std::function<bool(std::uint32_t)>;

    // The requests go to `sender`; none is sent while it is unset. A new card while kMaxCards
    // are kept first forgets every card that `keep` does not keep (each card when it is unset),
    // with one log line the first time.
    explicit CActorNameCardHolder(PacketSender sender = {}, KeepTest keep = {});
    virtual ~CActorNameCardHolder() = default;

    // The card of a ready id; otherwise the id is queued once and the shared empty card is
    // given. The reference stays valid until the card is removed or the holder cleared.
    const CActorNameCard& GetCard(std::uint32_t id);
    // Text 1 of the id; an id without a card gets an empty, not ready one (nothing is queued).
    std::string GetName(std::uint32_t id);
    bool HasCard(std::uint32_t id) const;
    // The first id, in id order, whose name equals the text byte for byte; 0 when none does.
    std::uint32_t FindIdByName(std::string_view name) const;
    // The texts and group number of the id's card as they stand, ready or not (an empty record
    // of that id when it has no card); nothing is queued.
    SNameCardRecord CopyCard(std::uint32_t id) const;
    // Stores a full reply; the card becomes ready.
    void SetCard(const SNameCardRecord& record);
    // Replace one text, creating the card when missing; `ready` stays as it was.
    void SetName(std::uint32_t id, std::string_view text);
    void SetPositionName(std::uint32_t id, std::string_view text);
    void RemoveCard(std::uint32_t id);
    // Forgets every card, queued id and request (world entry, a change of map server).
    void Clear();
    // The per-frame step: expires old requests and sends at most one new one.
    void ProcessRequests();

    // The replay block of the cards: a 32-bit count, then per card in id order its id and
    // texts 1 to 4, each a 32-bit length and its bytes (little-endian). Appends it to `out`
    // and returns the number of cards; with no cards returns 0 and leaves `out` untouched.
    std::uint32_t Serialize(std::vector<std::uint8_t>& out) const;
    // Replaces the cards by those of a block (not ready); an empty block changes nothing and
    // returns 0. A short or lying block keeps the cards read wholly before it. Returns the
    // number of cards read.
    std::uint32_t Deserialize(std::span<const std::uint8_t> bytes);

    std::size_t PendingCount() const { return m_pending.size(); }
    std::size_t CardCount() const { return m_cards.size(); }

private:
    struct SInFlight {
        std::uint32_t id = 0;
        std::uint32_t sentMs = 0;
    };

    static const CActorNameCard& EmptyCard();
    bool IsInFlight(std::uint32_t id) const;
    // The card of the id, made when missing (within the bound).
    CActorNameCard& CardOf(std::uint32_t id);

    PacketSender m_sender;
    KeepTest m_keep;
    bool m_fullReported = false;
    std::map<std::uint32_t, CActorNameCard> m_cards;
    std::deque<std::uint32_t> m_pending;
    std::deque<SInFlight> m_inFlight;
};
