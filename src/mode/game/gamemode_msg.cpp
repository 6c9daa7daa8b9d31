/*
 * Dispatches the numbered messages of the game mode: each carries up to four integer arguments,
 * which stand for plain numbers or for addresses of the sender's data, and becomes a state change,
 * a helper call or a request to the server. What the switch does not know is offered to
 * SendFixedRequest and then to the base class, so the order of the three stages decides who
 * answers. Some cases send a further message through the same entry point. The rest handles a lost
 * connection, whose notice can be put off while a modal box is open, and prepares an illustration
 * name before ShowIllustration acts on it.
 */
#include "mode/game/gamemode.h"

#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "appbase/soundmgr.h"
#include "appmode/modemsg.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/serverlistlimits.h"
#include "gamedata/skillinfo.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/handlerids.h"
#include "net/qenconnection.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "resource/textutil.h"
#include "state/clientstate.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiwindow.h"
#include "world/view.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

namespace {

constexpr int kConnectionLostMsg = 2;
constexpr const char* kLoginWorld = "login.rsw";
// Guild marks share this one opaque colour, whereas a party mark takes the colour of its member's
// record.
constexpr std::uint32_t kGuildMarkColor = 0xFFFFA6D2;
constexpr int kSeekPartyMbWnd = 168;
constexpr int kSeekPartyListWnd = 169;
constexpr int kCommandListWnd = 112;

} // namespace

