/*
 * Turns server answers about the bank, storage, quests, equipment and windows opened on request
 * into client state, chat lines and window changes. A table pairs each packet id with a lambda
 * that reads the fields at fixed offsets and calls one CGameMode handler. Packets that differ only
 * in direction or record layout, such as the two bank answers and the two quest packets, meet in a
 * shared Apply step. The bank, log and quest handlers store their data before they open a window
 * on it. ApplyShortcutList is not reached through the table.
 */
#include "mode/game/gamemode.h"

#include "appbase/language.h"
#include "gamedata/formatmsg.h"
#include "gamedata/iteminfo.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/questinfo.h"
#include "gamedata/renewquestmgr.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/fixedpacket.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetview.h"
#include "mode/packets/questhuntrecord.h"
#include "state/clientstate.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// The low byte is red and the next one green, so 0x0000FF is red and 0x00FFFF, red plus green, is
// yellow.
constexpr std::uint32_t kRequestRed = 0x0000FF;
constexpr std::uint32_t kRequestYellow = 0x00FFFF;
// Message texts shown here pass through a buffer of 250 bytes.
constexpr std::size_t kRequestMsgMaxBytes = 249;
constexpr int kBankWnd = 275;
constexpr int kBankLimitMsg = 3031;
constexpr int kBankFailedMsg = 2454;
// Indexed by the open result. Entry 1 is 0 because result 1 chooses its text by the access right
// instead; 0 stands for no chat line.
constexpr int kStorageOpenResultMsgs[] = { 2496, 0, 2497, 2498 };
constexpr int kStorageNoRightMsg = 2501;
constexpr int kStorageClosedMsg = 2549;
constexpr int kStorageCloseButtonMsg = 6;
constexpr int kStorageCloseButton = 184;
constexpr std::size_t kStorageLogHeadBytes = 8;
constexpr std::size_t kStorageLogRecordBytes = 93;
constexpr int kStorageLogWnd = 253;
constexpr int kStorageLogRefusedMsg = 2543;
constexpr int kStorageLogFailedMsg = 1816;
constexpr std::size_t kQuestHuntsAt = 17;
// The record is 18 bytes of numbers and a 24-byte name, 42 in all. The wide hunt id adds 4, which
// gives the 46 of the second layout.
constexpr std::size_t kQuestHuntBytes = 42;
constexpr std::size_t kQuestHuntBytesV2 = 46;
constexpr int kQuestNoticeWnd = 143;
constexpr int kQuestAddedMsg = 1374;
constexpr int kQuestAddedKind = 18;
constexpr int kWearRefusedMsg = 1953;
constexpr int kWearFailedMsg = 372;
constexpr int kOpenUiBlockingWnd = 251;
constexpr std::uint16_t kOpenUiRequestPacket = 0x09AB;
constexpr int kStylingShopWnd = 281;
constexpr int kCaptchaRegisterWnd = 284;
constexpr int kMacroReporterWnd = 286;
constexpr std::size_t kShortcutSlotBytes = 7;
constexpr std::size_t kShortcutMainBytes = CClientState::kShortcutSlots * kShortcutSlotBytes;
constexpr std::size_t kShortcutSpareBytes = 2 * kShortcutSlotBytes;
// ApplyShortcutList cuts its fixed-size input into the main bar and two spare slots by these
// sizes, so a change to the slot count must not compile unless the list size follows.
static_assert(kShortcutMainBytes + kShortcutSpareBytes == CGameMode::kShortcutListBytes);
constexpr int kShortcutSetBarWnd = 36;
constexpr int kShortcutSetMsg = 143;

// Answers of the deposit (first) and withdrawal (second) requests by result 1 to 4; other
// results show the general failure.
constexpr int kBankAnswerMsgs[2][4] = { { 2454, 2456, 2465, 2489 }, { 2455, 2454, 2489, 2454 } };

