/*
 * Keeps a scrolling list of achievements as fixed-height rows and reports the chosen one to the
 * parent window. SetList turns the achievement map into an ordered id list, and drawing, hit
 * testing and selection then work by index into that list. A screen row becomes a list index by
 * adding m_top, the index of the first row shown. Clicks, pin buttons, the wheel and scroll
 * messages change m_top, the selection or the tracked list, and then ask for a redraw. Create has
 * to run before SetList so that the row height, scroll bar and pin buttons exist.
 */
#include "windows/character/uiachcontrols.h"

#include "state/clientstate.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uinonevisiblebutton.h"
#include "ui/uihost.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kPinSize = 30;
constexpr int kPinInset = 5;
constexpr int kListWheelStep = 3;
constexpr std::uint32_t kTextColor = 0xA55239;
constexpr std::uint32_t kDateColor = 0x635AA5;
constexpr int kCompleted = 1;

bool IsTracked(std::int32_t id)
{
    return std::ranges::any_of(
        g_clientState.m_trackedAchievements, [id](const TrackedAchievement& tracked) { return tracked.id == id; });
}

// Completion is not tested here, so an open achievement with a reward passes too. SetList and
// DrawRow combine the answer with the completed flag themselves.
bool HasRewardToReceive(std::int32_t id, const SAchievementRecord& record)
{
    return g_AchievementMgr && g_AchievementMgr->HasReward(id) && record.progress.rewardReceived == 0;
}

} // namespace

void UIAchListWnd::Create(int width, int height, int rows)
{
    // Both values are held at 1 or more because the height is divided by m_rows here and HitTest
    // divides by m_rowHeight. A height of 350 with 5 rows gives rows of 70.
    m_rows = std::max(rows, 1);
    m_rowHeight = std::max(height / m_rows, 1);
    UIWindow::Create(width, height);
    m_scrollBar = new UIAchScrollBar;
    m_scrollBar->SetupVertical(width - m_scrollBarWidth, 0, height);
    AddChild(m_scrollBar);
    for (int row = 0; row < m_rows; ++row) {
        auto* button = new UINoneVisibleButton;
        button->Create(kPinSize, kPinSize);
        button->Move(kPinInset, row * m_rowHeight + kPinInset);
        // The id is the screen row, not the achievement. The buttons stay put while the list
        // scrolls, and SendMsg adds m_top to find the entry.
        button->SetId(row);
        AddChild(button);
        m_rowButtons.push_back(button);
    }
}

// Mode 0 takes completed and open achievements; mode 1 takes the open ones and just those
// completed ones whose reward is still waiting. Another mode leaves the list empty. Records whose
// completed value is neither 0 nor 1 are left out.
void UIAchListWnd::SetList(const AchievementMap& achievements, int listMode)
{
    m_ids.clear();
    struct SDone {
        std::int32_t time;
        std::int32_t id;
    };
    std::vector<SDone> done;
    std::vector<std::int32_t> open;
    if (listMode == 0 || listMode == 1) {
        for (const auto& [id, info] : achievements) {
            const SAchievementRecord record = g_clientState.GetAchievementInfo(id);
            if (record.progress.completed == kCompleted) {
                if (listMode == 0 || HasRewardToReceive(id, record)) {
                    done.push_back({ record.progress.completionTime, id });
                }
            } else if (record.progress.completed == 0) {
                open.push_back(id);
            }
        }
    }
    // Completed entries run from the earliest completion time to the latest, and equal times keep
    // the map's order. Ids 7 and 9 completed at times 30 and 10 are listed as 9, 7, with the open
    // ones after them.
    std::ranges::stable_sort(done, {}, &SDone::time);
    for (const SDone& entry : done) {
        m_ids.push_back(entry.id);
    }
    m_ids.insert(m_ids.end(), open.begin(), open.end());
    // The map is kept by address, not copied, and OnDraw reads it on each redraw. It must outlive
    // this list or be replaced by another SetList call.
    m_achievements = &achievements;
    m_selection = 0;
    m_top = 0;
    UpdateScroll();
    // This runs for an empty list as well: IdAt(0) is then -1, which tells the parent that nothing
    // is selected.
    SetSel(0);
}

