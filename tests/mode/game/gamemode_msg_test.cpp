/*
 * Drives the game mode through SendMsg, as its windows and characters would, and checks what comes
 * out: packets as hex text, entries in the host's log, and the mode's own public fields. The fixed
 * requests run as tables of rows, with the log cleared before each row so that an expected list
 * holds that row's output alone. Time comes from a clock the tests move by hand, so pauses are
 * checked to the millisecond. Some tests change program-wide state such as g_startup, g_WindowMgr
 * or the UI host and must put it back before they end.
 */
#include "actorworldpacketfixture.h"

#include "actor/actorrecords.h"
#include "appbase/clientinfo.h"
#include "appbase/startupvalues.h"
#include "appmode/modemsg.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/skillinfo.h"
#include "mode/packets/packetview.h"
#include "ui/manager/uimessagebox.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/uihost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace {

class GameModeMsgTest : public ActorWorldPacketFixture {
protected:
    // The packets since host.log was last cleared, each as its bytes in hex, parted by blanks.
    // Clearing the log therefore also empties this list.
    std::vector<std::string> Sent() const { return host.Sent(); }
};

// An actor that keeps the texts of the chat balloons it is sent.
class GameModeShoutActor final : public CGameActor {
public:
    bool OnProcess() override { return true; }
    // The balloon text arrives as a pointer inside v1. It is copied into a string at once, so the
    // checks can read it after the sender's buffer is gone.
    std::intptr_t SendMsg(
        CGameObject*, int message, std::intptr_t v1, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        if (message == AMSG_CHAT_BALLOON) {
            balloons.emplace_back(FromArg<const char>(v1));
        }
        return 0;
    }
    std::vector<std::string> balloons;
};

TEST_F(GameModeMsgTest, IdsItDoesNotHandleReachTheBaseModeAndNoOpsAnswerZero)
{
    // Unhandled ids and the no-op messages share one loop because a caller sees no difference:
    // both answer 0, and the empty log afterwards shows that they sent no packet and touched no
    // window.
    for (const int id : std::initializer_list<int> { 0, 316, -1, 133, GMSG_NOP_36, GMSG_NOP_85, GMSG_NOP_293 }) {
        EXPECT_EQ(mode->SendMsg(id, 1, 2, 3, 4), 0) << id;
    }
    EXPECT_TRUE(host.log.empty());
    EXPECT_FALSE(mode->IsScreenShotRequested());
    // 68 lies inside the range and still reaches the base, which takes the screenshot.
    mode->SendMsg(CMode::MM_SCREENSHOT, reinterpret_cast<std::intptr_t>("shot"));
    EXPECT_TRUE(mode->IsScreenShotRequested());
    EXPECT_EQ(mode->GetScreenShotName(), "shot");

    // The answer is the address of the mode's own string, not a copy, hence the comparison of
    // pointers. The caller must not free it, and it is good only as long as the mode lives.
    const auto* name = reinterpret_cast<const std::string*>(mode->SendMsg(GMSG_GET_WORLD_NAME));
    EXPECT_EQ(name, &mode->WorldName());
}

