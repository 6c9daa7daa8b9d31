/*
 * Shows a guild's positions in a scrolling grid and, for the master, collects edits to them until
 * OK hands them over. CopyPositions fills a local copy from g_GuildInfo, and OnDraw lays that copy
 * over a fixed set of row controls, so a control stands for whichever position is scrolled under
 * it. Control reports come in through SendMsg to ChangeRow, which changes the copy and notes the
 * whole position in m_pending; PressOk moves those notes to g_GuildInfo and signals the mode.
 * Because a row maps to a position through the first visible row, a focused edit has to report
 * before that row changes.
 */
#include "windows/social/uiguildpositionmanagewnd.h"

#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "nlib/leadingint.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uistatictext.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/text/uieditctrlvarid.h"
#include "ui/uihost.h"
#include "ui/window/skinmgr.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kPositionSendPositionsModeMsg = 104;
constexpr int kPositionPositionsKind = 2;
constexpr int kPositionTaxWarningMsg = 3486;

constexpr std::array<int, 6> kPositionColumnWidths { 50, 100, 60, 60, 60, 60 };
constexpr std::array<int, 6> kPositionHeaderMsgs { 510, 511, 512, 513, 2499, 514 };
// Each x is its column's left edge plus 3. The columns start at 5 and are one pixel apart, so the
// fourth value of kPositionColumnWidths begins at 5 + 51 + 101 + 61 = 218 and its box sits at 221.
// A changed column width means changing these, kPositionTaxX and the 59 used for names in OnDraw.
constexpr std::array<int, 3> kPositionRightX { 160, 221, 282 };
constexpr int kPositionTaxX = 343;
constexpr int kPositionFirstRowY = 68;
constexpr int kPositionGridTop = 46;
// One header line plus the kRows list rows; the first list row therefore starts at 46 + 19 = 65,
// which is kPositionListTop.
constexpr int kPositionGridLines = 12;
constexpr int kPositionListTop = 65;

constexpr const char* kPositionCheckedImage = "유저인터페이스\\checkbox_1.bmp";
constexpr const char* kPositionUncheckedImage = "유저인터페이스\\checkbox_0.bmp";

// Returns a reference, so ChangeRow can write through it. 0 is invite, 1 is expel and any other
// value is storage, the same order in which OnDraw lists the rights.
int& RightOf(SGuildPositionInfo& position, int right)
{
    return right == 0 ? position.inviteRight : (right == 1 ? position.expelRight : position.storageRight);
}

} // namespace

void UIGuildPositionManageWnd::OnCreate(int width, int height)
{
    MakeTabTexts();
    // Copied before the request goes out, so the page starts with what the record already holds; a
    // later kRefreshMsg copies again.
    CopyPositions();
    RequestGuildData({ kPositionPositionsKind });
    auto* scrollBar = new UIScrollBar;
    scrollBar->Setup(width - 15, 41, UIScrollBar::kVertical, height - 70);
    AddChild(scrollBar);
    m_rows.SetBar(scrollBar);
    // Controls are made per visible row, not per position, and start parked; OnDraw fills and
    // places them. Just one kind is made, edits and boxes for the master or plain texts for
    // others, and the arrays of the other kind keep their null entries.
    for (int row = 0; row < kRows; ++row) {
        if (g_GuildInfo.m_isMaster != 0) {
            for (int right = 0; right < 3; ++right) {
                UICheckBox* box = MakeCheckBoxEx(
                    kRightBoxId, 13, 13, nullptr, kParked, kParked, false, nullptr, 12, 0, kPositionCheckedImage, kPositionUncheckedImage);
                m_rightBoxes[std::size_t(row)][std::size_t(right)] = box;
            }
            const auto makeEdit = [this](int id, int editWidth, int limit) {
                auto* edit = new UIEditCtrlVarId;
                edit->Create(editWidth, 16);
                edit->SetId(id);
                edit->SetMaxLength(limit);
                edit->SetFillColor(242, 242, 242);
                Park(edit);
                AddChild(edit);
                return edit;
            };
            m_nameEdits[std::size_t(row)] = makeEdit(kNameEditId, 96, 30);
            // Two characters still let 51 to 99 be typed; ChangeRow cuts those down to
            // kMaxTaxRate.
            m_taxEdits[std::size_t(row)] = makeEdit(kTaxEditId, 26, 2);
        } else {
            const auto makeText = [this](int textWidth) {
                auto* text = new UIStaticText;
                text->Create(textWidth, 15);
                Park(text);
                AddChild(text);
                return text;
            };
            m_nameTexts[std::size_t(row)] = makeText(96);
            m_taxTexts[std::size_t(row)] = makeText(50);
        }
    }
    MakeOkButton();
    PlaceOkButton(!m_pending.empty());
    UpdateScrollBar();
}

