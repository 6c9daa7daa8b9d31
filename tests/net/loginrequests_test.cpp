/*
 * Builds each kind of login packet and compares its bytes with a layout written out by ByteWriter,
 * or with slices cut at fixed offsets. The cipher keys are shared state: the LoginRequestKeys
 * fixture installs them before a test and clears them afterwards, so tests that encipher a
 * password must use it. Expected ciphertext comes from the same cipher functions the builders
 * should call, so these tests prove which cipher is chosen and where its output lands, not that
 * the cipher is correct.
 */
#include "net/clienttypebyte.h"
#include "net/localaddresstext.h"
#include "net/logincipherkeys.h"
#include "net/loginpasswordcipher.h"
#include "net/loginrequests.h"

#include "hexbytes.h"
#include "support/bytewriter.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using LoginReqBytes = std::vector<std::uint8_t>;

// Four different bytes, so a wrong byte order in the version field changes the packet.
constexpr std::uint32_t kLoginReqVersion = 0x01020304;

// The client type 0x11 differs from the neighbouring field values, which makes it easy to find: it
// ends the plain packet, sits at offset 46 of the digest packet and at offset 8 of the token
// packet.
SLoginIdentity LoginReqIdentity(std::string_view password = "pw")
{
    return { .clientVersion = kLoginReqVersion, .clientType = 0x11, .accountName = "user", .password = password };
}

// Copies the range without a bounds check, so offset plus length must not pass the end of the
// packet. Where a wrong size is possible, assert the size first.
LoginReqBytes LoginReqSlice(const LoginReqBytes& packet, std::size_t offset, std::size_t length)
{
    return { packet.begin() + offset, packet.begin() + offset + length };
}

class LoginRequestKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The main key becomes 1, 4, 7 up to 94 and the second 0x80 to 0x8F. No byte repeats
        // within a key, so using the wrong part of one changes the ciphertext.
        std::array<std::uint8_t, 32> main {};
        std::array<std::uint8_t, 16> second {};
        for (std::size_t i = 0; i < main.size(); ++i) {
            main[i] = static_cast<std::uint8_t>(3 * i + 1);
        }
        for (std::size_t i = 0; i < second.size(); ++i) {
            second[i] = static_cast<std::uint8_t>(0x80 + i);
        }
        SetLoginCipherKeys(main, second);
    }
    // Without this the keys would outlive the test and a later one could encipher by accident.
    // Some tests also clear the keys themselves, so this may run with none set.
    void TearDown() override { ClearLoginCipherKeys(); }
};

TEST(LoginRequests, PlainLoginSendsTheRawFieldsAndNoStaleTail)
{
    // The password field once held "longpassword"; "pw" and its zero were typed over it.
    const std::string field = std::string("pw\0ngpassword", 13) + std::string(51, '\0');
    // Service type 0 sends the password unenciphered. Comparing the whole packet shows that the
    // letters after the first zero, "ngpassword", are replaced by zeros.
    const std::optional<LoginReqBytes> packet = BuildPlainLogin(LoginReqIdentity(field), 0);
    ASSERT_TRUE(packet);
    const LoginReqBytes expected
        = ByteWriter().U16(0x0064).U32(kLoginReqVersion).Fixed("user", 24).Fixed("pw", 24).U8(0x11).Data();
    EXPECT_EQ(*packet, expected);

    // A 30-byte name and password fill their 24-byte fields without a terminator.
    const std::string longText(30, 'x');
    const SLoginIdentity identity {
        .clientVersion = 1, .clientType = 0, .accountName = longText, .password = longText
    };
    const LoginReqBytes full = *BuildPlainLogin(identity, 3);
    // Offset 6 follows the 2-byte id and the 4-byte version. The 48 bytes are the name and
    // password fields back to back, both full.
    EXPECT_EQ(LoginReqSlice(full, 6, 48), LoginReqBytes(48, 'x'));
    EXPECT_EQ(full.size(), 55u);
}

