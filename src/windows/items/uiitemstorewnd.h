#pragma once

#include "mode/game/handlerwindows.h"
#include "ui/manager/storagewindow.h"
#include "windows/items/uiitemstorelistwnd.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class UIBitmapEditCtrl;
class UICheckBox;
class UIItemStoreComboBoxWnd;
class UIStaticText;
class UITab;
struct SPlacementRecord;

// The storage (window 33): the storage items of one category chosen on a strip of eight
// picture tabs, the stored count against the capacity, a sort list, a search box that opens the
// search window (153) and eight category boxes that open one category window each (146-152,
// 309). Its category and search windows are looked up by id at each use, never kept, because
// the window manager deletes them on its own paths. Until the storage list has arrived it
// shows a notice instead of the list. Owned by the window manager; main thread only.
class UIItemStoreWnd : public UIItemStoreListWnd,
                       public IStorageWindow,
                       public IStorageTitle,
                       public IStorageListComplete {
public:
    static constexpr int kWindowId = 33;
    static constexpr int kSearchWindowId = 153;
    static constexpr int kCloseButton = 184;
    static constexpr int kSearchButton = 348;
    static constexpr int kBottomGrip = 3;
    static constexpr int kMinHeight = 458;
    // The state entries of a replay: the section's open and end tags.
    static constexpr std::uint16_t kReplayOpenTag = 20900;
    static constexpr std::uint16_t kReplayEndTag = 20901;

    UIItemStoreWnd();
    // Clears the client state's second-storage flag.
    ~UIItemStoreWnd() override;

    void OnDropItem(int x, int y, SItemDragRecord* drag) override;
    // The list's press, except that the storage starts no drag while a replay plays back
    // (its title bar still drags the window; its category and search windows still drag).
    void OnLBtnDown(int x, int y) override;
    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 6 child ids, 14 resize (grip 3), 22 category, 23 refill, 34 layout record, 38 move into
    // the storage, 39 sort choice, 55 counts, 123 replay state; others go to the base.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    // Two empty entries: 20900, then 20901.
    std::vector<std::uint8_t> GetReplayData() override;

    // The window manager deleted the category window of that index: its box is unchecked.
    void ClearTabCheck(int tab) override;
    void SetStorageTitle(std::string_view title) override;
    void SetStorageListComplete() override;

    int GetCurrentCategory() const { return m_currentCategory; }
    int GetStoredCount() const { return m_storedCount; }
    int GetCapacity() const { return m_capacity; }
    bool HasContents() const { return m_contentsArrived != 0; }
    UICheckBox* CategoryBox(int category) const;
    UIBitmapEditCtrl* SearchEdit() const { return m_searchEdit; }
    UIStaticText* Title() const { return m_title; }
    SPlacementRecord* LayoutRecord() const { return m_layoutRecord; }
    // The storage's height for a wanted height on a screen that high.
    static int SnapHeight(int wantedHeight, int screenHeight);

protected:
    void Refill();
    void ResizeToRows(int wantedHeight);
    void PlaceBottomChildren();
    void OnCategoryBox(int windowId);
    void Search();
    void Close();
    void ApplySortChoice(int entry);
    void ApplyLayoutRecord(SPlacementRecord* record);
    void RestoreReplayState(std::span<const std::uint8_t> data);
    void DrawNotice();
    void DrawFooter();

    UIBitmapEditCtrl* m_searchEdit = nullptr; // children
    UIItemStoreComboBoxWnd* m_sortList = nullptr;
    std::array<UICheckBox*, kCategoryCount> m_categoryBoxes {};
    UIStaticText* m_title = nullptr;
    SPlacementRecord* m_layoutRecord = nullptr; // the window manager's
    UITab* m_tabStrip = nullptr;
    std::int32_t m_currentCategory = 0;
    std::int32_t m_storedCount = 0;
    std::int32_t m_capacity = 0;
    std::uint8_t m_contentsArrived = 0;
};
