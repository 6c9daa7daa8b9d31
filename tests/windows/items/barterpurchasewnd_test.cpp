// The barter purchase window (335): its geometry, the drops it takes, the checks of a dragged
// good (message 38), the purchase check's order with buy and cancel, and the buy button's
// balloon.
#include "shopwndfixture.h"
#include "windows/items/barterwndsupport.h"
#include "windows/items/uibarteritempurchasewnd.h"
#include "windows/items/uipurchasebutton.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// The item all prices are paid in; the fixture names it "Coin" so that balloon texts can be
// compared.
constexpr int kCoin = 7001;
constexpr int kHelm = 2201;
constexpr int kShield = 2101;
constexpr int kTicket = 603; // type 18: one at a time
constexpr int kGoneId = 604; // never offered

using SGoods = std::vector<std::pair<std::string, int>>;

class BarterPurchaseWndTest : public ShopWndTest {
protected:
    BarterPurchaseWndTest()
    {
        CBarterMarketItemMgr::CreateInstance();
        GetItemTable()[kCoin].m_identifiedName = "Coin";
    }
    ~BarterPurchaseWndTest() override
    {
        // The manager and the client state outlive a single test, so both are put back here; an
        // expansion left at 1 would raise the limit on kinds for later tests.
        CBarterMarketItemMgr::DestroyInstance();
        g_clientState.m_inventoryExpansion = 0;
    }

    static void Offer(int itemId, int type, int stock, int unitWeight = 0, int price = 5)
    {
        SBarterMarketEntry entry;
        entry.itemIdText = std::to_string(itemId);
        entry.itemType = type;
        entry.stock = stock;
        entry.priceItemId = kCoin;
        entry.priceAmount = price;
        // Only the pear is offered with a weight. The other goods keep 0 and pass the weight check
        // even when the maximum weight is 0.
        entry.unitWeight = unitWeight;
        g_BarterMarketItemMgr->AddMarketItem(entry);
    }
    // The market every move case starts from.
    static void OfferMarket()
    {
        // Move cases also expect to start with an empty purchase list, as each compares the list
        // with its own goods only.
        g_BarterMarketItemMgr->Clear();
        Offer(kHelm, 4, -1);
        Offer(kShield, 5, -1);
        Offer(kTicket, 18, 5);
        Offer(kShopApple, 0, -1);
        Offer(kShopPear, 0, 100, 10);
    }
    // The market's good of that id, or a good of type 0 the market does not offer.
    static SBarterItem MarketGood(int itemId)
    {
        // The returned copy carries the offer's stock as its count, -1 for unlimited offers, so
        // callers set the count they want.
        for (const SBarterItem& good : g_BarterMarketItemMgr->GetMarketItemList()) {
            if (good.item.m_itemId == std::to_string(itemId)) {
                return good;
            }
        }
        SBarterItem gone;
        // A nonzero index keeps the drag record from staying empty. The drag then reaches the
        // window's own check for an offer that is gone, instead of failing earlier in
        // `GetDraggedBarterGood`.
        gone.item.m_index = 1;
        gone.item.m_itemId = std::to_string(itemId);
        gone.priceItemId = kCoin;
        return gone;
    }
    // The count window's answer for a market good: the drag carries `count` and message 38
    // arrives.
    void Take(UIBarterItemPurchaseWnd& window, int itemId, int count)
    {
        // The drop itself and the count question are skipped: the drag is filled with the final
        // count and the perform message follows directly, so the cases can use counts such as
        // 30000.
        view.BeginBarterGoodDrag(barterwnd::kDragFromMarket, MarketGood(itemId), count);
        window.SendMsg(nullptr, shopwnd::kMsgPerformDrop, 0, 0, 0, 0);
    }
    static SGoods Goods(const std::list<SBarterItem>& list)
    {
        SGoods goods;
        for (const SBarterItem& good : list) {
            goods.emplace_back(good.item.m_itemId, good.item.m_count);
        }
        return goods;
    }
    static SGoods Purchase() { return Goods(g_BarterMarketItemMgr->GetItemList()); }
    // Puts a good straight into the purchase list without the window's checks and without lowering
    // the market's stock, so a buy case can set up a purchase of its choosing.
    static void Choose(int itemId, int type, int count, int price)
    {
        SBarterItem good = MarketGood(itemId);
        good.item.m_itemType = type;
        good.item.m_count = count;
        good.priceAmount = price;
        g_BarterMarketItemMgr->AddToPurchase(good);
        // The totals are worked out from the whole list, so they are rebuilt after each change;
        // two apples at 5 give 10 coins.
        g_BarterMarketItemMgr->RebuildPriceTotals();
    }
    // Looks among the direct children only and gives null when none has the id, so callers assert
    // the result before relying on it.
    static UIWindow* Child(UIWindow& window, int id)
    {
        const auto& children = window.Children();
        const auto found
            = std::find_if(children.begin(), children.end(), [id](UIWindow* child) { return child->GetId() == id; });
        return found == children.end() ? nullptr : *found;
    }
};

