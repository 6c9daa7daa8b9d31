#pragma once

#include "windows/items/uiitembasewnd.h"

#include <cstdint>

class UIBitmapButton;
class UICheckBox;
class UINoticeMessageBox_LockSellItem;
class UITabControl;
struct SPlacementRecord;

// The inventory (window 8): the character's items in four tabs (consumables, equipment,
// others, favourites), the carried count against the capacity, item use by double click,
// drags out and drops in, quick moves by Alt + right-click, the favourite tab's sort and its
// lock against selling. Open for the mail inbox of another library. Owned by the window
// manager; main thread only.
class UIItemWnd : public UIItemBaseWnd {
public:
    static constexpr int kWindowId = 8;
    static constexpr int kFavoriteTab = 3;
    static constexpr int kCloseButton = 184;
    static constexpr int kMiniButton = 185;
    static constexpr int kDropLockBox = 196;
    static constexpr int kSortButton = 347;
    static constexpr int kCompareBox = 439;
    static constexpr int kDealLockButton = 490;
    static constexpr int kItemCountButton = 528;
    static constexpr int kBaseCapacity = 100;

    UIItemWnd();

    bool WantsFullRedraw() const override { return true; }
    void OnDropItem(int x, int y, SItemDragRecord* drag) override;
    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    // 6 child ids, 14 resize by the tab strip, 22 tab, 23 refill, 34 layout record, 38 move.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Clears the new-item marks in the client state and the list; the menu icon bar is told.
    void ClearNewMarks(bool keepMenuIcon);
    // The tab an unmarked item type is listed on; -1 for none.
    static int TabOfItemType(int itemType);
    int GetCurrentTab() const { return m_currentTab; }
    int GetExpandedHeight() const { return m_expandedHeight; }
    UITabControl* TabStrip() const { return m_tabStrip; }
    UINoticeMessageBox_LockSellItem* LockSellNotice() const { return m_lockSellNotice; }
    // The footer's count text colour: dark grey below the capacity, red at it.
    static std::uint32_t CountColor(int count, int capacity);

protected:
    // The base hit test without the bound on columns.
    SItemInfo ItemAt(int x, int y) const;
    void Refill();
    void ResizeToTabs(int wantedWidth, int wantedHeight);
    void PlaceBottomChildren();
    void ToggleCollapse();
    void ToggleDealLock();
    void RemoveLockSellNotice();
    void UseItem(const SItemInfo& item);
    void ApplyLayoutRecord(SPlacementRecord* record);
    bool HasLockLook() const;

    SPlacementRecord* m_layoutRecord = nullptr; // the window manager's
    UIBitmapButton* m_baseButton = nullptr; // children
    UIBitmapButton* m_miniButton = nullptr;
    UIBitmapButton* m_closeButton = nullptr;
    std::int32_t m_subFilter0 = 0;
    std::int32_t m_subFilter1 = 0;
    std::int32_t m_subFilter2 = 0;
    std::int32_t m_currentTab = 0;
    std::int32_t m_expandedHeight = 0;
    UICheckBox* m_dropLockBox = nullptr;
    UITabControl* m_tabStrip = nullptr;
    UICheckBox* m_compareBox = nullptr;
    UIBitmapButton* m_itemCountButton = nullptr;
    UIBitmapButton* m_dealLockButton = nullptr;
    UINoticeMessageBox_LockSellItem* m_lockSellNotice = nullptr;
    UIBitmapButton* m_sortButton = nullptr;
};
