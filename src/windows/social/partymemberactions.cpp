/*
 * Serves the rows and menus of the friend and party windows. One group of functions reads a member
 * record and the client state to choose pictures, colours and hit points. The other turns a menu
 * choice into a game-mode message, a whisper window or a box. Expelling, removing a friend and
 * handing over leadership check the record, ask the player, then send from a fresh copy, and send
 * nothing if the member is gone by then.
 */
#include "windows/social/partymemberactions.h"

#include "appmode/modemsg.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "windows/windowsupport.h"

#include <cstdio>

namespace {

constexpr int kWhisperFriendTagMsg = 102;
constexpr int kExpelQuestionMsg = 363;
constexpr int kLeaveQuestionMsg = 357;
constexpr int kDeleteFriendQuestionMsg = 356;
constexpr int kLeadershipQuestionMsg = 1533;
constexpr int kLeadershipOfflineMsg = 1534;
constexpr int kShowChatWndMsg = 3;
constexpr int kLeadershipChatKind = 3;
constexpr std::uint32_t kLeadershipOfflineColor = 0xFF;

// The result points into `text`, so the string must stay alive and unchanged until the message
// call returns.
std::intptr_t TextArg(const std::string& text)
{
    return reinterpret_cast<std::intptr_t>(text.c_str());
}

bool AskYes(int msgId)
{
    return AskPlayer(GetMsgString(msgId), kMsgBoxKindYesNo, false) == kMsgBoxAnswerYes;
}

// `format` must take the folder as %s and then the value as %d; a path over 127 bytes is cut.
std::string PartyPicture(const char* format, int value)
{
    char name[128];
    std::snprintf(name, sizeof(name), format, kPartyPictureFolder, value);
    return name;
}

} // namespace

std::string PartyPicturePath(const char* file)
{
    std::string path(kPartyPictureFolder);
    path.append(file);
    return path;
}

int CheckedViewMode(std::intptr_t viewMode)
{
    return viewMode == 1 ? 1 : 0;
}

bool IsOwnAccount(const SMemberInfo& member)
{
    return member.m_aid == g_clientState.m_accountId;
}

bool IsMemberDead(const SMemberInfo& member)
{
    const IGameModeView* view = GetGameModeView();
    // With no game mode only m_state decides.
    return member.m_state == 1 || (IsOwnAccount(member) && view && view->IsPlayerDead());
}

std::string JobIconName(const SMemberInfo& member)
{
    return PartyPicture(IsMemberDead(member) ? "%sicon_jobs_%d_die.bmp" : "%sicon_jobs_%d.bmp", member.m_job);
}

std::string StateIconName(const SMemberInfo& member)
{
    // Offline is tested first, so it wins even for the own account.
    const char* state = member.m_isOffline != 0 ? "icon_party_off.bmp"
        : IsOwnAccount(member)                   ? "icon_party_me.bmp"
                                                 : "icon_party_on.bmp";
    return PartyPicturePath(state);
}

std::uint32_t NameDrawColor(const SMemberInfo& member)
{
    const std::uint32_t argb = member.m_color;
    // Swaps red and blue and drops alpha: 0xFF112233 becomes 0x00332211.
    return ((argb & 0xFF) << 16) | (argb & 0xFF00) | ((argb >> 16) & 0xFF);
}

std::optional<SActorHitPoints> MemberHitPoints(const SMemberInfo& member)
{
    const IGameModeView* view = GetGameModeView();
    if (!view) {
        return std::nullopt;
    }
    std::optional<SActorHitPoints> hitPoints = view->GetActorHitPoints(member.m_aid);
    // The own values only replace a gauge that was found, so the own account also gives nothing
    // while its actor is missing.
    if (hitPoints && IsOwnAccount(member)) {
        hitPoints = SActorHitPoints { g_clientState.m_own.m_hp, g_clientState.m_own.m_maxHp };
    }
    return hitPoints;
}

