/*
 * Checks how request messages of the game mode turn into packets, chat lines, boxes or nothing at
 * all. Each test prepares the global client state, sends a message with its values and compares
 * either the packets, written as hex bytes, or the whole host log with its order. Tables of rows
 * cover plain field layouts and chains of checks where the first failing one decides. Since the
 * client, guild and clan data are global, the fixture and the tests put back what they changed.
 */
#include "actorworldpacketfixture.h"

#include "actor/actorrecords.h"
#include "appmode/modemsg.h"
#include "gamedata/claninfomgr.h"
#include "gamedata/formatmsg.h"
#include "gamedata/guildinfo.h"
#include "gamedata/luabridge.h"
#include "gamedata/msgstringtable.h"
#include "ui/manager/uiwindowmgr.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Message values are integers, so a text travels as its address and has to stay alive until the
// message returns.
std::intptr_t RowText(const char* text) { return reinterpret_cast<std::intptr_t>(text); }

class GameModeRequestRowsTest : public ActorWorldPacketFixture {
protected:
    void SetUp() override
    {
        ActorWorldPacketFixture::SetUp();
        g_clientState.m_partyName.clear();
    }
    void TearDown() override
    {
        // All of this lives in globals, so a leftover such as a second storage or a master flag
        // would change the packets of later tests.
        g_clientState.m_storageAccess = {};
        g_clientState.m_partyForbiddenMap = 0;
        g_clientState.m_partyName.clear();
        g_clientState.m_memorialDungeon.m_state = 0;
        g_clientState.m_itemList.clear();
        g_clientState.m_cartList.clear();
        g_clientState.ClearTradeMySlots();
        g_GuildInfo.Clear();
        g_GuildInfo.m_isMaster = 0;
        g_GuildInfo.m_expelRight = 0;
        g_GuildInfo.m_inviteRight = 0;
        ActorWorldPacketFixture::TearDown();
    }

    // Gives only the packets. Tests that care about chat lines, boxes or windows read the host's
    // log itself.
    std::vector<std::string> Sent() const { return host.Sent(); }
    // The text is looked up by its id, so a check does not depend on the wording in the message
    // table.
    std::string Box(int msgId) const { return std::string("box 메시지 280x120 ") + GetMsgString(msgId); }
};

