// The exchange pair (windows 160 and 161): the drop rules, the balloon, the exchange question
// and its two answers, and the replay state with the exchange kind.
#include "shopwndfixture.h"

#include "nlib/replayblock.h"
#include "windows/items/uiitemsellwnd2.h"
#include "windows/items/uiitemshopwnd2.h"
#include "windows/windowsupport.h"

namespace {

TEST_F(ShopWndTest, ExchangeDropRules)
{
    // The numbers in "count 15" and "count 16" match the purposes that BoundDragCount sends on to
    // windows 160 and 161.
    CheckDrops<UIItemShopWnd2>({
        { 1, 5, 5, 0, 0, false, { "count 15" } },
        { 1, 4, 1, 0, 0, false, { "direct 1" } },
        { 1, 3, 1, 0, 0, false, { "end" } },
        { 1, 5, 1, 0, 0, true, { "end" } },
    });
    CheckDrops<UIItemSellWnd2>({
        { 1, 3, 5, 0, 0, false, { "count 16" } },
        { 1, 3, 5, 0, 1, false, { "direct 0" } },
        { 1, 4, 5, 0, 0, false, { "end" } },
    });
}

TEST_F(ShopWndTest, ExchangePairAsksAndEnds)
{
    Own(5, kShopApple, 3);
    // The 1 and 2 come back in the balloon as "1 -> 2". The 3 equals the owned stack, so "3 ea"
    // fits both.
    g_clientState.AppendShopGoods(ShopPriced(kShopApple, 0, 1, 2, 3, 5));
    auto& list = Open<UIItemShopWnd2>(shopwnd::kExchangeListWnd);
    list.SendMsg(nullptr, shopwnd::kMsgMode, 0, 0, 0, 0);
    list.SendMsg(nullptr, shopwnd::kMsgRefresh, 0, 0, 0, 0);
    EXPECT_TRUE(list.IsSellMode());
    EXPECT_TRUE(list.DrawsCounts());
    list.OnMouseHover(60, 30);
    ASSERT_EQ(host.balloons.size(), 1u);
    EXPECT_EQ(host.balloons[0].text, "Apple 3 ea 1 -> 2 Dazo");

    // The refresh carries 7, which the mode message must hand back as its third value. The records
    // are cleared after it, so they hold just what the button press did.
    const auto exchange = [&](int answer, int button) {
        auto& cart = Open<UIItemSellWnd2>(shopwnd::kExchangeCartWnd);
        cart.SendMsg(nullptr, shopwnd::kMsgRefresh, 7, 0, 0, 0);
        host.boxAnswer = answer;
        host.modeMessages.clear();
        host.boxes.clear();
        cart.SendMsg(nullptr, shopwnd::kMsgButton, button, 0, 0, 0);
    };
    exchange(kMsgBoxAnswerYes, shopwnd::kButtonOk);
    EXPECT_TRUE(host.boxes.empty() && host.modeMessages.empty()) << "an empty cart does nothing";
    // An empty cart leaves its window open, so it is removed here before the next round opens
    // another under the same id.
    host.DeleteWindow(shopwnd::kExchangeCartWnd);
    struct Case {
        int answer;
        int button;
        int message;
    };
    // Selling takes both OK and a yes. The answer 171 is not a yes, and the third case cancels
    // although a yes is waiting.
    for (const Case& c : std::vector<Case> { { kMsgBoxAnswerYes, shopwnd::kButtonOk, GMSG_REQ_BUYING_SELL },
             { 171, shopwnd::kButtonOk, GMSG_REQ_BUYING_SELL_NONE },
             { kMsgBoxAnswerYes, shopwnd::kButtonCancel, GMSG_REQ_BUYING_SELL_NONE } }) {
        // Every round ends with an empty sell list, so the item has to be put in again.
        g_clientState.AddSellItem(ShopPriced(kShopApple, 0, 1, 2, 1, 5));
        host.deletedIds.clear();
        exchange(c.answer, c.button);
        EXPECT_EQ(host.modeMessages, (std::vector<SInfoWndCall> { { c.message, {}, 7 } }));
        EXPECT_EQ(host.deletedIds, (std::vector<int> { 160, 161 }));
        EXPECT_EQ(g_clientState.GetSellItemCount(), 0);
    }
}

// The kind entry is used only at its exact 4 bytes; an entry running past the data sets nothing.
TEST_F(ShopWndTest, ExchangeReplayRestores)
{
    // Restoring the cart also makes the list, so the host needs a way to make window 160.
    Factory<UIItemShopWnd2>(shopwnd::kExchangeListWnd);
    // The kind entry sits between two empty blocks. The comparison with GetReplayData at the end
    // depends on this order too.
    const auto state = [](std::vector<std::uint8_t> kind) {
        std::vector<std::uint8_t> data;
        MakeReplayBlock(data, 20800, {});
        MakeReplayBlock(data, 20802, kind);
        MakeReplayBlock(data, 20801, {});
        return data;
    };
    std::vector<std::uint8_t> pastEnd = state({ 7, 0, 0, 0 });
    pastEnd.resize(pastEnd.size() - 8);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> data;
        int kind;
    };
    for (const Case& c : std::vector<Case> { { "kind 7", state({ 7, 0, 0, 0 }), 7 },
             { "3 bytes", state({ 7, 0, 0 }), 0 }, { "5 bytes", state({ 7, 0, 0, 0, 0 }), 0 },
             { "past the end", pastEnd, 0 } }) {
        auto& cart = Open<UIItemSellWnd2>(shopwnd::kExchangeCartWnd);
        EXPECT_EQ(Restore(cart, c.data), std::vector<int> { 160 }) << c.name;
        auto* list = dynamic_cast<UIItemShopWnd2*>(host.GetWindow(160));
        ASSERT_NE(list, nullptr) << c.name;
        EXPECT_TRUE(list->IsSellMode()) << c.name;
        EXPECT_EQ(cart.GetSaleKind(), c.kind) << c.name;
        // Closing both windows keeps the 7 of the first case out of the later ones, which expect
        // 0.
        host.DeleteWindow(160);
        host.DeleteWindow(161);
    }
    // A cart that was never created still writes its state. Kind 9 becomes the bytes 9, 0, 0, 0,
    // low byte first.
    UIItemSellWnd2 written;
    written.SendMsg(nullptr, shopwnd::kMsgRefresh, 9, 0, 0, 0);
    EXPECT_EQ(written.GetReplayData(), state({ 9, 0, 0, 0 }));
}

} // namespace
