/*
 * Runs two scrolling list pages, the expelled members and the guild ranking, and the page where
 * the notice is edited and sent. The lists are read from g_GuildInfo at each draw; a list page
 * itself keeps just its first shown row and the selected entry index. Wheel and scroll messages
 * end in ScrollTo, which limits the move through UpdateScroll and answers the distance really
 * moved. Row texts are children made once in OnCreate; a draw parks them and moves back those that
 * have an entry. The notice page fills its edits at creation, and SendNotice checks both texts
 * before passing them on.
 */
#include "windows/social/uiguildlistpages.h"

#include "gamedata/guildinfo.h"
#include "gamedata/mannerwords.h"
#include "gamedata/msgstringtable.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uistatictext.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/text/uieditctrl3.h"
#include "ui/text/uieditctrlvarid.h"
#include "ui/uihost.h"
#include "ui/window/skinmgr.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <cstdio>

class UIGuildNoticeWnd::lcBodyEdit final : public UIEditCtrl3 {
public:
    void OnDraw() override
    {
        UIEditCtrl3::OnDraw();
        if (m_parent) {
            m_parent->Invalidate();
        }
    }
};

namespace {

constexpr int kBanishedKind = 4;
constexpr int kRankingKind = 5;
constexpr int kNoticeModeMsg = 118;
constexpr int kForbiddenWordMsg = 14;
// The first row is the grid top plus one header line, 46 + 19 = 65, and its text sits 3 pixels
// lower. A change to one of these three needs the others changed too.
constexpr int kListFirstRowY = 65;
constexpr int kListTextY = 68;
constexpr int kListGridTop = 46;
constexpr int kMaxReasonBytes = 259;

// Each column starts one pixel after the previous one ends: 5 + 82 + 1 = 88 here, and 5 + 151 + 1
// = 157 for the ranking.
constexpr std::array<int, 2> kBanishedWidths { 82, 292 };
constexpr std::array<int, 2> kBanishedX { 5, 88 };
constexpr std::array<int, 2> kBanishedHeaders { 407, 462 };
constexpr std::array<int, 4> kRankingWidths { 151, 82, 70, 70 };
constexpr std::array<int, 4> kRankingX { 5, 157, 240, 311 };
constexpr std::array<int, 4> kRankingHeaders { 517, 518, 519, 520 };

template <std::size_t N>
void MakeRowTexts(UIWindow& page, std::array<UIStaticText*, N>& texts, int width)
{
    for (UIStaticText*& text : texts) {
        text = new UIStaticText;
        text->Create(width, 15);
        // Starts outside the page, so a text without an entry shows nothing before the first draw.
        text->Move(-200, -200);
        page.AddChild(text);
    }
}

} // namespace

UIGuildListPage::UIGuildListPage(int visibleRows)
    : m_visibleRows(visibleRows)
{
}

void UIGuildListPage::MakeScrollBar(int x, int y, int length)
{
    m_scrollBar = new UIScrollBar;
    m_scrollBar->Setup(x, y, UIScrollBar::kVertical, length);
    AddChild(m_scrollBar);
}

// Rounds a part-filled row up, then takes off the rows in sight: 30 entries in one column with 11
// visible rows give 19. A list that fits gives 0.
int UIGuildListPage::GetLargestPosition() const
{
    const int rows = (EntryCount() + m_columns - 1) / m_columns;
    return std::max(0, rows - m_visibleRows);
}

// Must run after the entry count changes. It pulls m_firstRow back into range when the list has
// shrunk, and returns to row 0 when everything fits. The range is set before the position, so the
// bar gets a position that belongs to its new range.
void UIGuildListPage::UpdateScroll()
{
    const int rows = (EntryCount() + m_columns - 1) / m_columns;
    const int largest = GetLargestPosition();
    m_canScroll = largest > 0;
    if (!m_scrollBar) {
        return;
    }
    if (m_canScroll) {
        m_scrollBar->SetRange(largest, m_visibleRows, rows);
        m_firstRow = std::clamp(m_firstRow, 0, largest);
        m_scrollBar->SetPos(m_firstRow);
    } else {
        m_firstRow = 0;
        m_scrollBar->SetRange(0, m_visibleRows, rows);
    }
    m_scrollBar->Invalidate();
}

// The answer is the move after clamping, not the one asked for: from row 18 with a largest
// position of 19, a step of 3 asks for 21, stops at 19 and returns 1.
std::intptr_t UIGuildListPage::ScrollTo(int firstRow)
{
    const int before = m_firstRow;
    if (firstRow != before) {
        m_firstRow = firstRow;
        UpdateScroll();
        Invalidate();
    }
    return m_firstRow - before;
}

void UIGuildListPage::OnLBtnDown(int x, int y)
{
    UIGuildWnd::OnLBtnDown(x, y);
    const int before = m_selected;
    m_selected = -1;
    if (x >= 4 && x <= m_width - 14 && y >= kListFirstRowY && y <= kListGridTop + kRowHeight * (m_visibleRows + 1) - 1) {
        // A click at y 110 is row (110 - 65) / 19 = 2, and with first row 5 that is entry 7.
        // Clicks outside the rows, or on a row past the last entry, leave the selection at -1.
        const int entry = (m_firstRow + (y - kListFirstRowY) / kRowHeight) * m_columns;
        if (entry < EntryCount()) {
            m_selected = entry;
        }
    }
    if (m_selected != before) {
        Invalidate();
    }
}

