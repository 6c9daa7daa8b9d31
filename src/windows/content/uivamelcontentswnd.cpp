/*
 * Shows one received mail and lets the player take its attachments, answer it or delete it.
 * OnCreate looks up the mail that g_VamelSystemMgr marks as current and passes it to Setup, which
 * makes the viewer and just those buttons the mail calls for. The items come separately:
 * kRefreshItemsMsg copies them from the client state into m_attachments. Taking is done in two
 * steps, a request that greys the button and a later call to OnItemsTaken or OnMoneyTaken. The
 * manager's current mail id and tab name the mail in the requests, so they must stay set while the
 * window is open.
 */
#include "windows/content/uivamelcontentswnd.h"

#include "appmode/modemsg.h"
#include "gamedata/msgstringtable.h"
#include "resource/textutil.h"
#include "state/clientstate.h"
#include "state/vamelsystemmgr.h"
#include "ui/controls/uibasicbutton.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/tagmgr.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "windows/content/uivameleditctrl3.h"
#include "windows/content/vamelrequests.h"
#include "windows/content/vamelwindowsupport.h"
#include "windows/windowsupport.h"

#include <cstdio>

namespace {

constexpr int kInboxWindowId = 263;
constexpr int kInboxRefreshMsg = 60;
constexpr int kSystemLineMsg = 1;
constexpr std::uint32_t kSystemLineColor = 0x64FFFF;
constexpr int kNaviTextMsg = 153;
constexpr int kTitleStripHeight = 16;
constexpr int kSlotCount = 5;
constexpr int kSlotStep = 34;
constexpr int kMsgVamelTitle = 2727;
constexpr int kMsgDeleteCaption = 3542;
constexpr int kMsgReplyCaption = 3543;
constexpr int kMsgAttachmentsHeld = 2612;
constexpr int kMsgReallyDelete = 356;
// Marker inside a mail's title that forbids a reply; Setup cuts it out before the title is shown.
constexpr std::string_view kNoReplyMarker = "<NR>";

} // namespace

// Without a manager or a current mail Setup does not run, so the viewer and the take and reply
// buttons stay unmade; code that uses those buttons has to test them for null.
void UIVamelContentsWnd::OnCreate(int /*width*/, int /*height*/)
{
    MakeBaseButton();
    MakeCloseButton("", 0);
    if (g_VamelSystemMgr) {
        CVamelSystemMgr& mail = *g_VamelSystemMgr;
        if (const SVamelMailInfo* current = mail.FindMail(mail.m_currentTab, mail.m_currentMailId)) {
            // Setup gets views into this copy, so they do not depend on the manager's own entry
            // staying in place.
            const SVamelMailInfo copy = *current;
            Setup(copy.m_sender, copy.m_title, copy.m_body, copy.m_itemCount, copy.m_money, copy.m_attachFlags);
        }
    }
    m_deleteButton = new UIBasicButton;
    m_deleteButton->SetText(50, GetMsgString(kMsgDeleteCaption));
    m_deleteButton->Move(6, 376);
    m_deleteButton->SetId(kDeleteButton);
    AddChild(m_deleteButton);
}

void UIVamelContentsWnd::Setup(std::string_view sender, std::string_view title, std::string_view body, int itemCount,
    std::int64_t money, std::uint8_t attachFlags)
{
    std::string shownTitle(title);
    // A title "<NR>News" becomes "News" and sets m_isNoReply. Only the first marker is removed,
    // and this happens before the message tags are expanded.
    if (const std::size_t marker = shownTitle.find(kNoReplyMarker); marker != std::string::npos) {
        shownTitle.erase(marker, kNoReplyMarker.size());
        m_isNoReply = true;
    }
    m_sender = CTagMgr::ExpandMsgTags(sender);
    m_title = CTagMgr::ExpandMsgTags(shownTitle);
    const std::string shownBody = CTagMgr::ExpandMsgTags(body);

    m_bodyViewer = new UIVamelEditCtrl3;
    m_bodyViewer->Create(267, 192);
    m_bodyViewer->Move(15, 81);
    m_bodyViewer->SetMaxLength(500);
    m_bodyViewer->SetFillColor(189, 206, 247);
    m_bodyViewer->SetTextColor(49, 49, 49, -1);
    m_bodyViewer->SetDisabled(true);
    m_bodyViewer->SetId(kBodyViewerId);
    if (shownBody.find("<NAVIL>") != std::string::npos || shownBody.find("</NAVIL>") != std::string::npos) {
        // Text with a navigation tag, opening or closing, goes to the viewer by message instead of
        // SetText. The pointer leads into a local string and is valid only during the call.
        m_bodyViewer->SendMsg(this, kNaviTextMsg, reinterpret_cast<std::intptr_t>(shownBody.c_str()), 0, 0, 0);
    } else {
        m_bodyViewer->SetText(shownBody);
    }
    m_bodyViewer->SetItemLinkColor(0xD630A9);
    AddChild(m_bodyViewer);

    const std::array<std::string, 3> takeNames = VamelButtonNames("btn_receive");
    if (itemCount != 0) {
        m_takeItemsButton = AddStateButton<UIBitmapButton>(*this, kTakeItemsButton, 252, 312, takeNames);
    }
    // m_money and its button are set together, so a missing button also means there is no amount
    // to draw or take.
    if (money > 0) {
        m_money = money;
        m_takeMoneyButton = AddStateButton<UIBitmapButton>(*this, kTakeMoneyButton, 252, 345, takeNames);
    }
    const int tab = g_VamelSystemMgr ? g_VamelSystemMgr->m_currentTab : -1;
    // A reply is offered only in tab 0 and when the mail's flags allow it. Without a manager the
    // tab is -1, which rules the button out.
    if (tab == 0 && (attachFlags & CVamelSystemMgr::kNoReply) == 0) {
        m_replyButton = new UIBasicButton;
        m_replyButton->SetText(70, GetMsgString(kMsgReplyCaption));
        m_replyButton->Move(224, 376);
        m_replyButton->SetId(kReplyButton);
        AddChild(m_replyButton);
    }
    // Comes last because the handler greys m_replyButton, which must exist by then. The flag above
    // leaves the button out, whereas the title marker keeps it visible but greyed.
    if (m_isNoReply) {
        SendMsg(this, kDisableReplyMsg, 0, 0, 0, 0);
    }
}