TEST_F(GameModeRequestRowsTest, FixedRowsWriteTheirFieldsAtTheirOffsets)
{
    // The four bytes of each id differ, so a wrong byte order or a swap of the two ids shows up:
    // the account id must appear as 04 03 02 01.
    g_clientState.m_accountId = 0x01020304;
    g_clientState.m_charId = 0x0A0B0C0D;
    g_GuildInfo.m_guildId = 0x11;
    g_GuildInfo.m_isMaster = 1;
    mode->proposerAccountId = 5;
    mode->proposerCharId = 6;
    // Filled to the last byte, so the field holds no terminator.
    SNameField field {};
    field.fill('x');
    std::array<std::uint32_t, 3> expelled { 1, 2, 3 };
    std::array<SItemInfo, 3> materials;
    materials[0].m_itemId = "1001";
    materials[1].m_itemId = "junk";
    materials[2].m_itemId = "99999999999";
    struct SRow {
        int message;
        std::intptr_t value1;
        std::intptr_t value2;
        std::intptr_t value3;
        const char* packet;
    };
    // Wider than 32 bits on purpose: it must come out as 01 00 00 80 01 00 00 00, and a cut to 32
    // bits would lose the upper half.
    const std::intptr_t mailId = static_cast<std::intptr_t>(0x0000000180000001LL);
    // Each row holds a message, its three values and the expected bytes, with numbers low byte
    // first. Some values are reshaped on the way: the 7 given to GMSG_REQ_198 goes out as 1, and
    // the mail read and delete requests write their second value ahead of the eight-byte id. Texts
    // fill fixed fields, so the 26 letters for the rename are cut to 23 and a zero. With a first
    // value of 0, GMSG_REQ_MAKE_ITEM sends no materials even though it is given some.
    const SRow rows[] = {
        { GMSG_REQ_CART_PUT, 3, 0x0102, 0, "26 01 03 00 02 01 00 00" },
        { GMSG_REQ_STORAGE_TO_CART, 3, 2, 0, "28 01 03 00 02 00 00 00" },
        { GMSG_REQ_STORAGE_CLOSE, 0, 0, 0, "93 01" },
        { GMSG_REQ_PARTY_INVITE_REPLY, 7, 5, 1, "C7 02 07 00 00 00 01" },
        { GMSG_REQ_PARTY_CREATE, 0, 1, 2, "E8 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 02" },
        { GMSG_REQ_GUILD_LEAVE, RowText("bye"), 0, 0,
            "59 01 11 00 00 00 04 03 02 01 0D 0C 0B 0A 62 79 65 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
            "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00" },
        { GMSG_REQ_GUILD_EXPEL, ToArg(&expelled), RowText("r"), 0,
            "5B 01 01 00 00 00 02 00 00 00 03 00 00 00 72 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
            "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00" },
        { GMSG_REQ_GUILD_ALLY, 9, 0, 0, "70 01 09 00 00 00 04 03 02 01 0D 0C 0B 0A" },
        { GMSG_REQ_USE_CARD, 4, 0, 0, "7A 01 04 00" },
        // Material ids are read from their texts: garbage is 0, too large is clamped.
        { GMSG_REQ_MAKE_ITEM, 0x0203, ToArg(materials.data()), 0, "8E 01 03 02 00 00 E9 03 00 00 00 00 00 00 FF FF FF 7F" },
        { GMSG_REQ_MAKE_ITEM, 0, ToArg(materials.data()), 0, "8E 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00" },
        { GMSG_REQ_843, RowText("12x"), 0, 0, "43 08 0C 00 00 00" },
        { GMSG_REQ_842, RowText("-1"), 0, 0, "42 08 FF FF FF FF" },
        { GMSG_REQ_REPAIR, -1, 0, 0, "FD 01 FF FF 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00" },
        { GMSG_REQ_198, 1, 2, 7, "98 01 01 00 02 00 01 00" },
        { GMSG_REQ_197, 1, 0, 0, "97 01 01 00" },
        { GMSG_REQ_HOMUN_MENU, 2, 0, 0, "2D 02 00 00 02" },
        { GMSG_REQ_HOMUN_RENAME, RowText("abcdefghijklmnopqrstuvwxyz"), 0, 0,
            "31 02 61 62 63 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F 70 71 72 73 74 75 76 77 00" },
        { GMSG_REQ_COUPLE_REPLY, 0, 1, 0, "E3 01 05 00 00 00 06 00 00 00 01 00 00 00" },
        { GMSG_REQ_BABY_REPLY, 0, 0, 0, "F7 01 05 00 00 00 06 00 00 00 00 00 00 00" },
        // A 24-byte field goes out as it stands, without a terminator.
        { GMSG_REQ_212, ToArg(&field), 0, 0, "12 02 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78" },
        { GMSG_REQ_MAIL_READ, mailId, 2, 0, "EA 09 02 01 00 00 80 01 00 00 00" },
        { GMSG_REQ_MAIL_DELETE, -2, 1, 0, "F5 09 01 FE FF FF FF FF FF FF FF" },
        { GMSG_REQ_MAIL_A04, 1, 3, 0, "04 0A 01 00 03 00" },
        { GMSG_REQ_CHECK_NAME, 0, 0, 0, "08 0A 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00" },
    };
    for (const SRow& row : rows) {
        // Cleared for every row, so that the comparison also proves that exactly one packet went
        // out.
        host.log.clear();
        mode->SendMsg(row.message, row.value1, row.value2, row.value3);
        EXPECT_EQ(Sent(), std::vector<std::string> { row.packet }) << row.message;
    }
    // Some rows also leave state behind: 3 is the second value of the GMSG_REQ_MAIL_A04 row, and 4
    // the index from the GMSG_REQ_USE_CARD row.
    EXPECT_EQ(g_clientState.m_lastMailPageValue, 3);
    EXPECT_EQ(mode->pendingCardIndex, 4);

    // The second storage has its own packets.
    host.log.clear();
    // Putting, moving from the cart and closing switch to other packet numbers, closing for
    // example from 93 01 to BE 09. Taking from the cart does not involve the storage and keeps 27
    // 01.
    g_clientState.m_storageAccess.secondStorage = 1;
    mode->SendMsg(GMSG_REQ_STORAGE_PUT, 3, 1);
    mode->SendMsg(GMSG_REQ_CART_TO_STORAGE, 3, 1);
    mode->SendMsg(GMSG_REQ_STORAGE_CLOSE);
    mode->SendMsg(GMSG_REQ_CART_TAKE, 3, 1);
    EXPECT_EQ(Sent(), (std::vector<std::string> { "E1 09 03 00 01 00 00 00", "E3 09 03 00 01 00 00 00", "BE 09",
                          "27 01 03 00 01 00 00 00" }));
}

