// The two ground skills that carry a text, through the program's own wiring: when the own
// character comes to use one on its cell, it makes the skill's text window with the pending
// skill; the text typed there and OK send the skill with its text to the map server.
#include "app/windowmgrsetup.h"
#include "actor/actormsg.h"
#include "actor/player.h"
#include "appmode/modemgr.h"
#include "loopbackconnection.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodewindows.h"
#include "modemsgroute.h"
#include "net/network.h"
#include "net/qenconnection.h"
#include "support/loopbackpeer.h"
#include "support/tempinstallroot.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uieditctrl.h"
#include "windows/dialogs/uicarditemillustwnd.h"
#include "windows/tools/uitalkboxtrapinputwnd.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

struct SGroundTextCase {
    const char* what;
    std::int32_t skillId;
    int windowId;
};

TEST(GroundTextSkillSetup, TheOwnCharactersSkillAsksItsWindowForTheTextAndOkSendsBoth)
{
    using Bytes = std::vector<std::uint8_t>;
    const TempInstallRoot root;
    LoopbackPeer peer;
    CQenConnection& connection = InstanceCQenConnection();
    ASSERT_TRUE(ConnectToLoopbackPeer(connection, peer));
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    {
        CGameModeWindows host(*g_WindowMgr, connection);
        CModeMgr modeMgr;
        CGameMode mode(host, modeMgr);
        const ScopedModeMsgRoute route(mode);
        auto player = std::make_unique<CPlayer>();

        for (const SGroundTextCase& c : { SGroundTextCase { "talk-box trap", 125, UITalkboxTrapInputWnd::kWindowId },
                 SGroundTextCase { "ground writing", 220, UIGraffiStrboxWnd::kWindowId } }) {
            SCOPED_TRACE(c.what);
            player->SendMsg(nullptr, AMSG_SKILL_ON_GROUND, c.skillId, 10, 20, 0);
            player->SendMsg(nullptr, AMSG_SET_SKILL_LEVEL, 5, 0, 0, 0);
            player->SendMsg(nullptr, AMSG_GROUND_SKILL_EXECUTE, 0, 0, 0, 0);
            UIWindow* window = g_WindowMgr->GetWindow(c.windowId);
            ASSERT_NE(window, nullptr);
            auto* edit = dynamic_cast<UIEditCtrl*>(g_WindowMgr->GetFocusEdit());
            ASSERT_NE(edit, nullptr);
            edit->SetText("trap");
            window->SendMsg(nullptr, 6, 167, 0, 0, 0);

            Bytes expected { 0x67, 0x03, 0x05, 0x00, std::uint8_t(c.skillId), 0x00, 0x0A, 0x00, 0x14, 0x00, 't', 'r',
                'a', 'p' };
            expected.resize(31);
            EXPECT_EQ(peer.Read(31), expected);
            g_WindowMgr->OnProcess();
        }
    }
    connection.Disconnect();
    DestroyWindowMgr();
}

} // namespace
