// Vending as the server and the player make it: the own shop set up from the cart (titled,
// priced, the commission of a dear item, every row the server allows), the buying store set up
// from the inventory with counts and a budget, another player's shop and buying store browsed
// with their purchase lists, the confirmation of a purchase, the own shop and store standing
// (one with its end button and countdown), the sales logs, and the cart window.
#include "galleryscenes_f5.h"

#include "support/bytewriter.h"

#include "mode/game/gamemode.h"
#include "state/clientstate.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uieditctrl.h"
#include "state/mappropertymgr.h"
#include "ui/window/uiwindow.h"
#include "windows/items/uimerchantshopmakewnd.h"

#include <ctime>
#include <iterator>

namespace galleryf5 {

namespace {

constexpr const char* kKind = "vending";
constexpr int kCartWnd = 40;
constexpr int kSellMakeWnd = 41;
constexpr int kSellSourceWnd = 42;
constexpr int kShopWnd = 43;
constexpr int kShopPurchaseWnd = 44;
constexpr int kMyShopWnd = 45;
constexpr int kBuyMakeWnd = 174;
constexpr int kBuySourceWnd = 175;
constexpr int kMyStoreWnd = 176;
constexpr int kStoreWnd = 177;
constexpr int kStoreSellWnd = 178;
constexpr int kStoreSourceWnd = 179;
constexpr int kConfirmWnd = 230;
constexpr int kSaleLogWnd = 257;
constexpr int kBuyLogWnd = 258;
constexpr int kBuyButton = 167;
constexpr int kMoney = 52340000;
// The other player who keeps the browsed shop and store, and the buyer in the logs.
constexpr std::uint32_t kOwnerId = 2000150;
constexpr std::uint32_t kShopId = 77;
constexpr const char* kOwnerName = "Walker";
constexpr std::uint32_t kBuyerCharId = 150002;
constexpr const char* kBuyerName = "Rosalind Fairweather";
constexpr const char* kShopTitle = "Fine goods at the square";
// The map property that lets the cart window open, bit 9 of the map-property packet, whose
// bits give these keys.
constexpr int kCartProperty = 40;
constexpr std::uint32_t kCartPropertyBit = 1u << 9;
constexpr int kMapFlagKeys[] = { 7, 8, 9, 15, 16, 17, 18, 19, 20, 40, 41 };

// What the cart holds, which the vending shop sells from.
std::vector<SListedItem> CartItems()
{
    return { Stack(2, kPotionId, kHealingType, 300), Stack(3, kAppleId, kHealingType, 40),
        Stack(4, kHerbId, kEtcType, 999), Knife(5, 4), Hat(6), CraftedKnife(7), Knife(8), Knife(9, 7) };
}

// What the player carries, which buying stores take.
std::vector<SListedItem> CarriedItems()
{
    return { Stack(2, kPotionId, kHealingType, 25), Stack(3, kAppleId, kHealingType, 7),
        Stack(4, kHerbId, kEtcType, 120), Knife(5, 4), Hat(6) };
}

// The cart's counts (0x0121): items and their maximum, weight and its maximum.
Bytes CartInfo(int items, int maxItems, int weight, int maxWeight)
{
    return ByteWriter()
        .U16(0x0121)
        .I16(static_cast<std::int16_t>(items))
        .I16(static_cast<std::int16_t>(maxItems))
        .I32(weight)
        .I32(maxWeight)
        .Data();
}

// A shop record: price, then count and index (another player's shop, and the timed lists) or
// index and count (the own shop's list), then the item (type, id, identified, damaged, refine,
// cards, options) from offset 8.
void WriteShopItem(ByteWriter& out, const SListedItem& item, int price, bool countFirst)
{
    const auto index = static_cast<std::int16_t>(item.index);
    const auto count = static_cast<std::int16_t>(item.count);
    out.I32(price).I16(countFirst ? count : index).I16(countFirst ? index : count);
    out.U8(item.type).I32(item.itemId).U8(1).U8(0).U8(static_cast<std::uint8_t>(item.refine));
    for (const int card : item.cards) {
        out.I32(card);
    }
    out.Zeros(25);
}

struct SPriced {
    SListedItem item;
    int price;
};

std::vector<SPriced> ShopGoods()
{
    return { { Stack(2, kPotionId, kHealingType, 120), 60 }, { Knife(5, 4), 15000000 }, { Hat(6), 9000 },
        { CraftedKnife(7), 250000000 }, { Stack(3, kAppleId, kHealingType, 30), 25 } };
}

// Another player's shop (0x0800): the owner's account id, the shop id, the records.
Bytes BrowsedShop()
{
    ByteWriter body;
    body.U32(kOwnerId).U32(kShopId);
    // The 63-byte record adds the location and the look.
    for (const SPriced& goods : ShopGoods()) {
        WriteShopItem(body, goods.item, goods.price, true);
        body.U32(static_cast<std::uint32_t>(goods.item.location)).U16(0);
    }
    return Variable(0x0800, body.Data());
}

// The own shop's list (0x0136): the shop id, then the 57-byte records.
Bytes MyShopList()
{
    ByteWriter body;
    body.U32(kShopId);
    for (const SPriced& goods : ShopGoods()) {
        WriteShopItem(body, goods.item, goods.price, false);
    }
    return Variable(0x0136, body.Data());
}

// The own shop reported with its remaining time (0x0A8D): shop id, a value, the own flag,
// the seconds left, then the 63-byte records with an expiry time and a bind value each.
Bytes MyTimedShopList(std::uint32_t secondsLeft)
{
    ByteWriter body;
    body.I32(kShopId).I32(0).U8(1).U32(secondsLeft);
    for (const SPriced& goods : ShopGoods()) {
        WriteShopItem(body, goods.item, goods.price, true);
        body.I32(0).U16(0);
    }
    return Variable(0x0A8D, body.Data());
}

struct SWanted {
    int itemId;
    std::uint8_t type;
    int count;
    int price;
};

constexpr SWanted kWanted[] = {
    { kPotionId, kHealingType, 200, 45 },
    { kAppleId, kHealingType, 50, 12 },
    { kHerbId, kEtcType, 1000, 5 },
    { kHatId, kArmourType, 3, 20000000 },
};

// A buying store's records: price, count, type, item id.
void WriteWanted(ByteWriter& out)
{
    for (const SWanted& wanted : kWanted) {
        out.I32(wanted.price).I16(static_cast<std::int16_t>(wanted.count)).U8(wanted.type).I32(wanted.itemId);
    }
}

// Another player's buying store (0x0818): owner, store id, the budget left, the records.
Bytes BrowsedStore()
{
    ByteWriter body;
    body.U32(kOwnerId).U32(kShopId).I32(1500000);
    WriteWanted(body);
    return Variable(0x0818, body.Data());
}

// The own buying store opened (0x0813): store id, budget, the records.
Bytes MyStoreList()
{
    ByteWriter body;
    body.U32(kShopId).I32(2750000);
    WriteWanted(body);
    return Variable(0x0813, body.Data());
}

// The vending and buying stores' trade reports with a buyer or seller and a time (0x09E5,
// 0x09E6).
Bytes SaleReport(int index, int count, int money, std::uint32_t time)
{
    return ByteWriter()
        .U16(0x09E5)
        .I16(static_cast<std::int16_t>(index))
        .I16(static_cast<std::int16_t>(count))
        .U32(kBuyerCharId)
        .U32(time)
        .I32(money)
        .Data();
}

Bytes PurchaseReport(int itemId, int count, int price, std::uint32_t time)
{
    return ByteWriter()
        .U16(0x09E6)
        .I32(itemId)
        .I16(static_cast<std::int16_t>(count))
        .I32(price)
        .I32(1000000)
        .U32(kBuyerCharId)
        .U32(time)
        .Data();
}

// The buying store's set-up allowed with five rows (0x0810).
Bytes BuyingStoreMake()
{
    return ByteWriter().U16(0x0810).U8(5).Data();
}

std::uint32_t Now()
{
    return static_cast<std::uint32_t>(std::time(nullptr));
}

// The lists and names the scenes start from, with the money given, then `packets`.
void Prepare(CGalleryStage& stage, std::uint8_t kind, const std::vector<SListedItem>& items, const Bytes& packets = {})
{
    AfterPicture(stage, [] { ClearItemLists(); });
    KeepTradeFlags(stage);
    SetMoney(stage, kMoney);
    Bytes all = CharacterName(kSmithCharId, kSmithName);
    Append(all, CharacterName(kBuyerCharId, kBuyerName));
    Append(all, ByteWriter().U16(0x0095).U32(kOwnerId).Fixed(kOwnerName, 24).Data());
    Append(all, ItemList(kind, items));
    Append(all, CartInfo(static_cast<int>(items.size()), 100, 1830, 8000));
    Append(all, packets);
    stage.Receive(all);
}

// The window of the id after what the player carries and `packets`.
UIWindow* CarryingAfter(CGalleryStage& stage, const Bytes& packets, int windowId, std::string& why)
{
    Prepare(stage, kInventoryKind, CarriedItems(), packets);
    return Opened(windowId, why);
}

// The window of the id after the cart's list and `packets`.
UIWindow* CartAfter(CGalleryStage& stage, const Bytes& packets, int windowId, std::string& why)
{
    Prepare(stage, kCartKind, CartItems(), packets);
    return Opened(windowId, why);
}

// Presses the grid cell of a source window (its items in 32-pixel slots, seven to a row).
void PressCell(UIWindow& window, int slot)
{
    constexpr int kColumns = 7;
    window.OnLBtnDown(56 + 32 * (slot % kColumns), 33 + 32 * (slot / kColumns));
}

// Types a price (and a count) into a row of a set-up window as the player does: the edit gets
// the focus, and the window formats what was typed on its next frames.
void TypeIntoRow(UIMerchantShopMakeWnd& make, UIEditCtrl* edit, const std::string& text)
{
    if (!edit) {
        return;
    }
    g_WindowMgr->SetFocusEdit(edit);
    make.OnProcess();
    edit->SetText(text);
    make.OnProcess();
}

// The vending shop set up from the cart: `rows` rows allowed, the first `items` cart slots put
// on it with their counts and prices.
UIWindow* SellShopMake(CGalleryStage& stage, int rows, int items, std::string& why)
{
    Prepare(stage, kCartKind, CartItems(), ByteWriter().U16(0x012D).I16(static_cast<std::int16_t>(rows)).Data());
    auto* make = dynamic_cast<UIMerchantShopMakeWnd*>(g_WindowMgr->GetWindow(kSellMakeWnd));
    UIWindow* source = g_WindowMgr->GetWindow(kSellSourceWnd);
    if (!make || !source) {
        why = "the shop-making packet opened no set-up window";
        return nullptr;
    }
    make->TitleEdit()->SetText(kShopTitle);
    static const char* const kPrices[] = { "60", "15000000", "9000", "250000000", "25", "1200", "800", "3500" };
    for (int n = 0; n < items; ++n) {
        // Part of the potions, then the next slots whole: each leaves the source, and the
        // slot after the potions is the next one.
        PressCell(*source, n == 0 ? 0 : 1);
        DropOn(stage, kSellMakeWnd, n == 0 ? 120 : 9999);
        TypeIntoRow(*make, make->PriceEdit(n), kPrices[n % 8]);
    }
    return make;
}

UIWindow* BuyStoreMake(CGalleryStage& stage, std::string& why)
{
    Prepare(stage, kInventoryKind, CarriedItems(), BuyingStoreMake());
    auto* make = dynamic_cast<UIMerchantShopMakeWnd*>(g_WindowMgr->GetWindow(kBuyMakeWnd));
    UIWindow* source = g_WindowMgr->GetWindow(kBuySourceWnd);
    if (!make || !source) {
        why = "the buying-store packet opened no set-up window";
        return nullptr;
    }
    make->TitleEdit()->SetText("Buying potions and herbs");
    // Each entry taken leaves the source, and the next one moves into its cell.
    for (int n = 0; n < 3; ++n) {
        PressCell(*source, 0);
        DropOn(stage, kBuyMakeWnd, 0);
        TypeIntoRow(*make, make->CountEdit(n), std::to_string(kWanted[n].count));
        TypeIntoRow(*make, make->PriceEdit(n), std::to_string(kWanted[n].price));
    }
    TypeIntoRow(*make, make->BudgetEdit(), "500000");
    return make;
}

void AddSetUpScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kKind, kSellMakeWnd, "filled", [](CGalleryStage& stage, std::string& why) {
        return SellShopMake(stage, 5, 4, why);
    });
    // Every row the server allows, the list scrolled down.
    Add(scenes, kKind, kSellMakeWnd, "full", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* make = SellShopMake(stage, 13, 8, why);
        if (make) {
            make->SendMsg(nullptr, kScrollMsg, 2, 0, 0, 0);
        }
        return make;
    });
    Add(scenes, kKind, kSellSourceWnd, "filled", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        SellShopMake(stage, 5, 2, why);
        return Opened(kSellSourceWnd, why);
    });
    Add(scenes, kKind, kBuyMakeWnd, "filled", [](CGalleryStage& stage, std::string& why) {
        return BuyStoreMake(stage, why);
    });
    Add(scenes, kKind, kBuySourceWnd, "filled", [](CGalleryStage& stage, std::string& why) {
        return CarryingAfter(stage, BuyingStoreMake(), kBuySourceWnd, why);
    });
}

void AddBrowseScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kKind, kShopWnd, "filled",
        [](CGalleryStage& stage, std::string& why) { return CarryingAfter(stage, BrowsedShop(), kShopWnd, why); });
    Add(scenes, kKind, kShopWnd, "selected", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* shop = CarryingAfter(stage, BrowsedShop(), kShopWnd, why);
        if (shop) {
            PressRow(*shop, 3);
            EndDrag(stage.Mode());
        }
        return shop;
    });
    Add(scenes, kKind, kShopPurchaseWnd, "filled", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        Prepare(stage, kInventoryKind, CarriedItems(), BrowsedShop());
        MoveRow(stage, kShopWnd, 0, kShopPurchaseWnd, 20);
        MoveRow(stage, kShopWnd, 2, kShopPurchaseWnd, 1);
        return Opened(kShopPurchaseWnd, why);
    });
    // The purchase list's buy button asks once more.
    Add(scenes, kKind, kConfirmWnd, "filled", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        Prepare(stage, kInventoryKind, CarriedItems(), BrowsedShop());
        MoveRow(stage, kShopWnd, 0, kShopPurchaseWnd, 20);
        MoveRow(stage, kShopWnd, 1, kShopPurchaseWnd, 1);
        if (UIWindow* purchase = g_WindowMgr->GetWindow(kShopPurchaseWnd)) {
            Press(*purchase, kBuyButton);
        }
        return Opened(kConfirmWnd, why);
    });
    Add(scenes, kKind, kStoreWnd, "filled",
        [](CGalleryStage& stage, std::string& why) { return CarryingAfter(stage, BrowsedStore(), kStoreWnd, why); });
    Add(scenes, kKind, kStoreSourceWnd, "filled",
        [](CGalleryStage& stage, std::string& why) { return CarryingAfter(stage, BrowsedStore(), kStoreSourceWnd, why); });
    Add(scenes, kKind, kStoreSellWnd, "filled", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        Prepare(stage, kInventoryKind, CarriedItems(), BrowsedStore());
        if (UIWindow* source = g_WindowMgr->GetWindow(kStoreSourceWnd)) {
            PressCell(*source, 0);
            DropOn(stage, kStoreSellWnd, 10);
            PressCell(*source, 1);
            DropOn(stage, kStoreSellWnd, 7);
        }
        return Opened(kStoreSellWnd, why);
    });
}

void AddStandingShopScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kKind, kMyShopWnd, "filled", [](CGalleryStage& stage, std::string& why) {
        Bytes packets = MyShopList();
        Append(packets, ByteWriter().U16(0x0A28).U8(0).Data());
        return CartAfter(stage, packets, kMyShopWnd, why);
    });
    // Reported with three days, four hours and a bit left: the end button and the countdown.
    Add(scenes, kKind, kMyShopWnd, "countdown", [](CGalleryStage& stage, std::string& why) {
        return CartAfter(stage, MyTimedShopList(3 * 86400 + 4 * 3600 + 5 * 60 + 6), kMyShopWnd, why);
    });
    Add(scenes, kKind, kMyStoreWnd, "filled",
        [](CGalleryStage& stage, std::string& why) { return CarryingAfter(stage, MyStoreList(), kMyStoreWnd, why); });
    Add(scenes, kKind, kSaleLogWnd, "filled", [](CGalleryStage& stage, std::string& why) {
        Bytes packets = MyShopList();
        const std::uint32_t now = Now();
        Append(packets, SaleReport(2, 40, 2400, now - 3600));
        Append(packets, SaleReport(5, 1, 15000000, now - 600));
        Append(packets, SaleReport(7, 1, 250000000, now));
        return CartAfter(stage, packets, kSaleLogWnd, why);
    });
    Add(scenes, kKind, kBuyLogWnd, "filled", [](CGalleryStage& stage, std::string& why) {
        Bytes packets = MyStoreList();
        const std::uint32_t now = Now();
        Append(packets, PurchaseReport(kPotionId, 30, 45, now - 7200));
        Append(packets, PurchaseReport(kHerbId, 250, 5, now));
        return CarryingAfter(stage, packets, kBuyLogWnd, why);
    });
}

