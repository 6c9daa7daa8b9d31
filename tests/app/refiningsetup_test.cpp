// The program's window manager makes the refining window when the server opens it, and the
// real handlers reach it: the material list fills it and the refine result starts its
// process animation.
#include "app/windowmgrsetup.h"
#include "appmode/modemgr.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodewindows.h"
#include "mode/packets/packetview.h"
#include "net/network.h"
#include "state/clientstate.h"
#include "support/bytewriter.h"
#include "support/itemfixture.h"
#include "support/tempinstallroot.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/content/uirefiningwnd.h"

#include "programgamemode.h"

#include <gtest/gtest.h>

#include <vector>

TEST(RefiningSetup, OpeningMaterialsAndTheResultReachTheWindow)
{
    const TempInstallRoot root;
    SItemInfo item = MakeItem(2, 1, "1201");
    item.m_isIdentified = 1;
    g_clientState.AddItem(item, false);
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    {
        SProgramGameMode program;
        CGameMode& mode = program.mode;
        mode.OnRecvRefiningOpen();
        auto* window = dynamic_cast<UIRefiningWnd*>(g_WindowMgr->GetWindow(UIRefiningWnd::kWindowId));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetWidth(), 264);
        EXPECT_EQ(window->GetHeight(), 346);

        // 0x0AA2: length, item index, blessings needed, then 9-byte records.
        ByteWriter materials;
        materials.U16(0x0AA2).U16(7 + 18).U16(2).U8(1).U32(984).U8(50).U32(1000).U32(6223).U8(90).U32(2000);
        mode.OnRecvRefineMaterials(CPacketView(materials.Data()));
        EXPECT_EQ(window->GetState(), UIRefiningWnd::kReady);
        EXPECT_EQ(window->GetItem().m_index, 2);
        EXPECT_EQ(window->GetBlessingsNeeded(), 1);
        EXPECT_EQ(window->GetMaterials(), (std::vector<SRefineMaterial> { { 984, 50, 1000 }, { 6223, 90, 2000 } }));

        mode.OnRecvRefineResult(2, 2, 0);
        EXPECT_EQ(window->GetState(), UIRefiningWnd::kProcess);
        EXPECT_EQ(window->GetResult(), UIRefiningWnd::kDowngraded);
        g_WindowMgr->DeleteWindow(UIRefiningWnd::kWindowId);
    }
    DestroyWindowMgr();
    g_clientState.ClearInventoryAndEquipment();
}