// Offsets count from the packet id at 0, so the first field lies at 2. The order of fields on the
// wire is not always that of the handler's parameters: 0x0999 carries its result last, at 10, yet
// passes it first.
const SGamePacketRow kWindowRequestRows[] = {
    { 0x09A6, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvBankBalance(p.U32(2), p.U32(6), p.U16(10)); } },
    { 0x09A8,
        [](CGameMode& mode, const CPacketView& p) {
            mode.OnRecvBankDepositResult(p.U16(2), p.U32(4), p.U32(8), p.I32(12));
        } },
    { 0x09AA,
        [](CGameMode& mode, const CPacketView& p) {
            mode.OnRecvBankWithdrawResult(p.U16(2), p.U32(4), p.U32(8), p.I32(12));
        } },
    { 0x09BB, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvStorageOpenResult(p.I16(2), p.I16(4)); } },
    { 0x09BF, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvStorageClosedV2(p.I16(2)); } },
    { 0x09DA, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvGuildStorageLog(p); } },
    { 0x09F9, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvQuestAdded(p); } },
    { 0x0B0C, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvQuestAddedV2(p); } },
    { 0x0999,
        [](CGameMode& mode, const CPacketView& p) { mode.OnRecvWearResultV3(p.U8(10), p.U16(2), p.U16(8), p.U32(4)); } },
    { 0x099A, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvTakeOffResultV3(p.U8(8), p.U32(4), p.U16(2)); } },
    { 0x0A38, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvOpenUiRequest(p.U8(2)); } },
    { 0x0AF6, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvRankingListV2(p); } },
    { 0x09C1, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvPositionMark(p.U32(2), p.I16(6), p.I16(8)); } },
};

std::string RequestMsg(int msgId)
{
    return CutAtCharacter(FormatMsg(msgId), kRequestMsgMaxBytes);
}

// Fills a temporary item only to get its display name. The id, identified flag, type, refine level
// and cards are all set before GetFullName is called, so the name can reflect them; keep that
// order.
SGuildStorageLogEntry ReadStorageLogEntry(const CPacketView& record)
{
    SItemInfo item;
    item.SetItemId(record.I32(4));
    item.m_isIdentified = record.U8(25);
    item.m_itemType = record.I16(26);
    item.m_refineLevel = record.I32(13);
    SGuildStorageLogEntry entry;
    for (std::size_t n = 0; n < entry.cards.size(); ++n) {
        // Cards are 4-byte values from offset 28 on, so the one at index 2 is read at 36.
        entry.cards[n] = record.I32(28 + 4 * n);
        item.SetCard(entry.cards[n], static_cast<int>(n));
    }
    entry.valueA = record.I32(0);
    entry.count = record.I32(8);
    entry.kind = record.U8(12);
    entry.firstText = record.Text(44, CPacketView::kNameBytes);
    entry.secondText = record.Text(68, CPacketView::kNameBytes);
    entry.itemName = item.GetFullName();
    entry.isIdentified = item.m_isIdentified;
    entry.itemType = item.m_itemType;
    entry.refineLevel = item.m_refineLevel;
    entry.flagB = record.U8(92);
    return entry;
}

} // namespace

std::span<const SGamePacketRow> WindowRequestPacketRows()
{
    return kWindowRequestRows;
}

// Result 0 stores the balance and toggles the bank window; result 2 has a message of its own, and
// other results show the general failure.
void CGameMode::OnRecvBankBalance(std::uint32_t low, std::uint32_t high, std::uint16_t result)
{
    if (result == 0) {
        // The high word is widened before the shift, since shifting a 32-bit value by 32 is
        // undefined. High 1 and low 5 give 4294967301.
        g_clientState.m_own.m_bankBalance = static_cast<std::int64_t>(static_cast<std::uint64_t>(high) << 32 | low);
        // A good answer while the window is open closes it, so the same request serves to open and
        // to close the bank.
        if (m_host.HasWindow(kBankWnd)) {
            m_host.DeleteWindow(kBankWnd);
        } else {
            m_host.MakeWindow(kBankWnd);
        }
    } else if (result == 2) {
        m_host.AddChatLineOfKind(GetMsgString(kBankLimitMsg), kRequestRed, 0);
    } else {
        m_host.AddChatLineOfKind(RequestMsg(kBankFailedMsg), kRequestRed, 0);
    }
}

