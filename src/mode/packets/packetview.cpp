/*
 * Supplies the view's two length-dependent readers, for text that runs to the packet's end and for
 * counting repeated records.
 */
#include "mode/packets/packetview.h"

std::string CPacketView::TrailingText(std::size_t offset, bool cutAtZero) const
{
    const std::span<const std::uint8_t> rest = Tail(offset);
    const auto end = cutAtZero ? std::find(rest.begin(), rest.end(), std::uint8_t { 0 }) : rest.end();
    return std::string(rest.begin(), end);
}

std::size_t CPacketView::RecordCount(std::size_t fixedBytes, std::size_t recordBytes) const
{
    // Rules out a division by zero and an unsigned subtraction that would wrap to a huge count.
    if (recordBytes == 0 || Size() < fixedBytes) {
        return 0;
    }
    return (Size() - fixedBytes) / recordBytes;
}
