// The window manager's message boxes: the modal loop, a second question while one waits, the
// countdown, quitting, whole-screen removals under the loop and the modeless boxes.
#include "appbase/appstate.h"
#include "support/manualclock.h"
#include "support/recordingmessagesink.h"
#include "ui/manager/uidispatchscope.h"
#include "ui/manager/uimessagebox.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uitextviewer.h"
#include "wmtestwindow.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs modal loops without a real game mode. A modal call blocks inside the manager, which calls
// runModeFrame once per turn; that hook counts the frame, moves the clock and hands the number to
// the test's own "frame" function. A test therefore sets "frame" before it asks, and scripts its
// answers by frame number.
class WmMsgBoxTest : public WmFixture {
protected:
    WmMsgBoxTest()
    {
        g_WindowMgr = &mgr;
        g_app = SAppState {};
        // One frame of the current mode: the scripted frame, then the manager's own step.
        hooks.runModeFrame = [this] {
            ++frames;
            // Time moves only here, 100 ms per frame, so a countdown of 5000 ms takes about 50
            // frames.
            clock.AdvanceMs(100);
            // The count is already raised, so the first frame a script sees is 1. Without a script
            // the frame just passes time.
            if (frame) {
                frame(frames);
            }
            mgr.OnProcess(SMouseFrame {});
            mgr.ProcessWindows();
            // A bound for a loop whose answer never comes: from frame 1000 on the hook reports
            // false.
            return frames < 1000;
        };
        mgr.SetHooks(hooks);
    }
    ~WmMsgBoxTest() override
    {
        // The application state is global, and one test sets quitRequested in it. Left set, it
        // would keep a later test's loops from running any frame.
        g_app = SAppState {};
        g_WindowMgr = nullptr;
    }

    UIMessageBox* CurrentBox() const { return dynamic_cast<UIMessageBox*>(mgr.GetCurrentMsgBox()); }
    // Returns only when the box's loop has ended, with the scripted frames run inside the call.
    // "replace" matters for a question asked while another box waits; "keep" protects the text of
    // the box being opened from such a question.
    int Ask(std::string_view text, int kind = 2, std::uint32_t countdownMs = 0, bool replace = false, int keep = 0)
    {
        return mgr.ShowMsgBox(text, kind, true, replace, countdownMs, "Title", 280, 120, keep);
    }

    // Declared before scopedClock, which refers to it and so must be destroyed first.
    ManualClock clock { 1000 };
    ScopedClock scopedClock { clock };
    // Kept as a member so that a test can change one hook and pass the whole set to SetHooks
    // again.
    SWindowMgrHooks hooks;
    int frames = 0;
    std::function<void(int)> frame;
};

TEST_F(WmMsgBoxTest, ABoxOpenedFromAHandlerAnswersItAndGivesTheFocusBack)
{
    WmTestWindow* opener = Add("opener", 10, 10);
    WmTestWindow* edit = AddChild(opener, "edit", 5, 5, 50, 20);
    WmTestWindow* button = AddChild(opener, "button", 5, 40, 50, 20);
    edit->editable = true;
    mgr.SetFocusEdit(edit);
    mgr.SetCapture(button);
    int answer = 0;
    // The handler stays on the call stack while the box waits, so OnLBtnDown below returns only
    // after the answer.
    button->onLBtnDown = [&] { answer = Ask("Sure?"); };
    // The checks hold on each frame of the wait: capture and focus are both taken away, and what
    // is remembered is the root window of the captured button, not the button itself.
    frame = [&](int n) {
        EXPECT_EQ(mgr.GetCapture(), nullptr);
        EXPECT_EQ(mgr.GetFocusEdit(), nullptr);
        EXPECT_EQ(mgr.GetSavedCaptureRoot(), opener);
        EXPECT_EQ(mgr.GetModalWindow(), CurrentBox());
        if (n == 3) {
            CurrentBox()->SendMsg(nullptr, 6, UIMessageBox::kYesButton, 0, 0, 0);
        }
    };
    // Drops the entries of the first SetFocusEdit, leaving one loss and one return of the focus to
    // compare.
    log.clear();
    button->OnLBtnDown(1, 1);
    EXPECT_EQ(answer, UIWindowMgr::kAnswerYes);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(mgr.GetModalWindow(), nullptr);
    EXPECT_EQ(mgr.GetFocusEdit(), edit);
    EXPECT_EQ(Entries("edit:"), (std::vector<std::string> { "edit:OnKillFocus", "edit:OnSetFocus" }));
    // The box goes at the next flush; the opener stays.
    EXPECT_EQ(mgr.Windows().size(), 2u);
    mgr.OnProcess(SMouseFrame {});
    EXPECT_EQ(mgr.Windows(), (std::vector<UIWindow*> { opener }));
}

