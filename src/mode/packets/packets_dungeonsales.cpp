/*
 * Applies packets about memorial dungeons, ongoing quests, chat room members and timed cash shop
 * sales. Dungeon handlers share one record in g_clientState, whose m_state is 0 while waiting and
 * otherwise 1 or 2 depending on the second time; they update it and then tell the window to reread
 * it. Quest handlers work through g_RenewQuestMgr, which may be null, and refresh the quest
 * windows afterwards. Sale handlers mark the shop item, announce it in chat and in a balloon, and
 * then refresh the shop if it is open.
 */
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/gameactor.h"
#include "appbase/setupsettings.h"
#include "appmode/modemsg.h"
#include "gamedata/formatmsg.h"
#include "gamedata/questinfo.h"
#include "gamedata/renewquestmgr.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetview.h"
#include "mode/packets/questhuntrecord.h"
#include "net/qenconnection.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "state/clientstate.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowids.h"
#include "ui/window/uiwindow.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace {

constexpr int kDungeonRereadMsg = 60;
constexpr std::uint32_t kDungeonLineColor = 0x64FFFF;
constexpr int kDungeonEndKeepPlaying = 252;
constexpr std::size_t kDungeonNameBytes = 61;
constexpr std::uint32_t kQuestRemovedColor = 0x00FFFF;
constexpr int kQuestRemovedKind = 18;
constexpr std::size_t kHuntRecordBytes = 12;
constexpr std::size_t kMemberListHead = 8;
constexpr std::size_t kMemberRecordBytes = 28;
constexpr int kMemberListSettingsMsg = 34;
constexpr int kMemberListClearMsg = 43;
constexpr int kMemberListAddMsg = 44;
constexpr int kCashShopWnd = 318;
constexpr int kTimedSaleTab = 8;
constexpr std::uint32_t kSaleLineColor = 0x00FFFF;
constexpr std::uint32_t kSaleStartColor = 0x62B0FF;
constexpr std::uint32_t kSaleEndColor = 0xFF3200;
// A sale longer than this is held to it, so that its length stays inside the signed half of
// the wrapping millisecond clock.
constexpr std::uint32_t kLongestSaleSeconds = 24u * 24 * 60 * 60;
constexpr const char* kCashCategoryValue = "CASH_CATEGORY";

// Rows with two or fewer plain fields are unpacked here, while lists and packets with names go to
// their handler whole.
const SGamePacketRow kDungeonSaleRows[] = {
    { 0x02CD, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvMemorialDungeonInfo(p); } },
    { 0x02CE,
        [](CGameMode& mode, const CPacketView& p) { mode.OnRecvMemorialDungeonNotify(p.U32(2), p.U32(6)); } },
    { 0x02CB, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvMemorialDungeonWaiting(p); } },
    { 0x02CC, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvMemorialDungeonWaitNumber(p.I16(2)); } },
    { 0x02D5, [](CGameMode& mode, const CPacketView&) { mode.OnRecvMemorialDungeonEnd(); } },
    { 0x02B4, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvQuestRemoved(p.U32(2)); } },
    { 0x08FE, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvQuestHuntCountV0(p); } },
    { 0x00DB, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvChatRoomMembers(p); } },
    { 0x09B2, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvCashSaleStart(p.U32(2), p.U32(6)); } },
    { 0x09B3, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvCashSaleEnd(p.U32(2)); } },
};

// The state a dungeon time gives: 1 while the second time is set, else 2.
int DungeonStateOf(std::uint32_t secondTime)
{
    return secondTime != 0 ? 1 : 2;
}

// Remembers the cash shop's tab for its next opening when the shop window is closed.
void WriteCashCategory()
{
    const std::string key = ProgramSubkey("\\Orvent");
    plat::RegistryStore& registry = plat::Registry();
    // When the key cannot be created the tab is simply not remembered; nothing is reported to the
    // caller.
    if (registry.CreateKey(plat::RegRoot::Machine, key)) {
        registry.SetNumber32(plat::RegRoot::Machine, key, kCashCategoryValue, kTimedSaleTab);
    }
}

} // namespace

