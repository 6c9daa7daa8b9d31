// The two ground skills that carry a text: the own character's request makes the skill's text
// window of the program's factory, and its OK sends the skill with the typed text through the
// game mode on the connection.
#include "actor/actormsg.h"
#include "actor/player.h"
#include "app/windowmgrsetup.h"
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
#include <functional>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(GroundSkillTextSetup, TheSkillsTextWindowOpensForTheRequestAndSendsTheSkillWithTheText)
{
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
        const struct {
            int skillId;
            int windowId;
            std::function<UIEditCtrl*(UIWindow*)> input;
        } cases[] = {
            { 125, UITalkboxTrapInputWnd::kWindowId,
                [](UIWindow* w) { return dynamic_cast<UITalkboxTrapInputWnd&>(*w).Input(); } },
            { 220, UIGraffiStrboxWnd::kWindowId,
                [](UIWindow* w) { return dynamic_cast<UIGraffiStrboxWnd&>(*w).Edit(); } },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.skillId);
            CPlayer player;
            player.SendMsg(nullptr, AMSG_SKILL_ON_GROUND, c.skillId, 10, 20, 0);
            player.SendMsg(nullptr, AMSG_SET_SKILL_LEVEL, 5, 0, 0, 0);
            player.SendMsg(nullptr, AMSG_GROUND_SKILL_EXECUTE, 0, 0, 0, 0);
            UIWindow* window = g_WindowMgr->GetWindow(c.windowId);
            ASSERT_NE(window, nullptr) << "the request opens the skill's window";
            c.input(window)->SetText("hello");
            window->SendMsg(nullptr, 6, 167, 0, 0, 0);
            g_WindowMgr->OnProcess(SMouseFrame {}); // the frame frees the window OK closed
            EXPECT_EQ(g_WindowMgr->GetWindow(c.windowId), nullptr);

            // 0x0367: level, skill, cell x and y, then the text in 21 bytes.
            Bytes expected { 0x67, 0x03, 5, 0, std::uint8_t(c.skillId), 0, 10, 0, 20, 0, 'h', 'e', 'l', 'l', 'o' };
            expected.resize(31, 0);
            EXPECT_EQ(peer.Read(31), expected);
        }
    }
    connection.Disconnect();
    DestroyWindowMgr();
}

} // namespace
