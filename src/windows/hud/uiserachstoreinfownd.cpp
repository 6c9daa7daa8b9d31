/*
 * Turns typed item, card and price text into a store search request, then shows and pages through
 * the answers held in g_clientState.m_storeSearch. Search runs TrySearch, which resolves names to
 * ids and sends the packet; the answer comes back through SendMsg as kResultMsg and is handled by
 * OnServerAnswer. Nothing here writes entries into the result list, it only reads or clears it, so
 * code that fills the list has to send kResultMsg afterwards. The mouse handlers call GetItemAt
 * first because it sets m_selectedRow, which SelectedResult, OpenStore and DrawRows then rely on.
 * The controls are made in OnCreate, and the other methods use them without null checks.
 */
#include "windows/hud/uiserachstoreinfownd.h"

#include "gamedata/itemtexttables.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/texttablereader.h"
#include "net/packetwriter.h"
#include "nlib/leadingint.h"
#include "resource/textutil.h"
#include "state/clientstate.h"
#include "state/storesearch.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uiradiobtn.h"
#include "ui/controls/uitextbutton.h"
#include "ui/manager/windowids.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uieditctrl.h"
#include "ui/uihost.h"
#include "windows/windowsupport.h"

#include <cstdio>
#include <string>

namespace {

constexpr std::uint16_t kStoreSearchRequest = 0x0835;
constexpr std::uint16_t kStoreNextPageRequest = 0x0838;
constexpr std::uint16_t kStoreCloseRequest = 0x083B;
constexpr std::uint16_t kStoreOpenStoreRequest = 0x083C;
// Bytes before the id list: opcode 2, length 2, search type 1, maximum price 4, minimum price 4,
// and two id counts of 1 each, 15 in all. BuildSearchRequest writes its first id at this offset.
constexpr std::size_t kStoreSearchHeadBytes = 15;
constexpr int kStoreRadioSelectMsg = 13;
constexpr int kStoreFirstPageCode = 370;
constexpr int kStoreEditMaxBytes = 50;
constexpr int kStoreEditWidth = 76;
constexpr int kStoreEditHeight = 16;
constexpr int kStoreActionCursor = 2;

// Colours are laid out as 0xBBGGRR with red in the lowest byte, which is why 0x0000FF is red. For
// example 0x7F3CFF splits into FF = 255 red, 3C = 60 green and 7F = 127 blue.
constexpr std::uint32_t kStoreBlack = 0x000000;
constexpr std::uint32_t kStoreWhite = 0xFFFFFF;
constexpr std::uint32_t kStoreRed = 0x0000FF;
constexpr std::uint32_t kStoreGrey = 0xC0C0C0;
constexpr std::uint32_t kStoreCaptionColor = 0x7F3CFF; // (255,60,127)
constexpr std::uint32_t kStoreHeaderFill = 0xDFFFFE; // (254,255,223)
constexpr std::uint32_t kStoreSelectedFill = 0xFBDFCA; // (202,223,251)
constexpr std::uint32_t kStorePageButtonColor = 0x8E8E8E;
constexpr std::uint32_t kStorePageButtonHover = 0xEFB700; // (0,183,239)

// Message-table ids.
constexpr int kStoreSaleLabel = 1778;
constexpr int kStorePurchaseLabel = 1779;
constexpr int kStoreCardHover = 1801;
constexpr int kStoreWordMatchLabel = 1788;
constexpr int kStorePrevLabel = 1053;
constexpr int kStoreNextLabel = 1054;
constexpr int kStoreSearchingText = 1102;
constexpr int kStoreNoStoresText = 1803;
constexpr int kStoreTooManyText = 1784;
constexpr int kStoreNoMoreSearchText = 1798;
constexpr int kStoreNotYetText = 1800;
constexpr int kStoreNoStoreInfoText = 1797;
constexpr int kStoreNoItemText = 1809;
constexpr int kStoreUnknownItemText = 1799;
constexpr int kStoreUnknownCardText = 1812;
constexpr int kStoreBadPriceText = 1804;
constexpr int kStoreOpenStoreQuestion = 1785;
constexpr int kStoreTitleText = 1780;
constexpr int kStoreSearchesLeftText = 1802;
constexpr int kStoreStoreNameHeader = 1781;
constexpr int kStoreItemHeader = 1060;
constexpr int kStoreCountHeader = 1782;
constexpr int kStorePriceHeader = 1783;

// Server answers of message 60 with 1.
enum EStoreSearchAnswer : int {
    kStoreNoResult = 0,
    kStoreTooMany = 1,
    kStoreNoMoreSearch = 2,
    kStoreNotYet = 3,
    kStoreNoStoreInfo = 4
};

// A store name shows only what comes before its first carriage return.
std::string_view StoreSearchShownName(std::string_view name)
{
    // Without a carriage return find gives npos and substr keeps the whole name. The result is a
    // view into the caller's string, so it must not outlive that string.
    return name.substr(0, name.find('\r'));
}

std::string StoreSearchPageLabel(int page)
{
    return " " + std::to_string(page) + " ";
}

// The minimap marks the store last opened from the results until the window closes or
// searches again.
void ForgetStoreMark()
{
    g_clientState.m_own.m_storeSearchMark = { -1, -1 };
}

} // namespace

