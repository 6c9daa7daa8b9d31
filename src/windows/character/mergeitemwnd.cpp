/*
 * Keeps a list of offered stacks in m_cells and shows a scrolled part of it through a small set of
 * check boxes. A new list or size goes through FitSize, which sets columns and rows, then
 * UpdateScrollRange, which limits the first row, then BindBoxes, which ties boxes to cells. Check
 * marks live in the cells, so they survive scrolling; code that changes them there must call
 * ShowChecks. Drawing places the boxes and looks each stack up in the inventory, since it may have
 * gone since the list came.
 */
#include "windows/character/mergeitemwnd.h"

#include "gamedata/formatmsg.h"
#include "gamedata/iteminfo.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/serverlistlimits.h"
#include "platform/virtualkey.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uiresizer.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/manager/windowmessages.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "ui/uisupport.h"
#include "ui/window/skinmgr.h"
#include "windows/windowsupport.h"

#include <algorithm>

namespace {

constexpr int kMergeTitleMsg = 2169;
constexpr int kMergeTooFewMsg = 2170;
constexpr int kMergeBalloonMsg = 183;
constexpr std::uint32_t kMergeTooFewColor = 0x0000FF;
constexpr int kMergeGridLeft = 10;
constexpr int kMergeGridTop = 20;
constexpr int kMergeTitleBottom = 16;
constexpr int kMergeGripCorner = 7;
// A press counts for a cell within this distance of the icon's centre in the cell.
constexpr int kMergeHitRadius = 10;
// The centre is measured from the cell's own top left corner, not from the window's.
constexpr int kMergeHitCentreX = 15;
constexpr int kMergeHitCentreY = 12;

int MergeCellX(int column)
{
    return kMergeGridLeft + CMergeItemWnd::kCellSize * column;
}

int MergeCellY(int row)
{
    return kMergeGridTop + CMergeItemWnd::kCellSize * row;
}

// The list position of the first visible cell.
std::size_t MergeFirstCell(int firstRow, int columns)
{
    // A negative int converted to std::size_t would become a huge position, so both factors are
    // raised to 0 first. First row 2 with 5 columns gives position 10.
    return std::size_t(std::max(firstRow, 0)) * std::size_t(std::max(columns, 0));
}

} // namespace

void CMergeItemWnd::OnCreate(int width, int height)
{
    m_okButton = AddStateButton<UIBitmapButton>(
        *this, kOkButtonId, width - 110, height - 25, PlainABNames("유저인터페이스\\btn_ok"));
    m_cancelButton = AddStateButton<UIBitmapButton>(
        *this, kCancelButtonId, width - 60, height - 25, PlainABNames("유저인터페이스\\btn_cancel"));
    m_closeButton = MakeCloseButton("", 0);
    m_grip = new UIResizer();
    m_grip->Create(16, 16);
    m_grip->SetType(kMergeGripCorner);
    m_grip->SetBitmap("유저인터페이스\\btn_resize.bmp");
    m_grip->SetColor(0xFFFF00FF, 0xFFFF00FF);
    m_grip->Move(width - 15, height - 15);
    AddChild(m_grip);
    m_scrollBar = new UIScrollBar();
    m_scrollBar->Setup(width - 15, 17, UIScrollBar::kVertical, height - 38);
    AddChild(m_scrollBar);
    // Comes last because Resize, which it calls, does its work only once the children exist; it
    // also sets the first column and row counts.
    FitSize(width, height);
}

void CMergeItemWnd::Resize(int width, int height)
{
    UIFrameWnd::Resize(width, height);
    // The scroll bar is the last child OnCreate makes, so once it is set the buttons and the grip
    // can be used as well.
    if (!m_scrollBar) {
        return;
    }
    m_okButton->Move(width - 110, height - 25);
    m_cancelButton->Move(width - 60, height - 25);
    m_closeButton->Move(width - 14, 3);
    m_grip->Move(width - 15, height - 15);
    m_scrollBar->Move(width - 15, 17);
    m_scrollBar->Resize(m_scrollBar->GetWidth(), height - 38);
    // Still works with the old column and row counts; when the call comes from FitSize, that
    // method sets the new counts and updates the range again.
    UpdateScrollRange();
}

