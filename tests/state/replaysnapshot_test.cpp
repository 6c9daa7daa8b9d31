/*
 * Checks the smaller pieces of a replay snapshot: the member record and its lists, the integer
 * reader, the empty section, and the packets made up from the current state. Some tests compare
 * exact bytes, which pins the layout, while others feed the decoders malformed records. A member
 * record is itself a chain of tagged blocks between tags 251 and 252, and a list is such records
 * laid end to end. The list reader therefore depends on the length the record decoder returns.
 */
#include "gamedata/serverlistlimits.h"
#include "nlib/replayblock.h"
#include "state/clientstate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using ReplayBytes = std::vector<std::uint8_t>;

// Without a payload this is a bare begin or end marker of six bytes.
ReplayBytes ReplayBlock(std::uint16_t tag, const ReplayBytes& payload = {})
{
    ReplayBytes out;
    MakeReplayBlock(out, tag, payload);
    return out;
}

// Adds no framing of its own, so malformed records can be put together piece by piece.
ReplayBytes ReplayJoin(std::initializer_list<ReplayBytes> parts)
{
    ReplayBytes out;
    for (const ReplayBytes& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// A ten-byte block: the six-byte header and the value in four bytes, low byte first.
ReplayBytes ReplayInt(std::uint16_t tag, std::int32_t value)
{
    ReplayBytes out;
    MakeReplayValueBlock(out, tag, value);
    return out;
}

// Sets the stored fields to values other than their defaults, with the gid 100 above the account
// id, so that a lost or exchanged field shows.
SMemberInfo ReplayMember(int aid, std::string name)
{
    SMemberInfo member;
    member.m_valid = 1;
    member.m_aid = aid;
    member.m_gid = aid + 100;
    member.m_role = 1;
    member.m_isOffline = 1;
    member.m_job = 4054;
    member.m_name = std::move(name);
    member.m_mapName = "prontera.rsw";
    return member;
}

} // namespace

TEST(ReplaySnapshot, MemberRecordGoldenBytesAndRoundTrip)
{
    SMemberInfo member = ReplayMember(0x01020304, "Al");
    member.m_level = 99; // not stored
    // The order is part of the format: the numbers first, with the job's tag 260 ahead of the
    // texts 256 and 257, then the end block.
    const ReplayBytes expected = ReplayJoin({ ReplayBlock(251), ReplayInt(253, 1), ReplayInt(254, 0x01020304),
        ReplayInt(255, 0x01020304 + 100), ReplayInt(258, 1), ReplayInt(259, 1), ReplayInt(260, 4054),
        ReplayBlock(256, { 'A', 'l' }),
        ReplayBlock(257, ReplayBytes(member.m_mapName.begin(), member.m_mapName.end())), ReplayBlock(252) });
    const ReplayBytes bytes = CClientState::EncodeReplayMember(member);
    EXPECT_EQ(bytes, expected);
    // Tag 0x00FB is 251 with length 0. Then comes 0x00FD, which is 253, with the first two of its
    // four length bytes.
    EXPECT_EQ((ReplayBytes(bytes.begin(), bytes.begin() + 10)),
        (ReplayBytes { 0xFB, 0x00, 0, 0, 0, 0, 0xFD, 0x00, 4, 0 }));

    SMemberInfo decoded;
    EXPECT_EQ(CClientState::DecodeReplayMember(bytes, decoded), static_cast<int>(bytes.size()));
    EXPECT_EQ(decoded.m_aid, member.m_aid);
    EXPECT_EQ(decoded.m_gid, member.m_gid);
    EXPECT_EQ(decoded.m_job, 4054);
    EXPECT_EQ(decoded.m_isOffline, 1);
    EXPECT_EQ(decoded.m_name, "Al");
    EXPECT_EQ(decoded.m_mapName, "prontera.rsw");
    // The level was 99 when the record was written; 0 shows that it is not carried over.
    EXPECT_EQ(decoded.m_level, 0);
}

TEST(ReplaySnapshot, ReaderFramingOfOutsideBytes)
{
    struct SCase {
        const char* name;
        ReplayBytes bytes;
        // The bytes the decoder takes, or -1 when the record does not open with tag 251.
        int result;
        int aid; // the member's account id afterwards (7 before)
        int job;
    };
    ReplayBytes overLong = ReplayJoin({ ReplayBlock(251), ReplayInt(254, 9), ReplayBlock(260) });
    // The last block is empty, so the final four bytes are its length field, lowest byte first.
    overLong[overLong.size() - 4] = 0xF0; // a payload length of 0xFFFFFFF0 with no payload
    overLong[overLong.size() - 3] = 0xFF;
    overLong[overLong.size() - 2] = 0xFF;
    overLong[overLong.size() - 1] = 0xFF;
    ReplayBytes pastEnd = ReplayJoin({ ReplayBlock(251), ReplayInt(254, 9), ReplayBlock(260, { 1, 2 }) });
    // The last block is eight bytes long and its length starts two bytes in, which is six from the
    // end.
    pastEnd[pastEnd.size() - 6] = 4; // the last block claims four bytes, two are there
    const ReplayBytes eightBytes = ReplayBlock(254, { 1, 0, 0, 0, 1, 0, 0, 0 });
    // In the overlong cases the job stays 0, but the account id read before it is kept and all
    // bytes count as taken. A value of the wrong width is passed over without ending the record,
    // so the job after it is still read.
    const std::vector<SCase> cases = {
        { "begin and end only", ReplayJoin({ ReplayBlock(251), ReplayBlock(252) }), 12, 7, 0 },
        { "unknown tag skipped", ReplayJoin({ ReplayBlock(251), ReplayInt(999, 5), ReplayInt(254, 9), ReplayBlock(252) }),
            12 + 10 + 10, 9, 0 },
        { "no end block", ReplayJoin({ ReplayBlock(251), ReplayInt(254, 9) }), 16, 9, 0 },
        { "wrong begin tag", ReplayJoin({ ReplayBlock(250), ReplayInt(254, 9), ReplayBlock(252) }), -1, 7, 0 },
        { "empty", {}, -1, 7, 0 },
        { "payload past the end", pastEnd, static_cast<int>(pastEnd.size()), 9, 0 },
        { "length 0xFFFFFFF0", overLong, static_cast<int>(overLong.size()), 9, 0 },
        { "eight bytes for a four-byte field", ReplayJoin({ ReplayBlock(251), eightBytes, ReplayInt(260, 3) }), 30, 7,
            3 },
    };
    for (const SCase& c : cases) {
        SMemberInfo member;
        member.m_aid = 7;
        EXPECT_EQ(CClientState::DecodeReplayMember(c.bytes, member), c.result) << c.name;
        EXPECT_EQ(member.m_aid, c.aid) << c.name;
        EXPECT_EQ(member.m_job, c.job) << c.name;
    }
}

TEST(ReplaySnapshot, ShortPayloadsKeepTheHighBytesAndNamesAreCut)
{
    std::uint64_t value = (std::uint64_t { 1 } << 32) + 5;
    // Four bytes replace the low half of the 64-bit value and leave the upper half, so 2^32 + 5
    // becomes 2^32 + 7.
    EXPECT_TRUE(TakeReplayInteger(ReplayBytes { 7, 0, 0, 0 }, value));
    EXPECT_EQ(value, (std::uint64_t { 1 } << 32) + 7);
    std::int32_t narrow = 3;
    // A payload wider than the value is refused whole; taking its first four bytes would have
    // changed the 3.
    EXPECT_FALSE(TakeReplayInteger(ReplayBytes(8, 1), narrow));
    EXPECT_EQ(narrow, 3);

    const ReplayBytes longName(300, 'n');
    SMemberInfo member;
    CClientState::DecodeReplayMember(ReplayJoin({ ReplayBlock(251), ReplayBlock(256, longName), ReplayBlock(252) }),
        member);
    EXPECT_EQ(member.m_name, std::string(259, 'n'));
    // A zero byte ends the name, so the 'B' after it is dropped. The long name from the call
    // before is replaced as well.
    CClientState::DecodeReplayMember(
        ReplayJoin({ ReplayBlock(251), ReplayBlock(256, { 'A', 0, 'B' }), ReplayBlock(252) }), member);
    EXPECT_EQ(member.m_name, "A");
}

TEST(ReplaySnapshot, MemberListsAppendAndStopAtABrokenRecord)
{
    std::list<SMemberInfo> source = { ReplayMember(1, "One"), ReplayMember(2, "Two") };
    const ReplayBytes payload = CClientState::EncodeReplayMemberList(source);
    EXPECT_TRUE(CClientState::EncodeReplayMemberList({}).empty());

    std::list<SMemberInfo> list = { ReplayMember(9, "Kept") };
    // An empty payload adds nothing and does not clear the list.
    CClientState::ReadReplayMemberList({}, list, kMaxFriends);
    EXPECT_EQ(list.size(), 1u);
    CClientState::ReadReplayMemberList(payload, list, kMaxFriends);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.front().m_name, "Kept");
    // New members follow the one already there, in the order they were written.
    EXPECT_EQ(std::next(list.begin())->m_name, "One");
    EXPECT_EQ(list.back().m_name, "Two");

    // A record that does not begin with its tag is appended empty and ends the block.
    const ReplayBytes broken = ReplayJoin({ CClientState::EncodeReplayMember(ReplayMember(3, "Three")),
        ReplayBlock(999), CClientState::EncodeReplayMember(ReplayMember(4, "Four")) });
    std::list<SMemberInfo> read;
    CClientState::ReadReplayMemberList(broken, read, kMaxFriends);
    // "Three" and one default member for the broken record; "Four" behind it is not reached.
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read.front().m_name, "Three");
    EXPECT_EQ(read.back().m_valid, 0);
    EXPECT_TRUE(read.back().m_name.empty());
}