void UIVamelContentsWnd::OnLBtnDown(int x, int y)
{
    if (y <= kTitleStripHeight) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
}

SItemInfo UIVamelContentsWnd::HitTestAttachment(int x, int y)
{
    const int slot = VamelAttachmentAt(x, y, m_attachments.size(), m_hoveredSlot);
    // A negative slot means no hit and gives an empty record, whose item id of 0 the callers test
    // for.
    return slot < 0 ? SItemInfo {} : m_attachments[std::size_t(slot)];
}

void UIVamelContentsWnd::OnMouseHover(int x, int y)
{
    const SItemInfo item = HitTestAttachment(x, y);
    if (item.ItemIdNumber() != 0) {
        // m_hoveredSlot is used only after a hit.
        ShowVamelAttachmentBalloon(*this, item, m_hoveredSlot);
    }
}

void UIVamelContentsWnd::OnRBtnDown(int x, int y)
{
    const SItemInfo item = HitTestAttachment(x, y);
    if (item.ItemIdNumber() != 0) {
        ShowVamelAttachmentInfo(*this, item);
    }
}

void UIVamelContentsWnd::OnDraw()
{
    ClearDC(kKeyColor);
    DrawBitmap(0, 0, VamelImage("bg_vamel_read.bmp"), true);
    DrawTitleBar(true, GetMsgString(kMsgVamelTitle), 0);
    TextOut(8, 29, m_sender, 0, 0, 12, 0x95330F, true);
    TextOut(9, 52, m_title, 0, 0, 12, 0x313131);
    DrawBitmap(19, 342, VamelImage("icon_dazo.bmp"), true);
    // OnMoneyTaken sets the amount to 0, so the line disappears with the next draw.
    if (m_money > 0) {
        char text[64];
        std::snprintf(text, sizeof(text), "%s Dazo", FormatNumberWithCommas64(m_money).c_str());
        TextOut(50, 350, text, 0, 0, 11, 0x737373, true);
    }
    for (int i = 0; i < kSlotCount; ++i) {
        DrawBitmap(26 + kSlotStep * i, 319, VamelImage("shadow_item_off.bmp"), true);
        // The first places are filled without gaps, since m_attachments holds only occupied slots;
        // the rest keep the empty shadow.
        if (std::size_t(i) < m_attachments.size()) {
            DrawBitmap(26 + kSlotStep * i, 319, VamelImage("shadow_item_on.bmp"), true);
            DrawItemIconWithCount(30 + kSlotStep * i, 309, &m_attachments[std::size_t(i)], false, false);
        }
    }
}

std::intptr_t UIVamelContentsWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        switch (value1) {
        case kTakeItemsButton:
        case kTakeMoneyButton:
            TakeAttachments(int(value1));
            break;
        case kCloseButton:
            Close();
            break;
        case kDeleteButton:
            DeleteMail();
            break;
        case kReplyButton:
            // Tested here as well, so that a click on the greyed button sends nothing. The name
            // sent points into m_sender and is valid as long as this window lives.
            if (!m_isNoReply) {
                GetUIHost().SendModeMsg(GMSG_REQ_CHECK_NAME, reinterpret_cast<std::intptr_t>(m_sender.c_str()), 0, 0, 0);
            }
            break;
        default:
            break;
        }
        return 0;
    case kRefreshItemsMsg:
        // Rebuilds the list from scratch, so a repeated message does no harm. Slots with a count
        // of 0 are skipped: items in slots 1 and 3 end up in places 0 and 1.
        m_attachments.clear();
        for (int slot = 0; slot < kSlotCount; ++slot) {
            SItemInfo item = g_clientState.GetMailAttachment(slot);
            if (item.m_count > 0) {
                m_attachments.push_back(std::move(item));
            }
        }
        Invalidate();
        return 0;
    case kDisableReplyMsg:
        // Does nothing unless the title carried the marker, whoever sends the message.
        if (m_isNoReply && m_replyButton) {
            m_replyButton->SetGreyed(true);
            m_replyButton->Invalidate();
        }
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

