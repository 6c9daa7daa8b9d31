// The program's window manager makes the shop windows by their ids, and the landed shop
// handlers open and fill them: the goods list (0x00C6), the stocked goods list (0x09D5) and
// both purchase results (0x0B4E, 0x0AAB), which size the result window by their own rules and
// list every item they carry. The exchange cart and the vending windows opened by their
// packets draw as the shop windows they are built like.
#include "3dlib/dcbitmap.h"
#include "app/resourcetypes.h"
#include "app/windowmgrsetup.h"
#include "appmode/gamemodeview.h"
#include "appmode/modemgr.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodewindows.h"
#include "mode/packets/packetview.h"
#include "net/network.h"
#include "resource/errorbox.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "support/bmpwriter.h"
#include "support/bytewriter.h"
#include "support/faketextbackend.h"
#include "support/itemtablescope.h"
#include "support/tempinstallroot.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiwindow.h"
#include "windows/items/uiitempurchasewnd.h"
#include "windows/items/uiitemsellwnd.h"
#include "windows/items/uiitemsellwnd2.h"
#include "windows/items/uiitemshopwnd.h"
#include "windows/items/uiitemshopwnd2.h"
#include "windows/items/uiparaitempurchasewnd.h"
#include "windows/items/uiparaitemshopwnd.h"
#include "windows/items/uipararesultwnd.h"

#include "programgamemode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

TEST(ShopWindowSetup, TheShopHandlersOpenAndFillTheShopWindows)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    EXPECT_NE(dynamic_cast<UIItemSellWnd*>(g_WindowMgr->MakeWindow(UIItemSellWnd::kWindowId)), nullptr);
    EXPECT_NE(dynamic_cast<UIItemShopWnd2*>(g_WindowMgr->MakeWindow(UIItemShopWnd2::kWindowId)), nullptr);
    EXPECT_NE(dynamic_cast<UIItemSellWnd2*>(g_WindowMgr->MakeWindow(UIItemSellWnd2::kWindowId)), nullptr);
    {
        SProgramGameMode program;
        CGameMode& mode = program.mode;
        // 0x00C6: two goods of 13 bytes (list price, deal price, type, item id).
        mode.OnRecvShopGoodsList(CPacketView(WithPacketLength(
            ByteWriter().U16(0x00C6).U16(0).I32(1200).I32(1000).U8(0).I32(501).I32(50).I32(50).U8(0).I32(502))));
        auto* shop = dynamic_cast<UIItemShopWnd*>(g_WindowMgr->GetWindow(UIItemShopWnd::kWindowId));
        auto* cart = dynamic_cast<UIItemPurchaseWnd*>(g_WindowMgr->GetWindow(UIItemPurchaseWnd::kWindowId));
        ASSERT_NE(shop, nullptr);
        ASSERT_NE(cart, nullptr);
        EXPECT_FALSE(shop->IsSellMode());
        EXPECT_FALSE(shop->IsCashMode());
        ASSERT_EQ(shop->Items().size(), 2u);
        EXPECT_EQ(shop->Items()[0].m_price, 1200);
        EXPECT_EQ(shop->Items()[1].m_itemId, "502");
        EXPECT_FALSE(cart->IsCashMode());
        EXPECT_EQ(shop->GetHeight(), 312) << "sized by the shop list's layout record";

        // 0x09D5: two goods of 15 bytes (item id, type, price, stock, weight).
        mode.OnRecvMarketGoodsList(CPacketView(WithPacketLength(
            ByteWriter().U16(0x09D5).U16(0).U32(601).U8(0).I32(10).I32(-1).U16(50).U32(602).U8(0).I32(20).I32(4).U16(70))));
        auto* goods = dynamic_cast<UIParaItemShopWnd*>(g_WindowMgr->GetWindow(UIParaItemShopWnd::kWindowId));
        ASSERT_NE(goods, nullptr);
        EXPECT_NE(dynamic_cast<UIParaItemPurchaseWnd*>(g_WindowMgr->GetWindow(UIParaItemPurchaseWnd::kWindowId)), nullptr);
        ASSERT_EQ(goods->Items().size(), 2u);
        EXPECT_EQ(goods->Items()[0].m_count, -1);
        EXPECT_EQ(goods->Items()[1].m_weight, 7);

        // 0x0B4E: result 0 and five items of 10 bytes: 120 + 32 x (5 - 2).
        ByteWriter bought;
        bought.U16(0x0B4E).U16(0).I16(0);
        for (int n = 0; n < 5; ++n) {
            bought.U32(601 + n).U16(2).I32(10);
        }
        mode.OnRecvParaShopResult(CPacketView(WithPacketLength(bought)));
        auto* result = dynamic_cast<UIParaResultWnd*>(g_WindowMgr->GetWindow(UIParaResultWnd::kWindowId));
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->Items().size(), 5u);
        EXPECT_EQ(result->GetHeight(), 216);
        g_WindowMgr->DeleteWindow(UIParaResultWnd::kWindowId);

        // 0x0AAB: five items of 29 bytes, through IParaResultWindow: 120 + 32 x 5.
        ByteWriter detailed;
        detailed.U16(0x0AAB).U16(0).U8(1);
        for (int n = 0; n < 5; ++n) {
            detailed.U32(601 + n).U16(1).I32(10).U8(0).U32(0).U32(0).U32(0).U32(0).U16(0);
        }
        mode.OnRecvSpecialShopResult(CPacketView(WithPacketLength(detailed)));
        result = dynamic_cast<UIParaResultWnd*>(g_WindowMgr->GetWindow(UIParaResultWnd::kWindowId));
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->Items().size(), 5u);
        EXPECT_EQ(result->GetHeight(), 280);
        g_WindowMgr->DeleteWindow(UIParaResultWnd::kWindowId);

        // A result lists every item it carries, far past the dozen a shop's purchase brings.
        ByteWriter many;
        many.U16(0x0B4E).U16(0).I16(0);
        for (int n = 0; n < 600; ++n) {
            many.U32(601 + n).U16(1).I32(10);
        }
        mode.OnRecvParaShopResult(CPacketView(WithPacketLength(many)));
        result = dynamic_cast<UIParaResultWnd*>(g_WindowMgr->GetWindow(UIParaResultWnd::kWindowId));
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->Items().size(), 600u);
    }
    DestroyWindowMgr();
    g_clientState.ClearShopItemLists();
}

