#pragma once

#include "ui/controls/itemdragrecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The lists the count window bounds a typed count by. A look-up answers nullopt when the list
// does not hold the item. The count window's production sources read the client state, the
// barter manager and the window manager; tests fill a table.
class ICountSources {
public:
    virtual ~ICountSources() = default;
    virtual std::optional<int> InventoryCount(int index) const = 0;
    virtual std::optional<int> StorageCount(int index) const = 0;
    virtual std::optional<int> CartCount(int index) const = 0;
    // The NPC shop list in sell mode, by item index.
    virtual int ShopListCount(int index) const = 0;
    // The NPC purchase cart, by item id text.
    virtual int PurchaseCartCount(std::string_view itemIdText) const = 0;
    // The NPC sale cart's entry of that index.
    virtual int SaleCartCount(int index) const = 0;
    // The vending source list (the mirror list), the vending setup list and the buying-shop
    // list by index; the vending purchase list by item id text.
    virtual std::optional<int> VendingSourceCount(int index) const = 0;
    virtual std::optional<int> VendingSetupCount(int index) const = 0;
    virtual std::optional<int> BuyingShopCount(int index) const = 0;
    virtual std::optional<int> VendingPurchaseCount(std::string_view itemIdText) const = 0;
    // What the barter manager holds of the good for that price item (0 for none): the market
    // offer's stock (the bound of a good taken into the purchase window, purpose 24) and the
    // purchase entry's count (the bound of a good given back to the market, purpose 23).
    virtual int BarterMarketCount(std::string_view itemIdText, int priceItemId) const = 0;
    virtual int BarterPurchaseCount(std::string_view itemIdText, int priceItemId) const = 0;
    // The item id the game mode holds for the barter, and its barter flag.
    virtual int BarterItemId() const = 0;
    virtual int BarterFlag() const = 0;
    virtual bool IsItemIdWorn(int itemId) const = 0;
    virtual bool WindowExists(int windowId) const = 0;
};

// A chat line the count window shows (red system lines).
struct SCountLine {
    std::string text;
    std::uint32_t color = 0;
    bool operator==(const SCountLine&) const = default;
};

// What OK in the count window does: either cancel (only the end of the drag follows), or the
// drag record's count becomes `count` and `target` (0: none) gets message 38 with `value1`.
// Purpose 0 tells the game mode the typed count instead of a target (`dropCount`). A box
// text is shown as a modal message box.
struct SCountDecision {
    bool cancel = true;
    int count = 0;
    int target = 0;
    std::intptr_t value1 = 0;
    std::optional<int> dropCount;
    std::vector<SCountLine> lines;
    std::string boxText;
};

inline constexpr int kCountPurposeCount = 25;
inline constexpr int kCashShopWindowId = 318;

// The count window's rules for the 25 purposes: the typed count bounded by what the drag's
// source holds. `asker` is the window that asked for the count (purposes 19 and 20 answer it
// when it is 184 or 318, else 318). A typed count below 1 cancels unless the purpose counts
// it as 1; purpose 20 cancels for a negative held count or, none held, nothing typed; an
// unknown purpose moves nothing.
SCountDecision BoundDragCount(
    int purpose, int typed, const SItemDragRecord& record, int asker, const ICountSources& sources);

// The count as typed: the leading run of decimal digits (0 when there is none), at most
// 999999 since the edit holds 6 characters.
int ReadTypedCount(std::string_view text);