std::span<const SGamePacketRow> DungeonSalePacketRows()
{
    return kDungeonSaleRows;
}

void CGameMode::OnRecvMemorialDungeonInfo(const CPacketView& packet)
{
    SMemorialDungeonValues& dungeon = g_clientState.m_memorialDungeon;
    dungeon.m_name = packet.Text(2, kDungeonNameBytes);
    dungeon.m_value02CD63 = packet.I32(63);
    dungeon.m_value02CD67 = packet.I32(67);
    // Takes the same four bytes as the line above. The notify packet later overwrites
    // m_value02CD67 but leaves this one, which keeps the time from the info packet.
    dungeon.m_value02CD67Second = packet.I32(67);
    // The old state must be saved before the new one replaces it, because the test below compares
    // the two.
    const int oldState = dungeon.m_state;
    dungeon.m_state = DungeonStateOf(packet.U32(67));
    // The window is left alone only when the state was 2, is still 2 and the open flag is 0. A
    // repeated packet with second time 0 therefore does not bring up a closed window, while a
    // change from 1 to 2 does.
    if (!(oldState == dungeon.m_state && dungeon.m_state == 2 && g_clientState.m_isMemorialDunWndOpen == 0)) {
        m_host.MakeWindow(kMemorialDungeonWnd);
        m_host.SendWindowMsg(kMemorialDungeonWnd, kDungeonRereadMsg);
    }
}

void CGameMode::OnRecvMemorialDungeonNotify(std::uint32_t kind, std::uint32_t secondTime)
{
    SMemorialDungeonValues& dungeon = g_clientState.m_memorialDungeon;
    dungeon.m_value02CD67 = static_cast<int>(secondTime);
    const int oldState = dungeon.m_state;
    dungeon.m_state = DungeonStateOf(secondTime);
    // Kind 0 is a plain update under the same rule as the info packet: a second time of 0 is the
    // same test as state 2.
    if (kind == 0) {
        if (!(oldState == dungeon.m_state && secondTime == 0 && g_clientState.m_isMemorialDunWndOpen == 0)) {
            m_host.MakeWindow(kMemorialDungeonWnd);
            m_host.SendWindowMsg(kMemorialDungeonWnd, kDungeonRereadMsg);
        }
        return;
    }
    m_host.DeleteWindow(kMemorialDungeonWnd);
    // The text ids follow the kind: 1, 2 and 3 give 1346, 1347 and 1348. Higher kinds close the
    // window without a line.
    if (kind <= 3) {
        m_host.AddChatLine(GetMsgString(1345 + static_cast<int>(kind)), kDungeonLineColor);
    }
}

void CGameMode::OnRecvMemorialDungeonWaiting(const CPacketView& packet)
{
    SMemorialDungeonValues& dungeon = g_clientState.m_memorialDungeon;
    // The name field covers bytes 2 to 62, which puts the waiting number at 63.
    dungeon.m_name = packet.Text(2, kDungeonNameBytes);
    dungeon.m_value02CB63 = packet.I16(63);
    dungeon.m_state = 0;
    m_host.MakeWindow(kMemorialDungeonWnd);
    m_host.SendWindowMsg(kMemorialDungeonWnd, kDungeonRereadMsg);
}

void CGameMode::OnRecvMemorialDungeonWaitNumber(std::int16_t number)
{
    SMemorialDungeonValues& dungeon = g_clientState.m_memorialDungeon;
    dungeon.m_value02CB63 = number;
    if (!m_host.MakeWindow(kMemorialDungeonWnd)) {
        return;
    }
    if (number < 0) {
        m_host.DeleteWindow(kMemorialDungeonWnd);
        m_host.AddChatLine(GetMsgString(1345), kDungeonLineColor);
        return;
    }
    dungeon.m_state = 0;
    m_host.SendWindowMsg(kMemorialDungeonWnd, kDungeonRereadMsg);
}