void CMergeItemWnd::FitSize(int width, int height)
{
    if (height <= 0) {
        return;
    }
    // Rounds down to whole 35-pixel cells, then holds the result between 5 and 10 columns. A width
    // of 310 gives 290 / 35 = 8 cells, so 280 + 10 = 290 here and a window 300 wide.
    const int innerWidth = std::clamp((width - 20) / kCellSize * kCellSize + 10, 185, 360);
    const int innerHeight = std::clamp((height - 50) / kCellSize * kCellSize + 20, 125, 230);
    if (innerWidth != m_width || innerHeight != m_height) {
        Resize(innerWidth + 10, innerHeight + 30);
    }
    // Undoes the rounding above: a window 300 wide gives 280 / 35 = 8 columns. A size that is
    // already fitted therefore yields the same counts again.
    m_columns = (m_width - 20) / kCellSize;
    m_visibleRows = (m_height - 50) / kCellSize;
    UpdateScrollRange();
    if (g_WindowMgr) {
        g_WindowMgr->UpdateSnapRect(this);
    }
}

void CMergeItemWnd::UpdateScrollRange()
{
    // The column count is 0 until the first FitSize, and the division below needs it positive.
    if (!m_scrollBar || m_columns <= 0) {
        return;
    }
    // Every full row and one more, even when that one stays empty: a count that fills its rows
    // exactly still scrolls one row further.
    int totalRows = GetItemCount() / m_columns;
    if (totalRows >= 1) {
        ++totalRows;
    }
    // With 5 columns and 3 visible rows, 22 stacks make 22 / 5 = 4 full rows, 5 with the extra
    // one, so the first row can go up to 2. A list shorter than one row counts as 0 rows and does
    // not scroll.
    m_lastFirstRow = totalRows - m_visibleRows;
    if (m_lastFirstRow > 0) {
        m_firstRow = std::clamp(m_firstRow, 0, m_lastFirstRow);
    } else {
        m_firstRow = 0;
        m_lastFirstRow = 0;
    }
    m_scrollBar->SetRange(m_lastFirstRow, m_visibleRows, totalRows);
    m_scrollBar->SetPos(m_firstRow);
    m_scrollBar->Invalidate();
    // Must follow the limiting of m_firstRow, which decides the cells the boxes stand for.
    BindBoxes();
}

void CMergeItemWnd::BindBoxes()
{
    const std::size_t first = MergeFirstCell(m_firstRow, m_columns);
    // The inner minimum keeps the unsigned subtraction from wrapping when the first cell lies past
    // the end of the list. With 22 stacks, 5 columns, 3 rows and first row 2, the first cell is
    // 10, so 12 of the 15 visible cells get a box.
    const std::size_t wanted = std::min(m_cells.size() - std::min(first, m_cells.size()),
        std::size_t(std::max(m_columns, 0)) * std::size_t(std::max(m_visibleRows, 0)));
    while (m_boxes.size() > wanted) {
        // The child list owns the box, so it is removed there before the vector drops its pointer.
        RemoveChild(m_boxes.back(), true);
        m_boxes.pop_back();
    }
    while (m_boxes.size() < wanted) {
        auto* box = new UICheckBox();
        box->Create(120, 12);
        box->SetBitmap("유저인터페이스\\checkbox_1.bmp", "유저인터페이스\\checkbox_0.bmp");
        // A new box has no position yet; PlaceBoxes moves and shows it at the next draw.
        box->SetHidden(true);
        AddChild(box);
        m_boxes.push_back(box);
    }
    for (std::size_t n = 0; n < m_boxes.size(); ++n) {
        // Boxes are reused as the list scrolls, so each gets the inventory index of its present
        // cell. The position is in range because the box count was just made equal to the cells
        // left to show.
        m_boxes[n]->SetGroup(m_cells[first + n].index, 1);
    }
    ShowChecks();
}

void CMergeItemWnd::ShowChecks()
{
    const std::size_t first = MergeFirstCell(m_firstRow, m_columns);
    for (std::size_t n = 0; n < m_boxes.size() && first + n < m_cells.size(); ++n) {
        m_boxes[n]->SetCheckQuiet(m_cells[first + n].checked ? 1 : 0);
    }
}

// A box's place in m_boxes is its distance from the first visible cell. SendMsg relies on the -1
// to tell other senders from check boxes.
int CMergeItemWnd::CellOfBox(const UIWindow* box) const
{
    const auto found = std::find(m_boxes.begin(), m_boxes.end(), box);
    if (found == m_boxes.end()) {
        return -1;
    }
    return int(MergeFirstCell(m_firstRow, m_columns) + std::size_t(found - m_boxes.begin()));
}

void CMergeItemWnd::SetList(std::span<const std::uint16_t> indexes)
{
    m_cells.clear();
    for (const std::uint16_t index : indexes.first(std::min(indexes.size(), kMaxMergeListEntries))) {
        m_cells.push_back({ index, false });
    }
    // Fitting the present size again changes no fitted size but renews the scroll range and the
    // boxes for the new list.
    FitSize(m_width, m_height);
}

