/*
 * Exercises the market side of barter trading: the window is opened through the fixture, driven by
 * resize messages, presses and drops, and checked through its getters and the global market
 * manager. Tests that need offers put them into the manager before opening the window. A press
 * hands a good to the game view's drag, a drop on the window reads the dragged good back, and the
 * manager's market and purchase lists show what moved. The host records mode messages, which is
 * how a test sees that a drag was ended.
 */
#include "shopwndfixture.h"
#include "support/faketextbackend.h"
#include "windows/items/barterwndsupport.h"
#include "windows/items/uibartermarketwnd.h"

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kPriceItem = 7001;

class BarterMarketWndTest : public ShopWndTest {
protected:
    // `Offer`, `Market` and `Purchase` all go through the global manager, so it has to exist
    // before a test body runs.
    BarterMarketWndTest() { CBarterMarketItemMgr::CreateInstance(); }
    // This body runs before the base fixture's destructor, so the base is torn down with the
    // manager already destroyed.
    ~BarterMarketWndTest() override { CBarterMarketItemMgr::DestroyInstance(); }

    static void Offer(int itemId, int stock, int price = 5)
    {
        SBarterMarketEntry entry;
        entry.itemIdText = std::to_string(itemId);
        // A stock of -1 is an unlimited offer, which stays at -1 when goods are taken; a limited
        // one counts down and leaves the list at zero.
        entry.stock = stock;
        entry.priceItemId = kPriceItem;
        entry.priceAmount = price;
        g_BarterMarketItemMgr->AddMarketItem(entry);
    }
    static SBarterItem Good(int itemId, int count)
    {
        SBarterItem good;
        // Index 0 marks an empty item, for which `BeginItemDrag` starts no drag, so a draggable
        // good needs a nonzero one.
        good.item.m_index = 1;
        good.item.m_itemId = std::to_string(itemId);
        good.item.m_count = count;
        good.item.m_isIdentified = 1;
        good.priceItemId = kPriceItem;
        good.priceAmount = 5;
        return good;
    }
    static std::vector<std::pair<std::string, int>> Goods(const std::list<SBarterItem>& list)
    {
        std::vector<std::pair<std::string, int>> goods;
        for (const SBarterItem& good : list) {
            goods.emplace_back(good.item.m_itemId, good.item.m_count);
        }
        return goods;
    }
    static std::vector<std::pair<std::string, int>> Market() { return Goods(g_BarterMarketItemMgr->GetMarketItemList()); }
    static std::vector<std::pair<std::string, int>> Purchase() { return Goods(g_BarterMarketItemMgr->GetItemList()); }
};

TEST_F(BarterMarketWndTest, ResizeRuleSnapsWidthAndHeight)
{
    struct SCase {
        int wantedWidth, wantedHeight, width, height;
    };
    // Width has three steps: 248 or less gives 248, 249 to 311 gives 280, and 312 or more gives
    // 312. Height is rounded down to 120 plus a multiple of 32 and kept within 120 to 312, so 150
    // gives 120, 200 gives 184 and 900 gives 312.
    const std::vector<SCase> cases { { 200, 150, 248, 120 }, { 248, 152, 248, 152 }, { 249, 340, 280, 312 },
        { 311, 119, 280, 120 }, { 312, 200, 312, 184 }, { 500, 900, 312, 312 } };
    UIBartermarketWnd& market = Open<UIBartermarketWnd>(barterwnd::kMarketWnd);
    for (const SCase& c : cases) {
        market.SendMsg(nullptr, shopwnd::kMsgResize, shopwnd::kCornerGrip, c.wantedWidth, c.wantedHeight, 0);
        EXPECT_EQ(std::make_pair(market.GetWidth(), market.GetHeight()), std::make_pair(c.width, c.height))
            << c.wantedWidth << " x " << c.wantedHeight;
    }
}

TEST_F(BarterMarketWndTest, DefaultPlacementShowsEightRowsAndScrollsTheNinthOffer)
{
    for (const int offers : { 8, 9 }) {
        // The second pass must hold nine offers of its own, not nine added to the first pass's
        // eight.
        g_BarterMarketItemMgr->Clear();
        for (int n = 0; n < offers; ++n) {
            Offer(kShopApple + n, 10);
        }
        // The placement of 279 by 400 lies off the resize steps and comes out as 280 by 312. That
        // height holds eight rows, so the ninth offer is the first to make the list scroll.
        records[barterwnd::kMarketWnd] = { 0, 0, 279, 400 };
        UIBartermarketWnd& market = Open<UIBartermarketWnd>(barterwnd::kMarketWnd);
        EXPECT_EQ(market.GetHeight(), 312);
        EXPECT_EQ(market.GetWidth(), 280);
        EXPECT_EQ(market.Items().size(), static_cast<std::size_t>(offers));
        EXPECT_EQ(market.IsScrollable(), offers == 9) << offers;
    }
}

TEST_F(BarterMarketWndTest, ThePriceEndsTwentyFivePixelsLeftOfTheEdge)
{
    const FakeTextScope text;
    Offer(kShopApple, 10, 42);
    UIBartermarketWnd& market = Open<UIBartermarketWnd>(barterwnd::kMarketWnd);
    ASSERT_FALSE(market.Items().empty());
    const std::string price = std::to_string(market.Items().front().m_price);
    ASSERT_NE(price, "0");
    FakeTextBackend::Log().clear();
    market.OnDraw();
    std::vector<int> ends;
    for (const STextCall& call : FakeTextBackend::Log()) {
        // The y value limits the match to the first row's price line. Comparing with a one-element
        // vector below also demands that the price is drawn there exactly once.
        if (call.text == price && call.y == 29) {
            ends.push_back(call.x + FakeTextBackend::kAdvance * int(price.size()));
        }
    }
    EXPECT_EQ(ends, std::vector<int> { market.GetWidth() - 25 });
}

