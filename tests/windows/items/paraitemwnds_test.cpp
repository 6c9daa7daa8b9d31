// The stocked purchase flow (windows 254, 255 and 256): the drop rules, the cart's stock,
// weight and money checks, taking goods back, the buttons, the result window's size and end,
// and the cart's replay state.
#include "shopwndfixture.h"

#include "ui/controls/uistatictext.h"
#include "windows/items/uiitempurchasewnd.h"
#include "windows/items/uiparaitempurchasewnd.h"
#include "windows/items/uiparaitemshopwnd.h"
#include "windows/items/uipararesultwnd.h"

namespace {

// The probe swallows message 38, so these cases test which way a drop is sent on, not the move
// itself.
TEST_F(ShopWndTest, StockedDropRules)
{
    // Five units from source 4 ask for an amount with purpose 22, while a single one goes straight
    // to message 38. Source 3 is refused, and so is the same single unit once a trade window
    // exists.
    CheckDrops<UIParaItemShopWnd>({
        { 0, 4, 5, 0, 0, false, { "count 22" } },
        { 0, 4, 1, 0, 0, false, { "direct 0" } },
        { 0, 3, 1, 0, 0, false, { "end" } },
        { 0, 4, 1, 0, 0, true, { "end" } },
    });
    // The cart takes source 3 and asks with purpose 21 even for one unit, unlike the goods list.
    // Type 5 skips the question although the drag holds 5.
    CheckDrops<UIParaItemPurchaseWnd>({
        { 0, 3, 5, 0, 0, false, { "count 21" } },
        { 0, 3, 1, 0, 0, false, { "count 21" } },
        { 0, 3, 5, 5, 0, false, { "direct 0" } },
        { 0, 4, 1, 0, 0, false, { "end" } },
    });
}

TEST_F(ShopWndTest, StockedCartChecksStockWeightAndMoney)
{
    // In the goods list the count is the stock, and -1 means no limit. The money and weight limits
    // leave room for 30000 apples, which cost 300000 and weigh 150000.
    SItemInfo unlimited = ShopPriced(kShopApple, 0, 10, 10, -1);
    unlimited.m_weight = 5;
    SItemInfo limited = ShopPriced(kShopPear, 0, 10, 10, 4);
    limited.m_weight = 1;
    g_clientState.AppendShopGoods(unlimited);
    g_clientState.AppendShopGoods(limited);
    g_clientState.m_own.m_money = 1000000;
    g_clientState.m_own.m_maxWeight = 1000000;
    auto& goods = Open<UIParaItemShopWnd>(shopwnd::kStockListWnd);
    auto& cart = Open<UIParaItemPurchaseWnd>(shopwnd::kStockCartWnd);

    Drag(kDragFromShopList, 30000, unlimited);
    cart.SendMsg(nullptr, shopwnd::kMsgPerformDrop, 30000, 0, 0, 0);
    EXPECT_EQ(g_clientState.GetShopGoodsAt(0).m_count, -1) << "no limit stays no limit";
    // Ten pears are asked for but four are in stock: the cart gets 4, one chat line reports it,
    // and the list entry goes instead of staying at 0.
    Drag(kDragFromShopList, 10, limited);
    cart.SendMsg(nullptr, shopwnd::kMsgPerformDrop, 10, 0, 0, 0);
    EXPECT_EQ(Cart(), (std::vector<std::pair<std::string, int>> { { "601", 30000 }, { "602", 4 } }));
    EXPECT_EQ(Lines(), (std::vector<std::string> { "m2531" }));
    EXPECT_EQ(ShopList(), (std::vector<std::pair<int, int>> { { -1, -1 } })) << "the sold-out goods leave";
    EXPECT_EQ(goods.Items().size(), 1u);
    EXPECT_EQ(UIParaItemPurchaseWnd::CartWeight(), 30000 * 5 + 4);

    // Back from the cart: the stock returns (appended again), an unlimited stock stays.
    Drag(kDragFromPurchaseCart, 3, limited);
    // The value is 0 here, so the 3 units come from the drag. The cart keeps 1 pear and weighs
    // 150001.
    goods.SendMsg(nullptr, shopwnd::kMsgPerformDrop, 0, 0, 0, 0);
    EXPECT_EQ(ShopList(), (std::vector<std::pair<int, int>> { { -1, -1 }, { -1, 3 } }));
    EXPECT_EQ(g_clientState.GetShopGoodsAt(1).m_weight, 1) << "the unit weight comes back with the goods";

    // A weight far past 65,536 never wraps into an allowed one.
    host.managerMessages.clear();
    // Three more pears would make 150004, over the limit of 150002. Cut to 16 bits that sum would
    // be 18932 and would pass.
    g_clientState.m_own.m_maxWeight = 150002;
    Drag(kDragFromShopList, 3, limited);
    cart.SendMsg(nullptr, shopwnd::kMsgPerformDrop, 3, 0, 0, 0);
    EXPECT_EQ(Lines(), (std::vector<std::string> { "m2536" }));
    // The same drag and weight limit still stand, yet the money line is the only one: the money
    // check comes first and ends the drop.
    g_clientState.m_own.m_money = 10;
    host.managerMessages.clear();
    cart.SendMsg(nullptr, shopwnd::kMsgPerformDrop, 3, 0, 0, 0);
    EXPECT_EQ(Lines(), (std::vector<std::string> { "m55" }));

    // Equipment goes in without the count window and without the stock check, once.
    g_clientState.m_own.m_money = 1000000;
    g_clientState.m_own.m_maxWeight = 1000000;
    SItemInfo helm = ShopPriced(kShopHelm, 5, 10, 10, 0);
    g_clientState.AppendShopGoods(helm);
    Drag(kDragFromShopList, 1, helm);
    cart.OnDropItem(50, 30, &view.drag);
    host.managerMessages.clear();
    cart.OnDropItem(50, 30, &view.drag);
    EXPECT_EQ(Lines(), (std::vector<std::string> { "m119" }));
    EXPECT_EQ(g_clientState.GetPurchaseCountById("2201"), 1);

    // Cancel also empties the cart, which sets up the OK with nothing in it.
    host.modeMessages.clear();
    cart.SendMsg(nullptr, shopwnd::kMsgButton, shopwnd::kButtonCancel, 0, 0, 0);
    EXPECT_EQ(ModeIds(), (std::vector<int> { GMSG_REQ_9D8, GMSG_CLOSE_TRADE_WINDOWS }));
    EXPECT_EQ(g_clientState.GetPurchaseItemCount(), 0);
    host.modeMessages.clear();
    cart.SendMsg(nullptr, shopwnd::kMsgButton, shopwnd::kButtonOk, 0, 0, 0);
    EXPECT_EQ(ModeIds(), (std::vector<int> { GMSG_REQ_CASH_BUY })) << "an empty cart asks all the same";
}

TEST_F(ShopWndTest, ResultWindowSizesItselfAndEndsTheDialogue)
{
    struct Case {
        int entries;
        std::intptr_t height;
        int shown;
    };
    // The height comes from the message, not from the entry count: five entries show at 216 or at
    // 280. The request for 408 is cut to 312.
    for (const Case& c : std::vector<Case> { { 2, 120, 120 }, { 5, 216, 216 }, { 5, 280, 280 }, { 9, 408, 312 } }) {
        auto& result = Open<UIParaResultWnd>(shopwnd::kResultWnd, 0);
        for (int n = 0; n < c.entries; ++n) {
            result.AddResultItem(ShopPriced(kShopApple, 0, 10, 10, 2));
        }
        result.SendMsg(nullptr, shopwnd::kMsgMode, c.height, 0, 0, 0);
        result.SendMsg(nullptr, shopwnd::kMsgRefresh, 0, 0, 0, 0);
        EXPECT_EQ(result.GetHeight(), c.shown) << c.height;
        EXPECT_EQ(result.GetY(), 384 - c.shown / 2) << "centred on the screen";
        // Two units at 10 make 20 an entry, so nine entries total 180.
        EXPECT_EQ(result.TotalText()->GetFullText(), "Total : " + std::to_string(20 * c.entries) + " Dazo");
        // One entry goes in so that the clearing has something to remove.
        g_clientState.AppendShopGoods(ShopPriced(kShopApple, 0, 10, 10));
        host.DeleteWindow(shopwnd::kResultWnd);
        EXPECT_EQ(g_clientState.GetShopGoodsCount(), 0) << "its end clears the lists";
    }
    auto& result = Open<UIParaResultWnd>(shopwnd::kResultWnd, 0);
    host.modeMessages.clear();
    result.SendMsg(nullptr, shopwnd::kMsgButton, shopwnd::kButtonOk, 0, 0, 0);
    EXPECT_EQ(ModeIds(), (std::vector<int> { GMSG_REQ_9D8, GMSG_CLOSE_TRADE_WINDOWS }));
    host.modeMessages.clear();
    result.OnDropItem(50, 30, &view.drag);
    EXPECT_TRUE(host.modeMessages.empty()) << "a drop here does nothing";
}

TEST_F(ShopWndTest, StockedCartReplayMakesTheGoodsList)
{
    // The factory has to be registered before the restore, which makes window 254 through it. The
    // state comes from a plain UIItemPurchaseWnd, not from the stocked cart.
    Factory<UIParaItemShopWnd>(shopwnd::kStockListWnd);
    EXPECT_EQ(Restore(Open<UIParaItemPurchaseWnd>(255), UIItemPurchaseWnd().GetReplayData()), std::vector<int> { 254 });
    auto* goods = dynamic_cast<UIParaItemShopWnd*>(host.GetWindow(254));
    ASSERT_NE(goods, nullptr);
    EXPECT_FALSE(goods->IsSellMode());
}

} // namespace