void UIGuildListPage::DrawListGrid(std::span<const int> x, std::span<const int> widths, std::span<const int> headers,
    int lines)
{
    for (int line = 0; line < lines; ++line) {
        for (std::size_t column = 0; column < widths.size(); ++column) {
            DrawBox(x[column], kListGridTop + kRowHeight * line, widths[column], 18, GetColorChipColor(2, 2));
        }
    }
    for (std::size_t column = 0; column < headers.size(); ++column) {
        TextOut(x[column] + 3, 49, GetMsgString(headers[column]), 0, 0, 12, 0);
    }
}

// Must be called before the row's own TextOut calls, or the bar would cover them. A selection of
// -1 matches no row.
void UIGuildListPage::DrawSelectionBar(int row)
{
    if (m_firstRow * m_columns + row == m_selected) {
        DrawBox(5, kRowHeight * row + kListFirstRowY, m_width - 24, 18, GetColorChipColor(6, 2));
    }
}

void UIGuildListPage::OnWheel(int delta)
{
    if (!m_canScroll) {
        return;
    }
    // A page with fewer than four rows moves one row less than it shows, so a row stays in sight
    // as a landmark.
    const int step = m_visibleRows < 4 ? m_visibleRows - 1 : 3;
    SendMsg(this, kScrollMsg, delta < 0 ? step : -step, 0, 0, 0);
}

std::intptr_t UIGuildListPage::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kRefreshMsg:
        InvalidateAll();
        UpdateScroll();
        return 0;
    case kButtonMsg:
        if (value1 == kCloseButtonId) {
            GetUIHost().DeleteWindow(kGuildWindowId);
        }
        return 0;
    case kScrollMsg:
        return ScrollTo(m_firstRow + int(value1));
    case kPageUpMsg:
        // Paging keeps one row from the old view: with 11 rows, page down from row 0 goes to row
        // 10, the last row shown before.
        return ScrollTo(m_firstRow - m_visibleRows + 1);
    case kPageDownMsg:
        return ScrollTo(m_firstRow + m_visibleRows - 1);
    default:
        return UIGuildWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

UIGuildBanishedMemberWnd::UIGuildBanishedMemberWnd()
    : UIGuildListPage(kRows)
{
}

int UIGuildBanishedMemberWnd::EntryCount() const
{
    return int(g_GuildInfo.m_expelled.size());
}

void UIGuildBanishedMemberWnd::OnCreate(int width, int height)
{
    MakeTabTexts();
    RequestGuildData({ kBanishedKind });
    MakeScrollBar(width - 15, 63, height - 87);
    MakeRowTexts(*this, m_nameTexts, 78);
    MakeRowTexts(*this, m_reasonTexts, 288);
    // Needs the bar made above. It fits the entries already held; a list that arrives later is
    // fitted by the refresh message.
    UpdateScroll();
}

void UIGuildBanishedMemberWnd::OnDraw()
{
    UIGuildWnd::OnDraw();
    for (std::size_t row = 0; row < kRows; ++row) {
        Park(m_nameTexts[row]);
        Park(m_reasonTexts[row]);
    }
    DrawBox(4, 45, m_width - 22, m_height - 88, GetColorChipColor(14, 6));
    DrawListGrid(kBanishedX, kBanishedWidths, kBanishedHeaders, kRows + 1);
    auto entry = FirstShown(g_GuildInfo.m_expelled);
    for (int row = 0; row < kRows && entry != g_GuildInfo.m_expelled.end(); ++row, ++entry) {
        DrawSelectionBar(row);
        UIStaticText* name = m_nameTexts[std::size_t(row)];
        name->SetTextEllipsis(StripNamelessTag(entry->name));
        name->Move(8, kRowHeight * row + kListTextY);
        // A copy, so filtering leaves the stored reason as it was. It is cut first, and the word
        // check then sees just the part that is kept.
        std::string reason = entry->reason.substr(0, kMaxReasonBytes);
        if (HasMannerWord(reason)) {
            FilterMannerWords(reason);
        }
        UIStaticText* reasonText = m_reasonTexts[std::size_t(row)];
        reasonText->SetTextEllipsis(reason);
        reasonText->Move(91, kRowHeight * row + kListTextY);
    }
}

UIGuildTotalInfoWnd::UIGuildTotalInfoWnd()
    : UIGuildListPage(kRows)
{
}

int UIGuildTotalInfoWnd::EntryCount() const
{
    return int(g_GuildInfo.m_ranking.size());
}

void UIGuildTotalInfoWnd::OnCreate(int width, int height)
{
    MakeTabTexts();
    RequestGuildData({ kRankingKind });
    MakeScrollBar(width - 15, 63, height - 87);
    MakeRowTexts(*this, m_nameTexts, 78);
    UpdateScroll();
}