void UIGuildPositionManageWnd::CopyPositions()
{
    m_positions.assign(g_GuildInfo.m_positions.begin(), g_GuildInfo.m_positions.end());
}

void UIGuildPositionManageWnd::UpdateScrollBar()
{
    // Rounds up, so a last row that is only partly filled still counts; with one position per row
    // the total is simply the number of positions.
    const int total = (int(m_positions.size()) + m_positionsPerRow - 1) / m_positionsPerRow;
    m_rows.Fit(total, kRows);
}

bool UIGuildPositionManageWnd::IsOwnEdit(const UIWindow* window) const
{
    // The null test matters: for a non-master the edit arrays hold nulls, and having no focused
    // edit would otherwise match one of them.
    return window
        && (std::find(m_nameEdits.begin(), m_nameEdits.end(), window) != m_nameEdits.end()
            || std::find(m_taxEdits.begin(), m_taxEdits.end(), window) != m_taxEdits.end());
}

void UIGuildPositionManageWnd::CommitFocusedEdit()
{
    UIHost& host = GetUIHost();
    // Dropping the focus makes the edit report through SendMsg to ChangeRow, which calls
    // Invalidate and so comes back here. The flag ends that inner call at once instead of
    // releasing the focus a second time.
    if (m_releasingFocus || !IsOwnEdit(host.GetFocusEdit())) {
        return;
    }
    // The edit reports while it still holds the focus, and the report redraws the page.
    m_releasingFocus = true;
    host.SetFocusEdit(nullptr);
    m_releasingFocus = false;
}

void UIGuildPositionManageWnd::Invalidate()
{
    UIGuildWnd::Invalidate();
    CommitFocusedEdit();
}

std::intptr_t UIGuildPositionManageWnd::ScrollTo(int firstRow)
{
    // Must come before SetFirstRow: ChangeRow adds the first visible row to the control's row, so
    // a value reported after the move would land on another position.
    CommitFocusedEdit();
    const int before = m_rows.FirstRow();
    m_rows.SetFirstRow(firstRow);
    UpdateScrollBar();
    Invalidate();
    // The distance is read back from m_rows, not taken from the argument: going from row 2 to row
    // 5 returns 3, and scrolling up gives a negative number.
    return m_rows.FirstRow() - before;
}

void UIGuildPositionManageWnd::OnProcess()
{
    ProcessOkDelay();
}

int UIGuildPositionManageWnd::RowAt(int x, int y) const
{
    if (x <= 3 || x > m_width - 14 || y < kPositionListTop || y >= kPositionGridTop + kRowHeight * kPositionGridLines) {
        return -1;
    }
    // Gives an index into m_positions, not a screen row. With first row 3 and y = 84 it is 3 + (84
    // - 65) / 19 = 4. The y limit of 46 + 19 * 12 = 274 keeps the quotient at 10 or less.
    const int index = m_rows.FirstRow() * m_positionsPerRow + (y - kPositionListTop) / kRowHeight;
    return index < int(m_positions.size()) ? index : -1;
}

void UIGuildPositionManageWnd::OnLBtnDown(int x, int y)
{
    UIGuildWnd::OnLBtnDown(x, y);
    const int row = RowAt(x, y);
    // A click outside the rows gives -1 and clears the selection. Invalidate is called only on a
    // change, as it also takes the focus from an edit being typed in.
    if (row != m_selected) {
        m_selected = row;
        Invalidate();
    }
}

