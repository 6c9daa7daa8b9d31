// The guild helper, guild-name and tip windows.
#include "guildfixture.h"

#include "gamedata/guildtiplist.h"
#include "ui/text/uieditctrl.h"
#include "ui/text/uitextviewer.h"
#include "windows/social/uiguildhelperwnd.h"

#include <gtest/gtest.h>

namespace {

// Drives the guild helper and the two kinds of window it opens, the name window and the tip
// window, through the global window manager. The constructor registers a factory per window id,
// because the helper's buttons open windows by id and the tests look them up the same way. Button
// presses go in as message 6; results are read from the window list, the chat lines and the
// recorded mode messages. The tests cover docking and dragging, the name checks, an off-screen
// placement and the splitting of the tip file.
class GuildHelper : public GuildFixture {
protected:
    GuildHelper()
    {
        RegisterWindow<UIGuildHelperWnd>(UIGuildHelperWnd::kWindowId);
        RegisterWindow<UIGuildTipWnd>(UIGuildTipWnd::kWindowId);
        // One class serves both ids. The mode handed to the factory tells creating from
        // disbanding, so the factory has to pass it on.
        for (const int id : { UIGuildHelperWnd::kCreateWindowId, UIGuildHelperWnd::kDisbandWindowId }) {
            g_WindowMgr->RegisterWindowClass(id, { [](int mode) -> UIWindow* { return new UICreateGuildWnd(mode); } });
        }
    }
    template <class Window> static void RegisterWindow(int id)
    {
        g_WindowMgr->RegisterWindowClass(id, { [](int) -> UIWindow* { return new Window(); } });
    }
    // Types the name into the window and presses OK.
    static void SendName(UICreateGuildWnd& window, const char* name)
    {
        window.NameEdit()->SetText(name);
        window.SendMsg(nullptr, 6, UIGuildHelperWnd::kOkButtonId, 0, 0, 0);
    }
};

TEST_F(GuildHelper, TheCreateButtonTogglesTheDockedNameWindow)
{
    UIWindow* helper = g_WindowMgr->MakeWindow(UIGuildHelperWnd::kWindowId);
    ASSERT_NE(helper, nullptr);
    helper->Move(100, 120);
    helper->SendMsg(nullptr, 6, UIGuildHelperWnd::kCreateButtonId, 0, 0, 0);
    UIWindow* create = g_WindowMgr->GetWindow(UIGuildHelperWnd::kCreateWindowId);
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->GetX(), helper->GetX() + helper->GetWidth() + 2);
    EXPECT_EQ(create->GetY(), helper->GetY());

    // A press at y 30 lies below the title and starts nothing; the one at y 5 is on it and makes
    // the docked window translucent.
    helper->OnLBtnDown(20, 30);
    EXPECT_EQ(create->TargetAlpha(), 255u) << "only the title starts a drag";
    helper->OnLBtnDown(20, 5);
    EXPECT_EQ(create->TargetAlpha(), UIGuildHelperWnd::kDragAlpha);
    // Moving the helper comes first: the mouse move that follows is what the docked window is
    // expected to trail, ending again 2 pixels right of the helper.
    helper->Move(300, 200);
    helper->OnMouseMove(20, 5);
    EXPECT_EQ(create->GetX(), helper->GetX() + helper->GetWidth() + 2);
    EXPECT_EQ(create->GetY(), helper->GetY());
    helper->OnLBtnUp(20, 5);
    EXPECT_EQ(create->TargetAlpha(), 255u);

    // The second press of the same button closes the window instead of opening another.
    helper->SendMsg(nullptr, 6, UIGuildHelperWnd::kCreateButtonId, 0, 0, 0);
    EXPECT_EQ(g_WindowMgr->GetWindow(UIGuildHelperWnd::kCreateWindowId), nullptr);
}

