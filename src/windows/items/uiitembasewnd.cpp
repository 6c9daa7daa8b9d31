/*
 * Shows a list of items as a grid of slots, scrolls it by rows, resizes it in whole slots and maps
 * a point back to an item. Drawing and both point lookups walk the list through ForEachShownEntry,
 * so slots are numbered alike for all three. Scrolling and resizing rely on UpdateScrollBar to
 * bring the first row back into range, and code that changes m_itemList has to call it too, as
 * LoadFavoriteItems does. The free functions at the end start a drag and settle how many of a
 * stack move.
 */
#include "windows/items/uiitembasewnd.h"

#include "appmode/gamemodeview.h"
#include "appmode/modemsg.h"
#include "mode/game/replaydrop.h"
#include "resource/bitmapres.h"
#include "state/clientstate.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uiresizer.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/uihost.h"
#include "ui/uisupport.h"
#include "ui/window/skinmgr.h"
#include "ui/window/windowreplayrecord.h"

#include <algorithm>

namespace {

constexpr int kGridMsgPageUp = 3;
constexpr int kGridMsgPageDown = 4;
constexpr int kGridMsgScrollBy = 7;
constexpr int kGridMsgTrackAbove = 9;
constexpr int kGridMsgTrackBelow = 10;
constexpr int kGridMsgResize = 14;
constexpr int kGridMsgPerformDrop = 38;
constexpr int kGridMsgCountPurpose = 13;
constexpr int kGridCountWindowId = 15;
constexpr int kGridEdgeStep = 8;
constexpr int kGridScrollBarWidth = 15;

int GridFloor(int value, int by)
{
    return by > 0 ? value / by : 0;
}

// Clamps first, then steps in whole slots from base, rounding toward base because integer division
// truncates. With the width limits 232 to 320 and base 280, a wanted 232 gives -48 / 32 = -1 and
// so 248, 300 stays at 280, and 320 gives 312: 6, 7 or 8 columns.
int GridSnapToSlots(int wanted, int low, int high, int base)
{
    const int clamped = std::clamp(wanted, low, high);
    return base + UIItemBaseWnd::kSlotPitch * ((clamped - base) / UIItemBaseWnd::kSlotPitch);
}

} // namespace

UIItemBaseWnd::UIItemBaseWnd() = default;

void UIItemBaseWnd::OnDropItem(int /*x*/, int /*y*/, SItemDragRecord* /*item*/)
{
    EndDrag();
}

void UIItemBaseWnd::EndDrag()
{
    GetUIHost().SendModeMsg(GMSG_END_DRAG, 0, 0, 0, 0);
}

bool UIItemBaseWnd::IsHiddenEntry(const SItemInfo& item)
{
    return item.m_isDamaged != 0 && CClientState::IsItemId9001To9499(item.ItemIdNumber());
}

int UIItemBaseWnd::GetItemTypeSortRank(int itemType)
{
    switch (itemType) {
    case 0:
    case 1:
    case 2:
        return 0;
    case 18:
        return 1;
    case 4:
    case 11:
    case 12:
    case 13:
    case 14:
        return 2;
    case 5:
    case 8:
    case 9:
    case 15:
        return 3;
    case 10:
    case 16:
    case 17:
    case 19:
        return 4;
    case 6:
        return 5;
    case 3:
    case 7:
        return 6;
    default:
        return 10;
    }
}

void UIItemBaseWnd::ForEachShownEntry(
    const std::function<bool(int listIndex, int slot, const SItemInfo& item)>& visit) const
{
    if (m_columnCount < 1 || m_rowCount < 1) {
        return;
    }
    // The skip counts list positions, hidden entries included, as UpdateScrollBar counts its rows:
    // with 7 columns and first row 2 the walk starts at position 14. The products are widened so
    // that they cannot overflow an int.
    const long long skipped = static_cast<long long>(std::max(m_firstRow, 0)) * m_columnCount;
    const long long slots = static_cast<long long>(m_rowCount) * m_columnCount;
    int slot = 0;
    for (std::size_t i = 0; i < m_itemList.size() && slot < slots; ++i) {
        const SItemInfo& item = m_itemList[i];
        // A hidden entry uses up no slot number, so the next shown item takes its place.
        if (static_cast<long long>(i) < skipped || IsHiddenEntry(item)) {
            continue;
        }
        if (!visit(static_cast<int>(i), slot, item)) {
            return;
        }
        ++slot;
    }
}