TEST_F(WmMsgBoxTest, ASecondQuestionIsClosedAndMayReplaceTheTextOfAnUnlockedBox)
{
    // "replace" belongs to the second question and "keepText" to the first. The new text shows
    // only when the second asks to replace and the first does not keep its own.
    struct Case {
        bool replace;
        int keepText;
        const char* shown;
    };
    const Case cases[] = {
        { true, 0, "second" },
        { false, 0, "first" },
        { true, 1, "first" },
    };
    for (const Case& c : cases) {
        int second = 0;
        std::vector<std::string> rows;
        frame = [&](int n) {
            if (n == 1) {
                // Asked from inside the first box's loop. It comes back as closed, and the first
                // box is still the current one, so the no button pressed below answers the first
                // question.
                second = Ask("second", 0, 0, c.replace);
                rows = CurrentBox()->Viewer()->GetItems();
                CurrentBox()->SendMsg(nullptr, 6, UIMessageBox::kNoButton, 0, 0, 0);
            }
        };
        // The script acts on frame 1 only; without the restart the second and third cases would
        // never be answered.
        frames = 0;
        EXPECT_EQ(Ask("first", 2, 0, false, c.keepText), UIMessageBox::kNoButton);
        EXPECT_EQ(second, UIWindowMgr::kAnswerClosed);
        EXPECT_EQ(rows, std::vector<std::string> { c.shown }) << c.replace << c.keepText;
    }
}

TEST_F(WmMsgBoxTest, ControlsAskThroughTheHostAndGetTheBoxesAnswer)
{
    std::vector<std::string> rows;
    frame = [&](int n) {
        if (n == 1) {
            rows = CurrentBox()->Viewer()->GetItems();
            CurrentBox()->SendMsg(nullptr, 6, UIMessageBox::kNoButton, 0, 0, 0);
        }
    };
    // Calls through the interface that controls see, whose shorter ShowMsgBox must run the same
    // loop and return the box's own answer.
    UIHost& host = mgr;
    EXPECT_EQ(host.ShowMsgBox("Too long", 2, "Title", 280, 120), UIMessageBox::kNoButton);
    EXPECT_EQ(rows, std::vector<std::string> { "Too long" });
}

TEST_F(WmMsgBoxTest, ACountdownAnswersYesWhenItRunsOut)
{
    // No script is set, so only the clock can answer: 5000 ms at 100 ms per frame is 50 frames,
    // and the test allows up to two more.
    EXPECT_EQ(Ask("Closing in %d", 2, 5000), UIWindowMgr::kAnswerYes);
    EXPECT_GE(frames, 50);
    EXPECT_LE(frames, 52);
}

TEST_F(WmMsgBoxTest, QuittingAnswersClosedAndLeavesTheBoxForTheShutDown)
{
    frame = [&](int n) {
        if (n == 2) {
            g_app.quitRequested = true;
        }
    };
    EXPECT_EQ(Ask("Sure?"), UIWindowMgr::kAnswerClosed);
    // An answered box is removed at the next flush; this one is not queued for deletion and stays
    // in the window list.
    EXPECT_EQ(mgr.PendingDeleteCount(), 0u);
    EXPECT_EQ(mgr.Windows().size(), 1u);
    // Already quitting: no frame runs at all.
    frames = 0;
    // quitRequested is still set from the first question.
    EXPECT_EQ(Ask("Again?"), UIWindowMgr::kAnswerClosed);
    EXPECT_EQ(frames, 0);
}

TEST_F(WmMsgBoxTest, EscapeAnswersNoAndAMissingModeEndsTheLoop)
{
    // The key goes to the manager, not to the box, so this also covers the way the manager passes
    // escape on to the waiting box.
    frame = [&](int) { mgr.OnKeyDown(27, 0x00010001, true); };
    EXPECT_EQ(Ask("Sure?"), UIMessageBox::kNoButton);
    // With no hook there is no way to run a frame, so the loop must end as closed instead of
    // waiting for an answer that cannot come.
    hooks.runModeFrame = nullptr;
    mgr.SetHooks(hooks);
    EXPECT_EQ(Ask("Sure?"), UIWindowMgr::kAnswerClosed);
}