// The box runs further frames, and with them further packets; nothing from before it is used
// after it.
void CGameMode::OnRecvMemorialDungeonEnd()
{
    // Without the dungeon window the packet has no effect at all, so the connection is kept too.
    if (!m_host.HasWindow(kMemorialDungeonWnd)) {
        return;
    }
    m_host.DeleteWindow(kMemorialDungeonWnd);
    // The connection is closed before the box is shown, so the frames the box runs are already
    // without it. An answer other than 252 returns to the login.
    m_host.Connection().Disconnect();
    if (m_host.ShowMsgBox(GetMsgString(1349), kBoxTitle, kBoxWidth, kBoxHeight) != kDungeonEndKeepPlaying) {
        SendMsg(GMSG_RETURN_TO_LOGIN);
    }
}

void CGameMode::OnRecvQuestRemoved(std::uint32_t questId)
{
    std::string title;
    if (g_RenewQuestMgr) {
        // The title has to be read before the quest is erased. With no manager the chat line still
        // appears, with an empty title.
        title = g_RenewQuestMgr->GetOngoingQuestInfo(questId).title;
        g_RenewQuestMgr->EraseOngoingQuest(questId);
        g_RenewQuestMgr->RefreshQuestWindows();
    }
    m_host.AddChatLineOfKind(FormatMsg(1611, title), kQuestRemovedColor, kQuestRemovedKind);
}

void CGameMode::OnRecvQuestHuntCountV0(const CPacketView& packet)
{
    const std::size_t count = packet.RecordCount(kListHeadBytes, kHuntRecordBytes);
    // The manager is tested in the loop condition, not by an early return, so the window updates
    // below run even without it.
    for (std::size_t n = 0; g_RenewQuestMgr && n < count; ++n) {
        const std::size_t at = kListHeadBytes + n * kHuntRecordBytes;
        const std::uint32_t questId = packet.U32(at);
        // This is a working copy, so the changes made to it must be written back below. An empty
        // title is taken to mean that the quest is not listed, and the record is skipped.
        SOngoingQuestInfo quest = g_RenewQuestMgr->GetOngoingQuestInfo(questId);
        if (quest.title.empty()) {
            continue;
        }
        // The value at offset 4 of the record selects the slot; a negative slot means no match.
        // Goal and count are then read at 8 and 10, filling the 12-byte record.
        const int hunt = FindQuestHuntSlot(quest, packet.U32(at + 4), std::nullopt);
        if (hunt < 0) {
            continue;
        }
        const auto slot = static_cast<std::size_t>(hunt);
        quest.huntGoals[slot] = packet.I16(at + 8);
        quest.huntCounts[slot] = packet.I16(at + 10);
        if (SOngoingQuestInfo* listed = g_RenewQuestMgr->FindOngoingQuestInfo(questId)) {
            *listed = quest;
        }
    }
    // Done once after the whole list, not once per record.
    if (UIWindow* display = m_host.GetWindow(kQuestDisplayWnd)) {
        display->Invalidate();
    }
    if (m_host.HasWindow(kQuestDetailWnd)) {
        m_host.SendWindowMsg(kQuestDetailWnd, kListRefreshMsg);
    }
}

