#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <span>
#include <vector>

class UIBitmapButton;
class UICheckBox;
class UIResizer;
class UIScrollBar;

// The item merge window (227): one cell per inventory stack that the server offers for
// merging, each with its icon, count and check box, in a resizable grid of 35-pixel cells;
// OK sends the checked stacks' inventory indexes to the server. The item records are never
// copied: every draw, hover and selection looks the stack up in the inventory by its index.
// A cell keeps its own check state; only the visible cells have a check box (each box has a
// drawing surface of its own), which shows the state of the cell it stands on. A list keeps at
// most kMaxMergeListEntries stacks (serverlistlimits.h), the rest is left out. Made by the merge-list handler
// through the window manager; owned by the window manager; main thread only.
class CMergeItemWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 227;
    static constexpr int kOkButtonId = 167;
    static constexpr int kCancelButtonId = 168;
    static constexpr int kSetListMsg = 34;
    static constexpr int kCheckKeyMsg = 2;
    static constexpr int kGripMsg = 14;
    static constexpr int kMergedMsg = 60;
    static constexpr int kCellSize = 35;
    static constexpr std::uint16_t kMergeRequestId = 0x096E;
    static constexpr std::uint16_t kCancelId = 0x0974;

    void Resize(int width, int height) override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnWheel(int delta) override;
    // 34 takes the offered indexes (pointer to 16-bit indexes, count); 6 runs OK (167), cancel
    // (168) and close (184); 2 runs the Ctrl selection for a box's key; 7 scrolls by rows and
    // answers the rows moved; 14 from the grip fits the size; 60 gives the merged stack of an
    // index its new count. Every other message, Enter and Escape too, is ignored.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Fits the window to whole cells for a proposed size: 5 to 10 columns and 3 to 6 rows.
    // Nothing for a height of 0 or less.
    void FitSize(int width, int height);
    // The inventory index of the box under a window point, or -1: the point must lie in a
    // visible cell of an offered item, less than 10 pixels from the cell's icon centre.
    int KeyAt(int x, int y) const;
    // While Ctrl is held: every box of the key's item id takes one state (checked unless the
    // group is already all checked) and every other box is unchecked. A key without an item
    // unchecks every box.
    void SelectSameItem(int key);

    // One offered stack: its inventory index and whether it is checked.
    struct SCell {
        std::uint16_t index = 0;
        bool checked = false;
    };

    int GetItemCount() const { return int(m_cells.size()); }
    int GetColumns() const { return m_columns; }
    int GetVisibleRows() const { return m_visibleRows; }
    int GetFirstRow() const { return m_firstRow; }
    int GetLastFirstRow() const { return m_lastFirstRow; }
    const std::vector<SCell>& GetCells() const { return m_cells; }
    // The check boxes of the visible cells, in reading order from the first visible row: one
    // per visible cell that holds a stack.
    const std::vector<UICheckBox*>& GetBoxes() const { return m_boxes; }

private:
    // The list position of the offered stack under a window point, or -1 (see KeyAt).
    int CellAt(int x, int y) const;
    void SetList(std::span<const std::uint16_t> indexes);
    void SendMergeRequest();
    void UpdateScrollRange();
    // One box per visible cell that holds a stack, each with its cell's key and check state.
    void BindBoxes();
    // Each box shows the check state of the cell it stands on.
    void ShowChecks();
    // The list position of the cell the box stands on, or -1 when it is no box of a cell.
    int CellOfBox(const UIWindow* box) const;
    // Shows the boxes of the visible cells whose stack is still in the inventory, at their
    // cells, and hides the others.
    void PlaceBoxes();
    void TakeMergedCount(int index, int count);

    // Children: the child list owns them.
    UIBitmapButton* m_okButton = nullptr;
    UIBitmapButton* m_cancelButton = nullptr;
    UIBitmapButton* m_closeButton = nullptr;
    std::vector<SCell> m_cells;
    std::vector<UICheckBox*> m_boxes; // children: the child list owns them
    UIResizer* m_grip = nullptr;
    UIScrollBar* m_scrollBar = nullptr;
    int m_columns = 0;
    int m_visibleRows = 0;
    int m_firstRow = 0;
    int m_lastFirstRow = 0;
};
