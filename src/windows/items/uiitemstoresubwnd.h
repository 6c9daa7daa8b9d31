#pragma once

#include "ui/manager/substoragewindow.h"
#include "windows/items/uiitemstorelistwnd.h"

#include <cstdint>
#include <string>
#include <string_view>

class UIStaticText;
struct SPlacementRecord;

// A category window of the storage (ids 146-152 and 309): the storage items of one category,
// refilled and sorted whenever the storage refills or sorts, with the counts in its footer.
// The window manager gives it its category before creating it and its caption afterwards. The
// search window derives from it. Owned by the window manager; main thread only.
class UIItemStoreSubWnd : public UIItemStoreListWnd, public ISubStorageWindow {
public:
    static constexpr int kCornerGrip = 7;
    static constexpr int kMinWidth = 140;
    static constexpr int kMinHeight = 145;

    UIItemStoreSubWnd();

    void OnDropItem(int x, int y, SItemDragRecord* drag) override;
    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // Sends itself message 6 with id 215, which nothing answers.
    void OnLBtnDblClk(int x, int y) override;
    // 14 resize (grip 7), 23 and 229 refill, 34 layout record, 38 move into the storage, 55
    // footer counts, 347 the storage's sort order; others go to the base.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    void SetTabIndex(int tab) override { SetCategory(tab); }
    void SetTitle(std::string_view title) override;
    // The category (0-7) whose items the window lists.
    void SetCategory(int category);
    int GetCategory() const { return m_category; }
    const std::string& GetFooterText() const { return m_footerText; }
    SPlacementRecord* LayoutRecord() const { return m_layoutRecord; }
    // The window's size for a wanted size: width 140-300 and height 145-305 in whole rows.
    static int SnapWidth(int wantedWidth);
    static int SnapHeight(int wantedHeight);

protected:
    // The window id whose placement record the window keeps.
    virtual int RecordKey() const;
    virtual void Refill();
    // Places the children that follow the size; the search window adds its close button.
    virtual void PlaceSizedChildren();
    void ResizeToRows(int wantedWidth, int wantedHeight);

    UIStaticText* m_title = nullptr; // child
    std::string m_footerText;
    SPlacementRecord* m_layoutRecord = nullptr; // the window manager's
    std::int32_t m_category = 0;
};
