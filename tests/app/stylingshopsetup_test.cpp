// The program's window manager makes the styling shop by its id, and the server's request to
// open it reaches the window once; a look saved in the shop takes clicks on its slot's buttons.
#include "app/resourcetypes.h"
#include "app/windowmgrsetup.h"
#include "appmode/modemgr.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodewindows.h"
#include "net/network.h"
#include "resource/errorbox.h"
#include "resource/resmgr.h"
#include "support/bmpwriter.h"
#include "support/manualclock.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/styling/uidisplaycharacter.h"
#include "windows/styling/uimystylewnd.h"
#include "windows/styling/uislotofmystylewnd.h"
#include "windows/styling/uistylingshopbutton.h"
#include "windows/styling/uistylingshoptabparentwnd.h"
#include "windows/styling/uistylingshopwnd.h"

#include "programgamemode.h"
#include "pumpedinput.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

TEST(StylingShopSetup, TheOpenRequestMakesTheShopOnce)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    {
        SProgramGameMode program;
        CGameMode& mode = program.mode;
        mode.OnRecvOpenUiRequest(1);
        auto* shop = dynamic_cast<UIStylingShopWnd*>(g_WindowMgr->GetWindow(UIStylingShopWnd::kWindowId));
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->GetWidth(), 400);
        EXPECT_EQ(shop->GetHeight(), 250);
        EXPECT_EQ(shop->GetX(), (1024 - 400) / 2);
        EXPECT_NE(shop->GetPage(UIStylingShopWnd::kMyStyleTab), nullptr);
        mode.OnRecvOpenUiRequest(1);
        EXPECT_EQ(g_WindowMgr->GetWindow(UIStylingShopWnd::kWindowId), shop);
        g_WindowMgr->DeleteWindow(UIStylingShopWnd::kWindowId);
    }
    DestroyWindowMgr();
}

// A look saved with the favourite button lies under the my-style page's select window and
// buttons, as a look read from the like-list file does, so its turn and delete buttons take
// the player's clicks at once.
TEST(StylingShopSetup, ALookSavedInTheShopLeavesItsSlotButtonsClickable)
{
    const TempInstallRoot root;
    // Buttons take the size of their pictures.
    SetErrorBox([](const std::string&) {});
    RegisterResourceTypes(InstanceCResMgr());
    const std::vector<std::uint8_t> picture = WriteBmp24(12, 12, std::vector<std::uint32_t>(144, 0x406080));
    for (const char* name : { "tab_hair_off", "tab_accessories_off", "tab_2ndcostume_off", "tab_favorite_off",
             "btn_favorite_off", "btn_delete_out", "btn_rotatearrow_l_out", "btn_rotatearrow_r_out" }) {
        root.WriteFile(std::filesystem::path(u8"data/texture/유저인터페이스/styleshop") / (std::string(name) + ".bmp"),
            std::string(picture.begin(), picture.end()));
    }
    ManualClock clock { 1000 };
    const ScopedClock scopedClock { clock };
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    // The delete question is answered yes in its first frame.
    SWindowMgrHooks hooks = g_WindowMgr->Hooks();
    hooks.runModeFrame = [] {
        g_WindowMgr->SetModalResult(UIWindowMgr::kAnswerYes);
        return true;
    };
    g_WindowMgr->SetHooks(std::move(hooks));
    {
        CPumpedInput input(clock);
        SProgramGameMode program;
        program.mode.OnRecvOpenUiRequest(1);
        auto* shop = dynamic_cast<UIStylingShopWnd*>(g_WindowMgr->GetWindow(UIStylingShopWnd::kWindowId));
        ASSERT_NE(shop, nullptr);
        UIMyStyleWnd& page = *shop->GetMyStylePage();
        input.Click(*shop->GetPage(UIStylingShopWnd::kHairTab)->GetPreview()->GetFavoriteButton());
        ASSERT_NE(page.GetSlot(0), nullptr);
        input.Click(*shop->GetTab(UIStylingShopWnd::kMyStyleTab));
        ASSERT_EQ(shop->GetVisiblePage(), &page);

        input.Click(*page.GetTurnButton(0));
        EXPECT_EQ(page.GetSlot(0)->GetPreview()->GetDirection(), 1);
        input.Click(*page.GetDeleteButton(0));
        EXPECT_EQ(page.GetSlot(0), nullptr);
        g_WindowMgr->DeleteWindow(UIStylingShopWnd::kWindowId);
    }
    DestroyWindowMgr();
    InstanceCResMgr().UnloadAll();
    SetErrorBox(nullptr);
}