// Sent with 1, the request first clears the start of the skill level mark with the smallest
// skill id; with another value it leaves the marks alone.
TEST_F(GameModeRequestRowsTest, RequestOf0197With1ClearsTheFirstSkillMarksStart)
{
    // Skill 9 is listed before 3, so the result shows that the smallest id counts and not the
    // order of entry.
    g_clientState.m_skillRangeMap = { { 9, { 2, 6 } }, { 3, { 1, 4 } } };
    mode->SendMsg(GMSG_REQ_197, 0);
    EXPECT_EQ(g_clientState.m_skillRangeMap.at(3).first, 1);
    mode->SendMsg(GMSG_REQ_197, 1);
    EXPECT_EQ(g_clientState.m_skillRangeMap.at(3).first, 0);
    EXPECT_EQ(g_clientState.m_skillRangeMap.at(9).first, 2);
    g_clientState.m_skillRangeMap.clear();
}

TEST_F(GameModeRequestRowsTest, AGuildInvitationGoesOnlyToAnActorOfTheWorldInNoClan)
{
    g_clientState.m_charId = 0x0A0B0C0D;
    // Three invitations are sent and one packet comes out, the one for the last id. It names the
    // invited 2000004 (84 84 1E 00), then the player's own 2000001 (81 84 1E 00) and character id.
    // No actor has the id 777.
    actors[1]->SetClanEmblem(1, 4);
    mode->SendMsg(GMSG_REQ_GUILD_INVITE, kActorWorldOfflineId);
    mode->SendMsg(GMSG_REQ_GUILD_INVITE, 777);
    mode->SendMsg(GMSG_REQ_GUILD_INVITE, kActorWorldStrangerId);
    EXPECT_EQ(Sent(), std::vector<std::string> { "68 01 84 84 1E 00 81 84 1E 00 0D 0C 0B 0A" });
    g_clientState.m_charId = 0;
}

TEST_F(GameModeRequestRowsTest, MovingAnItemMarksItAndTheShortcutSlotsSendTheirEntry)
{
    // The same index 5 is put in the inventory and in the cart, so a mark set in the wrong list
    // would be noticed.
    SItemInfo item;
    item.m_index = 5;
    item.m_count = 1;
    g_clientState.m_itemList.push_back(item);
    g_clientState.m_cartList.push_back(item);
    mode->SendMsg(GMSG_REQ_STORAGE_PUT, 5, 1);
    EXPECT_EQ(g_clientState.m_itemList.front().m_isMovePending, 1);
    EXPECT_EQ(g_clientState.m_itemList.front().m_isNewItem, 0) << "a moving item shows no new mark";
    EXPECT_EQ(g_clientState.m_cartList.front().m_isMovePending, 0);
    mode->SendMsg(GMSG_REQ_CART_TAKE, 5, 1);
    EXPECT_EQ(g_clientState.m_cartList.front().m_isMovePending, 1);

    // An entry is a kind, an id and a count, but the packet writes the bank, the slot, the id, the
    // count and the kind last. Slots from 36 on use the spare entries, so slot 37 reads spare
    // entry 1. Slot 40 has no entry and goes out as zeros, its slot number included.
    g_clientState.m_shortcutBanks[0][0] = { 1, 0x01020304, 5 };
    g_clientState.m_shortcutBanks[1][35] = { 2, 7, 9 };
    g_clientState.m_spareShortcuts[1] = { 1, 8, 1 };
    host.log.clear();
    mode->SendMsg(GMSG_REQ_SAVE_SLOT, 0, 0);
    mode->SendMsg(GMSG_REQ_SAVE_SLOT, 35, 1);
    mode->SendMsg(GMSG_REQ_SAVE_SLOT, 37, 0);
    mode->SendMsg(GMSG_REQ_SAVE_SLOT, 40, 0);
    EXPECT_EQ(Sent(), (std::vector<std::string> { "21 0B 00 00 00 00 04 03 02 01 05 00 01", "21 0B 01 00 23 00 07 00 00 00 09 00 02",
                          "21 0B 00 00 25 00 08 00 00 00 01 00 01", "21 0B 00 00 00 00 00 00 00 00 00 00 00" }));
    g_clientState.m_shortcutBanks = {};
    g_clientState.m_spareShortcuts = {};
}

