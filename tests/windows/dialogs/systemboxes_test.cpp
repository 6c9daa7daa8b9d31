// The small system boxes: the wait box, the loading bar and its picture, the notice
// confirmation, the quit, restart and revival boxes and the auto-reply input.
#include "appbase/clientinfo.h"
#include "gamedata/msgstringtable.h"
#include "interfacepictures.h"
#include "loginflowtestsupport.h"
#include "resource/bitmapres.h"
#include "resource/errorbox.h"
#include "resource/resmgr.h"
#include "state/awayautoreply.h"
#include "state/loadingpicturechoice.h"
#include "support/bmpwriter.h"
#include "support/jpegwriter.h"
#include "ui/controls/uibargraph2.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/text/uieditctrl.h"
#include "ui/text/uitextviewer.h"
#include "windows/dialogs/uiautomessagewnd.h"
#include "windows/dialogs/uiloadingwnd.h"
#include "windows/dialogs/uinoticeconfirmwnd.h"
#include "windows/dialogs/uiquitwnd.h"
#include "windows/dialogs/uirestartwnd.h"
#include "windows/dialogs/uiwaitwnd.h"
#include "windows/hud/uirebirthwnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using SystemBoxPictures = InterfacePictures;

// Every line the viewer holds, joined.
std::string SystemBoxViewerText(const UITextViewer& viewer)
{
    // No separator is put between the lines, so expected texts are written without one.
    std::string text;
    for (const std::string& line : viewer.GetItems()) {
        text += line;
    }
    return text;
}

// What happened, in order: mode messages as "m<id>:<1st value>", deletions as "d<id>".
std::vector<std::string> SystemBoxEvents(LoginFlowHost& host, UIWindow& window, int message, int value1)
{
    std::vector<std::string> events;
    // Counting starts at the first recorded deletion, so callers must clear deletedIds before each
    // call or older deletions are reported again.
    std::size_t deletionsSeen = 0;
    // The host keeps deletions and mode messages apart. Collecting the new deletions just before
    // each mode message is noted restores their order: a box that deletes itself and then sends 88
    // gives "d19", "m88:0".
    const auto takeDeletions = [&] {
        for (; deletionsSeen < host.deletedIds.size(); ++deletionsSeen) {
            events.push_back("d" + std::to_string(host.deletedIds[deletionsSeen]));
        }
    };
    host.modeAnswer = [&](int modeMessage, std::intptr_t modeValue) -> std::intptr_t {
        takeDeletions();
        events.push_back("m" + std::to_string(modeMessage) + ":" + std::to_string(modeValue));
        return 0;
    };
    window.SendMsg(nullptr, message, value1, 0, 0, 0);
    // Picks up deletions made after the last mode message, such as the "d48" that follows "m25:1".
    takeDeletions();
    // The callback refers to locals of this function and must not outlive it.
    host.modeAnswer = nullptr;
    return events;
}

} // namespace

TEST(WaitWnd, ShowsOnlyTheLastTextAndOnlyItsButtonReachesTheMode)
{
    LoginFlowMessageTable messages;
    LoginFlowHost host;
    auto window = CreateLoginFlowWindow<UIWaitWnd>(280, 120);
    EXPECT_EQ(SystemBoxViewerText(*window->Viewer()), "m121");

    // The second text replaces the first instead of being added below it.
    window->SetMsg("first text", 16, 1);
    window->SetMsg("second text", 17, 1);
    EXPECT_EQ(SystemBoxViewerText(*window->Viewer()), "second text");

    for (const int ignored : { 0, 1, 34, 80 }) {
        EXPECT_EQ(window->SendMsg(nullptr, ignored, 0, 0, 0, 0), 0) << ignored;
    }
    // 167 is not this box's button, so it must not reach the mode.
    window->SendMsg(nullptr, 6, 167, 0, 0, 0);
    EXPECT_TRUE(host.modeMessages.empty()) << "Enter, Escape and other buttons do nothing";

    window->SendMsg(nullptr, 6, UIWaitWnd::kCancelButton, 0, 0, 0);
    EXPECT_EQ(host.modeMessages, (std::vector<SLoginFlowModeMsg> { { 10021, 0, "" } }));
    EXPECT_TRUE(host.deletedIds.empty()) << "the mode closes the box";
}

