// Message boxes: button sets and answers, the countdown, the auto-return bar, the text lock
// and the home page link.
#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "platform/shell.h"
#include "state/displaysettings.h"
#include "support/manualclock.h"
#include "support/recordingprocesslauncher.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uibargraph2.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uitextbutton.h"
#include "ui/manager/uimessagebox.h"
#include "ui/manager/uimessageboxautoreturn.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uitextviewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A button of a box as the tests compare it: id and place.
struct SMsgBoxButton {
    int id = 0;
    int x = 0;
    int y = 0;
    // Lets whole button lists be compared at once, order included.
    bool operator==(const SMsgBoxButton&) const = default;
};

// Gives each test a fresh window manager that also serves as the UI host, an 800 x 600 screen and
// a clock that moves only when the test advances it.
class MsgBoxTest : public ::testing::Test {
protected:
    MsgBoxTest()
    {
        // The instance has to exist before it can become the host or take a screen size.
        UIWindowMgr::CreateInstance();
        SetUIHost(g_WindowMgr);
        g_WindowMgr->SetScreenSize(800, 600);
        g_screenWidth = 800;
        g_screenHeight = 600;
    }
    ~MsgBoxTest() override
    {
        g_screenWidth = m_savedWidth;
        g_screenHeight = m_savedHeight;
        // The host pointer is cleared before the manager goes, so it never points at a destroyed
        // instance.
        SetUIHost(nullptr);
        UIWindowMgr::DestroyInstance();
    }

    // A box set up and listed by the window manager, as the manager's questions make it.
    UIMessageBox* Show(std::string_view text, int kind, bool defaultYes = false, std::uint32_t countdownMs = 0,
        int modal = 1, int width = 280, int height = 120)
    {
        auto* box = new UIMessageBox;
        box->Setup(text, kind, defaultYes, countdownMs, "Title", width, height, modal, nullptr);
        // From here the manager holds the box; the tests never delete one themselves.
        g_WindowMgr->AddWindow(box);
        return box;
    }
    // Lists the children that are buttons in child order, skipping the text viewer and other
    // controls. The expected lists therefore also fix the order of the buttons.
    static std::vector<SMsgBoxButton> Buttons(const UIWindow& box)
    {
        std::vector<SMsgBoxButton> buttons;
        for (const UIWindow* child : box.Children()) {
            if (dynamic_cast<const UIButton*>(child)) {
                buttons.push_back({ child->GetId(), child->GetX(), child->GetY() });
            }
        }
        return buttons;
    }
    static std::vector<std::string> Rows(UITextViewer* viewer) { return viewer->GetItems(); }

    // Declared before clockScope, which refers to it, and so destroyed after it. The destructor's
    // body still runs with this clock in place.
    ManualClock clock { 10000 };
    ScopedClock clockScope { clock };

private:
    // Member initializers run before the constructor's body, so these two keep the sizes from
    // before the switch to 800 x 600.
    int m_savedWidth = g_screenWidth;
    int m_savedHeight = g_screenHeight;
};

} // namespace