TEST_F(GameModeRequestRowsTest, TradeRequestsNeedANamedPartnerAndOneOfferAtATime)
{
    // Id 77 has no known name yet, so no request goes out. Window 16 is closed all the same, as
    // the first entry in the log.
    mode->SendMsg(GMSG_REQ_TRADE, 77);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(host.Find("delete 16"), 0);
    mode->NameCards().SetName(77, "Ann");
    mode->SendMsg(GMSG_REQ_TRADE, 77);
    EXPECT_EQ(Sent(), std::vector<std::string> { "E4 00 4D 00 00 00" });
    EXPECT_EQ(mode->exchangePartnerName, "Ann");

    host.log.clear();
    // The first offer sets the pending mark and the offered count. The second is dropped without a
    // packet while that mark stands.
    mode->SendMsg(GMSG_REQ_TRADE_ADD_ITEM, 3, 2);
    mode->SendMsg(GMSG_REQ_TRADE_ADD_ITEM, 4, 2); // the first offer waits for its answer
    EXPECT_EQ(Sent(), std::vector<std::string> { "E8 00 03 00 02 00 00 00" });
    EXPECT_EQ(mode->exchangeOfferedCount, 2);

    // An item already offered, and a full offer, are refused with a line.
    mode->exchangeOfferPending = 0;
    SItemInfo offered;
    offered.m_index = 3;
    offered.m_count = 1;
    // The offer already holds index 3. The pending mark was cleared beforehand, so the refusal can
    // only come from the repeated item.
    g_clientState.m_tradeMySlots[0] = offered;
    host.log.clear();
    mode->SendMsg(GMSG_REQ_TRADE_ADD_ITEM, 3, 1);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(host.log, (std::vector<std::string> { "manager msg 3", std::string("chat 0000FF ") + GetMsgString(51) }));
}

TEST_F(GameModeRequestRowsTest, PartyRequestsCheckTheMapTheNameAndWhoCanLead)
{
    // Making a party: the map, the party already there, "#", the length, else the window.
    g_clientState.m_partyList.clear();
    struct SCreate {
        int forbidden;
        const char* name;
        std::vector<std::string> log;
    };
    // The rows follow the order of the checks: the map, then "#", then the length, where 24
    // letters are one too many. A good name is kept in the client state, and window 53 is closed
    // and made anew.
    const SCreate creates[] = {
        { 1, "p", { std::string("chat 6E96FF ") + GetMsgString(1387) } },
        { 0, "a#b", { Box(2839) } },
        { 0, "abcdefghijklmnopqrstuvwx", { Box(531) } },
        { 0, "party", { "delete 53", "make 53" } },
    };
    for (const SCreate& row : creates) {
        host.log.clear();
        g_clientState.m_partyForbiddenMap = row.forbidden;
        mode->SendMsg(GMSG_BEGIN_PARTY_CREATE, RowText(row.name));
        EXPECT_EQ(host.log, row.log) << row.name;
    }
    EXPECT_EQ(g_clientState.m_partyName, "party");

    // Leaving: alone goes at once; an online member here takes the lead first; members online
    // only elsewhere keep the player in; nobody else online asks first.
    const auto member = [](int aid, int offline, const char* map) {
        SMemberInfo info;
        info.m_aid = aid;
        info.m_name = "m" + std::to_string(aid);
        info.m_isOffline = offline;
        info.m_mapName = map;
        return info;
    };
    // Members' maps come from the server as ".gat" names.
    mode->SetWorldName("town01.rsw");
    // The world name ends in ".rsw" and members' maps in ".gat", so "the same map" has to be
    // decided without the ending.
    const std::string hereGat = "town01.gat";
    struct SLeave {
        std::vector<SMemberInfo> members;
        int boxAnswer;
        std::vector<std::string> sent;
    };
    // 00 01 is the leave request itself, and DA 07 hands the lead to member 8, who is online on
    // this map; it must go out first. With member 7 online on another map nothing is sent. With
    // member 7 offline the box decides: an answer of 0 keeps the player in, yes sends the request.
    const SLeave leaves[] = {
        { { member(kActorWorldOwnId, 0, "") }, 0, { "00 01" } },
        { { member(kActorWorldOwnId, 0, ""), member(7, 0, "elsewhere.gat"), member(8, 0, hereGat.c_str()) }, 0,
            { "DA 07 08 00 00 00", "00 01" } },
        { { member(kActorWorldOwnId, 0, ""), member(7, 0, "elsewhere.gat") }, 0, {} },
        { { member(kActorWorldOwnId, 0, ""), member(7, 1, hereGat.c_str()) }, 0, {} },
        { { member(kActorWorldOwnId, 0, ""), member(7, 1, hereGat.c_str()) }, UIWindowMgr::kAnswerYes, { "00 01" } },
    };
    for (const SLeave& row : leaves) {
        g_clientState.m_partyList.clear();
        for (SMemberInfo info : row.members) {
            g_clientState.AddPartyMember(info);
        }
        host.log.clear();
        // Set before the message, because the question is asked and answered while it is being
        // handled.
        host.boxAnswer = row.boxAnswer;
        mode->SendMsg(GMSG_REQ_PARTY_LEAVE);
        EXPECT_EQ(Sent(), row.sent) << row.members.size() << " " << row.boxAnswer;
    }
    // The log still belongs to the last row, and position 0 shows that the question came before
    // the packet.
    EXPECT_EQ(host.Find("yes-no box 메시지 280x120 " + std::string(GetMsgString(3257))), 0);

    // A name for the party while in one changes nothing.
    host.log.clear();
    mode->SendMsg(GMSG_SET_PARTY_NAME, RowText("other"));
    EXPECT_TRUE(host.log.empty());
    EXPECT_EQ(g_clientState.m_partyName, "party");
}

