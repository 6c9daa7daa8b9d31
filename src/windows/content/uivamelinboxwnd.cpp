/*
 * Shows the mails the mail manager holds, one page of rows at a time, for one of three tabs or for
 * the results of a search. Creation asks the server for the list, and until the manager's
 * m_listComplete is set the window draws a loading notice and obeys only its close button. Drawing
 * does more than paint: it writes each mail's id, tab and state into the row records, and clicks
 * and selections read them back. Mails are held as tab and id and looked up again at each use,
 * because they can vanish between two steps.
 */
#include "windows/content/uivamelinboxwnd.h"

#include "appmode/modemsg.h"
#include "gamedata/formatmsg.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "platform/clock.h"
#include "state/vamelsystemmgr.h"
#include "ui/controls/uibasicbutton.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uibmpradiobtn.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uiradiobtn.h"
#include "ui/controls/uitextbutton.h"
#include "ui/manager/windowids.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/tagmgr.h"
#include "ui/text/uieditctrl.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"
#include "windows/content/vamelrequests.h"
#include "windows/content/vamelwindowsupport.h"
#include "windows/items/uiitemstorelistwnd.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Same number as UIVamelContentsWnd::kWindowId; the two must change together.
constexpr int kInboxContentsWnd = 265;
constexpr int kInboxEnterMsg = 0;
constexpr int kInboxSetChosenMsg = 13;
constexpr int kInboxSystemLineMsg = 1;
constexpr std::uint32_t kInboxLineColor = 0x64FFFF;
constexpr int kInboxTitleStrip = 16;
// Places the row controls only. DrawRowIcons and DrawRemainingTime carry their own y offsets for
// row 0 (124 to 139), so moving the rows means changing those too.
constexpr int kInboxRowTop = 121;
constexpr int kInboxRowStep = 44;
constexpr int kInboxRowTextWidth = 140;
constexpr std::uint32_t kInboxHoverColor = 0x51417E;
constexpr std::uint32_t kInboxReadColor = 0xC8C8C8;
constexpr std::uint32_t kInboxHeaderColor = 0xC89482;

constexpr int kInboxMsgWriteTip = 1026;
constexpr int kInboxMsgPrevTip = 1297;
constexpr int kInboxMsgNextTip = 1298;
constexpr int kInboxMsgAttachmentsHeld = 2612;
constexpr int kInboxMsgSenderTip = 2701;
constexpr int kInboxMsgTitleTip = 2702;
constexpr int kInboxMsgRefreshTip = 2849;
constexpr int kInboxMsgMinutes = 2850;
constexpr int kInboxMsgHours = 2851;
constexpr int kInboxMsgDays = 2852;
constexpr int kInboxMsgReturned = 2853;
constexpr int kInboxMsgDeleteSelectedAsk = 2854;
constexpr int kInboxMsgAlreadyDeleted = 2907;
constexpr int kInboxMsgCountTail = 3034;
constexpr int kInboxMsgLoading = 3190;
constexpr int kInboxMsgLoadingTitle = 3191;
constexpr int kInboxMsgTitleSearch = 3192;
constexpr int kInboxMsgSenderSearch = 3193;
constexpr int kInboxMsgSearchTab = 3549;
constexpr int kInboxMsgDeleteSelected = 3588;
constexpr int kInboxMsgDeleteAll = 3589;
constexpr int kInboxMsgDeleteAllAsk = 3590;
constexpr int kInboxMsgReceiveSelected = 3591;
constexpr int kInboxMsgReceiveAll = 3592;
constexpr int kInboxMsgReceiveSelectedAsk = 3593;
constexpr int kInboxMsgReceiveAllAsk = 3594;
// The names of tabs 0, 1 and 2.
constexpr std::array<int, 3> kInboxTabNameMsgs { 3547, 3546, 3548 };

// Null when there is no manager or the mail is no longer in that tab. The pointer leads into the
// manager's own list, so it must not be kept past an erase of that mail.
const SVamelMailInfo* InboxFindListed(int tab, std::int64_t mailId)
{
    if (!g_VamelSystemMgr) {
        return nullptr;
    }
    const CVamelSystemMgr::MailList& list = g_VamelSystemMgr->Mails(tab);
    const auto found = list.find(mailId);
    return found == list.end() ? nullptr : &found->second;
}

bool InboxHoldsAttachments(const SVamelMailInfo& mail)
{
    // The same byte also carries the no-reply bit, so it cannot simply be compared with zero.
    return (mail.m_attachFlags & (CVamelSystemMgr::kMoneyAttached | CVamelSystemMgr::kItemsAttached)) != 0;
}

void InboxModeMsg(int message, std::intptr_t value1, std::intptr_t value2)
{
    GetUIHost().SendModeMsg(message, value1, value2, 0, 0);
}

void InboxSystemLine(int msg)
{
    GetUIHost().SendMsg(kInboxSystemLineMsg, GetMsgString(msg), kInboxLineColor, 0, 0);
}

// Caption and id change in one step, so the id HandleButton receives matches the words the player
// clicked on.
void InboxSetActionButton(UIBasicButton* button, int captionMsg, int id)
{
    if (button) {
        button->SetText(70, GetMsgString(captionMsg));
        button->SetId(id);
        button->Invalidate();
    }
}

} // namespace