TEST_F(BarterPurchaseWndTest, DefaultPlacementGivesThreeRowsAndResizesKeepTheButtonsAtTheBottom)
{
    UIBarterItemPurchaseWnd& window = Open<UIBarterItemPurchaseWnd>(barterwnd::kPurchaseWnd);
    EXPECT_EQ(std::make_pair(window.GetWidth(), window.GetHeight()), std::make_pair(280, 152));
    EXPECT_EQ(std::make_pair(window.GetX(), window.GetY()), std::make_pair(280, 280));
    EXPECT_EQ(window.GetRowCount(), 3);
    ASSERT_NE(dynamic_cast<UIPurchaseButton*>(Child(window, shopwnd::kButtonOk)), nullptr);
    ASSERT_NE(Child(window, shopwnd::kButtonCancel), nullptr);

    struct SCase {
        int grip, wantedWidth, wantedHeight, width, height, rows;
    };
    // Rows follow from the height as (height - 56) / 32: 312 gives 8, 152 gives 3 and 120 gives 2.
    // The order of the cases matters: grip 7 asks for 312 by 312 but the size stays at the 280 by
    // 120 left by the case before, which shows that this grip does not resize the window.
    const std::vector<SCase> cases { { 3, 340, 340, 312, 312, 8 }, { 3, 249, 150, 280, 120, 2 },
        { 7, 312, 312, 280, 120, 2 } };
    for (const SCase& c : cases) {
        window.SendMsg(nullptr, shopwnd::kMsgResize, c.grip, c.wantedWidth, c.wantedHeight, 0);
        EXPECT_EQ(std::make_pair(window.GetWidth(), window.GetHeight()), std::make_pair(c.width, c.height));
        EXPECT_EQ(window.GetRowCount(), c.rows);
        // The buttons follow the new size: at 312 by 312 the buy button is at x 206 and the cancel
        // button at y 288; at 280 by 120 they are at 174 and 96.
        EXPECT_EQ(Child(window, shopwnd::kButtonOk)->GetX(), c.width - 106);
        EXPECT_EQ(Child(window, shopwnd::kButtonCancel)->GetY(), c.height - 24);
    }
}

TEST_F(BarterPurchaseWndTest, DropsTakeMarketGoodsOnlyAndAskTheCountForStacks)
{
    // Types 4 and 18 are taken directly, while type 0 can be stacked and asks the count window
    // with kind 24. A drag from the purchase window itself only ends, and so does the last row,
    // which repeats the first with its flag set.
    CheckDrops<UIBarterItemPurchaseWnd>({
        { 0, barterwnd::kDragFromMarket, 1, 4, 0, false, { "direct 0" } },
        { 0, barterwnd::kDragFromMarket, 1, 18, 0, false, { "direct 0" } },
        { 0, barterwnd::kDragFromMarket, 1, 0, 0, false, { "count 24" } },
        { 0, barterwnd::kDragFromPurchase, 1, 4, 0, false, { "end" } },
        { 0, barterwnd::kDragFromMarket, 1, 4, 0, true, { "end" } },
    });
}