TEST(WaitWnd, Message88MovesTheButtonToTheBottom)
{
    LoginFlowHost host;
    SystemBoxPictures pictures;
    // Written before the window is created, because the button takes its size from the picture.
    pictures.Write("btn_cancel.bmp", 42, 20);
    auto window = CreateLoginFlowWindow<UIWaitWnd>(280, 120);
    const UIBitmapButton& button = *window->CancelButton();
    EXPECT_EQ(button.GetWidth(), 42);
    // Centred both ways: (280 - 42) / 2 = 119 and (120 - 20) / 2 = 50.
    EXPECT_EQ(button.GetX(), 119);
    EXPECT_EQ(button.GetY(), 50);
    window->SendMsg(nullptr, UIWaitWnd::kButtonToBottomMsg, 0, 0, 0, 0);
    EXPECT_EQ(button.GetX(), 119);
    // Only the height changes: 95 leaves a gap of 5 below the button.
    EXPECT_EQ(button.GetY(), 120 - 20 - 5);
}

TEST(NoticeConfirmWnd, OkSendsTheMessageSetByMessage80AndCancelQuits)
{
    LoginFlowMessageTable messages;
    LoginFlowHost host;
    auto window = CreateLoginFlowWindow<UINoticeConfirmWnd>(280, 120);
    EXPECT_EQ(SystemBoxViewerText(*window->Viewer()), "m0");
    // The box stores 10018 as what OK will send. It remains stored after use, so both Enter and
    // the button send it.
    window->SendMsg(nullptr, UINoticeConfirmWnd::kSetOkMsg, 10018, 0, 0, 0);
    window->SendMsg(nullptr, 0, 0, 0, 0, 0);
    window->SendMsg(nullptr, 6, UINoticeConfirmWnd::kOkButton, 0, 0, 0);
    window->SendMsg(nullptr, 6, 204, 0, 0, 0);
    window->SendMsg(nullptr, 6, UINoticeConfirmWnd::kCancelButton, 0, 0, 0);
    const std::vector<SLoginFlowModeMsg> expected = { { 10018, 0, "" }, { 10018, 0, "" }, { 2, 0, "" } };
    EXPECT_EQ(host.modeMessages, expected) << "Enter presses OK; an unknown button does nothing";
    EXPECT_TRUE(host.deletedIds.empty()) << "the mode closes the box";
}

TEST(QuitAndRestartWnd, ButtonsAndEnterSendTheirModeMessagesAndCloseInOrder)
{
    LoginFlowHost host;
    auto quit = CreateLoginFlowWindow<UIQuitWnd>(280, 120);
    auto restart = CreateLoginFlowWindow<UIRestartWnd>(280, 120);
    struct SCase {
        UIWindow* window;
        int message;
        int button;
        std::vector<std::string> events;
    };
    // The order is part of the expectation. Button 204 of the quit box sends 88 and then closes,
    // whereas 234 of the restart box closes first. Button 235 and Enter on the restart box also
    // delete window 269. An empty list is a button that box does not know.
    const SCase cases[] = {
        { quit.get(), 6, 203, { "m25:1", "d48" } },
        { quit.get(), 6, 204, { "m88:0", "d48" } },
        { quit.get(), 6, 168, { "d48" } },
        { quit.get(), 0, 0, { "m88:0", "d48" } },
        { quit.get(), 6, 235, {} },
        { restart.get(), 6, 203, { "m25:0", "d19" } },
        { restart.get(), 6, 235, { "m25:1", "d19", "d269" } },
        { restart.get(), 6, 234, { "d19", "m88:0" } },
        { restart.get(), 6, 168, { "d19" } },
        { restart.get(), 0, 0, { "m25:1", "d19", "d269" } },
        { restart.get(), 6, 204, {} },
    };
    for (const SCase& c : cases) {
        // The same two windows serve all the cases, so the deletions of the previous case must be
        // dropped.
        host.deletedIds.clear();
        EXPECT_EQ(SystemBoxEvents(host, *c.window, c.message, c.button), c.events)
            << c.window->GetId() << " " << c.message << " " << c.button;
    }
}

