// The shop list, the purchase cart and the sale cart: the currency, price, balloon and size
// tables, the drop rules, the carts' checks of money and counts, taking items back, the
// buttons with the cash purchase's question, move-all, the carts' replay state and totals
// that stay at the end of the 64-bit range.
#include "shopwndfixture.h"

#include "mode/game/replaydrop.h"
#include "nlib/replayblock.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uistatictext.h"
#include "ui/text/uieditctrl.h"
#include "windows/items/uiitempurchasewnd.h"
#include "windows/items/uiitemsellwnd.h"
#include "windows/items/uiitemshopwnd.h"
#include "windows/items/uimerchantitempurchasewnd.h"
#include "windows/items/uiparaitempurchasewnd.h"
#include "windows/windowsupport.h"

#include <limits>
#include <memory>

namespace {

// The tables are called directly, with no window open. With the second argument false the currency
// is Dazo whatever the other two say. With it true, a first argument of 6 gives Koin and 1 gives
// Point, and only 0 lets the third argument decide between Velcoin and Cash.
TEST(ShopWndTables, CurrencyPricesAndSizes)
{
    const ItemTableScope items(kShopMessages);
    // The word and the total's word are separate parameters because they differ in one case: the
    // cash shop's word is "Cash" but its total ends in the Korean word. The "%s" stays in the
    // expected total, since the number is put in later by FormatShopTotal.
    const auto currency = [](std::string word, std::string total, std::string mark) {
        return SShopCurrency { std::move(word), "Total : %s " + std::move(total), std::move(mark) };
    };
    EXPECT_EQ(ShopCurrency(6, false, 1), currency("Dazo", "Dazo", "Z")) << "a Dazo shop never shows a cash word";
    EXPECT_EQ(ShopCurrency(6, true, 0), currency("Koin", "Koin", "K"));
    EXPECT_EQ(ShopCurrency(1, true, 1), currency("Point", "Point", "P"));
    EXPECT_EQ(ShopCurrency(0, true, 1), currency("Velcoin", "Velcoin", "V"));
    EXPECT_EQ(ShopCurrency(0, true, 0), currency("Cash", "캐시", "C"));
    // FormatShopTotal takes the number as text that is already grouped and only puts it in place
    // of the "%s".
    EXPECT_EQ(FormatShopTotal(ShopCurrency(0, false, 0), "1,000"), "Total : 1,000 Dazo");

    // Equal prices print one number. Differing prices print both, and only the second is grouped:
    // 1200 stays "1200" while 1000 becomes "1,000". The leading space belongs to the result, so a
    // caller can append it straight to a name.
    EXPECT_EQ(FormatShopPrice(1000, 1000, "Z"), " 1,000 Z");
    EXPECT_EQ(FormatShopPrice(1000, 1000, "Dazo"), " 1,000 Dazo");
    EXPECT_EQ(FormatShopPrice(1200, 1000, "Z"), " 1200 -> 1,000 Z");

    struct SizeCase {
        int width, height;
        SShopSize snapped;
    };
    // Snapping is not rounding to the nearest size: width 250 goes up to 280 although 248 is
    // closer, and 300 comes down to 280. Heights go down to a step (200 to 184), and sizes outside
    // the range stop at its ends, so 400 gives 312, 500 gives 312 and -50 gives 120.
    for (const SizeCase& c : std::vector<SizeCase> { { 240, 100, { 248, 120 } }, { 250, 200, { 280, 184 } },
             { 300, 500, { 280, 312 } }, { 400, 120, { 312, 120 } }, { 100, -50, { 248, 120 } } }) {
        EXPECT_EQ(SnapShopSize(c.width, c.height), c.snapped) << c.width << " x " << c.height;
    }
}

TEST(ShopWndTables, BalloonForms)
{
    const ItemTableScope items(kShopMessages);
    // Each expected balloon text starts with this name, so it is set in the table before the first
    // text is built.
    GetItemTable()[kShopApple].m_identifiedName = "Apple";
    const SItemInfo same = ShopPriced(kShopApple, 0, 1000, 1000, 5);
    const SItemInfo differ = ShopPriced(kShopApple, 0, 1200, 1000, 5);
    // The option count is set on copies, so that the plain items and those with options differ in
    // nothing else, and a "[2]" in a text can come only from it.
    SItemInfo options = differ;
    options.m_optionCount = 2;
    SItemInfo sameOptions = same;
    sameOptions.m_optionCount = 2;
    struct Case {
        EShopBalloon form;
        // A reference is enough here: the four items are locals that outlive the case list.
        const SItemInfo& item;
        const char* text;
    };
    // The four forms differ in what they leave out. Every item here has a count of 5, but Goods
    // and Priced show none. Offered shows options and count, as in "[2] 5 ea", while Counted drops
    // the options of the same item and keeps "5 ea".
    for (const Case& c : std::vector<Case> { { EShopBalloon::Goods, same, "Apple 1,000 Dazo" },
             { EShopBalloon::Goods, differ, "Apple 1200 -> 1,000 Dazo" },
             { EShopBalloon::Goods, sameOptions, "Apple [2] 1,000 Dazo" },
             { EShopBalloon::Offered, same, "Apple 5 ea 1,000 Dazo" },
             { EShopBalloon::Offered, differ, "Apple 5 ea 1200 -> 1,000 Dazo" },
             { EShopBalloon::Offered, options, "Apple [2] 5 ea 1200 -> 1,000 Dazo" },
             { EShopBalloon::Counted, options, "Apple 5 ea 1200 -> 1,000 Dazo" },
             { EShopBalloon::Priced, same, "Apple 1,000 Dazo" } }) {
        EXPECT_EQ(ShopBalloonText(c.form, c.item, "Dazo"), c.text) << static_cast<int>(c.form);
    }
}

// Each dragged item is first put on the shop's goods list, and then the drop message is sent to
// the cart directly, past the window's own choice between a direct drop and a count question. That
// choice is covered by ShopDropRules.
TEST_F(ShopWndTest, PurchaseCartChecksMoneyCountsAndEquipment)
{
    const SItemInfo apple = ShopPriced(kShopApple, 0, 10, 10);
    g_clientState.AppendShopGoods(apple);
    Open<UIItemShopWnd>(shopwnd::kShopListWnd).SendMsg(nullptr, shopwnd::kMsgMode, 0, 0, 0, 0);
    auto& cart = Open<UIItemPurchaseWnd>(shopwnd::kPurchaseWnd);
    SItemInfo held = apple;
    held.m_count = 15000;
    g_clientState.AddPurchaseItem(held);
    cart.SendMsg(nullptr, shopwnd::kMsgRefresh, 0, 0, 0, 0);

    // The money check counts the 20000 dragged, not the 15000 that fit.
    g_clientState.m_own.m_money = 300000;
    // The cart's 15000 at 10 cost 150000 and the dragged 20000 cost 200000, together 350000. With
    // 300000 the drop is refused and the cart keeps its 15000. Counting only the 15000 that fit
    // would come to exactly 300000 and would pass, so this amount tells the two rules apart.
    Drag(kDragFromShopList, 20000, apple);
    cart.SendMsg(nullptr, shopwnd::kMsgPerformDrop, 0, 0, 0, 0);
    EXPECT_EQ(Cart(), (std::vector<std::pair<std::string, int>> { { "601", 15000 } }));
    EXPECT_EQ(Lines(), (std::vector<std::string> { "max 30000", "m55" }));
    // Exactly 350000 is enough, so the check refuses only a cost above the money held.
    g_clientState.m_own.m_money = 350000;
    host.managerMessages.clear();
    // The drag record is still the one set above, so sending the message again repeats the same
    // drop. 15000 + 20000 is cut to the limit of 30000, and the notice about the limit comes with
    // the success as well.
    cart.SendMsg(nullptr, shopwnd::kMsgPerformDrop, 0, 0, 0, 0);
    EXPECT_EQ(Cart(), (std::vector<std::pair<std::string, int>> { { "601", 30000 } }));
    EXPECT_EQ(Lines(), (std::vector<std::string> { "max 30000" }));
    EXPECT_EQ(cart.TotalText()->GetFullText(), "Total : 300,000 Dazo");
    EXPECT_EQ(host.modeMessages.back().id, GMSG_END_DRAG);

    // This empties the goods list and the purchase cart. The cart window is refreshed afterwards
    // because it is still open on the old entry.
    g_clientState.ClearShopItemLists();
    cart.SendMsg(nullptr, shopwnd::kMsgRefresh, 0, 0, 0, 0);
    host.managerMessages.clear();
    const SItemInfo helm = ShopPriced(kShopHelm, 5, 100, 100);
    g_clientState.AppendShopGoods(helm);
    Drag(kDragFromShopList, 1, helm);
    cart.SendMsg(nullptr, shopwnd::kMsgPerformDrop, 0, 0, 0, 0);
    // The second drop of the same helm is refused with one message and the count stays 1. The
    // first drop adds nothing to the lines, so the single "m119" belongs to this one.
    cart.SendMsg(nullptr, shopwnd::kMsgPerformDrop, 0, 0, 0, 0);
    EXPECT_EQ(Cart(), (std::vector<std::pair<std::string, int>> { { "2201", 1 } }));
    EXPECT_EQ(Lines(), (std::vector<std::string> { "m119" }));

    // Two drops of a stackable item make one entry.
    g_clientState.AppendShopGoods(apple);
    Drag(kDragFromShopList, 3, apple);
    cart.SendMsg(nullptr, shopwnd::kMsgPerformDrop, 0, 0, 0, 0);
    cart.SendMsg(nullptr, shopwnd::kMsgPerformDrop, 0, 0, 0, 0);
    // The two drops of 3 add up to 6 in one entry, which stands behind the helm because new
    // entries go to the end.
    EXPECT_EQ(Cart(), (std::vector<std::pair<std::string, int>> { { "2201", 1 }, { "601", 6 } }));
}

TEST_F(ShopWndTest, TotalsOfServerCountsAndPricesStayAtTheEndOfTheRange)
{
    constexpr int kLeast = std::numeric_limits<int>::min();
    constexpr int kMost = std::numeric_limits<int>::max();
    struct STotalCase {
        const char* what;
        int count;
        int price;
        int records;
        const char* total;
    };
    // The lowest int squared is 2^62, so two such records make 2^63, one more than a signed 64-bit
    // total can hold, and the total stops at 2^63 - 1. Two records of the largest int squared
    // still fit and must come out exact. The last row runs past the other end: three times about
    // -4.6 * 10^18 stops at -2^63.
    const STotalCase cases[] = {
        { "two records of 0x80000000 at 0x80000000", kLeast, kLeast, 2, "9,223,372,036,854,775,807" },
        { "two of the largest still fit", kMost, kMost, 2, "9,223,372,028,264,841,218" },
        { "three of the largest", kMost, kMost, 3, "9,223,372,036,854,775,807" },
        { "three of the lowest", kLeast, kMost, 3, "-9,223,372,036,854,775,808" },
    };
    // One row per window that shows a total: the client state's list that feeds it, and a call
    // that refreshes the window and hands back its total text.
    struct STotalWindow {
        const char* name;
        CClientState::ItemList& list;
        std::function<UIStaticText*()> refill;
    };
    auto& sale = Open<UIItemSellWnd>(shopwnd::kSaleWnd);
    auto& cart = Open<UIItemPurchaseWnd>(shopwnd::kPurchaseWnd);
    // This window is made directly and not through Open, so the test owns it and the deleter frees
    // it at the end. Create has to come before the first refresh.
    const std::unique_ptr<UIMerchantItemPurchaseWnd, InfoWndDeleter> vending(new UIMerchantItemPurchaseWnd(0));
    vending->Create(280, 120);
    // The caller evaluates TotalText() before the refresh is sent. The returned pointer therefore
    // shows the new total only because a refresh changes the text of the same control.
    const auto refreshed = [](UIWindow& window, UIStaticText* text) {
        window.SendMsg(nullptr, shopwnd::kMsgRefresh, 0, 0, 0, 0);
        return text;
    };
    const STotalWindow windows[] = {
        { "sale cart", g_clientState.m_sellList, [&] { return refreshed(sale, sale.TotalText()); } },
        { "purchase cart", g_clientState.m_purchaseList, [&] { return refreshed(cart, cart.TotalText()); } },
        { "vending purchase", g_clientState.m_merchantPurchaseList,
            [&] { return refreshed(*vending, vending->TotalText()); } },
    };
    for (const STotalWindow& window : windows) {
        for (const STotalCase& c : cases) {
            SCOPED_TRACE(std::string(window.name) + ": " + c.what);
            // The list is emptied for each case, or the records of the case before would be part
            // of the sum.
            window.list.clear();
            for (int n = 1; n <= c.records; ++n) {
                // The records go straight into the list and not through the Add functions, which
                // can merge entries. Each one gets its own index n.
                window.list.push_back(ShopPriced(kShopApple, 0, c.price, c.price, c.count, n));
            }
            EXPECT_EQ(window.refill()->GetFullText(), std::string("Total : ") + c.total + " Dazo");
        }
        // The lists belong to the global client state, so each is left empty once its window is
        // done.
        window.list.clear();
    }
}

TEST_F(ShopWndTest, CashCartChecksBalancesAndTenEntries)
{
    auto& cart = Open<UIItemPurchaseWnd>(shopwnd::kPurchaseWnd);
    // The mode value 1 makes this a cash cart. The checks then use the two balances and not the
    // Dazo money.
    cart.SendMsg(nullptr, shopwnd::kMsgMode, 1, 0, 0, 0);
    EXPECT_EQ(cart.TotalText()->GetFullText(), "Total : 0 캐시") << "the Korean service's cash word";
    EXPECT_EQ(cart.PointsEdit()->GetX(), 110);
    const SItemInfo apple = ShopPriced(kShopApple, 0, 10, 10);
    g_clientState.AppendShopGoods(apple);
    g_clientState.m_pointBalance = 20;
    g_clientState.m_secondBalance = 5;
    // Three apples at 10 cost 30. Balances of 20 + 5 fall short and the drop is refused. Raising
    // the second one to 10 makes exactly 30, and the same drag goes through, so the two balances
    // are added and an equal sum is enough.
    Drag(kDragFromShopList, 3, apple);
    cart.SendMsg(nullptr, shopwnd::kMsgPerformDrop, 0, 0, 0, 0);
    EXPECT_EQ(Lines(), (std::vector<std::string> { "m1254" }));
    EXPECT_TRUE(Cart().empty());
    g_clientState.m_secondBalance = 10;
    cart.SendMsg(nullptr, shopwnd::kMsgPerformDrop, 0, 0, 0, 0);
    EXPECT_EQ(Cart().size(), 1u);

    host.managerMessages.clear();
    // The balance is raised far above the cost of what follows, so that only the number of entries
    // can stop a drop.
    g_clientState.m_pointBalance = 1000000;
    // The cart already holds the apple, so nine new ids fill it to ten. Each id is different
    // because drops of one stackable item would merge. The loop ends only when drops are accepted:
    // a refused one leaves the size as it was.
    for (int id = 700; Cart().size() < 10; ++id) {
        SItemInfo more = ShopPriced(id, 0, 1, 1);
        g_clientState.AppendShopGoods(more);
        Drag(kDragFromShopList, 1, more);
        cart.SendMsg(nullptr, shopwnd::kMsgPerformDrop, 0, 0, 0, 0);
    }
    host.modeMessages.clear();
    const SItemInfo pear = ShopPriced(kShopPear, 0, 1, 1);
    g_clientState.AppendShopGoods(pear);
    Drag(kDragFromShopList, 1, pear);
    // The eleventh entry is refused with the notice, and the drag is ended all the same. As the
    // lines were cleared before the loop, the single notice also shows that the nine drops before
    // it said nothing.
    cart.SendMsg(nullptr, shopwnd::kMsgPerformDrop, 0, 0, 0, 0);
    EXPECT_EQ(Cart().size(), 10u);
    EXPECT_EQ(Lines(), (std::vector<std::string> { "한 번에 10개 이상 구매 할 수 없습니다." }));
    EXPECT_EQ(ModeIds(), (std::vector<int> { GMSG_END_DRAG }));
}

TEST_F(ShopWndTest, SaleCartFollowsTheInventoryAndItemsComeBack)
{
    Own(5, kShopApple, 3);
    // The offer claims 5 while the inventory holds 3 at index 5, and its sale price of 8 differs
    // from its price of 10. The checks below can thus tell which count and which price are used.
    SItemInfo offered = ShopPriced(kShopApple, 0, 10, 8, 5, 5);
    g_clientState.AppendShopGoods(offered);
    auto& shop = Open<UIItemShopWnd>(shopwnd::kShopListWnd);
    shop.SendMsg(nullptr, shopwnd::kMsgMode, 1, 0, 0, 0);
    auto& sale = Open<UIItemSellWnd>(shopwnd::kSaleWnd);
    Drag(kDragFromShopList, 2, offered);
    sale.SendMsg(nullptr, shopwnd::kMsgPerformDrop, 0, 0, 0, 0);
    // 2 + 2 would be 4, above the inventory's 3. The whole second drop is refused: it is not cut
    // down to the one piece that is left.
    sale.SendMsg(nullptr, shopwnd::kMsgPerformDrop, 0, 0, 0, 0);
    EXPECT_EQ(SaleCart(), (std::vector<std::pair<int, int>> { { 5, 2 } })) << "never more than the inventory's 3";
    // The total uses the sale price: 2 * 8 = 16, where the plain price would give 20.
    EXPECT_EQ(sale.TotalText()->GetFullText(), "Total : 16 Dazo");
    // The shop list's entry becomes the inventory's count less the cart's, 3 - 2 = 1. Taking 2 off
    // the offered 5 would leave 3.
    EXPECT_EQ(ShopList(), (std::vector<std::pair<int, int>> { { 5, 1 } }));

    // Back from the sale cart: the shop list gets the count, appended once its entry is gone.
    g_clientState.ClearShopItemLists();
    SItemInfo sold = offered;
    sold.m_count = 2;
    g_clientState.AddSellItem(sold);
    Drag(kDragFromSaleCart, 1, offered);
    // The message's first value goes with the cart the item comes from: 1 for the sale cart here,
    // 0 for the purchase cart below. The window stays in sell mode for both.
    shop.SendMsg(nullptr, shopwnd::kMsgPerformDrop, 1, 0, 0, 0);
    EXPECT_EQ(ShopList(), (std::vector<std::pair<int, int>> { { 5, 1 } }));
    EXPECT_EQ(SaleCart(), (std::vector<std::pair<int, int>> { { 5, 1 } }));
    EXPECT_EQ(g_clientState.GetShopGoodsAt(0).m_salePrice, 8) << "the price comes with the item";
    // No refresh was sent after the drop, so the shop window has taken up the returned item by
    // itself.
    EXPECT_EQ(shop.Items().size(), 1u);

    // Back from the purchase cart: the entry goes at 0.
    const SItemInfo apple = ShopPriced(kShopApple, 0, 10, 10, 3);
    g_clientState.AddPurchaseItem(apple);
    Drag(kDragFromPurchaseCart, 3, apple);
    shop.SendMsg(nullptr, shopwnd::kMsgPerformDrop, 0, 0, 0, 0);
    EXPECT_TRUE(Cart().empty());
    EXPECT_EQ(host.modeMessages.back().id, GMSG_END_DRAG);

    // An entry the inventory no longer backs: no sell request, the windows still close.
    g_clientState.ClearItemList();
    // Index 5 is put back with a count of 0 while the sale cart still holds one piece of it, so at
    // OK there is nothing left to sell.
    Own(5, kShopApple, 0);
    host.modeMessages.clear();
    sale.SendMsg(nullptr, shopwnd::kMsgButton, shopwnd::kButtonOk, 0, 0, 0);
    EXPECT_EQ(ModeIds(), (std::vector<int> { GMSG_CLOSE_TRADE_WINDOWS }));
    // 22 is the shop list and 24 the sale cart. Closing also empties the sale list, although
    // nothing was sold.
    EXPECT_EQ(host.deletedIds, (std::vector<int> { 22, 24 }));
    EXPECT_EQ(g_clientState.GetSellItemCount(), 0);
}

TEST_F(ShopWndTest, DazoButtonsEndTheDialogue)
{
    g_clientState.AppendShopGoods(ShopPriced(kShopApple, 0, 10, 10));
    Open<UIItemShopWnd>(shopwnd::kShopListWnd);
    auto& cart = Open<UIItemPurchaseWnd>(shopwnd::kPurchaseWnd);
    g_clientState.AddPurchaseItem(ShopPriced(kShopApple, 0, 10, 10, 2));
    cart.SendMsg(nullptr, shopwnd::kMsgButton, shopwnd::kButtonOk, 0, 0, 0);
    // The order matters: the buy request goes out before the trade windows are told to close.
    EXPECT_EQ(ModeIds(), (std::vector<int> { GMSG_REQ_SHOP_BUY, GMSG_CLOSE_TRADE_WINDOWS }));
    EXPECT_EQ(g_clientState.GetShopGoodsCount() + g_clientState.GetPurchaseItemCount(), 0);
    host.modeMessages.clear();
    cart.SendMsg(nullptr, shopwnd::kMsgButton, shopwnd::kButtonCancel, 0, 0, 0);
    // The deleted ids are not cleared between OK and cancel, so over both presses the shop list
    // (22) and the purchase cart (23) are deleted once each. Cancel itself sends the closing
    // message but no buy request.
    EXPECT_EQ(host.deletedIds, (std::vector<int> { 22, 23 }));
    EXPECT_EQ(ModeIds(), (std::vector<int> { GMSG_CLOSE_TRADE_WINDOWS }));

    // The sale needs real stock: the entry's index 5 must be backed by the inventory, or the sell
    // request would be left out.
    Own(5, kShopApple, 2);
    g_clientState.AddSellItem(ShopPriced(kShopApple, 0, 10, 10, 2, 5));
    Open<UIItemShopWnd>(shopwnd::kShopListWnd).SendMsg(nullptr, shopwnd::kMsgMode, 1, 0, 0, 0);
    auto& sale = Open<UIItemSellWnd>(shopwnd::kSaleWnd);
    host.modeMessages.clear();
    host.deletedIds.clear();
    sale.SendMsg(nullptr, shopwnd::kMsgButton, shopwnd::kButtonOk, 0, 0, 0);
    EXPECT_EQ(ModeIds(), (std::vector<int> { GMSG_REQ_SHOP_SELL, GMSG_CLOSE_TRADE_WINDOWS }));
    EXPECT_EQ(host.deletedIds, (std::vector<int> { 22, 24 }));
    EXPECT_EQ(g_clientState.GetSellItemCount(), 0);
}

TEST_F(ShopWndTest, CashBuyPricesThePointsAndAsks)
{
    auto& cart = Open<UIItemPurchaseWnd>(shopwnd::kPurchaseWnd);
    cart.SendMsg(nullptr, shopwnd::kMsgMode, 1, 0, 0, 0);
    // Clears what the host recorded, types the points and presses OK, so that the checks after
    // each press see only that press.
    const auto press = [&](const char* typed) {
        host.modeMessages.clear();
        host.boxes.clear();
        host.managerMessages.clear();
        cart.PointsEdit()->SetText(typed);
        cart.SendMsg(nullptr, shopwnd::kMsgButton, shopwnd::kButtonOk, 0, 0, 0);
    };
    press("100");
    EXPECT_TRUE(host.boxes.empty()) << "an empty cart does nothing";

    // Ten at 100 make the cart cost 1000, the number from which the questions below are worked
    // out.
    g_clientState.AddPurchaseItem(ShopPriced(kShopApple, 0, 100, 100, 10));
    g_clientState.m_pointBalance = 5000;
    g_clientState.m_secondBalance = 500;
    host.boxAnswer = kMsgBoxAnswerYes;
    struct Case {
        const char* typed;
        int free;
        const char* question;
        std::intptr_t points;
    };
    // The points used are the typed number held between 0 and the smaller of the free points and
    // the price. "-5" becomes 0 and all 1000 are paid, 800 is cut to the 500 that are free, and
    // 3000 is cut to the price of 1000, which leaves nothing to pay. With 0 points the question
    // has no spend part.
    for (const Case& c : std::vector<Case> { { "-5", 500, "pay 1000", 0 }, { "800", 500, "pay 500 spend 500", 500 },
             { "3000", 5000, "pay 0 spend 1000", 1000 } }) {
        g_clientState.m_secondBalance = c.free;
        press(c.typed);
        // This one is an ASSERT because the next lines read the first box, which must exist.
        ASSERT_EQ(host.boxes.size(), 1u) << c.typed;
        EXPECT_EQ(host.boxes[0].text, c.question);
        EXPECT_EQ(host.boxes[0].id, kMsgBoxKindYesNo);
        // The request is the only message and carries the points. No closing message goes with it
        // and the cart keeps its entry, so the next case can buy the same 1000 again.
        EXPECT_EQ(host.modeMessages, (std::vector<SInfoWndCall> { { GMSG_REQ_POINT_SHOP_BUY, {}, c.points } }));
        EXPECT_EQ(cart.PointsEdit()->GetText(), "0");
    }

    // Two separate checks. First 300 + 600 = 900 is below 1000, which gives a notice and no
    // question. With 500 + 600 = 1100 the sum is enough, but with 0 points the whole 1000 has to
    // come from the 500, and a plain OK box says so.
    g_clientState.m_pointBalance = 300;
    g_clientState.m_secondBalance = 600;
    press("0");
    EXPECT_EQ(Lines(), (std::vector<std::string> { "m1254" }));
    EXPECT_TRUE(host.boxes.empty());
    g_clientState.m_pointBalance = 500;
    press("0");
    EXPECT_EQ(host.boxes, (std::vector<SInfoWndCall> { { kMsgBoxKindOk, "m1329", 0 } })) << "cash alone is short";
    EXPECT_TRUE(host.modeMessages.empty());

    // The goods list arriving under the question changes the cart: nothing is bought.
    g_clientState.m_pointBalance = 5000;
    // The hook runs while the question is open, and the answer is still yes. The purchase is
    // dropped because the cart is no longer the one whose price the player agreed to.
    host.duringBox = [] { g_clientState.AddPurchaseItem(ShopPriced(kShopPear, 0, 1, 1, 1)); };
    press("0");
    EXPECT_EQ(host.boxes.size(), 1u);
    EXPECT_TRUE(host.modeMessages.empty());

    // Enter in the points edit lowers the number to the free points.
    host.duringBox = nullptr;
    g_clientState.m_secondBalance = 40;
    cart.PointsEdit()->SetText("90");
    cart.SendMsg(nullptr, shopwnd::kMsgButton, shopwnd::kPointsEntered, 0, 0, 0);
    EXPECT_EQ(cart.PointsEdit()->GetText(), "40");
}

TEST_F(ShopWndTest, MoveAllIsKeptAndMovesOnADoubleClick)
{
    auto& first = Open<UIItemShopWnd>(shopwnd::kShopListWnd);
    first.SendMsg(nullptr, shopwnd::kMsgMode, 1, 0, 0, 0);
    EXPECT_EQ(first.MoveAllBox()->IsShown(), 1);
    // The value after the button id is the new check state. It is stored in the window manager and
    // not in the window, which is why it survives the deletion below.
    first.SendMsg(nullptr, shopwnd::kMsgButton, shopwnd::kMoveAllBox, 1, 0, 0);
    EXPECT_EQ(g_WindowMgr->GetShopMoveAll(), 1);
    host.DeleteWindow(shopwnd::kShopListWnd);
    auto& shop = Open<UIItemShopWnd>(shopwnd::kShopListWnd);
    EXPECT_EQ(shop.MoveAllBox()->GetCheck(), 1) << "the next shop shows the last choice";

    Own(5, kShopApple, 4);
    g_clientState.AppendShopGoods(ShopPriced(kShopApple, 0, 10, 10, 4, 5));
    // Only the check is kept from the first window, so the new one is put into sell mode again.
    shop.SendMsg(nullptr, shopwnd::kMsgMode, 1, 0, 0, 0);
    shop.SendMsg(nullptr, shopwnd::kMsgRefresh, 0, 0, 0, 0);
    Open<UIItemSellWnd>(shopwnd::kSaleWnd);
    // Recording starts only now, so that the written data holds the double click's move and
    // nothing before it.
    recording = true;
    shop.OnLBtnDblClk(60, 30);
    EXPECT_EQ(SaleCart(), (std::vector<std::pair<int, int>> { { 5, 4 } }));
    EXPECT_TRUE(countWindow->messages.empty()) << "the whole stack moves without the count window";
    ASSERT_EQ(written.size(), 1u);
    const std::optional<SReplayDrop> move = DecodeReplayDrop(written[0]);
    // The move is recorded as an ordinary drop, with the sale cart as its target and a drag from
    // the shop list, although no item was dragged.
    ASSERT_TRUE(move.has_value());
    EXPECT_EQ(move->windowId, shopwnd::kSaleWnd);
    EXPECT_EQ(move->drag.m_kind, kDragFromShopList);
}

TEST_F(ShopWndTest, ShopDropRules)
{
    // The rows differ in one column at a time. The purchase cart asks for the count even where the
    // third column is 1, unless the fourth is 4. A source of 5, or true in the sixth column, only
    // ends the drag.
    CheckDrops<UIItemPurchaseWnd>({
        { 0, 3, 1, 4, 0, false, { "direct 0" } },
        { 0, 3, 1, 0, 0, false, { "count 1" } },
        { 0, 5, 1, 0, 0, false, { "end" } },
        { 0, 3, 1, 4, 0, true, { "end" } },
    });
    // The sale cart asks only when the third column is above 1 and the fifth is 0, so a single
    // piece moves directly.
    CheckDrops<UIItemSellWnd>({
        { 1, 3, 1, 0, 0, false, { "direct 0" } },
        { 1, 3, 5, 0, 0, false, { "count 2" } },
        { 1, 3, 5, 0, 1, false, { "direct 0" } },
        { 1, 4, 1, 0, 0, false, { "end" } },
    });
    // The stocked cart takes equipment at once and asks the count of any other goods.
    CheckDrops<UIParaItemPurchaseWnd>({
        { 0, 3, 1, 4, 0, false, { "direct 0" } },
        { 0, 3, 1, 0, 0, false, { "count 21" } },
        { 0, 3, 5, 0, 0, false, { "count 21" } },
        { 0, 5, 1, 0, 0, false, { "end" } },
        { 0, 3, 1, 0, 0, true, { "end" } },
    });
    // The list takes source 4 with a first column of 0 and source 5 with 1, and the expected
    // number follows that column. The crossed pairs expect an empty list, so not even the end of
    // the drag is sent, while source 1 does end it.
    CheckDrops<UIItemShopWnd>({
        { 0, 4, 1, 0, 0, false, { "direct 0" } },
        { 0, 4, 5, 0, 0, false, { "count 3" } },
        { 0, 5, 1, 0, 0, false, {} },
        { 1, 5, 1, 0, 0, false, { "direct 1" } },
        { 1, 5, 5, 0, 0, false, { "count 4" } },
        { 1, 5, 5, 0, 1, false, { "direct 1" } },
        { 1, 4, 1, 0, 0, false, {} },
        { 1, 1, 1, 0, 0, false, { "end" } },
        { 1, 5, 1, 0, 0, true, { "end" } },
    });
}

// A cart's replay state makes the shop list in the cart's mode; another window's state makes
// nothing.
TEST_F(ShopWndTest, CartReplayRestores)
{
    // The restore makes the shop list itself, so the host must know how to build it.
    Factory<UIItemShopWnd>(shopwnd::kShopListWnd);
    EXPECT_EQ(Restore(Open<UIItemPurchaseWnd>(23), UIItemPurchaseWnd().GetReplayData()), std::vector<int> { 22 });
    auto* list = dynamic_cast<UIItemShopWnd*>(host.GetWindow(22));
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->IsSellMode());
    // The list is deleted before each further restore, so that the next one has to make its own.
    // The pointer is dead from here until it is assigned again.
    host.DeleteWindow(22);
    EXPECT_EQ(Restore(Open<UIItemSellWnd>(24), UIItemSellWnd().GetReplayData()), std::vector<int> { 22 });
    list = dynamic_cast<UIItemShopWnd*>(host.GetWindow(22));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->IsSellMode());
    host.DeleteWindow(22);
    EXPECT_TRUE(Restore(*host.GetWindow(23), UIItemSellWnd().GetReplayData()).empty());
    // With its last byte gone, the final entry reaches past the end, and the whole state is
    // refused: even the shop list is not made.
    std::vector<std::uint8_t> cut = UIItemPurchaseWnd().GetReplayData();
    cut.pop_back();
    EXPECT_TRUE(Restore(*host.GetWindow(23), cut).empty()) << "an end entry past the data";
}

