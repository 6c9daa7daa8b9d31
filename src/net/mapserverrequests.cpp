/*
 * Builds the map-server login by placing each value at a fixed offset.
 */
#include "net/mapserverrequests.h"

#include "net/packetwriter.h"

std::vector<std::uint8_t> BuildMapServerLogin(std::uint32_t accountId, std::uint32_t characterId,
    std::uint32_t loginCode1, std::uint32_t clientTimeMs, std::uint8_t sex)
{
    // The fields leave no gap: four 32-bit values take bytes 2 to 17 and the sex takes byte 18,
    // the last of 19.
    CPacketWriter packet(0x0436, 19);
    packet.U32(2, accountId);
    packet.U32(6, characterId);
    packet.U32(10, loginCode1);
    packet.U32(14, clientTimeMs);
    packet.U8(18, sex);
    return packet.Take();
}
