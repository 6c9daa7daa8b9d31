#pragma once

#include "windows/items/uiitembasewnd.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

class UIScrollBar;

// What the three storage windows share (the storage, its category windows and the search
// window): one column of rows, each an icon in a 32-pixel cell with the item's name beside it,
// lists taken from the client state's storage list by category, sorted by their display names,
// and the same drags, balloons, right clicks and drop steps. Owned by the window manager; main
// thread only.
class UIItemStoreListWnd : public UIItemBaseWnd {
public:
    static constexpr int kCategoryCount = 8;
    // The category an item is listed in (0-7), or -1 for none. A costume is listed only in 4.
    static int CategoryOf(int itemType, bool costume);
    // The window id of a category's window: 146-152, then 309.
    static int CategoryWindowId(int category);
    // The category of a window id (146-152, 309), or -1.
    static int CategoryOfWindowId(int windowId);
    // The costume flag of an item id from the item-information table; false without one.
    static bool IsCostumeItem(int itemId);

    // Whether `needle` occurs in `haystack` starting on a character boundary of the code page
    // (a match never begins on a trail byte). An empty needle is found everywhere.
    static bool FindOnCharBoundary(std::string_view haystack, std::string_view needle, int codePage);

    // The item of the row under the point when the point is in the row's icon cell; an empty
    // record (index 0) for none.
    SItemInfo GetItemAt(int x, int y) const;
    // Each listed item's sort key becomes its full display name.
    void PrepareSortKeys();
    // A stable sort by the sort key compared byte by byte; nothing for an empty list.
    void SortAscending();
    // The ascending order reversed as a whole: equal names come out in reverse list order.
    void SortDescending();

    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;

protected:
    explicit UIItemStoreListWnd(int iconLeft);

    // The storage entries with an index that `keep` accepts (with the entry's costume flag),
    // in storage order, become the list.
    void TakeStorageEntries(const std::function<bool(const SItemInfo& entry, bool costume)>& keep);
    // Sorts by the saved sort options: ascending, else descending, else storage order.
    void ApplySortOptions();
    // The drop steps after the storage's own state check: refused sources and an open trade
    // window end the drag, the worn ammunition is refused, a single item moves at once and a
    // stack asks the count window (purpose 7).
    void OfferDropToStorage(SItemDragRecord* drag);
    // Message 38: the dragged item moves into the storage, then the drag ends.
    void PerformMoveToStorage();
    // The vertical scroll bar as the storage windows place it: (w - 15, 14).
    void PlaceScrollBar(int length);
    // The icon cells of `rows` rows, the names' fill box and the shown items, each icon with
    // its count and the name beside it from `nameLeft` within `nameWidth`.
    void DrawRows(int rows, int nameLeft, int nameWidth);

    int m_iconLeft;
};