void UIVamelInboxWnd::OnCreate(int /*width*/, int /*height*/)
{
    // The request names the smallest ids held, confirmed deletions included, as the server
    // expects; only then are those mails dropped.
    if (g_VamelSystemMgr) {
        // Cleared before the request goes out, so the window counts as loading from its first
        // draw.
        g_VamelSystemMgr->m_listComplete = 0;
        SendMailOpenRequest(*g_VamelSystemMgr, kMailOpenPacket);
        g_VamelSystemMgr->PurgeDeletedMails();
    }
    m_baseButton = MakeBaseButton();
    m_closeButton = MakeCloseButton("", 0);
    // The tab number is the index into m_tabRadios, not the place on screen: from left to right
    // stand tabs 1, 0 and 2, at x 19, 87 and 155.
    MakeTabRadio(2, 155, kInboxTabNameMsgs[2]);
    MakeTabRadio(1, 19, kInboxTabNameMsgs[1]);
    MakeTabRadio(0, 87, kInboxTabNameMsgs[0]);
    m_refreshButton = AddStateButton<UIBitmapButton>(*this, kRefreshButton, 248, 20, VamelButtonNames("btn_refresh"));
    m_refreshButton->SetToolTip(GetMsgString(kInboxMsgRefreshTip));
    m_writeButton = AddStateButton<UIBitmapButton>(*this, kWriteButton, 277, 18, VamelButtonNames("btn_write"));
    m_writeButton->SetToolTip(GetMsgString(kInboxMsgWriteTip));
    for (int row = 0; row < kRowCount; ++row) {
        MakeRow(row);
    }
    // The delete and receive buttons have no caption or id of their own here; SetActionButtons
    // below gives them both, so it must run after both exist.
    m_deleteButton = new UIBasicButton;
    m_deleteButton->Move(4, 392);
    AddChild(m_deleteButton);
    m_receiveButton = new UIBasicButton;
    m_receiveButton->Move(84, 392);
    AddChild(m_receiveButton);
    SetActionButtons(false);
    m_prevButton = AddStateButton<UIBitmapButton>(*this, kPrevPageButton, 255, 390, VamelButtonNames("btn_prev"));
    m_prevButton->SetToolTip(GetMsgString(kInboxMsgPrevTip));
    m_nextButton = AddStateButton<UIBitmapButton>(*this, kNextPageButton, 279, 390, VamelButtonNames("btn_next"));
    m_nextButton->SetToolTip(GetMsgString(kInboxMsgNextTip));
    m_titleSearchRadio = MakeSearchRadio(22, kInboxMsgTitleSearch, true);
    m_senderSearchRadio = MakeSearchRadio(73, kInboxMsgSenderSearch, false);
    m_searchEdit = new UIEditCtrl;
    m_searchEdit->Create(132, 18);
    m_searchEdit->Move(133, 65);
    m_searchEdit->SetMaxLength(16);
    m_searchEdit->SetBorderColor(173, 173, 173);
    AddChild(m_searchEdit);
    m_searchButton = AddStateButton<UIBitmapButton>(*this, kSearchButton, 264, 65, VamelButtonNames("btn_search"));
    m_searchResultsRadio = MakeBmpRadio(223, kInboxMsgSearchTab);

    // All four radios are unticked before one is ticked. The tab comes from the manager, which
    // outlives the window, so the inbox opens on the tab stored there; a number out of range
    // leaves none ticked.
    for (UIBmpRadioBtn* radio : m_tabRadios) {
        radio->SendMsg(this, kInboxSetChosenMsg, 0, 0, 0, 0);
    }
    m_searchResultsRadio->SendMsg(this, kInboxSetChosenMsg, 0, 0, 0, 0);
    const int tab = g_VamelSystemMgr ? g_VamelSystemMgr->m_currentTab : 0;
    if (CVamelSystemMgr::IsTab(tab)) {
        m_tabRadios[std::size_t(tab)]->SendMsg(this, kInboxSetChosenMsg, 1, 0, 0, 0);
    }
    Invalidate();
}

// Shared by the three tabs and the search results radio, which therefore stand in one line at y
// 86. The caption's y is worked out from the radio's height: 20 high with text 12 high gives (20 -
// 12 - 3) / 2 = 2.
UIBmpRadioBtn* UIVamelInboxWnd::MakeBmpRadio(int x, int captionMsg)
{
    auto* radio = new UIBmpRadioBtn;
    const std::array<std::string, 3> names = VamelButtonNames("btn_listtab_empty");
    for (int state = 0; state < 3; ++state) {
        radio->SetBitmap(names[std::size_t(state)], state);
    }
    radio->Move(x, 86);
    const std::string caption = GetMsgString(captionMsg);
    radio->SetCaption(caption);
    // Centred across; down, three pixels above the centre.
    const int captionY = (radio->GetHeight() - radio->GetTextHeight(caption, 0, 0, 12) - 3) / 2;
    radio->SetCaptionStyle(0, 12, 0xCCB5AD, 0, false, kCentred, captionY);
    radio->SetCaptionStyle(1, 12, 0x9C3E1F, 0, false, kCentred, captionY);
    radio->SetCaptionStyle(2, 12, 0x9C3E1F, 0, false, kCentred, captionY);
    AddChild(radio);
    return radio;
}

