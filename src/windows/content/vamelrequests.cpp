/*
 * Packs the mail windows' requests into fixed-length packets and passes them to
 * SendWindowTablePacket, whose result is returned. Fields start at offset 2. Where a packet id or
 * a name is given, it is checked first, so false can mean a refused argument as well as a failed
 * send.
 */
#include "windows/content/vamelrequests.h"

#include "net/packetwriter.h"
#include "state/vamelsystemmgr.h"
#include "windows/windowsupport.h"

namespace {

// CPacketWriter writes at most 32 bits at a time; mail ids are signed 64-bit, low word first.
void WriteI64(CPacketWriter& packet, std::size_t offset, std::int64_t value)
{
    // Going through unsigned keeps the bit pattern of negative ids: -1 writes 0xFFFFFFFF twice,
    // and 0x100000002 writes 2, then 1.
    const auto bits = static_cast<std::uint64_t>(value);
    packet.U32(offset, static_cast<std::uint32_t>(bits));
    packet.U32(offset + 4, static_cast<std::uint32_t>(bits >> 32));
}

} // namespace

bool SendMailOpenRequest(const CVamelSystemMgr& mail, std::uint16_t id)
{
    if (id != kMailOpenPacket && id != kMailRefreshPacket) {
        return false;
    }
    return SendWindowTablePacket(id, 26, [&](CPacketWriter& packet) {
        // Three ids of 8 bytes after offset 2 make up the length of 26.
        WriteI64(packet, 2, mail.SmallestMailId(0));
        WriteI64(packet, 10, mail.SmallestMailId(2));
        WriteI64(packet, 18, mail.SmallestMailId(1));
    });
}

bool SendMailCloseRequest()
{
    return SendWindowTablePacket(kMailClosePacket, 2, [](CPacketWriter&) {});
}

bool SendMailTakeRequest(std::uint16_t id, std::int64_t mailId, std::uint8_t tab)
{
    if (id != kMailTakeMoneyPacket && id != kMailTakeItemsPacket) {
        return false;
    }
    return SendWindowTablePacket(id, 11, [&](CPacketWriter& packet) {
        WriteI64(packet, 2, mailId);
        packet.U8(10, tab);
    });
}

bool SendMailReceiverCheck(std::string_view nameCp949)
{
    // At most 23 bytes pass, which leaves the last byte of the field for the zero.
    if (nameCp949.size() >= kMailReceiverFieldBytes || nameCp949.find('\0') != std::string_view::npos) {
        return false;
    }
    return SendWindowTablePacket(kMailCheckReceiverPacket, 2 + kMailReceiverFieldBytes,
        [&](CPacketWriter& packet) { packet.Text(2, nameCp949, kMailReceiverFieldBytes); });
}