TEST_F(LoginRequestKeys, PlainLoginEnciphersForServiceTypesFourAndSeven)
{
    // The cipher takes the whole 24-byte field, so the expected input is "pw" followed by 22
    // zeros.
    std::array<std::uint8_t, 24> plain {};
    plain[0] = 'p';
    plain[1] = 'w';
    std::array<std::uint8_t, 24> expected24 {};
    ASSERT_TRUE(EncryptLoginPassword24(plain, expected24));
    const LoginReqBytes packet4 = *BuildPlainLogin(LoginReqIdentity(), 4);
    // The password starts at 30: 2 for the id, 4 for the version and 24 for the name.
    EXPECT_EQ(LoginReqSlice(packet4, 30, 24), LoginReqBytes(expected24.begin(), expected24.end()));

    std::array<std::uint8_t, 24> expectedAes {};
    ASSERT_TRUE(EncryptLoginPasswordAES(plain, expectedAes, 24));
    const LoginReqBytes packet7 = *BuildPlainLogin(LoginReqIdentity(), 7);
    EXPECT_EQ(LoginReqSlice(packet7, 30, 24), LoginReqBytes(expectedAes.begin(), expectedAes.end()));
    // If both ciphers gave the same bytes, the checks above could not tell whether types 4 and 7
    // were swapped.
    EXPECT_NE(expected24, expectedAes);

    ClearLoginCipherKeys();
    EXPECT_FALSE(BuildPlainLogin(LoginReqIdentity(), 4)) << "no key: the enciphered login fails, nothing is sent";
    EXPECT_FALSE(BuildPlainLogin(LoginReqIdentity(), 7));
    // Type 0 never touches the cipher, so it still builds a packet without keys.
    EXPECT_TRUE(BuildPlainLogin(LoginReqIdentity(), 0));
}

TEST(LoginRequests, TokenLoginCarriesTheAddressTextsAndTheTokenUpToItsFirstZero)
{
    const LoginReqBytes token { 0x41, 0x42, 0x00, 0x43 };
    const LoginReqBytes packet
        = BuildTokenLogin(LoginReqIdentity(), FormatHardwareAddressText(std::nullopt), "111.111.111.111", token);
    // The second field is the total length: 2 + 2 + 4 + 1 + 51 + 17 + 15 + 2 = 94. Only "AB" of
    // the token counts, because the zero ends it and 0x43 is dropped. A missing hardware address
    // is sent as the fixed text 11-22-33-44-55-66.
    const LoginReqBytes expected = ByteWriter()
                                       .U16(0x0825)
                                       .U16(94)
                                       .U32(kLoginReqVersion)
                                       .U8(0x11)
                                       .Fixed("user", 51)
                                       .Bytes("11-22-33-44-55-66")
                                       .Bytes("111.111.111.111")
                                       .Bytes("AB")
                                       .Data();
    EXPECT_EQ(packet, expected);

    // A 60-byte name is cut at 50 and ended by a zero; a 600-byte token is cut at 500.
    const std::string longName(60, 'n');
    const SLoginIdentity identity { .clientVersion = 0, .clientType = 0, .accountName = longName, .password = {} };
    const LoginReqBytes longPacket = BuildTokenLogin(identity, "", "10.0.0.1", LoginReqBytes(600, 0x7E));
    // The fields before the token take 92 bytes, and the token is cut to 500.
    ASSERT_EQ(longPacket.size(), 592u);
    // The length field is stored low byte first.
    EXPECT_EQ(longPacket[2] | longPacket[3] << 8, 592);
    EXPECT_EQ(LoginReqSlice(longPacket, 9, 51), ByteWriter().Bytes(std::string(50, 'n')).U8(0).Data());
    // An empty hardware address still occupies its 17 bytes, as zeros, so the fields behind it
    // keep their offsets.
    EXPECT_EQ(LoginReqSlice(longPacket, 60, 17), LoginReqBytes(17, 0));
    EXPECT_EQ(LoginReqSlice(longPacket, 77, 15), ByteWriter().Fixed("10.0.0.1", 15).Data());
    EXPECT_EQ(LoginReqSlice(longPacket, 92, 500), LoginReqBytes(500, 0x7E));
}