// The special shop's list (0x0AA9) and its result (0x0AAB) name one price per item: the window
// shows it as the price paid, and the result's total adds it up.
TEST(ShopWindowSetup, TheSpecialShopsPricesArePaidAsListed)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    {
        SProgramGameMode program;
        const FakeTextScope text;
        const auto drawn = [](int windowId) {
            UIWindow* window = g_WindowMgr->GetWindow(windowId);
            std::vector<std::string> texts;
            if (!window) {
                return texts;
            }
            FakeTextBackend::Log().clear();
            window->OnDraw();
            for (UIWindow* child : window->Children()) {
                child->OnDraw();
            }
            for (const STextCall& call : FakeTextBackend::Log()) {
                texts.push_back(call.text);
            }
            return texts;
        };
        const auto has = [](const std::vector<std::string>& texts, const std::string& wanted) {
            return std::find(texts.begin(), texts.end(), wanted) != texts.end();
        };
        // 0x0AA9: one record of 34 bytes (item id, type, price, count, weight, refine, cards,
        // index).
        program.Receive(WithPacketLength(ByteWriter().U16(0x0AA9).U16(0).U32(601).U8(0).I32(25000).I32(5).U16(10).U8(0)
                .U32(0).U32(0).U32(0).U32(0).I16(3)));
        EXPECT_TRUE(has(drawn(UIParaItemShopWnd::kWindowId), " 25,000 Z"));
        // 0x0AAB: success and one record of 29 bytes (item id, count, price, refine, cards,
        // index).
        program.Receive(WithPacketLength(ByteWriter().U16(0x0AAB).U16(0).U8(1).U32(601).U16(2).I32(25000).U8(0).U32(0)
                .U32(0).U32(0).U32(0).I16(3)));
        const std::vector<std::string> result = drawn(UIParaResultWnd::kWindowId);
        EXPECT_TRUE(has(result, " 25,000 Z"));
        EXPECT_TRUE(has(result, "Total : 50,000 Dazo"));
    }
    DestroyWindowMgr();
    g_clientState.ClearShopItemLists();
}

