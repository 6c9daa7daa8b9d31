// The program's window manager makes the quest display, the guild storage log, the dress room,
// the note and the guild pages by their ids; the quest manager's refresh reaches the display and
// the guild record's the guild pages.
#include "app/windowmgrsetup.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/guildhooks.h"
#include "gamedata/guildinfo.h"
#include "support/tempinstallroot.h"
#include "ui/uiwindowmgr.h"
#include "windows/uiguildhelperwnd.h"
#include "windows/uiguildmembermanagewnd.h"
#include "windows/uiguildpositionmanagewnd.h"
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

TEST(SocialWindows, GuildRecordChangesReachTheOpenGuildPage)
{
    TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    auto* page = dynamic_cast<UIGuildMemberManageWnd*>(g_WindowMgr->MakeWindow(UIGuildMemberManageWnd::kWindowId));
    ASSERT_NE(page, nullptr);
    EXPECT_NE(GuildHooks().refreshGuildWnds, nullptr);
    EXPECT_NE(GuildHooks().invalidateOpenGuildPage, nullptr);
    EXPECT_NE(GuildHooks().invalidateWindow, nullptr);
    EXPECT_TRUE(page->GetMembers().empty());
    SGuildMemberInfo member;
    member.charId = 7;
    g_GuildInfo.m_members.push_back(member);
    g_GuildInfo.UpdateMemberState(1, 7, 0, 0, 0);
    EXPECT_EQ(page->GetMembers().size(), 1u);
    EXPECT_NE(dynamic_cast<UIGuildPositionManageWnd*>(g_WindowMgr->MakeWindow(UIGuildPositionManageWnd::kWindowId)),
        nullptr);

    EXPECT_NE(dynamic_cast<UIGuildHelperWnd*>(g_WindowMgr->MakeWindow(UIGuildHelperWnd::kWindowId)), nullptr);
    EXPECT_NE(dynamic_cast<UIGuildTipWnd*>(g_WindowMgr->MakeWindow(UIGuildTipWnd::kWindowId)), nullptr);
    auto* disband = dynamic_cast<UICreateGuildWnd*>(g_WindowMgr->MakeWindow(UIGuildHelperWnd::kDisbandWindowId));
    ASSERT_NE(disband, nullptr);
    EXPECT_EQ(disband->GetMode(), UICreateGuildWnd::kDisbandMode);

    DestroyWindowMgr();
    EXPECT_EQ(GuildHooks().refreshGuildWnds, nullptr);
    g_GuildInfo = CGuildInfo();
}
