#pragma once

#include "gamedata/iteminfo.h"
#include "ui/controls/itemdragrecord.h"
#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class UIResizer;
class UIScrollBar;

// The base of every item-grid window (inventory, storage, shops, vending, cash shop, mail): a
// framed window that shows a list of items as icons in 32-pixel slots, with a scroll bar and
// a resize grip that derived windows create. It owns the list by value, scrolls by rows,
// resizes in whole slots and ends a drop it does not take. Open for subclasses in other
// libraries; owned by the window manager, main thread only.
class UIItemBaseWnd : public UIFrameWnd {
public:
    static constexpr int kTitleHeight = 17;
    static constexpr int kButtonBarHeight = 21;
    static constexpr int kSlotPitch = 32;
    static constexpr int kGridLeft = 40;
    static constexpr int kIconInset = 4;
    // Value 1 of message 14 from the bottom-right grip.
    static constexpr int kCornerGrip = 7;

    UIItemBaseWnd();

    // Sends the current mode message 18: a drop the window does not take only ends the drag.
    void OnDropItem(int x, int y, SItemDragRecord* item) override;
    void OnDraw() override;
    void OnWheel(int delta) override;
    // 3/4 page up and down, 7/9/10 scroll (the clamped change of the first row), 14 resize;
    // 6 and 23 are left to derived windows; others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The item shown in the slot under a window point; an empty record (index 0) for none.
    SItemInfo GetItemAt(int x, int y) const;
    // The list position (hidden entries counted) of the item under the point, or -1.
    int GetListIndexAt(int x, int y) const;
    // The n-th entry of the list, or an empty record.
    SItemInfo GetItemByListIndex(int n) const;
    // Recomputes the scroll range from the whole list and clamps the first row.
    void UpdateScrollBar();
    // The list becomes the inventory's favourite items, sorted by type rank and full name.
    void LoadFavoriteItems();
    // Records the move of the dragged item onto the window `windowId` (-1: this window) at a
    // screen point while a replay records and that window's recording option is set.
    void RecordItemMove(int x, int y, const SItemDragRecord* drag, int windowId);
    // The writer of the item-move block (the window manager's drop hook): the drop record of
    // the window id, the point and the drag, written while a replay records.
    static void WriteItemMove(int windowId, int x, int y, const SItemDragRecord& drag);

    // An entry with an id in 9001-9499 and the damaged flag takes no slot.
    static bool IsHiddenEntry(const SItemInfo& item);
    // The sort rank of an item type in the favourite list (10 for unlisted types).
    static int GetItemTypeSortRank(int itemType);
    // Walks the shown entries from the first visible row: visit(list position, slot number,
    // item) for each, until the visible slots are full or visit answers false. A column count
    // below 1 places nothing.
    void ForEachShownEntry(const std::function<bool(int listIndex, int slot, const SItemInfo& item)>& visit) const;

    const std::vector<SItemInfo>& Items() const { return m_itemList; }
    int GetFirstRow() const { return m_firstRow; }
    int GetRowCount() const { return m_rowCount; }
    int GetColumnCount() const { return m_columnCount; }
    bool IsScrollable() const { return m_scrollable != 0; }
    UIScrollBar* ScrollBar() const { return m_scrollBar; }

protected:
    // Takes a size already snapped to whole slots: when it differs from the current one, the
    // window is resized, the grid recomputed and the grip and scroll bar placed anew. The snap
    // rectangle is recorded in every case.
    void ApplySlotSize(int width, int height);
    // Places the grip and the scroll bar for the current size.
    void PlaceGripAndScrollBar();
    // Scrolls by rows: the new first row is clamped; the answer is the change.
    int ScrollTo(int firstRow);
    // Sends the current mode message 18 (the end of a drag).
    static void EndDrag();
    // Whether the key (a virtual key) is held now, as the window manager is told.
    static bool IsKeyHeld(int virtualKey);
    // The colour word (red lowest, as the drawing takes it) of a cell of the skin's colour chip.
    static std::uint32_t ChipColor(int x, int y);
    // The side edges down a body of that height and the two fill boxes beside the slots.
    void DrawGridEdges(int body);
    // The one-row button bar along the bottom: the style-2 bitmaps while `m_altButtonBar` is
    // set, else the plain ones.
    void DrawGridButtonBar();

    std::int32_t m_drawCount = 1;
    std::int32_t m_altButtonBar = 0;
    UIResizer* m_resizer = nullptr; // children
    UIScrollBar* m_scrollBar = nullptr;
    std::array<UIWindow*, 5> m_extraChild {};
    std::int32_t m_firstRow = 0;
    std::int32_t m_rowCount = 0;
    // 1 until a derived window sets its own, so that no walk divides by zero.
    std::int32_t m_columnCount = 1;
    std::int32_t m_scrollable = 0;
    std::vector<SItemInfo> m_itemList;
};

// The drag steps that every item window follows.

// Starts an item drag through the game mode with a fresh copy of the item: nothing for index
// 0 or an item whose move is pending. True when a drag started. The windows that start no
// drag while a replay plays back check that themselves.
bool PickUpForDrag(EItemDragSource source, const SItemInfo& freshItem, int count, int extra);
// A stack dropped on `target`: a count of 1 sends the target message 38 at once; otherwise the
// count window (15) is shown and told the purpose. When it cannot be shown the drag ends, so
// it never stays open.
void OfferStackDrop(UIWindow& target, const SItemDragRecord& drag, int purpose);
// The count window (15) is shown and told the purpose, whatever the count; when it cannot be
// shown the drag ends.
void AskDropCount(UIWindow& target, const SItemDragRecord& drag, int purpose);
