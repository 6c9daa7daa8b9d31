// The cash shop and its call icon: the purchase request of both cash shops, pages and tabs,
// the cart with its scrolling and drops, buying with free cash, the special offers' stock and
// the requests the windows send.
#include "windows/cashshoppurchase.h"
#include "windows/dialogs/uincashwnd.h"

#include "appbase/setupsettings.h"
#include "gamedata/formatmsg.h"
#include "gamedata/itemtable.h"
#include "gamedata/msgstringtable.h"
#include "infowindowtestsupport.h"
#include "platform/registry.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "support/faketextbackend.h"
#include "support/tempinstallroot.h"
#include "ui/controls/itemdragrecord.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uieditctrl2.h"
#include "windows/windowsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(CashShopPurchase, OneRequestCarriesTheCartAndThePoints)
{
    const SCashShopPurchaseEntry entry { 501, 2, 0xFFFF };
    const auto packet = BuildCashShopPurchase(300, std::span(&entry, 1));
    ASSERT_TRUE(packet);
    EXPECT_EQ(*packet, (Bytes { 0x48, 0x08, 0x14, 0x00, 0x01, 0x00, 0x2C, 0x01, 0x00, 0x00, 0xF5, 0x01, 0x00, 0x00, 0x02,
                           0x00, 0x00, 0x00, 0xFF, 0xFF }));
    EXPECT_FALSE(BuildCashShopPurchase(0, {}));
    const std::vector<SCashShopPurchaseEntry> fits(203);
    EXPECT_EQ(BuildCashShopPurchase(0, fits)->size(), 2040u);
    const std::vector<SCashShopPurchaseEntry> tooMany(204);
    EXPECT_FALSE(BuildCashShopPurchase(0, tooMany)) << "beyond 2048 bytes";
}

TEST(CashShopPurchase, FreeCashEntriesAndOfferCaps)
{
    const struct {
        const char* text;
        std::optional<std::int32_t> value;
    } entries[] = { { "300", 300 }, { " 42x", 42 }, { "", 0 }, { "+7", 7 }, { "-5", std::nullopt }, { "abc", 0 }, { "-x", 0 },
        { "99999999999", 2147483647 } };
    for (const auto& entry : entries) {
        EXPECT_EQ(ReadFreeCashEntry(entry.text), entry.value) << entry.text;
    }
    const struct {
        int stock, inCart, dragged, count;
        bool capped;
    } caps[] = { { 5, 1, 3, 3, false }, { 2, 1, 3, 1, true }, { 2, 0, 3, 2, true }, { 2, 2, 1, 0, true }, { 1, 3, 1, 0, true } };
    for (const auto& cap : caps) {
        const SOfferCap result = CapOfferDrag(cap.stock, cap.inCart, cap.dragged);
        EXPECT_EQ(result.count, cap.count) << cap.stock << " " << cap.inCart << " " << cap.dragged;
        EXPECT_EQ(result.capped, cap.capped);
    }
}