// The four edits share size, height on the window, colours and length limit, and differ only in x.
// The edit joins the window here, so callers only store the pointer.
UIEditCtrl* UISerachStoreInfoWnd::MakeEdit(int x)
{
    auto* edit = new UIEditCtrl;
    edit->Create(kStoreEditWidth, kStoreEditHeight);
    edit->Move(x, 36);
    edit->SetMaxLength(kStoreEditMaxBytes);
    edit->SetFillColor(232, 232, 232);
    edit->SetBorderColor(192, 192, 192);
    edit->SetNoBorder(false);
    AddChild(edit);
    return edit;
}

// Builds the controls in their starting state from the members, so m_searchType and m_wordMatch
// decide what is ticked at first.
void UISerachStoreInfoWnd::OnCreate(int width, int height)
{
    const int labels[2] = { kStoreSaleLabel, kStorePurchaseLabel };
    for (int n = 0; n < 2; ++n) {
        auto* radio = new UIRadioBtn;
        radio->Create(width / 2, 12);
        radio->Move(n == 0 ? 10 : 50, 40);
        radio->SetText(GetMsgString(labels[n]));
        radio->SetId(kRadioId);
        // The value is the search type itself, 0 for sale and 1 for purchase, matching the index
        // in m_radios and the test on value2 in SendMsg.
        radio->SetValue(n);
        AddChild(radio);
        radio->SendMsg(this, kStoreRadioSelectMsg, n == m_searchType ? 1 : 0, 0, 0, 0);
        m_radios[n] = radio;
    }
    m_itemEdit = MakeEdit(100);
    m_cardEdit = MakeEdit(187);
    m_cardEdit->SetHoverText(GetMsgString(kStoreCardHover));
    // Each redraw of the card text redraws the window too, which keeps the controls' enabling
    // by the item text current; such an edit starts its text at its left edge.
    m_cardEdit->SetFixedStart(true);
    m_minPriceEdit = MakeEdit(275);
    m_maxPriceEdit = MakeEdit(364);
    m_wordMatchBox
        = MakeCheckBox(kWordMatchBox, 160, 12, GetMsgString(kStoreWordMatchLabel), 100, 60, m_wordMatch, nullptr);

    m_findButton = AddStateButton<UIBitmapButton>(*this, kFindButton, 0, 0, PlainABNames("유저인터페이스\\btn_find"));
    m_findButton->Move(width - 45, 56);

    const auto makePageButton = [this](int textId, int id) {
        auto* button = new UITextButton;
        const char* caption = GetMsgString(textId);
        button->SetText(caption, kStorePageButtonColor, 0, 12, false, false);
        button->SetHoverColor(kStorePageButtonHover);
        button->SetToolTip(caption);
        button->SetId(id);
        AddChild(button);
        return button;
    };
    m_prevButton = makePageButton(kStorePrevLabel, kPrevButton);
    // The captions sit on either side of the middle: the left one ends 20 pixels before it, so its
    // measured width is subtracted, and the right one starts 20 pixels after it.
    m_prevButton->Move(width / 2 - GetStringWidth(GetMsgString(kStorePrevLabel), 0) - 20, height - 21);
    m_nextButton = makePageButton(kStoreNextLabel, kNextButton);
    m_nextButton->Move(width / 2 + 20, height - 21);

    MakeBaseButton();
    MakeCloseButton("", 0);
    m_defaultButtonId = kFindButton;
    // Must follow the creation of both page buttons, since this refresh ends in UpdatePageButtons,
    // which uses them. On page 1 it leaves the previous button disabled.
    SendMsg(this, kResultMsg, 0, 0, 0, 0);
    GetUIHost().SetFocusEdit(m_itemEdit);
}