TEST_F(GameModeRequestRowsTest, CheckAndRcCommandsSendTheNameInAZeroFilledField)
{
    struct SRow {
        int command;
        std::string name;
        std::string packet;
    };
    // Three letters and 21 zeros make the 24-byte field.
    const std::string zeros21 = " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
    const SRow rows[] = {
        { 141, "bob", "13 02 62 6F 62" + zeros21 },
        { 142, "bob", "12 02 62 6F 62" + zeros21 },
        // A longer name is cut to the field.
        { 142, std::string(30, 'n'),
            "12 02 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E" },
    };
    for (const SRow& row : rows) {
        host.log.clear();
        // The command gets three arguments, but only the first may show up in the packet.
        std::array<std::string, 3> args { row.name, "second", "third" };
        mode->ExecuteChatCommand(row.command, &args);
        EXPECT_EQ(Sent(), std::vector<std::string> { row.packet }) << row.command;
    }
}

TEST_F(GameModeRequestRowsTest, FeedingThePetNeedsItsFoodOtherPetCommandsGoOut)
{
    auto lua = std::make_unique<CLuaBridge>();
    ASSERT_TRUE(lua->Open());
    // Stands in for the real food script: job 1002 eats item 537, and any other job gives 0.
    ASSERT_EQ(luaL_dostring(lua->GetState(), "function GetPetFood(job) return job == 1002 and 537 or 0 end"), 0);
    // After the swap the local pointer holds the previous bridge, and the second swap at the end
    // puts it back. Without that the client state would keep the test's script.
    std::swap(g_clientState.m_luaBridge, lua);
    g_clientState.m_petInfo.job = 1002;
    SItemInfo food;
    food.SetItemId(537);
    const std::string missing = FormatMsg(591, food.GetBaseName());

    // Command 1 is feeding. Without the food nothing is sent, and the same line goes to both chat
    // displays.
    mode->SendMsg(GMSG_REQ_PET_COMMAND, 1);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(host.log, (std::vector<std::string> { "chat 1E1EF5 " + missing, "second chat 1E1EF5 " + missing }));

    host.log.clear();
    // Goes out although the food is still missing, so the check belongs to feeding only.
    mode->SendMsg(GMSG_REQ_PET_COMMAND, 2);
    EXPECT_EQ(Sent(), std::vector<std::string> { "A1 01 02" });

    host.log.clear();
    food.m_index = 3;
    food.m_count = 1;
    g_clientState.AddItem(food, false);
    mode->SendMsg(GMSG_REQ_PET_COMMAND, 1);
    EXPECT_EQ(Sent(), std::vector<std::string> { "A1 01 01" });
    std::swap(g_clientState.m_luaBridge, lua);
    g_clientState.m_petInfo.job = -1;
}

