/*
 * Turns the server's mail packets into calls on CGameMode, whose handlers update the stored mails
 * and then the mail windows. List packets file mails by tab and id in g_VamelSystemMgr, and the
 * packets for contents, taken attachments and deletion look the mail up there again, doing nothing
 * to it when it is not found. The attachments of the mail being read or written are also held in
 * g_clientState, so handlers that change mails must keep both stores in step. The manager and each
 * window may be absent, and the handlers test for them before use.
 */
#include "appmode/modemsg.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehost.h"
#include "mode/game/handlerwindows.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/itemrecords.h"
#include "mode/packets/packetguard.h"
#include "mode/packets/packetview.h"
#include "platform/clock.h"
#include "state/clientstate.h"
#include "state/vamelsystemmgr.h"
#include "ui/manager/windowids.h"
#include "ui/window/uiwindow.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace {

constexpr std::uint32_t kMailLineColor = 0x64FFFF;
constexpr int kMailBoxIconWnd = 262;
constexpr int kMailInboxWnd = 263;
constexpr int kMailContentsWnd = 265;
constexpr int kMailUpdateMsg = 60;
constexpr int kMenuIconAddMsg = 6;
constexpr int kMailMenuIcon = 269;
constexpr int kMailMenuIconTip = 459;

// Byte 4 is the last-packet flag that OnRecvMailList tests, so the entries start right after it.
constexpr std::size_t kMailListHead = 5;
// The head holds the tab at 4, the entry count at 5 and the list-complete value at 6.
constexpr std::size_t kMailPageHead = 7;
// The body text follows the attachment count at 23, and the attachment records follow the text.
constexpr std::size_t kMailContentsHead = 24;

// Where the fields of a list entry lie: the all-tab form carries its tab in front, the page
// form four bytes the client does not read before the seconds.
struct SMailEntryLayout {
    std::size_t idAt;
    std::size_t readAt;
    std::size_t flagsAt;
    std::size_t senderAt;
    std::size_t secondsAt;
    std::size_t titleLengthAt;
    std::size_t titleAt;
};
// The tab is at 0 and is read by OnRecvMailList itself. The sender takes bytes 11 to 34, and the
// two-byte title length at 39 puts the title at 41.
constexpr SMailEntryLayout kMailAllTabsEntry { 1, 9, 10, 11, 35, 39, 41 };
// No tab here, since the page's head names one for all its entries. The sender ends at 33, and the
// four unread bytes 34 to 37 move the seconds to 38.
constexpr SMailEntryLayout kMailPageEntry { 0, 8, 9, 10, 38, 42, 44 };

struct SMailListEntry {
    std::int64_t mailId = 0;
    SVamelMailInfo mail;
    // Titles vary in length, so entries have no fixed stride and a reader must step by this value.
    std::size_t next = 0; // the offset of the entry after it
};

// The entry at `at`, or nothing when it (with its title) does not fit in the packet.
std::optional<SMailListEntry> ReadMailListEntry(const CPacketView& packet, std::size_t at, const SMailEntryLayout& layout)
{
    // The first test keeps the unsigned subtraction in the second from wrapping round. Passing
    // both means the whole fixed part can be read, including the title length.
    if (at > packet.Size() || packet.Size() - at < layout.titleAt) {
        return std::nullopt;
    }
    const std::size_t titleAt = at + layout.titleAt;
    const std::size_t titleLength = packet.U16(at + layout.titleLengthAt);
    // Compares with the bytes left rather than adding the length to the offset. A title that ends
    // exactly at the packet's end is accepted.
    if (titleLength > packet.Size() - titleAt) {
        return std::nullopt;
    }
    SMailListEntry entry;
    entry.mailId = packet.I64(at + layout.idAt);
    entry.mail.m_isRead = packet.U8(at + layout.readAt);
    entry.mail.m_attachFlags = packet.U8(at + layout.flagsAt);
    entry.mail.m_sender = packet.Name(at + layout.senderAt);
    // The packet has no time of arrival, so the client's clock at parsing becomes the sort key.
    entry.mail.m_sortKey = plat::UnixTime();
    // The server sends seconds remaining, not a date: with 3600 in the packet the mail expires one
    // hour after its sort key.
    entry.mail.m_expiryTime = entry.mail.m_sortKey + packet.I32(at + layout.secondsAt);
    const std::span<const std::uint8_t> title = packet.Field(titleAt, titleLength);
    entry.mail.m_title.assign(title.begin(), title.end());
    // With the all-tabs layout, an entry at 5 with a 10-byte title has its title at 46 and the
    // next entry at 56.
    entry.next = titleAt + titleLength;
    return entry;
}

