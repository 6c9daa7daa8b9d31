/*
 * Builds the packets the login sends and returns them as bytes; sending is left to the caller. The
 * digest login takes two of them: BuildPasswordKeyRequest asks for a challenge, and
 * BuildDigestLogin answers with a hash over it and the password. BuildPlainLogin and BuildOtpLogin
 * return no packet when the password field cannot be enciphered, so callers must check before
 * sending.
 */
#include "net/loginrequests.h"

#include "net/challengedigest.h"
#include "net/loginpasswordcipher.h"
#include "net/packetwriter.h"
#include "nlib/secretbytes.h"

#include <algorithm>
#include <array>

namespace {

// Without a zero in the text, find returns npos and substr keeps all of it. The span borrows the
// caller's characters and must not outlive them.
std::span<const std::uint8_t> TextBytes(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// A zero-filled field holding the first bytes of a text (up to its first zero) that fit.
template <std::size_t N> SSecretBytes<N> SecretField(std::string_view text)
{
    SSecretBytes<N> field;
    field.Assign(TextBytes(text));
    return field;
}

// The id, the client version and the 24-byte account name that open the digest logins.
void WriteLoginHead(CPacketWriter& packet, const SLoginIdentity& identity)
{
    packet.U32(2, identity.clientVersion);
    packet.Text(6, identity.accountName, kLoginFieldBytes);
}

} // namespace

std::optional<std::vector<std::uint8_t>> BuildPlainLogin(const SLoginIdentity& identity, int serviceType)
{
    const SSecretBytes<kLoginFieldBytes> plain = SecretField<kLoginFieldBytes>(identity.password);
    SSecretBytes<kLoginFieldBytes> sent;
    // The ciphers write straight into the bytes without Assign, so the length is set by hand.
    sent.length = kLoginFieldBytes;
    bool enciphered = true;
    switch (serviceType) {
    case 4:
        enciphered = EncryptLoginPassword24(plain.bytes, sent.bytes);
        break;
    case 7:
        enciphered = EncryptLoginPasswordAES(plain.bytes, sent.bytes, kLoginFieldBytes);
        break;
    default:
        // These service types need no cipher key, so for them the build cannot come back empty.
        sent = plain;
        break;
    }
    if (!enciphered) {
        return std::nullopt;
    }
    // The name ends at 6 + 24 = 30, the password at 54, and the client type is the last of the 55
    // bytes.
    CPacketWriter packet(0x0064, 55);
    packet.U32(2, identity.clientVersion);
    packet.Text(6, identity.accountName, kLoginFieldBytes);
    packet.Bytes(30, sent.bytes, kLoginFieldBytes);
    packet.U8(54, identity.clientType);
    return packet.Take();
}

std::vector<std::uint8_t> BuildTokenLogin(const SLoginIdentity& identity, std::string_view hardwareAddressText,
    std::string_view localIpv4Text, std::span<const std::uint8_t> token)
{
    constexpr std::size_t kHeadBytes = 92;
    // The token goes up to its first zero byte.
    const std::size_t tokenBytes = static_cast<std::size_t>(std::find(token.begin(), token.end(), 0) - token.begin());
    const std::span<const std::uint8_t> sentToken = token.first(std::min(tokenBytes, kMaxLoginTokenBytes));
    CPacketWriter packet(0x0825, kHeadBytes + sentToken.size());
    // The length field counts the head as well: a 100-byte token gives 192. With the token cut at
    // 500 bytes the total stays at 592 or less and fits 16 bits.
    packet.U16(2, static_cast<std::uint16_t>(kHeadBytes + sentToken.size()));
    packet.U32(4, identity.clientVersion);
    packet.U8(8, identity.clientType);
    packet.Text(9, identity.accountName, kTokenLoginNameBytes);
    // 17 characters hold six hex pairs with separators, and 15 hold the longest dotted IPv4 text.
    // They end at 77 and 92, right where the token begins.
    packet.Text(60, hardwareAddressText, 17);
    packet.Text(77, localIpv4Text, 15);
    packet.Bytes(kHeadBytes, sentToken, sentToken.size());
    return packet.Take();
}

std::vector<std::uint8_t> BuildPasswordKeyRequest()
{
    return CPacketWriter(0x01DB, 2).Take();
}

std::vector<std::uint8_t> BuildDigestLogin(const SLoginIdentity& identity, int serviceType,
    std::span<const std::uint8_t> challenge, bool passwordFirst, int connectionIndex, bool pcOnCommandLine)
{
    CMD5::Digest digest = ComputeChallengeDigest(challenge, TextBytes(identity.password), passwordFirst);
    // The three digest packets share everything up to byte 47 and differ in id and length: the
    // 16-byte digest runs from 30 to 46, then comes the client type.
    auto build = [&](std::uint16_t id, std::size_t length) {
        CPacketWriter packet(id, length);
        WriteLoginHead(packet, identity);
        packet.Bytes(30, digest, digest.size());
        packet.U8(46, identity.clientType);
        return packet;
    };
    std::vector<std::uint8_t> bytes;
    if (serviceType == 5) {
        CPacketWriter packet = build(0x01FA, 48);
        // Connection index 3 is sent as 13 with the command-line flag and as 3 without it.
        packet.U8(47, static_cast<std::uint8_t>(connectionIndex + (pcOnCommandLine ? 10 : 0)));
        bytes = packet.Take();
    } else if (serviceType == 2) {
        bytes = build(0x027C, 60).Take();
    } else {
        bytes = build(0x01DD, 47).Take();
    }
    // The packet has its own copy by now, so the local one, derived from the password, is cleared.
    WipeSecret(digest);
    return bytes;
}

std::vector<std::uint8_t> BuildLoginQuestionYes()
{
    CPacketWriter packet(0x01BF, 3);
    packet.U8(2, 1);
    return packet.Take();
}

std::optional<std::vector<std::uint8_t>> BuildOtpLogin(
    std::string_view accountName, std::string_view password, std::string_view accountKind)
{
    const SSecretBytes<32> plain = SecretField<32>(password);
    SSecretBytes<32> enciphered;
    if (!EncryptLoginPassword32(plain.bytes, enciphered.bytes)) {
        return std::nullopt;
    }
    CPacketWriter packet(0x0ACF, 68);
    packet.Text(2, "0011", 4);
    packet.Text(6, accountName, 24);
    // The name ends at 30 and the field starts at 31, so byte 30 is not written here; neither is
    // byte 67, after the account kind.
    packet.Bytes(31, enciphered.bytes, 32);
    packet.Text(63, accountKind, 4);
    return packet.Take();
}

std::vector<std::uint8_t> BuildOneTimeCode(std::string_view code)
{
    CPacketWriter packet(0x0AD0, 11);
    // The code has all the bytes after the id: 2 + 9 = 11.
    packet.Text(2, code, 9);
    return packet.Take();
}