void UIItemBaseWnd::OnDraw()
{
    const int width = GetWidth();
    const int height = GetHeight();
    DrawTitleBar(false, "", width);
    if (height == kTitleHeight) {
        return;
    }
    const int body = height - kTitleHeight - kButtonBarHeight;
    DrawGridEdges(body);
    DrawGridButtonBar();
    const int columnsThatFit = GridFloor(width - kGridLeft, kSlotPitch);
    const int rowsThatFit = GridFloor(body, kSlotPitch);
    // The slot backgrounds depend on the window size, not on the number of items, and must be
    // drawn before the icons that lie on them.
    for (int row = 0; row < rowsThatFit; ++row) {
        for (int column = 0; column < columnsThatFit; ++column) {
            DrawItemWinMid(kGridLeft + kSlotPitch * column, kTitleHeight + kSlotPitch * row);
        }
    }
    ForEachShownEntry([&](int, int slot, const SItemInfo& item) {
        // Slot 9 in 7 columns is column 2 of row 1, so x = 40 + 64 + 4 = 108 and y = 17 + 32 + 4 =
        // 53. The column count cannot be zero here, since the walk then visits nothing.
        const int x = kGridLeft + kSlotPitch * (slot % m_columnCount) + kIconInset;
        const int y = kTitleHeight + kSlotPitch * (slot / m_columnCount) + kIconInset;
        if (m_drawCount != 0) {
            DrawItemIconWithCount(x, y, &item, false, false);
        } else {
            DrawItemIcon(x, y, &item, false);
        }
        return true;
    });
}

bool UIItemBaseWnd::IsKeyHeld(int virtualKey)
{
    return IsWindowKeyHeld(virtualKey);
}

std::uint32_t UIItemBaseWnd::ChipColor(int x, int y)
{
    return GetColorChipColor(x, y);
}

void UIItemBaseWnd::DrawGridEdges(int body)
{
    const int width = GetWidth();
    CBitmapRes* left = GetBasicInterfaceBitmap("itemwin_left.bmp");
    CBitmapRes* right = GetBasicInterfaceBitmap("itemwin_right.bmp");
    const int rightWidth = right ? right->Width() : 0;
    for (int step = 0; step < (body + kGridEdgeStep - 1) / kGridEdgeStep; ++step) {
        const int y = kTitleHeight + kGridEdgeStep * step;
        DrawBitmap(0, y, left, false);
        DrawBitmap(width - rightWidth, y, right, false);
    }
    const std::uint32_t fill = ChipColor(2, 2);
    // At width 280 the side box is 220 % 32 = 28 pixels wide, from x 20 to 48, and OnDraw later
    // puts the first slot column over it from x 40. At a snapped height body % 32 is 0, so the
    // lower box is empty.
    DrawBox(20, kTitleHeight, (width - 60) % kSlotPitch, body, fill);
    DrawBox(20, kTitleHeight + kSlotPitch * GridFloor(body, kSlotPitch), width - 24, body % kSlotPitch, fill);
}

void UIItemBaseWnd::DrawGridButtonBar()
{
    DrawButtonBar(m_altButtonBar ? 2 : 0, GetWidth(), 1);
}

void UIItemBaseWnd::OnWheel(int delta)
{
    if (m_scrollable == 0) {
        return;
    }
    // Up to three visible rows move by one less than the view, so a row of the old view remains: 2
    // rows move 1, 3 rows move 2. Taller grids move 3, and a negative delta goes toward later
    // entries.
    const int step = m_rowCount <= 3 ? m_rowCount - 1 : 3;
    SendMsg(m_scrollBar, kGridMsgScrollBy, delta < 0 ? step : -step, 0, 0, 0);
}