void UIVamelInboxWnd::MakeTabRadio(int tab, int x, int captionMsg)
{
    m_tabRadios[std::size_t(tab)] = MakeBmpRadio(x, captionMsg);
}

// OnCreate ticks the title radio and leaves the sender radio clear. Search reads these two ticks,
// so one of them has to be set for a search to run.
UIRadioBtn* UIVamelInboxWnd::MakeSearchRadio(int x, int captionMsg, bool ticked)
{
    auto* radio = new UIRadioBtn;
    radio->Create(51, 12);
    radio->Move(x, 68);
    radio->SetValue(kSearchRadioValue);
    radio->SetCustomBitmaps(VamelBitmap("checkbox_search_on.bmp"), VamelBitmap("checkbox_search_off.bmp"));
    radio->SetText(GetMsgString(captionMsg));
    radio->SetTextColor(0x654939);
    AddChild(radio);
    radio->SendMsg(this, kInboxSetChosenMsg, ticked ? 1 : 0, 0, 0, 0);
    return radio;
}

// Builds the controls of one row, hidden or disabled until a draw puts a mail there. Row 2 has y =
// 121 + 44 * 2 = 209, which puts its check box at 216 and its sender at 229. ClearRow and SetupRow
// use these pointers unchecked, so all rows must be made before the first full draw.
void UIVamelInboxWnd::MakeRow(int row)
{
    SRow& record = m_rows[std::size_t(row)];
    const int y = kInboxRowTop + kInboxRowStep * row;

    record.checkBox = new UICheckBox;
    record.checkBox->Create(14, 14);
    record.checkBox->SetBitmap(VamelBitmap("checkbox_on.bmp"), VamelBitmap("checkbox_off.bmp"));
    record.checkBox->Move(17, y + 7);
    record.checkBox->SetId(kRowCheckBox);
    AddChild(record.checkBox);
    record.checkBox->SetHidden(true);

    record.titleButton = new UITextButton;
    record.titleButton->SetText("", 0, 0, 12, false, false);
    record.titleButton->SetHoverColor(kInboxHoverColor);
    record.titleButton->SetToolTip(GetMsgString(kInboxMsgTitleTip));
    record.titleButton->Move(69, y);
    record.titleButton->SetId(kTitleButton);
    // SendMsg expects this number back in value2 of the button's click message and uses it to find
    // the row record.
    record.titleButton->SetRowValue(row);
    AddChild(record.titleButton);
    record.titleButton->SetEnable(false);

    record.senderButton = new UITextButton;
    record.senderButton->SetText("", 0x844A42, 0, 11, true, false);
    record.senderButton->SetHoverColor(kInboxHoverColor);
    record.senderButton->SetToolTip(GetMsgString(kInboxMsgSenderTip));
    record.senderButton->Move(71, y + 20);
    record.senderButton->SetId(kSenderButton);
    record.senderButton->SetRowValue(row);
    AddChild(record.senderButton);
    record.senderButton->SetEnable(false);
}

void UIVamelInboxWnd::OnLBtnDown(int x, int y)
{
    // Presses below the strip end here and do not reach UIFrameWnd.
    if (y <= kInboxTitleStrip) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
}

std::intptr_t UIVamelInboxWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    UIHost& host = GetUIHost();
    // Comes before everything else: while a mail is being written or read, the inbox drops all
    // messages, its own close button and the list messages included.
    if (host.GetWindow(kMailComposeWnd) || host.GetWindow(kInboxContentsWnd)) {
        return 0;
    }
    if (!g_VamelSystemMgr || g_VamelSystemMgr->m_listComplete == 0) {
        // Closing stays possible while the list loads, so the player is not held by a slow answer.
        if (message == kButtonMsg && value1 == kCloseButton) {
            HandleButton(sender, value1);
        }
        return 0;
    }
    switch (message) {
    case kInboxEnterMsg:
        // Enter in the search edit acts as the search button; the same message from another sender
        // goes on to UIFrameWnd.
        if (sender && sender == m_searchEdit) {
            HandleButton(sender, kSearchButton);
            return 0;
        }
        break;
    case kButtonMsg:
        HandleButton(sender, value1);
        return 0;
    // The rows may now stand for other mails, so the page, the ticks and the action captions start
    // over. The buttons that Refresh greyed are released here.
    case kListArrivedMsg:
        m_page = 0;
        UntickRows();
        SetActionButtons(false);
        Invalidate();
        SetButtonsDisabled(false);
        return 0;
    case kUpdateMsg:
        Invalidate();
        return 0;
    case UITextButton::kLeftClickMsg:
        // ClickSender and ClickTitle index m_rows with this value unchecked, so the range is
        // tested here.
        if (value2 >= 0 && value2 < kRowCount) {
            if (value1 == kSenderButton) {
                ClickSender(int(value2));
            } else if (value1 == kTitleButton) {
                ClickTitle(int(value2));
            }
        }
        return 0;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}