// Has a lasting effect besides its result: m_selectedRow is reset first and then set from y, so a
// call changes which row is highlighted and which one SelectedResult returns.
SItemInfo UISerachStoreInfoWnd::GetItemAt(int x, int y)
{
    SItemInfo item;
    item.Clear();
    m_selectedRow = -1;
    const std::vector<SStoreSearchEntry>& results = g_clientState.m_storeSearch.results;
    // All four bounds are exclusive. With rows from 100 and 10 rows of 25, y runs from 101 to 349,
    // so the division below gives 0 to 9 and never a row past the page.
    if (results.empty() || x <= 5 || x >= GetWidth() - 10 || y <= kRowsTop
        || y >= kRowHeight * kRowsPerPage + kRowsTop) {
        return item;
    }
    m_selectedRow = (y - kRowsTop) / kRowHeight;
    if (m_page < 1) {
        return item;
    }
    // Pages count from 1 and rows from 0: row 4 on page 3 is entry 4 + 2 * 10 = 24. A row beyond
    // the last result stays selected, but yields the cleared item.
    const std::size_t index = std::size_t(m_selectedRow) + std::size_t(m_page - 1) * kRowsPerPage;
    return index < results.size() ? results[index].item : item;
}

// Points into the shared result vector, so the pointer is good only until the results change. Copy
// the entry before anything that can run frames, as OpenStore does.
const SStoreSearchEntry* UISerachStoreInfoWnd::SelectedResult() const
{
    const std::vector<SStoreSearchEntry>& results = g_clientState.m_storeSearch.results;
    if (m_selectedRow < 0 || m_page < 1) {
        return nullptr;
    }
    const std::size_t index = std::size_t(m_selectedRow) + std::size_t(m_page - 1) * kRowsPerPage;
    return index < results.size() ? &results[index] : nullptr;
}

std::optional<std::int32_t> UISerachStoreInfoWnd::ReadPriceText(std::string_view text)
{
    if (text.empty()) {
        return 0;
    }
    if (!IsDigitText(text)) {
        return std::nullopt;
    }
    const std::int32_t value = ReadLeadingInt(text);
    // Printing the number back and comparing catches what a digit test lets through. "007" reads
    // as 7 and prints as "7", so it is refused; digits beyond the 32-bit range can't match either,
    // because no std::int32_t prints as them.
    if (std::to_string(value) != text) {
        return std::nullopt;
    }
    return value;
}