// Only the queries and a few forwarded calls return a meaningful value. The other handled messages
// return 0 even when a check dropped the request, so a sender cannot read success from it.
std::intptr_t CGameMode::SendMsg(
    int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case GMSG_CONNECTION_LOST:
        OnConnectionLost();
        return 0;
    case GMSG_POINTER_SET_POS: {
        // The ground point arrives as two integers and reaches the marker as two floats.
        std::array<float, 2> point { static_cast<float>(value1), static_cast<float>(value2) };
        // The array lives only until this return, so the receiver has to use or copy the two
        // floats during the call and must not keep their address.
        return SendToMousePointer(AMSG_POINTER_SET_POS, ToArg(point.data()), value3);
    }
    case GMSG_POINTER_SET_STATE:
        return SendToMousePointer(AMSG_POINTER_SET, value1, 0);
    case GMSG_GET_WORLD_NAME:
        // The answer is the address of the member itself, not a copy. The caller has to read it as
        // the type of m_worldName and will see later changes through it.
        return reinterpret_cast<std::intptr_t>(&m_worldName);
    case GMSG_SET_ACTOR_CELL:
        // Indexing inserts or overwrites, so a repeated message for the same actor simply moves
        // its entry.
        actorCells[static_cast<std::uint32_t>(value1)]
            = { static_cast<std::int32_t>(value2), static_cast<std::int32_t>(value3) };
        return 0;
    case GMSG_ERASE_ACTOR_CELL:
        actorCells.erase(static_cast<std::uint32_t>(value1));
        return 0;
    case GMSG_SET_AUTO_ACTION:
        autoAction = static_cast<std::int32_t>(value1);
        // Switching the action off also forgets the pressed and the targeted actor. A nonzero
        // value leaves both as they are.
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
        // Position -1 is the value that closes the picture. The message comes back through this
        // same switch and ends in SetIllustration.
        SendMsg(GMSG_SHOW_ILLUST, reinterpret_cast<std::intptr_t>(""), -1);
        return 0;
    case GMSG_TOGGLE_PLAYER_GAUGE:
        TogglePlayerGauge();
        return 0;
    case MM_KEEP_ALIVE:
        SendClientTime(false);
        return 0;
    case GMSG_SEND_PUBLIC_CHAT:
        SendPublicChat();
        return 0;
    case GMSG_SEND_BROADCAST:
        SendBroadcast(static_cast<int>(value1));
        return 0;
    case GMSG_SEND_WHISPER:
        SendWhisper(TextArg(value1));
        return 0;
    case GMSG_SEND_PARTY_CHAT:
    case GMSG_SEND_GUILD_CHAT:
    case GMSG_SEND_CHAT_2DB:
    case GMSG_SEND_CLAN_CHAT:
        // The four channels share one call, since the message number itself tells SendChannelChat
        // which of them is meant.
        SendChannelChat(message);
        return 0;
    case GMSG_REQ_F3_EMPTY: {
        // The chat id with the length word 2, as the server expects it.
        static constexpr std::uint8_t kEmptyChat[] = { 0xF3, 0x00, 0x02, 0x00 };
        m_host.SendPacket(kEmptyChat);
        return 0;
    }
    case GMSG_SAY_RANDOM_LINE:
        SayRandomLine(static_cast<int>(value1));
        return 0;
    case GMSG_SHOUT_SKILL_NAME:
        ShoutSkillName(static_cast<int>(value1), FromArg<CGameActor>(value2), value3);
        return 0;
    case GMSG_SET_PARTY_MARKER:
        // A marker that HasRoomFor turns down is dropped silently, which keeps the map from
        // growing with whatever ids arrive. The colour is copied from the member record at this
        // moment, so a changed colour reaches the mark with its next position message.
        if (HasRoomFor(m_partyMarks, static_cast<std::uint32_t>(value1), kMaxMinimapMarks)) {
            m_partyMarks[static_cast<std::uint32_t>(value1)]
                = { static_cast<std::int32_t>(value2), static_cast<std::int32_t>(value3),
                      g_clientState.GetPartyMemberByAid(static_cast<int>(value1)).m_color };
        }
        return 0;
    case GMSG_ERASE_PARTY_MARKER:
        m_partyMarks.erase(static_cast<std::uint32_t>(value1));
        return 0;
    case GMSG_CLEAR_PARTY_MARKERS:
        m_partyMarks.clear();
        return 0;
    case GMSG_SET_GUILD_MARKER:
        // The same limit as for party marks is applied, but to this map alone, so a full party map
        // does not take room from the guild marks.
        if (HasRoomFor(m_otherMarks, static_cast<std::uint32_t>(value1), kMaxMinimapMarks)) {
            m_otherMarks[static_cast<std::uint32_t>(value1)]
                = { static_cast<std::int32_t>(value2), static_cast<std::int32_t>(value3), kGuildMarkColor };
        }
        return 0;
    case GMSG_ERASE_GUILD_MARKER:
        m_otherMarks.erase(static_cast<std::uint32_t>(value1));
        return 0;
    case GMSG_CLEAR_GUILD_MARKERS:
        m_otherMarks.clear();
        return 0;
    case GMSG_VIEW_SET_SHAKE:
        // The amplitudes come as addresses because an integer argument cannot carry a float
        // without losing its fraction. If one of the three is missing, the whole message is
        // dropped and the view keeps its values.
        if (m_view && value1 != 0 && value2 != 0 && value3 != 0) {
            m_view->SetShakeAmplitudes(
                *FromArg<const float>(value1), *FromArg<const float>(value2), *FromArg<const float>(value3));
        }
        return 0;
    case GMSG_SET_MENU_TARGET_NAME:
        // The menu over a name in a whisper window has these two entries.
        menuTargetName = TextArg(value1);
        menuEntries = { 11, 21 };
        return 0;
    case GMSG_SHOW_ILLUST:
        SetIllustration(TextArg(value1), static_cast<std::int32_t>(value2));
        return 0;
    case GMSG_TOGGLE_BGM:
        if (g_SoundMgr) {
            // The music setting is only read here, not turned; the case brings playback in line
            // with what IsMusicOn reports.
            if (g_SoundMgr->IsMusicOn()) {
                g_SoundMgr->PlayBgm(nullptr, 0);
            } else {
                g_SoundMgr->StopBgm();
            }
        }
        return 0;
    case GMSG_CHAT_BAN_DECREASE:
    case GMSG_CHAT_BAN_INCREASE: {
        const bool increase = message == GMSG_CHAT_BAN_INCREASE;
        // The direction travels as its own flag and the minutes stay positive: 10 minutes more go
        // out as target, 1, 10 and 10 minutes less as target, 0, 10. The local log is changed
        // right after the request, without waiting for an answer, so both must use the same
        // menuTargetId.
        SendMsg(GMSG_REQ_CHAT_BAN, menuTargetId, increase ? 1 : 0, value1);
        const auto aid = static_cast<int>(menuTargetId);
        const auto minutes = static_cast<std::uint32_t>(value1);
        if (increase) {
            g_clientState.AddProhibitionLogEntry(aid, minutes);
        } else {
            g_clientState.RemoveProhibitionLogEntry(aid, minutes);
        }
        return 0;
    }
    case GMSG_OPEN_WINDOW_168:
        m_host.MakeWindow(kSeekPartyMbWnd);
        return 0;
    case GMSG_OPEN_WINDOW_169:
        m_host.MakeWindow(kSeekPartyListWnd);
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
    case GMSG_REQ_DROP_ITEM:
        RequestDropItem(value1, value2);
        return 0;
    case GMSG_DROP_DRAGGED:
        DropDragged(static_cast<int>(value1), static_cast<int>(value2));
        return 0;
    case GMSG_END_DRAG:
        EndDrag();
        return 0;
    case GMSG_REQ_EQUIP:
        RequestEquip(value1, value2, true);
        // The last argument is the only difference between this message and
        // GMSG_REQ_EQUIP_NOCHECK.
        return 0;
    case GMSG_REQ_EQUIP_NOCHECK:
        RequestEquip(value1, value2, false);
        return 0;
    case GMSG_REQ_UNEQUIP:
        return RequestUnequip(value1, value2);
    case GMSG_DROP_DRAGGED_COUNT:
        // Only the count comes with the message. The item is the one recorded in m_drag, so the
        // drag must still be in place when this arrives.
        SendMsg(GMSG_REQ_DROP_ITEM, m_drag.m_index, value1);
        return 0;
    case GMSG_REQ_USE_ITEM:
        RequestUseItem(value1);
        return 0;
    case GMSG_BEGIN_NAMED_DRAG:
        BeginNamedDrag(TextArg(value1));
        return 0;
    case GMSG_REQ_SWAP_EQUIP:
        RequestSwapEquip(value1, value2);
        return 0;
    case GMSG_REQ_SWAP_UNEQUIP:
        RequestSwapUnequip(value1, value2);
        return 0;
    case GMSG_REQ_SWAP_EQUIP_ALL:
        RequestSwapEquipAll();
        return 0;
    case GMSG_RUN_CHAT_COMMAND:
        ExecuteChatCommand(static_cast<int>(value1), FromArg<const std::array<std::string, 3>>(value2));
        // The command list shows the switches the command may have turned.
        if (UIWindow* list = m_host.GetWindow(kCommandListWnd)) {
            list->Invalidate();
        }
        return 0;
    case GMSG_CONTEXT_MENU_PICK:
        PickMenuEntry(value1);
        return 0;
    case GMSG_REQ_USE_SKILL:
        RequestUseSkill(value1, value2, value3, value4);
        return 0;
    case GMSG_REQ_USE_GROUND_SKILL:
        RequestGroundSkill(FromArg<const SGroundSkillRequest>(value1), value2);
        return 0;
    case GMSG_CANCEL_SKILL_TARGETING:
        // The four fields describe one aim and are cleared together. Kind 0 is what
        // DrawAimedSkillLevel takes as nothing being aimed, and a leftover level or id would
        // otherwise belong to a skill no longer chosen.
        skillAimKind = 0;
        skillAimId = 0;
        skillAimLevel = 0;
        skillAimFriendSkill = 0;
        return 0;
    case GMSG_BEGIN_SKILL_TARGETING:
        BeginSkillTargeting(value1, FromArg<const SSkillInfo>(value2), value3);
        return 0;
    case GMSG_SKILL_LEVEL_UP:
        StepSkillAimLevel(value1);
        return 0;
    case GMSG_SKILL_LEVEL_DOWN:
        // Both directions share one helper, so the sender gives a positive step either way: a
        // value of 1 becomes +1 for up and -1 here.
        StepSkillAimLevel(-value1);
        return 0;
    case GMSG_GET_SKILL_TARGET_KIND:
        return skillAimKind;
    case GMSG_GET_SKILL_TARGET_LEVEL:
        return skillAimLevel;
    case GMSG_USE_SKILL_SLOT:
        UseSkillSlot(FromArg<const SSkillInfo>(value1), value2, value3);
        return 0;
    case GMSG_REQ_GROUND_SKILL_TEXT:
        RequestGroundSkillText(FromArg<const SGroundSkillTextRequest>(value1));
        return 0;
    case GMSG_REPLAY_RECORD_START:
    case GMSG_REPLAY_RECORD_STOP:
    case GMSG_REPLAY_PAUSE:
    case GMSG_REPLAY_RESUME:
    case GMSG_REPLAY_QUIT_TO_LOGIN:
    case GMSG_REPLAY_FASTER:
    case GMSG_REPLAY_SLOWER:
    case GMSG_REPLAY_STOP_TO_LOGIN:
        return HandleReplayMsg(message);
    case GMSG_NOP_36:
    case GMSG_NOP_85:
    case GMSG_NOP_98:
    case GMSG_NOP_159:
    case GMSG_NOP_160:
    case GMSG_NOP_166:
    case GMSG_NOP_293:
        // These numbers are claimed on purpose with no effect; without the cases they would travel
        // on to SendFixedRequest and the base class.
        return 0;
    default:
        break;
    }
    // The fourth argument is not handed on here, so a message served by SendFixedRequest has three
    // at most. The base class gets all four.
    if (SendFixedRequest(message, value1, value2, value3)) {
        return 0;
    }
    return CMode::SendMsg(message, value1, value2, value3, value4);
}