TEST(LoginRequests, HardwareAddressTextIsUpperCaseHex)
{
    EXPECT_EQ(
        FormatHardwareAddressText(plat::HardwareAddress { 0x0A, 0xB0, 0x00, 0xFF, 0x12, 0xC3 }), "0A-B0-00-FF-12-C3");
    EXPECT_EQ(FormatHardwareAddressText(std::nullopt), "11-22-33-44-55-66");
    // The address depends on the machine running the test, so only its form can be checked.
    const std::string ip = LocalIpv4Text();
    EXPECT_TRUE(plat::ParseIpv4(ip)) << ip;
}

TEST(LoginRequests, DigestLoginsDigestInTheConfiguredOrder)
{
    // The MD5 of "abc". Each case below splits "abc" differently between key and password, so this
    // digest appears only if the parts are joined in the right order.
    const LoginReqBytes md5Abc = HexBytes("900150983cd24fb0d6963f7d28e17f72");
    const std::string_view ab = "ab";
    const std::string_view bc = "bc";
    const auto bytesOf = [](std::string_view text) {
        return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    };
    // Key "ab" comes first, then password "c". With the flag set, as further down, password "a"
    // precedes key "bc".
    const LoginReqBytes keyFirst = BuildDigestLogin(LoginReqIdentity("c"), 0, bytesOf(ab), false, 0, false);
    const LoginReqBytes expected = ByteWriter().U16(0x01DD).U32(kLoginReqVersion).Fixed("user", 24).Data();
    // 30 bytes of header and name, 16 of digest and 1 of client type make 47.
    ASSERT_EQ(keyFirst.size(), 47u);
    EXPECT_EQ(LoginReqSlice(keyFirst, 0, 30), expected);
    EXPECT_EQ(LoginReqSlice(keyFirst, 30, 16), md5Abc);
    EXPECT_EQ(keyFirst[46], 0x11);

    const LoginReqBytes passwordFirst = BuildDigestLogin(LoginReqIdentity("a"), 0, bytesOf(bc), true, 0, false);
    EXPECT_EQ(LoginReqSlice(passwordFirst, 30, 16), md5Abc);

    struct Row {
        int serviceType;
        int connectionIndex;
        bool pc;
        std::uint16_t id;
        std::size_t length;
        int lastByte; // the byte at 47, -1 when the packet ends before
    };
    // Service type 5 adds one byte: connection index 2 is sent as 2, or as 12 with the pc flag.
    // Type 2 uses a 60-byte packet, and type 12 falls back to the 47-byte one even with the flag
    // set.
    for (const Row& row : { Row { 5, 2, false, 0x01FA, 48, 2 }, Row { 5, 2, true, 0x01FA, 48, 12 },
             Row { 2, 2, true, 0x027C, 60, 0 }, Row { 12, 2, true, 0x01DD, 47, -1 } }) {
        const LoginReqBytes packet
            = BuildDigestLogin(LoginReqIdentity("c"), row.serviceType, bytesOf(ab), false, row.connectionIndex, row.pc);
        ASSERT_EQ(packet.size(), row.length) << row.serviceType;
        EXPECT_EQ(packet[0] | packet[1] << 8, row.id);
        EXPECT_EQ(LoginReqSlice(packet, 30, 16), md5Abc);
        // A 47-byte packet has no byte at index 47, so reading it there would run past the end.
        if (row.lastByte >= 0) {
            EXPECT_EQ(packet[47], row.lastByte) << row.serviceType << " pc " << row.pc;
        }
        if (row.id == 0x027C) {
            EXPECT_EQ(LoginReqSlice(packet, 47, 13), LoginReqBytes(13, 0)) << "nothing left over goes to the server";
        }
    }
}

TEST(LoginRequests, SmallAccountRequests)
{
    // Ids go out low byte first, so 0x01DB reads as db01.
    EXPECT_EQ(BuildPasswordKeyRequest(), HexBytes("db01"));
    EXPECT_EQ(BuildLoginQuestionYes(), HexBytes("bf0101"));
    // The code field is 9 bytes: twelve digits lose the last three, and "42" is filled up with
    // seven zeros.
    EXPECT_EQ(BuildOneTimeCode("123456789012"), ByteWriter().U16(0x0AD0).Bytes("123456789").Data());
    EXPECT_EQ(BuildOneTimeCode("42"), ByteWriter().U16(0x0AD0).Fixed("42", 9).Data());
}

