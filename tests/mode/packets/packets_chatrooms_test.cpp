/*
 * Chat room packets go to the game mode, and the tests follow them to three places: the table of
 * room owners, the title messages sent to actors, and the room window. The window is a probe whose
 * settings a test fills in, because the handlers ask it which room the player is in. Before each
 * test a message table with known texts is loaded from a temporary install root, so that expected
 * lines can be written out. Run empties both logs before it delivers, so a check sees only what
 * the latest packets did.
 */
#include "actor/actormsg.h"
#include "actorworldpacketfixture.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/serverlistlimits.h"
#include "mode/game/handlerwindows.h"
#include "mode/packets/packetview.h"
#include "net/packetlengthtable.h"
#include "support/bytewriter.h"
#include "support/tempinstallroot.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// The chat room window as the handlers see it: its room's settings.
class ChatRoomProbeWnd final : public UIWindow, public IChatRoomSettings {
public:
    // The handlers get their picture of the current room from here. A test changes that picture by
    // writing info, for example a roomId of 42 to put the player in room 42.
    SChatRoomInfo GetRoomSettings() const override { return info; }
    SChatRoomInfo info;
};

// Message texts that name their number ("m64"); the member lines' formats hold more
// conversions than they get arguments. Window 28 is the probe above; its messages are written
// out with their values.
class ChatRoomPacketsTest : public ActorWorldPacketFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the steps below write to the host and client state
        // it works with.
        ActorWorldPacketFixture::SetUp();
        root.emplace();
        std::string text;
        for (int id = 0; id < kMsgStringCount; ++id) {
            // Texts 179 to 181 are the member lines. Two of them end in surplus conversions, and
            // the expected lines "Ann in%s%n" and "Ann out%d" show that these stay as plain text.
            // A printf would read arguments that were never passed, and %n would even write
            // through one.
            text += id == 179 ? "%s in%s%n" : id == 180 ? "%s out%d" : id == 181 ? "%s kicked" : "m" + std::to_string(id);
            text += "#";
        }
        root->WriteFile("data/msgStringTable.txt", text);
        SGameDataHooks hooks;
        // The service type is fixed only while the table loads; the hooks are cleared again right
        // after it.
        hooks.serviceType = [] { return 1; };
        SetGameDataHooks(hooks);
        LoadMsgStringTable();
        SetGameDataHooks({});
        // A leave notice with this name is the player's own and closes the room instead of
        // updating it.
        g_clientState.SetCharName("Myself9");
        host.windowObjects[28] = &room;
        host.onWindowMsg = [this](int id, int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t, std::intptr_t) {
            if (message == 34) {
                // The value is really a pointer, and what it points to depends on the message:
                // settings for 34, a member name for 44 to 46. Its content is copied into the log
                // during the call, so the log does not rely on the pointer afterwards.
                const auto* info = reinterpret_cast<const SChatRoomInfo*>(v1);
                host.Log("settings " + info->title + " " + std::to_string(info->memberCount) + " "
                    + std::to_string(info->roomId));
            } else if (message >= 44 && message <= 46) {
                host.Log("member " + std::to_string(id) + " " + reinterpret_cast<const char*>(v1) + " "
                    + std::to_string(v2));
            }
        };
    }
    void TearDown() override
    {
        host.windowObjects.clear();
        host.onWindowMsg = nullptr;
        // The root goes before the table is loaded again, so that the test's texts are not read a
        // second time and left for later tests.
        root.reset();
        LoadMsgStringTable();
        g_clientState.SetCharName("");
        ActorWorldPacketFixture::TearDown();
    }
    std::vector<std::string> Run(const std::vector<std::uint8_t>& packet)
    {
        // Clearing both logs here is what lets ActorMessages count the messages of one Run alone.
        host.log.clear();
        actorLog.clear();
        Deliver(packet);
        return host.log;
    }
    static std::vector<std::uint8_t> Room(std::uint16_t id, std::uint32_t owner, std::uint32_t roomId, std::string_view title)
    {
        return ByteWriter()
            .U16(id)
            .U16(static_cast<std::uint16_t>(17 + title.size()))
            .U32(owner)
            .U32(roomId)
            .I16(20)
            .I16(3)
            .U8(1)
            .Bytes(title)
            .Data();
    }
    long ActorMessages(int message) const
    {
        // The space after the number keeps message 4 from matching 45.
        const std::string head = "msg " + std::to_string(message) + " ";
        return std::count_if(
            actorLog.begin(), actorLog.end(), [&](const std::string& line) { return line.find(head) != std::string::npos; });
    }

    // Optional so that the install root can be made in SetUp and removed in the middle of
    // TearDown, before the fixture itself is destroyed.
    std::optional<TempInstallRoot> root;
    ChatRoomProbeWnd room;
};

