// The program's window manager makes the quest display, the guild storage log, the dress room,
// the note and the guild windows by their ids; the quest manager's refresh reaches the display,
// and the guild record's changes and the guild packet handlers reach the guild pages.
#include "app/windowmgrsetup.h"
#include "appmode/modemgr.h"
#include "gamedata/claninfomgr.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/guildhooks.h"
#include "gamedata/guildinfo.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodewindows.h"
#include "mode/packets/packetview.h"
#include "net/network.h"
#include "state/clientstate.h"
#include "support/bytewriter.h"
#include "support/tempinstallroot.h"
#include "3dlib/dcbitmap.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/lists/uilistbox.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/social/uiclaninfomanagewnd.h"
#include "windows/social/uiguildhelperwnd.h"
#include "windows/social/uiguildinfomanagewnd.h"
#include "windows/social/uiguildmembermanagewnd.h"
#include "windows/social/uiguildpositionmanagewnd.h"
#include "windows/social/uiguildskillwnd.h"
#include "windows/social/uiguildstoragelog.h"
#include "windows/social/uinotewnd.h"
#include "windows/social/uinotewndscroll.h"
#include "windows/social/uiquestdisplay.h"
#include "windows/social/uishowwarpwnd.h"
#include "windows/social/uisecondcostumewnd.h"

#include "programgamemode.h"

#include <gtest/gtest.h>

TEST(SocialWindows, TheFactoryMakesThemByTheirIds)
{
    TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->MakeWindow(UIQuestDisplay::kWindowId);
    auto* display = dynamic_cast<UIQuestDisplay*>(g_WindowMgr->GetWindow(UIQuestDisplay::kWindowId));
    ASSERT_NE(display, nullptr);
    ASSERT_NE(GameDataHooks().invalidateQuestDisplay, nullptr);
    // Drawing first clears the mark left by making the window, so the dirty state checked below
    // can only come from the hook.
    display->DrawIfDirty();
    GameDataHooks().invalidateQuestDisplay();
    EXPECT_TRUE(display->IsDirty());

    EXPECT_NE(dynamic_cast<UIGuild_Storage_Log*>(g_WindowMgr->MakeWindow(UIGuild_Storage_Log::kWindowId)), nullptr);
    EXPECT_NE(dynamic_cast<UISecondCostumeWnd*>(g_WindowMgr->MakeWindow(UISecondCostumeWnd::kWindowId)), nullptr);
    auto* note = dynamic_cast<UINoteWnd*>(g_WindowMgr->MakeWindow(UINoteWnd::kWindowId));
    ASSERT_NE(note, nullptr);
    EXPECT_NE(note->GetScrollArea()->GetText(), nullptr) << "the factory hands it text 3221";

    DestroyWindowMgr();
    // The hook goes with the window manager, so a later quest refresh finds null here and not a
    // call into a destroyed window.
    EXPECT_EQ(GameDataHooks().invalidateQuestDisplay, nullptr);
}