class CashShopTest : public ::testing::Test {
protected:
    CashShopTest()
    {
        g_screenWidth = 1024;
        g_screenHeight = 768;
        plat::UseRegistryFile(root.Path() / "registry.json");
        LoadMsgStringTable();
        g_clientState.ClearCashShopTabs();
        g_clientState.ClearPurchaseList();
        SetWindowPacketSender([this](std::span<const std::uint8_t> packet) { sent.emplace_back(packet.begin(), packet.end()); });
        host.factories[UInCashWnd::kCountWindowId] = [this] {
            countWindow = new InfoWndRecorder;
            return countWindow;
        };
        host.MakeWindow(UInCashWnd::kCountWindowId);
        view.drag = &drag;
    }
    ~CashShopTest() override
    {
        SetWindowPacketSender(nullptr);
        g_clientState.ClearCashShopTabs();
        g_clientState.ClearPurchaseList();
        plat::UseRegistryFile(plat::DefaultRegistryFile());
    }
    static SItemInfo Good(int id, int price, int tab, int stock = 0)
    {
        SItemInfo item;
        item.SetItemId(id);
        item.m_index = -1;
        item.m_price = price;
        item.m_salePrice = price;
        item.m_count = stock;
        item.m_saleState = std::int16_t(tab);
        item.SetAuxText("good" + std::to_string(id));
        return item;
    }
    static void Stock(int tab, int count, int price = 100, int firstId = 1000)
    {
        for (int i = 0; i < count; ++i) {
            g_clientState.m_cashShopTabs[std::size_t(tab)].push_back(Good(firstId + i, price, tab));
        }
    }
    std::unique_ptr<UInCashWnd, InfoWndDeleter> Open(int owned = 1000, int free = 500)
    {
        auto shop = CreateInfoWindow<UInCashWnd>(640, 540);
        shop->SendMsg(nullptr, UInCashWnd::kOpenMsg, owned, free, 0, 0);
        return shop;
    }
    // Drags goods cell `cell` (0-3 the left column) into the cart with a count.
    void DragIntoCart(UInCashWnd& shop, int cell, int count)
    {
        shop.OnLBtnDown(100, 60 + 106 * cell);
        drag.m_kind = kDragFromStorage;
        drag.m_count = count;
        shop.SendMsg(nullptr, UInCashWnd::kFinishDropMsg, 0, 0, 0, 0);
    }
    static void Press(UIWindow& window, int id) { window.SendMsg(nullptr, kButtonMsg, id, 0, 0, 0); }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> texts;
        for (const SInfoWndCall& line : host.ChatLines()) {
            texts.push_back(line.text);
        }
        return texts;
    }

    TempInstallRoot root;
    InfoWndHost host;
    InfoWndGameView view;
    FakeTextScope text;
    SItemDragRecord drag;
    InfoWndRecorder* countWindow = nullptr;
    std::vector<Bytes> sent;
};

TEST_F(CashShopTest, PagesTabsAndTheStoredTab)
{
    Stock(0, 17);
    auto shop = Open();
    EXPECT_EQ(shop->Tab(), 0);
    EXPECT_EQ(shop->PageCount(), 3);
    Press(*shop, UInCashWnd::kLastPageButton);
    Press(*shop, UInCashWnd::kNextPageButton);
    EXPECT_EQ(shop->Page(), 3);
    Press(*shop, UInCashWnd::kPrevPageButton);
    EXPECT_EQ(shop->Page(), 2);

    Press(*shop, UInCashWnd::kFirstTabButton + 4);
    EXPECT_EQ(shop->Page(), 1);
    EXPECT_TRUE(shop->TabButton(4)->IsDisabled());
    EXPECT_TRUE(shop->TabButton(4)->IsShown()) << "the chosen tab shows its disabled picture";
    EXPECT_FALSE(shop->TabButton(0)->IsDisabled());
    EXPECT_TRUE(shop->TabButton(0)->IsShown());
    EXPECT_EQ(plat::Registry().QueryNumber32(plat::RegRoot::Machine, ProgramSubkey("\\Orvent"), "CASH_CATEGORY"), 4u);

    plat::Registry().SetNumber32(plat::RegRoot::Machine, ProgramSubkey("\\Orvent"), "CASH_CATEGORY", 12);
    EXPECT_EQ(Open()->Tab(), UInCashWnd::kSearchTab);

    // Special offers not on sale yet are left out.
    g_clientState.m_cashShopTabs[UInCashWnd::kSpecialTab] = { Good(1, 10, -1), Good(2, 10, 8, 3) };
    Press(*shop, UInCashWnd::kFirstTabButton + UInCashWnd::kSpecialTab);
    ASSERT_EQ(shop->Items().size(), 1u);
    EXPECT_EQ(shop->Items()[0].m_itemId, "2");
}

