/*
 * Decodes the login servers' answers into plain structs, reading every field at a fixed offset
 * through CPacketFields. Where one reader serves several packets, the packet id decides the
 * layout, and an id it does not know leaves the remaining members at their defaults.
 */
#include "net/loginreplies.h"

#include "net/packetfields.h"
#include "nlib/bytereader.h"

#include <algorithm>

namespace {

constexpr std::size_t kAcceptHeadBytes = 47;
// The web token takes 16 bytes from 47 and the flag byte sits at 63, so the records start at 64.
constexpr std::size_t kAcceptWithTokenHeadBytes = 64;

std::vector<SServerRecord> ReadServerRecords(std::span<const std::uint8_t> records)
{
    // The division drops an incomplete record at the end: bytes for two and a half records count
    // as 2. The cap holds however long the packet is.
    const std::size_t count = std::min(records.size() / SServerRecord::kSize, SServerRecord::kMaxRecords);
    NByteReader reader(records);
    std::vector<SServerRecord> servers;
    servers.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        servers.push_back(SServerRecord::Read(reader));
    }
    return servers;
}

} // namespace

std::span<const std::uint8_t> ReadPasswordKey(std::span<const std::uint8_t> packet)
{
    return CPacketFields(packet).Tail(4);
}

SLoginAccepted ReadLoginAccepted(std::span<const std::uint8_t> packet)
{
    const CPacketFields fields(packet);
    SLoginAccepted accepted;
    accepted.loginCode1 = fields.U32(4);
    accepted.accountId = fields.U32(8);
    accepted.loginCode2 = fields.U32(12);
    const std::span<const std::uint8_t> address = fields.Field(16, 4);
    // Copied as bytes, not read as a number, so the packet's byte order is kept on any machine.
    std::copy(address.begin(), address.end(), reinterpret_cast<std::uint8_t*>(&accepted.lastLoginAddress));
    accepted.lastLoginTime = fields.Text(20, 26);
    const std::uint8_t sex = fields.U8(46);
    // A byte of 11 and a byte of 1 both give 1; the added ten is not passed on.
    accepted.sex = sex >= 10 ? static_cast<std::uint8_t>(sex - 10) : sex;
    switch (fields.Id()) {
    case 0x0AC4:
        accepted.hasWebToken = true;
        accepted.webToken.Assign(fields.Field(47, SWebToken::kCapacity));
        accepted.snsFlag = fields.U8(63);
        accepted.hasServerList = true;
        accepted.servers = ReadServerRecords(fields.Tail(kAcceptWithTokenHeadBytes));
        break;
    case 0x0AC9:
        accepted.hasServerList = true;
        accepted.servers = ReadServerRecords(fields.Tail(kAcceptHeadBytes));
        break;
    default:
        break;
    }
    return accepted;
}

SLoginRefusal ReadLoginRefusal(std::span<const std::uint8_t> packet)
{
    const CPacketFields fields(packet);
    SLoginRefusal refusal;
    switch (fields.Id()) {
    case 0x006A:
        // The last byte of the 20-byte text is always taken as its end.
        refusal.code = fields.U8(2);
        refusal.text = fields.Text(3, 19);
        break;
    case 0x083E:
        // The code takes four bytes here, not one, which moves the text from 3 to 6.
        refusal.code = fields.I32(2);
        refusal.text = fields.Text(6, 19);
        break;
    case 0x0B02:
        refusal.code = fields.I32(2);
        refusal.text = fields.Text(6, 20);
        break;
    case 0x09A5:
        refusal.code = fields.U8(2);
        refusal.hasRestriction = true;
        refusal.restrictionSeconds = fields.U32(3);
        break;
    default:
        break;
    }
    return refusal;
}

SBillingInfo ReadBillingInfo(std::span<const std::uint8_t> packet)
{
    const CPacketFields fields(packet);
    return { fields.U32(2), fields.U32(6) };
}

std::string ReadServerNotice(std::span<const std::uint8_t> packet)
{
    const CPacketFields fields(packet);
    return fields.Text(4, fields.Tail(4).size());
}

SOtpLoginResult ReadOtpLoginResult(std::span<const std::uint8_t> packet)
{
    const CPacketFields fields(packet);
    SOtpLoginResult result;
    result.result = fields.I32(4);
    // The result ends at 4 + 4 = 8, where the token starts; in 0x0AE3 the 20-byte text comes
    // between and moves it to 28.
    std::size_t tokenOffset = 8;
    if (fields.Id() == 0x0AE3) {
        result.hasText = true;
        result.text = fields.Text(8, 20);
        tokenOffset = 28;
    }
    result.token.Assign(fields.Tail(tokenOffset));
    return result;
}