// A zero argument becomes an empty view. Any other value must be the address of zero-terminated
// text, because the length is found by scanning for the terminator. The view owns nothing and is
// valid only as long as the sender's buffer.
std::string_view CGameMode::TextArg(std::intptr_t value)
{
    return value == 0 ? std::string_view {} : std::string_view(reinterpret_cast<const char*>(value));
}

// Lower-casing comes first so that the extension test works for any spelling: "Face.PNG" becomes
// "face.png" and is kept, while "Guard01" has neither extension and becomes "guard01.bmp".
void CGameMode::SetIllustration(std::string_view name, std::int32_t position)
{
    std::string lower(name);
    MakeLowerMbcs(lower);
    if (lower.find(".bmp") == std::string::npos && lower.find(".png") == std::string::npos) {
        lower += ".bmp";
    }
    // The name becomes part of a resource path. A close needs no picture, so it is carried out
    // whatever the name.
    if (plat::SafeComponent(lower) == lower) {
        illustName = std::move(lower);
    } else if (position != -1) {
        std::fprintf(stderr, "quenmark: the illustration name \"%s\" cannot be used\n", lower.c_str());
        return;
    }
    // The position is stored only once the request has been accepted, so a refused picture leaves
    // both fields, and with them the picture on screen, as they were. ShowIllustration takes no
    // arguments and reads these fields, so they have to be set before it runs.
    illustPos = position;
    ShowIllustration();
}