TEST_F(CashShopTest, CartScrollingFollowsItsTable)
{
    Stock(0, 8);
    auto shop = Open();
    for (int cell = 0; cell < 3; ++cell) {
        DragIntoCart(*shop, cell, 1);
    }
    shop->OnWheel(-120);
    EXPECT_EQ(shop->CartScroll(), 0) << "the wheel needs more than 3 entries";
    Press(*shop, UInCashWnd::kNextPageButton);
    // Page 1 only: the last four goods are on the right column.
    for (int cell = 0; cell < 4; ++cell) {
        shop->OnLBtnDown(300, 60 + 106 * cell);
        drag.m_kind = kDragFromStorage;
        drag.m_count = 1;
        shop->SendMsg(nullptr, UInCashWnd::kFinishDropMsg, 0, 0, 0, 0);
    }
    DragIntoCart(*shop, 3, 1);
    ASSERT_EQ(shop->Cart().size(), 8u);
    EXPECT_EQ(shop->CartScroll(), 4) << "the eighth entry keeps the seventh's scroll";
    EXPECT_EQ(shop->CartBar()->GetTotal(), 8);
    EXPECT_TRUE(shop->CartBar()->IsShown());
    shop->SendMsg(nullptr, 10, 0, 0, 0, 0);
    EXPECT_EQ(shop->CartScroll(), 4) << "message 10 stops at 4";
    shop->SendMsg(nullptr, 7, 1, 0, 0, 0);
    EXPECT_EQ(shop->CartScroll(), 5) << "message 7 goes up to entries - 3";
    shop->SendMsg(nullptr, 7, 1, 0, 0, 0);
    EXPECT_EQ(shop->CartScroll(), 5);
    shop->OnWheel(120);
    EXPECT_EQ(shop->CartScroll(), 4);

    drag.m_kind = kDragFromStorage;
    drag.m_count = 1;
    shop->SendMsg(nullptr, UInCashWnd::kFinishDropMsg, 0, 0, 0, 0);
    EXPECT_EQ(shop->Cart().size(), 8u) << "a full cart takes nothing more";

    Press(*shop, UInCashWnd::kEmptyCartButton);
    EXPECT_TRUE(shop->Cart().empty());
    EXPECT_EQ(shop->Total(), 0);
    EXPECT_FALSE(shop->CartBar()->IsShown());
}

TEST_F(CashShopTest, DropsAskTheCountWindowOrTakeOneAtOnce)
{
    Stock(0, 2, 100);
    auto shop = Open();
    shop->OnLBtnDown(100, 60);
    drag.m_kind = kDragFromStorage;
    drag.m_count = 1;
    shop->OnDropItem(500, 60, &drag);
    ASSERT_EQ(countWindow->messages.size(), 1u);
    EXPECT_EQ(countWindow->messages[0], (InfoWndRecorder::SMessage { 13, 19, {} }));

    shop->SendMsg(nullptr, UInCashWnd::kFinishDropMsg, 0, 0, 0, 0);
    ASSERT_EQ(shop->Cart().size(), 1u);
    EXPECT_EQ(shop->Total(), 100);
    shop->OnLBtnDown(500, 60);
    EXPECT_EQ(shop->LastHit(), 0) << "the cart index again";
    drag.m_kind = kDragFromPurchaseCart;
    shop->OnDropItem(100, 60, &drag);
    EXPECT_TRUE(shop->Cart().empty()) << "one of it goes at once";
    EXPECT_EQ(shop->Total(), 0);
    EXPECT_EQ(countWindow->messages.size(), 1u);

    drag.m_kind = kDragFromInventory;
    view.calls.clear();
    host.modeMessages.clear();
    shop->OnDropItem(500, 60, &drag);
    ASSERT_EQ(host.modeMessages.size(), 1u);
    EXPECT_EQ(host.modeMessages[0].id, 18) << "anything else ends the drag";
}

