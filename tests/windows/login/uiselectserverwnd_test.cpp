// The server selection window: its set-up, the saved choice, choosing, cancel and exit.
#include "windows/login/uiselectserverwnd.h"

#include "appbase/setupsettings.h"
#include "gamedata/msgstringtable.h"
#include "loginflowtestsupport.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/lists/uiserverlistbox.h"

#include <gtest/gtest.h>

namespace {

using SelectServerWndPtr = std::unique_ptr<UISelectServerWnd, LoginFlowWindowDeleter>;

// The test picks the message and the value name itself and hands both to the window with message
// 80. The checks use the same constants, so they show that the window reports and saves under what
// it was given.
constexpr int kSelectServerChoiceMsg = 10020;
constexpr const char* kSelectServerValue = "ServerChoice";

// Made and set up as the login mode does: message 80, four rows.
SelectServerWndPtr OpenSelectServer()
{
    auto window = CreateLoginFlowWindow<UISelectServerWnd>(280, 200);
    // The name travels as a plain pointer. It points to a string literal, which lives as long as
    // the program, so the window may use it at any time.
    window->SendMsg(nullptr, 80, kSelectServerChoiceMsg, reinterpret_cast<std::intptr_t>(kSelectServerValue), 0, 0);
    for (const char* row : { "one", "two", "three", "four" }) {
        window->List()->AddItem(row);
    }
    return window;
}

std::optional<std::uint32_t> SavedServerChoice()
{
    // Empty when nothing was saved, which is not the same as a saved choice of 0.
    return plat::Registry().QueryNumber32(plat::RegRoot::Machine, kProgramKey, kSelectServerValue);
}

TEST(SelectServerWnd, Message40SelectsTheSavedChoiceOrTheServiceType)
{
    LoginFlowRegistry registry;
    LoginFlowHost host;
    {
        auto window = OpenSelectServer();
        // Message 19 moves the selection down a row and 18 moves it up. Two steps leave row 2, so
        // that message 40 visibly replaces the selection.
        window->SendMsg(nullptr, 19, 0, 0, 0, 0);
        window->SendMsg(nullptr, 19, 0, 0, 0, 0);
        EXPECT_EQ(window->List()->GetSelected(), 2);
        window->SendMsg(nullptr, 40, 0, 0, 0, 0);
        EXPECT_EQ(window->List()->GetSelected(), 0); // the service type of the default set-up
    }
    ASSERT_TRUE(plat::Registry().CreateKey(plat::RegRoot::Machine, kProgramKey));
    // Saved before the second window is set up, because GetSavedChoice must already give 3 when
    // OpenSelectServer returns.
    ASSERT_TRUE(plat::Registry().SetNumber32(plat::RegRoot::Machine, kProgramKey, kSelectServerValue, 3));
    auto window = OpenSelectServer();
    EXPECT_EQ(window->GetSavedChoice(), 3);
    window->SendMsg(nullptr, 40, 0, 0, 0, 0);
    EXPECT_EQ(window->List()->GetSelected(), 3);
    window->SendMsg(nullptr, 18, 0, 0, 0, 0);
    EXPECT_EQ(window->List()->GetSelected(), 2);
}

TEST(SelectServerWnd, ADoubleClickAndOkReportTheSameChoiceAndSaveIt)
{
    for (bool doubleClick : { false, true }) {
        // A new registry and host for each way of choosing, so that a value saved by the first
        // pass cannot satisfy the second.
        LoginFlowRegistry registry;
        LoginFlowHost host;
        auto window = OpenSelectServer();
        // Moves to row 1, so that the reported and saved choice differs from the default 0.
        window->SendMsg(nullptr, 19, 0, 0, 0, 0);
        if (doubleClick) {
            window->List()->OnLBtnDblClk(5, 5 + 0);
        } else {
            window->SendMsg(nullptr, 0, 0, 0, 0, 0); // Enter
        }
        EXPECT_EQ(host.modeMessages, (std::vector<SLoginFlowModeMsg> { { kSelectServerChoiceMsg, 1, "" } }))
            << doubleClick;
        EXPECT_EQ(host.posted, std::vector<UIWindow*> { window.get() });
        EXPECT_EQ(SavedServerChoice(), 1u);
    }
}

TEST(SelectServerWnd, NoSelectionChoosesNothing)
{
    LoginFlowRegistry registry;
    LoginFlowHost host;
    auto window = OpenSelectServer();
    // Without rows there is no selection: the button must send nothing, save nothing and leave the
    // window open.
    window->List()->ResetContent();
    window->SendMsg(nullptr, 6, UISelectServerWnd::kChooseButton, 0, 0, 0);
    EXPECT_TRUE(host.modeMessages.empty());
    EXPECT_TRUE(host.posted.empty());
    EXPECT_FALSE(SavedServerChoice());
}

TEST(SelectServerWnd, ExitComesInWithMessage89CancelAndExitReportToTheMode)
{
    LoginFlowRegistry registry;
    LoginFlowMessageTable messages;
    LoginFlowHost host;
    auto window = OpenSelectServer();
    const int exitY = window->ExitButton()->GetY();
    window->SendMsg(nullptr, 89, 0, 0, 0, 0);
    EXPECT_EQ(window->ExitButton()->GetX(), 234);
    EXPECT_EQ(window->ExitButton()->GetY(), exitY);

    // The answers are used up in order: 171 to the first exit question keeps the window quiet, 170
    // to the second confirms and sends message 2.
    host.answers = { 171, 170 };
    window->SendMsg(nullptr, 6, UISelectServerWnd::kExitButton, 0, 0, 0);
    EXPECT_TRUE(host.modeMessages.empty());
    window->SendMsg(nullptr, 6, UISelectServerWnd::kExitButton, 0, 0, 0);
    EXPECT_EQ(host.boxes.back(), (SLoginFlowBox { GetMsgString(17), 2 }));
    window->SendMsg(nullptr, 6, UISelectServerWnd::kCancelButton, 0, 0, 0);
    const std::vector<SLoginFlowModeMsg> expected = { { 2, 0, "" }, { 10006, 0, "" } };
    EXPECT_EQ(host.modeMessages, expected);
    // The host only records a posted window and does not delete it, so cancel can still be pressed
    // after the confirmed exit and the same window is listed twice.
    EXPECT_EQ(host.posted, (std::vector<UIWindow*> { window.get(), window.get() }));
}

} // namespace
