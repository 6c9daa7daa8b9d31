// The program's window manager makes the quest display, the guild storage log, the dress room
// and the note by their ids, and the quest manager's refresh reaches the display.
#include "app/windowmgrsetup.h"
#include "gamedata/gamedatahooks.h"
#include "support/tempinstallroot.h"
#include "ui/uiwindowmgr.h"
#include "windows/uiguildstoragelog.h"
#include "windows/uinotewnd.h"
#include "windows/uinotewndscroll.h"
#include "windows/uiquestdisplay.h"
#include "windows/uisecondcostumewnd.h"

#include <gtest/gtest.h>

TEST(SocialWindows, TheFactoryMakesThemByTheirIds)
{
    TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->MakeWindow(UIQuestDisplay::kWindowId);
    auto* display = dynamic_cast<UIQuestDisplay*>(g_WindowMgr->GetWindow(UIQuestDisplay::kWindowId));
    ASSERT_NE(display, nullptr);
    ASSERT_NE(GameDataHooks().invalidateQuestDisplay, nullptr);
    display->DrawIfDirty();
    GameDataHooks().invalidateQuestDisplay();
    EXPECT_TRUE(display->IsDirty());

    EXPECT_NE(dynamic_cast<UIGuild_Storage_Log*>(g_WindowMgr->MakeWindow(UIGuild_Storage_Log::kWindowId)), nullptr);
    EXPECT_NE(dynamic_cast<UISecondCostumeWnd*>(g_WindowMgr->MakeWindow(UISecondCostumeWnd::kWindowId)), nullptr);
    auto* note = dynamic_cast<UINoteWnd*>(g_WindowMgr->MakeWindow(UINoteWnd::kWindowId));
    ASSERT_NE(note, nullptr);
    EXPECT_NE(note->GetScrollArea()->GetText(), nullptr) << "the factory hands it text 3221";

    DestroyWindowMgr();
    EXPECT_EQ(GameDataHooks().invalidateQuestDisplay, nullptr);
}
