/*
 * Feeds numbered messages to the game mode through SendMsg and reads the outcome from the mode's
 * fields and from the recording host's log. The log keeps packets, window deletions and message
 * boxes in one ordered list, so tests filter it by line prefix and clear it before a check that
 * must see new entries alone. Some checks rely on the log being empty, which shows that a message
 * was dealt with without reaching the host.
 */
#include "actorworldpacketfixture.h"

#include "appmode/modemsg.h"
#include "appbase/startupvalues.h"
#include "ui/uiwindowmgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

class GameModeMsgTest : public ActorWorldPacketFixture {
protected:
    // The packets the host was handed, in order, as hex.
    std::vector<std::string> Sent() const
    {
        std::vector<std::string> packets;
        for (const std::string& line : host.log) {
            if (line.rfind("send ", 0) == 0) {
                packets.push_back(line.substr(5));
            }
        }
        return packets;
    }
};

TEST_F(GameModeMsgTest, IdsItDoesNotHandleReachTheBaseModeAndNoOpsAnswerZero)
{
    for (const int id : std::initializer_list<int> { 0, 316, -1, 133, GMSG_NOP_36, GMSG_NOP_85, GMSG_NOP_293 }) {
        EXPECT_EQ(mode->SendMsg(id, 1, 2, 3, 4), 0) << id;
    }
    EXPECT_TRUE(host.log.empty());
    EXPECT_FALSE(mode->IsScreenShotRequested());
    // 68 lies inside the range and still reaches the base, which takes the screenshot.
    mode->SendMsg(CMode::MM_SCREENSHOT, reinterpret_cast<std::intptr_t>("shot"));
    EXPECT_TRUE(mode->IsScreenShotRequested());
    EXPECT_EQ(mode->GetScreenShotName(), "shot");

    const auto* name = reinterpret_cast<const std::string*>(mode->SendMsg(GMSG_GET_WORLD_NAME));
    // The addresses are compared, so the message has to return the mode's own string and not a
    // copy; the pointer is good as long as the mode lives.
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
    // A move packs x and y as ten bits each, followed by four zero bits: 150 << 14 | 37 << 4 =
    // 0x258250, sent high byte first. An action puts the target (value 2) ahead of the action byte
    // (value 1), and its target id goes out low byte first.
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
    mode->SendMsg(GMSG_REQ_PET_EMOTION, -1);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(GameModeMsgTest, RidingRefusesTheAttackAndSitActionsWithALine)
{
    player->SetRiding(1);
    for (const int action : { 0, 7 }) {
        host.log.clear();
        mode->SendMsg(GMSG_REQ_ACTION, action, 55);
        EXPECT_TRUE(Sent().empty()) << action;
        // Index 0 with two log lines in total: the refusal goes to the window manager first, and
        // one more line follows it.
        EXPECT_EQ(host.Find("manager msg 3"), 0);
        EXPECT_EQ(host.log.size(), 2u);
    }
    host.log.clear();
    mode->SendMsg(GMSG_REQ_ACTION, 2, 55);
    EXPECT_EQ(Sent(), std::vector<std::string> { "37 04 37 00 00 00 02" });
}

TEST_F(GameModeMsgTest, StateMessagesChangeTheModeOnly)
{
    mode->SendMsg(GMSG_SET_ACTOR_CELL, 7, 10, 11);
    mode->SendMsg(GMSG_SET_ACTOR_CELL, 8, 1, 2);
    // Setting 7 again overwrites its cell, and erasing 99, which was never set, has no effect.
    mode->SendMsg(GMSG_SET_ACTOR_CELL, 7, 12, 13);
    mode->SendMsg(GMSG_ERASE_ACTOR_CELL, 8);
    mode->SendMsg(GMSG_ERASE_ACTOR_CELL, 99);
    EXPECT_EQ(mode->actorCells, (std::map<std::uint32_t, std::pair<std::int32_t, std::int32_t>> { { 7, { 12, 13 } } }));

    mode->pressedActorId = 4;
    mode->targetActorId = 5;
    mode->SendMsg(GMSG_SET_AUTO_ACTION, 3);
    EXPECT_EQ(mode->autoAction, 3);
    EXPECT_EQ(mode->targetActorId, 5u);
    // Zero also clears the pressed and the target actor; the nonzero value above left the target
    // alone.
    mode->SendMsg(GMSG_SET_AUTO_ACTION, 0);
    EXPECT_EQ(mode->autoAction, 0);
    EXPECT_EQ(mode->pressedActorId, 0u);
    EXPECT_EQ(mode->targetActorId, 0u);
    EXPECT_TRUE(host.log.empty());
}

TEST_F(GameModeMsgTest, ClosingTheTradeAndVendingWindowsDeletesThemInOrder)
{
    // Ids are read in the order the host logged them, so the comparisons below check the order of
    // deletion as well as the set of windows.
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
    host.boxAnswer = UIWindowMgr::kAnswerClosed;
    mode->SendMsg(GMSG_CONNECTION_LOST);
    // The contact lock and its time are set even when the closed box means that no next world is
    // chosen.
    EXPECT_EQ(mode->contactLock, 1);
    EXPECT_EQ(mode->contactLockTime, clock.Ms32());
    EXPECT_EQ(host.log.size(), 1u);
    EXPECT_EQ(host.log[0].rfind("box 메시지 280x120 ", 0), 0u);
    EXPECT_EQ(modeMgr.GetNextWorldName(), "");

    host.boxAnswer = 1;
    g_startup.loginFirstSubState = 0;
    // The lock left from the first message does not stop the second one from sending the mode to
    // the login.
    mode->SendMsg(GMSG_CONNECTION_LOST);
    EXPECT_EQ(modeMgr.GetNextModeType(), CModeMgr::kLoginMode);
    EXPECT_EQ(modeMgr.GetNextWorldName(), "login.rsw");
    EXPECT_EQ(g_startup.loginFirstSubState, 3);
    g_startup.loginFirstSubState = 0;
}

} // namespace