// The cart window, which a map that allows carts lets the player open: the map-property
// packet allows it, and the map is as before after the picture.
UIWindow* CartWindow(CGalleryStage& stage, std::string& why)
{
    const int mapType = g_clientState.m_mapNumber;
    const int allowedBefore = g_MapPropertyMgr ? g_MapPropertyMgr->GetProperty(mapType, kCartProperty) : 0;
    std::uint32_t flags = 0;
    for (std::size_t bit = 0; bit < std::size(kMapFlagKeys); ++bit) {
        if (g_MapPropertyMgr && g_MapPropertyMgr->GetProperty(mapType, kMapFlagKeys[bit]) != 0) {
            flags |= 1u << bit;
        }
    }
    stage.Receive(
        ByteWriter().U16(0x099B).I16(static_cast<std::int16_t>(mapType)).U32(flags | kCartPropertyBit).Data());
    AfterPicture(stage, [mapType, allowedBefore] {
        if (g_MapPropertyMgr) {
            g_MapPropertyMgr->SetProperty(mapType, kCartProperty, allowedBefore);
        }
    });
    Prepare(stage, kCartKind, CartItems());
    return Made(stage, kCartWnd, why);
}

void AddCartScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kKind, kCartWnd, "filled", [](CGalleryStage& stage, std::string& why) {
        return CartWindow(stage, why);
    });
}

} // namespace

void AddVendingScenes(std::vector<SGalleryScene>& scenes)
{
    AddSetUpScenes(scenes);
    AddBrowseScenes(scenes);
    AddStandingShopScenes(scenes);
    AddCartScenes(scenes);
}

} // namespace galleryf5
