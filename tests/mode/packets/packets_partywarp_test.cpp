/*
 * Delivers the packets 0x0A43, 0x0AB2, 0x0AA7 and 0x0ABE and checks the party, the item lists and
 * the windows they touch. Run empties the host's log, delivers one packet and returns what was
 * logged, so a test can compare the exact sequence of window messages and hook calls. Hooks and
 * client state are global, so TearDown clears them before the base fixture goes.
 */
#include "actorworldpacketfixture.h"
#include "gamedata/iteminfo.h"
#include "net/packetlengthtable.h"
#include "state/clientstatehooks.h"
#include "support/bytewriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The party of the actor-world fixture ("Ann" and "Bo"); the shortcut refreshes and the
// member window rebuilds are written into the host's log, so their order shows.
class PartyWarpPacketsTest : public ActorWorldPacketFixture {
protected:
    void SetUp() override
    {
        ActorWorldPacketFixture::SetUp();
        // Set before the hooks are installed, since both lambdas write through this pointer
        // without checking it.
        hookLog = &host.log;
        SClientStateHooks hooks = ClientStateHooks();
        hooks.refreshShortcutWnds = [] { hookLog->push_back("shortcut refresh"); };
        hooks.rebuildMemberWindows = [] { hookLog->push_back("member windows"); };
        SetClientStateHooks(hooks);
    }
    void TearDown() override
    {
        // The hooks are removed before hookLog becomes null; in the reverse order a hook call in
        // between would write through a null pointer.
        SClientStateHooks hooks = ClientStateHooks();
        hooks.refreshShortcutWnds = nullptr;
        hooks.rebuildMemberWindows = nullptr;
        SetClientStateHooks(hooks);
        hookLog = nullptr;
        g_clientState.m_itemList.clear();
        g_clientState.m_cartList.clear();
        g_clientState.m_storageList.clear();
        g_clientState.m_partyName.clear();
        g_clientState.m_partySettings = {};
        host.existingWindows.clear();
        host.onWindowMsg = nullptr;
        ActorWorldPacketFixture::TearDown();
    }
    static SItemInfo Flagged(int index)
    {
        // The pending flag starts at 1, so a list entry that a packet leaves alone can be told
        // from one it cleared.
        SItemInfo item;
        item.m_index = index;
        item.m_isMovePending = 1;
        return item;
    }
    std::vector<std::string> Run(const std::vector<std::uint8_t>& packet)
    {
        // Clearing first keeps entries from SetUp or an earlier packet out of the result, which is
        // a copy and stays valid after the next Run.
        host.log.clear();
        Deliver(packet);
        return host.log;
    }

    // Static because the hook lambdas capture nothing and so cannot reach the fixture object.
    static inline std::vector<std::string>* hookLog = nullptr;
};

TEST_F(PartyWarpPacketsTest, EveryIdHasItsLengthAndAHandler)
{
    // The lengths follow from the packets built below: 0x0AB2 is 2 + 4 + 1 = 7 bytes and 0x0AA7 is
    // 2 + 2 + 2 = 6. For 0x0ABE, which carries its own length, 6 is the header before the names.
    const std::pair<std::uint16_t, SPacketInfo> rows[] = {
        { 0x0A43, { 1, 85 } },
        { 0x0AB2, { 1, 7 } },
        { 0x0AA7, { 1, 6 } },
        { 0x0ABE, { 0, 6 } },
    };
    for (const auto& [id, info] : rows) {
        EXPECT_EQ(CPacketLengthTable::GetInfo(id), info) << id;
        EXPECT_EQ(mode->Packets().SlotOf(id), CGamePacketPump::ESlot::Handler) << id;
    }
}

// Every field reaches the member record at its place; texts without a zero keep their width.
TEST_F(PartyWarpPacketsTest, AMemberRecordWithoutCharacterIdGoesThroughThePartyMemberStep)
{
    // An id outside the fixture's party, so the record has to add a member and not just update
    // one.
    constexpr std::uint32_t kNewMember = 2000009;
    // The fields add up to 85 bytes. The name and map fill their widths of 24 and 16 with no
    // closing zero, so a reader that looks for one would run into the next field. The 0xFFFFFFFF
    // word is not stored in any value checked here.
    Run(ByteWriter()
            .U16(0x0A43)
            .U32(kNewMember)
            .I32(1)
            .U16(7)
            .U16(55)
            .U32(0xFFFFFFFF)
            .U8(0)
            .Fixed("Crew", 24)
            .Bytes(std::string(24, 'N'))
            .Bytes("abcdefghijkl.gat")
            .U8(2)
            .U8(0)
            .Data());
    const SMemberInfo member = g_clientState.GetPartyMemberByAid(static_cast<int>(kNewMember));
    EXPECT_EQ(member.m_name, std::string(24, 'N'));
    EXPECT_EQ(member.m_mapName, "abcdefghijkl.rsw");
    EXPECT_EQ((std::vector<int> { member.m_gid, member.m_role, member.m_isOffline, member.m_job, member.m_level }),
        (std::vector<int> { 0, 1, 0, 7, 55 }));
    EXPECT_EQ(g_clientState.m_partyName, "Crew");
    // The setting byte 2 is stored as 1: a nonzero value counts as on.
    EXPECT_EQ(g_clientState.m_partySettings[1], 1);
    EXPECT_EQ(g_clientState.m_partySettings[2], 0);
}

