/*
 * Checks the bytes of client requests against packets spelled out by hand with ByteWriter. The
 * builders' output is compared as whole vectors, so a wrong width, order or padding fails, and the
 * packet id at the front is then looked up in CPacketLengthTable to confirm that builder and table
 * agree on the size. The later tests cover lengths the table must give, a request filled from a
 * character record, and a request whose form depends on the service type.
 */
#include "net/charserverrequests.h"
#include "net/mapserverrequests.h"
#include "net/packetlengthtable.h"
#include "state/characterrecord.h"

#include "support/bytewriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using CharReqBytes = std::vector<std::uint8_t>;

TEST(CharServerRequests, FixedRequestsAsLiteralBytes)
{
    struct Row {
        const char* name;
        CharReqBytes built;
        CharReqBytes expected;
    };
    // Text and list fields have a fixed width whatever the input. The 0x09A3 packet states its
    // length as 14, which is 2 + 2 + 4 + 6, so "abcdefghijk" is cut to six characters and "ab" is
    // filled up to six. The 0x08FC name keeps 23 of 30 characters in a field of 24. In 0x028C two
    // ids take 8 bytes and 28 more fill the room for nine.
    const Row rows[] = {
        { "0x0065", BuildCharServerLogin(0x11223344, 0xA1A2A3A4, 0xB1B2B3B4, 1),
            ByteWriter().U16(0x0065).U32(0x11223344).U32(0xA1A2A3A4).U32(0xB1B2B3B4).U16(0).U8(1).Data() },
        { "0x0066", BuildSelectCharacter(7), ByteWriter().U16(0x0066).U8(7).Data() },
        { "0x0841", BuildMapStateChoice(3, 9), ByteWriter().U16(0x0841).U8(3).U8(9).Data() },
        { "0x09A1", BuildCharacterPageRequest(), ByteWriter().U16(0x09A1).Data() },
        { "0x09A3", BuildCodeAnswer(0xCAFEF00D, "abcdefghijk"),
            ByteWriter().U16(0x09A3).U16(14).U32(0xCAFEF00D).Bytes("abcdef").Data() },
        { "0x09A3 short code", BuildCodeAnswer(5, "ab"),
            ByteWriter().U16(0x09A3).U16(14).U32(5).Fixed("ab", 6).Data() },
        { "0x028F", BuildRenameConfirm(150001), ByteWriter().U16(0x028F).U32(150001).Data() },
        { "0x08FC", BuildRenameRequest(150001, std::string(30, 'n')),
            ByteWriter().U16(0x08FC).U32(150001).Fixed(std::string(23, 'n'), 24).Data() },
        { "0x028C", BuildKeepCharacters(2000001, std::vector<std::uint32_t> { 150001, 150002 }),
            ByteWriter().U16(0x028C).U32(2000001).U32(2).U32(150001).U32(150002).Fixed("", 28).Data() },
        { "0x028C at most nine", BuildKeepCharacters(7, std::vector<std::uint32_t>(12, 0x0A0B0C0D)),
            [] {
                // Twelve ids go in, but the count must say 9 to match the nine that are written.
                ByteWriter bytes;
                bytes.U16(0x028C).U32(7).U32(9);
                for (int i = 0; i < 9; ++i) {
                    bytes.U32(0x0A0B0C0D);
                }
                return bytes.Data();
            }() },
        { "0x0187", BuildKeepAlive(2000001), ByteWriter().U16(0x0187).U32(2000001).Data() },
        { "0x0827", BuildDeleteReservation(150001), ByteWriter().U16(0x0827).U32(150001).Data() },
        { "0x082B", BuildDeleteReservationCancel(150001), ByteWriter().U16(0x082B).U32(150001).Data() },
        { "0x08C5", BuildSecondPasswordRequest(2000001), ByteWriter().U16(0x08C5).U32(2000001).Data() },
        { "0x08D4", BuildMoveCharacterSlot(3, 20, 2), ByteWriter().U16(0x08D4).U16(3).U16(20).U16(2).Data() },
        { "0x0436", BuildMapServerLogin(2000001, 150001, 0xA1A2A3A4, 0xFFFFFFF0, 1),
            ByteWriter().U16(0x0436).U32(2000001).U32(150001).U32(0xA1A2A3A4).U32(0xFFFFFFF0).U8(1).Data() },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.built, row.expected) << row.name;
        // The length table frames what the server sends back by the same lengths.
        const auto info = CPacketLengthTable::GetInfo(std::uint16_t(row.built[0] | row.built[1] << 8));
        // A kind of -1 fails for any id. Only kind 1 has its length compared with the built size;
        // other kinds are checked no further.
        EXPECT_NE(info.kind, -1) << row.name;
        if (info.kind == 1) {
            EXPECT_EQ(info.length, int(row.built.size())) << row.name;
        }
    }
}