// The mode's frame may skip its own step (and with it the server's keep-alive) while a box
// waits, so every turn of every loop asks the mode for the keep-alive, nested loops included.
TEST_F(WmMsgBoxTest, EveryTurnOfAModalLoopAsksTheModeForItsKeepAlive)
{
    int keepAlives = 0;
    hooks.sendModeMsg = [&](int message, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) {
        // Other mode messages may pass through the same hook, so only the keep-alive is counted.
        keepAlives += message == kKeepAliveModeMsg ? 1 : 0;
        return std::intptr_t { 0 };
    };
    mgr.SetHooks(hooks);
    WmTestWindow* inner = Add("inner");
    // Frame 1 belongs to the box. Frame 2 starts the inner loop and stays on the stack while that
    // loop runs frames 3 and 4; the result set in frame 4 ends it. The box then runs frames 5 to 7
    // and is answered in the last, which makes 7 frames and 7 keep-alives.
    frame = [&](int n) {
        if (n == 2) {
            mgr.RunModalWindow(inner);
        } else if (n == 4) {
            mgr.SetModalResult(UIMessageBox::kOkButton);
        } else if (n == 7) {
            CurrentBox()->SendMsg(nullptr, 6, UIMessageBox::kYesButton, 0, 0, 0);
        }
    };
    EXPECT_EQ(Ask("Waiting"), UIWindowMgr::kAnswerYes);
    EXPECT_EQ(frames, 7);
    EXPECT_EQ(keepAlives, 7) << "one per frame of either loop";
}

// A map change while the box waits: every window goes from the list at once, the loop answers
// no, and the window the question came from lives until its handler has returned.
TEST_F(WmMsgBoxTest, AWholeScreenRemovalAnswersNoAndKeepsTheOpenerAlive)
{
    WmTestWindow* opener = Add("opener");
    WmTestWindow* button = AddChild(opener, "button", 5, 5, 50, 20);
    mgr.SetCapture(button);
    int answer = 0;
    bool openerAliveAfterLoop = false;
    button->onLBtnDown = [&] {
        answer = Ask("Sure?");
        openerAliveAfterLoop = !Destroyed("opener");
        button->Invalidate(); // the handler may still touch its window
    };
    frame = [&](int n) {
        if (n == 2) {
            // Empties the list while the box's loop and the button's handler are both still on the
            // call stack.
            mgr.RemoveWindowsKeepChat();
            EXPECT_TRUE(mgr.Windows().empty());
        }
    };
    {
        // Marks a handler as running. The hook calls OnProcess in the same frame that removes the
        // windows, and the opener has to outlast that flush; it is checked as destroyed only after
        // the block has closed and OnProcess has run again.
        const UIDispatchScope dispatch;
        button->OnLBtnDown(1, 1);
    }
    EXPECT_EQ(answer, UIMessageBox::kNoButton);
    EXPECT_TRUE(openerAliveAfterLoop);
    mgr.OnProcess(SMouseFrame {});
    EXPECT_TRUE(Destroyed("opener"));
}

TEST_F(WmMsgBoxTest, AModalWindowRunInsideALoopHandsTheOuterLoopBack)
{
    WmTestWindow* inner = Add("inner");
    int innerAnswer = 0;
    bool innerRuns = false;
    frame = [&](int n) {
        // Tested before the frame number, because the inner loop's frames reach this same
        // function. Frame 2 comes here and ends the inner loop, so the outer one goes on with
        // frame 3.
        if (innerRuns) {
            mgr.SetModalResult(UIMessageBox::kOkButton);
        } else if (n == 1) {
            UIWindow* outer = mgr.GetModalWindow();
            // Set before the call, since RunModalWindow does not return until the inner loop is
            // over.
            innerRuns = true;
            innerAnswer = mgr.RunModalWindow(inner);
            innerRuns = false;
            EXPECT_EQ(mgr.GetModalWindow(), outer);
        } else if (n == 5) {
            CurrentBox()->SendMsg(nullptr, 6, UIMessageBox::kYesButton, 0, 0, 0);
        }
    };
    EXPECT_EQ(Ask("Outer"), UIWindowMgr::kAnswerYes);
    EXPECT_EQ(innerAnswer, UIMessageBox::kOkButton);
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(mgr.RunModalWindow(nullptr), UIWindowMgr::kAnswerClosed);
}