// Gives -1 for an index outside the list, which callers use as the mark for no achievement.
std::int32_t UIAchListWnd::IdAt(int index) const
{
    return index >= 0 && index < int(m_ids.size()) ? m_ids[std::size_t(index)] : -1;
}

// The index counts from the start of the list, not from the first visible row. It is stored
// unchecked, and one outside the list reaches the parent as id -1.
void UIAchListWnd::SetSel(int index)
{
    m_selection = index;
    if (m_parent) {
        m_parent->SendMsg(this, kSelectionMsg, IdAt(index), 0, 0, 0);
    }
    Invalidate();
}

void UIAchListWnd::SelectId(std::int32_t id)
{
    const int count = int(m_ids.size());
    // For an id that is not listed, find returns the end, so the position equals the count and
    // SetSel reports -1.
    const int position = int(std::ranges::find(m_ids, id) - m_ids.begin());
    m_selection = position;
    // Puts the entry at the top unless that would leave blank rows below the last one. With 10
    // entries and 4 rows, position 8 gives a top of 6, position 5 gives 5, and position 2 gives 0.
    m_top = position < m_rows ? 0 : std::min(count - m_rows, position);
    UpdateScroll();
    SetSel(position);
}

// Brings the scroll bar, m_top and the pin buttons back in line after the list or the top changes.
// With 10 entries and 4 rows, 6 are hidden, so m_top may run from 0 to 6.
void UIAchListWnd::UpdateScroll()
{
    if (!m_achievements || !m_scrollBar) {
        return;
    }
    const int count = int(m_ids.size());
    const int hidden = count - m_rows;
    m_scrollable = hidden > 0;
    if (!m_scrollable) {
        m_top = 0;
        m_scrollBar->SetRange(0, m_rows, count);
    } else {
        m_scrollBar->SetRange(hidden, m_rows, count);
        m_top = std::clamp(m_top, 0, hidden);
        m_scrollBar->SetPos(m_top);
    }
    m_scrollBar->Invalidate();
    for (int row = 0; row < int(m_rowButtons.size()); ++row) {
        // Rows beyond the end of the list have no achievement to pin, so their buttons are greyed.
        m_rowButtons[std::size_t(row)]->SetGreyed(m_top + row >= count);
        m_rowButtons[std::size_t(row)]->Invalidate();
    }
}

// Gives the screen row, without m_top. Comparing it with the list size is enough to refuse blank
// rows, because a list shorter than the window is never scrolled.
bool UIAchListWnd::HitTest(int x, int y, int& row) const
{
    if (x < 0 || x > m_width - m_scrollBarWidth || y < 0) {
        return false;
    }
    row = y / m_rowHeight;
    if (row < int(m_ids.size())) {
        return true;
    }
    row = 0;
    return false;
}

void UIAchListWnd::OnDraw()
{
    DrawBitmap(0, 0, GetUIBitmap(AchievementBitmapName("bg_list.bmp")), false);
    if (!m_achievements) {
        return;
    }
    for (int row = 0; row < m_rows; ++row) {
        const std::int32_t id = IdAt(m_top + row);
        const auto found = m_achievements->find(id);
        // IdAt gives -1 past the end; the index test leaves such a row blank whatever keys the map
        // holds.
        if (m_top + row >= int(m_ids.size()) || found == m_achievements->end()) {
            continue;
        }
        DrawRow(row, id, found->second);
    }
}