// The sender matters only for the radios, which share one id and are told apart by pointer. Ids
// not listed are ignored.
void UIVamelInboxWnd::HandleButton(UIWindow* sender, std::intptr_t id)
{
    switch (id) {
    case kCloseButton:
        SendMailCloseRequest();
        // This deletes the very window the code runs in, so no member may be touched after it.
        GetUIHost().DeleteWindow(kWindowId);
        break;
    case kTabRadio:
        ChooseRadio(sender);
        break;
    case kRowCheckBox:
        // Looks at all the rows again instead of the box just clicked, since unticking one box
        // must leave the captions alone while another is still ticked.
        SetActionButtons(std::any_of(m_rows.begin(), m_rows.end(),
            [](const SRow& row) { return row.checkBox && row.checkBox->GetCheck() == 1; }));
        break;
    case kWriteButton:
        // ClickSender sends the same message with a name in value1; zero here means that no name
        // is given.
        InboxModeMsg(GMSG_REQ_CHECK_NAME, 0, 0);
        break;
    case kPrevPageButton:
        if (m_page > 0) {
            --m_page;
        }
        UntickRows();
        Invalidate();
        break;
    case kNextPageButton:
        // A list that exactly fills the pages so far has no next page. On page 1, 2 * kRowCount
        // mails stop here, and one more lets page 2 open.
        if ((std::size_t(m_page) + 1) * kRowCount < ListedCount()) {
            NextPage();
        }
        break;
    case kSearchButton:
        Search();
        break;
    case kRefreshButton:
        Refresh();
        break;
    case kDeleteAllButton:
        // Confirm also answers false when the window was deleted during the box, so DeleteAllMails
        // runs only on a live window.
        if (Confirm(FormatMsg(kInboxMsgDeleteAllAsk, TabName()))) {
            DeleteAllMails();
        }
        break;
    case kDeleteSelectedButton:
        DeleteSelected();
        break;
    case kReceiveAllButton:
        ReceiveAll();
        break;
    case kReceiveSelectedButton:
        ReceiveSelected();
        break;
    default:
        break;
    }
}

// The search radios tick only themselves; the tab radios choose the listed tab or the search
// results and start at the first page.
void UIVamelInboxWnd::ChooseRadio(UIWindow* radio)
{
    // Changing what to search by leaves the listed mails, the page and the row ticks as they are.
    if (radio && (radio == m_titleSearchRadio || radio == m_senderSearchRadio)) {
        m_titleSearchRadio->SendMsg(this, kInboxSetChosenMsg, radio == m_titleSearchRadio ? 1 : 0, 0, 0, 0);
        m_senderSearchRadio->SendMsg(this, kInboxSetChosenMsg, radio == m_senderSearchRadio ? 1 : 0, 0, 0, 0);
        Invalidate();
        return;
    }
    const auto tab = std::find(m_tabRadios.begin(), m_tabRadios.end(), radio);
    const bool results = radio && radio == m_searchResultsRadio;
    // A null sender or a radio that belongs to neither group changes nothing.
    if (!radio || (tab == m_tabRadios.end() && !results)) {
        return;
    }
    for (UIBmpRadioBtn* each : m_tabRadios) {
        each->SendMsg(this, kInboxSetChosenMsg, each == radio ? 1 : 0, 0, 0, 0);
    }
    m_searchResultsRadio->SendMsg(this, kInboxSetChosenMsg, results ? 1 : 0, 0, 0, 0);
    UntickRows();
    m_page = 0;
    // The search results are no tab of the manager, so m_currentTab keeps the tab listed before.
    // The test is also needed because the iterator stands at the end for the results radio and
    // would give no valid tab number.
    if (!results && g_VamelSystemMgr) {
        g_VamelSystemMgr->m_currentTab = static_cast<std::uint8_t>(tab - m_tabRadios.begin());
    }
    m_searchMode = results;
    Invalidate();
}

// Clears the boxes only; the captions and ids of the action buttons are left to SetActionButtons.
void UIVamelInboxWnd::UntickRows()
{
    for (SRow& row : m_rows) {
        if (row.checkBox) {
            row.checkBox->SetCheckQuiet(0);
        }
    }
}

// One pair of buttons serves two jobs each: with a row ticked they act on the selection, otherwise
// on the whole list.
void UIVamelInboxWnd::SetActionButtons(bool selected)
{
    InboxSetActionButton(m_deleteButton, selected ? kInboxMsgDeleteSelected : kInboxMsgDeleteAll,
        selected ? kDeleteSelectedButton : kDeleteAllButton);
    InboxSetActionButton(m_receiveButton, selected ? kInboxMsgReceiveSelected : kInboxMsgReceiveAll,
        selected ? kReceiveSelectedButton : kReceiveAllButton);
}

// Keeps the tab and the search mode.
void UIVamelInboxWnd::ResetPage()
{
    m_page = 0;
    UntickRows();
    SetActionButtons(false);
    Invalidate();
}

// Does not check for a last page; HandleButton does so before calling.
void UIVamelInboxWnd::NextPage()
{
    ++m_page;
    UntickRows();
    Invalidate();
}

// The close and search buttons, the radios and the rows are not touched. The list names the base
// class because the buttons are of different types.
void UIVamelInboxWnd::SetButtonsDisabled(bool disabled)
{
    for (UIButton* button : std::initializer_list<UIButton*> {
             m_prevButton, m_nextButton, m_refreshButton, m_writeButton, m_deleteButton, m_receiveButton }) {
        if (button) {
            button->SetGreyed(disabled);
            button->Invalidate();
        }
    }
    Invalidate();
}

