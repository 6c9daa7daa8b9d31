/*
 * Spreads names that arrive from the server to the places that keep or show them. A character name
 * found by id goes to the name dictionary, a waiting request, the guild data, the client state and
 * the friend list, in that order. Actor names instead become name cards, and one of them may also
 * rename the own pet. Party and friend answers become chat lines, and accepted members are added
 * to the lists before the member windows are refreshed.
 */
#include "mode/game/gamemode.h"

#include "actor/actornamecardholder.h"
#include "gamedata/formatmsg.h"
#include "gamedata/guildinfo.h"
#include "gamedata/mannerwords.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/playernamedictionary.h"
#include "mode/game/gamemodehost.h"
#include "mode/game/handlerwindows.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetview.h"
#include "state/clientstate.h"
#include "ui/window/uiwindow.h"

#include <string>

namespace {

constexpr int kNameReplyMsg = 140; // game mode: a name the mode asked for arrived
constexpr int kErasePartyMarkMsg = 64; // game mode: the member is not on this map
// Results 3 and 4 are the two that OnRecvCharacterNameResult acts on, and both finish a waiting
// request.
constexpr int kUnknownNameResult = 4;
constexpr int kNameFoundResult = 3;
constexpr int kNameUnknownMsg = 581;
constexpr int kPetInfoWnd = 88;
// Colours keep red in the lowest byte, so 0x0000FF is red and 0xFFFF00, with blue and green full,
// is cyan.
constexpr std::uint32_t kNameLineRed = 0x0000FF;
constexpr std::uint32_t kNameLineCyan = 0xFFFF00;
constexpr std::uint8_t kOfflineState = 1;

// The two invite results differ only in the width of the code at byte 26, one byte or four, so one
// handler with a 32-bit parameter serves both.
const SGamePacketRow kNameRows[] = {
    { 0x0194, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvCharacterName(p.U32(2), p.Name(6)); } },
    { 0x0AF7,
        [](CGameMode& mode, const CPacketView& p) { mode.OnRecvCharacterNameResult(p.I16(2), p.U32(4), p.Name(8)); } },
    { 0x0195, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvActorNames(p); } },
    { 0x0ADF, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvActorNameWithTitle(p); } },
    { 0x00FD, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvPartyInviteResult(p.Name(2), p.U8(26)); } },
    { 0x02C5, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvPartyInviteResult(p.Name(2), p.U32(26)); } },
    { 0x0104, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvPartyMember(p); } },
    { 0x0209, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvFriendAddResult(p); } },
};

} // namespace

std::span<const SGamePacketRow> NamePacketRows()
{
    return kNameRows;
}

// Remembers a value to be handed back with the name. A second request for the same character
// replaces the value of the first, so only one reply message follows.
void CGameMode::AddPendingName(std::uint32_t charId, std::intptr_t keptValue)
{
    m_pendingNames[charId] = keptValue;
}

// Answers a request made through AddPendingName, once. A name nobody waits for is ignored here.
void CGameMode::ResolvePendingName(std::uint32_t charId, std::string_view name)
{
    const auto it = m_pendingNames.find(charId);
    if (it == m_pendingNames.end()) {
        return;
    }
    const std::intptr_t kept = it->second;
    // The value is copied and the entry removed before the message goes out, so whatever handles
    // it may add a new request for the same id without that being erased or the iterator going
    // stale.
    m_pendingNames.erase(it);
    // A string_view need not end in a zero byte, so a string is made for the C pointer. That
    // pointer is valid only while SendMsg runs.
    const std::string text(name);
    SendMsg(kNameReplyMsg, reinterpret_cast<std::intptr_t>(text.c_str()), kept);
}