// The maximum price comes before the minimum, both in the parameters and in the packet; swapping
// them would still compile.
std::vector<std::uint8_t> UISerachStoreInfoWnd::BuildSearchRequest(int searchType, std::int32_t maxPrice,
    std::int32_t minPrice, std::span<const int> itemIds, std::span<const int> cardIds)
{
    const std::size_t length = kStoreSearchHeadBytes + 4 * (itemIds.size() + cardIds.size());
    // Each id count travels in a single byte, so more than 255 of either kind could not be
    // described. An empty vector tells the caller that nothing may be sent.
    if (length > kMaxWindowRequestBytes || itemIds.size() > 0xFF || cardIds.size() > 0xFF) {
        return {};
    }
    CPacketWriter packet(kStoreSearchRequest, length);
    packet.U16(2, std::uint16_t(length));
    packet.U8(4, std::uint8_t(searchType));
    packet.U32(5, std::uint32_t(maxPrice));
    packet.U32(9, std::uint32_t(minPrice));
    packet.U8(13, std::uint8_t(itemIds.size()));
    packet.U8(14, std::uint8_t(cardIds.size()));
    std::size_t at = kStoreSearchHeadBytes;
    // Item ids come first and card ids follow without a separator; the two counts tell them apart.
    // Two items and one card give a length of 15 + 12 = 27, with items at 15 and 19 and the card
    // at 23.
    for (const std::span<const int> ids : { itemIds, cardIds }) {
        for (const int id : ids) {
            packet.U32(at, std::uint32_t(id));
            at += 4;
        }
    }
    return packet.Take();
}

void UISerachStoreInfoWnd::SetStatus(int msgId)
{
    m_statusText = GetMsgString(msgId);
}

// The checks run in order and the first failure sets the status text, so the player sees one
// reason at a time. Nothing is sent until every check has passed.
bool UISerachStoreInfoWnd::TrySearch()
{
    const std::string itemText = m_itemEdit->GetText();
    if (itemText.empty()) {
        SetStatus(kStoreNoItemText);
        return false;
    }
    const std::vector<int> itemIds = FindItemIdsByName(itemText, false, m_wordMatch);
    if (itemIds.empty()) {
        SetStatus(kStoreUnknownItemText);
        return false;
    }
    std::vector<int> cardIds;
    // An empty card text means no card condition and leaves cardIds empty, while a text that
    // matches no card stops the search.
    if (const std::string cardText = m_cardEdit->GetText(); !cardText.empty()) {
        cardIds = FindItemIdsByName(cardText, true, m_wordMatch);
        if (cardIds.empty()) {
            SetStatus(kStoreUnknownCardText);
            return false;
        }
    }
    // The limit covers items and cards together, so 15 items and 6 cards are refused. It borrows
    // the handling of the server's own answer, which sets the same text and also ends the
    // searching state.
    if (itemIds.size() + cardIds.size() > kMaxSearchIds) {
        OnServerAnswer(kStoreTooMany);
        return false;
    }
    const std::string maxText = m_maxPriceEdit->GetText();
    const std::optional<std::int32_t> minPrice = ReadPriceText(m_minPriceEdit->GetText());
    const std::optional<std::int32_t> maxPrice = ReadPriceText(maxText);
    // The range is compared only when a maximum was typed, because an empty one reads as 0. A
    // minimum of 500 with no maximum therefore passes and is sent with maximum 0, while 500 with a
    // maximum of 400 is refused.
    if (!minPrice || !maxPrice || (!maxText.empty() && *maxPrice < *minPrice)) {
        SetStatus(kStoreBadPriceText);
        return false;
    }
    const std::vector<std::uint8_t> request = BuildSearchRequest(m_searchType, *maxPrice, *minPrice, itemIds, cardIds);
    if (request.empty()) {
        return false;
    }
    return SendWindowVariablePacket(request);
}

// Marks the search as running before TrySearch and takes that back when no request went out. After
// a successful send the button stays greyed until OnServerAnswer clears m_searching.
void UISerachStoreInfoWnd::Search()
{
    ForgetStoreMark();
    m_searching = true;
    m_findButton->SetGreyed(true);
    if (!TrySearch()) {
        m_searching = false;
    }
    if (!m_searching) {
        m_findButton->SetGreyed(false);
    }
    // Sent last so that it sees the final m_searching: the searching text appears only if a
    // request is out and the list is empty. A refusal text set by TrySearch survives, as this
    // refresh clears no status.
    SendMsg(this, kResultMsg, 0, 0, 0, 0);
}