TEST_F(CashShopTest, BuyingChecksTheCashAndSendsTheCart)
{
    g_clientState.m_cashShopTabs[0] = { Good(501, 1200, 0) };
    auto shop = Open(1000, 500);
    DragIntoCart(*shop, 0, 1);
    ASSERT_EQ(shop->Total(), 1200);

    shop->FreeCashEdit()->SetText("300");
    host.boxAnswer = 171;
    Press(*shop, UInCashWnd::kBuyButton);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, FormatMsg(1312, 900, 300));
    EXPECT_TRUE(sent.empty());
    host.boxAnswer = 170;
    Press(*shop, UInCashWnd::kBuyButton);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Bytes { 0x48, 0x08, 0x14, 0x00, 0x01, 0x00, 0x2C, 0x01, 0x00, 0x00, 0xF5, 0x01, 0x00, 0x00, 0x01,
                           0x00, 0x00, 0x00, 0x00, 0x00 }));

    // Without free cash the owned cash must cover the whole total.
    shop->SendMsg(nullptr, UInCashWnd::kOpenMsg, 1500, 500, 0, 0);
    shop->FreeCashEdit()->SetText("0");
    host.boxAnswer = 171;
    Press(*shop, UInCashWnd::kBuyButton);
    EXPECT_EQ(host.boxes.back().text, FormatMsg(1253, 1200));

    const struct {
        const char* entry;
        int owned, free;
        int lineMsg;
    } refusals[] = { { "600", 1000, 500, 1254 }, { "100", 500, 500, 1254 }, { "1500", 0, 2000, 1860 },
        { "-5", 5000, 500, 1254 } };
    for (const auto& refusal : refusals) {
        shop->SendMsg(nullptr, UInCashWnd::kOpenMsg, refusal.owned, refusal.free, 0, 0);
        shop->FreeCashEdit()->SetText(refusal.entry);
        const std::size_t boxes = host.boxes.size();
        host.managerMessages.clear();
        Press(*shop, UInCashWnd::kBuyButton);
        EXPECT_EQ(host.boxes.size(), boxes) << refusal.entry;
        EXPECT_EQ(Lines(), std::vector<std::string> { GetMsgString(refusal.lineMsg) }) << refusal.entry;
    }
    shop->FreeCashEdit()->SetText("abc");
    host.boxAnswer = 171;
    Press(*shop, UInCashWnd::kBuyButton);
    EXPECT_EQ(host.boxes.back().text, FormatMsg(1253, 1200)) << "a text without a number uses no free cash";
    EXPECT_EQ(sent.size(), 1u);

    shop->SendMsg(nullptr, UInCashWnd::kPurchasedMsg, 0, 0, 0, 0);
    EXPECT_TRUE(shop->Cart().empty());
    EXPECT_EQ(shop->FreeCashEdit()->GetText(), "0");
}

TEST_F(CashShopTest, SpecialOffersCapTheDragAtTheStock)
{
    g_clientState.m_cashShopTabs[UInCashWnd::kSpecialTab] = { Good(7, 50, 8, 2), Good(8, 50, 8, 0) };
    plat::Registry().CreateKey(plat::RegRoot::Machine, ProgramSubkey("\\Orvent"));
    plat::Registry().SetNumber32(plat::RegRoot::Machine, ProgramSubkey("\\Orvent"), "CASH_CATEGORY", 8);
    auto shop = Open();
    ASSERT_EQ(shop->Tab(), UInCashWnd::kSpecialTab);
    DragIntoCart(*shop, 0, 1);
    DragIntoCart(*shop, 0, 3);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, FormatMsg(2524, 2));
    ASSERT_EQ(shop->Cart().size(), 1u);
    EXPECT_EQ(shop->Cart()[0].m_count, 2);
    EXPECT_EQ(shop->Total(), 100);

    DragIntoCart(*shop, 0, 1);
    EXPECT_EQ(shop->Cart()[0].m_count, 2) << "nothing left to add";
    EXPECT_EQ(host.boxes.size(), 2u);

    DragIntoCart(*shop, 1, 1);
    EXPECT_EQ(host.boxes.back().text, GetMsgString(2523)) << "a stock below 1 needs a refresh";
    EXPECT_EQ(shop->Cart().size(), 1u);

    g_clientState.m_accountId = 0x01020304;
    Press(*shop, UInCashWnd::kRefreshButton);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (Bytes { 0xC3, 0x09, 0x04, 0x03, 0x02, 0x01, 0x07, 0x00, 0x00, 0x00 }));
    g_clientState.m_accountId = 0;
}