void UIGuildPositionManageWnd::OnRBtnDown(int x, int y)
{
    const int row = RowAt(x, y);
    if (row != m_selected) {
        m_selected = row;
        Invalidate();
    }
}

void UIGuildPositionManageWnd::OnWheel(int delta)
{
    // Without a target nothing is redrawn, and an edit in use keeps its focus.
    if (const auto firstRow = m_rows.WheelTarget(delta)) {
        ScrollTo(*firstRow);
    }
}

int UIGuildPositionManageWnd::RowOfControl(const UIWindow* sender) const
{
    // A null sender would match the null entries of controls that were not made and be taken for
    // row 0.
    if (!sender) {
        return -1;
    }
    for (int row = 0; row < kRows; ++row) {
        const auto& boxes = m_rightBoxes[std::size_t(row)];
        if (sender == m_nameEdits[std::size_t(row)] || sender == m_taxEdits[std::size_t(row)]
            || std::find(boxes.begin(), boxes.end(), sender) != boxes.end()) {
            return row;
        }
    }
    return -1;
}

void UIGuildPositionManageWnd::ChangeRow(const UIWindow* sender, int button, std::intptr_t state)
{
    const int row = RowOfControl(sender);
    const int index = row < 0 ? -1 : m_rows.FirstRow() * m_positionsPerRow + row;
    // Rows below the end of a short list have controls too, so the index is checked against the
    // copy before use.
    if (index < 0 || index >= int(m_positions.size())) {
        return;
    }
    SGuildPositionInfo& position = m_positions[std::size_t(index)];
    if (button == kRightBoxId) {
        const auto& boxes = m_rightBoxes[std::size_t(row)];
        const int right = int(std::find(boxes.begin(), boxes.end(), sender) - boxes.begin());
        RightOf(position, right) = state != 0 ? 1 : 0;
    } else if (button == kNameEditId) {
        position.title = m_nameEdits[std::size_t(row)]->GetText();
    } else {
        const int typed = ReadLeadingInt(m_taxEdits[std::size_t(row)]->GetText());
        if (typed < 0 || typed > kMaxTaxRate) {
            ShowRedLine(FormatMsg(kPositionTaxWarningMsg, kMaxTaxRate, 0));
        }
        // A rate out of range is warned about and still stored, limited to 0 to 50: typing 75
        // keeps 50.
        position.tributePercent = std::clamp(typed, 0, kMaxTaxRate);
    }
    // The entry is the whole position, not the one changed field, so a new name and a new tax rate
    // for one position end up in a single entry. The old value is not compared, so reporting an
    // unchanged value makes an entry as well.
    m_pending[position.positionId] = position;
    PlaceOkButton(!m_pending.empty());
    Invalidate();
}

void UIGuildPositionManageWnd::PressOk()
{
    if (m_pending.empty()) {
        return;
    }
    // The message carries only zeros, so the changes have to be in g_GuildInfo before it is sent;
    // m_pending can be emptied afterwards because this is a copy.
    g_GuildInfo.m_pendingPositions = m_pending;
    GetUIHost().SendModeMsg(kPositionSendPositionsModeMsg, 0, 0, 0, 0);
    m_pending.clear();
    PlaceOkButton(false);
    DisableOkButton();
    InvalidateAll();
}

std::intptr_t UIGuildPositionManageWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        switch (value1) {
        case kOkButtonId:
            PressOk();
            return 0;
        case kCloseButtonId:
            GetUIHost().DeleteWindow(kGuildWindowId);
            return 0;
        case kRightBoxId:
        case kNameEditId:
        case kTaxEditId:
            ChangeRow(sender, int(value1), value2);
            return 0;
        default:
            return 0;
        }
    case kScrollMsg:
    case kPageUpMsg:
    case kPageDownMsg:
        return ScrollTo(*m_rows.MessageTarget(message, value1));
    case kRefreshMsg:
        CopyPositions();
        InvalidateAll();
        // The refresh leaves m_pending alone, so OK has to stay available while changes still wait
        // in it.
        PlaceOkButton(!m_pending.empty());
        UpdateScrollBar();
        return 0;
    default:
        return UIGuildWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