// Message 38 on a fresh market for each case: the red lines shown and the purchase list after
// the drops; every drop ends the drag.
TEST_F(BarterPurchaseWndTest, DraggedGoodsAreCheckedBeforeTheyJoinThePurchase)
{
    struct SCase {
        const char* name;
        int maxWeight;
        std::vector<std::pair<int, int>> drops; // item id, count
        std::vector<std::string> lines;
        SGoods purchase;
    };
    // Equipment and type 18 are refused a second time by item id, so the shield still joins after
    // the helm. One entry holds at most 30000. For weight, 9 * 10 = 90 fits in 95 and 10 * 10 =
    // 100 does not; in the split case the first five pears already count 50, so the next five are
    // refused while the first stay. The last case has a maximum of 1000, so weight cannot be the
    // reason for its line.
    const std::vector<SCase> cases {
        { "equipment twice", 0, { { kHelm, 1 }, { kHelm, 1 }, { kShield, 1 } }, { "m119" },
            { { "2201", 1 }, { "2101", 1 } } },
        { "type 18 twice", 0, { { kTicket, 1 }, { kTicket, 1 } }, { "m3569" }, { { "603", 1 } } },
        { "30000 then one more", 0, { { kShopApple, 30000 }, { kShopApple, 1 } }, { "max 30000" },
            { { "601", 30000 } } },
        { "nine of weight 10 in 95", 95, { { kShopPear, 9 } }, {}, { { "602", 9 } } },
        { "ten of weight 10 in 95", 95, { { kShopPear, 10 } }, { "m56" }, {} },
        { "the list's weight counts", 95, { { kShopPear, 5 }, { kShopPear, 5 } }, { "m56" }, { { "602", 5 } } },
        { "weight 0 is not weighed", 0, { { kShopApple, 5 } }, {}, { { "601", 5 } } },
        { "offer gone", 1000, { { kGoneId, 1 } }, { "m3554" }, {} },
    };
    UIBarterItemPurchaseWnd& window = Open<UIBarterItemPurchaseWnd>(barterwnd::kPurchaseWnd);
    for (const SCase& c : cases) {
        OfferMarket();
        // The window stays open across the cases while the lists change beneath it, so it is told
        // to read them again before the first drop.
        window.SendMsg(nullptr, shopwnd::kMsgRefresh, 0, 0, 0, 0);
        g_clientState.m_own.m_maxWeight = c.maxWeight;
        host.managerMessages.clear();
        host.modeMessages.clear();
        for (const auto& [itemId, count] : c.drops) {
            Take(window, itemId, count);
        }
        EXPECT_EQ(Lines(), c.lines) << c.name;
        EXPECT_EQ(Purchase(), c.purchase) << c.name;
        // One end message is expected per drop, refused or not, so a refusal never leaves the drag
        // on the mouse.
        EXPECT_EQ(ModeIds(), std::vector<int>(c.drops.size(), GMSG_END_DRAG)) << c.name;
        EXPECT_EQ(window.Items().size(), c.purchase.size()) << c.name;
    }
}