void WhisperToMember(const SMemberInfo& member)
{
    if (member.m_valid == 0 || member.m_name == g_clientState.GetCharName()) {
        return;
    }
    // A friend who is also in the guild is tagged as a friend; a member who is neither gets a null
    // tag.
    const char* tag = g_clientState.IsFriendName(member.m_name) ? GetMsgString(kWhisperFriendTagMsg)
        : g_clientState.IsGuildMemberCharId(member.m_gid)         ? "GuildMember"
                                                                  : nullptr;
    const std::string code = CClientState::MakeNumberCode(static_cast<std::uint32_t>(member.m_gid));
    GetUIHost().OpenWhisperWnd(member.m_name, tag, code.c_str());
}

void ShowMemberNotice(int msgId)
{
    AskPlayer(GetMsgString(msgId), kMsgBoxKindOk, false);
}

void AskExpelMember(const SMemberInfo& member)
{
    // The tests run left to right, so the question appears only for a valid record of another
    // account.
    if (member.m_valid == 0 || IsOwnAccount(member) || !AskYes(kExpelQuestionMsg)) {
        return;
    }
    // The local copy also keeps the name alive while the message carries a pointer to it.
    const SMemberInfo current = g_clientState.GetPartyMemberByAid(member.m_aid);
    if (current.m_valid != 0) {
        GetUIHost().SendModeMsg(GMSG_REQ_PARTY_EXPEL, TextArg(current.m_name), 0, 0, 0);
    }
}

bool AskLeaveParty()
{
    if (!AskYes(kLeaveQuestionMsg)) {
        return false;
    }
    GetUIHost().SendModeMsg(GMSG_REQ_PARTY_LEAVE, 0, 0, 0, 0);
    return true;
}

void AskDeleteFriend(const SMemberInfo& member)
{
    if (member.m_valid == 0 || !AskYes(kDeleteFriendQuestionMsg)) {
        return;
    }
    // The count is read after the box has closed, and the friend is found by character id, since
    // its index may have changed meanwhile.
    const int count = g_clientState.GetFriendCount();
    for (int i = 0; i < count; ++i) {
        const SMemberInfo current = g_clientState.GetFriendAt(i);
        if (current.m_valid != 0 && current.m_gid == member.m_gid) {
            GetUIHost().SendModeMsg(GMSG_REQ_FRIEND_REMOVE, current.m_aid, current.m_gid, 0, 0);
            return;
        }
    }
}

void HandOverLeadership(const SMemberInfo& member)
{
    UIHost& host = GetUIHost();
    if (member.m_valid == 0 || member.m_isOffline != 0) {
        // The chat window is asked to show first, so that the line added next can be seen.
        host.SendMsg(kShowChatWndMsg, {}, 0, 0, 0);
        host.SendMsg(kChatLineMsg, GetMsgString(kLeadershipOfflineMsg), kLeadershipOfflineColor,
            kLeadershipChatKind, 0);
        return;
    }
    if (!AskYes(kLeadershipQuestionMsg)) {
        return;
    }
    const SMemberInfo current = g_clientState.GetPartyMemberByAid(member.m_aid);
    if (current.m_valid != 0) {
        host.SendModeMsg(GMSG_REQ_PARTY_LEADER, current.m_aid, 0, 0, 0);
    }
}

void RequestMemberName(const SMemberInfo& member)
{
    if (member.m_valid != 0) {
        // The message points into the caller's record, which must outlive the call; InviteMember
        // does the same.
        GetUIHost().SendModeMsg(GMSG_REQ_CHECK_NAME, TextArg(member.m_name), 0, 0, 0);
    }
}

void InviteMember(const SMemberInfo& member)
{
    if (member.m_valid != 0) {
        GetUIHost().SendModeMsg(GMSG_REQ_PARTY_INVITE, TextArg(member.m_name), 0, 0, 0);
    }
}