void UIGuildPositionManageWnd::OnDraw()
{
    UIGuildWnd::OnDraw();
    // Every row control is parked first because the loop below stops at the end of the list;
    // otherwise rows used by an earlier, longer view would keep their controls on the page.
    for (int row = 0; row < kRows; ++row) {
        for (UICheckBox* box : m_rightBoxes[std::size_t(row)]) {
            Park(box);
        }
        Park(m_taxEdits[std::size_t(row)]);
        Park(m_nameEdits[std::size_t(row)]);
        Park(m_taxTexts[std::size_t(row)]);
        Park(m_nameTexts[std::size_t(row)]);
    }
    DrawBox(4, 45, m_width - 22, m_height - 88, GetColorChipColor(14, 6));
    int x = 5;
    for (std::size_t column = 0; column < kPositionColumnWidths.size(); ++column) {
        for (int line = 0; line < kPositionGridLines; ++line) {
            DrawBox(x, kPositionGridTop + kRowHeight * line, kPositionColumnWidths[column], 18, GetColorChipColor(2, 2));
        }
        TextOut(x + 3, 49, GetMsgString(kPositionHeaderMsgs[column]), 0, 0, 12, 0);
        x += kPositionColumnWidths[column] + 1;
    }
    const bool master = g_GuildInfo.m_isMaster != 0;
    char text[64];
    for (int row = 0; row < kRows; ++row) {
        const int index = m_rows.FirstRow() * m_positionsPerRow + row;
        if (index >= int(m_positions.size())) {
            break;
        }
        const SGuildPositionInfo& position = m_positions[std::size_t(index)];
        const int y = kPositionFirstRowY + kRowHeight * row;
        // m_selected is a list index, so the highlight scrolls along with its position.
        if (index == m_selected) {
            DrawBox(5, y - 3, m_width - 24, 18, GetColorChipColor(6, 2));
        }
        std::snprintf(text, sizeof(text), "%d", position.rankOrder);
        TextOut(8, y, text, 0, 0, 12, 0);
        const int rights[] = { position.inviteRight, position.expelRight, position.storageRight };
        if (master) {
            UIEditCtrlVarId* name = m_nameEdits[std::size_t(row)];
            // A focused edit holds text not yet reported to ChangeRow; setting it from the copy
            // would wipe out what is being typed.
            if (!name->IsFocusEdit()) {
                name->SetText(position.title);
            }
            name->Move(59, y - 2);
            for (std::size_t right = 0; right < 3; ++right) {
                UICheckBox* box = m_rightBoxes[std::size_t(row)][right];
                // Set quietly because a report from here would reach ChangeRow and turn mere
                // drawing into a pending change.
                box->SetCheckQuiet(rights[right]);
                box->Move(kPositionRightX[right], y);
            }
            UIEditCtrlVarId* tax = m_taxEdits[std::size_t(row)];
            if (!tax->IsFocusEdit()) {
                std::snprintf(text, sizeof(text), "%d", position.tributePercent);
                tax->SetText(text);
            }
            tax->Move(kPositionTaxX, y - 2);
            TextOut(373, y, "%", 0, 0, 12, 0);
        } else {
            UIStaticText* name = m_nameTexts[std::size_t(row)];
            name->SetTextEllipsis(position.title);
            name->Move(59, y);
            for (std::size_t right = 0; right < 3; ++right) {
                // Non-masters have no check boxes, so the matching picture is drawn directly; any
                // non-zero right shows as checked.
                std::snprintf(text, sizeof(text), "유저인터페이스\\checkbox_%d.bmp", rights[right] != 0 ? 1 : 0);
                DrawBitmap(kPositionRightX[right], y, GetUIBitmap(text), true);
            }
            std::snprintf(text, sizeof(text), "%d %s", position.tributePercent, "%");
            m_taxTexts[std::size_t(row)]->SetTextEllipsis(text);
            m_taxTexts[std::size_t(row)]->Move(kPositionTaxX, y - 2);
        }
    }
}
