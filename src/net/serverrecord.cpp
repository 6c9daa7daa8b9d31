/*
 * Converts a server record between its wire bytes and its fields, and derives the address forms
 * the login uses. Read and Write each spell out the layout on their own, so a change to one must
 * be matched in the other.
 */
#include "net/serverrecord.h"

#include "net/packetfields.h"
#include "nlib/bytereader.h"
#include "nlib/bytewriter.h"

#include <algorithm>
#include <cstring>

SServerRecord SServerRecord::Read(NByteReader& reader)
{
    // A record cut by the end keeps its fields at their offsets: the missing bytes are zeros.
    std::array<std::uint8_t, kSize> raw {};
    const std::size_t available = std::min(reader.Remaining(), kSize);
    reader.ReadBytes(raw.data(), available);
    if (available < kSize) {
        // The remaining bytes are already taken, so this skip asks for more than is left.
        reader.Skip(kSize);
    }
    const CPacketFields fields(raw);
    SServerRecord record;
    for (std::size_t i = 0; i < record.ip.size(); ++i) {
        record.ip[i] = fields.U8(i);
    }
    record.port = fields.U16(4);
    record.name = fields.Text(6, kNameBytes);
    record.loadLevel = fields.U16(26);
    record.kind = fields.U16(28);
    record.newFlag = fields.U16(30);
    record.addressText = fields.Text(32, kAddressTextBytes);
    return record;
}

void SServerRecord::Write(NByteWriter& writer) const
{
    // The order of these calls is the layout: 4 + 2 + 20 + 2 + 2 + 2 + 128 = 160 bytes.
    writer.Bytes(ip);
    writer.U16(port);
    writer.FixedText(name, kNameBytes);
    writer.U16(loadLevel);
    writer.U16(kind);
    writer.U16(newFlag);
    writer.FixedText(addressText, kAddressTextBytes);
}

std::string SServerRecord::IpText() const
{
    return MakeServerAddr(ip, port, {}).ipText;
}

std::uint32_t SServerRecord::AddressNetworkOrder() const
{
    std::uint32_t address = 0;
    std::memcpy(&address, ip.data(), sizeof(address));
    return address;
}

SServerAddr SServerRecord::ToServerAddr() const
{
    return MakeServerAddr(ip, port, addressText);
}