TEST_F(GameModeRequestRowsTest, GuildNamesAreCheckedInOrderAndOnlyTheMasterBreaksTheGuild)
{
    // Remembers whether this test made the manager, so that one which existed before is not
    // destroyed at the end.
    const bool made = !g_ClanInfoMgr && CClanInfoMgr::CreateInstance();
    ASSERT_NE(g_ClanInfoMgr, nullptr);
    // Being in a clan is checked last: the flag is on for all four rows, yet the bad names get
    // their own refusals and only "guild" reaches the clan line.
    g_ClanInfoMgr->m_inClan = true;
    std::string spaceRefusal = GetMsgStringRaw(2427);
    // When the message table has no text for this id, a built-in English sentence is expected
    // instead.
    if (spaceRefusal.starts_with("NO MSG")) {
        spaceRefusal = "Can NOT use space in Guild Name !!";
    } else {
        spaceRefusal = GetMsgString(2427);
    }
    struct SRow {
        const char* name;
        std::string log;
    };
    // The first name begins with a full-width space, which is refused like the ordinary one in "a
    // b". The third has 24 letters and is too long.
    const SRow rows[] = {
        { "　lead", "chat 6E96FF " + spaceRefusal },
        { "a b", "chat 6E96FF " + spaceRefusal },
        { "abcdefghijklmnopqrstuvwx", Box(531) },
        { "guild", std::string("chat 0000FF ") + GetMsgString(2605) },
    };
    for (const SRow& row : rows) {
        host.log.clear();
        mode->SendMsg(GMSG_REQ_GUILD_CREATE, RowText(row.name));
        EXPECT_EQ(host.log, std::vector<std::string> { row.log }) << row.name;
    }
    // Out of the clan the same name passes and goes out after the character id, filled up with
    // zeros.
    g_ClanInfoMgr->m_inClan = false;
    host.log.clear();
    g_clientState.m_charId = 0x0A;
    mode->SendMsg(GMSG_REQ_GUILD_CREATE, RowText("guild"));
    EXPECT_EQ(Sent(), std::vector<std::string> {
                          "65 01 0A 00 00 00 67 75 69 6C 64 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00" });
    if (made) {
        CClanInfoMgr::DestroyInstance();
    }

    // Breaking: not for members; the name must match byte for byte.
    g_GuildInfo.m_guildName = "Guild";
    host.log.clear();
    // The name is right but the player is not the master, so the request ends without even a box.
    mode->SendMsg(GMSG_REQ_GUILD_BREAK, RowText("Guild"));
    EXPECT_TRUE(host.log.empty());
    g_GuildInfo.m_isMaster = 1;
    // Now the player is the master, and "guild" against "Guild" fails on its first letter.
    mode->SendMsg(GMSG_REQ_GUILD_BREAK, RowText("guild"));
    EXPECT_EQ(host.log, std::vector<std::string> { Box(366) });
    host.log.clear();
    mode->SendMsg(GMSG_REQ_GUILD_BREAK, RowText("Guild"));
    ASSERT_EQ(Sent().size(), 1u);
    // Seven bytes written as hex with spaces take 20 characters: the packet number and the five
    // letters of the name.
    EXPECT_EQ(Sent()[0].substr(0, 20), "5D 01 47 75 69 6C 64");
}

TEST_F(GameModeRequestRowsTest, StateMessagesFollowTheirOptions)
{
    // A guild member's login shows only under its option, and only for 0 and 1.
    g_clientState.m_cmdLoginOut = 1;
    // The option is on, so only the value 2 can be the reason for the silence.
    mode->SendMsg(GMSG_GUILD_MEMBER_LOGIN, RowText("Ann"), 2);
    EXPECT_TRUE(host.log.empty());
    mode->SendMsg(GMSG_GUILD_MEMBER_LOGIN, RowText("Ann"), 1);
    EXPECT_EQ(host.log.size(), 1u);
    g_clientState.m_cmdLoginOut = 0;
    // A valid value with the option off adds nothing, so the count stays at the one line from
    // before.
    mode->SendMsg(GMSG_GUILD_MEMBER_LOGIN, RowText("Ann"), 0);
    EXPECT_EQ(host.log.size(), 1u);

    // The homunculus command needs a homunculus in the world with a running companion host.
    mode->SendMsg(GMSG_HOMUN_AI_COMMAND_9);
    // With no homunculus set up here, the command is dropped and the count does not move.
    EXPECT_EQ(host.log.size(), 1u);
}

} // namespace
