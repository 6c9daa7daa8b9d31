#pragma once

#include "windows/items/uiitembasewnd.h"

#include <cstdint>
#include <list>
#include <span>
#include <string_view>
#include <vector>

class UIBitmapButton;
class UIStaticText;
struct SPlacementRecord;

// What the vending grids share (the source, browse, purchase, own-shop, cart and sales-log
// windows): the kind fixed at construction, the title text, the grip and scroll bar, the
// window manager's placement record (message 34, then a resize to its size) and the replay
// state entries of a header and a content tag. Owned by the window manager; main thread only.
class UIVendingGridWnd : public UIItemBaseWnd {
public:
    // `replayTag` 0: the window has no state record.
    UIVendingGridWnd(int windowId, int kind, std::uint16_t replayTag, int gripType);

    void StoreInfo() override;
    // 14 with the window's grip resizes (SnapSize), 34 the placement record, 123 the replay
    // state; others go to UIItemBaseWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    std::vector<std::uint8_t> GetReplayData() override;

    int GetKind() const { return m_kind; }
    UIStaticText* Title() const { return m_title; }

protected:
    // The size for a wanted one; the source-window rule unless a window has its own.
    virtual void ResizeTo(int width, int height);
    // The content entry of the window's state record arrived, with the entries read on the way.
    virtual void OnReplayContent() { }
    virtual void OnReplayValue(std::uint16_t /*tag*/, std::span<const std::uint8_t> /*payload*/) { }
    virtual void AppendReplayValues(std::vector<std::uint8_t>& /*data*/) { }

    void MakeTitle(int width, std::string_view text);
    void MakeGripAndScrollBar();
    // The item information window (12) with the item.
    void ShowItemInfo(const SItemInfo& item);
    // A balloon over the grid cell under the point: at its left edge, 16 pixels above its top.
    void ShowCellBalloon(int x, int y, std::string_view text, std::uint32_t color);
    static bool IsWindowOpen(int windowId);

    // A right click's first steps on an item: nothing on an empty cell, and without Alt the
    // item information window. True when the click goes on as an Alt move.
    bool TakesAltMove(const SItemInfo& item);
    // The Alt move of a whole stack: when window `windowId` is open, picks the item up from
    // `source` and drops it there at once (message 38). False when that window is not open.
    bool MoveStackTo(int windowId, EItemDragSource source, const SItemInfo& item);
    // The grid shows the list's items anew, the scroll bar following.
    void RefillFrom(const std::list<SItemInfo>& items);
    // A grid cell's balloon: the item's name with its option count through `optionsMsg` when
    // it has options, else the name, the count and message 588.
    void ShowStackBalloon(int x, int y, const SItemInfo& item, int optionsMsg);

    // The one-column lists (browse, purchase, sales log): the list position of the shown row
    // under a window y (hidden entries skipped), or -1; the frame, strips and selection box.
    int ListIndexAtY(int y) const;
    // Selects the row under a window y (none off the rows).
    void SelectRowAt(int y);
    void DrawListFrame();
    void DrawSelectionBox(int row);
    // Lays a one-column list out for its height: rows that fit and the height beside them.
    void LayOutListRows();
    // A one-column list's resize to a snapped size: the rows, the grip and the scroll bar follow
    // a changed size, and the window manager records the rectangle for snapping in any case.
    void ResizeList(int width, int height);
    // Sizes a refilled one-column list (browse, purchase) for its entries: a row per entry and
    // at least 4, but no taller than the screen, since a list from the server may hold
    // thousands; the entries past the rows scroll. (The grip's height rule is for the player's
    // own resizing.)
    void FitListRows(int entries);

    int m_windowId = 0;
    int m_kind = 0;
    std::uint16_t m_replayTag = 0;
    int m_gripType = kCornerGrip;
    UIStaticText* m_title = nullptr; // child
    SPlacementRecord* m_layoutRecord = nullptr; // the window manager's
    std::int32_t m_baseHeight = 38;
    std::int32_t m_selectedRow = -1; // a list position
};