TEST(ReplaySnapshot, EmptySection)
{
    EXPECT_TRUE(CClientState::MakeReplayEmptySection().empty());
    // The reader takes no bytes even when a block is there.
    EXPECT_EQ(CClientState::ReadReplayEmptySection(ReplayBlock(1000)), 0);
}

TEST(ReplaySnapshot, FabricatedSkillListAndStatePackets)
{
    CClientState state;
    SSkillInfo skill;
    skill.m_skillId = 0x0102;
    skill.m_type = 4;
    skill.m_level = 10;
    skill.m_spCost = 30;
    skill.m_range = 9;
    skill.m_upgradable = 5;
    // Longer than the packet's name field, to show the cut.
    skill.m_idName = std::string(30, 'S');
    state.m_skillInfoList = { skill };
    const ReplayBytes packet = state.MakeReplaySkillListPacket(0x010F);
    // Four bytes of packet id and length, then 37 for a skill: 2 id, 4 type, 2 level, 2 cost, 2
    // range, 24 name and 1 for upgradable.
    ASSERT_EQ(packet.size(), 41u);
    EXPECT_EQ((ReplayBytes(packet.begin(), packet.begin() + 16)),
        (ReplayBytes { 0x0F, 0x01, 41, 0, 0x02, 0x01, 4, 0, 0, 0, 10, 0, 30, 0, 9, 0 }));
    // The 24-byte name field keeps 23 characters and a closing zero.
    EXPECT_EQ(std::string(packet.begin() + 16, packet.begin() + 39), std::string(23, 'S'));
    EXPECT_EQ(packet[39], 0);
    // The upgradable value of 5 is written as 1, as a yes or no.
    EXPECT_EQ(packet[40], 1);

    state.m_homunSkillList = { skill, skill };
    EXPECT_EQ(state.MakeReplaySkillListPacket(0x0235).size(), 4u + 2 * 37);
    // This id reads a different list, which is empty here, so the header stands alone with length
    // 4.
    EXPECT_EQ(state.MakeReplaySkillListPacket(0x029D), (ReplayBytes { 0x9D, 0x02, 4, 0 }));
    // An id that belongs to no skill list gives no packet at all.
    EXPECT_TRUE(state.MakeReplaySkillListPacket(0x0110).empty());

    state.m_skillInfoList.assign(2000, skill);
    const ReplayBytes capped = state.MakeReplaySkillListPacket(0x010F);
    // The length field has two bytes. With 1771 skills the packet is 65531 bytes, and one more
    // would make 65568, beyond the limit of 65535.
    EXPECT_EQ(capped.size(), 4u + 1771 * 37);
    EXPECT_EQ(capped[2] | (capped[3] << 8), static_cast<int>(capped.size()));

    state.m_accountId = 0x11223344;
    state.m_equipState = 2;
    // The account id stands at offset 4, low byte first, and the equip state is the 2 at offset
    // 17.
    EXPECT_EQ(state.MakeReplayStatePacket(),
        (ReplayBytes { 0x83, 0x09, 0xA1, 0x02, 0x44, 0x33, 0x22, 0x11, 1, 0x0F, 0x27, 0, 0, 0x0F, 0x27, 0, 0, 2, 0, 0,
            0, 0, 0, 0, 0, 0, 0, 0, 0 }));
}
