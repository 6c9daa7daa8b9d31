/*
 * Lays out requests to the character server as byte vectors and leaves the sending to the caller.
 * A builder opens a CPacketWriter with the packet's id and total size, writes its fields, if any,
 * at fixed offsets behind the 2-byte id, and takes the bytes out. Nothing is kept between calls.
 * Offsets and total size belong together, so a change to one field's width moves the fields behind
 * it and the total.
 */
#include "net/charserverrequests.h"

#include <algorithm>

#include "net/packetwriter.h"
#include "state/characterrecord.h"

std::vector<std::uint8_t> BuildCharServerLogin(
    std::uint32_t accountId, std::uint32_t loginCode1, std::uint32_t loginCode2, std::uint8_t accountSex)
{
    CPacketWriter packet(0x0065, 17);
    packet.U32(2, accountId);
    packet.U32(6, loginCode1);
    packet.U32(10, loginCode2);
    // Offsets 14 and 15 are not written and stay zero.
    packet.U8(16, accountSex);
    return packet.Take();
}

std::vector<std::uint8_t> BuildSelectCharacter(std::uint8_t slot)
{
    CPacketWriter packet(0x0066, 3);
    packet.U8(2, slot);
    return packet.Take();
}

std::vector<std::uint8_t> BuildCreateCharacter(const SCharacterRecord& record)
{
    using R = SCharacterRecord;
    CPacketWriter packet(0x0A39, 36);
    // The whole 24-byte name field is copied, including whatever lies behind the name's ending
    // zero.
    packet.Bytes(2, std::span(record.bytes).subspan(R::kName, R::kNameBytes), R::kNameBytes);
    packet.U8(26, record.Get<std::uint8_t>(R::kSlot));
    packet.U16(27, record.Get<std::uint16_t>(R::kLook8));
    packet.U16(29, record.Get<std::uint16_t>(R::kLook1));
    // The widening goes through a signed type, so a job of -1 is sent as 0xFFFFFFFF and not as
    // 0x0000FFFF.
    packet.U32(31, static_cast<std::uint32_t>(std::int32_t { record.Get<std::int16_t>(R::kJob) }));
    packet.U8(35, record.Get<std::uint8_t>(R::kSex));
    return packet.Take();
}

std::vector<std::uint8_t> BuildDeleteCharacter(
    int serviceType, std::uint32_t characterId, std::string_view deletionText)
{
    // Without a zero, find gives npos and substr keeps the whole text. The cut comes before the
    // length test, so only bytes in front of the zero count towards it.
    deletionText = deletionText.substr(0, deletionText.find('\0'));
    if (serviceType == 0 && deletionText.size() <= 5) {
        deletionText = {};
    }
    if (serviceType == 1 || serviceType == 10 || serviceType == 12) {
        CPacketWriter packet(0x01FB, 56);
        packet.U32(2, characterId);
        packet.Text(6, deletionText, 49);
        return packet.Take();
    }
    CPacketWriter packet(0x0829, 12);
    packet.U32(2, characterId);
    packet.Text(6, deletionText, 6);
    return packet.Take();
}

std::vector<std::uint8_t> BuildMapStateChoice(std::uint8_t slot, std::uint8_t mapStateIndex)
{
    CPacketWriter packet(0x0841, 4);
    packet.U8(2, slot);
    packet.U8(3, mapStateIndex);
    return packet.Take();
}

std::vector<std::uint8_t> BuildCharacterPageRequest()
{
    // The id is the whole packet; no page number is sent.
    return CPacketWriter(0x09A1, 2).Take();
}

std::vector<std::uint8_t> BuildCodeAnswer(std::uint32_t requestValue, std::string_view code)
{
    CPacketWriter packet(0x09A3, 14);
    // This packet carries its own total length at offset 2: 2 + 2 + 4 + 6 = 14. It has to change
    // together with the size given to the writer.
    packet.U16(2, 14);
    packet.U32(4, requestValue);
    packet.Text(8, code, 6);
    return packet.Take();
}

std::vector<std::uint8_t> BuildRenameConfirm(std::uint32_t renameCharacterId)
{
    CPacketWriter packet(0x028F, 6);
    packet.U32(2, renameCharacterId);
    return packet.Take();
}

std::vector<std::uint8_t> BuildRenameRequest(std::uint32_t characterId, std::string_view newName)
{
    CPacketWriter packet(0x08FC, 30);
    packet.U32(2, characterId);
    packet.Text(6, newName.substr(0, SCharacterRecord::kNameBytes - 1), SCharacterRecord::kNameBytes);
    return packet.Take();
}

std::vector<std::uint8_t> BuildKeepCharacters(std::uint32_t accountId, std::span<const std::uint32_t> ids)
{
    constexpr std::size_t kMaxIds = 9;
    // Cutting the list first keeps the count at offset 6 in step with the ids written. The ninth
    // id lies at 10 + 4 * 8 = 42 and ends exactly at byte 46.
    ids = ids.first(std::min(ids.size(), kMaxIds));
    CPacketWriter packet(0x028C, 46);
    packet.U32(2, accountId);
    packet.U32(6, std::uint32_t(ids.size()));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        packet.U32(10 + 4 * i, ids[i]);
    }
    return packet.Take();
}

std::vector<std::uint8_t> BuildKeepAlive(std::uint32_t accountId)
{
    CPacketWriter packet(0x0187, 6);
    packet.U32(2, accountId);
    return packet.Take();
}

std::vector<std::uint8_t> BuildDeleteReservation(std::uint32_t characterId)
{
    CPacketWriter packet(0x0827, 6);
    packet.U32(2, characterId);
    return packet.Take();
}

std::vector<std::uint8_t> BuildDeleteReservationCancel(std::uint32_t characterId)
{
    CPacketWriter packet(0x082B, 6);
    packet.U32(2, characterId);
    return packet.Take();
}

std::vector<std::uint8_t> BuildSecondPasswordRequest(std::uint32_t accountId)
{
    CPacketWriter packet(0x08C5, 6);
    packet.U32(2, accountId);
    return packet.Take();
}

std::vector<std::uint8_t> BuildMoveCharacterSlot(
    std::uint16_t sourceSlot, std::uint16_t targetSlot, std::uint16_t movesLeft)
{
    CPacketWriter packet(0x08D4, 8);
    packet.U16(2, sourceSlot);
    packet.U16(4, targetSlot);
    // The number is sent as given; the move being asked for is not subtracted here.
    packet.U16(6, movesLeft);
    return packet.Take();
}
