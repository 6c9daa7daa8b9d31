/*
 * Turns the raw bytes of the map-server hand-off and of the map server's acceptance into plain
 * records. An address packet has its map name checked first, so a refused name yields no address
 * at all, while the acceptance reader decodes by fixed offset and has no refusal. No state is kept
 * between calls.
 */
#include "net/handoffreplies.h"

#include "net/packetfields.h"
#include "platform/fs.h"

#include <array>

namespace {

bool EndsWithGatIgnoringCase(std::string_view name)
{
    constexpr std::string_view kGat = ".gat";
    if (name.size() < kGat.size()) {
        return false;
    }
    const std::string_view tail = name.substr(name.size() - kGat.size());
    for (std::size_t i = 0; i < kGat.size(); ++i) {
        const char c = tail[i] >= 'A' && tail[i] <= 'Z' ? static_cast<char>(tail[i] - 'A' + 'a') : tail[i];
        if (c != kGat[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::string> MapNameFromServer(std::string_view wireName)
{
    // Cuts at the first zero byte; with none, find returns npos and substr keeps the whole view.
    wireName = wireName.substr(0, wireName.find('\0'));
    if (!EndsWithGatIgnoringCase(wireName)) {
        return std::nullopt;
    }
    // The ending check guarantees at least four characters, so the subtraction cannot wrap. ".gat"
    // alone leaves an empty stem, which is refused below.
    const std::string_view stem = wireName.substr(0, wireName.size() - 4);
    if (stem.empty() || plat::SafeComponent(stem) != stem) {
        return std::nullopt;
    }
    return std::string(stem);
}

std::optional<SZoneServerAddress> ReadZoneServerAddress(std::span<const std::uint8_t> packet)
{
    const CPacketFields fields(packet);
    std::optional<std::string> mapName = MapNameFromServer(fields.Text(6, 16));
    if (!mapName) {
        return std::nullopt;
    }
    SZoneServerAddress zone;
    zone.characterId = fields.U32(2);
    zone.mapName = std::move(*mapName);
    const std::array<std::uint8_t, 4> ip { fields.U8(22), fields.U8(23), fields.U8(24), fields.U8(25) };
    const std::string addressText = fields.Id() == 0x0AC5 ? fields.Text(28, 128) : std::string();
    zone.address = MakeServerAddr(ip, fields.U16(26), addressText);
    return zone;
}

SPackedPosition DecodePackedPosition(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2)
{
    // Bytes 0x25, 0x8C, 0x84 give x = 148 | 2 = 150, y = 192 | 8 = 200 and direction 4.
    return { b0 << 2 | b1 >> 6, (b1 & 0x3F) << 4 | b2 >> 4, b2 & 0x0F };
}

SMapServerAccepted ReadMapServerAccepted(std::span<const std::uint8_t> packet)
{
    const CPacketFields fields(packet);
    SMapServerAccepted accepted;
    accepted.serverTime = fields.U32(2);
    accepted.position = DecodePackedPosition(fields.U8(6), fields.U8(7), fields.U8(8));
    if (fields.Id() == 0x02EB) {
        accepted.hasExtraByte = true;
        accepted.extraByte = fields.U8(11);
    }
    return accepted;
}