void UISerachStoreInfoWnd::ShowPage(int page)
{
    m_page = page;
    SendMsg(this, kResultMsg, 0, 0, 0, 0);
}

// Shows the next page at once if its entries are already held, and otherwise asks the server if it
// has more. With 25 results page 2 moves to 3 directly, since 20 < 25; from page 3 on, 30 < 25
// fails and morePages decides.
void UISerachStoreInfoWnd::NextPage()
{
    m_selectedRow = -1;
    const SStoreSearchState& search = g_clientState.m_storeSearch;
    if (std::size_t(m_page) * kRowsPerPage < search.results.size()) {
        ShowPage(m_page + 1);
    } else if (search.morePages != 0) {
        // The page number advances before the answer arrives. DrawRows draws nothing while the
        // list holds no entry for that page.
        ++m_page;
        SendWindowTablePacket(kStoreNextPageRequest, 2, [](CPacketWriter&) {});
    }
}

void UISerachStoreInfoWnd::UpdatePageButtons()
{
    const SStoreSearchState& search = g_clientState.m_storeSearch;
    m_prevButton->SetEnable(m_page != 1);
    // The same two conditions as in NextPage, so the button is enabled just when a click would do
    // something. Change both together.
    m_nextButton->SetEnable(search.morePages != 0 || std::size_t(m_page) * kRowsPerPage < search.results.size());
    Invalidate();
}

// Clears the old status first, so codes that set no text leave the line blank. Codes that break
// out of the switch share the ending, which stops the searching state and refreshes the buttons.
void UISerachStoreInfoWnd::OnServerAnswer(std::intptr_t code)
{
    SStoreSearchState& search = g_clientState.m_storeSearch;
    m_statusText.clear();
    switch (code) {
    case kStoreNoResult:
        m_page = 1;
        search.results.clear();
        search.morePages = 0;
        SetStatus(kStoreNoStoresText);
        break;
    case kStoreTooMany:
        SetStatus(kStoreTooManyText);
        break;
    case kStoreNoMoreSearch:
        SetStatus(kStoreNoMoreSearchText);
        break;
    case kStoreNotYet:
        // The box runs frames in which the window may go away, so the method returns right after
        // it without touching a member. The same holds for the next case.
        AskPlayer(GetMsgString(kStoreNotYetText), kMsgBoxKindOk, false);
        return;
    case kStoreNoStoreInfo:
        // Takes back the store that OpenStore noted when it sent its request. It is done before
        // the box, while the state is still known to belong to this answer.
        search.selectedStores.fill(-1);
        AskPlayer(GetMsgString(kStoreNoStoreInfoText), kMsgBoxKindOk, false);
        return;
    case kStoreFirstPageCode:
        m_page = 1;
        break;
    default:
        break;
    }
    m_searching = false;
    m_findButton->SetGreyed(false);
    UpdatePageButtons();
}