TEST(SocialWindows, TheClanWindowIsMadeByItsIdAndTheClanRefreshReachesIt)
{
    TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    ASSERT_TRUE(CClanInfoMgr::CreateInstance());
    g_ClanInfoMgr->m_inClan = true;
    g_ClanInfoMgr->m_clanId = 5;
    auto* clan = dynamic_cast<UIClanInfoManageWnd*>(g_WindowMgr->MakeWindow(UIClanInfoManageWnd::kWindowId));
    ASSERT_NE(clan, nullptr);
    EXPECT_EQ(clan->GetWidth(), 400);
    EXPECT_EQ(clan->GetHeight(), 317);
    EXPECT_EQ(g_ClanInfoMgr->m_level, 1);
    // The id changes behind the open window, so RefreshClanWnd is called to make it choose its
    // emblem again from the new id. The temporary install root holds no emblem files, which forces
    // the fallback.
    g_ClanInfoMgr->m_clanId = 0;
    g_WindowMgr->RefreshClanWnd();
    EXPECT_EQ(clan->EmblemName(), UIClanInfoManageWnd::EmblemPath(1)) << "no emblem 0 file: emblem 1 instead";
    CClanInfoMgr::DestroyInstance();
    DestroyWindowMgr();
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
    // Adding to the vector changes only the record and runs no hook. The page's list grows to one
    // through UpdateMemberState, which is given the same charId 7 and reports the change through
    // the guild hooks.
    g_GuildInfo.m_members.push_back(member);
    g_GuildInfo.UpdateMemberState(1, 7, 0, 0, 0);
    EXPECT_EQ(page->GetMembers().size(), 1u);
    EXPECT_NE(dynamic_cast<UIGuildPositionManageWnd*>(g_WindowMgr->MakeWindow(UIGuildPositionManageWnd::kWindowId)),
        nullptr);

    EXPECT_NE(dynamic_cast<UIGuildHelperWnd*>(g_WindowMgr->MakeWindow(UIGuildHelperWnd::kWindowId)), nullptr);
    EXPECT_NE(dynamic_cast<UIGuildTipWnd*>(g_WindowMgr->MakeWindow(UIGuildTipWnd::kWindowId)), nullptr);
    // The disband window has its own id but is the same class as the window for creating a guild,
    // so the mode is what tells the two apart.
    auto* disband = dynamic_cast<UICreateGuildWnd*>(g_WindowMgr->MakeWindow(UIGuildHelperWnd::kDisbandWindowId));
    ASSERT_NE(disband, nullptr);
    EXPECT_EQ(disband->GetMode(), UICreateGuildWnd::kDisbandMode);

    DestroyWindowMgr();
    EXPECT_EQ(GuildHooks().refreshGuildWnds, nullptr);
    // The guild record is a global that outlives the test; a default one replaces it so that the
    // member added above does not show up in later tests.
    g_GuildInfo = CGuildInfo();
}

TEST(SocialWindows, TheGuildHandlersReachThePagesMadeById)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    g_GuildInfo.m_masterName = "Boss";
    SGuildMemberInfo member;
    member.charId = 7;
    member.positionId = 1;
    g_GuildInfo.m_members.push_back(member);
    auto* info = dynamic_cast<UIGuildInfoManageWnd*>(g_WindowMgr->MakeWindow(UIGuildWnd::kGuildWindowId));
    auto* members = dynamic_cast<UIGuildMemberManageWnd*>(g_WindowMgr->MakeWindow(UIGuildMemberManageWnd::kWindowId));
    auto* skills = dynamic_cast<UIGuildSkillWnd*>(g_WindowMgr->MakeWindow(UIGuildSkillWnd::kWindowId));
    ASSERT_NE(info, nullptr);
    ASSERT_NE(members, nullptr);
    ASSERT_NE(skills, nullptr);
    // Until the player is the master, the emblem button is parked at a negative x, outside the
    // window, while the position buttons do not exist at all.
    EXPECT_LT(info->EmblemButton()->GetX(), 0);
    EXPECT_EQ(members->PositionButton(0), nullptr);
    // The guild id and the master flag are set only after the pages were made, and plain writes
    // notify nobody. The pages can therefore take on the master's controls only through the packet
    // handlers below.
    g_GuildInfo.m_guildId = 77;
    g_GuildInfo.m_isMaster = 1;
    {
        SProgramGameMode program;
        CGameMode& mode = program.mode;
        // The length 13 is 2 bytes of id, 2 of length, two 4-byte values and 1 byte of data. The
        // 77 matches the guild id set above.
        mode.OnRecvGuildEmblem(CPacketView(ByteWriter().U16(0x0152).U16(13).I32(77).I32(2).Bytes("x").Data()));
        EXPECT_GE(info->EmblemButton()->GetX(), 0) << "the refresh placed the master's buttons";
        // The length 16 is the 4-byte header and three 4-byte values; the 7 among them is the
        // charId of the member added above.
        mode.OnRecvGuildMemberPositionChange(CPacketView(ByteWriter().U16(0x0156).U16(16).I32(1).I32(7).I32(2).Data()));
        EXPECT_NE(members->PositionButton(0), nullptr) << "the master's position buttons";
        // The length 43 is 6 bytes before the records (id, length and a 16-bit value) and one
        // record of 2 + 4 + 2 + 2 + 26 + 1 = 37 bytes, hence one skill in the page.
        mode.OnRecvGuildSkillList(CPacketView(
            ByteWriter().U16(0x0162).U16(43).I16(1).U16(10000).I32(1).I16(1).I16(5).Zeros(26).U8(1).Data()));
        EXPECT_EQ(skills->GetSkills().size(), 1u);
    }
    DestroyWindowMgr();
    g_GuildInfo = CGuildInfo();
    // The skill packet also leaves its results in g_clientState, which resetting the guild record
    // does not touch, so the list and the points are cleared separately.
    g_clientState.m_guildSkillList.clear();
    g_clientState.m_play.guildSkillPoints = 0;
}