int CMergeItemWnd::CellAt(int x, int y) const
{
    const int cellX = x - kMergeGridLeft;
    const int cellY = y - kMergeGridTop;
    // Negative offsets are tested before dividing, because integer division rounds toward zero: -5
    // / 35 is 0 and would pass for the first column.
    if (cellX < 0 || cellY < 0 || cellX / kCellSize >= m_columns || cellY / kCellSize >= m_visibleRows) {
        return -1;
    }
    const std::int64_t number = cellX / kCellSize + std::int64_t(m_firstRow + cellY / kCellSize) * m_columns;
    // The last visible rows can hold cells without a stack.
    if (number >= GetItemCount()) {
        return -1;
    }
    // Point (30, 40) lies 20, 20 into the first cell, so dx is 5 and dy 8: 25 + 64 = 89 is below
    // 100 and hits. At x 32 the sum is 49 + 64 = 113 and misses.
    const int dx = cellX % kCellSize - kMergeHitCentreX;
    const int dy = cellY % kCellSize - kMergeHitCentreY;
    if (dx * dx + dy * dy >= kMergeHitRadius * kMergeHitRadius) {
        return -1;
    }
    return int(number);
}

int CMergeItemWnd::KeyAt(int x, int y) const
{
    const int cell = CellAt(x, y);
    return cell >= 0 ? m_cells[std::size_t(cell)].index : -1;
}

void CMergeItemWnd::SelectSameItem(int key)
{
    if (!IsWindowKeyHeld(plat::VK_CONTROL)) {
        return;
    }
    // Id 0 stands for no item, matches no cell and so leads to every cell being unchecked.
    const int itemId = key >= 0 && g_clientState.HasItem(key) ? g_clientState.GetItemByIndex(key).ItemIdNumber() : 0;
    const auto sameItem = [itemId](const SCell& cell) {
        return itemId != 0 && g_clientState.HasItem(cell.index)
            && g_clientState.GetItemByIndex(cell.index).ItemIdNumber() == itemId;
    };
    // The pressed cell has already been toggled, so its state is read the other way round: checked
    // now means it was unchecked before. With three stacks all checked, pressing one leaves it
    // unchecked and the others checked, so all three are cleared. Had one of the others been
    // unchecked, all three would become checked.
    bool check = false;
    for (const SCell& cell : m_cells) {
        if (sameItem(cell) && (cell.index == key ? cell.checked : !cell.checked)) {
            check = true;
        }
    }
    for (SCell& cell : m_cells) {
        cell.checked = sameItem(cell) && check;
    }
    ShowChecks();
}

void CMergeItemWnd::SendMergeRequest()
{
    std::vector<std::uint16_t> checked;
    for (const SCell& cell : m_cells) {
        if (cell.checked) {
            checked.push_back(cell.index);
        }
    }
    // A merge needs two stacks; with fewer, a chat line says so and nothing is sent.
    if (checked.size() < 2) {
        GetUIHost().SendMsg(kChatLineMsg, GetMsgString(kMergeTooFewMsg), kMergeTooFewColor, 0, 0);
        return;
    }
    // A request beyond the send limit is refused by the sender, so its length never wraps.
    const std::size_t length = 4 + 2 * checked.size();
    CPacketWriter request(kMergeRequestId, length);
    // The total length stands at offset 2 and the indexes follow from 4: three stacks give 4 + 2 *
    // 3 = 10 bytes, with indexes at 4, 6 and 8.
    request.U16(2, std::uint16_t(std::min<std::size_t>(length, 0xFFFF)));
    for (std::size_t k = 0; k < checked.size(); ++k) {
        request.U16(4 + 2 * k, checked[k]);
    }
    SendWindowVariablePacket(request.Take());
}

void CMergeItemWnd::TakeMergedCount(int index, int count)
{
    // A stack that left the inventory meanwhile is not added back.
    if (!g_clientState.HasItem(index)) {
        return;
    }
    // The record is copied before its whole count is taken away, then added back with the new
    // count. This replaces the count: a stack of 30 that becomes 50 loses 30 and gains 50.
    SItemInfo item = g_clientState.GetItemByIndex(index);
    g_clientState.DecreaseItem(index, item.m_count);
    item.m_count = count;
    g_clientState.AddItem(item, true);
}

void CMergeItemWnd::PlaceBoxes()
{
    const std::size_t first = MergeFirstCell(m_firstRow, m_columns);
    for (std::size_t n = 0; n < m_boxes.size(); ++n) {
        UICheckBox* box = m_boxes[n];
        const bool held = first + n < m_cells.size() && g_clientState.HasItem(m_cells[first + n].index);
        box->SetHidden(!held);
        if (!held) {
            continue;
        }
        // The column count is positive here, since BindBoxes makes no box without columns.
        const int column = int(n) % m_columns;
        const int row = int(n) / m_columns;
        // The box stands 20 pixels below the cell's top and the icon 2 below it: in the second row
        // the cell starts at y 55, the icon at 57 and the box at 75.
        box->Move(MergeCellX(column), kCellSize * row + 40);
        const SItemInfo item = g_clientState.GetItemByIndex(m_cells[first + n].index);
        DrawItemIconWithCount(MergeCellX(column) + 5, kCellSize * row + 22, &item, false, false);
    }
}