// Kinds 1 and 3 have no button at all, yet Enter still answers 168. Kind 2 answers 171 on Enter
// unless defaultYes turns that into 170, while its cancel answer stays 171. Kind 5 is kind 0 with
// the link button 409 added. The others report 547 for cancel, an id that none of their buttons
// has.
TEST_F(MsgBoxTest, ButtonSetsAndWhatEnterAnswers)
{
    struct Case {
        int kind;
        bool defaultYes;
        std::vector<SMsgBoxButton> buttons;
        int defaultId;
        int cancelId;
    };
    const Case cases[] = {
        { 0, false, { { 167, 234, 96 } }, 167, 547 },
        { 1, false, {}, 168, 547 },
        { 2, false, { { 170, 189, 96 }, { 171, 234, 96 } }, 171, 171 },
        { 2, true, { { 170, 189, 96 }, { 171, 234, 96 } }, 170, 171 },
        { 3, false, {}, 168, 547 },
        { 4, false, { { 168, 234, 96 } }, 168, 547 },
        { 5, false, { { 167, 234, 96 }, { 409, 14, 70 } }, 167, 547 },
    };
    for (const Case& c : cases) {
        UIMessageBox* box = Show("Question?", c.kind, c.defaultYes);
        EXPECT_EQ(Buttons(*box), c.buttons) << c.kind;
        EXPECT_EQ(box->GetDefaultButtonId(), c.defaultId) << c.kind;
        EXPECT_EQ(box->GetCancelButtonId(), c.cancelId) << c.kind;
        // Clears the answer of the case before; otherwise a box that ignored Enter could pass on a
        // leftover 168.
        g_WindowMgr->SetModalResult(0);
        box->SendMsg(nullptr, 0, 0, 0, 0, 0); // Enter
        EXPECT_EQ(g_WindowMgr->GetModalResult(), c.defaultId) << c.kind;
        // Boxes are placed within a 640 x 480 area centred on the screen: x = 80 + 185 = 265 and y
        // = 60 + 180 = 240.
        EXPECT_EQ(box->GetX(), (800 - 640) / 2 + 185);
        EXPECT_EQ(box->GetY(), (600 - 480) / 2 + 180);
    }
}

// The last argument of Show makes the box modeless. The presses are sent as message 6 with an id,
// so they reach the box even for ids that kind 2 has no button for.
TEST_F(MsgBoxTest, AModelessBoxClosesOnOkYesAndNoOnly)
{
    for (int button : { 167, 168, 170, 171, 409 }) {
        UIMessageBox* box = Show("Note", 2, false, 0, 0);
        // Boxes closed in earlier rounds are still waiting for deletion, as nothing processes the
        // queue here. Only the change in the count says something about this box.
        const std::size_t before = g_WindowMgr->PendingDeleteCount();
        g_WindowMgr->SetModalResult(0);
        box->SendMsg(nullptr, 6, button, 0, 0, 0);
        const bool closes = button != 168 && button != 409;
        EXPECT_EQ(g_WindowMgr->PendingDeleteCount(), before + (closes ? 1 : 0)) << button;
        EXPECT_EQ(g_WindowMgr->GetModalResult(), 0) << "a modeless box answers nobody";
    }
}

TEST_F(MsgBoxTest, APressIsRecordedWhileAReplayIsRecorded)
{
    std::vector<std::vector<std::uint8_t>> events;
    SWindowMgrHooks hooks;
    hooks.isReplayRecording = [] { return true; };
    // The span is copied into a vector because the hook gets only a view of the event's bytes.
    hooks.recordReplayEvent
        = [&events](std::span<const std::uint8_t> event, char) { events.emplace_back(event.begin(), event.end()); };
    g_WindowMgr->SetHooks(hooks);
    UIMessageBox* box = Show("Question?", 2);
    box->SendMsg(nullptr, 6, 170, 0, 0, 0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].size(), 26u);
    // The button id sits at offset 10 of the 26 bytes; 170 fits in one byte, so this byte alone
    // shows it. Recording must not replace the answer, which is checked next.
    EXPECT_EQ(events[0][10], 170);
    EXPECT_EQ(g_WindowMgr->GetModalResult(), 170);
}

