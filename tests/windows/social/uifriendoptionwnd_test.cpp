// The friend option window: its three check boxes show and write the whisper options, and its
// close button closes it.
#include "loginflowtestsupport.h"
#include "state/clientstate.h"
#include "ui/controls/uicheckbox.h"
#include "windows/social/uifriendoptionwnd.h"

#include <gtest/gtest.h>

namespace {

// Presets three global whisper options, builds the window over them and drives it through SendMsg,
// as its own controls would. A table pairs a box's caption and height with the option behind it,
// held as a pointer to member, so one loop checks what is shown and what is written back. A
// message from an unknown sender must then change nothing, and the close button must ask the host
// to delete the window.
TEST(FriendOptionWnd, TheBoxesShowAndWriteTheThreeWhisperOptions)
{
    LoginFlowMessageTable messages;
    LoginFlowHost host;
    g_clientState.m_isShowWhisperWnd = 1;
    g_clientState.m_isShowWhisperWnd_Friend = 0;
    g_clientState.m_isPlayWhisperOpenSound = 1;
    auto window = CreateLoginFlowWindow<UIFriendOptionWnd>(213, 90);
    struct SRow {
        const char* caption;
        int y;
        int shown;
        int CClientState::*option;
    };
    const SRow rows[] = {
        { "m361", 21, 1, &CClientState::m_isShowWhisperWnd },
        { "m359", 37, 0, &CClientState::m_isShowWhisperWnd_Friend },
        { "m362", 53, 1, &CClientState::m_isPlayWhisperOpenSound },
    };
    for (std::size_t n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        UICheckBox* box = window->Box(n);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetCaption(), rows[n].caption);
        EXPECT_EQ(box->GetX(), 6);
        EXPECT_EQ(box->GetY(), rows[n].y);
        EXPECT_LE(box->GetWidth(), 213 - 15);
        EXPECT_EQ(box->GetCheck(), rows[n].shown);
        // Sends the opposite of the shown value, 1 to 0 and 0 to 1, so a handler that ignored the
        // box would fail the next check.
        window->SendMsg(box, 6, UICheckBox::kDefaultId, 1 - rows[n].shown, 0, 0);
        EXPECT_EQ(g_clientState.*rows[n].option, 1 - rows[n].shown) << "the option follows the box";
    }
    // The loop left this option at 0. Back at 1, a wrongly accepted 0 from the null sender would
    // show.
    g_clientState.m_isShowWhisperWnd = 1;
    window->SendMsg(nullptr, 6, UICheckBox::kDefaultId, 0, 0, 0);
    EXPECT_EQ(g_clientState.m_isShowWhisperWnd, 1) << "unchanged by a box that is not one of the three";
    EXPECT_TRUE(host.deletedIds.empty());
    window->SendMsg(nullptr, 6, UIFriendOptionWnd::kCloseButtonId, 0, 0, 0);
    EXPECT_EQ(host.deletedIds, std::vector<int> { 68 });
    // The options are global and outlive this test, so they are cleared for the tests that follow.
    g_clientState.m_isShowWhisperWnd = 0;
    g_clientState.m_isShowWhisperWnd_Friend = 0;
    g_clientState.m_isPlayWhisperOpenSound = 0;
}

} // namespace
