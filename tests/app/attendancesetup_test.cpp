// The program's window manager makes the attendance card for the server's opening notice, and
// the attendance answers reach it: a success stamps today, the event's end closes it.
#include "app/windowmgrsetup.h"
#include "appmode/modemgr.h"
#include "gamedata/checkattendancemgr.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodewindows.h"
#include "net/network.h"
#include "support/tempinstallroot.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/character/uicheckattendancewnd.h"

#include "programgamemode.h"

#include <gtest/gtest.h>

TEST(AttendanceSetup, TheOpeningNoticeAndTheAnswersReachTheCard)
{
    const TempInstallRoot root;
    CCheckAttendanceMgr manager;
    for (int day = 1; day <= 10; ++day) {
        manager.AddReward(day, 501, 1);
    }
    g_CheckAttendanceMgr = &manager;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    {
        SProgramGameMode program;
        CGameMode& mode = program.mode;
        mode.OnRecvOpenUi(7, 30);
        auto* card = dynamic_cast<UICheckAttendanceWnd*>(g_WindowMgr->GetWindow(UICheckAttendanceWnd::kWindowId));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->GetWidth(), 488);
        EXPECT_EQ(card->GetHeight(), 413);
        EXPECT_EQ(card->GetAttendedDays(), 3);
        EXPECT_TRUE(card->IsTodayOpen());
        mode.OnRecvAttendance(0, 4);
        EXPECT_EQ(card->GetAttendedDays(), 4);
        EXPECT_FALSE(card->IsTodayOpen());
        mode.OnRecvOpenUi(7, 120); // more days than the ten of the table: kept as sent
        EXPECT_EQ(card->GetAttendedDays(), 12);
        EXPECT_FALSE(card->IsTodayOpen());
        mode.OnRecvAttendance(1, 0);
        EXPECT_EQ(g_WindowMgr->GetWindow(UICheckAttendanceWnd::kWindowId), nullptr);
    }
    DestroyWindowMgr();
    g_CheckAttendanceMgr = nullptr;
}