TEST(RebirthWnd, EachButtonPassesItsChoiceOnAndClosesTheBoxInOrder)
{
    LoginFlowHost host;
    auto rebirth = CreateLoginFlowWindow<UIRebirthWnd>(280, 143);
    struct SCase {
        int message;
        int button;
        std::vector<std::string> events;
    };
    // Answers match the restart box with id 129 in place of 19, and button 336 is added, which
    // sends 250 before closing.
    const SCase cases[] = {
        { 6, 336, { "m250:0", "d129" } },
        { 6, 203, { "m25:0", "d129" } },
        { 6, 235, { "m25:1", "d129", "d269" } },
        { 6, 234, { "d129", "m88:0" } },
        { 6, 168, { "d129" } },
        { 0, 0, { "m25:1", "d129", "d269" } },
        { 6, 204, {} },
    };
    for (const SCase& c : cases) {
        host.deletedIds.clear();
        EXPECT_EQ(SystemBoxEvents(host, *rebirth, c.message, c.button), c.events) << c.message << " " << c.button;
    }
}

TEST(AutoMessageWnd, OkKeepsTheTypedTextSaysSoAndGivesTheFocusBack)
{
    LoginFlowMessageTable messages;
    LoginFlowHost host;
    // Set before the window is created, which fills its edit from this global.
    g_autoReplyText = "away";
    auto window = CreateLoginFlowWindow<UIAutoMessageWnd>(280, 48);
    UIEditCtrl& edit = *window->Edit();
    EXPECT_EQ(edit.GetText(), "away");
    EXPECT_EQ(edit.GetWidth(), 280 - 77);
    EXPECT_EQ(host.focus, nullptr) << "the focus stays where it was";

    edit.SetText(std::string(150, 'x'));
    window->SendMsg(nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(g_autoReplyText, std::string(UIAutoMessageWnd::kMaxTextBytes, 'x')) << "no more than 100 bytes";
    EXPECT_EQ(host.chatLines, (std::vector<SLoginFlowChatLine> { { "m942", 0x64FFFF } }))
        << "light yellow, red in the low byte";
    EXPECT_EQ(host.focusRestores, 1);
    EXPECT_EQ(host.deletedIds, std::vector<int> { 116 });

    // An empty text is accepted too and wipes the stored reply.
    edit.SetText("");
    window->SendMsg(nullptr, 6, UIAutoMessageWnd::kOkButton, 0, 0, 0);
    EXPECT_EQ(g_autoReplyText, "");
    // Leaves the global empty for other tests even if the check above fails.
    g_autoReplyText.clear();
}

TEST(LoadingWnd, TheChosenPictureGoesToTheWindowManagerAndMessage17SetsTheBar)
{
    LoginFlowHost host;
    SystemBoxPictures pictures;
    // The mark makes the window choose the airplane picture. It is global, so it is taken back as
    // soon as the second window has made its choice.
    g_loadingPictureChoice.SetAirplaneMark(true);
    {
        // No picture has been written yet, so loading fails; the host is still told once, with
        // null.
        auto missing = CreateLoginFlowWindow<UILoadingWnd>(240, 15);
        EXPECT_EQ(host.wallpaperSets, 1);
        EXPECT_EQ(host.wallpaper, nullptr) << "a picture that cannot be loaded leaves none";
    }
    // Must exist before the next window is created, since the picture is loaded during creation.
    pictures.Write("loading_airplane.jpg", 64, 48);
    auto window = CreateLoginFlowWindow<UILoadingWnd>(240, 15);
    g_loadingPictureChoice.SetAirplaneMark(false);
    ASSERT_NE(host.wallpaper, nullptr);
    EXPECT_EQ(host.wallpaper->Width(), 64);
    EXPECT_EQ(host.wallpaper->Height(), 48);

    EXPECT_EQ(window->Bar()->GetWidth(), 240);
    EXPECT_EQ(window->Bar()->GetRatio(), 0.0f);
    window->SendMsg(nullptr, UILoadingWnd::kProgressMsg, 42, 0, 0, 0);
    // The value is taken over unscaled: 42 gives a ratio of 42, not 0.42.
    EXPECT_EQ(window->Bar()->GetRatio(), 42.0f);
    // The window ignores button presses, so the bar keeps its ratio.
    EXPECT_EQ(window->SendMsg(nullptr, 6, 168, 0, 0, 0), 0);
    EXPECT_EQ(window->Bar()->GetRatio(), 42.0f);
}
