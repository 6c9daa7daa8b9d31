/*
 * Picks one number out of a login answer, with the packet id deciding its offset and width.
 */
#include "net/replycode.h"

#include "net/packetfields.h"

std::int32_t ReadReplyCode(std::span<const std::uint8_t> packet)
{
    const CPacketFields fields(packet);
    switch (fields.Id()) {
    case 0x0081:
    case 0x006C:
    case 0x006E:
    case 0x0070:
    case 0x02CA:
    case 0x0ACA:
        return fields.U8(2);
    case 0x028E:
    case 0x0290:
    case 0x08C6:
    case 0x0B18:
        return fields.U16(2);
    case 0x08D5:
        return fields.U16(4);
    case 0x08FD:
    case 0x09A2:
    case 0x0ADE:
        // Kept signed, so four 0xFF bytes give -1, while the narrower cases can't go negative.
        return fields.I32(2);
    default:
        return 0;
    }
}