TEST_F(ChatRoomPacketsTest, RoomRecordsCutTheTitleAndTakeTheFields)
{
    // A title of 70 characters is cut to 60. The packet has no password field, so the password
    // stays empty.
    const std::vector<std::uint8_t> bytes = Room(0x00D7, 7, 42, std::string(70, 't'));
    const SChatRoomInfo info = CGameMode::BuildChatRoomInfo(CPacketView(bytes));
    EXPECT_EQ(info.title, std::string(60, 't'));
    EXPECT_EQ(info.password, "");
    EXPECT_EQ(info.kindFlag, 1);
    EXPECT_EQ(info.memberCount, 3);
    EXPECT_EQ(info.memberLimit, 20);
    EXPECT_EQ(info.roomId, 42);
}

TEST_F(ChatRoomPacketsTest, RoomsInViewShowOverTheirOwnersAndGo)
{
    Run(Room(0x00D7, kActorWorldStrangerId, 42, "Trade"));
    // The table is what later leads from a room id back to the actor that shows its title: the
    // gone notice names only the room.
    EXPECT_EQ(mode->chatRoomOwners.at(42), kActorWorldStrangerId);
    EXPECT_EQ(ActorMessages(AMSG_CHATROOM_TITLE), 1);
    // An owner out of view only updates the owner map.
    EXPECT_TRUE(Run(Room(0x00D7, 999, 43, "Far")).empty());
    EXPECT_EQ(ActorMessages(AMSG_CHATROOM_TITLE), 0);
    EXPECT_EQ(mode->chatRoomOwners.at(43), 999u);

    // An unknown room: owner 0 is recorded and no actor hears of it.
    room.info.roomId = 42;
    // 77 is not the room set in the probe, so no window closes.
    EXPECT_TRUE(Run(ByteWriter().U16(0x00D8).U32(77).Data()).empty());
    EXPECT_EQ(mode->chatRoomOwners.at(77), 0u);
    EXPECT_EQ(ActorMessages(AMSG_CHATROOM_TITLE_OFF), 0);
    // The room the player is in: its title goes and both room windows close.
    EXPECT_EQ(Run(ByteWriter().U16(0x00D8).U32(42).Data()), (std::vector<std::string> { "delete 28", "delete 30" }));
    // The notice held only the id 42; the actor was found through the owner stored at the start of
    // this test.
    EXPECT_EQ(ActorMessages(AMSG_CHATROOM_TITLE_OFF), 1);

    // Packet 0x00DF has the layout of 0x00D7 but also opens the room window with the packet's
    // settings.
    EXPECT_EQ(Run(Room(0x00DF, kActorWorldStrangerId, 44, "New")),
        (std::vector<std::string> { "make 28", "window 28 msg 34", "settings New 3 44" }));
    EXPECT_EQ(mode->chatRoomOwners.at(44), kActorWorldStrangerId);
}

// Room ids a server names without end (rooms out of view are never said to be gone, and a
// gone notice enters an unknown id) must not grow the owner table without end: the oldest
// rooms go, the newest stay.
TEST_F(ChatRoomPacketsTest, TheRoomOwnerTableKeepsTheNewestRooms)
{
    ByteWriter gone;
    // One notice more than the table holds, all delivered in one go. Ids rise in order of arrival,
    // so room 1 is the oldest and the one to be dropped.
    for (std::uint32_t roomId = 1; roomId <= kMaxChatRooms + 1; ++roomId) {
        gone.U16(0x00D8).U32(roomId);
    }
    Run(gone.Data());
    EXPECT_EQ(mode->chatRoomOwners.size(), kMaxChatRooms);
    EXPECT_FALSE(mode->chatRoomOwners.contains(1));
    EXPECT_TRUE(mode->chatRoomOwners.contains(kMaxChatRooms + 1));

    // A new room in view still takes its owner and shows its title.
    Run(Room(0x00D7, kActorWorldStrangerId, kMaxChatRooms + 2, "Trade"));
    // The table was already full, so one entry had to go for this one. The new room itself must
    // survive that, which the next check confirms.
    EXPECT_EQ(mode->chatRoomOwners.size(), kMaxChatRooms);
    EXPECT_EQ(mode->chatRoomOwners.at(kMaxChatRooms + 2), kActorWorldStrangerId);
    EXPECT_EQ(ActorMessages(AMSG_CHATROOM_TITLE), 1);
}