// Asks for either the items or the money, depending on the button. m_attachments and m_money stay
// as they are, because the request alone does not mean that anything was received.
void UIVamelContentsWnd::TakeAttachments(int buttonId)
{
    const bool items = buttonId == kTakeItemsButton;
    // The items button does nothing until kRefreshItemsMsg has filled m_attachments, even though
    // Setup already made it from the mail's item count.
    if ((items ? m_attachments.empty() : m_money <= 0) || !g_VamelSystemMgr) {
        return;
    }
    SendMailTakeRequest(items ? kMailTakeItemsPacket : kMailTakeMoneyPacket, g_VamelSystemMgr->m_currentMailId,
        g_VamelSystemMgr->m_currentTab);
    if (UIBitmapButton* button = items ? m_takeItemsButton : m_takeMoneyButton) {
        // Greyed while the answer is awaited; SetTakeItemsDisabled and SetTakeMoneyDisabled can
        // undo it.
        button->SetGreyed(true);
    }
    Invalidate();
}

void UIVamelContentsWnd::Close()
{
    UIHost& host = GetUIHost();
    host.DeleteWindow(kWindowId);
    // Cleared before the inbox is told to refresh, so that it no longer finds a mail marked as
    // open.
    if (g_VamelSystemMgr) {
        g_VamelSystemMgr->m_currentMailId = 0;
    }
    if (UIWindow* inbox = host.GetWindow(kInboxWindowId)) {
        inbox->SendMsg(this, kInboxRefreshMsg, 0, 0, 0, 0);
    }
}

void UIVamelContentsWnd::DeleteMail()
{
    if (!g_VamelSystemMgr) {
        return;
    }
    const std::int64_t mailId = g_VamelSystemMgr->m_currentMailId;
    const int tab = g_VamelSystemMgr->m_currentTab;
    const SVamelMailInfo* mail = g_VamelSystemMgr->FindMail(tab, mailId);
    if (!mail) {
        return;
    }
    UIHost& host = GetUIHost();
    // Goes by the flags in the manager's entry, not by this window's copies, and refuses while
    // either money or items are attached.
    if ((mail->m_attachFlags & (CVamelSystemMgr::kMoneyAttached | CVamelSystemMgr::kItemsAttached)) != 0) {
        host.SendMsg(kSystemLineMsg, GetMsgString(kMsgAttachmentsHeld), kSystemLineColor, 0, 0);
        return;
    }
    // Serial, mail id and tab are kept in locals because neither this window nor the mail pointer
    // can be relied on once the box has run.
    const std::uint32_t serial = GetSerial();
    const int answer = host.ShowMsgBox(GetMsgString(kMsgReallyDelete), kMsgBoxKindYesNo, "메시지", 280, 120);
    // Packets arrive while the box runs: act only for this window and the mail it showed.
    if (answer != kMsgBoxAnswerYes || host.FindWindowBySerial(serial) != this || host.GetWindow(kWindowId) != this
        || !g_VamelSystemMgr || g_VamelSystemMgr->m_currentMailId != mailId || g_VamelSystemMgr->m_currentTab != tab) {
        return;
    }
    // Sent with the saved id and tab before the window goes. Unlike Close, this path neither
    // resets the current mail id nor messages the inbox.
    host.SendModeMsg(GMSG_REQ_MAIL_DELETE, static_cast<std::intptr_t>(mailId), tab, 0, 0);
    host.DeleteWindow(kWindowId);
}

// Empties the client state's slots only; an open window draws its own copies until the next
// kRefreshItemsMsg.
void UIVamelContentsWnd::ClearAttachmentSlots()
{
    g_clientState.ClearMailAttachments();
}

// Greys the button or restores it, and does nothing for a mail that came without items.
void UIVamelContentsWnd::SetTakeItemsDisabled(bool disabled)
{
    if (m_takeItemsButton) {
        m_takeItemsButton->SetGreyed(disabled);
        m_takeItemsButton->Invalidate();
        Invalidate();
    }
}

void UIVamelContentsWnd::SetTakeMoneyDisabled(bool disabled)
{
    if (m_takeMoneyButton) {
        m_takeMoneyButton->SetGreyed(disabled);
        m_takeMoneyButton->Invalidate();
        Invalidate();
    }
}

void UIVamelContentsWnd::OnItemsTaken()
{
    if (m_takeItemsButton) {
        // Disables the button instead of greying it. The icons stay until kRefreshItemsMsg
        // rebuilds m_attachments.
        m_takeItemsButton->SetEnable(false);
        Invalidate();
    }
}

void UIVamelContentsWnd::OnMoneyTaken()
{
    if (m_takeMoneyButton) {
        m_takeMoneyButton->SetEnable(false);
        // Removes the amount from the drawing and makes TakeAttachments refuse another request for
        // money.
        m_money = 0;
        Invalidate();
    }
}