std::intptr_t UIItemBaseWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kGridMsgPageUp:
    case kGridMsgPageDown:
        if (m_scrollable != 0) {
            SendMsg(m_scrollBar, kGridMsgScrollBy, message == kGridMsgPageUp ? -m_rowCount : m_rowCount, 0, 0, 0);
        }
        return 0;
    case 6:
    case 23:
        return 0;
    case kGridMsgScrollBy:
        return ScrollTo(m_firstRow + static_cast<int>(value1));
    case kGridMsgTrackAbove:
        // One row of the old view stays visible: with 4 rows shown from row 10 this goes to row 7,
        // and the message below goes to row 13, before clamping.
        return ScrollTo(m_firstRow - m_rowCount + 1);
    case kGridMsgTrackBelow:
        return ScrollTo(m_firstRow + m_rowCount - 1);
    case kGridMsgResize:
        if (value1 == kCornerGrip) {
            // Heights snap from 17 + 21 = 38 in the same way: 102 gives 2 rows, and 240 gives 38 +
            // 6 * 32 = 230.
            ApplySlotSize(GridSnapToSlots(static_cast<int>(value2), 232, 320, 280),
                GridSnapToSlots(static_cast<int>(value3), 102, 240, kTitleHeight + kButtonBarHeight));
        }
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

int UIItemBaseWnd::ScrollTo(int firstRow)
{
    const int old = m_firstRow;
    if (firstRow == old) {
        return 0;
    }
    // The wanted row is stored unchecked and UpdateScrollBar clamps it, so the answer is the
    // change that really happened. From row 3, asking for row 9 when the last possible start is 5
    // answers 2.
    m_firstRow = firstRow;
    UpdateScrollBar();
    Invalidate();
    return m_firstRow - old;
}

void UIItemBaseWnd::ApplySlotSize(int width, int height)
{
    if (width != GetWidth() || height != GetHeight()) {
        // The resize comes first because PlaceGripAndScrollBar reads the new size, and both counts
        // must be set before UpdateScrollBar uses them. A size of 280 by 230 gives 7 columns and 6
        // rows.
        Resize(width, height);
        m_columnCount = (width - kGridLeft) / kSlotPitch;
        m_rowCount = (height - kTitleHeight - kButtonBarHeight) / kSlotPitch;
        PlaceGripAndScrollBar();
        UpdateScrollBar();
    }
    if (g_WindowMgr) {
        g_WindowMgr->UpdateSnapRect(this);
    }
}

void UIItemBaseWnd::PlaceGripAndScrollBar()
{
    const int width = GetWidth();
    const int height = GetHeight();
    if (m_resizer) {
        m_resizer->Move(width - 15, height - 15);
    }
    if (m_scrollBar) {
        m_scrollBar->Move(width - kGridScrollBarWidth, kTitleHeight);
        m_scrollBar->Resize(m_scrollBar->GetWidth(), height - kTitleHeight - kButtonBarHeight);
    }
}

void UIItemBaseWnd::UpdateScrollBar()
{
    if (!m_scrollBar) {
        return;
    }
    const int entries = static_cast<int>(m_itemList.size());
    // A partly filled row counts as a whole one: 15 entries in 7 columns make 3 rows, and with 2
    // rows visible the range is 1.
    const int totalRows = m_columnCount < 1 ? 0 : (entries + m_columnCount - 1) / m_columnCount;
    const int range = std::max(0, totalRows - m_rowCount);
    m_scrollable = range != 0 ? 1 : 0;
    if (m_scrollable != 0) {
        m_scrollBar->SetRange(range, m_rowCount, totalRows);
        m_firstRow = std::clamp(m_firstRow, 0, totalRows - m_rowCount);
        m_scrollBar->SetPos(m_firstRow);
    } else {
        // Everything fits, so the view returns to the top; a first row kept from a longer list
        // would make the walk skip entries.
        m_firstRow = 0;
        m_scrollBar->SetRange(0, m_rowCount, totalRows);
    }
    m_scrollBar->Invalidate();
}

SItemInfo UIItemBaseWnd::GetItemAt(int x, int y) const
{
    SItemInfo found;
    if (x < kGridLeft || x >= GetWidth() - 20 || y < kTitleHeight || y >= kSlotPitch * m_rowCount + kTitleHeight) {
        return found;
    }
    const int column = (x - kGridLeft) / kSlotPitch;
    const int row = (y - kTitleHeight) / kSlotPitch;
    if (column > m_columnCount - 1) {
        return found;
    }
    // The point (110, 60) lies in column 70 / 32 = 2 and row 43 / 32 = 1, which in 7 columns is
    // slot 9, counted from the first visible row.
    const int wanted = column + row * m_columnCount;
    ForEachShownEntry([&](int, int slot, const SItemInfo& item) {
        if (slot != wanted) {
            return true;
        }
        found = item;
        return false;
    });
    return found;
}

