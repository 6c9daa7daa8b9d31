#pragma once

#include "windows/items/uiitembasewnd.h"

#include <cstdint>
#include <vector>

class UIBitmapButton;
class UIEditCtrl2;
class UIScrollBar;
class UIStaticText;
struct SPlacementRecord;

// The cash shop (184): goods bought with paid cash in ten tabs of eight to a page, a cart of
// up to eight entries dragged in from the goods, the total with part of it paid in free cash,
// and one purchase request for the whole cart after a confirmation. The tab lists and the
// cart live in the client state (the cart is its purchase list); the window keeps copies and
// its last tab in the settings store. Nothing sends it its entry message 120 yet. Made and
// owned by the window manager; main thread only.
class UInCashWnd : public UIItemBaseWnd {
public:
    static constexpr int kWindowId = 184;
    static constexpr int kTabCount = 10;
    static constexpr int kSpecialTab = 8;
    static constexpr int kSearchTab = 9;
    static constexpr int kGoodsPerPage = 8;
    static constexpr int kCartMax = 8;
    static constexpr int kFirstTabButton = 372;
    static constexpr int kBuyButton = 207;
    static constexpr int kEmptyCartButton = 369;
    static constexpr int kCloseButton = 184;
    static constexpr int kFindButton = 348;
    static constexpr int kRefreshButton = 398;
    static constexpr int kFirstPageButton = 370;
    static constexpr int kLastPageButton = 371;
    static constexpr int kPrevPageButton = 299;
    static constexpr int kNextPageButton = 300;
    static constexpr int kCountWindowId = 15;

    static constexpr int kFinishDropMsg = 38;
    static constexpr int kReloadMsg = 60;
    static constexpr int kOpenMsg = 120;
    static constexpr int kResetPagesMsg = 121;
    static constexpr int kPurchasedMsg = 122;

    bool WantsFullRedraw() const override { return true; }
    void OnDropItem(int x, int y, SItemDragRecord* item) override;
    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnWheel(int delta) override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The entry under a window point (a goods cell or a cart row), remembering it as the last
    // hit; an empty record outside them.
    SItemInfo HitEntry(int x, int y);

    int Tab() const { return m_tab; }
    int Page() const { return m_page; }
    int PageCount() const { return m_pageCount; }
    int CartScroll() const { return m_cartScroll; }
    std::int64_t Total() const { return m_total; }
    int LastHit() const { return m_lastHit; }
    const std::vector<SItemInfo>& Cart() const { return m_cart; }
    UIEditCtrl2* FreeCashEdit() const { return m_freeCashEdit; }
    UIEditCtrl2* SearchEdit() const { return m_searchEdit; }
    UIScrollBar* CartBar() const { return m_cartBar; }
    UIBitmapButton* TabButton(int tab) const { return m_buttons[std::size_t(tab)]; }

private:
    void SelectTab(int tab);
    void PressButton(int id);
    void Buy();
    void Search();
    void EmptyCart();
    void FinishDrop();
    void RebuildCart();
    void ScrollCart(int step, int highest);
    // The cart's scroll state after it lost entries.
    void AfterCartShrank();
    void ReloadGoods();
    void DrawGoods();
    void DrawCart();
    // The name centred on `centreX`, over two lines when it is wider than its column.
    void DrawCentredName(int centreX, int y, const SItemInfo& item);
    static std::int64_t Price(const SItemInfo& item, std::int64_t count);

    UIEditCtrl2* m_freeCashEdit = nullptr;
    UIEditCtrl2* m_searchEdit = nullptr;
    std::vector<SItemInfo> m_cart;
    SPlacementRecord* m_savedRect = nullptr; // the window manager's record, not owned
    std::vector<UIBitmapButton*> m_buttons; // children: tabs 0-9 first, by tab
    UIBitmapButton* m_refreshButton = nullptr;
    UIScrollBar* m_cartBar = nullptr;
    UIStaticText* m_searchLabel = nullptr;
    int m_cartScroll = 0;
    int m_lastHit = 0;
    int m_pageCount = 1;
    int m_page = 1;
    int m_tab = 0;
    std::int32_t m_ownedCash = 0;
    std::int64_t m_total = 0;
    std::uint16_t m_draggedTag = 0;
    std::int32_t m_freeCash = 0;
    // The entry a drag from this window carries: the game mode's drag record holds no id text.
    SItemInfo m_dragItem;
};

// The cash shop's call icon (190): one picture button at the top right of the screen that
// asks the server for the shop while no shop or barter window is open. Made and owned by the
// window manager; main thread only.
class UInCash_CallWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 190;
    static constexpr int kCallButton = 175;

    void OnCreate(int width, int height) override;
    void OnDraw() override { }
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
};