// The exchange (0x07E3) lists the sword; a double click with the move-all box checked moves it
// into the exchange cart (161), which writes its name as the sale cart does: wrapped in 100
// pixels around the row's middle line, and without a price.
TEST(ShopWindowSetup, TheExchangeCartWrapsItsNamesAsTheSaleCartDoes)
{
    const ItemTableScope tables;
    GetItemTable()[ItemTableScope::kSword].m_identifiedName = "Twinblade of the Long Road";
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    SItemInfo sword = ItemTableScope::Item(ItemTableScope::kSword, 4, { 0, 0, 0, 0 });
    sword.m_index = 5;
    sword.m_count = 1;
    g_clientState.AddItem(sword, false);
    {
        SProgramGameMode program;
        SetGameModeView(&program.mode);
        const FakeTextScope text;
        program.Receive(ByteWriter().U16(0x07E3).I32(0).Data());
        UIWindow* list = g_WindowMgr->GetWindow(UIItemShopWnd2::kWindowId);
        auto* cart = dynamic_cast<UIItemSellWnd2*>(g_WindowMgr->GetWindow(UIItemSellWnd2::kWindowId));
        ASSERT_NE(list, nullptr);
        ASSERT_NE(cart, nullptr);
        list->SendMsg(nullptr, 6, 196, 1, 0, 0);
        list->OnLBtnDblClk(60, 30);
        ASSERT_EQ(cart->Items().size(), 1u);
        FakeTextBackend::Log().clear();
        cart->OnDraw();
        std::vector<std::pair<int, std::string>> name;
        for (const STextCall& call : FakeTextBackend::Log()) {
            if (call.x == 76) {
                name.emplace_back(call.y, call.text);
            }
        }
        EXPECT_EQ(
            name, (std::vector<std::pair<int, std::string>> { { 23, "Twinblade of the " }, { 36, "Long Road" } }));
        EXPECT_TRUE(std::none_of(FakeTextBackend::Log().begin(), FakeTextBackend::Log().end(),
            [](const STextCall& call) { return call.text.find("Dazo") != std::string::npos; }));
        SetGameModeView(nullptr);
    }
    DestroyWindowMgr();
    g_clientState.ClearShopItemLists();
    g_clientState.ClearItemList();
}

// The browse and purchase windows of a sale shop (0x0133: 43, 44) and of a buying store
// (0x0818: 177, 178) stand on the item grid's plain button bar, as the own shop does.
TEST(ShopWindowSetup, TheVendingWindowsStandOnThePlainButtonBar)
{
    const TempInstallRoot root;
    SetErrorBox([](const std::string&) {});
    RegisterResourceTypes(InstanceCResMgr());
    constexpr std::uint32_t kPlain = 0x203040;
    constexpr std::uint32_t kStyle2 = 0x607080;
    for (const auto& [name, rgb] :
        { std::pair { "btnbar_left.bmp", kPlain }, std::pair { "btnbar_left2.bmp", kStyle2 } }) {
        const std::vector<std::uint8_t> bytes = WriteBmp24(20, 21, std::vector<std::uint32_t>(20 * 21, rgb));
        root.WriteFile(std::filesystem::path(u8"data/texture/유저인터페이스/basic_interface/") / name,
            std::string(bytes.begin(), bytes.end()));
    }
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    {
        SProgramGameMode program;
        // Owner 7, shop 9, no goods; the buying store's budget of 1000.
        program.Receive(WithPacketLength(ByteWriter().U16(0x0133).U16(0).U32(7).U32(9)));
        program.Receive(WithPacketLength(ByteWriter().U16(0x0818).U16(0).U32(7).U32(9).I32(1000)));
        for (const int id : { 43, 44, 177, 178 }) {
            UIWindow* window = g_WindowMgr->GetWindow(id);
            ASSERT_NE(window, nullptr) << id;
            window->OnDraw();
            EXPECT_EQ(window->Surface()->At(2, window->GetHeight() - 2) & 0xFFFFFFu, kPlain) << id;
        }
    }
    DestroyWindowMgr();
    InstanceCResMgr().UnloadAll();
    SetErrorBox(nullptr);
    g_clientState.ClearMerchantLists();
}
