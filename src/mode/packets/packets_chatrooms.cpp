/*
 * Keeps the signs of chat rooms over their owners and the player's own chat room window in step
 * with the server. Two tables carry the state between packets: chatRoomOwners leads from a room to
 * its owner, and chatRoomSigns from an owner to the sign's data. A display packet fills both, and
 * the packet for a vanished room uses the first to find the actor and the entry of the second. The
 * window holds its own settings, so member changes read them back, change the count and send them
 * again.
 */
#include "mode/game/gamemode.h"

#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/gameactor.h"
#include "appbase/language.h"
#include "gamedata/serverlistlimits.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/gamemodehost.h"
#include "mode/game/handlerwindows.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetview.h"
#include "state/clientstate.h"
#include "ui/window/uiwindow.h"
#include "world/world.h"

#include <string>

namespace {

constexpr int kChatRoomChangeWnd = 30;
constexpr int kRoomSettingsMsg = 34;
constexpr int kRoomClearMembersMsg = 43;
constexpr int kRoomAddMemberMsg = 44;
constexpr int kRoomRemoveMemberMsg = 45;
constexpr int kRoomRoleMsg = 46;
constexpr int kRoomLineManagerMsg = 5;
constexpr int kChatLineManagerMsg = 1;
constexpr std::uint32_t kRoomMadeColor = 0xFFFF00;
constexpr std::uint32_t kRoomRefusedColor = 0x0000FF;
constexpr std::uint32_t kRoomJoinColor = 0x808000;
constexpr std::uint32_t kRoomLeaveColor = 0x000080;
// The title starts directly after the kind flag at byte 16 and runs to the packet's end.
constexpr std::size_t kRoomTitleAt = 17;
constexpr std::size_t kRoomTitleLongest = 60;

// Small packets are unpacked right here, while those that carry full room settings are handed over
// whole. In 0x00DD the reason at byte 28 follows a name field of 24 bytes that starts at 4.
const SGamePacketRow kChatRoomRows[] = {
    { 0x00D6, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvChatRoomCreateResult(p.U8(2)); } },
    { 0x00D7, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvChatRoomDisplay(p); } },
    { 0x00D8, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvChatRoomGone(p.U32(2)); } },
    { 0x00DC, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvChatRoomMemberIn(p.I16(2), p.Name(4)); } },
    { 0x00DD,
        [](CGameMode& mode, const CPacketView& p) { mode.OnRecvChatRoomMemberOut(p.I16(2), p.Name(4), p.U8(28)); } },
    { 0x00DF, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvChatRoomChanged(p); } },
    { 0x00E1, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvChatRoomRole(p.U32(2), p.Name(6)); } },
};

// The entry of a key in one of the room tables; a new key past kMaxChatRooms drops the lowest.
template <typename Table> typename Table::mapped_type& RoomTableEntry(Table& table, std::uint32_t key)
{
    // Room is made before the insertion, so the table does not grow past the limit. Updating a key
    // that is already present drops nothing.
    if (table.size() >= kMaxChatRooms && !table.contains(key)) {
        table.erase(table.begin());
    }
    return table[key];
}

} // namespace

std::span<const SGamePacketRow> ChatRoomPacketRows()
{
    return kChatRoomRows;
}

// Reading an unknown room creates an entry with owner 0. Use the reference at once: a later call
// with a new key may erase the entry it points to.
std::uint32_t& CGameMode::ChatRoomOwner(std::uint32_t roomId)
{
    return RoomTableEntry(chatRoomOwners, roomId);
}

// Serves both the display and the changed packet, which share one layout: room id at 8, limit at
// 12, count at 14, kind flag at 16, then the title, cut to 60 bytes.
SChatRoomInfo CGameMode::BuildChatRoomInfo(const CPacketView& packet)
{
    SChatRoomInfo info;
    info.title = CutAtCharacter(packet.TrailingText(kRoomTitleAt, false), kRoomTitleLongest);
    info.kindFlag = packet.U8(16);
    info.memberCount = packet.I16(14);
    info.memberLimit = packet.I16(12);
    info.roomId = static_cast<std::int32_t>(packet.U32(8));
    return info;
}

void CGameMode::OnRecvChatRoomDisplay(const CPacketView& packet)
{
    const std::uint32_t owner = packet.U32(4);
    // The owner is recorded even if the actor is not in the world, whereas the sign below needs
    // the actor.
    ChatRoomOwner(packet.U32(8)) = owner;
    if (auto* actor = m_world ? dynamic_cast<CGameActor*>(m_world->GetGameActorByAID(owner)) : nullptr) {
        SChatRoomInfo info = BuildChatRoomInfo(packet);
        actor->SendMsg(nullptr, AMSG_CHATROOM_TITLE, ToArg(&info), 0, 0, 0);
        RoomTableEntry(chatRoomSigns, owner) = info;
    }
}

// Updates the owner table and the room window; the sign over the owner is not touched here.
void CGameMode::OnRecvChatRoomChanged(const CPacketView& packet)
{
    ChatRoomOwner(packet.U32(8)) = packet.U32(4);
    SChatRoomInfo info = BuildChatRoomInfo(packet);
    // The window is made first so that the settings message has a receiver.
    m_host.MakeWindow(kChatRoomWnd);
    m_host.SendWindowMsg(kChatRoomWnd, kRoomSettingsMsg, ToArg(&info));
}