void UIVamelInboxWnd::Refresh()
{
    if (!g_VamelSystemMgr) {
        return;
    }
    // The mails marked as deleted go before the request here, the reverse of the order in
    // OnCreate.
    g_VamelSystemMgr->PurgeDeletedMails();
    UntickRows();
    SendMailOpenRequest(*g_VamelSystemMgr, kMailRefreshPacket);
    // Stays in force until kListArrivedMsg comes, which also keeps a second refresh from being
    // sent by this button meanwhile.
    SetButtonsDisabled(true);
}

void UIVamelInboxWnd::Search()
{
    const std::string text = m_searchEdit ? m_searchEdit->GetText() : std::string();
    // The title radio is asked first. With neither ticked no search runs and the earlier results
    // are shown again.
    if (m_titleSearchRadio && m_titleSearchRadio->GetState() == 1) {
        SearchByTitle(text);
    } else if (m_senderSearchRadio && m_senderSearchRadio->GetState() == 1) {
        SearchBySender(text);
    }
    // Handing over the results radio, as if it had been clicked, switches to search mode, returns
    // to the first page and clears the ticks.
    ChooseRadio(m_searchResultsRadio);
    Invalidate();
}

void UIVamelInboxWnd::SearchByTitle(std::string_view text)
{
    SearchMails(true, text);
}

void UIVamelInboxWnd::SearchBySender(std::string_view text)
{
    SearchMails(false, text);
}

// Searches all tabs, not just the listed one. The result is a snapshot of tab and id pairs: a mail
// that arrives later is missing until the next search, and one that is erased leaves its pair
// behind.
void UIVamelInboxWnd::SearchMails(bool byTitle, std::string_view text)
{
    m_searchResults.clear();
    if (!g_VamelSystemMgr) {
        return;
    }
    // In a multi-byte code page a plain byte search could hit the second half of a character, so
    // the matcher is given the code page.
    const int codePage = LanguageCodePage();
    for (int tab = 0; tab < CVamelSystemMgr::kTabCount; ++tab) {
        for (const auto& [mailId, mail] : g_VamelSystemMgr->Mails(tab)) {
            if (UIItemStoreListWnd::FindOnCharBoundary(byTitle ? mail.m_title : mail.m_sender, text, codePage)) {
                m_searchResults.push_back({ tab, mailId });
            }
        }
    }
    std::stable_sort(m_searchResults.begin(), m_searchResults.end(), &CompareSearchEntries);
}

// Higher sort key first, then higher id: with equal keys, mail 200 comes before mail 100. Vanished
// mails go last and count as equal to each other, which keeps the order consistent, as the sort
// requires.
bool UIVamelInboxWnd::CompareSearchEntries(const SVamelSearchEntry& a, const SVamelSearchEntry& b)
{
    const SVamelMailInfo* mailA = InboxFindListed(a.tab, a.mailId);
    const SVamelMailInfo* mailB = InboxFindListed(b.tab, b.mailId);
    if (!mailA || !mailB) {
        return mailA && !mailB;
    }
    if (mailA->m_sortKey != mailB->m_sortKey) {
        return mailA->m_sortKey > mailB->m_sortKey;
    }
    return a.mailId > b.mailId;
}

// Gives the largest whole unit and drops the rest: 90000 seconds read as 1 day, 86399 as 23 hours,
// and anything under 60 as 0 minutes.
std::string UIVamelInboxWnd::RemainingTimeText(std::int64_t seconds)
{
    const std::int64_t days = seconds / 86400;
    const std::int64_t hours = seconds / 3600;
    if (days >= 1) {
        return FormatMsg(kInboxMsgDays, days);
    }
    return hours >= 1 ? FormatMsg(kInboxMsgHours, hours) : FormatMsg(kInboxMsgMinutes, seconds / 60);
}

// Fills the name into the questions before deleting or receiving everything. A tab number out of
// range gives an empty name.
std::string UIVamelInboxWnd::TabName() const
{
    if (m_searchMode) {
        return GetMsgString(kInboxMsgSearchTab);
    }
    const int tab = g_VamelSystemMgr ? g_VamelSystemMgr->m_currentTab : 0;
    return CVamelSystemMgr::IsTab(tab) ? GetMsgString(kInboxTabNameMsgs[std::size_t(tab)]) : std::string();
}

// In search mode this includes results whose mail is gone, because FillSearchRows still keeps a
// row for them.
std::size_t UIVamelInboxWnd::ListedCount() const
{
    if (m_searchMode) {
        return m_searchResults.size();
    }
    return g_VamelSystemMgr ? g_VamelSystemMgr->Mails(g_VamelSystemMgr->m_currentTab).size() : 0;
}

// False means either that the player declined or that the window no longer exists, so a caller
// must then return without touching a member.
bool UIVamelInboxWnd::Confirm(std::string_view text)
{
    UIHost& host = GetUIHost();
    // Read before the box opens, since afterwards the object itself may not be there to ask.
    const std::uint32_t serial = GetSerial();
    const int answer = host.ShowMsgBox(text, kMsgBoxKindYesNo, "메시지", 280, 120);
    // Packets and other windows ran during the box: this window may be gone.
    return answer == kMsgBoxAnswerYes && host.FindWindowBySerial(serial) == this;
}

