/*
 * Delivers hand-built party packets to the mode and checks what they leave in g_clientState: the
 * members, the party name, the leader flag and the settings, besides minimap marks and window
 * rebuilds. Record builds the list entries, WholeParty and OneMember frame and deliver a packet,
 * and the tests then read the global state. That state, the manner words and the hooks outlive a
 * test, so TearDown puts them back before the base fixture is taken down.
 */
#include "actorworldpacketfixture.h"
#include "gamedata/mannerwords.h"
#include "mode/packets/partymemberentry.h"
#include "net/packetlengthtable.h"
#include "state/clientstatehooks.h"
#include "support/bytewriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lives at file scope because the hook is a free function with no access to the fixture. SetUp
// zeroes it, or counts would carry over from one test to the next.
int g_partyMemberRebuilds = 0;

void PartyMemberCountRebuild()
{
    ++g_partyMemberRebuilds;
}

class PartyMemberPacketsTest : public ActorWorldPacketFixture {
protected:
    void SetUp() override
    {
        ActorWorldPacketFixture::SetUp();
        // Changing one entry of a copy and storing it back leaves the other hooks as the base
        // fixture set them.
        SClientStateHooks hooks = ClientStateHooks();
        hooks.rebuildMemberWindows = &PartyMemberCountRebuild;
        SetClientStateHooks(hooks);
        g_partyMemberRebuilds = 0;
        // The world carries the .rsw name while packets send .gat names, so town01.gat has to be
        // matched to this name for a member to count as being on the map.
        mode->SetWorldName("town01.rsw");
    }
    void TearDown() override
    {
        SClientStateHooks hooks = ClientStateHooks();
        hooks.rebuildMemberWindows = nullptr;
        SetClientStateHooks(hooks);
        g_MannerWords.Clear();
        g_clientState.m_partyName.clear();
        g_clientState.m_isPartyLeader = 0;
        g_clientState.m_partySettings = {};
        ActorWorldPacketFixture::TearDown();
    }
    static std::vector<std::uint8_t> Record(
        std::uint32_t aid, std::uint32_t charId, const char* name, std::uint8_t role, std::uint8_t state)
    {
        // One record is 4 + 4 + 24 + 16 + 1 + 1 + 2 + 2 = 54 bytes. The last two words come back
        // as job 4 and level 99.
        return ByteWriter().U32(aid).U32(charId).Fixed(name, 24).Fixed("field02.gat", 16).U8(role).U8(state).U16(4).U16(
            99).Data();
    }
    // 0x0AE5 with the records and `extraBytes` zeros after them.
    void WholeParty(const std::vector<std::vector<std::uint8_t>>& records, std::size_t extraBytes = 0)
    {
        ByteWriter packet;
        // The header is 2 + 2 + 24 = 28 bytes. Its second word is the packet length, written as
        // zero here because the size is known only after the records are added.
        packet.U16(0x0AE5).U16(0).Fixed("RudeTeam", 24);
        for (const auto& record : records) {
            packet.Bytes(std::string_view(reinterpret_cast<const char*>(record.data()), record.size()));
        }
        packet.Zeros(extraBytes);
        Deliver(WithPacketLength(packet));
    }
    // 0x0AE4 for a member on a map, with the two setting bytes.
    void OneMember(std::uint32_t aid, std::uint8_t state, const char* map, std::uint8_t setting2 = 0,
        std::uint8_t setting3 = 0, std::uint32_t role = 1)
    {
        // These fields add up to 89 bytes, the length the table holds for 0x0AE4. A field added or
        // widened here has to agree with that entry.
        Deliver(ByteWriter()
                    .U16(0x0AE4)
                    .U32(aid)
                    .U32(77)
                    .U32(role)
                    .U16(4011)
                    .U16(175)
                    .Zeros(4)
                    .U8(state)
                    .Fixed("Crew", 24)
                    .Fixed("Cid", 24)
                    .Fixed(map, 16)
                    .U8(setting2)
                    .U8(setting3)
                    .Data());
    }
    std::uint32_t Marked(std::uint32_t aid)
    {
        // Returning the id lets the call sit inside OneMember's argument list: arguments are
        // evaluated first, so the mark exists before the packet is delivered.
        mode->PartyMarks()[aid] = SMinimapMark {};
        return aid;
    }
};

