/*
 * Builds login server replies byte by byte and checks what the reader functions make of them. The
 * helpers put a packet together from an id and length, an accept head and server records, and the
 * tests compare the parsed structures with literal values. Many packets are cut short, overlong or
 * filled without a terminator, because the readers are expected to answer with zeros, empty texts
 * or shorter lists and not to fail. Most tables carry a row name or print the packet id, so a
 * failure points at its packet.
 */
#include "net/loginreplies.h"
#include "net/replycode.h"
#include "nlib/bytewriter.h"

#include "support/bytewriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using LoginReplyBytes = std::vector<std::uint8_t>;

// A variable packet: the id, its total length, then `body`.
LoginReplyBytes LoginReplyPacket(std::uint16_t id, const LoginReplyBytes& body)
{
    // The length counts the 4 bytes of id and length as well, so a body of 5 bytes gives 9. It is
    // 16 bits wide, which limits a body to 65531 bytes.
    LoginReplyBytes packet = ByteWriter().U16(id).U16(static_cast<std::uint16_t>(4 + body.size())).Data();
    packet.insert(packet.end(), body.begin(), body.end());
    return packet;
}

// The accept head behind the id and length: codes, account id, address, time and sex.
LoginReplyBytes LoginReplyAcceptHead(std::uint8_t sex)
{
    // The head is 43 bytes: three 32-bit values, 4 address bytes, 26 of time text and 1 for the
    // sex. With id and length that makes the 47 used by a row below. The codes and the account id
    // all differ, so swapped fields would show.
    return ByteWriter()
        .U32(0xC0DE0001)
        .U32(2000001)
        .U32(0xC0DE0002)
        .U8(192)
        .U8(168)
        .U8(0)
        .U8(7)
        .Bytes(std::string(26, 'T')) // an unterminated time text
        .U8(sex)
        .Data();
}

LoginReplyBytes LoginReplyServerRecords(std::size_t count)
{
    NByteWriter writer;
    for (std::size_t i = 0; i < count; ++i) {
        SServerRecord record;
        record.ip = { 10, 0, 0, static_cast<std::uint8_t>(i) };
        record.port = static_cast<std::uint16_t>(6900 + i);
        record.name = "server" + std::to_string(i);
        record.Write(writer);
    }
    return writer.Take();
}

