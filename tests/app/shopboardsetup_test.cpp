// "/sh" as the program sets it up: after the chat command one press on a shop board asks for
// the shop's list.
#include "app/windowmgrsetup.h"
#include "appmode/modemgr.h"
#include "appmode/modemsg.h"
#include "loopbackconnection.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodewindows.h"
#include "modemsgroute.h"
#include "net/network.h"
#include "net/qenconnection.h"
#include "state/clientstate.h"
#include "support/loopbackpeer.h"
#include "support/manualclock.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uimerchantshoptitle.h"
#include "ui/manager/uiwindowmgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

TEST(ShopBoardSetup, AfterTheOneClickCommandAPressOnAShopBoardOpensTheShop)
{
    const TempInstallRoot root;
    ManualClock clock(100000);
    ScopedClock clockScope(clock);
    LoopbackPeer peer;
    CQenConnection& connection = InstanceCQenConnection();
    ASSERT_TRUE(ConnectToLoopbackPeer(connection, peer));
    ASSERT_TRUE(CreateWindowMgr());
    {
        // This block ends the board, the mode and the host before DestroyWindowMgr runs below,
        // because the host is built on the window manager.
        CGameModeWindows host(*g_WindowMgr, connection);
        CModeMgr modeMgr;
        CGameMode mode(host, modeMgr);
        const ScopedModeMsgRoute route(mode);
        UIMerchantShopTitle board(false);
        board.Create(140, 34);
        board.SendMsg(nullptr, 28, 7, 0, 0, 0);

        mode.SendMsg(GMSG_RUN_CHAT_COMMAND, 165, 0);
        board.OnLBtnDown(5, 5);
        // The six bytes are little-endian: the 16-bit packet id 0x0130, then a 32-bit 7, the value
        // the board was given by message 28 above.
        EXPECT_EQ(peer.Read(6), (std::vector<std::uint8_t> { 0x30, 0x01, 0x07, 0x00, 0x00, 0x00 }));
    }
    connection.Disconnect();
    DestroyWindowMgr();
    // g_clientState outlives the test, so m_cmdShopping is put back to 0 by hand; otherwise a
    // later test in the same process could start with the chat command still in force.
    g_clientState.m_cmdShopping = 0;
}
