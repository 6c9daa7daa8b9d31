// The game mode's top balloons, as the program's window manager shows them: a one-text notice
// has one line, a second use of the balloon replaces its lines, and the balloons lie under the
// open windows.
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

#include "programgamemode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

TEST(NoticeBalloonSetup, AOneTextNoticeHasOneLine)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    {
        SProgramGameMode program;
        CGameMode& mode = program.mode;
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

// A star-place notice draws the notice balloon at text size 14, laid out at that size before it
// is centred.
TEST(NoticeBalloonSetup, AStarPlaceNoticeIsDrawnAtSizeFourteenAndCentred)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    {
        SProgramGameMode program;
        CGameMode& mode = program.mode;
        const auto rows = LookPacketRows();
        const auto row
            = std::find_if(rows.begin(), rows.end(), [](const SGamePacketRow& r) { return r.id == 0x020E; });
        ASSERT_NE(row, rows.end());
        row->handle(mode, CPacketView(ByteWriter().U16(0x020E).Fixed("Star", 24).I32(123).U8(0).U8(40).Data()));
        const auto* balloon = dynamic_cast<UITransBalloonText*>(g_WindowMgr->FindWindowBySerial(mode.timedBalloon));
        ASSERT_NE(balloon, nullptr);
        EXPECT_EQ(balloon->GetLine(0), "Target HP : 123");
        EXPECT_EQ(balloon->GetFontSize(), 14);
        EXPECT_EQ(balloon->GetX(), 320 - balloon->GetWidth() / 2) << "centred on the 640-wide layout (no renderer here)";
        EXPECT_EQ(balloon->GetY(), 51);
    }
    DestroyWindowMgr();
}

// The two top-of-screen balloons go under every window, as the hourly notice does: an
// announcement made while a window is open must not cover it.
TEST(NoticeBalloonSetup, BroadcastBalloonsLieUnderTheOpenWindows)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    {
        SProgramGameMode program;
        CGameMode& mode = program.mode;
        auto open = std::make_unique<UITransBalloonText>();
        open->Create(8, 8);
        ASSERT_TRUE(g_WindowMgr->AddWindow(open.get()));
        const UIWindow* openWindow = open.release();
        const auto rows = BroadcastPacketRows();
        const auto row
            = std::find_if(rows.begin(), rows.end(), [](const SGamePacketRow& r) { return r.id == 0x009A; });
        ASSERT_NE(row, rows.end());
        for (const std::string_view text : { "Hello", "ssssNotice" }) {
            ByteWriter packet;
            packet.U16(0x009A).U16(static_cast<std::uint16_t>(4 + text.size())).Bytes(text);
            row->handle(mode, CPacketView(packet.Data()));
        }
        const auto& windows = g_WindowMgr->Windows();
        const auto openAt = std::find(windows.begin(), windows.end(), openWindow);
        for (const std::uint32_t serial : { mode.announceBalloon, mode.timedBalloon }) {
            const UIWindow* balloon = g_WindowMgr->FindWindowBySerial(serial);
            ASSERT_NE(balloon, nullptr);
            EXPECT_LT(std::find(windows.begin(), windows.end(), balloon), openAt);
        }
    }
    DestroyWindowMgr();
}
