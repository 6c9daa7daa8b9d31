#pragma once

#include "appmode/gamemodeview.h"
#include "state/memberinfo.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class UIWindow;

// What the friend and party list window (34) and the mini party windows share: the two view
// modes, the pictures of a member's row, and the actions on a member. Every question is the
// window manager's modal box; only the answer 170 is yes, and after the box the member is
// looked up again by account or character id, because party and friend packets keep arriving
// while it is open. Main thread only.

// One view mode of the list window: the job icon's place, the party rows' height, the window's
// width and least height.
struct SMessengerViewMode {
    int iconX = 0;
    int iconY = 0;
    int partyRowHeight = 0;
    int width = 0;
    int minHeight = 0;
};
inline constexpr std::array<SMessengerViewMode, 2> kMessengerViewModes { {
    { 5, 5, 34, 273, 326 }, // full
    { 4, 1, 27, 243, 179 }, // compact
} };
// A view mode from saved settings: values other than 0 and 1 read as 0.
int CheckedViewMode(std::intptr_t viewMode);

// The folder of the party rows' pictures.
inline constexpr const char* kPartyPictureFolder = "유저인터페이스\\renewalparty\\";
// A picture of the party folder by file name.
std::string PartyPicturePath(const char* file);
// The colour of an offline member's texts.
inline constexpr std::uint32_t kOfflineTextColor = 0xA38A86;
// The box of buttons 216: the action is refused.
inline constexpr int kRefusedActionMsg = 191;
// The game-mode entry ids of the member menus.
enum EMemberMenuEntry : int {
    kMenuExpel = 0,
    kMenuInvite = 5,
    kMenuWhisper = 7,
    kMenuLeave = 9,
    kMenuDeleteFriend = 19,
    kMenuLeadership = 43,
    kMenuNameRequest = 58,
    kMenuOpenMiniParty = 60,
    kMenuCloseMiniParty = 61,
};

bool IsOwnAccount(const SMemberInfo& member);
// Dead, or the own character while the game mode says it is dead.
bool IsMemberDead(const SMemberInfo& member);
// "icon_jobs_<job>.bmp", or "icon_jobs_<job>_die.bmp" for a dead member, in the party folder.
std::string JobIconName(const SMemberInfo& member);
// The state picture: offline, the own account, or online.
std::string StateIconName(const SMemberInfo& member);
// The name colour 0xAARRGGBB as the text routines take it (0x00BBGGRR).
std::uint32_t NameDrawColor(const SMemberInfo& member);
// The hit points shown for a member: the client state's own values for the own account, the
// actor's gauge for another member; empty when there is no game mode or no such actor.
std::optional<SActorHitPoints> MemberHitPoints(const SMemberInfo& member);

// The actions. Each does nothing for a record with m_valid 0.
// A whisper window for the member (never for the own character), tagged as a friend or a guild
// member, with the character id's number code.
void WhisperToMember(const SMemberInfo& member);
// A plain box (kind 0) of the message text.
void ShowMemberNotice(int msgId);
// Yes: game-mode message 62 with the name (never for the own character).
void AskExpelMember(const SMemberInfo& member);
// Yes: game-mode message 61. True when the player said yes.
bool AskLeaveParty();
// Yes: game-mode message 176 with the friend's account and character ids.
void AskDeleteFriend(const SMemberInfo& member);
// An online member: yes gives game-mode message 260 with the account id; an offline or
// invalid one: the chat window opens and says 1534 in red.
void HandOverLeadership(const SMemberInfo& member);
void RequestMemberName(const SMemberInfo& member);
void InviteMember(const SMemberInfo& member);