TEST_F(BarterPurchaseWndTest, TakenGoodsLeaveLimitedStockAndPriceTheTotals)
{
    OfferMarket();
    // A recorder takes the market window's place under its id, so the messages the purchase window
    // sends there can be read. The host owns it.
    auto* market = new InfoWndRecorder;
    host.windows[barterwnd::kMarketWnd] = market;
    UIBarterItemPurchaseWnd& window = Open<UIBarterItemPurchaseWnd>(barterwnd::kPurchaseWnd);
    // The hundred pears weigh exactly 100 * 10 = 1000, so a load equal to the maximum is still
    // accepted.
    g_clientState.m_own.m_maxWeight = 1000;
    Take(window, kShopPear, 100);
    Take(window, kShopApple, 3);
    // The pear offer is gone because its stock of 100 was used up, while the unlimited apples stay
    // at -1.
    EXPECT_EQ(Goods(g_BarterMarketItemMgr->GetMarketItemList()),
        (SGoods { { "2201", -1 }, { "2101", -1 }, { "603", 5 }, { "601", -1 } }));
    // 100 pears and 3 apples at 5 coins each: 500 + 15 = 515.
    EXPECT_EQ(g_BarterMarketItemMgr->GetPriceTotals(), (std::map<int, std::int64_t> { { kCoin, 515 } }));
    ASSERT_FALSE(market->messages.empty());
    EXPECT_EQ(market->messages.back().message, shopwnd::kMsgRefresh);

    // The entry's balloon and price text show the price of its whole count; a press drags it
    // whole from the purchase window.
    window.OnMouseHover(50, 17 + 5);
    ASSERT_FALSE(host.balloons.empty());
    EXPECT_EQ(host.balloons.back().text, "Coin 500");
    EXPECT_EQ(window.Items().front().m_price, 500);
    // Rows are 32 high, so y 54 falls in the second row, the three apples.
    window.OnLBtnDown(50, 17 + 32 + 5);
    EXPECT_EQ(view.drag.m_kind, barterwnd::kDragFromPurchase);
    EXPECT_EQ(view.drag.m_count, 3);
    // In the last 20 pixels a press selects the row but drags an empty record.
    view.barterGood = {};
    window.OnLBtnDown(window.GetWidth() - 20, 17 + 32 + 5);
    EXPECT_EQ(window.GetSelected(), 1);
    EXPECT_EQ(view.barterGood.item.m_index, 0);
}

// Buy on a purchase of two apples at 5 coins each: the red line and the mode messages.
TEST_F(BarterPurchaseWndTest, BuyChecksKindsThenPriceItemsThenHoldingsAndAlwaysCloses)
{
    struct SCase {
        const char* name;
        int fillers; // other kinds held
        int expansion;
        int coins;
        int applesHeld;
        bool helm; // a piece of equipment chosen too: always a new kind
        std::vector<std::string> lines;
        std::vector<int> modes;
    };
    // The order of the checks shows in the cases that fail more than one: only the first failing
    // check's line appears. With 99 fillers and the coins there are 100 kinds, and apples as a new
    // kind make 101, which needs the expansion. The price is 2 * 5 = 10 coins, so 9 are short.
    // Holding 29999 apples plus 2 passes 30000, while 29998 plus 2 reaches it exactly and is
    // bought.
    const std::vector<SCase> cases {
        { "kinds over", 99, 0, 10, 0, false, { "m3568" }, { GMSG_CLOSE_TRADE_WINDOWS } },
        { "kinds with the extension", 99, 1, 10, 0, false, {}, { GMSG_REQ_BARTER_BUY, GMSG_CLOSE_TRADE_WINDOWS } },
        { "all three fail", 99, 0, 9, 29999, true, { "m3568" }, { GMSG_CLOSE_TRADE_WINDOWS } },
        { "coins short and too many", 0, 0, 9, 29999, false, { "m3556" }, { GMSG_CLOSE_TRADE_WINDOWS } },
        { "too many held", 0, 0, 10, 29999, false, { "hold 30000" }, { GMSG_CLOSE_TRADE_WINDOWS } },
        { "bought", 0, 0, 10, 29998, false, {}, { GMSG_REQ_BARTER_BUY, GMSG_CLOSE_TRADE_WINDOWS } },
    };
    for (const SCase& c : cases) {
        // Items owned in the previous case must not remain, or they would add to the kinds, coins
        // and apples counted here.
        ResetState();
        OfferMarket();
        int index = 2;
        for (int n = 0; n < c.fillers; ++n) {
            Own(index++, 5000 + n, 1);
        }
        if (c.coins > 0) {
            Own(index++, kCoin, c.coins);
        }
        if (c.applesHeld > 0) {
            Own(index++, kShopApple, c.applesHeld);
        }
        g_clientState.m_inventoryExpansion = c.expansion;
        Choose(kShopApple, 0, 2, 5);
        if (c.helm) {
            // The helm costs 0, so it adds a kind without changing the 10 coins due.
            Choose(kHelm, 4, 1, 0);
        }
        UIBarterItemPurchaseWnd& window = Open<UIBarterItemPurchaseWnd>(barterwnd::kPurchaseWnd);
        // Cleared after opening, so that only what the buy button causes is compared.
        host.managerMessages.clear();
        host.modeMessages.clear();
        window.SendMsg(nullptr, shopwnd::kMsgButton, shopwnd::kButtonOk, 0, 0, 0);
        EXPECT_EQ(Lines(), c.lines) << c.name;
        EXPECT_EQ(ModeIds(), c.modes) << c.name;
        // The lists and totals are emptied after a refused purchase too, so the player has to
        // begin again from a newly opened market.
        EXPECT_TRUE(g_BarterMarketItemMgr->GetItemList().empty()) << c.name;
        EXPECT_TRUE(g_BarterMarketItemMgr->GetMarketItemList().empty()) << c.name;
        EXPECT_TRUE(g_BarterMarketItemMgr->GetPriceTotals().empty()) << c.name;
    }
}