// The one path for a learned character name. The dictionary is filled first, so code run by the
// reply message can already find the name there.
void CGameMode::ApplyCharacterName(std::uint32_t charId, std::string_view name)
{
    if (g_PlayerNameDictionary) {
        g_PlayerNameDictionary->AddName(charId, std::string(name));
    }
    ResolvePendingName(charId, name);
    g_GuildInfo.UpdateCharName(static_cast<int>(charId), name);
    g_clientState.ResolvePendingName(charId, name);
    g_clientState.RenameOrRemoveFriend(static_cast<int>(charId), name);
}

void CGameMode::OnRecvCharacterName(std::uint32_t charId, const std::string& name)
{
    ApplyCharacterName(charId, name);
}

// Results other than 3 and 4 are ignored, which leaves a waiting request in place.
void CGameMode::OnRecvCharacterNameResult(std::int16_t result, std::uint32_t charId, const std::string& name)
{
    if (result == kNameFoundResult) {
        ApplyCharacterName(charId, name);
    } else if (result == kUnknownNameResult) {
        // The "unknown" text takes the same path as a real name, so the waiting request is settled
        // and the dictionary and lists receive that text too.
        ApplyCharacterName(charId, GetMsgString(kNameUnknownMsg));
    }
}

// Replaces the actor's card with four names that lie 24 bytes apart, at 6, 30, 54 and 78.
void CGameMode::OnRecvActorNames(const CPacketView& packet)
{
    SNameCardRecord record;
    record.id = packet.U32(2);
    record.name = packet.Name(6);
    record.partyName = packet.Name(30);
    record.guildName = packet.Name(54);
    record.positionName = packet.Name(78);
    // This reply carries no title: the own card keeps the one the title notice gave it.
    if (record.id == static_cast<std::uint32_t>(g_clientState.m_accountId)) {
        record.titleName = m_nameCards.CopyCard(record.id).titleName;
    }
    m_nameCards.SetCard(record);
}

// This form brings a group number at 6, which moves the name to 10 and the extra line to 34.
// Party, guild and position names are not part of it, so the new card leaves them unset.
void CGameMode::OnRecvActorNameWithTitle(const CPacketView& packet)
{
    SNameCardRecord record;
    record.id = packet.U32(2);
    record.groupNumber = packet.I32(6);
    record.name = packet.Name(10);
    record.extraLine = packet.Name(34);
    m_nameCards.SetCard(record);
    ApplyOwnPetName(record.id, record.name);
}

// Called for each actor name of the titled form, and acts only when the id is that of the own pet.
void CGameMode::ApplyOwnPetName(std::uint32_t id, const std::string& name)
{
    // A pet id of 0 stands for no pet, and testing it first keeps an actor id of 0 from matching.
    if (g_clientState.m_petAid == 0 || id != static_cast<std::uint32_t>(g_clientState.m_petAid)) {
        return;
    }
    g_clientState.m_petInfo.name.Set(name);
    // The stored name is already changed, so a closed pet window loses nothing. The cast of a
    // missing window gives null.
    if (auto* window = dynamic_cast<IPetNameDisplay*>(m_host.GetWindow(kPetInfoWnd))) {
        window->SetPetName(name);
    }
}

// Shows the answer to a party invitation. The chat is brought up for each code, even for one
// without a line, such as 6 or 12.
void CGameMode::OnRecvPartyInviteResult(const std::string& name, std::uint32_t result)
{
    m_host.SendManagerMsg(kChatShowMsg);
    const auto line
        = [this](const std::string& text, std::uint32_t color) { m_host.AddChatLineOfKind(text, color, 0); };
    switch (result) {
    case 0:
        line(GetMsgString(80), kNameLineRed);
        break;
    case 1:
        // Codes 1 and 2 put the name in front of the message, while code 8 has it placed by the
        // format text.
        line(name + GetMsgString(2060), kNameLineRed);
        break;
    case 2:
        line(name + GetMsgString(2061), kNameLineCyan);
        break;
    case 3:
        line(GetMsgString(83), kNameLineRed);
        break;
    case 4:
        line(GetMsgString(608), kNameLineRed);
        break;
    case 5:
        line(GetMsgString(1324), kNameLineRed);
        break;
    case 7:
        line(GetMsgString(71), kNameLineRed);
        break;
    case 8:
        line(FormatMsg(1388, name), kNameLineRed);
        break;
    case 9:
        line(GetMsgString(1871), kNameLineRed);
        break;
    case 10:
        line(GetMsgString(3027), kNameLineRed);
        break;
    case 11:
        line(GetMsgString(3226), kNameLineRed);
        break;
    case 18:
        line(GetMsgString(3634), kNameLineRed);
        break;
    default:
        break;
    }
}