// A mail's attachment as the mail keeps it.
SVamelMailItem ReadMailItemRecord(const CPacketView& packet, std::size_t at)
{
    // Makes no size check of its own. OnRecvMailContents calls it only for records that lie whole
    // in the packet.
    SVamelMailItem item;
    item.m_count = packet.U16(at);
    item.m_itemId = packet.U32(at + 2);
    item.m_isIdentified = packet.U8(at + 6);
    item.m_isDamaged = packet.U8(at + 7);
    item.m_refineLevel = packet.U8(at + 8);
    // Cards are four bytes each from offset 9. The attribute at 25 follows directly, which leaves
    // room for exactly four.
    for (std::size_t n = 0; n < item.m_cards.size(); ++n) {
        item.m_cards[n] = packet.U32(at + 9 + 4 * n);
    }
    item.m_attributeA = packet.U32(at + 25);
    item.m_itemType = packet.U8(at + 29);
    item.m_attributeC = packet.U16(at + 30);
    item.m_attributeB = packet.I16(at + 32);
    // Options are five bytes each, two for each of the first two values and one for the last, so
    // the second option starts at 39.
    for (std::size_t n = 0; n < item.m_options.size(); ++n) {
        const std::size_t option = at + 34 + 5 * n;
        item.m_options[n] = SItemOption { packet.U16(option), packet.U16(option + 2), packet.U8(option + 4) };
    }
    return item;
}

// The same attachment as a client item record: the attribute words go where the other newer
// item records put their expiry time, bind value and look number.
SItemInfo ReadMailItem(const CPacketView& packet, std::size_t at)
{
    // Reads the same bytes as ReadMailItemRecord, so a change to the record's layout has to be
    // made in both. The same size precondition applies.
    SItemInfo item;
    item.m_count = packet.U16(at);
    item.SetItemId(packet.I32(at + 2));
    item.m_isIdentified = packet.U8(at + 6);
    item.m_isDamaged = packet.U8(at + 7);
    item.m_refineLevel = packet.U8(at + 8);
    ReadItemCards(packet, at + 9, item);
    ReadItemExtraValues(packet, at + 25, at + 30, item);
    item.m_itemType = packet.U8(at + 29);
    item.m_viewKind = packet.U16(at + 32);
    ReadItemOptions(packet, at + 34, item);
    return item;
}

// Chat message for the result of taking items. Zero means there is nothing to say, and the caller
// then adds no line.
int MailTakeItemsMsg(std::uint8_t result)
{
    switch (result) {
    case 0: return 2588;
    case 1: return 2589;
    case 2: return 2590;
    default: return 0;
    }
}

// As MailTakeItemsMsg, for money: result 0 is the success and gets a message too.
int MailTakeMoneyMsg(std::uint8_t result)
{
    switch (result) {
    case 0: return 2591;
    case 1: return 2592;
    case 2: return 2593;
    default: return 0;
    }
}

// Result 0 is the success and is answered by the caller before it asks here. The ids do not follow
// the results in order: 2 gives 2603, while 3 gives 2598.
int MailSendFailureMsg(std::uint8_t result)
{
    switch (result) {
    case 1: return 2597;
    case 2: return 2603;
    case 3: return 2598;
    case 4: return 2599;
    default: return 0;
    }
}

// Null when the id has no window or when its window does not implement the wanted interface, so
// callers need a single test for both.
template <class Window> Window* MailWindow(IGameModeHost& host, int id)
{
    return dynamic_cast<Window*>(host.GetWindow(id));
}

