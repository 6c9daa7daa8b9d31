// The program's window manager makes both barter windows when the market list (0x0B0E)
// arrives; a good dragged from the market into the purchase window goes through the game
// mode's drag record, and cancel makes the game mode close both windows and empty the lists.
#include "app/windowmgrsetup.h"
#include "appmode/gamemodeview.h"
#include "appmode/modemgr.h"
#include "appmode/modemsg.h"
#include "gamedata/bartermarketitemmgr.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodewindows.h"
#include "mode/packets/packetview.h"
#include "net/network.h"
#include "state/clientstate.h"
#include "support/bytewriter.h"
#include "support/numberedmsgtable.h"
#include "support/tempinstallroot.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uichathisbox.h"
#include "ui/text/uieditctrl.h"
#include "windows/hud/uinewchatwnd.h"
#include "windows/items/uiitemdropcntwnd.h"
#include "windows/items/uibarteritempurchasewnd.h"
#include "windows/items/uibartermarketwnd.h"

#include "programgamemode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

TEST(BarterSetup, TheMarketListOpensBothBarterWindowsAndCancelClosesThem)
{
    const TempInstallRoot root;
    LoadNumberedMsgTable(root);
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    const bool ownManager = g_BarterMarketItemMgr == nullptr;
    if (ownManager) {
        ASSERT_TRUE(CBarterMarketItemMgr::CreateInstance());
    }
    {
        SProgramGameMode program;
        CGameMode& mode = program.mode;
        // The program routes the windows' mode messages to the current mode and the map set-up
        // registers the game mode with the windows; neither runs here.
        SetGameModeView(&mode);
        std::vector<int> modeMessages;
        SWindowMgrHooks hooks = g_WindowMgr->Hooks();
        hooks.sendModeMsg = [&](int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t v3, std::intptr_t v4) {
            modeMessages.push_back(message);
            return mode.SendMsg(message, v1, v2, v3, v4);
        };
        g_WindowMgr->SetHooks(std::move(hooks));
        // Two goods of 25 bytes: item id, type, stock, price item, price, weight, key.
        ByteWriter packet;
        packet.U16(0x0B0E).U16(4 + 2 * 25);
        packet.U32(2201).U8(4).I32(-1).U32(7001).I32(3).I32(0).U32(11);
        packet.U32(601).U8(0).I32(20).U32(7001).I32(1).I32(0).U32(12);
        mode.OnRecvBarterGoodsList(CPacketView(packet.Data()));
        auto* market = dynamic_cast<UIBartermarketWnd*>(g_WindowMgr->GetWindow(UIBartermarketWnd::kWindowId));
        auto* purchase
            = dynamic_cast<UIBarterItemPurchaseWnd*>(g_WindowMgr->GetWindow(UIBarterItemPurchaseWnd::kWindowId));
        ASSERT_NE(market, nullptr);
        ASSERT_NE(purchase, nullptr);
        EXPECT_EQ(market->Items().size(), 2u);
        EXPECT_EQ(purchase->GetHeight(), 152) << "sized by the purchase cart's layout record";

        // The helm, pressed in the market's first row, is dropped on the purchase window.
        market->OnLBtnDown(50, 17 + 5);
        SItemDragRecord* drag = mode.DragRecord();
        ASSERT_NE(drag, nullptr);
        purchase->OnDropItem(10, 30, drag);
        ASSERT_EQ(g_BarterMarketItemMgr->GetItemList().size(), 1u);
        EXPECT_EQ(g_BarterMarketItemMgr->GetItemList().front().index, 11);
        EXPECT_EQ(g_BarterMarketItemMgr->GetPriceTotals().at(7001), 3);
        EXPECT_EQ(purchase->Items().size(), 1u);

        // The potion asks for its count. While its price item is worn the count window refuses
        // the exchange with a red line; taken off, the count (within the offer's stock of 20)
        // goes into the purchase list.
        auto* chat = dynamic_cast<UINewChatWnd*>(g_WindowMgr->MakeWindow(UINewChatWnd::kWindowId));
        ASSERT_NE(chat, nullptr);
        const auto buyPotions = [&] {
            market->OnLBtnDown(50, 17 + UIBartermarketWnd::kSlotPitch + 5);
            ASSERT_EQ(mode.GetDraggedName(), "601");
            purchase->OnDropItem(10, 30, mode.DragRecord());
            auto* count = dynamic_cast<UIItemDropCntWnd*>(g_WindowMgr->GetWindow(UIItemDropCntWnd::kWindowId));
            ASSERT_NE(count, nullptr);
            count->CountEdit()->SetText("2");
            count->SendMsg(nullptr, 6, UIItemDropCntWnd::kOkButton, 0, 0, 0);
        };
        g_clientState.m_equipSlots[0].m_itemId = "7001";
        buyPotions();
        EXPECT_EQ(g_BarterMarketItemMgr->GetItemList().size(), 1u);
        const std::vector<std::string> lines
            = chat->GetBoxes().empty() ? std::vector<std::string> {} : chat->GetBoxes()[0]->GetSourceLines();
        EXPECT_EQ(lines, std::vector<std::string> { "m3665" });
        g_clientState.m_equipSlots[0] = SItemInfo();
        buyPotions();
        EXPECT_EQ(g_BarterMarketItemMgr->GetItemList().size(), 2u);
        EXPECT_EQ(g_BarterMarketItemMgr->GetItemList().back().item.m_count, 2);

        // Cancel: the game mode closes the shop windows, and the purchase window's deletion
        // sends the close notice (mode message 307).
        modeMessages.clear();
        purchase->SendMsg(nullptr, 6, 168, 0, 0, 0);
        EXPECT_EQ(modeMessages, (std::vector<int> { GMSG_CLOSE_TRADE_WINDOWS, GMSG_REQ_B12 }));
        EXPECT_EQ(g_WindowMgr->GetWindow(UIBartermarketWnd::kWindowId), nullptr);
        EXPECT_EQ(g_WindowMgr->GetWindow(UIBarterItemPurchaseWnd::kWindowId), nullptr);
        EXPECT_TRUE(g_BarterMarketItemMgr->GetItemList().empty());
        EXPECT_TRUE(g_BarterMarketItemMgr->GetMarketItemList().empty());
    }
    if (ownManager) {
        CBarterMarketItemMgr::DestroyInstance();
    }
    DestroyWindowMgr();
    LoadMsgStringTable();
}