void CGameMode::OnRecvChatRoomMembers(const CPacketView& packet)
{
    // Cleared before the early returns, so a join whose owner cannot be found does not stay
    // pending.
    chatRoomJoinPending = 0;
    const std::uint32_t roomId = packet.U32(4);
    const std::uint32_t ownerId = ChatRoomOwner(roomId);
    CGameActor* owner = ViewedActor(ownerId);
    if (!owner) {
        return;
    }
    const auto sign = chatRoomSigns.find(ownerId);
    std::optional<SChatRoomInfo> room;
    // The room is copied out before the erase, which destroys the entry the iterator points to.
    // The owner's title is switched off even if no sign was found.
    if (sign != chatRoomSigns.end()) {
        room = sign->second;
        chatRoomSigns.erase(sign);
    }
    owner->SendMsg(nullptr, AMSG_CHATROOM_TITLE_OFF, 0, 0, 0, 0);
    // The sign must belong to the room named in the packet; otherwise no member window is opened.
    if (!room || room->roomId != static_cast<std::int32_t>(roomId)) {
        return;
    }
    const std::size_t count = packet.RecordCount(kMemberListHead, kMemberRecordBytes);
    m_host.MakeWindow(kChatRoomWnd);
    // An already open window may still list earlier members, so it is cleared before new ones are
    // added.
    m_host.SendWindowMsg(kChatRoomWnd, kMemberListClearMsg);
    // The count is set first, because the settings message passes a pointer to this very
    // structure.
    room->memberCount = static_cast<std::int32_t>(count);
    m_host.SendWindowMsg(kChatRoomWnd, kMemberListSettingsMsg, ToArg(&*room));
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t at = kMemberListHead + n * kMemberRecordBytes;
        // Each record holds a number at 0 and the name at 4. The string is a local so that its
        // characters last through the message.
        const std::string name = packet.Name(at + 4);
        m_host.SendWindowMsg(kChatRoomWnd, kMemberListAddMsg, ToArg(name.c_str()), packet.I32(at));
    }
    CurrentChatRoom() = *room;
}

// The sale's end is kept as a span from now: an absolute end on the wrapping clock would pass
// its wrap for long sales.
void CGameMode::OnRecvCashSaleStart(std::uint32_t itemId, std::uint32_t durationSeconds)
{
    if (SItemInfo* item = g_clientState.FindCashShopItem(kTimedSaleTab, static_cast<int>(itemId))) {
        const std::uint32_t now = plat::Ms32();
        item->m_saleState = kTimedSaleTab;
        item->m_saleValue = -1;
        // The cap is applied before the multiplication: 24 days are 2,073,600 seconds, or
        // 2,073,600,000 ms, just under 2^31 = 2,147,483,648. Multiplying first could wrap 32 bits
        // and turn a long sale into a short one.
        item->m_saleEnd.Start(now, std::min(durationSeconds, kLongestSaleSeconds) * 1000);
        const std::string text = FormatMsg(2525, item->GetAuxText());
        m_host.AddChatLine(text, kSaleLineColor);
        timedBalloonTime = now;
        // The previous balloon is passed in and the returned one kept, so sale start and sale end
        // notices work on the same member.
        timedBalloon = m_host.ShowNoticeBalloon(timedBalloon, text, {}, kSaleStartColor, 0);
    }
    // Runs even when the item was not found. An open shop is refreshed, while a closed one gets
    // its tab remembered for the next opening.
    if (m_host.HasWindow(kCashShopWnd)) {
        m_host.SendWindowMsg(kCashShopWnd, kListRefreshMsg);
    } else {
        WriteCashCategory();
    }
}

void CGameMode::OnRecvCashSaleEnd(std::uint32_t itemId)
{
    // An item missing from the timed sale tab gives no notice, but an open shop is refreshed all
    // the same.
    if (SItemInfo* item = g_clientState.FindCashShopItem(kTimedSaleTab, static_cast<int>(itemId))) {
        item->m_saleState = -1;
        const std::string text = FormatMsg(2526, item->GetAuxText());
        m_host.AddChatLine(text, kSaleLineColor);
        timedBalloonTime = plat::Ms32();
        timedBalloon = m_host.ShowNoticeBalloon(timedBalloon, text, {}, kSaleEndColor, 0);
    }
    if (m_host.HasWindow(kCashShopWnd)) {
        m_host.SendWindowMsg(kCashShopWnd, kListRefreshMsg);
    }
}
