/*
 * Shows a scrolling list of on/off message filters for one chat tab, docked or detached. A tab
 * button message reaches ShowTab, which picks the record by key and set and copies its options
 * into the window. Clicks change that copy and the record together, so there is no separate step
 * to apply them. All scrolling, by wheel, bar or page, passes through SendMsg to ScrollBy, and
 * UpdateScroll then brings the first row back into range.
 */
#include "windows/hud/uibattlemsgoptionwnd.h"

#include "gamedata/msgstringtable.h"
#include "resource/bitmapres.h"
#include "state/clientstate.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uiimage.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "ui/window/skinmgr.h"
#include "windows/hud/chatwndsupport.h"

#include <algorithm>

namespace {

constexpr int kOptionWndTitleMsg = 1289;
constexpr int kOptionWndTabTitleSuffixMsg = 1777;
constexpr int kOptionWndPageUpMsg = 9;
constexpr int kOptionWndPageDownMsg = 10;
// A scroll request larger than the list can never be needed; outside values are cut to it.
constexpr std::intptr_t kOptionWndMaxScrollRows = 1000;
constexpr std::uint32_t kOptionWndWhite = 0xFFFFFF;
constexpr const char* kOptionWndInterfaceFolder = "유저인터페이스\\basic_interface\\";

CBitmapRes* OptionWndBitmap(const char* name)
{
    return GetUIBitmap(std::string(kOptionWndInterfaceFolder) + name);
}

// Tiles of 8 pixels that cover the span.
int OptionWndTilesOf8(int span)
{
    // Rounds up, so a span of 20 takes 3 tiles and the last one may reach past it.
    return span > 0 ? (span + 7) / 8 : 0;
}

} // namespace

UIBattleMsgOptionWnd::UIBattleMsgOptionWnd()
    : m_title(GetMsgString(kOptionWndTitleMsg))
{
    m_labels.reserve(kLabelMsgIds.size());
    for (const int id : kLabelMsgIds) {
        // The position of a label is also the index of its option in m_options and in the record,
        // so the order of the ids matters.
        m_labels.emplace_back(GetMsgString(id));
    }
}

void UIBattleMsgOptionWnd::OnCreate(int width, int height)
{
    m_scrollBar = new UIScrollBar;
    m_scrollBar->Setup(width - 15, 14, UIScrollBar::kVertical, height - 38);
    AddChild(m_scrollBar);
    MakeBaseButton();
    MakeCloseButton("ESC", 0);
    m_allOnBox = MakeCheckBox(kAllOnBox, 70, 12, " all on", 20, height - 16, m_allOn, nullptr);
    // UpdateScroll needs both the scroll bar and this count, so it comes last.
    m_visibleRows = std::max((height - 38) / kRowHeight, 0);
    UpdateScroll();
}

void UIBattleMsgOptionWnd::UpdateScroll()
{
    const int labels = int(m_labels.size());
    // One blank row is counted after the last label. With 20 labels and 8 visible rows the total
    // is 21 and the range 13, so the end position shows labels 13 to 19 and the blank row.
    const int total = labels > 0 ? labels + 1 : 0;
    const int range = std::max(total - m_visibleRows, 0);
    m_scrollable = range > 0;
    if (m_scrollable) {
        m_scrollBar->SetRange(range, m_visibleRows, total);
        // ScrollBy adds its rows unchecked and relies on this clamp.
        m_firstRow = std::clamp(m_firstRow, 0, range);
        m_scrollBar->SetPos(m_firstRow);
    } else {
        m_firstRow = 0;
        m_scrollBar->SetRange(0, m_visibleRows, total);
    }
    m_scrollBar->Invalidate();
}

// Returns the label index rather than the row on screen, or -1 outside the list and on the blank
// row at its end.
int UIBattleMsgOptionWnd::HitTestOption(int x, int y) const
{
    if (x < 0 || x >= GetWidth() || y < kRowsTop || y >= kRowsTop + kRowHeight * m_visibleRows) {
        return -1;
    }
    const int label = m_firstRow + (y - kRowsTop) / kRowHeight;
    return label < int(m_labels.size()) ? label : -1;
}

void UIBattleMsgOptionWnd::OnDraw()
{
    const int width = GetWidth();
    const int height = GetHeight();
    const int titleHeight = DrawTitleBar(true, m_title, 0);
    DrawBackground(titleHeight, 0, "");
    CBitmapRes* left = OptionWndBitmap("itemwin_left.bmp");
    CBitmapRes* right = OptionWndBitmap("itemwin_right.bmp");
    for (int i = 0; i < OptionWndTilesOf8(height - 42); ++i) {
        DrawBitmap(0, 19 + 8 * i, left, false);
    }
    // Without the bitmap its width counts as 0.
    const int rightX = width - (right ? right->Width() : 0);
    for (int i = 0; i < OptionWndTilesOf8(height - 38); ++i) {
        DrawBitmap(rightX, 17 + 8 * i, right, false);
    }
    DrawBox(18, 17, 1, height - 21, GetColorChipColor(14, 6));
    DrawButtonBar(0, width, 1);

    CBitmapRes* on = OptionWndBitmap("grp_online.bmp");
    CBitmapRes* off = OptionWndBitmap("grp_offline.bmp");
    const int last = std::min(m_firstRow + m_visibleRows, int(m_labels.size()));
    int y = 22;
    for (int label = m_firstRow; label < last; ++label, y += kRowHeight) {
        if (label == m_hoverRow) {
            // The white box drawn over this one is a pixel smaller on every side, which leaves a
            // one-pixel frame around the hovered row.
            DrawBox(25, y - 3, width - 40, kRowHeight, GetColorChipColor(6, 2));
            DrawBox(26, y - 2, width - 42, kRowHeight - 2, kOptionWndWhite);
        }
        TextOut(50, y, m_labels[std::size_t(label)], 0, 0, 12, 0);
        DrawBitmap(27, y, m_options[std::size_t(label)] ? on : off, true);
    }
}