void CGameMode::OnRecvChatRoomCreateResult(std::uint8_t result)
{
    // Cleared for any result, even an unknown one, so that the pending mark does not outlast the
    // answer.
    chatRoomJoinPending = 0;
    if (result > 2) {
        return;
    }
    m_host.SendManagerMsg(kChatShowMsg);
    if (result != 0) {
        // Results 1 and 2 select messages 65 and 66; 64 is the text for success.
        m_host.SendChatLine(kChatLineManagerMsg, GetMsgString(64 + result), kRoomRefusedColor, 0, {});
        return;
    }
    m_host.SendChatLine(kChatLineManagerMsg, GetMsgString(64), kRoomMadeColor, 0, {});
    m_host.MakeWindow(kChatRoomWnd);
    ownChatRoom = 1;
    const std::string ownName = g_clientState.GetCharName();
    // The settings come from m_chatRoom, as this packet brings no more than a result byte.
    m_host.SendWindowMsg(kChatRoomWnd, kRoomSettingsMsg, ToArg(&m_chatRoom));
    // The member list is emptied before the own name goes in, so names from an earlier room do not
    // remain.
    m_host.SendWindowMsg(kChatRoomWnd, kRoomClearMembersMsg);
    m_host.SendWindowMsg(kChatRoomWnd, kRoomAddMemberMsg, ToArg(ownName.c_str()), 0);
}

void CGameMode::OnRecvChatRoomGone(std::uint32_t roomId)
{
    const std::uint32_t owner = ChatRoomOwner(roomId);
    if (auto* actor = m_world ? dynamic_cast<CGameActor*>(m_world->GetGameActorByAID(owner)) : nullptr) {
        actor->SendMsg(nullptr, AMSG_CHATROOM_TITLE_OFF, 0, 0, 0, 0);
        chatRoomSigns.erase(owner);
    }
    // The windows close just when they show this very room; another room may vanish while the
    // player sits in his own. The id is cast because the settings keep it signed.
    const auto* room = dynamic_cast<const IChatRoomSettings*>(m_host.GetWindow(kChatRoomWnd));
    if (room && room->GetRoomSettings().roomId == static_cast<std::int32_t>(roomId)) {
        m_host.DeleteWindow(kChatRoomWnd);
        m_host.DeleteWindow(kChatRoomChangeWnd);
    }
}

void CGameMode::OnRecvChatRoomMemberIn(std::int16_t users, const std::string& name)
{
    m_host.MakeWindow(kChatRoomWnd);
    const auto* room = dynamic_cast<const IChatRoomSettings*>(m_host.GetWindow(kChatRoomWnd));
    // Starts from the window's current settings, because the packet carries just the new count.
    // Sending a fresh record would wipe the title and limit; an empty one is used if the window
    // does not offer its settings.
    SChatRoomInfo info = room ? room->GetRoomSettings() : SChatRoomInfo {};
    info.memberCount = users;
    m_host.SendWindowMsg(kChatRoomWnd, kRoomSettingsMsg, ToArg(&info));
    // The 1 marks somebody who joined later; the creator's own entry is sent with 0.
    m_host.SendWindowMsg(kChatRoomWnd, kRoomAddMemberMsg, ToArg(name.c_str()), 1);
    m_host.SendChatLine(kRoomLineManagerMsg, FormatMsg(179, name), kRoomJoinColor, 0, {});
}

void CGameMode::OnRecvChatRoomMemberOut(std::int16_t users, const std::string& name, std::uint8_t reason)
{
    // When the player himself leaves, both windows close and no further message is sent. Going on
    // would make the room window anew.
    if (name == g_clientState.GetCharName()) {
        m_host.DeleteWindow(kChatRoomWnd);
        m_host.DeleteWindow(kChatRoomChangeWnd);
        return;
    }
    m_host.MakeWindow(kChatRoomWnd);
    const auto* room = dynamic_cast<const IChatRoomSettings*>(m_host.GetWindow(kChatRoomWnd));
    SChatRoomInfo info = room ? room->GetRoomSettings() : SChatRoomInfo {};
    info.memberCount = users;
    m_host.SendWindowMsg(kChatRoomWnd, kRoomSettingsMsg, ToArg(&info));
    m_host.SendWindowMsg(kChatRoomWnd, kRoomRemoveMemberMsg, ToArg(name.c_str()));
    // Reason 0 gives message 180 and reason 1 gives 181. With other reasons the member is still
    // removed from the list, but no line is written.
    if (reason <= 1) {
        m_host.SendChatLine(kRoomLineManagerMsg, FormatMsg(180 + reason, name), kRoomLeaveColor, 0, {});
    }
}

// Passes the name and the role value to the room window, making it first if needed; the role is
// not interpreted here.
void CGameMode::OnRecvChatRoomRole(std::uint32_t role, const std::string& name)
{
    m_host.MakeWindow(kChatRoomWnd);
    m_host.SendWindowMsg(kChatRoomWnd, kRoomRoleMsg, ToArg(name.c_str()), static_cast<std::intptr_t>(role));
}