void CMergeItemWnd::OnDraw()
{
    DrawTitleBar(true, GetMsgString(kMergeTitleMsg), 0);
    int red = 0;
    int green = 0;
    int blue = 0;
    GetColorChipRGB(2, 2, red, green, blue);
    DrawBox(0, 17, m_width, m_height - 17, RgbColour(red, green, blue));
    const int visibleCells = m_columns * m_visibleRows;
    for (int cell = 0; cell < visibleCells; ++cell) {
        DrawItemWinMid(MergeCellX(cell % m_columns), MergeCellY(cell / m_columns));
    }
    // Follows the cell backgrounds because it also draws the icons, which would otherwise be
    // painted over.
    PlaceBoxes();
    DrawButtonBar(2, 0, 1);
}

void CMergeItemWnd::OnLBtnDown(int x, int y)
{
    if (y <= kMergeTitleBottom) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    const int cell = CellAt(x, y);
    if (cell < 0) {
        // With Ctrl held, a press that hits no stack clears all checks; without Ctrl it changes
        // nothing.
        SelectSameItem(-1);
        return;
    }
    SCell& pressed = m_cells[std::size_t(cell)];
    // The toggle has to come before SelectSameItem, which expects the pressed cell in its new
    // state.
    pressed.checked = !pressed.checked;
    ShowChecks();
    SelectSameItem(pressed.index);
}

void CMergeItemWnd::OnMouseHover(int x, int y)
{
    const int key = KeyAt(x, y);
    if (key < 0 || !g_clientState.HasItem(key)) {
        return;
    }
    const SItemInfo item = g_clientState.GetItemByIndex(key);
    int screenX = 0;
    int screenY = 0;
    GetGlobalCoor(screenX, screenY);
    GetUIHost().ShowBalloonText(FormatMsg(kMergeBalloonMsg, item.GetFullName(), item.m_count), x + screenX, y + screenY,
        CClientState::GetItemNameColor(item), false);
}

void CMergeItemWnd::OnWheel(int delta)
{
    if (m_lastFirstRow <= 0) {
        return;
    }
    // With 3 visible rows a notch moves 2, otherwise 3, so at least one row stays in view. The
    // scroll message then limits the move.
    const int step = m_visibleRows < 4 ? m_visibleRows - 1 : 3;
    SendMsg(m_scrollBar, kScrollMsg, delta < 0 ? step : -step, 0, 0, 0);
}

std::intptr_t CMergeItemWnd::SendMsg(
    UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3, std::intptr_t)
{
    switch (message) {
    case kSetListMsg:
        // A null pointer or an empty list leaves the present cells as they are.
        if (value1 != 0 && value2 > 0) {
            SetList(std::span(reinterpret_cast<const std::uint16_t*>(value1), std::size_t(value2)));
        }
        return 0;
    case kButtonMsg:
        // The sender is checked before the ids, so a check box's message is not taken for a
        // button's.
        if (const int cell = CellOfBox(sender); cell >= 0) {
            m_cells[std::size_t(cell)].checked = value2 == 1;
        } else if (value1 == kOkButtonId) {
            SendMergeRequest();
        } else if (value1 == kCancelButtonId || value1 == kCloseButtonId) {
            // The server hears of the cancel before the window is deleted, and no member is used
            // afterwards.
            SendWindowTablePacket(kCancelId, 2, [](CPacketWriter&) {});
            GetUIHost().DeleteWindow(kWindowId);
        }
        return 0;
    case kCheckKeyMsg:
        SelectSameItem(int(value1));
        return 0;
    case kScrollMsg: {
        if (value1 == 0) {
            return 0;
        }
        const int before = m_firstRow;
        // Limiting the step to the list's size keeps the conversion and the sum within int;
        // UpdateScrollRange then brings the row into range. From row 1 with last row 2, a step of
        // 3 gives 4, is cut to 2 and answers 1.
        m_firstRow += int(std::clamp<std::intptr_t>(value1, -GetItemCount(), GetItemCount()));
        UpdateScrollRange();
        Invalidate();
        return m_firstRow - before;
    }
    case kGripMsg:
        if (value1 == kMergeGripCorner) {
            FitSize(int(value2), int(value3));
        }
        return 0;
    case kMergedMsg:
        TakeMergedCount(int(value1), int(value2));
        return 0;
    default:
        return 0;
    }
}
