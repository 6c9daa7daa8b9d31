/*
 * Routes the messages sent to the game mode: a switch handles the local ones, SendFixedRequest is
 * offered the others, and what it declines goes to the base class CMode. Some cases change the
 * mode's own state, others close windows through the host. A lost connection runs through
 * OnConnectionLost, which comes back into SendMsg to return to the login.
 */
#include "mode/gamemode.h"

#include "appmode/modemsg.h"
#include "gamedata/msgstringtable.h"
#include "mode/gamemodehost.h"
#include "net/qenconnection.h"
#include "platform/clock.h"
#include "ui/uiwindowmgr.h"

#include <cstdint>

namespace {

constexpr const char* kBoxTitle = "메시지";
constexpr int kBoxWidth = 280;
constexpr int kBoxHeight = 120;
constexpr int kConnectionLostMsg = 2;
constexpr const char* kLoginWorld = "login.rsw";

} // namespace

std::intptr_t CGameMode::SendMsg(
    int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case GMSG_CONNECTION_LOST:
        OnConnectionLost();
        return 0;
    case GMSG_POINTER_SET_POS:
    case GMSG_POINTER_SET_STATE:
        // The mouse pointer object comes with the ground cursor; until it exists no pointer
        // receives these.
        return 0;
    case GMSG_GET_WORLD_NAME:
        // Hands out the address of the member itself, so the caller reads the mode's own value and
        // must not keep the pointer beyond the mode.
        return reinterpret_cast<std::intptr_t>(&m_worldName);
    case GMSG_SET_ACTOR_CELL:
        actorCells[static_cast<std::uint32_t>(value1)] = { static_cast<std::int32_t>(value2),
            static_cast<std::int32_t>(value3) };
        return 0;
    case GMSG_ERASE_ACTOR_CELL:
        actorCells.erase(static_cast<std::uint32_t>(value1));
        return 0;
    case GMSG_SET_AUTO_ACTION:
        autoAction = static_cast<std::int32_t>(value1);
        // Only action 0 drops the pressed and target actors; another value leaves both ids as they
        // are.
        if (value1 == 0) {
            pressedActorId = 0;
            targetActorId = 0;
        }
        return 0;
    case GMSG_EMOTION_DONE:
        emotionPending = 0;
        return 0;
    case GMSG_CLOSE_TRADE_WINDOWS:
        npcDialogOpen = 0;
        DeleteWindows({ 16, 17, 25, 22, 23, 24, 43, 44, 12, 50, 177, 178, 179, 254, 256, 255, 334, 335 });
        // The switch has no case for this message, so the nested call goes on to SendFixedRequest
        // and perhaps CMode.
        SendMsg(GMSG_SHOW_ILLUST, reinterpret_cast<std::intptr_t>(""), -1);
        return 0;
    case GMSG_RETURN_TO_LOGIN:
        ReturnToLogin(kLoginWorld);
        return 0;
    case GMSG_CLOSE_VENDING_WINDOWS:
        npcDialogOpen = 0;
        DeleteWindows({ 43, 44, 12, 177, 178, 179 });
        return 0;
    case GMSG_REQ_PET_EMOTION:
        RequestPetEmotion(static_cast<int>(value1));
        return 0;
    case GMSG_NOP_36:
    case GMSG_NOP_85:
    case GMSG_NOP_98:
    case GMSG_NOP_159:
    case GMSG_NOP_160:
    case GMSG_NOP_166:
    case GMSG_NOP_293:
        return 0;
    default:
        break;
    }
    if (SendFixedRequest(message, value1, value2, value3)) {
        return 0;
    }
    return CMode::SendMsg(message, value1, value2, value3, value4);
}

void CGameMode::OnConnectionLost()
{
    // ShowMsgBox returns the player's answer, so the lock, its time and the disconnect are done
    // first and are already in force while the box is open.
    contactLock = 1;
    contactLockTime = plat::Ms32();
    m_host.Connection().Disconnect();
    // A box closed by the quit path leaves the mode to the quit.
    if (m_host.ShowMsgBox(GetMsgString(kConnectionLostMsg), kBoxTitle, kBoxWidth, kBoxHeight)
        != UIWindowMgr::kAnswerClosed) {
        SendMsg(GMSG_RETURN_TO_LOGIN);
    }
}

void CGameMode::DeleteWindows(std::initializer_list<int> windowIds)
{
    for (const int id : windowIds) {
        m_host.DeleteWindow(id);
    }
}