// The requests the small windows send through the table: their lengths as the table gives them.
TEST(CharServerRequests, WindowRequestLengthsFromTheTable)
{
    const std::pair<std::uint16_t, int> rows[] = { { 0x02CF, 6 }, { 0x028C, 46 }, { 0x08FC, 30 }, { 0x09AB, 6 } };
    for (const auto& [id, length] : rows) {
        const auto info = CPacketLengthTable::GetInfo(id);
        EXPECT_EQ(info.kind, 1) << id;
        EXPECT_EQ(info.length, length) << id;
    }
}

TEST(CharServerRequests, CreateRequestTakesItsFieldsFromTheRecord)
{
    SCharacterRecord record;
    record.bytes.fill(0xEE); // fields the request does not take must not leak into it
    record.SetName("Hero");
    record.Set<std::uint8_t>(SCharacterRecord::kSlot, 4);
    record.Set<std::int16_t>(SCharacterRecord::kLook8, 0x0102);
    record.Set<std::int16_t>(SCharacterRecord::kLook1, 0x0304);
    // The job is 16 bits in the record but 32 bits in the request, so it must be sign-extended: -2
    // has to arrive as -2, where zero extension would give 65534.
    record.Set<std::int16_t>(SCharacterRecord::kJob, -2);
    record.Set<std::uint8_t>(SCharacterRecord::kSex, 1);
    const CharReqBytes expected
        = ByteWriter().U16(0x0A39).Fixed("Hero", 24).U8(4).U16(0x0102).U16(0x0304).I32(-2).U8(1).Data();
    EXPECT_EQ(BuildCreateCharacter(record), expected);
}

TEST(CharServerRequests, DeleteRequestByServiceType)
{
    struct Row {
        int serviceType;
        std::string text;
        CharReqBytes expected;
    };
    // Types 0 and 3 give 0x0829 with six bytes of text; 1, 10 and 12 give 0x01FB with fifty. Under
    // type 0 the five characters of "12345" are replaced by zeros and nine are cut to six, while
    // type 3 sends the short "abc" as it is. In the long form 60 characters become 49 and a
    // closing zero.
    const Row rows[] = {
        { 0, "12345", ByteWriter().U16(0x0829).U32(77).Zeros(6).Data() },
        { 0, "123456789", ByteWriter().U16(0x0829).U32(77).Bytes("123456").Data() },
        { 3, "abc", ByteWriter().U16(0x0829).U32(77).Fixed("abc", 6).Data() },
        { 1, std::string(60, 'm'), ByteWriter().U16(0x01FB).U32(77).Bytes(std::string(49, 'm')).U8(0).Data() },
        { 10, "mail@x", ByteWriter().U16(0x01FB).U32(77).Fixed("mail@x", 50).Data() },
        { 12, "", ByteWriter().U16(0x01FB).U32(77).Zeros(50).Data() },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(BuildDeleteCharacter(row.serviceType, 77, row.text), row.expected)
            << row.serviceType << " " << row.text;
    }
}

} // namespace