// Offsets count from the packet's start, with the id in the first two bytes. 0x0A7D and 0x09F0
// share a layout and a handler; only the first-page argument tells them apart.
const SGamePacketRow kMailRows[] = {
    { 0x09E7, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvMailBoxIcon(packet.U8(2)); }> },
    { 0x0AC2, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvMailList(packet); }> },
    { 0x0A7D, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvMailListPage(packet, true); }> },
    { 0x09F0, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvMailListPage(packet, false); }> },
    { 0x09EB, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvMailContents(packet); }> },
    { 0x09F6, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvMailDeleted(packet.U8(2), packet.I64(3));
      }> },
    { 0x09F4, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvMailItemsTaken(packet.I64(2), packet.U8(10), packet.U8(11));
      }> },
    { 0x09F2, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvMailMoneyTaken(packet.I64(2), packet.U8(10), packet.U8(11));
      }> },
    { 0x0A12, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvMailWriteOpen(packet.Name(2), packet.U8(26));
      }> },
    { 0x0A51, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvMailReceiverInfo(packet.U32(2), packet.U16(6), packet.U16(8), packet.Name(10));
      }> },
    { 0x0A07, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvMailItemRemoved(packet.U8(2), packet.I16(3), packet.U16(5), packet.U16(7));
      }> },
    { 0x09ED, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvMailSendResult(packet.U8(2)); }> },
    // The server's acknowledgement carries nothing to act on.
    { 0x0AC3, [](CGameMode&, const CPacketView&) { } },
};

} // namespace

std::span<const SGamePacketRow> MailPacketRows()
{
    return kMailRows;
}

// State 1 shows the mail box icon and any other value removes it. A repeated 1 makes no second
// window but does send the menu its icon message again.
void CGameMode::OnRecvMailBoxIcon(std::uint8_t state)
{
    if (state != 1) {
        m_host.DeleteWindow(kMailBoxIconWnd);
        return;
    }
    if (!m_host.HasWindow(kMailBoxIconWnd)) {
        m_host.MakeWindow(kMailBoxIconWnd);
    }
    if (m_host.HasWindow(kMenuIconWnd)) {
        m_host.SendWindowMsg(kMenuIconWnd, kMenuIconAddMsg, kMailMenuIcon, kMailMenuIconTip, 1);
    }
}

// Entries of every tab up to the packet's end; one that does not fit ends the list.
void CGameMode::OnRecvMailList(const CPacketView& packet)
{
    for (std::size_t at = kMailListHead; at < packet.Size();) {
        // On success the next offset is always greater than this one, so the loop ends at the
        // packet's end at the latest.
        const std::optional<SMailListEntry> entry = ReadMailListEntry(packet, at, kMailAllTabsEntry);
        if (!entry) {
            break;
        }
        if (g_VamelSystemMgr) {
            g_VamelSystemMgr->AddMail(packet.U8(at), entry->mailId, entry->mail);
        }
        at = entry->next;
    }
    // A list can span several packets. Only one with 1 in byte 4 marks the list complete and
    // refreshes the inbox; the others just add their mails.
    if (packet.U8(4) != 1) {
        return;
    }
    if (g_VamelSystemMgr) {
        g_VamelSystemMgr->m_listComplete = 1;
    }
    if (m_host.HasWindow(kMailInboxWnd)) {
        m_host.SendWindowMsg(kMailInboxWnd, kListRefreshMsg);
    }
}

// The count is held to the entries that fit.
void CGameMode::OnRecvMailListPage(const CPacketView& packet, bool firstPage)
{
    const std::uint8_t tab = packet.U8(4);
    if (g_VamelSystemMgr) {
        CVamelSystemMgr& mail = *g_VamelSystemMgr;
        mail.m_currentTab = tab;
        mail.m_listComplete = packet.U8(6);
        // A first page replaces the tab's mails, while later pages add to them. The clearing has
        // to come before the loop, or it would drop the mails just read.
        if (firstPage) {
            mail.ClearTab(tab);
        }
        std::size_t at = kMailPageHead;
        // The count is only an upper limit: if it says 7 and three entries fit, three are added
        // and the fourth read ends the loop.
        for (int n = packet.U8(5); n > 0; --n) {
            const std::optional<SMailListEntry> entry = ReadMailListEntry(packet, at, kMailPageEntry);
            if (!entry) {
                break;
            }
            mail.AddMail(tab, entry->mailId, entry->mail);
            at = entry->next;
        }
    }
    // The inbox is brought up to date even without a manager. Both branches enable its buttons
    // again; a first page resets the page position and a later one moves it forward.
    auto* inbox = MailWindow<IMailInboxWindow>(m_host, kMailInboxWnd);
    if (!inbox) {
        return;
    }
    if (firstPage) {
        inbox->ResetPage();
        inbox->SetButtonsDisabled(false);
    } else {
        inbox->SetButtonsDisabled(false);
        inbox->NextPage();
    }
}