// Opens the store of the selected row, so a caller has to select the row first. A search kind
// other than 0 asks the player for confirmation before sending.
void UISerachStoreInfoWnd::OpenStore()
{
    const SStoreSearchEntry* chosen = SelectedResult();
    if (!chosen) {
        return;
    }
    // A copy, because the results may be replaced while the question is open, which would leave
    // the pointer dangling. The packet is also filled from this copy.
    const SStoreSearchEntry wanted = *chosen;
    if (g_clientState.m_storeSearch.kind != 0) {
        // Read before the box opens, since the window may no longer exist afterwards. Looking the
        // serial up then tells whether this is still a live window before any member is used.
        const std::uint32_t serial = GetSerial();
        const int answer = AskPlayer(GetMsgString(kStoreOpenStoreQuestion), kMsgBoxKindYesNo, false);
        // The box runs frames: the window may have gone, or new results replaced the row.
        if (answer != kMsgBoxAnswerYes || GetUIHost().FindWindowBySerial(serial) != this) {
            return;
        }
        chosen = SelectedResult();
        // The selection can also move while the box is open, so store, account and item must all
        // match what the player was asked about; otherwise nothing is sent.
        if (!chosen || chosen->storeId != wanted.storeId || chosen->accountId != wanted.accountId
            || chosen->item.GetItemId() != wanted.item.GetItemId()) {
            return;
        }
    }
    SStoreSearchState& search = g_clientState.m_storeSearch;
    search.selectedStores.fill(-1);
    SendWindowTablePacket(kStoreOpenStoreRequest, 14, [&wanted](CPacketWriter& packet) {
        packet.U32(2, wanted.accountId);
        packet.U32(6, wanted.storeId);
        packet.U32(10, std::uint32_t(wanted.item.GetItemId()));
    });
    // Set after the fill with -1 above, which would otherwise wipe it. Only this entry holds an
    // account id; the rest stay at -1.
    search.selectedStores[2] = std::int32_t(wanted.accountId);
}

std::intptr_t UISerachStoreInfoWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        switch (value1) {
        case kCloseButtonId: {
            // The results and store selections live in the client state and would outlast the
            // window, so they are cleared along with it.
            SStoreSearchState& search = g_clientState.m_storeSearch;
            SendWindowTablePacket(kStoreCloseRequest, 2, [](CPacketWriter&) {});
            ForgetStoreMark();
            search.selectedStores.fill(-1);
            search.results.clear();
            GetUIHost().DeleteWindow(kWindowId);
            return 0;
        }
        case kWordMatchBox:
            m_wordMatch = m_wordMatchBox->GetCheck() != 0;
            return 0;
        case kRadioId:
            for (UIRadioBtn* radio : m_radios) {
                radio->Invalidate();
            }
            // Any value but 1 counts as sale, which keeps m_searchType a valid index into the two
            // radios. Both are then told their state, so exactly one is selected.
            m_searchType = value2 == 1 ? 1 : 0;
            for (int n = 0; n < 2; ++n) {
                m_radios[n]->SendMsg(this, kStoreRadioSelectMsg, n == m_searchType ? 1 : 0, 0, 0, 0);
            }
            return 0;
        case kFindButton:
            Search();
            return 0;
        default:
            break;
        }
        break;
    case kResultMsg:
        if (value1 == 0) {
            // Applies only to an empty list, so a new search started over older results keeps
            // showing them without the searching text.
            if (g_clientState.m_storeSearch.results.empty() && m_searching) {
                SetStatus(kStoreSearchingText);
            }
            UpdatePageButtons();
        } else {
            OnServerAnswer(value2);
        }
        return 0;
    // The page buttons are text buttons and report here rather than through kButtonMsg. The test
    // on m_page keeps the page number from falling below 1; clicks from other ids are swallowed
    // and don't reach the base class.
    case UITextButton::kLeftClickMsg:
        if (value1 == kPrevButton && m_page > 1) {
            m_selectedRow = -1;
            ShowPage(m_page - 1);
        } else if (value1 == kNextButton) {
            NextPage();
        }
        return 0;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}