void CGameMode::OnConnectionLost()
{
    // The loss is handled once; later reports end here, so there is one notice and one return to
    // the login. The flag is set before Disconnect, which means a report raised during the
    // shutdown is turned away too.
    if (m_linkLost) {
        return;
    }
    m_linkLost = true;
    contactLock = 1;
    contactLockTime = plat::Ms32();
    m_host.Connection().Disconnect();
    // The notice is marked as owed before the modal test. If a box is already open the mark stays
    // set, so the notice can still be shown later; otherwise ShowConnectionLostNotice takes it
    // back at once.
    m_linkLostNoticeDue = true;
    if (!m_host.IsModalOpen()) {
        ShowConnectionLostNotice();
    }
}

void CGameMode::ShowConnectionLostNotice()
{
    // The mark has to be cleared before the box opens: the call below returns only with the
    // answer, and until then a mark still set would ask for a second notice.
    m_linkLostNoticeDue = false;
    // A box closed by the quit path leaves the mode to the quit.
    if (ShowModeMsgBox(kConnectionLostMsg) != UIWindowMgr::kAnswerClosed) {
        SendMsg(GMSG_RETURN_TO_LOGIN);
    }
}

// Each id goes to the host in the order given, without asking first whether that window is open,
// so callers can list every window that might be.
void CGameMode::DeleteWindows(std::initializer_list<int> windowIds)
{
    for (const int id : windowIds) {
        m_host.DeleteWindow(id);
    }
}