// The second start value lies 4096 ms before a 32-bit millisecond counter wraps, so the 5000 ms
// countdown runs across the wrap. Both starts must give the same texts and the same moment of
// answering.
TEST_F(MsgBoxTest, CountdownShowsTheSecondsAndAnswersYesAtItsEnd)
{
    for (const std::uint32_t start : { 10000u, 0xFFFFF000u }) {
        clock.SetMs(start);
        g_WindowMgr->SetModalResult(0);
        UIMessageBox* box = Show("Closing in %d", 1, false, 5000);
        std::vector<std::string> shown { box->GetShownText() };
        for (int step = 0; step < 12; ++step) {
            clock.AdvanceMs(500);
            box->OnProcess();
            // Only changes are collected, so the list shows the order of the texts and that no
            // second is skipped, whatever the number of OnProcess calls in between.
            if (shown.back() != box->GetShownText()) {
                shown.push_back(box->GetShownText());
            }
            // Step 9 is exactly 5000 ms after the start and still has no answer; step 10, at 5500
            // ms, has it. The answer is 170 although the box of kind 1 has no buttons.
            EXPECT_EQ(g_WindowMgr->GetModalResult(), step < 10 ? 0 : 170) << start << " step " << step;
        }
        EXPECT_EQ(shown,
            (std::vector<std::string> {
                "Closing in 5", "Closing in 4", "Closing in 3", "Closing in 2", "Closing in 1", "Closing in 0" }))
            << start;
        EXPECT_FALSE(box->IsCountingDown());
    }

    // Without a %d there is nowhere to put the seconds, so the text stays as given while time
    // passes and the viewer must still hold just one row.
    UIMessageBox* plain = Show("No number here", 1, false, 3000);
    clock.AdvanceMs(1500);
    plain->OnProcess();
    EXPECT_EQ(plain->GetShownText(), "No number here");
    EXPECT_EQ(Rows(plain->Viewer()), std::vector<std::string> { "No number here" });
}

// The box keeps its width of 280 throughout, yet the same 45 characters break after 37 when set up
// and after 38 when message 57 replaces them. The two paths use separate limits.
TEST_F(MsgBoxTest, TheFirstTextWrapsByTheWidthLaterTextsAt38)
{
    const std::string text(45, 'a');
    UIMessageBox* box = Show(text, 0, false, 0, 1, 280, 120);
    ASSERT_FALSE(Rows(box->Viewer()).empty());
    EXPECT_EQ(Rows(box->Viewer())[0].size(), 37u);
    box->SendMsg(nullptr, 57, reinterpret_cast<std::intptr_t>(text.c_str()), 0, 0, 0);
    EXPECT_EQ(Rows(box->Viewer())[0].size(), 38u);

    // The new text is only 27 characters long, so a first row of 38 shows that the old text is
    // still there even after OnProcess.
    box->SendMsg(nullptr, 67, reinterpret_cast<std::intptr_t>("ignored without a countdown"), 0, 0, 0);
    box->OnProcess();
    EXPECT_EQ(Rows(box->Viewer())[0].size(), 38u);
}

// Message 157 sets the lock from its first value and 158 returns it. Message 156 does the same for
// the modal flag, which Show had set to 1.
TEST_F(MsgBoxTest, TextLockAndModalFlag)
{
    UIMessageBox* box = Show("Question?", 2);
    EXPECT_EQ(box->SendMsg(nullptr, 158, 0, 0, 0, 0), 0);
    box->SendMsg(nullptr, 157, 1, 0, 0, 0);
    EXPECT_EQ(box->SendMsg(nullptr, 158, 0, 0, 0, 0), 1);
    box->SendMsg(nullptr, 157, 0, 0, 0, 0);
    EXPECT_EQ(box->SendMsg(nullptr, 158, 0, 0, 0, 0), 0);
    box->SendMsg(nullptr, 156, 0, 0, 0, 0);
    EXPECT_EQ(box->GetModal(), 0);
}