TEST_F(GuildHelper, NamesAreCheckedAndSentByMode)
{
    auto* create = dynamic_cast<UICreateGuildWnd*>(g_WindowMgr->MakeWindow(UIGuildHelperWnd::kCreateWindowId));
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->GetMode(), UICreateGuildWnd::kCreateMode);
    EXPECT_EQ(create->NameEdit()->GetMaxLength(), 23);
    // The empty name gives m2080 and the one with an item tag gives m2812, and neither is sent.
    // Only \"Knights\" goes out, as message 112.
    SendName(*create, "");
    SendName(*create, "a<ITEML>b");
    SendName(*create, "Knights");
    EXPECT_EQ(ChatLines(), (std::vector<std::string> { "m2080", "m2812" }));
    EXPECT_EQ(modeMessages, (std::vector<SSocialModeMsg> { { 112, 0, 0, "Knights" } }));
    EXPECT_EQ(g_WindowMgr->GetWindow(UIGuildHelperWnd::kCreateWindowId), create) << "the result closes it";

    auto* disband = dynamic_cast<UICreateGuildWnd*>(g_WindowMgr->MakeWindow(UIGuildHelperWnd::kDisbandWindowId));
    ASSERT_NE(disband, nullptr);
    EXPECT_EQ(disband->GetMode(), UICreateGuildWnd::kDisbandMode);
    // The message for \"Knights\" is still recorded, so it is dropped before the disband name is
    // sent as 106.
    modeMessages.clear();
    SendName(*disband, "Other");
    EXPECT_EQ(modeMessages, (std::vector<SSocialModeMsg> { { 106, 0, 0, "Other" } }));
    EXPECT_EQ(g_WindowMgr->GetWindow(UIGuildHelperWnd::kDisbandWindowId), nullptr) << "closed either way";
}

TEST_F(GuildHelper, AnOffScreenPlacementIsReplaced)
{
    UIWindow* helper = g_WindowMgr->MakeWindow(UIGuildHelperWnd::kWindowId);
    ASSERT_NE(helper, nullptr);
    // The x of -1 puts the record outside the screen. The whole placement is replaced, not just x:
    // y goes from 10 to 0 and the height from 100 to 150, while the width stays 200.
    SPlacementRecord record { -1, 10, 200, 100, {} };
    helper->SendMsg(nullptr, 34, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
    EXPECT_EQ(record, (SPlacementRecord { 230, 0, 200, 150, {} }));
    EXPECT_EQ(helper->GetX(), 230);
    EXPECT_EQ(helper->GetY(), 0);
    // The window writes its place back into the record when it goes: before the record does.
    g_WindowMgr->RemoveAllWindows();
}

TEST_F(GuildHelper, TheTipWindowShowsEveryLineOfEveryTip)
{
    // Both the line break and # end a line, giving three lines, and the closing # adds no empty
    // fourth.
    root.WriteFile("GuildTip.txt", "one\ntwo#three#");
    SGameDataHooks hooks = GameDataHooks();
    hooks.serviceType = [] { return 0; };
    SetGameDataHooks(hooks);
    // A fresh list holds nothing from earlier tests, so the tips come from the file just written.
    // The same reset at the end keeps these tips from later tests.
    g_GuildTipList = CGuildTipList();
    UIWindow* helper = g_WindowMgr->MakeWindow(UIGuildHelperWnd::kWindowId);
    ASSERT_NE(helper, nullptr);
    helper->SendMsg(nullptr, 6, UIGuildHelperWnd::kHelpButtonId, 0, 0, 0);
    auto* tips = dynamic_cast<UIGuildTipWnd*>(g_WindowMgr->GetWindow(UIGuildTipWnd::kWindowId));
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->Viewer()->GetItems(), (std::vector<std::string> { "one", "two", "three" }));
    helper->SendMsg(nullptr, 6, UIGuildHelperWnd::kHelpButtonId, 0, 0, 0);
    EXPECT_EQ(g_WindowMgr->GetWindow(UIGuildTipWnd::kWindowId), nullptr);
    g_GuildTipList = CGuildTipList();
}

} // namespace