TEST_F(LoginRequestKeys, OtpLoginCutsEachFieldAndEnciphersTheZeroPaddedPassword)
{
    const std::string password(40, 's');
    const std::optional<LoginReqBytes> packet = BuildOtpLogin("abcdefghijklmnopqrstuvwxyz", password, "G0007");
    ASSERT_TRUE(packet);
    // 2 for the id, 4 for "0011", 25 for the name, 32 for the password and 5 for the last text
    // make 68.
    ASSERT_EQ(packet->size(), 68u);
    // The 26 letters are cut after "x", the 24th, which leaves room for the closing zero.
    EXPECT_EQ(LoginReqSlice(*packet, 0, 31),
        ByteWriter().U16(0x0ACF).Bytes("0011").Bytes("abcdefghijklmnopqrstuvwx").U8(0).Data());
    std::array<std::uint8_t, 32> plain {};
    // The 40-character password is cut to 32, so the cipher input is full and has no terminator.
    plain.fill('s');
    std::array<std::uint8_t, 32> enciphered {};
    ASSERT_TRUE(EncryptLoginPassword32(plain, enciphered));
    EXPECT_EQ(LoginReqSlice(*packet, 31, 32), LoginReqBytes(enciphered.begin(), enciphered.end()));
    // The last field keeps four characters and a zero, so the "7" is dropped.
    EXPECT_EQ(LoginReqSlice(*packet, 63, 5), ByteWriter().Bytes("G000").U8(0).Data());

    // A short password is zero-padded before it is enciphered.
    plain.fill(0);
    plain[0] = 'p';
    ASSERT_TRUE(EncryptLoginPassword32(plain, enciphered));
    EXPECT_EQ(
        LoginReqSlice(*BuildOtpLogin("a", "p", "G000"), 31, 32), LoginReqBytes(enciphered.begin(), enciphered.end()));

    ClearLoginCipherKeys();
    EXPECT_FALSE(BuildOtpLogin("a", "p", "G000"));
}

TEST(LoginRequests, ClientTypeByteTable)
{
    // Service type: the bytes for server type 1, server type 5 and any other server type.
    constexpr std::array<std::array<int, 3>, 21> kExpected { {
        { 2, 0, 0 },
        { 14, 0, 1 },
        { 9, 28, 3 },
        { 4, 0, 4 },
        { 5, 0, 5 },
        { 7, 29, 7 },
        { 13, 34, 12 },
        { 18, 27, 15 },
        { 16, 0, 16 },
        { 17, 0, 17 },
        { 20, 0, 20 },
        { 21, 0, 21 },
        { 22, 0, 22 },
        { 23, 0, 23 },
        { 25, 0, 25 },
        { 33, 32, 26 },
        { 2, 0, 0 },
        { 2, 0, 30 },
        { 2, 0, 31 },
        { 35, 0, 35 },
        { 36, 0, 36 },
    } };
    for (int service = 0; service < 21; ++service) {
        const auto& row = kExpected[static_cast<std::size_t>(service)];
        EXPECT_EQ(GetClientTypeByte(service, 1), row[0]) << service;
        EXPECT_EQ(GetClientTypeByte(service, 5), row[1]) << service;
        // None of these has a column of its own, so each must answer from the third.
        for (const int other : { 0, 2, 3, 99 }) {
            EXPECT_EQ(GetClientTypeByte(service, other), row[2]) << service << " server type " << other;
        }
    }
    // Row 0 is 2, 0, 0, so service type 21 with server type 1 gives 2, and -1 with server type 0
    // gives 0.
    EXPECT_EQ(GetClientTypeByte(21, 1), 2) << "an unknown service type answers as service type 0";
    EXPECT_EQ(GetClientTypeByte(-1, 0), 0);
}

} // namespace