TEST_F(BarterPurchaseWndTest, CancelClosesTheMarketWithoutARequest)
{
    OfferMarket();
    Choose(kShopApple, 0, 2, 5);
    UIBarterItemPurchaseWnd& window = Open<UIBarterItemPurchaseWnd>(barterwnd::kPurchaseWnd);
    host.modeMessages.clear();
    window.SendMsg(nullptr, shopwnd::kMsgButton, shopwnd::kButtonCancel, 0, 0, 0);
    // The exact comparison also rules out a buy request being sent before the close message.
    EXPECT_EQ(ModeIds(), std::vector<int> { GMSG_CLOSE_TRADE_WINDOWS });
    EXPECT_TRUE(g_BarterMarketItemMgr->GetItemList().empty());
}

TEST_F(BarterPurchaseWndTest, TheBuyButtonBalloonListsTwentyNineTotalsAboveTheButton)
{
    UIBarterItemPurchaseWnd& window = Open<UIBarterItemPurchaseWnd>(barterwnd::kPurchaseWnd);
    UIWindow* buy = Child(window, shopwnd::kButtonOk);
    ASSERT_NE(buy, nullptr);
    int left = 0;
    int top = 0;
    // The balloon is placed in screen coordinates, so the button's global position is taken rather
    // than its place within the window.
    buy->GetGlobalCoor(left, top);

    buy->OnMouseHover(1, 1);
    ASSERT_FALSE(host.balloons.empty());
    // With nothing chosen the text is empty and the balloon sits 4 pixels above the button.
    EXPECT_EQ(host.balloons.back(), (SInfoWndCall { left, "", top - 4 }));

    for (int n = 0; n < 30; ++n) {
        // No market is set up in this test, so this is the fallback good. Thirty different price
        // items give thirty totals, one more than the balloon lists.
        SBarterItem good = MarketGood(kShopApple);
        good.priceItemId = kCoin + n;
        good.priceAmount = 2;
        good.item.m_count = 1;
        g_BarterMarketItemMgr->AddToPurchase(good);
    }
    g_BarterMarketItemMgr->RebuildPriceTotals();
    buy->OnMouseHover(1, 1);
    const SInfoWndCall balloon = host.balloons.back();
    // 29 totals and the closing "..." make 30 lines. The offset fits 16 pixels for each line plus
    // the 4 of the empty balloon: 30 * 16 + 4 = 484.
    EXPECT_EQ(balloon.value, top - 484);
    EXPECT_EQ(std::count(balloon.text.begin(), balloon.text.end(), '\n'), 29);
    // Totals are kept in a map ordered by item id, so the coin, which has the lowest id, comes
    // first.
    EXPECT_EQ(balloon.text.substr(0, 7), "Coin 2\n");
    EXPECT_EQ(balloon.text.substr(balloon.text.size() - 4), "\n...");
}

} // namespace