// Returns copies of tab and id, not rows: a draw during the confirm box can put other mails into
// the same rows.
std::vector<SVamelSearchEntry> UIVamelInboxWnd::SelectedMails() const
{
    std::vector<SVamelSearchEntry> selected;
    for (const SRow& row : m_rows) {
        // The box must be shown as well as ticked, because ClearRow can hide a row and leave its
        // old tick, id and state in place.
        if (row.checkBox && row.checkBox->IsShown() && row.checkBox->GetCheck() == 1
            && row.state == ERowState::kListed) {
            selected.push_back({ row.tab, row.mailId });
        }
    }
    return selected;
}

// Only sends the request; the mail stays in the list for now. False covers both a vanished mail
// and one that still holds attachments.
bool UIVamelInboxWnd::DeleteMail(int tab, std::int64_t mailId)
{
    const SVamelMailInfo* mail = InboxFindListed(tab, mailId);
    if (!mail || InboxHoldsAttachments(*mail)) {
        return false;
    }
    InboxModeMsg(GMSG_REQ_MAIL_DELETE, static_cast<std::intptr_t>(mailId), tab);
    if (GetUIHost().GetWindow(kInboxContentsWnd)) {
        GetUIHost().DeleteWindow(kInboxContentsWnd);
    }
    return true;
}

// Goes through the whole list, not just the page shown. The notice about kept mails appears once,
// however many there are.
void UIVamelInboxWnd::DeleteAllMails()
{
    bool sent = false;
    bool kept = false;
    const auto consider = [&](int tab, std::int64_t mailId) {
        const SVamelMailInfo* mail = InboxFindListed(tab, mailId);
        if (!mail) {
            return;
        }
        if (InboxHoldsAttachments(*mail)) {
            kept = true;
            return;
        }
        InboxModeMsg(GMSG_REQ_MAIL_DELETE, static_cast<std::intptr_t>(mailId), tab);
        sent = true;
    };
    if (m_searchMode) {
        for (const SVamelSearchEntry& entry : m_searchResults) {
            consider(entry.tab, entry.mailId);
        }
    } else if (g_VamelSystemMgr) {
        const int tab = g_VamelSystemMgr->m_currentTab;
        // Walks the manager's live list, so handling the delete request must not erase the mail in
        // hand before the call returns.
        for (const auto& [mailId, mail] : g_VamelSystemMgr->Mails(tab)) {
            consider(tab, mailId);
        }
    }
    // A reading window can have opened while the confirm box was up; it is closed once at least
    // one delete was requested.
    if (sent && GetUIHost().GetWindow(kInboxContentsWnd)) {
        GetUIHost().DeleteWindow(kInboxContentsWnd);
    }
    if (kept) {
        InboxSystemLine(kInboxMsgAttachmentsHeld);
    }
}

// Mails that vanished during the box are skipped silently; the line names only those that
// stay for their attachments.
void UIVamelInboxWnd::DeleteSelected()
{
    const std::vector<SVamelSearchEntry> selected = SelectedMails();
    if (selected.empty() || !Confirm(GetMsgString(kInboxMsgDeleteSelectedAsk))) {
        return;
    }
    UntickRows();
    bool kept = false;
    for (const SVamelSearchEntry& entry : selected) {
        // DeleteMail also returns false for a vanished mail, so the second lookup singles out
        // those refused for their attachments.
        if (!DeleteMail(entry.tab, entry.mailId) && InboxFindListed(entry.tab, entry.mailId)) {
            kept = true;
        }
    }
    if (kept) {
        InboxSystemLine(kInboxMsgAttachmentsHeld);
    }
}

// Items and money are taken by separate packets, so a mail with both sends two, items first. A
// vanished mail has no flags here and sends nothing.
void UIVamelInboxWnd::ReceiveMail(int tab, std::int64_t mailId)
{
    const SVamelMailInfo* mail = InboxFindListed(tab, mailId);
    const std::uint8_t flags = mail ? mail->m_attachFlags : 0;
    const auto tabByte = static_cast<std::uint8_t>(tab);
    if ((flags & CVamelSystemMgr::kItemsAttached) != 0) {
        SendMailTakeRequest(kMailTakeItemsPacket, mailId, tabByte);
    }
    if ((flags & CVamelSystemMgr::kMoneyAttached) != 0) {
        SendMailTakeRequest(kMailTakeMoneyPacket, mailId, tabByte);
    }
}

void UIVamelInboxWnd::ReceiveAll()
{
    // The manager is tested after the box, because the answer may come long after the click.
    if (!Confirm(FormatMsg(kInboxMsgReceiveAllAsk, TabName())) || !g_VamelSystemMgr) {
        return;
    }
    if (m_searchMode) {
        for (const SVamelSearchEntry& entry : m_searchResults) {
            ReceiveMail(entry.tab, entry.mailId);
        }
        return;
    }
    const int tab = g_VamelSystemMgr->m_currentTab;
    for (const auto& [mailId, mail] : g_VamelSystemMgr->Mails(tab)) {
        ReceiveMail(tab, mailId);
    }
}