TEST_F(GameModeMsgTest, OrdersOfTheOwnCharacterGoOutAsFixedPackets)
{
    struct SRow {
        int message;
        std::intptr_t value1;
        std::intptr_t value2;
        const char* packet;
    };
    // A move packs x and y into 10 bits each and leaves the last 4 bits zero: 150 is 0010010110
    // and 37 is 0000100101, which joined give 25 82 50. Other numbers go out low byte first, so
    // 0x01020304 becomes 04 03 02 01. The action and direction rows write the second value before
    // the first, so swapped arguments would show up here.
    const SRow rows[] = {
        { GMSG_REQ_MOVE, 0x3FF, 0x3FF, "5F 03 FF FF F0" },
        { GMSG_REQ_MOVE, 150, 37, "5F 03 25 82 50" },
        { GMSG_REQ_MOVE, 0, 0, "5F 03 00 00 00" },
        { GMSG_REQ_PICKUP, 0x01020304, 0, "62 03 04 03 02 01" },
        { GMSG_REQ_ACTION, 7, 0x0A0B0C0D, "37 04 0D 0C 0B 0A 07" },
        { GMSG_REQ_CHANGE_DIR, 5, 3, "61 03 03 00 05" },
        { GMSG_REQ_118, 9, 9, "18 01" },
        { GMSG_REQ_TRADE_CANCEL, 0, 0, "ED 00" },
        { GMSG_REQ_A03, 0, 0, "03 0A" },
        { GMSG_REQ_PET_EMOTION, 15, 0, "A9 01 0F 00 00 00" },
    };
    for (const SRow& row : rows) {
        host.log.clear();
        EXPECT_EQ(mode->SendMsg(row.message, row.value1, row.value2), 0);
        EXPECT_EQ(Sent(), std::vector<std::string> { row.packet }) << row.message;
    }
    host.log.clear();
    // A negative emotion is refused without a packet, while 15 in the table above goes out as a
    // 32-bit number.
    mode->SendMsg(GMSG_REQ_PET_EMOTION, -1);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(GameModeMsgTest, RequestsWriteTheirFieldsAtTheirOffsetsAndCutTexts)
{
    struct SRow {
        int message;
        std::intptr_t value1;
        std::intptr_t value2;
        std::intptr_t value3;
        const char* packet;
    };
    // 24 characters for a field of 16: the packet ends with 70, the letter p. This field is filled
    // to its last byte and has no terminator, unlike the name fields further down.
    const char* longMap = "abcdefghijklmnopqrst.gat";
    // Texts travel as pointers inside a message value. The literals used here live for the whole
    // run, so the rows may keep them.
    const auto text = [](const char* t) { return reinterpret_cast<std::intptr_t>(t); };
    // Several rows pin a limit as well as a layout. A chat ban of 40000 is cut to 30000 (30 75)
    // and one of -5 is raised to 0. Buying and selling share one packet and differ in its last
    // byte alone. The last party option 0x100 goes out as 00, because just its low byte is kept.
    const SRow rows[] = {
        { GMSG_REQ_NPC_CHOICE, 3, 0x11223344, 0, "B8 00 44 33 22 11 03" },
        { GMSG_REQ_443, 0x0506, 0x01020304, 0, "43 04 04 03 02 01 06 05" },
        { GMSG_REQ_EQUIP_WINDOW_OPTION, 9, 0, 0, "D8 02 00 00 00 00 09 00 00 00" },
        { GMSG_REQ_CHAT_BAN, 7, 1, 40000, "49 01 07 00 00 00 01 30 75" },
        { GMSG_REQ_CHAT_BAN, 7, 0, -5, "49 01 07 00 00 00 00 00 00" },
        { GMSG_REQ_WARP_CHOICE, text(longMap), 2, 0, "1B 01 02 00 61 62 63 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F 70" },
        { GMSG_REQ_MAP_MOVE, text("prt"), 10, 20, "40 01 70 72 74 00 00 00 00 00 00 00 00 00 00 00 00 00 0A 00 14 00" },
        { GMSG_REQ_SHOP_BUY_MODE, 0x0102, 0, 0, "C5 00 02 01 00 00 01" },
        { GMSG_REQ_SHOP_SELL_MODE, 0x0102, 0, 0, "C5 00 02 01 00 00 00" },
        { GMSG_REQ_9D4, 0, 0, 0, "D4 09" },
        { GMSG_REQ_B12, 0, 0, 0, "12 0B" },
        { GMSG_REQ_MEMORIAL_COMMAND, 0, 0, 0, "CF 02 03 00 00 00" },
        { GMSG_FORWARD_128, 0, 0, 0, "8A 01 00 00" },
        // A name field keeps 23 bytes and its terminator.
        { GMSG_REQ_CHATROOM_KICK, text("abcdefghijklmnopqrstuvwxyz"), 0, 0,
            "E2 00 61 62 63 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F 70 71 72 73 74 75 76 77 00" },
        { GMSG_REQ_CHATROOM_ROLE, text("Ann"), 1, 0,
            "E0 00 01 00 00 00 41 6E 6E 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00" },
        { GMSG_REQ_PARTY_OPTION, 0x0102, 1, 0x100, "D7 07 02 01 00 00 01 00" },
    };
    for (const SRow& row : rows) {
        host.log.clear();
        mode->SendMsg(row.message, row.value1, row.value2, row.value3);
        EXPECT_EQ(Sent(), std::vector<std::string> { row.packet }) << row.message;
    }
    // Refusals: a null text, a zero value, an NPC number for an actor not in the world.
    host.log.clear();
    mode->SendMsg(GMSG_REQ_GM_TEXT, 0);
    mode->SendMsg(GMSG_REQ_B28, 0);
    mode->SendMsg(GMSG_REQ_NPC_NUMBER, 424242, 1);
    EXPECT_TRUE(Sent().empty());
    // The same request passes for an actor that is in the world. Bytes 82 84 1E 00 are 2,000,002,
    // low byte first, and the value 1 follows as a 32-bit number.
    mode->SendMsg(GMSG_REQ_NPC_NUMBER, kActorWorldMemberId, 1);
    EXPECT_EQ(Sent(), std::vector<std::string> { "43 01 82 84 1E 00 01 00 00 00" });
}

TEST_F(GameModeMsgTest, GatedRequestsFollowTheirLocksAndTheClock)
{
    // Emotions: below 93, one at a time, more than 2,500 ms apart.
    mode->SendMsg(GMSG_REQ_EMOTION, 93);
    clock.AdvanceMs(2501);
    // Emotion 4 goes out and is reported done, yet 5 is refused at exactly 2,500 ms. One
    // millisecond later 6 passes, so the refused try did not start the pause again.
    mode->SendMsg(GMSG_REQ_EMOTION, 4);
    mode->SendMsg(GMSG_EMOTION_DONE);
    clock.AdvanceMs(2500);
    mode->SendMsg(GMSG_REQ_EMOTION, 5);
    clock.AdvanceMs(1);
    mode->SendMsg(GMSG_REQ_EMOTION, 6);
    clock.AdvanceMs(2501);
    mode->SendMsg(GMSG_REQ_EMOTION, 7); // the icon of 6 has not come yet
    mode->SendMsg(GMSG_EMOTION_DONE);
    // The pause after 6 had already run out when 7 was refused, so the done message by itself is
    // enough to let 8 through.
    mode->SendMsg(GMSG_REQ_EMOTION, 8);
    EXPECT_EQ(Sent(), (std::vector<std::string> { "BF 00 04", "BF 00 06", "BF 00 08" }));

    // Stat raises: the wait is set even while dead, and holds every later raise.
    host.log.clear();
    // The request of a dead character sends nothing but still sets the wait. After the revival
    // that wait alone blocks both the raise and GMSG_REQ_0BA, which is why the list stays empty
    // until the flag is cleared by hand.
    mode->playerDead = 1;
    mode->SendMsg(GMSG_REQ_STAT_UP, 13, 1);
    EXPECT_EQ(mode->statRaiseWait, 1);
    mode->playerDead = 0;
    mode->SendMsg(GMSG_REQ_STAT_UP, 13, 1);
    mode->SendMsg(GMSG_REQ_0BA);
    EXPECT_TRUE(Sent().empty());
    mode->statRaiseWait = 0;
    mode->SendMsg(GMSG_REQ_STAT_UP, 13, 1);
    // After the head come the stat as 16 bits, 13 being 0D 00, and the amount as one byte.
    EXPECT_EQ(Sent(), std::vector<std::string> { "BB 00 0D 00 01" });

    // Shop lists: not the own, not while the list is open, more than 1,000 ms apart.
    host.log.clear();
    mode->SendMsg(GMSG_REQ_VENDING_LIST, kActorWorldOwnId);
    host.existingWindows = { CGameMode::kVendingListWnd };
    mode->SendMsg(GMSG_REQ_VENDING_LIST, 5);
    host.existingWindows.clear();
    clock.AdvanceMs(1001);
    // With the window gone and 1,001 ms passed, the list of 5 is asked for. The request for 6
    // comes exactly 1,000 ms later, which is still too early, so one packet is expected in all.
    mode->SendMsg(GMSG_REQ_VENDING_LIST, 5);
    clock.AdvanceMs(1000);
    mode->SendMsg(GMSG_REQ_VENDING_LIST, 6);
    EXPECT_EQ(Sent(), std::vector<std::string> { "30 01 05 00 00 00" });

    // Contacts of class 45 hold one another off; the own character stands first.
    host.log.clear();
    actorLog.clear();
    // One request object serves all three sends: id 0x0A, class 45, type 1. Its address is passed,
    // so changing npcClass in between is what the third send sees.
    SContactNpcRequest npc { 0x0A, 45, 1 };
    mode->SendMsg(GMSG_REQ_CONTACT_NPC, ToArg(&npc));
    mode->SendMsg(GMSG_REQ_CONTACT_NPC, ToArg(&npc));
    npc.npcClass = 1;
    mode->SendMsg(GMSG_REQ_CONTACT_NPC, ToArg(&npc));
    // The first send takes the lock and the second, also of class 45, is held off by it. The third
    // has class 1 and goes out although the lock is still set.
    EXPECT_EQ(Sent(), (std::vector<std::string> { "90 00 0A 00 00 00 01", "90 00 0A 00 00 00 01" }));
    EXPECT_EQ(mode->contactLock, 1);
    EXPECT_EQ(mode->contactLockTime, clock.Ms32());
    // Three stand messages against two packets: the own character is told to stand before the lock
    // is looked at, so a contact that is held off makes it stand too.
    EXPECT_EQ(std::count(actorLog.begin(), actorLog.end(), "msg " + std::to_string(AMSG_STAND) + " 0 0 0 0"), 3);
}

TEST_F(GameModeMsgTest, RidingRefusesTheAttackAndSitActionsWithALine)
{
    player->SetRiding(1);
    // Both refused actions must leave the same trace: no packet, and exactly two log entries, with
    // the window manager's message found at position 0.
    for (const int action : { 0, 7 }) {
        host.log.clear();
        mode->SendMsg(GMSG_REQ_ACTION, action, 55);
        EXPECT_TRUE(Sent().empty()) << action;
        EXPECT_EQ(host.Find("manager msg 3"), 0);
        EXPECT_EQ(host.log.size(), 2u);
    }
    host.log.clear();
    // Riding bars just certain actions. Action 2 passes, with the target 55 written as 37 00 00 00
    // ahead of the action byte.
    mode->SendMsg(GMSG_REQ_ACTION, 2, 55);
    EXPECT_EQ(Sent(), std::vector<std::string> { "37 04 37 00 00 00 02" });
}

TEST_F(GameModeMsgTest, StateMessagesChangeTheModeOnly)
{
    // A second cell for actor 7 replaces the first, and erasing the unknown actor 99 does no harm,
    // so the map ends with 7 at (12, 13) and nothing else.
    mode->SendMsg(GMSG_SET_ACTOR_CELL, 7, 10, 11);
    mode->SendMsg(GMSG_SET_ACTOR_CELL, 8, 1, 2);
    mode->SendMsg(GMSG_SET_ACTOR_CELL, 7, 12, 13);
    mode->SendMsg(GMSG_ERASE_ACTOR_CELL, 8);
    mode->SendMsg(GMSG_ERASE_ACTOR_CELL, 99);
    EXPECT_EQ(mode->actorCells, (std::map<std::uint32_t, std::pair<std::int32_t, std::int32_t>> { { 7, { 12, 13 } } }));

    // Both ids start at values other than zero so that a reset can be seen. Setting action 3
    // leaves the target alone, while setting 0 drops the pressed actor and the target together.
    mode->pressedActorId = 4;
    mode->targetActorId = 5;
    mode->SendMsg(GMSG_SET_AUTO_ACTION, 3);
    EXPECT_EQ(mode->autoAction, 3);
    EXPECT_EQ(mode->targetActorId, 5u);
    mode->SendMsg(GMSG_SET_AUTO_ACTION, 0);
    EXPECT_EQ(mode->autoAction, 0);
    EXPECT_EQ(mode->pressedActorId, 0u);
    EXPECT_EQ(mode->targetActorId, 0u);

    // Party marks take the member's marker colour; guild marks one colour of their own.
    const std::uint32_t memberColor = g_clientState.GetPartyMemberByAid(kActorWorldMemberId).m_color;
    // A colour of 0 would make the comparison below worthless, since a mark whose colour was left
    // unset could match it. The test stops here instead.
    ASSERT_NE(memberColor, 0u);
    mode->SendMsg(GMSG_SET_PARTY_MARKER, kActorWorldMemberId, 3, 4);
    mode->SendMsg(GMSG_SET_PARTY_MARKER, kActorWorldStrangerId, 5, 6);
    mode->SendMsg(GMSG_ERASE_PARTY_MARKER, kActorWorldStrangerId);
    ASSERT_EQ(mode->PartyMarks().size(), 1u);
    // A reference into the mode's own map: it must be read before GMSG_CLEAR_PARTY_MARKERS below
    // destroys the mark.
    const SMinimapMark& member = mode->PartyMarks().at(kActorWorldMemberId);
    EXPECT_EQ(std::tuple(member.x, member.y, member.color), std::tuple(3, 4, memberColor));
    mode->SendMsg(GMSG_SET_GUILD_MARKER, 9, 7, 8);
    EXPECT_EQ(mode->OtherMarks().at(9).color, 0xFFFFA6D2u);
    mode->SendMsg(GMSG_CLEAR_PARTY_MARKERS);
    mode->SendMsg(GMSG_ERASE_GUILD_MARKER, 9);
    EXPECT_TRUE(mode->PartyMarks().empty());
    EXPECT_TRUE(mode->OtherMarks().empty());
    // None of the messages in this test may have sent a packet or reached a window.
    EXPECT_TRUE(host.log.empty());
}

TEST_F(GameModeMsgTest, ClosingTheTradeAndVendingWindowsDeletesThemInOrder)
{
    // Picks the window ids out of the log in the order of deletion. The rfind call from position 0
    // is a test for the prefix "delete ", and 7 is the length of that prefix.
    const auto deleted = [this] {
        std::vector<int> ids;
        for (const std::string& line : host.log) {
            if (line.rfind("delete ", 0) == 0) {
                ids.push_back(std::stoi(line.substr(7)));
            }
        }
        return ids;
    };
    mode->npcDialogOpen = 1;
    mode->SendMsg(GMSG_CLOSE_TRADE_WINDOWS);
    EXPECT_EQ(mode->npcDialogOpen, 0);
    // Vectors are compared, so the order counts as well as the set. The shorter vending list below
    // is part of this one and keeps the same relative order: 43, 44, 12, then 177 to 179.
    EXPECT_EQ(deleted(),
        (std::vector<int> { 16, 17, 25, 22, 23, 24, 43, 44, 12, 50, 177, 178, 179, 254, 256, 255, 334, 335 }));
    host.log.clear();
    mode->npcDialogOpen = 1;
    mode->SendMsg(GMSG_CLOSE_VENDING_WINDOWS);
    EXPECT_EQ(mode->npcDialogOpen, 0);
    EXPECT_EQ(deleted(), (std::vector<int> { 43, 44, 12, 177, 178, 179 }));
}

TEST_F(GameModeMsgTest, ALostLinkReturnsToTheLoginUnlessTheBoxWasClosedByTheQuit)
{
    // An answer of "closed" means the program is quitting. The notice is shown and the contact
    // lock set, but no next world may be chosen, or the quit would turn into a login.
    host.boxAnswer = UIWindowMgr::kAnswerClosed;
    mode->SendMsg(GMSG_CONNECTION_LOST);
    EXPECT_EQ(mode->contactLock, 1);
    EXPECT_EQ(mode->contactLockTime, clock.Ms32());
    EXPECT_EQ(host.log.size(), 1u);
    EXPECT_EQ(host.log[0].rfind("box 메시지 280x120 ", 0), 0u);
    EXPECT_EQ(modeMgr.GetNextWorldName(), "");

    // The first mode has already given its notice and gives it once, so the second half needs a
    // fresh one.
    mode = std::make_unique<CGameMode>(host, modeMgr);
    host.log.clear();
    host.boxAnswer = 1;
    // Cleared first, so that the 3 found below can have come from this message alone. It is
    // program-wide and is cleared again after the check, to keep later tests from starting with
    // it.
    g_startup.loginFirstSubState = 0;
    mode->SendMsg(GMSG_CONNECTION_LOST);
    EXPECT_EQ(modeMgr.GetNextModeType(), CModeMgr::kLoginMode);
    EXPECT_EQ(modeMgr.GetNextWorldName(), "login.rsw");
    EXPECT_EQ(g_startup.loginFirstSubState, 3);
    g_startup.loginFirstSubState = 0;
    // The pump reports the closed link in every frame after: one notice is enough.
    mode->SendMsg(GMSG_CONNECTION_LOST);
    EXPECT_EQ(host.log.size(), 1u);
}

// A handler's box is open when the server drops the client (a party-booking refusal, 0x0803
// result 1): the window manager would answer a second box "closed" at once, which must not read
// as the quit. The notice comes once the open box has been answered, then the login.
TEST_F(GameModeMsgTest, ALinkLostWhileAHandlersBoxIsOpenIsReportedOnceTheBoxIsAnswered)
{
    host.boxAnswer = UIMessageBox::kOkButton;
    // The notice opens a box of its own and so runs this callback again. Without the flag each box
    // would report another lost link from inside itself.
    bool dropped = false;
    host.onBox = [&] {
        if (dropped) {
            return;
        }
        dropped = true;
        // Plays a handler's box that is still waiting: the link is lost while modalOpen is true,
        // and the flag falls before the callback returns, as if the box had just been answered.
        host.modalOpen = true;
        mode->SendMsg(GMSG_CONNECTION_LOST);
        EXPECT_EQ(modeMgr.GetNextWorldName(), "") << "no login while the box is open";
        host.modalOpen = false;
    };
    g_startup.loginFirstSubState = 0;
    Deliver({ 0x03, 0x08, 0x01, 0x00 });
    const std::string title = "box 메시지 280x120 ";
    // The order is the point: the refusal's own text, message 1826, comes first and the lost
    // link's notice, message 2, follows it.
    EXPECT_EQ(host.log, std::vector<std::string>({ title + GetMsgString(1826), title + GetMsgString(2) }));
    EXPECT_EQ(modeMgr.GetNextModeType(), CModeMgr::kLoginMode);
    EXPECT_EQ(g_startup.loginFirstSubState, 3);
    g_startup.loginFirstSubState = 0;
}

// A box that a packet's handler opened waits 130 seconds of frames in which the mode's own
// step does not run; the modal loop's keep-alive still sends the client time every 12 seconds,
// so the server never sees the client idle. The box answers through the program's window
// manager, so the test's manager must be that one; and the loop's frames are bounded, because a
// loop that is never answered would record ticks until the memory runs out.
TEST_F(GameModeMsgTest, WhileAHandlersBoxWaitsTheClientTimeStillGoesOut)
{
    UIWindowMgr windows;
    // The program-wide manager and the UI host are pointed at a local object here. Both must be
    // reset before it goes out of scope; the checks below are all EXPECTs, so a failed one does
    // not skip that.
    UIWindowMgr* const previous = g_WindowMgr;
    g_WindowMgr = &windows;
    SetUIHost(&windows);
    windows.SetScreenSize(800, 600);
    SWindowMgrHooks hooks;
    int frames = 0;
    // Each modal frame counts as one second. At frame 130 the OK button is pressed by sending the
    // box its message; if no box is open, returning false ends the loop, as does reaching frame
    // 200.
    hooks.runModeFrame = [&] {
        clock.AdvanceMs(1000);
        if (++frames == 130) {
            UIWindow* box = windows.GetCurrentMsgBox();
            if (box == nullptr) {
                return false;
            }
            box->SendMsg(nullptr, 6, UIMessageBox::kOkButton, 0, 0, 0);
        }
        return frames < 200;
    };
    // The modal loop's messages reach the mode through this hook. Without it the keep-alive would
    // have no way to the connection and no ticks would be counted.
    hooks.sendModeMsg = [&](int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t v3, std::intptr_t v4) {
        return mode->SendMsg(message, v1, v2, v3, v4);
    };
    windows.SetHooks(hooks);
    int answer = 0;
    // ShowMsgBox returns only once the box is answered, so all the simulated seconds pass inside
    // this one handler, while Deliver is still running.
    mode->Packets().SetHandler(
        0x0187, [&](const CPacketView&) { answer = windows.ShowMsgBox("Wait", 0, "Title", 280, 120); });
    Deliver({ 0x87, 0x01, 1, 2, 3, 4 });
    EXPECT_EQ(answer, UIMessageBox::kOkButton);
    const std::vector<std::string> sent = Sent();
    // The client time packet is 0x0360, which stands as 60 03 at the head of the hex text. 130 s
    // hold ten full spans of 12 s; an eleventh tick is allowed because the first may fall before a
    // full span.
    const auto ticks = std::count_if(
        sent.begin(), sent.end(), [](const std::string& packet) { return packet.starts_with("60 03"); });
    EXPECT_GE(ticks, 10) << "130 s at one tick in 12 s";
    EXPECT_LE(ticks, 11);
    windows.RemoveAllWindows();
    SetUIHost(nullptr);
    g_WindowMgr = previous;
}

TEST_F(GameModeMsgTest, IllustrationNamesAreStoredAsPlainLowerCaseFileNames)
{
    struct SRow {
        const char* name;
        std::intptr_t position;
        const char* stored;
    };
    // The rows build on one another and cannot be reordered: the two refused names expect a.bmp,
    // which the row before them stored. A name without an extension gets .bmp, while .PNG is kept
    // and merely put in lower case.
    const SRow rows[] = {
        { "NPC01.PNG", 2, "npc01.png" },
        { "npc02", 1, "npc02.bmp" },
        { "a.BMP", -1, "a.bmp" },
        // Not a plain file name: refused, what was stored stays.
        { "..\\x", 3, "a.bmp" },
        { "dir/x.bmp", 3, "a.bmp" },
    };
    for (const SRow& row : rows) {
        mode->SendMsg(GMSG_SHOW_ILLUST, reinterpret_cast<std::intptr_t>(row.name), row.position);
        EXPECT_EQ(mode->illustName, row.stored) << row.name;
    }
    // The refused rows asked for position 3, yet -1 from the last accepted row remains: a refusal
    // changes neither the name nor the position.
    EXPECT_EQ(mode->illustPos, -1);
    // A null name is not a refusal. It counts as an empty one, gets the extension and takes the
    // new position.
    mode->SendMsg(GMSG_SHOW_ILLUST, 0, 4);
    EXPECT_EQ(mode->illustName, ".bmp");
    EXPECT_EQ(mode->illustPos, 4);
}

TEST_F(GameModeMsgTest, SkillNamesAreShoutedOverTheActor)
{
    mode->NameCards().SetName(77, "Ann");
    mode->coupleName = "Bo";
    // The tail shared by skills 334 and 335. Target 77 has a name card and so is called by name;
    // 78 has none, which leaves the tail alone.
    const std::string love = std::string(" !!  ") + GetMsgString(759);
    struct SRow {
        int skill;
        std::intptr_t target;
        int job;
        std::vector<std::string> balloons;
    };
    // Skill 336 uses the stored couple name instead of the target, and adds the heart for service
    // type 0 only. The empty lists are skills or targets for which a player stays silent; skill
    // 326 is silent for the monster job 1002 too.
    const SRow rows[] = {
        { 334, 77, 0, { "Ann" + love } },
        { 335, 78, 0, { love } },
        { 336, 0, 0, { "Bo !!  " + GetSkillName(336) + (GetServiceType() == 0 ? " ♡" : "") } },
        { 5, 0, 0, { GetSkillName(5) + " !!" } },
        { 389, 0, 0, {} },
        { 2290, 0, 0, {} },
        { 2342, 0, 0, {} },
        { 5, -1, 0, {} },
        { 326, 0, 0, {} },
        { 318, 0, 0, {} },
        { 492, 0, 0, {} },
        // Monsters shout what players do not.
        { 389, 0, 1002, { GetSkillName(389) + " !!" } },
        { 5, -1, 1002, { GetSkillName(5) + " !!" } },
        { 326, 0, 1002, {} },
    };
    for (const SRow& row : rows) {
        // A new actor for each row, so that a balloon left from the row before cannot be counted.
        GameModeShoutActor actor;
        actor.SetJob(row.job);
        // The clock moves before each message, so the time check below proves that the shout time
        // is renewed even by rows that show no balloon.
        clock.AdvanceMs(10);
        mode->SendMsg(GMSG_SHOUT_SKILL_NAME, row.skill, ToArg(&actor), row.target);
        EXPECT_EQ(actor.balloons, row.balloons) << row.skill << " " << row.job;
        EXPECT_EQ(mode->lastSkillShoutTime, clock.Ms32());
    }
    // Without an actor nothing is shown and nothing breaks.
    EXPECT_EQ(mode->SendMsg(GMSG_SHOUT_SKILL_NAME, 5, 0, 0), 0);
}

TEST_F(GameModeMsgTest, ChatRoomJoinsWaitForTheAnswerAndCartAndBuyingRequestsPickTheirPackets)
{
    // A join waits until its answer or 1,000 ms; never while the room window is open. The
    // password stays inside its 8-byte field.
    mode->SendMsg(GMSG_REQ_CHATROOM_JOIN, 0x0102, reinterpret_cast<std::intptr_t>("secret1234"));
    mode->SendMsg(GMSG_REQ_CHATROOM_JOIN, 0x0103);
    clock.AdvanceMs(1001);
    host.existingWindows = { CGameMode::kChatRoomWnd };
    mode->SendMsg(GMSG_REQ_CHATROOM_JOIN, 0x0104);
    mode->SendMsg(GMSG_REQ_CHATROOM_LEAVE);
    host.existingWindows.clear();
    mode->SendMsg(GMSG_REQ_CHATROOM_JOIN, 0x0105);
    mode->SendMsg(GMSG_REQ_CHATROOM_LEAVE);
    // Three of six requests get out. Room 0x0103 falls into the wait of 0x0102, 0x0104 meets the
    // open window, and the last leave finds no window to leave. The password is cut to "secret12";
    // without one, its 8 bytes are zero.
    EXPECT_EQ(Sent(),
        (std::vector<std::string> {
            "D9 00 02 01 00 00 73 65 63 72 65 74 31 32", "E3 00", "D9 00 05 01 00 00 00 00 00 00 00 00 00 00" }));

    host.log.clear();
    // The second value picks the packet: 0x10 gives the long form with that value ahead of the 3,
    // and 0 gives the short form with the 3 alone.
    mode->SendMsg(GMSG_REQ_SELECT_CART, 3, 0x10);
    mode->SendMsg(GMSG_REQ_SELECT_CART, 3, 0);
    // The buying list shares the shop lists' pause and is held off by its own window.
    host.existingWindows = { CGameMode::kBuyingListWnd };
    mode->SendMsg(GMSG_REQ_BUYING_LIST, 5);
    host.existingWindows = { CGameMode::kVendingListWnd };
    mode->SendMsg(GMSG_REQ_BUYING_LIST, 5);
    mode->SendMsg(GMSG_REQ_VENDING_LIST, 6);
    // The open vending window does not hold off the buying list, so 5 goes out. The vending
    // request for 6 does not: its window is open and no time has passed.
    EXPECT_EQ(Sent(), (std::vector<std::string> { "80 09 10 00 00 00 03", "AF 01 03 00", "17 08 05 00 00 00" }));
}

} // namespace