// Takes in one member: sets the party name, drops a mark that no longer applies, and adds the
// member to the list.
void CGameMode::OnRecvPartyMember(const CPacketView& packet)
{
    // The party name is filtered in a local first, so the unfiltered form is never stored in the
    // client state. It fills 15 to 38, followed by the member's name at 39 and the map name at 63.
    std::string partyName = packet.Name(15);
    if (HasMannerWord(partyName)) {
        FilterMannerWords(partyName);
    }
    g_clientState.m_partyName = partyName;

    SMemberInfo member;
    member.m_aid = static_cast<int>(packet.U32(2));
    member.m_role = static_cast<int>(packet.U32(6));
    member.m_isOffline = packet.U8(14);
    member.m_name = packet.Name(39);
    member.m_mapName = packet.MapName(63);
    const auto aid = static_cast<std::uint32_t>(member.m_aid);
    const bool own = member.m_aid == g_clientState.m_accountId;
    // Another member who is offline or on a different map has no position to show here, so the
    // mark is erased. The own character is left out of this test.
    if (!own
        && (packet.U8(14) == kOfflineState || !IsCurrentWorldMap(member.m_mapName))) {
        SendMsg(kErasePartyMarkMsg, static_cast<std::intptr_t>(aid));
    }
    // Role 0 is the leader. The flag is only set here, and another role leaves it as it was.
    if (own && member.m_role == 0) {
        g_clientState.m_isPartyLeader = 1;
    }
    g_clientState.AddPartyMember(member);
    // Refreshed after AddPartyMember, so the windows draw the list with the new member in it.
    g_clientState.RefreshMessengerAndMembers();
}

// Only result 0 changes the friend list. The other known codes give a red line, and unknown ones,
// such as 5, give none.
void CGameMode::OnRecvFriendAddResult(const CPacketView& packet)
{
    const std::int16_t result = packet.I16(2);
    const std::string name = packet.Name(12);
    m_host.SendManagerMsg(kChatShowMsg);
    switch (result) {
    case 0: {
        m_host.AddChatLineOfKind(FormatMsg(821, name), kNameLineCyan, 0);
        SMemberInfo friendInfo;
        // Both the account id at 4 and the character id at 8 are kept for the new friend.
        friendInfo.m_aid = static_cast<int>(packet.U32(4));
        friendInfo.m_gid = static_cast<int>(packet.U32(8));
        friendInfo.m_name = name;
        g_clientState.AddFriend(friendInfo);
        g_clientState.RefreshMessengerGroupWnd();
        break;
    }
    case 2:
        m_host.AddChatLineOfKind(GetMsgString(819), kNameLineRed, 0);
        break;
    case 1:
        m_host.AddChatLineOfKind(FormatMsg(822, name), kNameLineRed, 0);
        break;
    case 3:
        m_host.AddChatLineOfKind(FormatMsg(820, name), kNameLineRed, 0);
        break;
    case 4:
        m_host.AddChatLineOfKind(FormatMsg(2737, name), kNameLineRed, 0);
        break;
    case 6:
        m_host.AddChatLineOfKind(FormatMsg(3448, name), kNameLineRed, 0);
        break;
    case 7:
        m_host.AddChatLineOfKind(FormatMsg(3449, name), kNameLineRed, 0);
        break;
    case 8:
        m_host.AddChatLineOfKind(FormatMsg(3450, name), kNameLineRed, 0);
        break;
    default:
        break;
    }
}