// The bar shows elapsed time as a percentage of the 3000 ms, while the text counts down. After
// 1500 ms the bar stands at 50 and the remaining 1.5 seconds read as 2.
TEST_F(MsgBoxTest, AutoReturnBarFillsUntilTheAnswer)
{
    auto* box = new UIMessageBoxAutoreturn;
    box->Setup("Back in %d", 3000);
    g_WindowMgr->AddWindow(box);
    EXPECT_EQ(box->GetWidth(), 280);
    EXPECT_EQ(box->Bar()->GetRatio(), 0.0f);
    EXPECT_EQ(box->GetShownText(), "Back in 3");
    EXPECT_EQ(box->GetDefaultButtonId(), 168);

    clock.AdvanceMs(1500);
    box->OnProcess();
    EXPECT_EQ(box->Bar()->GetRatio(), 50.0f);
    EXPECT_EQ(box->GetShownText(), "Back in 2");
    clock.AdvanceMs(1490);
    box->OnProcess();
    // 2990 of 3000 ms is 99.67 percent, and the bar shows whole percents rounded down.
    EXPECT_EQ(box->Bar()->GetRatio(), 99.0f);
    EXPECT_EQ(g_WindowMgr->GetModalResult(), 0);
    // Now 3010 ms have passed: the box answers 170 by itself, and the bar stops at 100 instead of
    // going past it.
    clock.AdvanceMs(20);
    box->OnProcess();
    EXPECT_EQ(g_WindowMgr->GetModalResult(), 170);
    EXPECT_EQ(box->Bar()->GetRatio(), 100.0f);

    // A press still counts after the automatic answer and replaces it.
    box->SendMsg(nullptr, 6, 168, 0, 0, 0);
    EXPECT_EQ(g_WindowMgr->GetModalResult(), 168);
}

// Runs the link press once for each address, through a message table written to a temporary
// install root. The launcher only records what would be started, so the number of starts tells
// which addresses were let through.
TEST_F(MsgBoxTest, TheLinkOpensOnlyAWebAddress)
{
    TempInstallRoot root;
    const SGameDataHooks saved = GameDataHooks();
    SGameDataHooks hooks = saved;
    hooks.serviceType = [] { return 1; };
    SetGameDataHooks(hooks);
    RecordingProcessLauncher launcher;
    plat::InstallProcessLauncher(&launcher);
    plat::SetBrowserAvailable(true);

    for (const std::string address : { "https://example.org/home", "calc.exe" }) {
        std::string fields;
        // Fields end with '#', so kHomePageMsg fillers put the address at exactly that index,
        // counted from 0.
        for (int i = 0; i < UIMessageBox::kHomePageMsg; ++i) {
            fields += "m#";
        }
        root.WriteFile("data/msgStringTable.txt", fields + address + "#\r\n");
        // The table has to be reloaded before the box is made, so that the box works with this
        // round's address.
        LoadMsgStringTable();
        UIMessageBox* box = Show("Visit us", 5);
        box->SendMsg(nullptr, 98, UIMessageBox::kLinkButton, 0, 0, 0);
    }
    const std::vector<RecordingProcessLauncher::Start> starts = launcher.Starts();
    ASSERT_EQ(starts.size(), 1u) << "the program name is refused";
    EXPECT_EQ(starts[0].argv.back(), "https://example.org/home");

    plat::SetBrowserAvailable(false);
    plat::InstallProcessLauncher(nullptr);
    // The saved hooks go back first, so that the reload below works with them and later tests
    // don't see the addresses written here.
    SetGameDataHooks(saved);
    LoadMsgStringTable();
}

// Uses the table loaded for service type 0, with no table file written by the test. The home page
// entry becomes the link's caption, so it must be either empty or a web address, never some
// ordinary word.
TEST_F(MsgBoxTest, TheBuiltInTableGivesTheLinkNoWordThatIsNoAddress)
{
    const SGameDataHooks saved = GameDataHooks();
    SGameDataHooks hooks = saved;
    hooks.serviceType = [] { return 0; };
    SetGameDataHooks(hooks);
    LoadMsgStringTable();

    UIMessageBox* box = Show("Visit us", 5);
    const UITextButton* link = nullptr;
    // The link is looked up by id among the children; the cast gives null for a control of another
    // type, which the ASSERT below catches as well.
    for (const UIWindow* child : box->Children()) {
        if (child->GetId() == UIMessageBox::kLinkButton) {
            link = dynamic_cast<const UITextButton*>(child);
        }
    }
    ASSERT_NE(link, nullptr);
    const std::string& caption = link->GetDisplayText();
    EXPECT_TRUE(caption.empty() || plat::IsWebUrl(caption)) << "the caption is the home page address: " << caption;

    SetGameDataHooks(saved);
    LoadMsgStringTable();
}
