// The shops of the non-player characters as their packets open them: the goods list with the
// purchase cart (a few goods, one sold below its list price, a list that scrolls, a chosen row,
// the cash shop's balances), the sellable list with the sale cart (the smith's long name), the
// exchange pair, and the stocked shop with its cart and its result.
#include "galleryscenes_f5.h"

#include "support/bytewriter.h"

#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiwindow.h"

namespace galleryf5 {

namespace {

constexpr const char* kKind = "shops";
constexpr int kShopWnd = 22;
constexpr int kPurchaseWnd = 23;
constexpr int kSellWnd = 24;
constexpr int kChoiceShopWnd = 160;
constexpr int kChoiceSellWnd = 161;
constexpr int kMarketWnd = 254;
constexpr int kMarketCartWnd = 255;
constexpr int kMarketResultWnd = 256;
constexpr int kMoney = 1234567;

struct SGoods {
    int itemId;
    std::uint8_t type;
    int listPrice;
    int dealPrice;
};

// The town keeper's goods; the knife sells below its list price.
constexpr SGoods kTownGoods[] = {
    { kPotionId, kHealingType, 50, 50 },
    { kKnifeId, kWeaponType, 1200, 1000 },
    { kHatId, kArmourType, 800, 800 },
    { kAppleId, kHealingType, 15, 15 },
    { kHerbId, kEtcType, 8, 8 },
};

std::vector<SGoods> TownGoods()
{
    return { std::begin(kTownGoods), std::end(kTownGoods) };
}

// A long list: the goods again and again at rising prices.
std::vector<SGoods> ManyGoods()
{
    std::vector<SGoods> goods;
    for (int round = 0; round < 3; ++round) {
        for (SGoods item : kTownGoods) {
            item.listPrice += 1000 * round;
            item.dealPrice += 1000 * round;
            goods.push_back(item);
        }
    }
    return goods;
}

// The goods list (0x00C6): each entry's list price, deal price, type and item id.
Bytes GoodsList(const std::vector<SGoods>& goods)
{
    ByteWriter body;
    for (const SGoods& item : goods) {
        body.I32(item.listPrice).I32(item.dealPrice).U8(item.type).I32(item.itemId);
    }
    return Variable(0x00C6, body.Data());
}

// The cash goods list (0x0287): the cash and free-point balances, then the entries as above.
Bytes CashGoodsList(int cash, int points)
{
    ByteWriter body;
    body.I32(cash).I32(points);
    for (const SGoods& item : kTownGoods) {
        body.I32(item.listPrice).I32(item.dealPrice).U8(item.type).I32(item.itemId);
    }
    return Variable(0x0287, body.Data());
}

// What the player carries, which the sellable and the exchange lists name by index.
std::vector<SListedItem> CarriedItems()
{
    return { Stack(2, kPotionId, kHealingType, 25), Stack(3, kAppleId, kHealingType, 7),
        Stack(4, kHerbId, kEtcType, 120), Knife(5, 4), Hat(6), CraftedKnife(7) };
}

// The sellable list (0x00C7): the carried items' indexes, each with its list and deal price.
Bytes SellableList()
{
    ByteWriter body;
    for (const SListedItem& item : CarriedItems()) {
        const int price = item.location != 0 ? 600 : 25;
        body.I16(static_cast<std::int16_t>(item.index)).I32(price).I32(item.index == 5 ? price - 100 : price);
    }
    return Variable(0x00C7, body.Data());
}

// The stocked shop's goods (0x09D5): item id, type, price, stock (-1: no limit), weight.
Bytes MarketGoodsList()
{
    ByteWriter body;
    body.I32(kPotionId).U8(kHealingType).I32(60).I32(-1).U16(70);
    body.I32(kKnifeId).U8(kWeaponType).I32(1500).I32(3).U16(600);
    body.I32(kHatId).U8(kArmourType).I32(900).I32(1).U16(100);
    body.I32(kAppleId).U8(kHealingType).I32(20).I32(40).U16(20);
    return Variable(0x09D5, body.Data());
}

// The stocked shop's purchase result (0x0B4E, result 0): item id, count and price of each.
Bytes MarketResult()
{
    ByteWriter body;
    body.I16(0);
    body.I32(kPotionId).I16(20).I32(60);
    body.I32(kKnifeId).I16(1).I32(1500);
    body.I32(kAppleId).I16(12).I32(20);
    return Variable(0x0B4E, body.Data());
}

// The result with the items' details (0x0AAB): the smith's knife, refined, among them.
Bytes DetailedMarketResult()
{
    ByteWriter body;
    body.U8(1);
    const SListedItem crafted = CraftedKnife(0);
    body.I32(kKnifeId).I16(1).I32(25000).U8(static_cast<std::uint8_t>(crafted.refine));
    for (const int card : crafted.cards) {
        body.I32(card);
    }
    body.I16(-1);
    body.I32(kHatId).I16(1).I32(900).U8(0).Zeros(16).I16(-1);
    return Variable(0x0AAB, body.Data());
}

// The shop and its cart after `packets`, the money as given; the window of the id.
UIWindow* Shop(CGalleryStage& stage, const Bytes& packets, int windowId, std::string& why)
{
    AfterPicture(stage, [] { ClearItemLists(); });
    KeepTradeFlags(stage);
    SetMoney(stage, kMoney);
    Bytes all = CharacterName(kSmithCharId, kSmithName);
    Append(all, ItemList(kInventoryKind, CarriedItems()));
    Append(all, packets);
    stage.Receive(all);
    return Opened(windowId, why);
}

// Potions, the knife and apples taken into the purchase cart.
void FillPurchaseCart(CGalleryStage& stage)
{
    MoveRow(stage, kShopWnd, 0, kPurchaseWnd, 20);
    MoveRow(stage, kShopWnd, 1, kPurchaseWnd, 1);
    MoveRow(stage, kShopWnd, 3, kPurchaseWnd, 5);
}

void AddBuyScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kKind, kShopWnd, "filled", [](CGalleryStage& stage, std::string& why) {
        return Shop(stage, GoodsList(TownGoods()), kShopWnd, why);
    });
    Add(scenes, kKind, kShopWnd, "selected", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* shop = Shop(stage, GoodsList(TownGoods()), kShopWnd, why);
        if (shop) {
            PressRow(*shop, 1);
            EndDrag(stage.Mode());
        }
        return shop;
    });
    Add(scenes, kKind, kShopWnd, "full", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* shop = Shop(stage, GoodsList(ManyGoods()), kShopWnd, why);
        if (shop) {
            shop->SendMsg(nullptr, kScrollMsg, 3, 0, 0, 0);
        }
        return shop;
    });
    Add(scenes, kKind, kShopWnd, "cash", [](CGalleryStage& stage, std::string& why) {
        return Shop(stage, CashGoodsList(15000, 320), kShopWnd, why);
    });
    Add(scenes, kKind, kPurchaseWnd, "filled", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* cart = Shop(stage, GoodsList(TownGoods()), kPurchaseWnd, why);
        FillPurchaseCart(stage);
        return cart;
    });
    Add(scenes, kKind, kPurchaseWnd, "selected", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* cart = Shop(stage, GoodsList(TownGoods()), kPurchaseWnd, why);
        FillPurchaseCart(stage);
        if (cart) {
            PressRow(*cart, 1);
            EndDrag(stage.Mode());
        }
        return cart;
    });
    Add(scenes, kKind, kPurchaseWnd, "cash", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* cart = Shop(stage, CashGoodsList(15000, 320), kPurchaseWnd, why);
        MoveRow(stage, kShopWnd, 2, kPurchaseWnd, 1);
        return cart;
    });
}

void AddSellScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kKind, kShopWnd, "sell-mode", [](CGalleryStage& stage, std::string& why) {
        return Shop(stage, SellableList(), kShopWnd, why);
    });
    Add(scenes, kKind, kSellWnd, "filled", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* cart = Shop(stage, SellableList(), kSellWnd, why);
        MoveRow(stage, kShopWnd, 0, kSellWnd, 10);
        MoveRow(stage, kShopWnd, 4, kSellWnd, 1);
        MoveRow(stage, kShopWnd, 4, kSellWnd, 1);
        return cart;
    });
    Add(scenes, kKind, kChoiceShopWnd, "filled", [](CGalleryStage& stage, std::string& why) {
        return Shop(stage, ByteWriter().U16(0x07E3).I32(0).Data(), kChoiceShopWnd, why);
    });
    Add(scenes, kKind, kChoiceSellWnd, "filled", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* cart = Shop(stage, ByteWriter().U16(0x07E3).I32(0).Data(), kChoiceSellWnd, why);
        MoveRow(stage, kChoiceShopWnd, 0, kChoiceSellWnd, 5);
        MoveRow(stage, kChoiceShopWnd, 4, kChoiceSellWnd, 1);
        return cart;
    });
}

void AddMarketScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kKind, kMarketWnd, "filled", [](CGalleryStage& stage, std::string& why) {
        return Shop(stage, MarketGoodsList(), kMarketWnd, why);
    });
    Add(scenes, kKind, kMarketCartWnd, "filled", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* cart = Shop(stage, MarketGoodsList(), kMarketCartWnd, why);
        MoveRow(stage, kMarketWnd, 0, kMarketCartWnd, 30);
        MoveRow(stage, kMarketWnd, 1, kMarketCartWnd, 1);
        return cart;
    });
    Add(scenes, kKind, kMarketResultWnd, "filled", [](CGalleryStage& stage, std::string& why) {
        return Shop(stage, MarketResult(), kMarketResultWnd, why);
    });
    Add(scenes, kKind, kMarketResultWnd, "long-name", [](CGalleryStage& stage, std::string& why) {
        return Shop(stage, DetailedMarketResult(), kMarketResultWnd, why);
    });
}

} // namespace

void AddShopScenes(std::vector<SGalleryScene>& scenes)
{
    AddBuyScenes(scenes);
    AddSellScenes(scenes);
    AddMarketScenes(scenes);
}

} // namespace galleryf5