// The private airplane's reply ends the airplane's own loop, never a modal window run above
// it: that one keeps running until answered, then the airplane's loop ends with the result.
TEST_F(WmMsgBoxTest, EndModalForEndsOnlyTheLoopOfThatWindow)
{
    WmTestWindow* airplane = Add("airplane");
    WmTestWindow* above = Add("above");
    mgr.SetPrivateAirplaneWnd(airplane);
    int aboveAnswer = 0;
    // Frame 1, in the airplane's loop, starts the loop of "above", which runs frames 2 to 4.
    // Ending the airplane in frame 2 only records its result; "above" is answered in frame 4, and
    // the airplane's loop then ends without another frame, so the count stays 4.
    frame = [&](int n) {
        if (n == 1) {
            aboveAnswer = mgr.RunModalWindow(above);
        } else if (n == 2) {
            EXPECT_TRUE(mgr.EndModalFor(airplane->GetSerial(), UIWindowMgr::kModalResultNo));
        } else if (n == 4) {
            mgr.SetModalResult(UIMessageBox::kOkButton);
        }
    };
    EXPECT_EQ(mgr.RunModalWindow(airplane), UIWindowMgr::kModalResultNo);
    EXPECT_EQ(aboveAnswer, UIMessageBox::kOkButton);
    EXPECT_EQ(frames, 4);
    // The window is named by its serial, and its loop is over by now, so there is nothing left to
    // end.
    EXPECT_FALSE(mgr.EndModalFor(airplane->GetSerial(), UIWindowMgr::kModalResultNo));
    // The loop queued the window for deletion; the slot forgets it with it.
    mgr.OnProcess(SMouseFrame {});
    EXPECT_TRUE(Destroyed("airplane"));
    EXPECT_EQ(mgr.GetPrivateAirplaneWnd(), nullptr);
}

TEST_F(WmMsgBoxTest, SixModelessBoxesUntilTheNextReset)
{
    RecordingMessageSink sink;
    ScopedMessageSink scopedSink(sink);
    // Each box is closed and flushed before the next opens, so the limit counts boxes opened since
    // the last reset, not boxes on screen.
    for (int i = 0; i < 6; ++i) {
        mgr.ShowModelessMsgBox("sns auth failed", 0, false, 0, "message", 280, 120, nullptr);
        mgr.Windows().back()->SendMsg(nullptr, 6, UIMessageBox::kOkButton, 0, 0, 0);
        mgr.OnProcess(SMouseFrame {});
    }
    EXPECT_TRUE(mgr.Windows().empty());
    EXPECT_TRUE(sink.Boxes().empty());
    // The seventh is refused: an error goes to the message sink and no window is made.
    mgr.ShowModelessMsgBox("sns auth failed", 0, false, 0, "message", 280, 120, nullptr);
    ASSERT_EQ(sink.Boxes().size(), 1u);
    EXPECT_EQ(sink.Boxes()[0].text, "Max MessageBox Count");
    EXPECT_EQ(sink.Boxes()[0].caption, "ERROR");
    EXPECT_TRUE(mgr.Windows().empty());
    // Resets the count, so the next box opens normally.
    mgr.RemoveAllWindows();
    mgr.ShowModelessMsgBox("sns auth failed", 0, false, 0, "message", 280, 120, nullptr);
    EXPECT_EQ(mgr.Windows().size(), 1u);
    EXPECT_EQ(mgr.GetModalWindow(), nullptr);
}

TEST_F(WmMsgBoxTest, TheEmailPromptNeedsItsClassAndNoOtherModalWindow)
{
    // No makeEmailAddressWnd hook is set yet, so there is no window to run and the answer is
    // closed.
    EXPECT_EQ(mgr.ShowEmailAddressWnd(), UIWindowMgr::kAnswerClosed);
    hooks.makeEmailAddressWnd = [this] { return new WmTestWindow(log, "email"); };
    mgr.SetHooks(hooks);
    // Answers on the first frame of the prompt's loop.
    frame = [&](int) { mgr.SetModalResult(UIMessageBox::kOkButton); };
    EXPECT_EQ(mgr.ShowEmailAddressWnd(), UIMessageBox::kOkButton);
    EXPECT_EQ(Entries("email:Create"), std::vector<std::string> { "email:Create(280,48)" });
    EXPECT_EQ(Entries("email:Move"), std::vector<std::string> { "email:Move(265,240)" });
}

} // namespace