void CGameMode::OnRecvBankDepositResult(std::uint16_t result, std::uint32_t low, std::uint32_t high, std::int32_t money)
{
    ApplyBankAnswer(0, result, low, high, money);
}

void CGameMode::OnRecvBankWithdrawResult(std::uint16_t result, std::uint32_t low, std::uint32_t high, std::int32_t money)
{
    ApplyBankAnswer(1, result, low, high, money);
}

// `request` picks the message row: 0 for a deposit, 1 for a withdrawal. On success the balance and
// the money are new totals that replace the old ones, not differences to add.
void CGameMode::ApplyBankAnswer(int request, std::uint16_t result, std::uint32_t low, std::uint32_t high, std::int32_t money)
{
    if (result == 0) {
        g_clientState.m_own.m_bankBalance = static_cast<std::int64_t>(static_cast<std::uint64_t>(high) << 32 | low);
        g_clientState.m_own.m_money = money;
        g_clientState.RefreshItemWnd();
        return;
    }
    // Result 0 has returned above, so result - 1 cannot fall below 0. A withdrawal with result 2
    // reads row 1, entry 1, message 2454; a result of 5 is past the row and takes the general
    // failure.
    const int msgId = result <= 4 ? kBankAnswerMsgs[request][result - 1] : kBankFailedMsg;
    m_host.AddChatLineOfKind(RequestMsg(msgId), kRequestRed, 0);
}

// Records what the answer says about access and shows at most one chat line; it opens no window
// itself. Results outside 0 to 3 change nothing and stay silent.
void CGameMode::OnRecvStorageOpenResult(std::int16_t result, std::int16_t right)
{
    SStorageAccess& access = g_clientState.m_storageAccess;
    int msgId = 0;
    switch (result) {
    case 0:
    case 2: msgId = kStorageOpenResultMsgs[result]; break;
    case 3:
        access.lockFlag = 1;
        msgId = kStorageOpenResultMsgs[3];
        break;
    case 1:
        access.secondStorage = 1;
        access.right = right;
        // Without a right the storage is still marked as the second one, and the player is told of
        // the missing right.
        msgId = right == 0 ? kStorageNoRightMsg : 0;
        break;
    default: break;
    }
    if (msgId != 0) {
        m_host.AddChatLineOfKind(RequestMsg(msgId), kRequestRed, 0);
    }
}

// The box runs nested frames; nothing from before it is kept across it. A box that already waits
// shows the notice instead, so it is never lost.
void CGameMode::OnRecvStorageClosedV2(std::int16_t reason)
{
    // Only reason 2 brings up the notice; the cleanup below runs for any reason.
    if (reason == 2) {
        m_host.ShowReplacingMsgBox(GetMsgString(kStorageClosedMsg), kBoxTitle, kBoxWidth, kBoxHeight);
    }
    // Asked after the box, because the window may have gone during the frames the box ran. The
    // window gets its close button's message while it still exists, and is deleted afterwards.
    if (m_host.HasWindow(CClientState::kStorageWnd)) {
        m_host.SendWindowMsg(CClientState::kStorageWnd, kStorageCloseButtonMsg, kStorageCloseButton);
    }
    m_host.DeleteWindow(CClientState::kStorageWnd);
    g_clientState.ClearStorageList();
    // Drops the lock flag, the right and the second-storage mark together, so that the next
    // storage does not inherit them.
    g_clientState.m_storageAccess = SStorageAccess {};
}