TEST_F(BarterMarketWndTest, PressStartsAMarketDragOfOneWithTheGoodsValues)
{
    Offer(kShopApple, 10, 42);
    UIBartermarketWnd& market = Open<UIBartermarketWnd>(barterwnd::kMarketWnd);
    // The list starts at y 17, so this press lands five pixels into the first row.
    market.OnLBtnDown(50, 17 + 5);
    EXPECT_EQ(market.GetSelected(), 0);
    EXPECT_EQ(view.drag.m_kind, barterwnd::kDragFromMarket);
    EXPECT_EQ(view.drag.m_count, 1);
    EXPECT_EQ(view.barterGood.priceAmount, 42);
    EXPECT_EQ(view.barterGood.priceItemId, kPriceItem);
}

// A press selects the row under it, but only the offer left of the last 20 pixels is dragged:
// a press at the right edge hands the game mode an empty record.
TEST_F(BarterMarketWndTest, APressAtTheRightEdgeSelectsTheRowAndDragsNothing)
{
    Offer(kShopApple, 10, 42);
    UIBartermarketWnd& market = Open<UIBartermarketWnd>(barterwnd::kMarketWnd);
    struct SPress {
        int x;
        int draggedIndex;
    };
    for (const SPress press : { SPress { market.GetWidth() - 21, 1 }, SPress { market.GetWidth() - 20, 0 },
             SPress { market.GetWidth() - 1, 0 } }) {
        // The view keeps the last good it was given, so an index left by an earlier press must not
        // be read as this one's.
        view.barterGood = {};
        market.OnLBtnDown(press.x, 17 + 5);
        EXPECT_EQ(market.GetSelected(), 0) << press.x;
        EXPECT_EQ(view.barterGood.item.m_index, press.draggedIndex) << press.x;
    }
}

TEST_F(BarterMarketWndTest, DroppedPurchaseEntriesReturnToTheMarket)
{
    Offer(kShopApple, 10);
    Offer(kShopPear, -1);
    UIBartermarketWnd& market = Open<UIBartermarketWnd>(barterwnd::kMarketWnd);
    // The whole stock of the limited offer taken into the purchase list removes it.
    SBarterItem apples = Good(kShopApple, 10);
    // Joining the purchase list leaves the market's stock alone; the separate `TakeFromMarket`
    // call lowers it, here 10 - 10 = 0.
    g_BarterMarketItemMgr->AddToPurchase(apples);
    g_BarterMarketItemMgr->TakeFromMarket(apples);
    g_BarterMarketItemMgr->AddToPurchase(Good(kShopPear, 1));
    ASSERT_EQ(Market(), (std::vector<std::pair<std::string, int>> { { "602", -1 } }));

    // A count of one returns at once; the unlimited offer keeps its stock.
    view.BeginBarterGoodDrag(barterwnd::kDragFromPurchase, Good(kShopPear, 1), 1);
    host.modeMessages.clear();
    market.OnDropItem(0, 0, &view.drag);
    EXPECT_EQ(Purchase(), (std::vector<std::pair<std::string, int>> { { "601", 10 } }));
    EXPECT_EQ(ModeIds(), std::vector<int> { GMSG_END_DRAG });

    // More than one asks the count window (kind 23); its answer, message 38, appends the
    // removed offer at the end with the returned count.
    view.BeginBarterGoodDrag(barterwnd::kDragFromPurchase, apples, 10);
    market.OnDropItem(0, 0, &view.drag);
    ASSERT_FALSE(countWindow->messages.empty());
    EXPECT_EQ(countWindow->messages.back().message, shopwnd::kMsgCountPurpose);
    EXPECT_EQ(countWindow->messages.back().value1, barterwnd::kCountFromPurchase);
    // The test plays the count window's part. `GetDraggedBarterGood` takes the count from the drag
    // record, so the window sees 4 returned and 10 - 4 = 6 apples stay in the purchase.
    view.drag.m_count = 4;
    view.barterGood.item.m_count = 4;
    market.SendMsg(nullptr, shopwnd::kMsgPerformDrop, 0, 0, 0, 0);
    EXPECT_EQ(Market(), (std::vector<std::pair<std::string, int>> { { "602", -1 }, { "601", 4 } }));
    EXPECT_EQ(Purchase(), (std::vector<std::pair<std::string, int>> { { "601", 6 } }));
    EXPECT_EQ(market.Items().size(), 2u);
}

TEST_F(BarterMarketWndTest, DropsFromOtherSourcesOrDuringATradeOnlyEndTheDrag)
{
    Offer(kShopApple, 10);
    UIBartermarketWnd& market = Open<UIBartermarketWnd>(barterwnd::kMarketWnd);
    g_BarterMarketItemMgr->AddToPurchase(Good(kShopApple, 1));
    for (const bool trade : { false, true }) {
        view.BeginBarterGoodDrag(trade ? barterwnd::kDragFromPurchase : barterwnd::kDragFromMarket, Good(kShopApple, 1), 1);
        if (trade) {
            // The host owns this window and destroys it. The purchase drag alone would return its
            // single apple at once, so the open exchange window is what stops it.
            host.windows[shopwnd::kExchangeTradeWnd] = new InfoWndRecorder;
        }
        host.modeMessages.clear();
        market.OnDropItem(0, 0, &view.drag);
        EXPECT_EQ(ModeIds(), std::vector<int> { GMSG_END_DRAG }) << trade;
        EXPECT_EQ(Purchase(), (std::vector<std::pair<std::string, int>> { { "601", 1 } })) << trade;
    }
}

} // namespace