// The body replaces what an earlier read stored; at most five attachments, and only those whose
// records the packet holds whole.
void CGameMode::OnRecvMailContents(const CPacketView& packet)
{
    const std::uint8_t tab = packet.U8(4);
    const std::int64_t mailId = packet.I64(5);
    const std::size_t textLength = packet.U16(13);
    // Done before the lookups below, so the previous mail's attachments are gone even when this
    // mail turns out to be unknown.
    g_clientState.ClearMailAttachments();
    if (!g_VamelSystemMgr) {
        return;
    }
    CVamelSystemMgr& manager = *g_VamelSystemMgr;
    manager.m_currentMailId = mailId;
    manager.m_currentTab = tab;
    SVamelMailInfo* mail = manager.FindMail(tab, mailId);
    if (!mail) {
        return;
    }
    const std::span<const std::uint8_t> text = packet.Field(kMailContentsHead, textLength);
    mail->m_body.assign(text.begin(), text.end());
    mail->m_money = packet.I64(15);
    mail->m_isRead = 1;
    const std::size_t itemsAt = kMailContentsHead + textLength;
    // Counts whole records only, as the division drops a partial one at the end. The size test
    // keeps the unsigned subtraction from wrapping when nothing follows the text.
    const std::size_t present = packet.Size() > itemsAt ? (packet.Size() - itemsAt) / SVamelMailItem::kWireBytes : 0;
    // The smallest of three limits: if the packet claims 5 attachments but holds 2 whole records,
    // the count is 2.
    const std::size_t count = std::min<std::size_t>({ packet.U8(23), SVamelMailInfo::kMaxItems, present });
    mail->m_itemCount = static_cast<std::uint8_t>(count);
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t at = itemsAt + n * SVamelMailItem::kWireBytes;
        // Each attachment is decoded twice, once for the stored mail and once as a client item for
        // g_clientState.
        mail->m_items[n] = ReadMailItemRecord(packet, at);
        g_clientState.PutMailAttachment(ReadMailItem(packet, at));
    }
    // Reading the mail again while its window is open closes the window.
    if (m_host.HasWindow(kMailContentsWnd)) {
        m_host.DeleteWindow(kMailContentsWnd);
        return;
    }
    m_host.MakeWindow(kMailContentsWnd);
    m_host.SendWindowMsg(kMailContentsWnd, kListRefreshMsg);
}

void CGameMode::OnRecvMailDeleted(std::uint8_t tab, std::int64_t mailId)
{
    // The mail is only marked and stays in the store; the inbox is then invalidated so that it is
    // drawn anew.
    if (SVamelMailInfo* mail = g_VamelSystemMgr ? g_VamelSystemMgr->FindMail(tab, mailId) : nullptr) {
        mail->m_isDeleted = 1;
    }
    if (UIWindow* inbox = m_host.GetWindow(kMailInboxWnd)) {
        inbox->Invalidate();
    }
}

// The flag bit is cleared, never subtracted: a mail whose bit is already clear keeps its
// other flags.
void CGameMode::OnRecvMailItemsTaken(std::int64_t mailId, std::uint8_t tab, std::uint8_t result)
{
    // The take button is enabled again for every result, so a refused request can be repeated.
    auto* contents = MailWindow<IMailContentsWindow>(m_host, kMailContentsWnd);
    if (contents) {
        contents->SetTakeItemsDisabled(false);
    }
    if (const int msg = MailTakeItemsMsg(result); msg != 0) {
        m_host.AddChatLine(GetMsgString(msg), kMailLineColor);
    }
    // From here on the items really were taken. On a failure the attachments and the flag must
    // stay as they are.
    if (result != 0) {
        return;
    }
    g_clientState.ClearMailAttachments();
    if (SVamelMailInfo* mail = g_VamelSystemMgr ? g_VamelSystemMgr->FindMail(tab, mailId) : nullptr) {
        mail->m_attachFlags &= static_cast<std::uint8_t>(~CVamelSystemMgr::kItemsAttached);
    }
    if (m_host.HasWindow(kMailContentsWnd)) {
        m_host.SendWindowMsg(kMailContentsWnd, kListRefreshMsg);
        if (contents) {
            contents->OnItemsTaken();
        }
    }
    if (m_host.HasWindow(kMailInboxWnd)) {
        m_host.SendWindowMsg(kMailInboxWnd, kMailUpdateMsg);
    }
}