void UISerachStoreInfoWnd::OnMouseHover(int x, int y)
{
    // Also selects the row under the mouse, which SelectedResult below depends on for the store
    // name.
    const SItemInfo item = GetItemAt(x, y);
    if (item.GetItemId() == 0) {
        UIFrameWnd::OnMouseHover(x, y);
        return;
    }
    // The three columns are open intervals: their borders show no balloon.
    const bool storeColumn = x > 50 && x < 160;
    if ((x > 5 && x < 50) || storeColumn || (x > 160 && x < 330)) {
        std::string text;
        if (storeColumn) {
            if (const SStoreSearchEntry* result = SelectedResult()) {
                text = StoreSearchShownName(result->shopTitle);
            }
            // The store column is the one where a double click opens the store, and the cursor
            // shows this.
            GetUIHost().SetCursorAction(kStoreActionCursor);
        } else {
            text = item.GetFullName();
        }
        if (!text.empty()) {
            // Integer division snaps the balloon to a 32-pixel grid, so it holds still during
            // small mouse moves. A point at (100, 130) gives x = 60 / 32 * 32 + 40 = 72 and y =
            // 113 / 32 * 32 + 1 = 97, which are then turned into screen coordinates.
            int balloonX = (x - 40) / 32 * 32 + 40;
            int balloonY = (y - 17) / 32 * 32 + 1;
            GetGlobalCoor(balloonX, balloonY);
            GetUIHost().ShowBalloonText(text, balloonX, balloonY, CClientState::GetItemNameColor(item), false);
        }
    }
    // The selected row may have changed in GetItemAt, and its highlight is painted only by
    // DrawRows.
    Invalidate();
}

void UISerachStoreInfoWnd::OnRBtnDown(int x, int y)
{
    const SItemInfo item = GetItemAt(x, y);
    // The same item columns as in OnMouseHover, written as closed ranges: 6 to 49 is the icon and
    // 161 to 329 the item name. Keep the two in step.
    if (item.GetItemId() == 0 || !((x >= 6 && x <= 49) || (x >= 161 && x <= 329))) {
        UIFrameWnd::OnRBtnDown(x, y);
        return;
    }
    if (UIWindow* info = GetUIHost().MakeWindow(kItemInfoWnd)) {
        // The message carries the address of a local variable, so it is valid only until this call
        // returns.
        info->SendMsg(this, kShowItemMsg, reinterpret_cast<std::intptr_t>(&item), 0, 0, 0);
    }
}

void UISerachStoreInfoWnd::OnLBtnDblClk(int x, int y)
{
    // Not only a test: it selects the clicked row, and OpenStore takes its store from that
    // selection.
    const SItemInfo item = GetItemAt(x, y);
    if (item.GetItemId() != 0 && x >= 51 && x <= 159) {
        OpenStore();
        return;
    }
    UIFrameWnd::OnLBtnDblClk(x, y);
}

void UISerachStoreInfoWnd::OnDraw()
{
    const bool hasItem = !m_itemEdit->GetText().empty();
    // Worked out afresh on each draw, so it overrides what Search or OnServerAnswer last set: with
    // no item text the button is grey even when no search is running.
    m_findButton->SetGreyed(!hasItem || m_searching);
    for (UIEditCtrl* edit : { m_cardEdit, m_minPriceEdit, m_maxPriceEdit }) {
        edit->SetDisabled(!hasItem);
    }
    const int width = GetWidth();
    const int height = GetHeight();
    DrawBackground(0, width, "");
    DrawTitleBar(true, GetMsgString(kStoreTitleText), 0);
    const struct {
        int x;
        const char* text;
    } captions[] = { { 5, "Type" }, { 98, "Item" }, { 185, "Card" }, { 273, "Dazo" } };
    for (const auto& caption : captions) {
        TextOutWithOutline(caption.x, 20, caption.text, 0, kStoreCaptionColor, kStoreWhite, 0, 11);
    }
    // Falls in the gap between the price edits: the minimum starts at 275 and is 76 wide, ending
    // at 351, and the maximum starts at 364.
    TextOut(353, 38, "~", 0, 0, 12, kStoreBlack);
    char left[96];
    std::snprintf(
        left, sizeof(left), GetMsgString(kStoreSearchesLeftText), int(g_clientState.m_storeSearch.searchesLeft));
    TextOutRightAligned(width - 60, 60, left, 0, 0, 12, kStoreBlack);
    DrawTable();
    if (!m_statusText.empty()) {
        TextOut(5, height - 20, m_statusText, 0, 0, 12, kStoreRed);
    }
    DrawRows();
}