// The log arrives in pages. Result 0 adds a page and waits for more, result 1 adds the last page,
// sorts the whole log and shows it, and any other result reports a failure and discards the pages
// gathered so far.
void CGameMode::OnRecvGuildStorageLog(const CPacketView& packet)
{
    SGuildStorageLog& log = g_clientState.m_guildStorageLog;
    const std::int16_t result = packet.I16(4);
    if (result != 0 && result != 1) {
        m_host.AddChatLineOfKind(
            RequestMsg(result == 2 ? kStorageLogRefusedMsg : kStorageLogFailedMsg), kRequestRed, 0);
        log.Clear();
        return;
    }
    // The count field never reaches past the records the packet holds.
    const std::size_t present = packet.RecordCount(kStorageLogHeadBytes, kStorageLogRecordBytes);
    // The count is raised to 0 before the cast, as a negative one would become a huge unsigned
    // number. A packet of 194 bytes holds (194 - 8) / 93 = 2 records, so a count of 5 reads 2 and
    // a count of -1 reads none.
    const std::size_t count = std::min<std::size_t>(present, static_cast<std::size_t>(std::max<int>(packet.I16(6), 0)));
    for (std::size_t n = 0; n < count; ++n) {
        // Entries past the limit are dropped and noted on stderr once per run. The loop is left
        // rather than the method, so a full log is still sorted and shown on its last page.
        if (log.all.size() >= SGuildStorageLog::kMaxEntries) {
            static bool s_logged = false;
            if (!s_logged) {
                s_logged = true;
                std::fprintf(stderr, "guild storage log: entries past %zu dropped\n", SGuildStorageLog::kMaxEntries);
            }
            break;
        }
        log.all.push_back(ReadStorageLogEntry(
            CPacketView(packet.Field(kStorageLogHeadBytes + n * kStorageLogRecordBytes, kStorageLogRecordBytes))));
    }
    if (result == 0) {
        return;
    }
    // Orders by the second text, the greater string first. The stable sort keeps entries with
    // equal texts in the order they arrived.
    std::stable_sort(log.all.begin(), log.all.end(),
        [](const SGuildStorageLogEntry& a, const SGuildStorageLogEntry& b) { return a.secondText > b.secondText; });
    // The kind lists are built anew from the whole log, so a repeated last page shows no row
    // twice.
    log.kindOne.clear();
    log.otherKinds.clear();
    for (const SGuildStorageLogEntry& entry : log.all) {
        (entry.kind == 1 ? log.kindOne : log.otherKinds).push_back(entry);
    }
    m_host.MakeWindow(kStorageLogWnd);
}

void CGameMode::OnRecvQuestAdded(const CPacketView& packet)
{
    ApplyQuestAdded(packet, kQuestHuntBytes, false);
}

void CGameMode::OnRecvQuestAddedV2(const CPacketView& packet)
{
    ApplyQuestAdded(packet, kQuestHuntBytesV2, true);
}

// Takes both quest packets, which differ only in hunt record size and id width. If the manager
// accepts the state change for this id, the windows are refreshed and the rest of the packet is
// not read. Otherwise a new quest is built, added and announced.
void CGameMode::ApplyQuestAdded(const CPacketView& packet, std::size_t huntBytes, bool wideHuntId)
{
    if (!g_RenewQuestMgr) {
        return;
    }
    const std::uint32_t questId = packet.U32(2);
    const std::uint8_t active = packet.U8(6);
    if (g_RenewQuestMgr->SetOngoingQuestState(questId, active)) {
        g_RenewQuestMgr->RefreshQuestWindows();
        return;
    }
    SOngoingQuestInfo quest;
    quest.state = active;
    SetQuestEndTime(quest, packet.I32(11));
    // The packet holds three hunts: a larger count is held to them, a negative one is none.
    quest.SetHuntCount(packet.I16(15));
    const SQuestHuntLayout layout { huntBytes, wideHuntId, false };
    for (std::size_t slot = 0; slot < static_cast<std::size_t>(quest.huntCount); ++slot) {
        // Records follow each other from offset 17, so slot 1 starts at 59 with 42-byte records
        // and at 63 with 46-byte ones.
        ReadQuestHunt(CPacketView(packet.Field(kQuestHuntsAt + slot * huntBytes, huntBytes)), layout, quest, slot);
    }
    // The quest is added before the refresh and the notice window, so that both can find it.
    g_RenewQuestMgr->AddOngoingQuest(questId, quest);
    g_RenewQuestMgr->RefreshQuestWindows();
    m_host.MakeWindow(kQuestNoticeWnd);
    m_host.AddChatLineOfKind(GetMsgString(kQuestAddedMsg), kRequestYellow, kQuestAddedKind);
}