// A press on the sale cart picks the item under the point up; beside the icons it opens the
// selected item's information instead; during a replay's playback it only selects.
TEST_F(ShopWndTest, ShopPressesPickUpOrShowTheSelectedItem)
{
    Own(5, kShopApple, 4);
    g_clientState.AddSellItem(g_clientState.GetItemByIndex(5));
    auto& cart = Open<UIItemSellWnd>(shopwnd::kSaleWnd);
    cart.SendMsg(nullptr, shopwnd::kMsgRefresh, 0, 0, 0, 0);
    auto* info = new InfoWndRecorder;
    // Window 12 is replaced by a recorder, so that a request to show an item's information can be
    // seen as a message.
    host.windows[12] = info;
    // The same point is pressed twice, first in playback and then live, so the missing drag can be
    // due only to playback.
    g_ReplayPlaying = true;
    cart.OnLBtnDown(50, 30);
    EXPECT_EQ(cart.GetSelected(), 0);
    EXPECT_EQ(view.drag.m_kind, 0);
    g_ReplayPlaying = false;
    cart.OnLBtnDown(50, 30);
    EXPECT_EQ(view.drag.m_kind, kDragFromSaleCart);
    EXPECT_EQ(view.drag.m_index, 5);
    EXPECT_EQ(view.drag.m_slot, -1) << "a shop drag names no equipped slot";
    EXPECT_TRUE(info->messages.empty());
    // The drag is emptied so that the index 5 checked below can only come from the second press.
    view.drag = {};
    cart.OnLBtnDown(150, 30); // the row's name, beside the icon
    ASSERT_FALSE(info->messages.empty());
    EXPECT_EQ(view.drag.m_index, 5);

    // The shop list, too, only selects during playback.
    g_clientState.AppendShopGoods(ShopPriced(kShopApple, 0, 10, 10, 4, 5));
    auto& shop = Open<UIItemShopWnd>(shopwnd::kShopListWnd);
    shop.SendMsg(nullptr, shopwnd::kMsgRefresh, 0, 0, 0, 0);
    view.drag = {};
    g_ReplayPlaying = true;
    shop.OnLBtnDown(50, 30);
    g_ReplayPlaying = false;
    EXPECT_EQ(shop.GetSelected(), 0);
    EXPECT_EQ(view.drag.m_kind, 0);
    shop.OnLBtnDown(50, 30);
    EXPECT_EQ(view.drag.m_kind, kDragFromShopList);
    EXPECT_EQ(view.drag.m_slot, -1);

    g_clientState.AddPurchaseItem(ShopPriced(kShopPear, 0, 5, 5, 2));
    auto& purchase = Open<UIItemPurchaseWnd>(shopwnd::kPurchaseWnd);
    purchase.SendMsg(nullptr, shopwnd::kMsgRefresh, 0, 0, 0, 0);
    view.drag = {};
    purchase.OnLBtnDown(50, 30);
    EXPECT_EQ(view.drag.m_kind, kDragFromPurchaseCart);
    // The drag carries the count of the cart's entry, here both pears.
    EXPECT_EQ(view.drag.m_count, 2);
    EXPECT_EQ(view.drag.m_slot, -1);
}

} // namespace