LoginReplyBytes LoginReplyJoin(std::initializer_list<LoginReplyBytes> parts)
{
    LoginReplyBytes joined;
    for (const LoginReplyBytes& part : parts) {
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}

TEST(LoginReplies, AcceptReadsTheHeadAndNormalisesTheSex)
{
    // One record written field by field: a port of 40000 arrives as the signed value -25536.
    const LoginReplyBytes record = ByteWriter()
                                       .U8(127)
                                       .U8(0)
                                       .U8(0)
                                       .U8(1)
                                       .I16(-25536)
                                       .Bytes(std::string(20, 'N')) // an unterminated name
                                       .U16(2)
                                       .U16(3)
                                       .U16(1)
                                       .Fixed("localhost:6121", 128)
                                       .Data();
    // Bytes 11 and 10 must read as 1 and 0, the same as plain 1 and 0. The whole packet is parsed
    // again for each value, so the other fields are shown not to depend on it.
    for (const auto& [sexByte, sex] : { std::pair { 11, 1 }, { 1, 1 }, { 10, 0 }, { 0, 0 } }) {
        const SLoginAccepted accepted = ReadLoginAccepted(LoginReplyPacket(
            0x0AC9, LoginReplyJoin({ LoginReplyAcceptHead(static_cast<std::uint8_t>(sexByte)), record })));
        EXPECT_EQ(accepted.sex, sex) << sexByte;
        EXPECT_EQ(accepted.loginCode1, 0xC0DE0001u);
        EXPECT_EQ(accepted.accountId, 2000001u);
        EXPECT_EQ(accepted.loginCode2, 0xC0DE0002u);
        // Looks at the bytes as they lie in memory, which gives the same answer on any host byte
        // order.
        const auto* address = reinterpret_cast<const std::uint8_t*>(&accepted.lastLoginAddress);
        EXPECT_EQ(LoginReplyBytes(address, address + 4), (LoginReplyBytes { 192, 168, 0, 7 }))
            << "kept in network order";
        EXPECT_EQ(accepted.lastLoginTime, std::string(26, 'T'));
        EXPECT_FALSE(accepted.hasWebToken);
        // A fatal check, since servers[0] is read below.
        ASSERT_TRUE(accepted.hasServerList);
        ASSERT_EQ(accepted.servers.size(), 1u);
        const SServerRecord& server = accepted.servers[0];
        EXPECT_EQ(server.port, 40000);
        // With no zero in the 20 bytes, the name has to stop at its field width and not run on
        // into the next field.
        EXPECT_EQ(server.name, std::string(20, 'N'));
        EXPECT_EQ(server.loadLevel, 2);
        EXPECT_EQ(server.kind, 3);
        EXPECT_EQ(server.newFlag, 1);
        // The numeric address and the address text are separate: ipText comes from the four bytes
        // and addressText from the 128-byte field. The port stays 40000 and is not replaced by the
        // 6121 in the text.
        const SServerAddr target = server.ToServerAddr();
        EXPECT_STREQ(target.ipText, "127.0.0.1");
        EXPECT_EQ(target.port, 40000);
        EXPECT_STREQ(target.addressText, "localhost:6121");
    }
}

TEST(LoginReplies, AcceptVariantsAndListLengths)
{
    // The token is 16 bytes with no length in front. In 0x0AC4 it follows the common head, then
    // comes one flag byte, then the records, which therefore start at byte 64.
    const LoginReplyBytes webToken = ByteWriter().Bytes("0123456789abcdef").Data();
    const SLoginAccepted withToken = ReadLoginAccepted(LoginReplyPacket(0x0AC4,
        LoginReplyJoin({ LoginReplyAcceptHead(1), webToken, LoginReplyBytes { 1 }, LoginReplyServerRecords(2) })));
    ASSERT_TRUE(withToken.hasWebToken);
    EXPECT_EQ(LoginReplyBytes(withToken.webToken.View().begin(), withToken.webToken.View().end()), webToken);
    EXPECT_EQ(withToken.snsFlag, 1);
    ASSERT_EQ(withToken.servers.size(), 2u);
    EXPECT_EQ(withToken.servers[1].name, "server1");
    EXPECT_EQ(withToken.servers[1].port, 6901);

    struct Row {
        const char* name;
        LoginReplyBytes packet;
        bool hasList;
        std::size_t servers;
    };
    // A record takes 160 bytes. The list stops at 100 records even when 120 arrive, and a tail of
    // 100 bytes is too short for another record and is dropped. A 0x0AC4 packet of 47 bytes ends
    // before its 64-byte head does, yet still reports a list, an empty one. For 0x0B07 the three
    // records are ignored and no list is reported.
    const Row rows[] = {
        { "0x0AC9 of length 47", LoginReplyPacket(0x0AC9, LoginReplyAcceptHead(0)), true, 0 },
        { "120 records",
            LoginReplyPacket(0x0AC9, LoginReplyJoin({ LoginReplyAcceptHead(0), LoginReplyServerRecords(120) })), true,
            100 },
        { "a partial record",
            LoginReplyPacket(0x0AC9,
                LoginReplyJoin({ LoginReplyAcceptHead(0), LoginReplyServerRecords(1), LoginReplyBytes(100, 0x55) })),
            true, 1 },
        { "0x0AC4 shorter than its head", LoginReplyPacket(0x0AC4, LoginReplyAcceptHead(0)), true, 0 },
        { "0x0B07", LoginReplyPacket(0x0B07, LoginReplyJoin({ LoginReplyAcceptHead(0), LoginReplyServerRecords(3) })),
            false, 0 },
    };
    for (const Row& row : rows) {
        const SLoginAccepted accepted = ReadLoginAccepted(row.packet);
        EXPECT_EQ(accepted.hasServerList, row.hasList) << row.name;
        EXPECT_EQ(accepted.servers.size(), row.servers) << row.name;
        // The account id lies in the common head, so it must survive whatever happens to the list
        // behind it.
        EXPECT_EQ(accepted.accountId, 2000001u) << row.name;
    }

    // A packet cut inside its head reads the missing fields as zeros.
    const LoginReplyBytes cut = ByteWriter().U16(0x0AC9).U16(10).U32(0xC0DE0001).U16(0x0101).Data();
    const SLoginAccepted shortAccept = ReadLoginAccepted(cut);
    EXPECT_EQ(shortAccept.loginCode1, 0xC0DE0001u);
    // Only two of the four bytes are present, 01 01; a half read would give 257.
    EXPECT_EQ(shortAccept.accountId, 0u) << "a field cut by the end is zero, not half read";
    EXPECT_EQ(shortAccept.lastLoginTime, "");
    EXPECT_TRUE(shortAccept.servers.empty());
}

TEST(LoginReplies, RefusalsReadTheirCodeAndTextByFieldLength)
{
    // Fills the 20-byte text field completely, so the rows show whether the last byte is kept.
    const std::string text20(20, 'r');
    struct Row {
        const char* name;
        LoginReplyBytes packet;
        std::int32_t code;
        std::string text;
        bool restriction;
        std::uint32_t seconds;
    };
    // For 0x006A and 0x083E the text loses its 20th byte and has 19 characters, while 0x0B02 keeps
    // all 20. The code is one byte in 0x006A and 0x09A5 but 32 bits in 0x083E and 0x0B02, and
    // 0x09A5 carries seconds in place of a text. A text field cut by the packet end yields what is
    // there, "ab".
    const Row rows[] = {
        { "0x006A", ByteWriter().U16(0x006A).U8(6).Bytes(text20).Data(), 6, std::string(19, 'r'), false, 0 },
        { "0x083E", ByteWriter().U16(0x083E).U32(5011).Bytes(text20).Data(), 5011, std::string(19, 'r'), false, 0 },
        { "0x0B02", ByteWriter().U16(0x0B02).U32(5300).Bytes(text20).Data(), 5300, text20, false, 0 },
        { "0x0B02 terminated", ByteWriter().U16(0x0B02).U32(1).Fixed("2026-01-01", 20).Data(), 1, "2026-01-01", false,
            0 },
        { "0x09A5", ByteWriter().U16(0x09A5).U8(36).U32(3725).Data(), 36, "", true, 3725 },
        { "0x006A cut", ByteWriter().U16(0x006A).U8(1).Bytes("ab").Data(), 1, "ab", false, 0 },
    };
    for (const Row& row : rows) {
        const SLoginRefusal refusal = ReadLoginRefusal(row.packet);
        EXPECT_EQ(refusal.code, row.code) << row.name;
        EXPECT_EQ(refusal.text, row.text) << row.name;
        EXPECT_EQ(refusal.hasRestriction, row.restriction) << row.name;
        EXPECT_EQ(refusal.restrictionSeconds, row.seconds) << row.name;
    }
}

TEST(LoginReplies, OneTimePasswordResultKeepsTheTokenAsBytes)
{
    // The explicit length of 3 is needed because a plain literal would end at the embedded zero.
    const LoginReplyBytes token = ByteWriter().Bytes(std::string_view("t\0k", 3)).Data();
    // In 0x0AD1 the token starts right after the 32-bit result and runs to the end of the packet.
    const SOtpLoginResult plain
        = ReadOtpLoginResult(LoginReplyPacket(0x0AD1, LoginReplyJoin({ ByteWriter().U32(0).Data(), token })));
    EXPECT_EQ(plain.result, 0);
    EXPECT_FALSE(plain.hasText);
    EXPECT_EQ(LoginReplyBytes(plain.token.View().begin(), plain.token.View().end()), token)
        << "a zero inside the token is kept";

    // 0x0AE3 has a 20-byte text between result and token, so the 600 filler bytes are all token.
    const SOtpLoginResult withText = ReadOtpLoginResult(LoginReplyPacket(
        0x0AE3, LoginReplyJoin({ ByteWriter().U32(900).Fixed("notice", 20).Data(), LoginReplyBytes(600, 0x7A) })));
    EXPECT_EQ(withText.result, 900);
    EXPECT_TRUE(withText.hasText);
    EXPECT_EQ(withText.text, "notice");
    EXPECT_EQ(withText.token.length, kMaxLoginTokenBytes) << "the token is cut at 500 bytes";

    // The packet is 12 bytes long and stops 4 bytes into the 20-byte text. Those 4 become the
    // text, and nothing is left for the token.
    const SOtpLoginResult cut = ReadOtpLoginResult(ByteWriter().U16(0x0AE3).U16(12).U32(400).U32(0x41414141).Data());
    EXPECT_EQ(cut.result, 400);
    EXPECT_EQ(cut.text, "AAAA");
    EXPECT_TRUE(cut.token.IsEmpty());
}

TEST(LoginReplies, SmallAccountAnswers)
{
    // Held in a named variable because a span owns no bytes and must not outlive the storage it
    // views.
    const LoginReplyBytes key = LoginReplyPacket(0x01DC, LoginReplyBytes { 1, 2, 3, 4, 5 });
    const std::span<const std::uint8_t> challenge = ReadPasswordKey(key);
    EXPECT_EQ(LoginReplyBytes(challenge.begin(), challenge.end()), (LoginReplyBytes { 1, 2, 3, 4, 5 }));
    EXPECT_TRUE(ReadPasswordKey(LoginReplyPacket(0x01DC, {})).empty());
    // Here the packet ends before its length field, which gives an empty key just as an empty body
    // does.
    EXPECT_TRUE(ReadPasswordKey(LoginReplyBytes { 0xDC, 0x01 }).empty());

    // The first value has its top bit set to show that it stays unsigned. The 8 zeros behind the
    // two values are not checked.
    const SBillingInfo billing = ReadBillingInfo(ByteWriter().U16(0x01B5).U32(0xFFFFFFFE).U32(90).Zeros(8).Data());
    EXPECT_EQ(billing.first, 0xFFFFFFFEu);
    EXPECT_EQ(billing.second, 90u);

    EXPECT_EQ(ReadServerNotice(LoginReplyPacket(0x01F1, ByteWriter().Bytes("hello").Data())), "hello")
        << "an unterminated text ends with the packet";
    // A zero ends the text early: of the 8 bytes only "hi" is returned, without the padding.
    EXPECT_EQ(ReadServerNotice(LoginReplyPacket(0x01F1, ByteWriter().Fixed("hi", 8).Data())), "hi");
    // The third byte is only half of the length field, so there is no text to read.
    EXPECT_EQ(ReadServerNotice(LoginReplyBytes { 0xF1, 0x01, 4 }), "");
}

TEST(LoginReplies, ReplyCodeByIdAndWidth)
{
    struct Row {
        LoginReplyBytes packet;
        std::int32_t code;
    };
    // The id decides the width and place of the code. One-byte and 16-bit codes are read unsigned,
    // so 200 and 0xFFFF stay positive, whereas the 32-bit 0xFFFFFFFF comes out as -1. In 0x08D5
    // the code sits behind another 16-bit value, so the answer is 1 and not 8. An id the function
    // does not know, a cut value and a packet too short for an id each give 0.
    const Row rows[] = {
        { ByteWriter().U16(0x0081).U8(200).Data(), 200 },
        { ByteWriter().U16(0x006C).U8(111).Data(), 111 },
        { ByteWriter().U16(0x006E).U8(12).Data(), 12 },
        { ByteWriter().U16(0x0070).U8(2).Data(), 2 },
        { ByteWriter().U16(0x02CA).U8(5).Data(), 5 },
        { ByteWriter().U16(0x0ACA).U8(7).Data(), 7 },
        { ByteWriter().U16(0x028E).U16(0xFFFF).Data(), 0xFFFF },
        { ByteWriter().U16(0x0290).U16(10).Data(), 10 },
        { ByteWriter().U16(0x08C6).U16(1).Data(), 1 },
        { ByteWriter().U16(0x0B18).U16(100).Data(), 100 },
        { ByteWriter().U16(0x08D5).U16(8).U16(1).Data(), 1 },
        { ByteWriter().U16(0x08FD).I32(9).Data(), 9 },
        { ByteWriter().U16(0x09A2).U32(0xFFFFFFFF).Data(), -1 },
        { ByteWriter().U16(0x0ADE).I32(90).Data(), 90 },
        { ByteWriter().U16(0x0ADE).U16(90).Data(), 0 }, // cut inside the value
        { ByteWriter().U16(0x1234).U32(5).Data(), 0 },
        { LoginReplyBytes { 0x81 }, 0 },
    };
    for (const Row& row : rows) {
        // The failure message rebuilds the id with its low byte first, 81 00 giving 0x81. The size
        // test keeps the one-byte row from reading past its end.
        EXPECT_EQ(ReadReplyCode(row.packet), row.code)
            << std::hex << (row.packet.size() > 1 ? row.packet[1] << 8 | row.packet[0] : 0);
    }
}

} // namespace
