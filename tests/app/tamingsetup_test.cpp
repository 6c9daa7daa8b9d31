// The taming item's skill choice makes the taming slot machine (91) and the collection draw
// (196) with the chosen target; a click on either names that target in its request.
#include "app/windowmgrsetup.h"
#include "appmode/modemgr.h"
#include "appmode/modemsg.h"
#include "loopbackconnection.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodewindows.h"
#include "modemsgroute.h"
#include "net/network.h"
#include "net/qenconnection.h"
#include "support/loopbackpeer.h"
#include "support/tempinstallroot.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/dialogs/uipettamingdeceivewnd.h"
#include "windows/hud/cuicollectionsystemwnd.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

TEST(TamingSetup, TheSkillChoiceHandsTheTargetToTheWindowAndItsClickRequestsIt)
{
    using Bytes = std::vector<std::uint8_t>;
    const TempInstallRoot root;
    LoopbackPeer peer;
    CQenConnection& connection = InstanceCQenConnection();
    // The connection is a process-wide instance, so it is joined to the local peer here and
    // disconnected at the end to leave nothing open for later tests.
    ASSERT_TRUE(ConnectToLoopbackPeer(connection, peer));
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    {
        // The inner block ends the mode, its host and the message route before DestroyWindowMgr,
        // since the host holds a reference to the window manager.
        CGameModeWindows host(*g_WindowMgr, connection);
        CModeMgr modeMgr;
        CGameMode mode(host, modeMgr);
        const ScopedModeMsgRoute route(mode);

        // The target's four bytes all differ, so the request shows their order: 0x0A0B0C0D goes
        // out as 0D 0C 0B 0A after the packet id 0x019F, also low byte first.
        mode.SendMsg(GMSG_REQ_USE_SKILL, 10000, 0x0A0B0C0D, 1);
        UIWindow* taming = g_WindowMgr->GetWindow(UIPetTamingDeceiveWnd::kWindowId);
        ASSERT_NE(dynamic_cast<UIPetTamingDeceiveWnd*>(taming), nullptr);
        taming->OnLBtnDown(10, 10);
        EXPECT_EQ(peer.Read(6), (Bytes { 0x9F, 0x01, 0x0D, 0x0C, 0x0B, 0x0A }));

        // The same message with 40000 in place of 10000 leads to the collection draw, and a new
        // target proves that the first one is not reused.
        mode.SendMsg(GMSG_REQ_USE_SKILL, 40000, 0x01020304, 1);
        UIWindow* draw = g_WindowMgr->GetWindow(CUICollectionSystemWnd::kWindowId);
        ASSERT_NE(dynamic_cast<CUICollectionSystemWnd*>(draw), nullptr);
        draw->OnLBtnDown(10, 10);
        EXPECT_EQ(peer.Read(6), (Bytes { 0xB5, 0x08, 0x04, 0x03, 0x02, 0x01 }));
    }
    connection.Disconnect();
    DestroyWindowMgr();
}
