// The program's window manager makes the vending windows for the landed packet handlers: the
// set-up window with its backup button, the own shop after the opening answer with the set-up
// gone, and a sales-log row for a sale: the log is made hidden, and the sale sound plays only
// while the own shop's sound box is on, which starts as the options file left it, also for the
// last sale, which closes the shop.
#include "app/windowmgrsetup.h"
#include "appbase/soundmgr.h"
#include "appmode/modemgr.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodewindows.h"
#include "mode/packets/packetview.h"
#include "net/network.h"
#include "state/clientstate.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uicheckbox.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/items/uimerchantitemlogwnd.h"
#include "windows/items/uimerchantitemmyshopwnd.h"
#include "windows/items/uimerchantshopmakewnd.h"

#include "programgamemode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

TEST(VendingWindowSetup, TheLandedHandlersReachTheVendingWindows)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    {
        SProgramGameMode program;
        CGameMode& mode = program.mode;
        mode.OnRecvOpenShopMake(5);
        auto* setup = dynamic_cast<UIMerchantShopMakeWnd*>(g_WindowMgr->GetWindow(41));
        ASSERT_NE(setup, nullptr);
        EXPECT_NE(setup->BackupButton(), nullptr);
        EXPECT_NE(setup->PriceEdit(4), nullptr);
        EXPECT_EQ(setup->PriceEdit(5), nullptr);

        SItemInfo onSale;
        onSale.m_index = 3;
        onSale.SetItemId(501);
        onSale.m_count = 5;
        g_clientState.AddMyShopItem(onSale);
        // A saved "bSoundEffectInItemSellWnd" of 1 loads as the switch off.
        g_clientState.m_noSoundEffectInItemSellWnd = 0;
        mode.OnRecvShopOpenResult(0);
        EXPECT_EQ(g_WindowMgr->GetWindow(41), nullptr);
        auto* shop = dynamic_cast<UIMerchantItemMyShopWnd*>(g_WindowMgr->GetWindow(45));
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->Items().size(), 1u);

        std::vector<std::string> sounds;
        mode.playSkillWave = [&sounds](const SWaveRequest& request) { sounds.emplace_back(request.waveName); };
        // 0x09E5: index 3, count 1 (or `count`), buyer 77, time 1000, 5000 Dazo.
        const auto sale = [&mode](std::uint8_t buyer, std::uint8_t count = 1) {
            std::vector<std::uint8_t> sold(18, 0);
            sold[0] = 0xE5;
            sold[1] = 0x09;
            sold[2] = 3;
            sold[4] = count;
            sold[6] = buyer;
            sold[10] = 0xE8;
            sold[11] = 0x03;
            sold[14] = 0x88;
            sold[15] = 0x13;
            mode.OnRecvVendingSoldV2(CPacketView(sold));
        };
        sale(77);
        auto* log = dynamic_cast<UIMerchantItemLogWnd*>(g_WindowMgr->GetWindow(257));
        ASSERT_NE(log, nullptr);
        EXPECT_EQ(log->IsShown(), 0) << "the log is made hidden";
        ASSERT_EQ(log->Rows().size(), 1u);
        EXPECT_EQ(log->Rows()[0].charId, 77u);
        EXPECT_EQ(log->Rows()[0].time, 1000);
        EXPECT_EQ(log->Items()[0].m_price, 5000);
        EXPECT_TRUE(sounds.empty());

        // The sound box turns the sale sound on and off again, in the switch the options save.
        ASSERT_NE(shop->SoundBox(), nullptr);
        EXPECT_EQ(shop->SoundBox()->GetCheck(), 0);
        shop->SoundBox()->SetCheck(1);
        EXPECT_EQ(g_clientState.m_noSoundEffectInItemSellWnd, 1);
        sale(78);
        EXPECT_EQ(log->Rows().size(), 2u);
        EXPECT_EQ(sounds, std::vector<std::string> { "effect\\ef_steal.wav" });
        shop->SoundBox()->SetCheck(0);
        EXPECT_EQ(g_clientState.m_noSoundEffectInItemSellWnd, 0);
        sale(79);
        EXPECT_EQ(log->Rows().size(), 3u);
        EXPECT_EQ(sounds.size(), 1u);
        EXPECT_EQ(log->IsShown(), 0);

        // The last sale closes the own shop and still plays its sound.
        shop->SoundBox()->SetCheck(1);
        sale(80, 2);
        EXPECT_EQ(g_clientState.GetMyShopItemCount(), 0);
        EXPECT_EQ(g_WindowMgr->GetWindow(45), nullptr);
        EXPECT_EQ(sounds.size(), 2u);
    }
    DestroyWindowMgr();
    g_clientState.m_noSoundEffectInItemSellWnd = 1;
    g_clientState.ClearMyShopList();
    g_clientState.ClearMyShopMakeList();
}