void UISerachStoreInfoWnd::DrawTable()
{
    const int width = GetWidth();
    DrawBox(5, 80, width - 10, 20, kStoreHeaderFill);
    // The height is the 20-pixel header, a 1-pixel rule and 10 rows of 25, 271 in all, so the
    // frame closes just below the last row.
    DrawRoundBoxLine(5, 80, width - 10, kRowsPerPage * kRowHeight + 21, kStoreGrey);
    // Two outlined boxes supply all the vertical column lines, near x = 50, 160, 330 and 360.
    // DrawRows repeats them for each row, and the mouse handlers use the same limits, so a column
    // must be moved in all of these places.
    DrawBoxLine(50, 80, 110, 21, kStoreGrey);
    DrawBoxLine(330, 80, 30, 21, kStoreGrey);
    DrawBox(5, 100, width - 10, 1, kStoreGrey);
    const struct {
        int textId, left, right;
    } headers[] = { { kStoreStoreNameHeader, 50, 160 }, { kStoreItemHeader, 160, 330 }, { kStoreCountHeader, 330, 360 },
        { kStorePriceHeader, 360, 435 } };
    for (const auto& header : headers) {
        TextOutCentered(header.left, 85, GetMsgString(header.textId), header.right - header.left, 0, 12, kStoreBlack);
    }
}

void UISerachStoreInfoWnd::DrawRows()
{
    const std::vector<SStoreSearchEntry>& results = g_clientState.m_storeSearch.results;
    // Leaves when the page starts at or past the end of the list, for example page 2 with 10
    // results. The page label is skipped as well in that case.
    if (m_page < 1 || std::size_t(m_page) * kRowsPerPage - kRowsPerPage >= results.size()) {
        return;
    }
    const int width = GetWidth();
    const std::size_t first = std::size_t(m_page - 1) * kRowsPerPage;
    // Stops at the end of the list on a partly filled page: 23 results leave rows 0 to 2 on page
    // 3.
    for (int row = 0; row < kRowsPerPage && first + std::size_t(row) < results.size(); ++row) {
        const SStoreSearchEntry& result = results[first + std::size_t(row)];
        const int y = kRowsTop + row * kRowHeight;
        if (row == m_selectedRow) {
            DrawBox(5, y, width - 10, kRowHeight, kStoreSelectedFill);
        }
        DrawBoxLine(50, y, 110, kRowHeight + 1, kStoreGrey);
        DrawBoxLine(330, y, 30, kRowHeight + 1, kStoreGrey);
        // The last row needs no rule of its own, since the table's frame already closes it at the
        // bottom.
        if (row != kRowsPerPage - 1) {
            DrawBox(5, y + kRowHeight, width - 10, 1, kStoreGrey);
        }
        DrawItemIcon(13, y, &result.item, false);
        // The text limits keep names inside their columns: 55 + 100 = 155 stays left of 160, and
        // 165 + 160 = 325 left of 330.
        TextOut(55, y + 7, GetShortenedText(100, StoreSearchShownName(result.shopTitle), 0, 12, false), 0, 0, 12,
            kStoreBlack);
        TextOut(165, y + 7, GetShortenedText(160, result.item.GetFullName(), 0, 12, false), 0, 0, 12, kStoreBlack);
        TextOutCentered(330, y + 7, std::to_string(result.count), 30, 0, 12, kStoreBlack);
        const std::string price = FormatNumberWithCommas(result.price) + " Z";
        // Right-aligned by hand: the measured width is subtracted from 435, the right end of the
        // price header. The width is taken from the finished text, including commas and the " Z".
        DrawMoneyText(result.price, price, 435 - GetTextWidth(price, -1, 0, 12), y + 7);
    }
    TextOutCentered(0, GetHeight() - 20, StoreSearchPageLabel(m_page), width, 0, 12, kStoreBlack);
}