void UIVamelInboxWnd::ReceiveSelected()
{
    const std::vector<SVamelSearchEntry> selected = SelectedMails();
    if (selected.empty() || !Confirm(GetMsgString(kInboxMsgReceiveSelectedAsk))) {
        return;
    }
    // Works from the copied pairs, so a row that changed during the box has no effect on what is
    // requested.
    for (const SVamelSearchEntry& entry : selected) {
        ReceiveMail(entry.tab, entry.mailId);
    }
    UntickRows();
}

// Only a tab-0 mail that allows replies answers its sender, and only while tab 0 is listed.
void UIVamelInboxWnd::ClickSender(int row)
{
    const SRow& record = m_rows[std::size_t(row)];
    if (record.state != ERowState::kListed || record.tab != 0 || !g_VamelSystemMgr
        || g_VamelSystemMgr->m_currentTab != 0) {
        return;
    }
    const SVamelMailInfo* mail = InboxFindListed(0, record.mailId);
    // Two marks can forbid an answer, the flag and a tag in the title, and either one is enough.
    if (!mail || (mail->m_attachFlags & CVamelSystemMgr::kNoReply) != 0 || mail->m_sender.empty()
        || CTagMgr::StripNoReplyTag(mail->m_title).first) {
        return;
    }
    // The message carries a bare pointer. The local copy keeps the text alive if the mail is
    // erased during the call, and the receiver must copy it before returning.
    const std::string sender = mail->m_sender;
    InboxModeMsg(GMSG_REQ_CHECK_NAME, reinterpret_cast<std::intptr_t>(sender.c_str()), 0);
}

// A deleted mail's row keeps its title button but reads nothing.
void UIVamelInboxWnd::ClickTitle(int row)
{
    const SRow& record = m_rows[std::size_t(row)];
    if (record.state == ERowState::kListed) {
        InboxModeMsg(GMSG_REQ_MAIL_READ, static_cast<std::intptr_t>(record.mailId), record.tab);
    }
}

void UIVamelInboxWnd::OnDraw()
{
    ClearDC(kKeyColor);
    DrawBitmap(0, 0, VamelImage("bg_vamel_list.bmp"), true);
    // The rows are not filled while loading, so their records keep what the last full draw left in
    // them.
    if (!g_VamelSystemMgr || g_VamelSystemMgr->m_listComplete == 0) {
        DrawBitmap(31, 154, VamelImage("img_notice.bmp"), true);
        TextOutMultiLine(31, 229, GetMsgString(kInboxMsgLoading), 248, 3, 6, 0, 12, 0, false);
        TextOutCentered(31, 270, GetMsgString(kInboxMsgLoadingTitle), 248, 0, 18, kInboxHeaderColor, true);
        return;
    }
    if (m_searchMode) {
        FillSearchRows();
    } else {
        FillTabRows();
    }
    // The number ends at x 273, where the text after it begins, so the two stay joined however
    // many digits there are.
    TextOutRightAligned(273, 46, std::to_string(g_VamelSystemMgr->m_mailCount), 0, 0, 11, kInboxHeaderColor, true);
    TextOut(273, 46, GetMsgString(kInboxMsgCountTail), 0, 0, 11, kInboxHeaderColor, true);
}

// An expired mail is erased where the walk finds it; its row is filled again only on the next
// draw, and the walk goes on with the mail after it in the next row.
void UIVamelInboxWnd::FillTabRows()
{
    CVamelSystemMgr& manager = *g_VamelSystemMgr;
    const int tab = manager.m_currentTab;
    const CVamelSystemMgr::MailList& list = manager.Mails(tab);
    auto mail = list.begin();
    // A page beyond the end leaves the walk at the end, and all rows are cleared.
    for (std::uint64_t skip = std::uint64_t(m_page) * kRowCount; skip > 0 && mail != list.end(); --skip) {
        ++mail;
    }
    for (int row = 0; row < kRowCount; ++row) {
        if (mail == list.end()) {
            // On tabs 1 and 2 the emptied row is only hidden and keeps its old record, which is
            // why SelectedMails checks that the box is shown.
            ClearRow(row, tab == 0);
        } else if (DrawMailRow(row, tab, mail->first, mail->second)) {
            ++mail;
        } else {
            // The erase makes the old iterator invalid, so the walk must go on from the one it
            // returns.
            mail = manager.EraseMail(tab, mail);
        }
    }
}

// A result whose mail is gone shows as an empty row.
void UIVamelInboxWnd::FillSearchRows()
{
    // Results keep fixed places: page and row give the index directly, so a missing mail does not
    // move later ones up.
    const std::size_t first = std::size_t(m_page) * kRowCount;
    for (int row = 0; row < kRowCount; ++row) {
        const std::size_t index = first + std::size_t(row);
        const SVamelSearchEntry* entry = index < m_searchResults.size() ? &m_searchResults[index] : nullptr;
        const SVamelMailInfo* mail = entry ? InboxFindListed(entry->tab, entry->mailId) : nullptr;
        if (!mail) {
            ClearRow(row, true);
        } else if (!DrawMailRow(row, entry->tab, entry->mailId, *mail)) {
            // Only the mail is erased. Its entry stays in the results and draws as an empty row
            // from the next draw on.
            g_VamelSystemMgr->EraseMail(entry->tab, entry->mailId);
        }
    }
}