int UIItemBaseWnd::GetListIndexAt(int x, int y) const
{
    if (x < kGridLeft || y < kTitleHeight || y >= kSlotPitch * m_rowCount + kTitleHeight || m_columnCount < 1) {
        return -1;
    }
    // Unlike GetItemAt, which finds nothing there, a point right of the last column counts as that
    // column: with 7 columns, x = 300 gives 260 / 32 = 8, cut to 6.
    const int column = std::min((x - kGridLeft) / kSlotPitch, m_columnCount - 1);
    const int wanted = column + (y - kTitleHeight) / kSlotPitch * m_columnCount;
    int found = -1;
    ForEachShownEntry([&](int listIndex, int slot, const SItemInfo&) {
        if (slot != wanted) {
            return true;
        }
        found = listIndex;
        return false;
    });
    return found;
}

SItemInfo UIItemBaseWnd::GetItemByListIndex(int n) const
{
    if (n < 0 || n >= static_cast<int>(m_itemList.size())) {
        return {};
    }
    return m_itemList[static_cast<std::size_t>(n)];
}

void UIItemBaseWnd::LoadFavoriteItems()
{
    m_itemList.clear();
    const int count = g_clientState.GetItemCount();
    for (int n = 0; n < count; ++n) {
        SItemInfo item = g_clientState.GetInventoryItemAt(n);
        if (item.m_stateB == 1) {
            m_itemList.push_back(std::move(item));
        }
    }
    std::vector<std::pair<int, std::string>> keys;
    std::vector<std::size_t> order(m_itemList.size());
    for (std::size_t i = 0; i < m_itemList.size(); ++i) {
        // Each key is built once here, so the comparisons of the sort do not have to build full
        // names again.
        keys.emplace_back(GetItemTypeSortRank(m_itemList[i].m_itemType), m_itemList[i].GetFullName());
        order[i] = i;
    }
    // Positions are sorted instead of items so that keys still match by original position. Items
    // equal in rank and name keep their inventory order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<SItemInfo> sorted;
    sorted.reserve(order.size());
    for (std::size_t i : order) {
        sorted.push_back(std::move(m_itemList[i]));
    }
    m_itemList = std::move(sorted);
    Invalidate();
    UpdateScrollBar();
}

void UIItemBaseWnd::RecordItemMove(int x, int y, const SItemDragRecord* drag, int windowId)
{
    if (g_WindowMgr) {
        g_WindowMgr->RecordItemDrop(windowId == -1 ? GetId() : windowId, x, y, drag);
    }
}

void UIItemBaseWnd::WriteItemMove(int windowId, int x, int y, const SItemDragRecord& drag)
{
    windowreplay::Write(EncodeReplayDrop({ windowId, x, y, drag }), windowreplay::kStamped);
}

bool PickUpForDrag(EItemDragSource source, const SItemInfo& freshItem, int count, int extra)
{
    IGameModeView* view = GetGameModeView();
    // Index 0 is what GetItemAt answers for an empty slot, so a press on a bare slot starts no
    // drag.
    if (!view || freshItem.m_index == 0 || freshItem.m_isMovePending != 0) {
        return false;
    }
    view->BeginItemDrag(source, freshItem, count, extra);
    return true;
}

void OfferStackDrop(UIWindow& target, const SItemDragRecord& drag, int purpose)
{
    if (drag.m_count == 1) {
        target.SendMsg(nullptr, kGridMsgPerformDrop, 0, 0, 0, 0);
        return;
    }
    AskDropCount(target, drag, purpose);
}

void AskDropCount(UIWindow& target, const SItemDragRecord& drag, int purpose)
{
    UIHost& host = GetUIHost();
    // The window is shown before it is told the purpose, because its creation resets the purpose
    // to 0 and showing it writes the drag's count into the edit. The target is passed as the
    // sender so that the count window can remember who asked.
    host.ShowWindow(kGridCountWindowId, 1);
    UIWindow* countWindow = host.GetWindow(kGridCountWindowId);
    if (!countWindow) {
        host.SendModeMsg(GMSG_END_DRAG, 0, 0, 0, 0);
        return;
    }
    countWindow->SendMsg(&target, kGridMsgCountPurpose, purpose, drag.m_count, 0, 0);
}