void CGameMode::OnRecvMailMoneyTaken(std::int64_t mailId, std::uint8_t tab, std::uint8_t result)
{
    auto* contents = MailWindow<IMailContentsWindow>(m_host, kMailContentsWnd);
    if (contents) {
        contents->SetTakeMoneyDisabled(false);
    }
    if (const int msg = MailTakeMoneyMsg(result); msg != 0) {
        m_host.AddChatLine(GetMsgString(msg), kMailLineColor);
    }
    if (result != 0) {
        return;
    }
    // Unlike taken items, taken money changes nothing in g_clientState. Only the mail's flag and
    // the contents window need the news.
    if (SVamelMailInfo* mail = g_VamelSystemMgr ? g_VamelSystemMgr->FindMail(tab, mailId) : nullptr) {
        mail->m_attachFlags &= static_cast<std::uint8_t>(~CVamelSystemMgr::kMoneyAttached);
    }
    if (contents) {
        contents->OnMoneyTaken();
    }
}

// Items left in the attachment slots by an earlier mail go back to the inventory first.
void CGameMode::OnRecvMailWriteOpen(std::string_view receiver, std::uint8_t result)
{
    if (result != 1) {
        m_host.AddChatLine(GetMsgString(2604), kMailLineColor);
        return;
    }
    // An open compose window is left alone, along with the items already attached in it. This test
    // must therefore stay ahead of the return of attachments.
    if (m_host.HasWindow(kMailComposeWnd)) {
        return;
    }
    g_clientState.ReturnMailAttachments();
    m_host.MakeWindow(kMailComposeWnd);
    if (auto* compose = MailWindow<IMailComposeWindow>(m_host, kMailComposeWnd)) {
        compose->SetReceiverName(receiver);
    }
}

void CGameMode::OnRecvMailReceiverInfo(std::uint32_t charId, int job, int level, std::string_view name)
{
    // A character id of 0 is the server's answer that it has no such receiver; the compose window
    // then keeps what it shows.
    if (charId == 0) {
        m_host.AddChatLine(GetMsgString(2615), kMailLineColor);
        return;
    }
    if (auto* compose = MailWindow<IMailComposeWindow>(m_host, kMailComposeWnd)) {
        compose->SetReceiverInfo(charId, job, level, name);
    }
}

void CGameMode::OnRecvMailItemRemoved(std::uint8_t result, int index, int count, std::uint16_t attachmentValue)
{
    if (result != 1) {
        m_host.AddChatLine(GetMsgString(2602), kMailLineColor);
        return;
    }
    // The item goes back only once the server confirms with result 1, and the attachment value is
    // then replaced by the one the server sent.
    g_clientState.ReturnMailAttachment(index, count);
    g_clientState.m_mailAttachmentValue = attachmentValue;
}

// Every result refreshes the inbox and ends an item drag: either may show a stale mail state.
void CGameMode::OnRecvMailSendResult(std::uint8_t result)
{
    if (result == 0) {
        m_host.AddChatLine(GetMsgString(2587), kMailLineColor);
    } else if (const int msg = MailSendFailureMsg(result); msg != 0) {
        SendMsg(GMSG_REQ_A03);
        m_host.AddChatLine(GetMsgString(msg), kMailLineColor);
    }
    if (m_host.HasWindow(kMailInboxWnd)) {
        m_host.SendWindowMsg(kMailInboxWnd, kMailUpdateMsg);
    }
    SendMsg(GMSG_END_DRAG);
}
