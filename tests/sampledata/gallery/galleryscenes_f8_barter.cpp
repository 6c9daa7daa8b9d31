// The barter market as a non-player character's shop opens it (0x0B0E): the offers of the
// sample items for other sample items, more than a page of them, an offer selected, and the
// purchase window holding the offers the player dragged over, with their currency totals.
#include "galleryscenes_f8.h"

#include "gamedata/bartermarketitemmgr.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiwindow.h"

#include <cstdint>
#include <string>
#include <vector>

namespace f8 {
namespace {

constexpr int kMarketWnd = 334;
constexpr int kPurchaseWnd = 335;
constexpr std::uint16_t kWeightParam = 24;
constexpr std::uint16_t kMaxWeightParam = 25;
constexpr int kMarketRowHeight = 32;
constexpr int kMarketListTop = 17;
constexpr int kPerformDropMsg = 38;

struct SOffer {
    std::uint32_t itemId;
    std::uint8_t type;
    std::int32_t stock; // -1: unlimited
    std::uint32_t currency;
    std::int32_t price;
    std::int32_t weightTenths;
};

// Nine offers: more than the eight rows of the market's first page.
const std::vector<SOffer> kOffers = {
    { 501, 0, -1, 909, 1, 70 },
    { 512, 0, 40, 909, 2, 20 },
    { 1201, 4, 1, 501, 25, 400 },
    { 2220, 5, 2, 512, 30, 100 },
    { 909, 3, 100, 501, 3, 10 },
    { 501, 0, 5, 512, 1, 70 },
    { 512, 0, 0, 501, 2, 20 },
    { 1201, 4, 3, 909, 12, 400 },
    { 909, 3, -1, 512, 1, 10 },
};

ByteWriter MarketList(const std::vector<SOffer>& offers)
{
    ByteWriter packet;
    packet.U16(0x0B0E).U16(0);
    std::uint32_t key = 1;
    for (const SOffer& offer : offers) {
        packet.U32(offer.itemId).U8(offer.type).I32(offer.stock).U32(offer.currency).I32(offer.price);
        packet.I32(offer.weightTenths).U32(key++);
    }
    return packet;
}

// The market as the server opens it; the market's lists are emptied after the picture.
UIWindow* OpenMarket(CGalleryStage& stage, const std::vector<SOffer>& offers)
{
    FillInventory(stage, { { 2, 501, 0, 40 }, { 3, 512, 0, 50 }, { 4, 909, 3, 60 } });
    SetOwnMoney(stage, 1000);
    ReceiveParameter(stage, kWeightParam, 1200);
    ReceiveParameter(stage, kMaxWeightParam, 24000);
    AfterPicture(stage, [] {
        if (g_BarterMarketItemMgr) {
            g_BarterMarketItemMgr->Clear();
        }
    });
    ReceiveVariable(stage, MarketList(offers));
    return g_WindowMgr->GetWindow(kMarketWnd);
}

// The player drags offer `row` of the market's page into the purchase window.
void Buy(UIWindow* market, int row)
{
    UIWindow* purchase = g_WindowMgr->GetWindow(kPurchaseWnd);
    if (!market || !purchase) {
        return;
    }
    market->OnLBtnDown(100, kMarketListTop + kMarketRowHeight * row + 10);
    purchase->SendMsg(nullptr, kPerformDropMsg, 0, 0, 0, 0);
}

} // namespace

void AddBarterScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kMarketWnd, "filled", [](CGalleryStage& stage, std::string& why) {
        OpenMarket(stage, kOffers);
        return Opened(kMarketWnd, why);
    });
    Add(scenes, kMarketWnd, "selected", [](CGalleryStage& stage, std::string& why) {
        if (UIWindow* market = OpenMarket(stage, kOffers)) {
            market->OnLBtnDown(100, kMarketListTop + kMarketRowHeight * 2 + 10);
        }
        return Opened(kMarketWnd, why);
    });
    Add(scenes, kMarketWnd, "empty", [](CGalleryStage& stage, std::string& why) {
        OpenMarket(stage, {});
        return Opened(kMarketWnd, why);
    });
    Add(scenes, kPurchaseWnd, "empty", [](CGalleryStage& stage, std::string& why) {
        OpenMarket(stage, kOffers);
        return Opened(kPurchaseWnd, why);
    });
    Add(scenes, kPurchaseWnd, "filled", [](CGalleryStage& stage, std::string& why) {
        UIWindow* market = OpenMarket(stage, kOffers);
        for (const int row : { 0, 0, 1, 2 }) {
            Buy(market, row);
        }
        return Opened(kPurchaseWnd, why);
    });
}

} // namespace f8
