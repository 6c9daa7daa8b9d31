// The program's window manager makes the inventory, the count window and the storage windows
// by their ids, the storage handlers reach the storage through their interfaces, and the
// window manager's drop hook writes the item-move record.
#include "app/windowmgrsetup.h"
#include "appmode/modemgr.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodewindows.h"
#include "mode/packets/packetview.h"
#include "net/network.h"
#include "state/clientstate.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uistatictext.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/items/uiitemdropcntwnd.h"
#include "windows/items/uiitemstorefindwnd.h"
#include "windows/items/uiitemstoresubwnd.h"
#include "windows/items/uiitemstorewnd.h"
#include "windows/items/uiitemwnd.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

TEST(ItemWindowSetup, TheStorageHandlersReachTheStorageMadeById)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    EXPECT_NE(dynamic_cast<UIItemWnd*>(g_WindowMgr->MakeWindow(UIItemWnd::kWindowId)), nullptr);
    EXPECT_NE(dynamic_cast<UIItemDropCntWnd*>(g_WindowMgr->MakeWindow(UIItemDropCntWnd::kWindowId)), nullptr);
    {
        CGameModeWindows host(*g_WindowMgr, InstanceCQenConnection());
        CModeMgr modeMgr;
        CGameMode mode(host, modeMgr);
        // 0x0B08: length 9, storage list kind 2, the storage's name.
        const std::vector<std::uint8_t> start { 0x08, 0x0B, 9, 0, 2, 'B', 'a', 'n', 'k' };
        mode.OnRecvItemListStart(CPacketView(start));
        auto* storage = dynamic_cast<UIItemStoreWnd*>(g_WindowMgr->GetWindow(UIItemStoreWnd::kWindowId));
        ASSERT_NE(storage, nullptr);
        EXPECT_EQ(storage->Title()->GetFullText(), "Bank");
        EXPECT_FALSE(storage->HasContents());
        mode.OnRecvItemListEnd(2, 0);
        EXPECT_TRUE(storage->HasContents());
    }
    for (int category = 0; category < UIItemStoreListWnd::kCategoryCount; ++category) {
        const int id = UIItemStoreListWnd::CategoryWindowId(category);
        auto* window = dynamic_cast<UIItemStoreSubWnd*>(g_WindowMgr->MakeWindow(id));
        ASSERT_NE(window, nullptr) << id;
        EXPECT_EQ(window->GetCategory(), category) << "the factory gives the category before creation";
        EXPECT_EQ(window->GetWidth(), 140);
    }
    EXPECT_NE(dynamic_cast<UIItemStoreFindWnd*>(g_WindowMgr->MakeWindow(UIItemStoreFindWnd::kWindowId)), nullptr);
    EXPECT_TRUE(g_WindowMgr->Hooks().recordItemDrop);
    DestroyWindowMgr();
    g_clientState.ClearStorageList();
    g_clientState.m_storageAccess = {};
}
