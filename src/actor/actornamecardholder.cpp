/*
 * Caches the texts shown over actors by id and fetches absent ones from the server bit by bit.
 * GetCard hands out a ready card or queues the id; ProcessRequests takes ids from that queue,
 * sends one request and notes it as in flight; SetCard stores the reply and makes the card ready,
 * which ends the asking. Code that creates or changes a card gets it from CardOf, where the size
 * limit is applied. Serialize and Deserialize carry the first four texts through a replay block.
 */
#include "actor/actornamecardholder.h"

#include "nlib/bytereader.h"
#include "platform/clock.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

namespace {

// Writes the lowest byte first by shifting, so the block does not depend on the host's byte order:
// 0x0368 gives 68 03 00 00.
void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(std::uint8_t(value >> (8 * i)));
    }
}

void AppendText(std::vector<std::uint8_t>& out, const std::string& text)
{
    AppendU32(out, std::uint32_t(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// One text of a card record: its length, then that many bytes; nullopt when the length runs
// past the block.
std::optional<std::string> ReadText(NByteReader& reader)
{
    const std::uint32_t length = reader.ReadU32();
    // The length is compared with the bytes left before it is used, so a length such as 0xFFFFFFFF
    // ends the read instead of sizing a string.
    if (reader.Failed() || length > reader.Remaining()) {
        return std::nullopt;
    }
    const std::span<const std::uint8_t> bytes = reader.ReadSpan(length);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

CActorNameCardHolder::CActorNameCardHolder(PacketSender sender, KeepTest keep)
    : m_sender(std::move(sender))
    , m_keep(std::move(keep))
{
}

CActorNameCard& CActorNameCardHolder::CardOf(std::uint32_t id)
{
    // An id that already has a card does not trigger the purge. Inserting into the map leaves
    // references to other cards valid, but the purge ends those to the cards it drops.
    if (m_cards.size() >= kMaxCards && !m_cards.contains(id)) {
        if (!m_fullReported) {
            m_fullReported = true;
            std::fprintf(stderr, "quenmark: %zu name cards are kept; the cards of ids out of view are forgotten\n",
                kMaxCards);
        }
        std::erase_if(m_cards, [this](const auto& entry) { return !m_keep || !m_keep(entry.first); });
    }
    return m_cards[id];
}

const CActorNameCard& CActorNameCardHolder::EmptyCard()
{
    static const CActorNameCard empty;
    return empty;
}

const CActorNameCard& CActorNameCardHolder::GetCard(std::uint32_t id)
{
    const auto found = m_cards.find(id);
    if (found != m_cards.end() && found->second.ready) {
        return found->second;
    }
    // Keeps an id queued once however often it is asked for. Ids in flight are let in here and
    // dropped by ProcessRequests.
    if (std::find(m_pending.begin(), m_pending.end(), id) == m_pending.end()) {
        m_pending.push_back(id);
    }
    return EmptyCard();
}

std::string CActorNameCardHolder::GetName(std::uint32_t id)
{
    return CardOf(id).name;
}

bool CActorNameCardHolder::HasCard(std::uint32_t id) const
{
    return m_cards.contains(id);
}

std::uint32_t CActorNameCardHolder::FindIdByName(std::string_view name) const
{
    for (const auto& [id, card] : m_cards) {
        if (card.name == name) {
            return id;
        }
    }
    return 0;
}

SNameCardRecord CActorNameCardHolder::CopyCard(std::uint32_t id) const
{
    SNameCardRecord record;
    record.id = id;
    if (const auto found = m_cards.find(id); found != m_cards.end()) {
        const CActorNameCard& card = found->second;
        record.name = card.name;
        record.partyName = card.partyName;
        record.guildName = card.guildName;
        record.positionName = card.positionName;
        record.titleName = card.titleName;
        record.extraLine = card.extraLine;
        record.groupNumber = card.groupNumber;
    }
    return record;
}

void CActorNameCardHolder::SetCard(const SNameCardRecord& record)
{
    CActorNameCard& card = CardOf(record.id);
    card.name = record.name;
    card.partyName = record.partyName;
    card.guildName = record.guildName;
    card.positionName = record.positionName;
    card.titleName = record.titleName;
    card.extraLine = record.extraLine;
    card.groupNumber = record.groupNumber;
    card.ready = true;
}

void CActorNameCardHolder::SetName(std::uint32_t id, std::string_view text)
{
    CardOf(id).name = text;
}

void CActorNameCardHolder::SetPositionName(std::uint32_t id, std::string_view text)
{
    CardOf(id).positionName = text;
}

// Leaves the queue and the requests alone: an id removed 3 s after its request and then shown
// again waits the other 7 s before it is asked anew.
void CActorNameCardHolder::RemoveCard(std::uint32_t id)
{
    m_cards.erase(id);
}

void CActorNameCardHolder::Clear()
{
    m_cards.clear();
    m_pending.clear();
    m_inFlight.clear();
}

bool CActorNameCardHolder::IsInFlight(std::uint32_t id) const
{
    return std::any_of(m_inFlight.begin(), m_inFlight.end(), [id](const SInFlight& entry) { return entry.id == id; });
}

void CActorNameCardHolder::ProcessRequests()
{
    const std::uint32_t now = plat::Ms32();
    // Entries are in send order, so the loop can stop at the first young one. The unsigned
    // difference survives the clock's wrap: sent at 0xFFFFFF00 and checked at 0x00000100 gives 512
    // ms.
    while (!m_inFlight.empty() && now - m_inFlight.front().sentMs >= kRequestExpiryMs) {
        m_inFlight.pop_front();
    }
    std::optional<std::uint32_t> pick;
    while (!m_pending.empty()) {
        const std::uint32_t id = m_pending.front();
        m_pending.pop_front();
        const auto found = m_cards.find(id);
        const bool ready = found != m_cards.end() && found->second.ready;
        // Ids that became ready or are still in flight leave the queue unsent; GetCard queues them
        // again if they are asked for and not ready.
        if (!ready && !IsInFlight(id)) {
            pick = id;
            break;
        }
    }
    if (!pick || *pick == 0) {
        return;
    }
    std::array<std::uint8_t, kNameRequestBytes> packet {};
    packet[0] = std::uint8_t(kNameRequestPacket);
    packet[1] = std::uint8_t(kNameRequestPacket >> 8);
    for (int i = 0; i < 4; ++i) {
        packet[std::size_t(2 + i)] = std::uint8_t(*pick >> (8 * i));
    }
    if (m_sender) {
        m_sender(packet);
    }
    m_inFlight.push_back({ *pick, now });
}

std::uint32_t CActorNameCardHolder::Serialize(std::vector<std::uint8_t>& out) const
{
    if (m_cards.empty()) {
        return 0;
    }
    AppendU32(out, std::uint32_t(m_cards.size()));
    // The title, the further line, the group number and the ready flag are not part of the block.
    for (const auto& [id, card] : m_cards) {
        AppendU32(out, id);
        AppendText(out, card.name);
        AppendText(out, card.partyName);
        AppendText(out, card.guildName);
        AppendText(out, card.positionName);
    }
    return std::uint32_t(m_cards.size());
}

std::uint32_t CActorNameCardHolder::Deserialize(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty()) {
        return 0;
    }
    m_cards.clear();
    NByteReader reader(bytes);
    const std::uint32_t count = reader.ReadU32();
    // The count is only an upper limit: the loop also ends when fewer than 20 bytes remain, the
    // size of a record with four empty texts.
    for (std::uint32_t i = 0; i < count && reader.Remaining() >= kMinRecordBytes; ++i) {
        const std::uint32_t id = reader.ReadU32();
        std::array<std::optional<std::string>, 4> texts;
        for (auto& text : texts) {
            text = ReadText(reader);
            if (!text) {
                return std::uint32_t(m_cards.size());
            }
        }
        // The card is made only after all four texts were read, so a broken record leaves no
        // half-filled card behind.
        CActorNameCard& card = CardOf(id);
        const bool ready = card.ready;
        card = CActorNameCard();
        card.ready = ready;
        card.name = std::move(*texts[0]);
        card.partyName = std::move(*texts[1]);
        card.guildName = std::move(*texts[2]);
        card.positionName = std::move(*texts[3]);
    }
    return std::uint32_t(m_cards.size());
}