void UIGuildTotalInfoWnd::OnDraw()
{
    UIGuildWnd::OnDraw();
    for (UIStaticText* text : m_nameTexts) {
        Park(text);
    }
    DrawBox(4, 45, m_width - 22, m_height - 69, GetColorChipColor(14, 6));
    DrawListGrid(kRankingX, kRankingWidths, kRankingHeaders, kRows);
    auto entry = FirstShown(g_GuildInfo.m_ranking);
    char text[64];
    for (int row = 0; row < kRows && entry != g_GuildInfo.m_ranking.end(); ++row, ++entry) {
        const int y = kRowHeight * row + kListTextY;
        DrawSelectionBar(row);
        UIStaticText* name = m_nameTexts[std::size_t(row)];
        name->SetTextEllipsis(entry->guildName);
        name->Move(8, y);
        std::snprintf(text, sizeof(text), "%d", entry->level);
        TextOut(160, y, text, 0, 0, 12, 0);
        std::snprintf(text, sizeof(text), "%d/%d", entry->memberCount, entry->maxMemberCount);
        TextOut(243, y, text, 0, 0, 12, 0);
        std::snprintf(text, sizeof(text), "%d", entry->rank);
        TextOut(314, y, text, 0, 0, 12, 0);
    }
}

// Defined here because turning an lcBodyEdit pointer into a UIEditCtrl3 pointer needs the full
// class, which the header merely declares.
UIEditCtrl3* UIGuildNoticeWnd::BodyEdit() const
{
    return m_bodyEdit;
}

void UIGuildNoticeWnd::OnCreate(int width, int height)
{
    MakeTabTexts();
    RequestGuildData({});
    m_titleEdit = new UIEditCtrlVarId;
    m_titleEdit->Create(width - 60, 16);
    m_titleEdit->Move(50, 66);
    m_titleEdit->SetMaxLength(kMaxTitleBytes);
    m_titleEdit->SetFillColor(242, 242, 242);
    m_titleEdit->SetId(kTitleEditId);
    AddChild(m_titleEdit);
    GetUIHost().SetFocusEdit(m_titleEdit);
    m_titleEdit->SetText(g_GuildInfo.m_noticeSubject);
    m_bodyEdit = new lcBodyEdit;
    m_bodyEdit->Create(width - 10, 156);
    m_bodyEdit->Move(5, 104);
    m_bodyEdit->SetMaxLength(kMaxBodyBytes);
    m_bodyEdit->SetFillColor(242, 242, 242);
    m_bodyEdit->SetText(g_GuildInfo.m_noticeText);
    AddChild(m_bodyEdit);
    // The button is made for any player but leaves its parked place for the master alone.
    // SendNotice tests m_isMaster again, since the right can change while the page is open.
    m_sendButton = AddStateButton<UIBitmapButton>(
        *this, kSendButtonId, kParked, kParked, PlainABNames("유저인터페이스\\btn_send"));
    if (g_GuildInfo.m_isMaster != 0) {
        m_sendButton->Move(width - 46, height - 24);
    }
}

void UIGuildNoticeWnd::OnDraw()
{
    UIGuildWnd::OnDraw();
    char text[256];
    std::snprintf(text, sizeof(text), "%s:", GetMsgString(515));
    TextOut(5, 67, text, 0, 0, 12, 0);
    TextOut(5, 86, GetMsgString(516), 0, 0, 12, 0);
    std::snprintf(text, sizeof(text), "[%d/%d]", m_bodyEdit ? m_bodyEdit->GetTextLength() : 0, kMaxBodyBytes);
    TextOutRightAligned(m_width - 7, 266, text, 0, 0, 12, 0);
}

// Needs OnCreate to have run, as the edits are used without a null test. The message carries bare
// pointers into `title` and `body`, which end with this call, so a receiver that needs the text
// later must copy it. A refused text stays in the edits for correction.
void UIGuildNoticeWnd::SendNotice()
{
    const std::string title = m_titleEdit->GetText();
    const std::string body = m_bodyEdit->GetText();
    if (HasMannerWord(title) || HasMannerWord(body)) {
        AskPlayer(GetMsgString(kForbiddenWordMsg), kMsgBoxKindOk, false);
        return;
    }
    if (g_GuildInfo.m_isMaster != 0) {
        GetUIHost().SendModeMsg(kNoticeModeMsg, g_GuildInfo.m_guildId, reinterpret_cast<std::intptr_t>(title.c_str()),
            reinterpret_cast<std::intptr_t>(body.c_str()), 0);
    }
    InvalidateAll();
}

std::intptr_t UIGuildNoticeWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        if (value1 == kCloseButtonId) {
            GetUIHost().DeleteWindow(kGuildWindowId);
        } else if (value1 == kSendButtonId) {
            SendNotice();
        }
        return 0;
    case kRefreshMsg:
        // Redraws without refilling the edits, so a refresh does not overwrite a notice being
        // typed.
        InvalidateAll();
        return 0;
    default:
        return UIGuildWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}