TEST_F(PartyMemberPacketsTest, AnEmptyListEmptiesThePartyAndStillRebuildsItsWindows)
{
    // The word is matched without regard to case and masked letter by letter, so "RudeTeam"
    // becomes "****Team".
    g_MannerWords.Add("rude");
    g_clientState.m_isPartyLeader = 1;
    WholeParty({});
    EXPECT_EQ(g_clientState.GetPartyMemberCount(), 0);
    EXPECT_EQ(g_clientState.m_isPartyLeader, 0);
    EXPECT_EQ(g_clientState.m_partyName, "****Team");
    EXPECT_EQ(host.Count("make mini party windows"), 1);
    EXPECT_EQ(g_partyMemberRebuilds, 1);
}

TEST_F(PartyMemberPacketsTest, ListRecordsAreReadWholeAndColouredByState)
{
    // 100 bytes hold one record and 18 bytes that are no record.
    WholeParty({ Record(kActorWorldMemberId, 5, "Ann", 1, 0) }, 18);
    // Stops the test here on a wrong count, because the next line reads index 0.
    ASSERT_EQ(g_clientState.GetPartyMemberCount(), 1);
    const SMemberInfo ann = g_clientState.GetPartyMemberAt(0);
    EXPECT_EQ(ann.m_gid, 5);
    EXPECT_EQ(ann.m_mapName, "field02.rsw");
    EXPECT_EQ(ann.m_job, 4);
    EXPECT_EQ(ann.m_level, 99);
    EXPECT_EQ(ann.m_nameColor, 0x493A37u);

    struct Case {
        std::uint32_t aid;
        std::uint8_t role;
        std::uint8_t state;
        std::uint32_t color;
        int leader;
    };
    // The own character with role 0 is the leader and keeps the leader colour even in state 1.
    // Another member's role 0 does not set the own leader flag, and state 1 gives that member the
    // offline colour.
    const Case cases[] = {
        { kActorWorldOwnId, 0, 0, 0x6F3007, 1 },
        { kActorWorldOwnId, 0, 1, 0x6F3007, 1 },
        { kActorWorldOwnId, 1, 0, 0x493A37, 0 },
        { kActorWorldMemberId, 0, 1, 0xA38A86, 0 },
        { kActorWorldMemberId, 1, 0, 0x493A37, 0 },
    };
    // The order matters: the third case follows two that set the leader flag, so it also proves
    // that a new list clears it.
    for (const Case& c : cases) {
        WholeParty({ Record(c.aid, 1, "Pat", c.role, c.state) });
        EXPECT_EQ(g_clientState.GetPartyMemberByName("Pat").m_nameColor, c.color) << c.aid << " " << int(c.state);
        EXPECT_EQ(g_clientState.m_isPartyLeader, c.leader) << c.aid << " " << int(c.role);
    }
}

TEST_F(PartyMemberPacketsTest, TheOlderListLayoutHasNoCharacterIds)
{
    ByteWriter packet;
    packet.U16(0x0A44).U16(0).Fixed("Crew", 24);
    // Without the character id a record is 50 bytes, so the 49 zeros below must not become a
    // second member.
    packet.U32(kActorWorldMemberId).Fixed("Ann", 24).Fixed("field02.gat", 16).U8(1).U8(0).U16(4).U16(99);
    packet.Zeros(49); // one byte short of a second record
    std::vector<std::uint8_t> bytes = packet.Data();
    // The total is 28 + 50 + 49 = 127, which fits the low byte of the little-endian length; the
    // high byte stays zero.
    bytes[2] = static_cast<std::uint8_t>(bytes.size());
    Deliver(bytes);
    ASSERT_EQ(g_clientState.GetPartyMemberCount(), 1);
    const SMemberInfo ann = g_clientState.GetPartyMemberAt(0);
    EXPECT_EQ(ann.m_aid, static_cast<int>(kActorWorldMemberId));
    EXPECT_EQ(ann.m_gid, 0);
    EXPECT_EQ(ann.m_name, "Ann");
    EXPECT_EQ(ann.m_mapName, "field02.rsw");
    EXPECT_EQ(ann.m_job, 4);
    EXPECT_EQ(ann.m_level, 99);
    EXPECT_EQ(g_clientState.m_partyName, "Crew");
}