void CGameMode::OnRecvWearResultV3(std::uint8_t result, std::uint16_t index, std::uint16_t look, std::uint32_t location)
{
    // Result 0 is the success; 1 passes message 1953, 2 passes message 372, and other results pass
    // 0.
    ApplyWearResult(index, location, look, result == 0, result == 1 ? kWearRefusedMsg : result == 2 ? kWearFailedMsg : 0);
}

// The shared take-off step receives no message id, so the refusal for result 1 is written here,
// after that step has run.
void CGameMode::OnRecvTakeOffResultV3(std::uint8_t result, std::uint32_t location, std::uint16_t index)
{
    ApplyTakeOffResult(location, result == 0, index);
    if (result == 1) {
        m_host.AddChatLineOfKind(GetMsgString(kWearRefusedMsg), kRequestRed, 6);
    }
}

// The server names a window by kind. Kind 0 opens nothing directly but sends a request, unless
// window 251 is open; the others make their window at once. Unknown kinds are ignored.
void CGameMode::OnRecvOpenUiRequest(std::uint8_t kind)
{
    switch (kind) {
    case 0:
        if (!m_host.HasWindow(kOpenUiBlockingWnd)) {
            // Six bytes: the 2-byte packet id, then the 4-byte account id at offset 2.
            SendFixedPacket(kOpenUiRequestPacket, 6,
                [](CPacketWriter& p) { p.U32(2, static_cast<std::uint32_t>(g_clientState.m_accountId)); });
        }
        break;
    case 1:
        // An open styling shop is left as it is, not made again.
        if (!m_host.HasWindow(kStylingShopWnd)) {
            m_host.MakeWindow(kStylingShopWnd);
        }
        break;
    case 2: m_host.MakeWindow(kCaptchaRegisterWnd); break;
    case 3: m_host.MakeWindow(kMacroReporterWnd); break;
    default: break;
    }
}

// The display keeps its own copy; one that is still running drops the new list.
void CGameMode::OnRecvRankingListV2(const CPacketView& packet)
{
    // Copied from offset 0, so the record includes the packet id; a shorter packet leaves zeros at
    // the end.
    const auto record = packet.Array<CClientState::kRankingRecordBytes>(0);
    g_clientState.SetRankingSchedule(1, record);
}

void CGameMode::OnRecvPositionMark(std::uint32_t id, std::int16_t x, std::int16_t y)
{
    SetPositionPing(id, x, y);
}

// Set 0 fills the first bank and the two spare slots, set 1 only the second bank, leaving the
// spare bytes unread. Any other set stores nothing, and its page is then compared with 0.
void CGameMode::ApplyShortcutList(
    std::int8_t page, std::span<const std::uint8_t, kShortcutListBytes> data, std::uint16_t set)
{
    int shownPage = 0;
    if (set == 0) {
        g_clientState.ClearShortcutSlots();
        CClientState::DecodeReplayShortcuts(data.first(kShortcutMainBytes), g_clientState.m_shortcutBanks[0]);
        g_clientState.ClearByteBlock14();
        CClientState::DecodeReplayShortcuts(
            data.subspan(kShortcutMainBytes, kShortcutSpareBytes), g_clientState.m_spareShortcuts);
        shownPage = g_clientState.m_shortcutBarPages[0];
    } else if (set == 1) {
        g_clientState.ClearShortcutData();
        CClientState::DecodeReplayShortcuts(data.first(kShortcutMainBytes), g_clientState.m_shortcutBanks[1]);
        shownPage = g_clientState.m_shortcutBarPages[1];
    }
    if (m_host.HasWindow(kShortcutSetBarWnd)) {
        // Sends the distance from the shown page, shifted by 4: page 2 while page 1 is shown gives
        // 5, and the page already shown gives 4.
        m_host.SendWindowMsg(kShortcutSetBarWnd, kShortcutSetMsg, page - shownPage + 4, set);
    }
}
