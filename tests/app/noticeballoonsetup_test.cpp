// The game mode's notice balloon, as the program's window manager shows it: a one-text notice
// has one line, and a second use of the balloon replaces its lines.
#include "app/windowmgrsetup.h"
#include "appmode/modemgr.h"
#include "gamedata/formatmsg.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodewindows.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/packetview.h"
#include "net/network.h"
#include "support/bytewriter.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uitransballoontext.h"
#include "ui/manager/uiwindowmgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

TEST(NoticeBalloonSetup, AOneTextNoticeHasOneLine)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    {
        CGameModeWindows host(*g_WindowMgr, InstanceCQenConnection());
        CModeMgr modeMgr;
        CGameMode mode(host, modeMgr);
        const auto rows = ParameterPacketRows();
        const auto row
            = std::find_if(rows.begin(), rows.end(), [](const SGamePacketRow& r) { return r.id == 0x027B; });
        ASSERT_NE(row, rows.end());
        for (const int first : { 1, 4 }) {
            row->handle(mode, CPacketView(ByteWriter().U16(0x027B).I32(first).I32(2).I32(3).Data()));
            auto* balloon = dynamic_cast<UITransBalloonText*>(g_WindowMgr->FindWindowBySerial(mode.timedBalloon));
            ASSERT_NE(balloon, nullptr);
            EXPECT_EQ(balloon->GetLines(), std::vector<std::string> { FormatMsg(1271, first, 2, 3) });
        }
    }
    DestroyWindowMgr();
}