// False means that the mail has expired and the row was not set up; the caller must then erase it.
bool UIVamelInboxWnd::DrawMailRow(int row, int tab, std::int64_t mailId, const SVamelMailInfo& mail)
{
    const bool returned = tab == 2;
    DrawRowIcons(row, mail.m_attachFlags, mail.m_isRead != 0, returned);
    DrawRemainingTime(row, mail.m_expiryTime, returned);
    // DrawRemainingTime reports expiry through this member. It is reset at once, or the next row
    // would be taken for expired too.
    if (m_expiredRow) {
        m_expiredRow = false;
        return false;
    }
    SetupRow(row, mailId, tab, mail.m_sender, mail.m_title, mail.m_isRead != 0, mail.m_isDeleted != 0);
    return true;
}

// Without forget the row keeps its mail id, tab, state and tick and merely stops being shown or
// clickable.
void UIVamelInboxWnd::ClearRow(int row, bool forget)
{
    SRow& record = m_rows[std::size_t(row)];
    record.checkBox->SetHidden(true);
    if (forget) {
        record.checkBox->SetCheckQuiet(0);
        record.mailId = 0;
        record.tab = 0;
        record.state = ERowState::kEmpty;
    }
    record.senderButton->SetEnable(false);
    record.titleButton->SetEnable(false);
    record.attachmentIcon = {};
}

// Returned wins over read when the status picture is chosen. The y offsets already include the top
// of the list: in row 1 the picture is at 44 + 124 = 168.
void UIVamelInboxWnd::DrawRowIcons(int row, std::uint8_t flags, bool read, bool returned)
{
    const int y = kInboxRowStep * row;
    const char* status = returned ? "icon_status_mail_returned.bmp"
        : read                    ? "icon_status_mail_read.bmp"
                                  : "icon_status_mail_received.bmp";
    DrawBitmap(36, y + 124, VamelImage(status), true);
    const bool money = (flags & CVamelSystemMgr::kMoneyAttached) != 0;
    const bool items = (flags & CVamelSystemMgr::kItemsAttached) != 0;
    // The view may be kept between draws because it points to string literals, which last as long
    // as the program.
    std::string_view& icon = m_rows[std::size_t(row)].attachmentIcon;
    icon = money && items ? "icon_dazo_n_item.bmp" : money ? "icon_dazo.bmp" : items ? "icon_item.bmp" : "";
    if (!icon.empty()) {
        DrawBitmap(216, y + 139, VamelImage("shadow_item_on.bmp"), true);
        DrawBitmap(219, y + 127, VamelImage(icon), true);
    }
}

void UIVamelInboxWnd::DrawRemainingTime(int row, std::int64_t expiryTime, bool returned)
{
    const std::int64_t remaining = expiryTime - plat::UnixTime();
    // The moment of expiry itself counts as expired: zero seconds left fails, while one second
    // left is still drawn, as 0 minutes.
    if (remaining < 1) {
        m_expiredRow = true;
        return;
    }
    const std::string text = RemainingTimeText(remaining);
    const int y = kInboxRowStep * row;
    if (returned) {
        TextOutCentered(260, y + 125, GetMsgString(kInboxMsgReturned), 0, 0, 11, 0x666673);
        TextOutCentered(260, y + 138, text, 0, 0, 11, 0x666673);
    } else {
        TextOutCentered(260, y + 130, text, 0, 0, 11, 0x0A0AE9, true);
    }
}

void UIVamelInboxWnd::SetupRow(
    int row, std::int64_t mailId, int tab, std::string_view sender, std::string_view title, bool read, bool deleted)
{
    SRow& record = m_rows[std::size_t(row)];
    // The tag is looked for in the raw title, before any tags are expanded. A tagged mail loses
    // the sender's tip, since ClickSender will not answer it.
    auto [noReply, shownTitle] = CTagMgr::StripNoReplyTag(title);
    record.senderButton->SetToolTip(noReply ? "" : GetMsgString(kInboxMsgSenderTip));
    // The expanded name is for display only; ClickSender takes the stored name from the mail.
    const std::string shownSender = CTagMgr::ExpandMsgTags(sender);
    shownTitle = CTagMgr::ExpandMsgTags(shownTitle);

    record.checkBox->SetHidden(false);
    record.mailId = mailId;
    record.tab = tab;
    // Clicks and selection go by this state, so a deleted mail can be neither read nor selected
    // although its row is still visible.
    record.state = deleted ? ERowState::kDeleted : ERowState::kListed;

    record.senderButton->SetText(shownSender, 0x844A42, 0, 11, true, false);
    record.senderButton->SetHoverColor(kInboxHoverColor);
    record.senderButton->FitText(kInboxRowTextWidth, 13);
    record.senderButton->SetEnable(!deleted);

    // A deleted mail shows a notice in place of its title, in the same colour as a read one.
    record.titleButton->SetText(deleted ? GetMsgString(kInboxMsgAlreadyDeleted) : shownTitle,
        deleted || read ? kInboxReadColor : 0, 0, 12, false, false);
    record.titleButton->SetHoverColor(kInboxHoverColor);
    record.titleButton->FitText(kInboxRowTextWidth, 14);
    record.titleButton->SetEnable(true);
}
