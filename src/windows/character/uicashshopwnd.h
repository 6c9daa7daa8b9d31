#pragma once

#include "gamedata/iteminfo.h"
#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class UIBmpRadioBtn;
class UIBmpTextButton;
class UIEditCtrl;
class UIEditCtrl_Custom;
class UIScrollBar_Custom;

// The rotating advertisement at the top of the cash shop: entries of {image, web address}
// appended by the banner script, one indicator per entry, the shown entry changing every five
// seconds. Without entries it draws nothing, never rotates and ignores clicks. A child of the
// shop; main thread only.
class UICashShopWnd_Banner : public UIWindow {
public:
    static constexpr std::uint32_t kRotateMs = 5000;

    struct SEntry {
        std::string image;
        std::string address;
    };

    UICashShopWnd_Banner();

    void AddEntry(std::string_view image, std::string_view address);
    // One indicator per entry, placed right to left from the banner's right edge.
    void MakeIndicators();

    void OnProcess() override;
    void OnDraw() override;
    void OnSetCursor(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    const std::vector<SEntry>& Entries() const { return m_entries; }
    const std::vector<UIBmpRadioBtn*>& Indicators() const { return m_indicators; }
    int Shown() const { return m_shown; }

private:
    std::vector<SEntry> m_entries;
    std::vector<UIBmpRadioBtn*> m_indicators; // children
    int m_shown = 0;
    std::uint32_t m_changedMs = 0;
};

// One row of the cart: a copy of the record with its ordered count, a remove, a plus and a
// minus button. A child of the cart; main thread only.
class UICashShopWnd_CartItem : public UIWindow {
public:
    static constexpr int kRemoveButton = 194;
    static constexpr int kPlusButton = 262;
    static constexpr int kMinusButton = 263;

    void OnDropItem(int x, int y, SItemDragRecord* item) override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    void OnWheel(int delta) override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    const SItemInfo& Item() const { return m_item; }

private:
    SItemInfo m_item;
};

// The cart: at most eight distinct records, each with its count (at most 100), six rows shown
// with a scroll bar. Tells the shop its total as message 155. A child of the shop; main thread
// only.
class UICashShopWnd_Cart : public UIWindow {
public:
    static constexpr int kRows = 6;
    static constexpr int kMaxRecords = 8;
    static constexpr int kMaxCount = 100;
    static constexpr int kChangeMsg = 31;
    static constexpr int kRemoveMsg = 104;

    void OnDropItem(int x, int y, SItemDragRecord* item) override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnWheel(int delta) override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Empties the cart and tells the shop a total of 0.
    void Clear();
    const std::vector<SItemInfo>& Records() const { return m_records; }
    int FirstShown() const { return m_first; }
    UIScrollBar_Custom* ScrollBar() const { return m_bar; }
    // The record with that item id; null when the cart does not hold it.
    const SItemInfo* Find(int itemId) const;
    // Price x count summed in 64 bits.
    std::int64_t Total() const;

private:
    std::intptr_t Change(const SItemInfo* item, int delta);
    void Remove(int itemId);
    void Scroll(int delta);
    void ReportTotal();

    std::vector<UICashShopWnd_CartItem*> m_slots; // children
    std::vector<SItemInfo> m_records;
    UIScrollBar_Custom* m_bar = nullptr; // child
    int m_first = 0;
};

// One of the nine goods cells of a page: a copy of the record, its add button, and on the
// special-sale tab the stock and the time left. A child of the shop; main thread only.
class UICashShopWnd_Item : public UIWindow {
public:
    static constexpr int kAddButton = 207;

    void OnDropItem(int x, int y, SItemDragRecord* item) override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    const SItemInfo& Item() const { return m_item; }
    UIBmpTextButton* AddButton() const { return m_addButton; }
    bool IsSpecial() const { return m_special; }
    // The stock line and the time left drawn on a special cell: "1:02:03", "0:00:00" once
    // the sale ended.
    std::string StockText() const;
    std::string TimeLeftText() const;

private:
    SItemInfo m_item;
    UIBmpTextButton* m_addButton = nullptr; // child
    bool m_special = false;
};

// The cash shop (318): nine tabs of goods in pages of nine, search results as tab 9, a cart
// bought in one purchase request, the cash and point balances, the banner. The goods lists
// live in the client state; the window keeps the shown list and remembers its tab in the
// settings store. Made and owned by the window manager; main thread only.
class UICashShopWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 318;
    static constexpr int kTabButtons = 9;
    static constexpr int kSpecialTab = 8;
    static constexpr int kSearchTab = 9;
    static constexpr int kPerPage = 9;
    static constexpr int kColumns = 3;
    static constexpr int kCountWindowId = 15;
    static constexpr int kCountWindowMsg = 13;
    static constexpr int kPurposeIntoCart = 19;
    static constexpr int kPurposeOutOfCart = 20;
    static constexpr int kTradeWindowId = 31;
    // A radio button's "checked" message (1 checked, 0 not).
    static constexpr int kSetChosenMsg = 13;