TEST_F(PartyWarpPacketsTest, AMemberStateChangesOnlyAMemberAndRefreshes)
{
    // A stranger's id must cause no rebuild at all, hence the empty log.
    EXPECT_TRUE(Run(ByteWriter().U16(0x0AB2).U32(kActorWorldStrangerId).U8(4).Data()).empty());
    EXPECT_EQ(Run(ByteWriter().U16(0x0AB2).U32(kActorWorldMemberId).U8(4).Data()),
        (std::vector<std::string> { "member windows" }));
    EXPECT_EQ(g_clientState.GetPartyMemberByAid(static_cast<int>(kActorWorldMemberId)).m_state, 4);
    // The other member's state shows that the change stayed with the id in the packet.
    EXPECT_EQ(g_clientState.GetPartyMemberByAid(static_cast<int>(kActorWorldOfflineId)).m_state, 0);
}

TEST_F(PartyWarpPacketsTest, AnItemFlagIsClearedInEveryListInOrder)
{
    // Index 5 is twice in the first list and at a different position in each of the others, so the
    // search has to run separately in all three lists and stop at the first match.
    g_clientState.m_itemList = { Flagged(4), Flagged(5), Flagged(5) };
    g_clientState.m_cartList = { Flagged(5) };
    g_clientState.m_storageList = { Flagged(6), Flagged(5) };
    host.existingWindows = { 40, 33 };
    mode->itemChanged = 0;
    EXPECT_EQ(Run(ByteWriter().U16(0x0AA7).U16(5).U16(0).Data()),
        (std::vector<std::string> { "shortcut refresh", "window 40 msg 23", "window 33 msg 23" }));
    EXPECT_EQ(mode->itemChanged, 1);
    // Taking the permission uses it up, so these two calls give different results and cannot be
    // swapped.
    EXPECT_TRUE(mode->TakeItemMoveReady()) << "the answer lets one quick move go";
    EXPECT_FALSE(mode->TakeItemMoveReady()) << "the next waits for the next answer";
    const auto flags = [](const auto& list) {
        std::vector<int> values;
        for (const SItemInfo& item : list) {
            values.push_back(item.m_isMovePending);
        }
        return values;
    };
    EXPECT_EQ(flags(g_clientState.m_itemList), (std::vector<int> { 1, 0, 1 })) << "the first match only";
    EXPECT_EQ(flags(g_clientState.m_cartList), (std::vector<int> { 0 }));
    EXPECT_EQ(flags(g_clientState.m_storageList), (std::vector<int> { 1, 0 }));

    // With no windows open the two messages disappear, while the shortcut refresh does not depend
    // on a window.
    host.existingWindows.clear();
    EXPECT_EQ(Run(ByteWriter().U16(0x0AA7).U16(5).U16(0).Data()), (std::vector<std::string> { "shortcut refresh" }));
}

TEST_F(PartyWarpPacketsTest, WarpChoicesReplaceTheWindowAndEndWithCancel)
{
    std::vector<std::string> entries;
    // The text arrives as a pointer inside the message value, so it is copied during the call. The
    // lambda refers to the local entries, and TearDown drops it.
    host.onWindowMsg = [&](int id, int message, std::intptr_t value, std::intptr_t, std::intptr_t, std::intptr_t) {
        if (id == 39 && message == 59) {
            entries.push_back("value " + std::to_string(value));
        } else if (id == 39 && message == 27) {
            entries.emplace_back(reinterpret_cast<const char*>(value));
        }
    };
    const auto list = [](std::uint16_t value, std::vector<std::string> names) {
        ByteWriter packet;
        // The length covers the 6-byte header and 16 bytes a name, so three names give 54.
        packet.U16(0x0ABE).U16(static_cast<std::uint16_t>(6 + 16 * names.size())).U16(value);
        for (const std::string& name : names) {
            packet.Fixed(name, 16);
        }
        return packet.Data();
    };
    // An empty list still opens the window and offers "cancel", the last entry.
    EXPECT_EQ(Run(list(7, {})), (std::vector<std::string> { "make 39", "window 39 msg 59", "window 39 msg 27" }));
    EXPECT_EQ(entries, (std::vector<std::string> { "value 7", "cancel" }));

    entries.clear();
    // Marks the window as open, so the old one has to be deleted before the new one is made.
    host.existingWindows.insert(39);
    const std::vector<std::string> log = Run(list(65535, { "Random", "", std::string(16, 'A') }));
    EXPECT_EQ(log.front(), "delete 39");
    EXPECT_EQ(log.at(1), "make 39");
    // 65535 must stay positive, which a signed 16-bit read would turn into -1. The empty name is
    // skipped, and sixteen letters come out as fifteen.
    EXPECT_EQ(entries, (std::vector<std::string> { "value 65535", "Random", std::string(15, 'A'), "cancel" }));
}

} // namespace
