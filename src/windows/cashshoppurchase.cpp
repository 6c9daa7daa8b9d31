/*
 * Turns a cart into one purchase request and holds the two number rules that go with it, for the
 * typed free cash and for a limited offer's stock. The functions keep no state and report refusal
 * through their return values.
 */
#include "windows/cashshoppurchase.h"

#include "net/packetwriter.h"
#include "nlib/leadingint.h"
#include "windows/windowsupport.h"

namespace {

constexpr std::uint16_t kPurchasePacket = 0x0848;
constexpr std::size_t kPurchaseHeadBytes = 10;
constexpr std::size_t kPurchaseEntryBytes = 10;

} // namespace

std::optional<std::vector<std::uint8_t>> BuildCashShopPurchase(
    std::int32_t points, std::span<const SCashShopPurchaseEntry> records)
{
    // Dividing the limit avoids multiplying an unchecked count. With 2048 bytes, (2048 - 10) / 10
    // allows 203 entries, a request of 2040 bytes.
    if (records.empty() || records.size() > (kMaxWindowRequestBytes - kPurchaseHeadBytes) / kPurchaseEntryBytes) {
        return std::nullopt;
    }
    const std::size_t length = kPurchaseHeadBytes + kPurchaseEntryBytes * records.size();
    CPacketWriter packet(kPurchasePacket, length);
    packet.U16(2, std::uint16_t(length));
    packet.U16(4, std::uint16_t(records.size()));
    packet.U32(6, std::uint32_t(points));
    std::size_t at = kPurchaseHeadBytes;
    for (const SCashShopPurchaseEntry& record : records) {
        packet.U32(at, std::uint32_t(record.itemId));
        packet.U32(at + 4, std::uint32_t(record.count));
        packet.U16(at + 8, record.tag);
        at += kPurchaseEntryBytes;
    }
    return packet.Take();
}

std::optional<std::int32_t> ReadFreeCashEntry(std::string_view text)
{
    const std::int32_t value = ReadLeadingInt(text);
    if (value < 0) {
        return std::nullopt;
    }
    return value;
}

SOfferCap CapOfferDrag(std::int32_t stock, std::int32_t inCart, std::int32_t dragged)
{
    // The sum is taken in 64 bits, so two large counts cannot overflow.
    if (std::int64_t(inCart) + dragged <= stock) {
        return { dragged, false };
    }
    const std::int64_t rest = std::int64_t(stock) - inCart;
    // With stock 10 and 7 in the cart, a drag of 5 is cut to 3; with 12 in the cart the rest is -2
    // and becomes 0.
    return { rest < 1 ? 0 : std::int32_t(rest), true };
}