    static constexpr int kTabButton = 198;
    static constexpr int kBuyButton = 207;
    static constexpr int kTopUpButton = 267;
    static constexpr int kPrevPageButton = 299;
    static constexpr int kNextPageButton = 300;
    static constexpr int kSearchButton = 304;
    static constexpr int kEmptyCartButton = 369;
    static constexpr int kFirstPageButton = 370;
    static constexpr int kLastPageButton = 371;
    static constexpr int kRefreshButton = 398;
    static constexpr int kCloseButton = 184;

    static constexpr int kEnterMsg = 0;
    static constexpr int kRefillMsg = 23;
    static constexpr int kAddMsg = 31;
    static constexpr int kBannerMsg = 34;
    static constexpr int kFinishDropMsg = 38;
    static constexpr int kOpenMsg = 120;
    static constexpr int kBalanceMsg = 122;
    static constexpr int kTotalMsg = 155;

    bool WantsFullRedraw() const override { return true; }
    void OnDropItem(int x, int y, SItemDragRecord* item) override;
    void OnCreate(int width, int height) override;
    void OnProcess() override;
    void OnDraw() override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The page indicator's text: "^b1^/b / 2", "0 / 0" without pages.
    std::string PageText() const;

    int Tab() const { return m_tab; }
    int Page() const { return m_page; }
    int PageCount() const { return m_pageCount; }
    std::int32_t Cash() const { return m_cash; }
    std::int32_t Points() const { return m_points; }
    std::int32_t CartTotal() const { return m_cartTotal; }
    const std::vector<SItemInfo>& Shown() const { return m_shown; }
    UIBmpRadioBtn* TabButton(int tab) const;
    UIBmpTextButton* RefreshButton() const { return m_refreshButton; }
    UIEditCtrl* SearchBox() const { return m_searchBox; }
    UIEditCtrl_Custom* PointsBox() const { return m_pointsBox; }
    UICashShopWnd_Cart* Cart() const { return m_cart; }
    UICashShopWnd_Banner* Banner() const { return m_banner; }
    const std::vector<UICashShopWnd_Item*>& Slots() const { return m_slots; }

    // The remembered tab: "CASH_CATEGORY" clamped to 0..9, 0 when missing.
    static int StoredTab();
    // The banner script's "add_cashshop_banner": appends the entry to the open shop's banner;
    // nothing while the shop is closed.
    static void AddBannerEntry(std::string_view image, std::string_view address);

private:
    void PressButton(UIWindow* sender, int id);
    void SelectTab(int tab);
    void StoreTab();
    void Refill();
    void RefreshPage();
    void Search();
    void Buy();
    void FillBanner();
    void FinishDrop();
    void SendStockQueries();

    std::vector<SItemInfo> m_shown;
    UICashShopWnd_Banner* m_banner = nullptr; // child
    std::map<int, UIBmpRadioBtn*> m_tabButtons; // children, tabs 0-8
    int m_tab = 0;
    int m_page = 0;
    int m_pageCount = 0;
    UIEditCtrl* m_searchBox = nullptr; // child
    UIBmpTextButton* m_refreshButton = nullptr; // child
    std::int32_t m_cash = 0;
    std::int32_t m_points = 0;
    std::int32_t m_cartTotal = 0;
    UIEditCtrl_Custom* m_pointsBox = nullptr; // child
    std::vector<UICashShopWnd_Item*> m_slots; // children
    UICashShopWnd_Cart* m_cart = nullptr; // child
    // Changes whenever the cart is emptied: a purchase question that a balance message
    // answered meanwhile sends nothing.
    std::uint32_t m_cartRevision = 0;
};
