#pragma once

// Random map-server traffic for the whole-mode fuzz tests: framed packets of the ids the pump
// hands to a handler, with random bodies of legal and short lengths and known actor ids
// sprinkled into them. Shared by the game mode's own fuzz test and the one that runs the mode
// with the program's windows.
#include "mode/packets/gamepacketpump.h"
#include "net/packetlengthtable.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <span>
#include <vector>

// The environment's number of the name, or the default when it is unset or no number.
inline unsigned long WholeModeFuzzSetting(const char* name, unsigned long fallback)
{
    const char* text = std::getenv(name);
    char* end = nullptr;
    const unsigned long value = text != nullptr ? std::strtoul(text, &end, 10) : 0;
    return text != nullptr && end != text && *end == '\0' ? value : fallback;
}

// The map-server moves: they connect to the address the packet names, and a made-up address is
// no peer of a test.
constexpr std::uint16_t kServerMoveIds[] = { 0x0092, 0x0A4C, 0x0AC7 };

// The ids with a handler, less the map-server moves.
inline std::vector<std::uint16_t> WholeModeFuzzIds(const CGamePacketPump& pump)
{
    std::vector<std::uint16_t> ids;
    for (const SPacketLengthRow& row : CPacketLengthTable::Rows()) {
        if (std::ranges::count(kServerMoveIds, row.id) == 0 && pump.SlotOf(row.id) == CGamePacketPump::ESlot::Handler) {
            ids.push_back(row.id);
        }
    }
    return ids;
}

class RandomMapPackets {
public:
    // Longest body a variable packet gets beyond its minimum: enough for a few list records.
    static constexpr std::uint32_t kExtraBytes = 240;

    // Without `framingErrors` every packet claims its own length, so that a stream of them is
    // read to its end however long it is.
    explicit RandomMapPackets(unsigned long seed, bool framingErrors = true)
        : m_random(static_cast<std::mt19937::result_type>(seed))
        , m_framingErrors(framingErrors)
    {
    }

    // One framed packet of the id: a fixed id at its length, a variable one at its minimum or
    // longer; with framing errors, one variable packet in 32 claims a length below its minimum,
    // which drops the rest of the frame's bytes. Ids of `knownIds` land at a few 4-byte places,
    // so the paths that find an actor are reached.
    void Append(std::vector<std::uint8_t>& bytes, std::uint16_t id, std::span<const std::uint32_t> knownIds)
    {
        const SPacketInfo info = CPacketLengthTable::GetInfo(id);
        std::size_t length = std::size_t(info.length);
        if (info.kind == 0) {
            length += m_random() % (kExtraBytes + 1);
        }
        const std::size_t at = bytes.size();
        bytes.resize(at + length);
        for (std::size_t i = at + 2; i < bytes.size(); ++i) {
            bytes[i] = std::uint8_t(m_random() % 4 == 0 ? 0 : m_random());
        }
        for (int n = 0; n < 3 && length >= 6 && !knownIds.empty(); ++n) {
            const std::size_t offset = at + 2 + m_random() % (length - 5);
            const std::uint32_t id32 = knownIds[m_random() % knownIds.size()];
            for (int b = 0; b < 4; ++b) {
                bytes[offset + std::size_t(b)] = std::uint8_t(id32 >> (8 * b));
            }
        }
        bytes[at] = std::uint8_t(id);
        bytes[at + 1] = std::uint8_t(id >> 8);
        if (info.kind == 0) {
            const bool shortClaim = m_random() % 32 == 0 && length > 4 && m_framingErrors;
            const std::size_t claimed = shortClaim ? m_random() % 4 : length;
            bytes[at + 2] = std::uint8_t(claimed);
            bytes[at + 3] = std::uint8_t(claimed >> 8);
        }
    }

    // The next number of the sequence, for a caller's own random choices.
    std::uint32_t Number() { return m_random(); }

    // A random one of the ids.
    std::uint16_t Pick(std::span<const std::uint16_t> ids) { return ids[m_random() % ids.size()]; }

private:
    std::mt19937 m_random;
    bool m_framingErrors;
};