TEST_F(ChatRoomPacketsTest, CreateResultsAndMembersReachTheRoomWindow)
{
    struct Case {
        std::uint8_t result;
        std::vector<std::string> log;
    };
    // Only result 0 opens the window and enters the player as its first member. The two spaces in
    // "settings  0 0" surround an empty title.
    const Case cases[] = {
        { 0,
            { "manager msg 3", "line 1 FFFF00 kind 0 m64", "make 28", "window 28 msg 34", "settings  0 0",
                "window 28 msg 43", "window 28 msg 44", "member 28 Myself9 0" } },
        { 1, { "manager msg 3", "line 1 0000FF kind 0 m65" } },
        { 2, { "manager msg 3", "line 1 0000FF kind 0 m66" } },
        { 3, {} },
    };
    for (const Case& c : cases) {
        // Set anew for each case, because every result has to clear it, including 3, which shows
        // nothing.
        mode->chatRoomJoinPending = 1;
        EXPECT_EQ(Run(ByteWriter().U16(0x00D6).U8(c.result).Data()), c.log) << int(c.result);
        EXPECT_EQ(mode->chatRoomJoinPending, 0);
    }
    // Checked after the whole loop: the results after 0 do not take the player's room away again.
    EXPECT_EQ(mode->ownChatRoom, 1);

    room.info = { "Trade", "", 1, 2, 20, 42 };
    // The member count of 3 comes from the packet, while the title and the room id come from the
    // window's settings.
    EXPECT_EQ(Run(ByteWriter().U16(0x00DC).I16(3).Fixed("Ann", 24).Data()),
        (std::vector<std::string> { "make 28", "window 28 msg 34", "settings Trade 3 42", "window 28 msg 44",
            "member 28 Ann 1", "line 5 808000 kind 0 Ann in%s%n" }));
    const std::vector<std::uint8_t> leave = ByteWriter().U16(0x00DD).I16(2).Fixed("Ann", 24).U8(0).Data();
    EXPECT_EQ(Run(leave),
        (std::vector<std::string> { "make 28", "window 28 msg 34", "settings Trade 2 42", "window 28 msg 45",
            "member 28 Ann 0", "line 5 000080 kind 0 Ann out%d" }));
    // The last byte picks the line: 0 prints text 180, 1 prints text 181, and 2 prints none, so
    // the member message is then the last entry.
    EXPECT_EQ(Run(ByteWriter().U16(0x00DD).I16(2).Fixed("Ann", 24).U8(1).Data()).back(),
        "line 5 000080 kind 0 Ann kicked");
    EXPECT_EQ(Run(ByteWriter().U16(0x00DD).I16(2).Fixed("Ann", 24).U8(2).Data()).back(), "member 28 Ann 0");
    // The player's own name closes windows 28 and 30 and gives neither a member message nor a
    // line.
    EXPECT_EQ(Run(ByteWriter().U16(0x00DD).I16(1).Fixed("Myself9", 24).U8(0).Data()),
        (std::vector<std::string> { "delete 28", "delete 30" }));
    EXPECT_EQ(Run(ByteWriter().U16(0x00E1).U32(0).Fixed("Ann", 24).Data()),
        (std::vector<std::string> { "make 28", "window 28 msg 46", "member 28 Ann 0" }));
}

TEST(ChatRoomPacketLengthsTest, TheHandledIdsHaveTheirLengths)
{
    // The lengths are the sums of the fields used above: 0x00DD is 2 + 2 + 24 + 1 = 29 and 0x00E1
    // is 2 + 4 + 24 = 30.
    const std::pair<std::uint16_t, int> fixed[] = { { 0x00D6, 3 }, { 0x00D8, 6 }, { 0x00DC, 28 }, { 0x00DD, 29 },
        { 0x00E1, 30 } };
    for (const auto& [id, length] : fixed) {
        EXPECT_EQ(CPacketLengthTable::GetInfo(id), (SPacketInfo { 1, length })) << id;
    }
    for (const std::uint16_t id : { 0x00D7, 0x00DF }) {
        // A first value of 0 goes with the packets that carry their own length; 17 is such a
        // packet with an empty title.
        EXPECT_EQ(CPacketLengthTable::GetInfo(id), (SPacketInfo { 0, 17 })) << id;
    }
}

} // namespace
