// The away auto-reply window as the player reaches it: its chat command typed into the chat
// line, then a click into its line, the new text and Enter, through the window pump, the window
// procedure, the language object, the program's own window manager and the game mode.
#include "app/windowmgrsetup.h"
#include "app/wndproc.h"
#include "appbase/language.h"
#include "platform/virtualkey.h"
#include "state/awayautoreply.h"
#include "state/clientstate.h"
#include "support/manualclock.h"
#include "support/tempinstallroot.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uichateditctrl.h"
#include "ui/text/uieditctrl.h"
#include "windows/dialogs/uiautomessagewnd.h"
#include "windows/hud/uinewchatwnd.h"

#include "languageservice.h"
#include "modemsgroute.h"
#include "programgamemode.h"
#include "pumpedinput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace {

class AutoReplyRoadTest : public testing::Test {
protected:
    AutoReplyRoadTest()
        : scopedClock(clock)
    {
        EXPECT_TRUE(CreateWindowMgr());
        g_WindowMgr->SetScreenSize(1024, 768);
        // The mode manager's run, which does not run here, is what makes the game mode current.
        SWindowMgrHooks hooks = g_WindowMgr->Hooks();
        hooks.isGameMode = [] { return true; };
        g_WindowMgr->SetHooks(std::move(hooks));
        input = std::make_unique<CPumpedInput>(clock);
        language = CreateLanguage(LanguageService(0, 949));
        language->AttachWindow(&input->Window());
        g_Language = language.get();
        SetTextInput(language.get());
        g_clientState.BuildChatCommandTable();
        // Enter sends the chat line at once: the player's option that keeps the line open (the
        // other one opens and closes it through the hotkey script, which is not loaded here).
        g_clientState.m_heldOptions.canSetChatMode = false;
        program = std::make_unique<SProgramGameMode>();
        route = std::make_unique<ScopedModeMsgRoute>(program->mode);
    }
    ~AutoReplyRoadTest() override
    {
        route.reset();
        program.reset();
        g_clientState.m_heldOptions.canSetChatMode = true;
        g_clientState.m_play.awayReply = 0;
        SetTextInput(nullptr);
        g_Language = nullptr;
        language.reset();
        input.reset();
        DestroyWindowMgr();
        g_autoReplyText.clear();
    }

    TempInstallRoot root;
    ManualClock clock { 1000 };
    ScopedClock scopedClock;
    std::unique_ptr<CPumpedInput> input;
    std::unique_ptr<CLanguage> language;
    std::unique_ptr<SProgramGameMode> program;
    std::unique_ptr<ScopedModeMsgRoute> route;
};

TEST_F(AutoReplyRoadTest, TheCommandShowsTheTextKeptAndAClickThenTypingReplacesIt)
{
    g_autoReplyText = "away";
    ASSERT_NE(g_WindowMgr->MakeWindow(0), nullptr);
    auto* chat = dynamic_cast<UINewChatWnd*>(g_WindowMgr->MakeWindow(UINewChatWnd::kWindowId));
    ASSERT_NE(chat, nullptr);
    g_WindowMgr->SetChatInputActive(true);
    ASSERT_EQ(g_WindowMgr->GetFocusEdit(), static_cast<UIWindow*>(chat->ChatInput()));

    input->Type("/automsg");
    input->Press(plat::VK_RETURN);
    auto* autoReply = dynamic_cast<UIAutoMessageWnd*>(g_WindowMgr->GetWindow(UIAutoMessageWnd::kWindowId));
    ASSERT_NE(autoReply, nullptr);
    UIEditCtrl& line = *autoReply->Edit();
    // The chat line's Enter empties the text input after its command ran: a line that had
    // taken the focus as the window opened would lose the text it was given.
    EXPECT_EQ(line.GetText(), "away");
    EXPECT_NE(g_WindowMgr->GetFocusEdit(), static_cast<UIWindow*>(&line));

    // A click gives the line the focus with its whole text selected, so typing replaces it.
    input->Click(line);
    EXPECT_EQ(g_WindowMgr->GetFocusEdit(), static_cast<UIWindow*>(&line));
    input->Type("gone");
    input->Press(plat::VK_RETURN);
    EXPECT_EQ(g_autoReplyText, "gone");
    EXPECT_EQ(g_WindowMgr->GetWindow(UIAutoMessageWnd::kWindowId), nullptr);
}

} // namespace