TEST_F(CashShopTest, CloseAndTheCallIconSendTheirRequests)
{
    auto shop = Open();
    Press(*shop, UInCashWnd::kCloseButton);
    EXPECT_EQ(sent, std::vector<Bytes> { (Bytes { 0x4A, 0x08 }) });
    EXPECT_EQ(host.deletedIds, std::vector<int> { UInCashWnd::kWindowId });

    sent.clear();
    auto icon = CreateInfoWindow<UInCash_CallWnd>(43, 43);
    Press(*icon, UInCash_CallWnd::kCallButton);
    EXPECT_EQ(sent, std::vector<Bytes> { (Bytes { 0x44, 0x08 }) });
    for (const int blocking : { 22, 184, 334, 335 }) {
        host.factories[blocking] = [] { return new InfoWndRecorder; };
        host.MakeWindow(blocking);
        Press(*icon, UInCash_CallWnd::kCallButton);
        host.DeleteWindow(blocking);
    }
    EXPECT_EQ(sent.size(), 1u) << "never while a shop or barter window is open";
}

// Goods and cart names stand centred on their column; a name too wide for it goes over two
// lines 160 pixels wide under the same centre.
TEST_F(CashShopTest, NamesAreCentredOnTheirColumn)
{
    GetItemTable()[1000].m_identifiedName = "Tea";
    GetItemTable()[1001].m_identifiedName = std::string(40, 'n');
    Stock(0, 2);
    for (SItemInfo& good : g_clientState.m_cashShopTabs[0]) {
        good.m_isIdentified = 1;
    }
    auto shop = Open();
    DragIntoCart(*shop, 0, 1);
    FakeTextBackend::Log().clear();
    shop->OnDraw();
    std::vector<std::pair<int, int>> tea;
    int longNameX = -1;
    for (const STextCall& call : FakeTextBackend::Log()) {
        if (call.color == 0xE0E0E0) {
            continue;
        }
        if (call.text == "Tea") {
            tea.emplace_back(call.x, call.y);
        } else if (call.text.starts_with("nnn") && longNameX < 0) {
            longNameX = call.x;
        }
    }
    EXPECT_EQ(tea, (std::vector<std::pair<int, int>> { { 71 + 90 - 9, 56 + 4 }, { 535 - 9, 56 + 4 } }))
        << "goods cell 0, then cart row 0";
    EXPECT_EQ(longNameX, 71 + 90 - 80) << "goods cell 1";
    ClearItemTables();
}

// The shop comes back where the player left it: the window manager keeps its placement.
TEST(CashShopPlacement, TheShopComesBackWhereThePlayerLeftIt)
{
    UIWindowMgr windows;
    SetUIHost(&windows);
    windows.SetScreenSize(1024, 768);
    windows.ResetLayout();
    windows.RegisterWindowClass(UInCashWnd::kWindowId, { [](int) -> UIWindow* { return new UInCashWnd(); } });
    UIWindow* shop = windows.MakeWindow(UInCashWnd::kWindowId);
    ASSERT_NE(shop, nullptr);
    shop->Move(100, 120);
    windows.DeleteWindow(UInCashWnd::kWindowId);
    windows.OnProcess(SMouseFrame {}); // the frame that disposes of closed windows
    const SPlacementRecord* record = windows.Layout().Record(UInCashWnd::kWindowId);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(std::pair(record->x, record->y), std::pair(100, 120));
    shop = windows.MakeWindow(UInCashWnd::kWindowId);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(std::pair(shop->GetX(), shop->GetY()), std::pair(100, 120));
    windows.RemoveAllWindows();
    SetUIHost(nullptr);
    g_clientState.ClearCashShopTabs();
}

} // namespace