void UIAchListWnd::DrawRow(int row, std::int32_t id, const ACHIEVE_INFO& info)
{
    const int y = row * m_rowHeight;
    const SAchievementRecord record = g_clientState.GetAchievementInfo(id);
    const bool completed = record.progress.completed == kCompleted;
    const char* background = m_top + row == m_selection ? (completed ? "list_complete_press.bmp" : "list_press.bmp")
                                                        : (completed ? "list_complete_out.bmp" : "list_out.bmp");
    DrawBitmap(0, y, GetUIBitmap(AchievementBitmapName(background)), false);
    DrawBitmap(8, y + 3, GetUIBitmap(AchievementBitmapName("icon_" + info.iconName + ".bmp")), true);
    if (IsTracked(id)) {
        // Drawn after the icon at the same position, so the pin lies on top of it.
        DrawBitmap(8, y + 3, GetUIBitmap(AchievementBitmapName("list_pin.bmp")), true);
    }
    TextOut(53, y + 14, info.name, 0, 0, 12, kTextColor, true);
    char score[16];
    std::snprintf(score, sizeof score, "%3d", info.score);
    TextOutCentered(258, y + 14, score, 40, 0, 12, kTextColor, true);
    TextOut(10, y + 54, info.summaryText, 0, 0, 12, kTextColor);
    if (completed) {
        DrawBitmap(250, y + 5, GetUIBitmap(AchievementBitmapName("badge_complete.bmp")), true);
    }
    if (HasRewardToReceive(id, record)) {
        const char* box = completed ? "list_rewardbox_not_receive.bmp" : "list_rewardbox_default.bmp";
        DrawBitmap(263, y + 49, GetUIBitmap(AchievementBitmapName(box)), true);
    }
    if (completed) {
        char date[32];
        std::snprintf(date, sizeof date, "%4d.%2d.%2d", record.year, record.month, record.day);
        // Centres the date on x 276: a text 60 wide starts at 246.
        const int x = 276 - GetTextWidth(date, 0, 0, 10) / 2;
        TextOutWithOutline(x, y + 55, date, 0, kDateColor, 0xFFFFFF, 0, 10);
    }
}

void UIAchListWnd::OnLBtnDown(int x, int y)
{
    int row = 0;
    if (!HitTest(x, y, row)) {
        return;
    }
    SetSel(row + m_top);
    GetUIHost().SetCapture(this);
}

void UIAchListWnd::OnLBtnUp(int, int)
{
    GetUIHost().ReleaseCapture();
}

void UIAchListWnd::OnWheel(int delta)
{
    if (m_scrollable) {
        // The wheel goes through SendMsg like the scroll bar's messages, so both share the limits
        // set in UpdateScroll. A negative delta sends 3, any other -3.
        SendMsg(this, 7, delta < 0 ? kListWheelStep : -kListWheelStep, 0, 0, 0);
    }
}

// Handles pin clicks and scrolling, and returns how far the list really moved. If a message asks
// to go from 5 to 8 but the last top is 6, the result is 1.
std::intptr_t UIAchListWnd::SendMsg(UIWindow*, int message, std::intptr_t value1, std::intptr_t, std::intptr_t,
    std::intptr_t)
{
    if (message == 6) {
        // value1 is the button's id, that is its screen row. An id of -1 means the row is blank,
        // and nothing is toggled.
        const std::int32_t id = IdAt(int(value1) + m_top);
        if (id != -1 && g_clientState.ToggleTrackedAchievement(id)) {
            if (UIWindow* tracing = GetUIHost().MakeWindow(kTracingWnd)) {
                // The tracing window draws from the same tracked list, so it has to be redrawn
                // after a toggle.
                tracing->Invalidate();
            }
        }
        Invalidate();
        return 0;
    }
    const int before = m_top;
    int moved = before;
    if (!ApplyScrollMsg(message, value1, m_rows, moved)) {
        Invalidate();
        return 0;
    }
    if (moved != before) {
        m_top = moved;
        UpdateScroll();
        Invalidate();
    }
    return m_top - before;
}