TEST_F(PartyMemberPacketsTest, AMemberOffTheMapOrOfflineLosesItsMinimapMark)
{
    struct Case {
        std::uint32_t aid;
        std::uint8_t state;
        const char* map;
        bool keepsMark;
    };
    // A mark survives only in state 0 on the current map. "ab" is shorter than a file extension
    // and still has to be handled as another map. The own id is exempt from both conditions.
    const Case cases[] = {
        { kActorWorldMemberId, 0, "town01.gat", true },
        { kActorWorldMemberId, 0, "field02.gat", false },
        { kActorWorldMemberId, 1, "town01.gat", false },
        { kActorWorldMemberId, 0, "ab", false },
        { kActorWorldOwnId, 1, "field02.gat", true },
    };
    for (const Case& c : cases) {
        OneMember(Marked(c.aid), c.state, c.map);
        EXPECT_EQ(mode->PartyMarks().contains(c.aid), c.keepsMark) << c.map << " " << int(c.state);
    }
}

TEST_F(PartyMemberPacketsTest, AMemberUpdateStoresTheSettingsAndMarksItsActor)
{
    // The packet carries only the second and third setting, so the leading 2 must survive. The 5
    // sent for the third is stored as 1.
    g_clientState.m_partySettings = { 2, 1, 0 };
    g_clientState.m_isPartyLeader = 1;
    OneMember(kActorWorldMemberId, 0, "town01.gat", 0, 5);
    EXPECT_EQ(g_clientState.m_partySettings, (std::array<int, 3> { 2, 0, 1 }));
    EXPECT_EQ(g_clientState.m_partyName, "Crew");
    EXPECT_EQ(g_clientState.m_isPartyLeader, 1);
    EXPECT_EQ(actors[0]->m_marked, 1);
    const SMemberInfo cid = g_clientState.GetPartyMemberByName("Cid");
    EXPECT_EQ(cid.m_aid, static_cast<int>(kActorWorldMemberId));
    EXPECT_EQ(cid.m_gid, 77);
    EXPECT_EQ(cid.m_job, 4011);
    EXPECT_EQ(cid.m_level, 175);
    // The list colours are not applied by a single update; the record keeps colour zero.
    EXPECT_EQ(cid.m_nameColor, 0u);
    EXPECT_EQ(g_partyMemberRebuilds, 1);

    // Role 1 for another member left the flag at 1 above; role 0 for the own id must now raise it
    // from 0.
    g_clientState.m_isPartyLeader = 0;
    OneMember(kActorWorldOwnId, 0, "town01.gat", 1, 0, 0);
    EXPECT_EQ(g_clientState.m_isPartyLeader, 1);
}

TEST_F(PartyMemberPacketsTest, TheStepsCutTextsTheOlderLayoutsHandOver)
{
    const std::string longName(30, 'n');
    // The explicit length 14 keeps the embedded zero and "junk" in the string, so the step itself
    // has to cut the map name at the zero.
    const SPartyMemberEntry entries[] = { { kActorWorldMemberId, 0, longName, std::string("map01.gat\0junk", 14), 1, 0,
        0, 0 } };
    mode->ApplyPartyMemberList(std::string(30, 'p'), entries);
    EXPECT_EQ(g_clientState.m_partyName, std::string(24, 'p'));
    EXPECT_EQ(g_clientState.GetPartyMemberAt(0).m_name, std::string(24, 'n'));
    EXPECT_EQ(g_clientState.GetPartyMemberAt(0).m_mapName, "map01.rsw");
}

TEST_F(PartyMemberPacketsTest, BothPacketsAreFramedAsTheirHandlersReadThem)
{
    // 28 is the header before the first record of the variable-length list; 89 is the whole
    // fixed-size update.
    EXPECT_EQ(CPacketLengthTable::GetInfo(0x0AE5), (SPacketInfo { 0, 28 }));
    EXPECT_EQ(CPacketLengthTable::GetInfo(0x0AE4), (SPacketInfo { 1, 89 }));
    for (const std::uint16_t id : { 0x0AE5, 0x0AE4 }) {
        EXPECT_EQ(mode->Packets().SlotOf(id), CGamePacketPump::ESlot::Handler) << id;
    }
}

} // namespace