// "/cashshop", "/tarnpc" and "/roulette" flip the one flag their window is shown by: the
// first command hides the open window, and a window made again stays as the flag says.
TEST(SocialWindows, TheIconCommandsHideTheirWindowAndTheRemadeWindowStaysHidden)
{
    TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    {
        SProgramGameMode program;
        CGameMode& mode = program.mode;
        // Each pair is a chat command number and the id of the window it shows or hides.
        const std::pair<int, int> commands[] = { { 216, 190 }, { 217, 267 }, { 218, 268 } };
        for (const auto& [command, windowId] : commands) {
            SCOPED_TRACE(command);
            UIWindow* window = g_WindowMgr->MakeWindow(windowId);
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->IsShown(), 1) << "shown at start";
            mode.ExecuteChatCommand(command, nullptr);
            EXPECT_EQ(window->IsShown(), 0) << "the first command hides it";
            // The window is deleted and made again with one pass of the manager in between, so the
            // hidden state read below has to come from the flag and not from the earlier window
            // object.
            g_WindowMgr->DeleteWindow(windowId);
            g_WindowMgr->OnProcess(SMouseFrame {});
            window = g_WindowMgr->MakeWindow(windowId);
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->IsShown(), 0) << "made again, it stays hidden";
            // The second command flips the flag back, so each window ends the round shown, as it
            // began.
            mode.ExecuteChatCommand(command, nullptr);
            EXPECT_EQ(window->IsShown(), 1);
        }
    }
    DestroyWindowMgr();
}

// The warp list only shows where the server offers to go: no destination is drawn chosen, and
// a click on one chooses none.
TEST(SocialWindows, TheWarpListShowsItsDestinationsWithNoneChosen)
{
    TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    auto* warps = dynamic_cast<UIShowWarpWnd*>(g_WindowMgr->MakeWindow(UIShowWarpWnd::kWindowId));
    ASSERT_NE(warps, nullptr);
    for (const char* name : { "Random", "cancel" }) {
        // The name travels as a pointer inside an integer argument. String literals live as long
        // as the program, so the pointer stays valid however long the window holds on to it.
        warps->SendMsg(nullptr, UIShowWarpWnd::kAddMsg, reinterpret_cast<std::intptr_t>(name), 0, 0, 0);
    }
    UIListBox& list = *warps->List();
    // Redraws the list and reads one pixel at y 2, inside the first row and 20 pixels in from the
    // right edge. A row drawn as chosen would show another colour there; the mask keeps the low 24
    // bits and drops the top byte.
    const auto firstRowColour = [&list] {
        list.OnDraw();
        return list.Surface()->At(list.GetWidth() - 20, 2) & 0xFFFFFF;
    };
    EXPECT_EQ(firstRowColour(), 0xF0F0F0u) << "the list's own background";
    // The click lands on the very pixel that is sampled, so a highlight on the first row could not
    // be missed.
    list.OnLBtnDown(list.GetWidth() - 20, 2);
    EXPECT_EQ(firstRowColour(), 0xF0F0F0u) << "a click chooses nothing";
    DestroyWindowMgr();
}