void UIBattleMsgOptionWnd::OnMouseHover(int x, int y)
{
    const int row = HitTestOption(x, y);
    // Redraws only when the row changes, not at each mouse move.
    if (row != m_hoverRow) {
        m_hoverRow = row;
        Invalidate();
    }
}

void UIBattleMsgOptionWnd::OnLBtnDown(int x, int y)
{
    if (y < kRowsTop) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    // Scrolling moves the labels without updating m_hoverRow, so the row is determined again
    // before it is toggled.
    OnMouseHover(x, y);
    if (m_hoverRow >= 0) {
        ToggleOption(m_hoverRow);
    }
}

// Above the rows a double click counts as a plain press. On the rows it does nothing, so it does
// not toggle the option a second time.
void UIBattleMsgOptionWnd::OnLBtnDblClk(int x, int y)
{
    if (y < kRowsTop) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
}

void UIBattleMsgOptionWnd::OnWheel(int delta)
{
    if (!m_scrollable) {
        return;
    }
    // Three rows per notch, or one less than the visible rows in a short list: 3 visible rows give
    // 2, so one row stays in view.
    const int step = m_visibleRows < 4 ? m_visibleRows - 1 : 3;
    SendMsg(this, kScrollMsg, delta < 0 ? step : -step, 0, 0, 0);
}

// Looked up anew at each use instead of keeping a pointer, because records are erased and
// renumbered while this window is open. Null if the key has no record.
SSubChatWndSetting* UIBattleMsgOptionWnd::FindRecord() const
{
    return FindChatRecord(
        m_mainSet ? g_clientState.m_subChatTabSettings : g_clientState.m_subChatWndSettings, m_tabKey);
}

void UIBattleMsgOptionWnd::UpdateAllOn()
{
    m_allOn = std::all_of(m_options.begin(), m_options.end(), [](bool on) { return on; });
    if (m_allOnBox) {
        // The box only follows the options here. A kAllOnBox message would run SetAll and
        // overwrite them.
        m_allOnBox->SetCheckQuiet(m_allOn ? 1 : 0);
        m_allOnBox->Invalidate();
    }
}

void UIBattleMsgOptionWnd::ToggleOption(int option)
{
    bool& shown = m_options[std::size_t(option)];
    shown = !shown;
    // Without a record only the window's own copy changes.
    if (SSubChatWndSetting* record = FindRecord()) {
        record->options[std::size_t(option)] = shown;
    }
    UpdateAllOn();
    Invalidate();
}

// Leaves the check box alone, as it is the box's own message that leads here.
void UIBattleMsgOptionWnd::SetAll(bool on)
{
    m_allOn = on;
    m_options.fill(on);
    if (SSubChatWndSetting* record = FindRecord()) {
        record->options.fill(on);
    }
    Invalidate();
}

void UIBattleMsgOptionWnd::ShowTab(int key, bool mainSet, int mode)
{
    const bool sameSet = mainSet == m_mainSet;
    // Asking again for the tab already shown closes the window, unless the message says that the
    // tab changed. Nothing of this window is touched after DeleteWindow.
    if (key == m_tabKey && sameSet && mode != kTabChanged) {
        GetUIHost().DeleteWindow(kWindowId);
        return;
    }
    if (mode == kTabRemoved) {
        // The removal renumbered the set's records: the shown key may now name another tab,
        // which a click would then edit.
        if (sameSet) {
            // A removal in the other set leaves this window's key valid, so it stays open then.
            GetUIHost().DeleteWindow(kWindowId);
        }
        return;
    }
    m_tabKey = key;
    m_mainSet = mainSet;
    if (const SSubChatWndSetting* record = FindRecord(); record && !record->tabName.empty()) {
        m_options = record->options;
        UpdateAllOn();
        m_title = record->tabName + GetMsgString(kOptionWndTabTitleSuffixMsg);
        Invalidate();
    }
    UpdateScroll();
}

std::intptr_t UIBattleMsgOptionWnd::ScrollBy(std::intptr_t rows)
{
    const int old = m_firstRow;
    // Limiting the value before the cast keeps a large request from being cut to a wrong int or
    // overflowing the sum.
    m_firstRow += int(std::clamp(rows, -kOptionWndMaxScrollRows, kOptionWndMaxScrollRows));
    if (m_firstRow != old) {
        UpdateScroll();
        Invalidate();
    }
    // Returns the rows really moved: from row 10 with a range of 13, a request for 5 is clamped to
    // 13 and gives 3.
    return m_firstRow - old;
}

std::intptr_t UIBattleMsgOptionWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        if (value1 == kTabButton) {
            // The values carry the key, the set (non-zero for docked tabs) and the mode.
            ShowTab(int(value2), value3 != 0, int(value4));
        } else if (value1 == kAllOnBox) {
            SetAll(value2 != 0);
        } else if (value1 == kCloseButtonId) {
            GetUIHost().DeleteWindow(kWindowId);
        }
        return 0;
    case kScrollMsg:
        return ScrollBy(value1);
    case kOptionWndPageUpMsg:
        // A page is one row less than the visible ones, so with 8 rows it moves 7 and one row
        // stays in view.
        return ScrollBy(1 - m_visibleRows);
    case kOptionWndPageDownMsg:
        return ScrollBy(m_visibleRows - 1);
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}
