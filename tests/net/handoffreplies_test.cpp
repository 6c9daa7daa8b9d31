/*
 * Checks how server replies during the change to a map server are read. One reply yields a
 * character id, a map name and an address, and is refused as a whole when the name is unfit; the
 * other yields the server time and a position packed into three bytes. Packets are built by hand,
 * including cut ones, to fix what happens at the field limits.
 */
#include "net/handoffreplies.h"

#include "support/bytewriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using HandoffBytes = std::vector<std::uint8_t>;

HandoffBytes HandoffZonePacket(std::uint16_t id, std::string_view mapName, std::string_view addressText = {})
{
    ByteWriter writer;
    // The port is written as -25536, the signed 16-bit form of 40000 (65536 - 25536). The address
    // text is added only for 0x0AC5 and ignored for other ids.
    writer.U16(id).U32(150001).Fixed(mapName, 16).U8(127).U8(0).U8(0).U8(1).I16(-25536);
    if (id == 0x0AC5) {
        writer.Fixed(addressText, 128);
    }
    return writer.Data();
}

TEST(HandoffReplies, ZoneAddressGivesTheMapNameAndTheServer)
{
    const std::optional<SZoneServerAddress> zone = ReadZoneServerAddress(HandoffZonePacket(0x0071, "town01.gat"));
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->characterId, 150001u);
    EXPECT_EQ(zone->mapName, "town01");
    EXPECT_STREQ(zone->address.ipText, "127.0.0.1");
    EXPECT_EQ(zone->address.port, 40000) << "the port is read unsigned";
    EXPECT_STREQ(zone->address.addressText, "") << "0x0071 has no address text";

    const std::optional<SZoneServerAddress> withText
        = ReadZoneServerAddress(HandoffZonePacket(0x0AC5, "Town02.GAT", "map.example:5121"));
    ASSERT_TRUE(withText);
    EXPECT_EQ(withText->mapName, "Town02");
    EXPECT_STREQ(withText->address.addressText, "map.example:5121");

    // All 128 bytes are used and no zero ends the field, so the reader has to add one and its
    // buffer needs room for 129.
    const std::optional<SZoneServerAddress> longText
        = ReadZoneServerAddress(HandoffZonePacket(0x0AC5, "a.gat", std::string(128, 'h')));
    ASSERT_TRUE(longText);
    EXPECT_EQ(std::string(longText->address.addressText), std::string(128, 'h')) << "a full field is kept and ended";
}

TEST(HandoffReplies, MapNamesThatWouldNameAnotherFileAreRefused)
{
    struct Row {
        std::string wire;
        std::optional<std::string> mapName;
    };
    // The name ends at the first zero, must end in ".gat" in any case, and must leave a usable
    // stem. "...gat" would leave "..", and separators or control characters are refused. The last
    // row passes its length of 11 because a plain literal would stop at the zero.
    const Row rows[] = {
        { "town01.gat", "town01" },
        { "TOWN01.Gat", "TOWN01" },
        { "abcdefghijkl.gat", "abcdefghijkl" }, // 16 bytes without a zero
        { "ab", std::nullopt }, // no ".gat" to strip: nothing is cut off blindly
        { ".gat", std::nullopt },
        { "..\\x.gat", std::nullopt },
        { "a/b.gat", std::nullopt },
        { "...gat", std::nullopt },
        { "x.gat.rsw", std::nullopt },
        { std::string("a\x01.gat"), std::nullopt },
        { std::string("ok.gat\0junk", 11), "ok" },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(MapNameFromServer(row.wire), row.mapName) << row.wire;
    }
    EXPECT_FALSE(ReadZoneServerAddress(HandoffZonePacket(0x0071, "..\\x.gat")));
    EXPECT_FALSE(ReadZoneServerAddress(HandoffZonePacket(0x0071, "ab")));
    EXPECT_FALSE(ReadZoneServerAddress(HandoffBytes { 0x71, 0x00, 1, 2 })) << "a cut packet has no map name";
}

TEST(HandoffReplies, MapServerAcceptDecodesThePackedPosition)
{
    // The 24 bits hold x in 10, y in 10 and the direction in 4, high bits first. For 0x12, 0x34,
    // 0x56, x is 0x12 * 4 plus the top two bits of 0x34, giving 72; y is 52 * 16 + 5 = 837; the
    // direction is 6.
    const SPackedPosition position = DecodePackedPosition(0x12, 0x34, 0x56);
    EXPECT_EQ(position.x, 72);
    EXPECT_EQ(position.y, 837);
    EXPECT_EQ(position.direction, 6);
    const SPackedPosition corner = DecodePackedPosition(0xFF, 0xFF, 0xFF);
    EXPECT_EQ(corner.x, 1023);
    EXPECT_EQ(corner.y, 1023);
    EXPECT_EQ(corner.direction, 15);

    const SMapServerAccepted accepted
        = ReadMapServerAccepted(ByteWriter().U16(0x0073).U32(123456).U8(0x12).U8(0x34).U8(0x56).U8(5).U8(5).Data());
    EXPECT_EQ(accepted.serverTime, 123456u);
    EXPECT_EQ(accepted.position.x, 72);
    EXPECT_FALSE(accepted.hasExtraByte);

    const SMapServerAccepted extended = ReadMapServerAccepted(
        ByteWriter().U16(0x02EB).U32(1).U8(0).U8(0x40).U8(0x12).U8(5).U8(5).U8(0x2A).U8(0).Data());
    EXPECT_EQ(extended.position.x, 1);
    EXPECT_EQ(extended.position.y, 1);
    EXPECT_EQ(extended.position.direction, 2);
    EXPECT_TRUE(extended.hasExtraByte);
    EXPECT_EQ(extended.extraByte, 0x2A);

    // Only the first position byte is present. It alone gives x its upper eight bits, so x is
    // still 72.
    const SMapServerAccepted cut = ReadMapServerAccepted(ByteWriter().U16(0x0073).U32(9).U8(0x12).Data());
    EXPECT_EQ(cut.serverTime, 9u);
    EXPECT_EQ(cut.position.x, 72);
    EXPECT_EQ(cut.position.direction, 0) << "bytes past the end read as zeros";
}

} // namespace
