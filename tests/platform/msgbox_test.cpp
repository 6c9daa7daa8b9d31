/*
 * Checks how message boxes travel from a caller to the sink that shows them, and how headless mode
 * is chosen. On the main thread a box goes straight to the sink and its answer comes back. Other
 * threads get the default answer at once, and their boxes wait in a queue until the main thread
 * drains it. A barrier suppresses showing altogether, leaving the stderr line and the default
 * answer. Sink, hook, code page and environment are process-wide state, so each test puts back
 * what it changed.
 */
#include "platform/codepage.h"
#include "platform/headless.h"
#include "platform/msgbox.h"
#include "support/recordingmessagesink.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace {

using plat::MessageButtons;
using plat::MessageIcon;
using plat::MessageResult;
using plat::MessageStyle;

constexpr MessageStyle kOkBox{MessageButtons::Ok, MessageIcon::Error};
// The default answer here is Cancel, so an Ok can only come from a script. That is how the tests
// tell the two apart.
constexpr MessageStyle kOkCancelBox{MessageButtons::OkCancel, MessageIcon::Info};

TEST(MessageBox, HeadlessBackendGivesTheDefaultAnswer)
{
    auto sink = plat::CreateMessageSink(plat::MessageBackend::Headless);
    EXPECT_EQ(sink->Show("Error", "Audio System Init Failed", kOkBox), MessageResult::Ok);
    // A box nobody sees must never agree to anything, a self-update least of all.
    EXPECT_EQ(sink->Show("Alert", "quenmark is changed. Press ok to restart", kOkCancelBox), MessageResult::Cancel);
}

TEST(MessageBox, MainThreadBoxReachesTheSinkAndTakesScriptedAnswers)
{
    RecordingMessageSink sink;
    ScopedMessageSink scoped(sink);
    // One answer for two boxes: the first takes the Ok, the second finds the script empty and
    // falls back to Cancel.
    sink.QueueAnswer(MessageResult::Ok);

    EXPECT_EQ(plat::ShowMessageBox("restart?", "Alert", kOkCancelBox), MessageResult::Ok);
    EXPECT_EQ(plat::ShowMessageBox("restart?", "Alert", kOkCancelBox), MessageResult::Cancel);

    const auto boxes = sink.Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "Alert");
    EXPECT_EQ(boxes[0].text, "restart?");
    EXPECT_EQ(boxes[0].style.buttons, MessageButtons::OkCancel);
    EXPECT_EQ(boxes[0].style.icon, MessageIcon::Info);
}

TEST(MessageBox, EveryBoxIsWrittenToStderrInUtf8)
{
    const int savedCodePage = plat::AnsiCodePage();
    plat::SetAnsiCodePage(949);
    RecordingMessageSink sink;
    ScopedMessageSink scoped(sink);

    testing::internal::CaptureStderr();
    plat::ShowMessageBox("data.vxa 파일 없음!", "알림", kOkBox);
    const std::string written = testing::internal::GetCapturedStderr();
    // Restored before the checks, because a failing ASSERT leaves the test early and would carry
    // code page 949 into later tests.
    plat::SetAnsiCodePage(savedCodePage);

    const std::u8string expected = u8"알림: data.vxa 파일 없음!\n";
    // A u8string does not compare with a std::string, so its bytes are copied over one by one.
    EXPECT_EQ(written, std::string(expected.begin(), expected.end()));
    // The sink itself gets the program's own bytes.
    ASSERT_EQ(sink.Boxes().size(), 1u);
    EXPECT_EQ(sink.Boxes()[0].caption, "알림");
}

TEST(MessageBox, OtherThreadsQueueTheirBoxesForTheMainThread)
{
    RecordingMessageSink sink;
    ScopedMessageSink scoped(sink);
    sink.QueueAnswer(MessageResult::Ok);

    std::optional<MessageResult> workerAnswer;
    // -1 cannot be a count, so the 0 expected later proves that the worker really made the call.
    int workerDrained = -1;
    std::thread worker([&] {
        workerAnswer = plat::ShowMessageBox("Invalid Effect Id 19", "Error", kOkCancelBox);
        plat::ShowMessageBox("data corrupt", "Error", kOkBox);
        workerDrained = plat::DrainMessageBoxQueue();
    });
    // Joining first makes the worker's writes to the two locals visible here without a lock.
    worker.join();

    // The worker got the default at once, although the sink had an Ok scripted.
    EXPECT_EQ(workerAnswer, MessageResult::Cancel);
    // Draining from a worker shows nothing and returns 0, and both boxes stay queued.
    EXPECT_EQ(workerDrained, 0);
    EXPECT_TRUE(sink.Boxes().empty());

    // The result is the number of boxes taken from the queue. They are shown in the order they
    // were queued.
    EXPECT_EQ(plat::DrainMessageBoxQueue(), 2);
    const auto boxes = sink.Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Invalid Effect Id 19");
    EXPECT_EQ(boxes[1].text, "data corrupt");
    EXPECT_EQ(plat::DrainMessageBoxQueue(), 0);
}

TEST(MessageBox, ABarrierAnswersEveryBoxAtOnceWithoutShowingIt)
{
    RecordingMessageSink sink;
    ScopedMessageSink scoped(sink);
    // This Ok must outlast the barrier: boxes answered inside it do not use up the script, and the
    // last box of the test gets it.
    sink.QueueAnswer(MessageResult::Ok);
    std::thread worker([] { plat::ShowMessageBox("queued before the frame", "Error", kOkBox); });
    worker.join();
    {
        const plat::ModalBoxBarrier outer;
        // Capture starts after the worker's box was reported, so that line is not part of the
        // expected text.
        testing::internal::CaptureStderr();
        {
            const plat::ModalBoxBarrier nested;
            EXPECT_EQ(plat::ShowMessageBox("Spr :: Cannot find File : a.spr", "Error", kOkCancelBox),
                MessageResult::Cancel);
        }
        // The inner barrier has ended but the outer one still holds, so barriers count rather than
        // switch.
        EXPECT_TRUE(plat::AreMessageBoxesBarred());
        EXPECT_EQ(plat::ShowMessageBox("still inside", "Error", kOkBox), MessageResult::Ok);
        // The worker's box is dropped, not kept to burst out after the frame.
        EXPECT_EQ(plat::DrainMessageBoxQueue(), 0);
        const std::string written = testing::internal::GetCapturedStderr();
        EXPECT_EQ(written, "Error: Spr :: Cannot find File : a.spr\nError: still inside\n");
        EXPECT_TRUE(sink.Boxes().empty());
    }
    // Nothing comes back once the barrier is lifted, which shows that the earlier drain discarded
    // the worker's box.
    EXPECT_EQ(plat::DrainMessageBoxQueue(), 0);
    EXPECT_FALSE(plat::AreMessageBoxesBarred());
    // Outside the barrier boxes are shown again, with the answer the script kept.
    EXPECT_EQ(plat::ShowMessageBox("at start-up", "Error", kOkCancelBox), MessageResult::Ok);
    ASSERT_EQ(sink.Boxes().size(), 1u);
    EXPECT_EQ(sink.Boxes()[0].text, "at start-up");
}

TEST(MessageBox, RestoreDesktopHookRunsBeforeEachShownBox)
{
    int restores = 0;
    std::vector<int> restoresSeenByBox;
    // Notes the counter's value at the moment of each Show(). It holds references, so it sees the
    // hook's increments, and a hook that ran after the box would leave a number one too low.
    class HookWatchingSink final : public plat::MessageSink {
    public:
        HookWatchingSink(const int& restores, std::vector<int>& seen) : m_restores(restores), m_seen(seen) {}
        MessageResult Show(std::string_view, std::string_view, MessageStyle style) override
        {
            m_seen.push_back(m_restores);
            return plat::DefaultAnswer(style);
        }

    private:
        const int& m_restores;
        std::vector<int>& m_seen;
    } sink(restores, restoresSeenByBox);
    ScopedMessageSink scoped(sink);

    plat::ShowMessageBox("before the device exists", "Error", kOkBox);
    plat::SetRestoreDesktopHook([&restores] { ++restores; });
    plat::ShowMessageBox("full screen", "Error", kOkBox);
    std::thread([] { plat::ShowMessageBox("from the loader", "Error", kOkBox); }).join();
    EXPECT_EQ(restores, 1); // a queued box leaves the screen alone until it is shown
    plat::DrainMessageBoxQueue();
    // The hook refers to the local counter, so it must be removed before the test returns.
    plat::SetRestoreDesktopHook({});
    plat::ShowMessageBox("device gone", "Error", kOkBox);

    // 0 with no hook set, 1 for the full-screen box, 2 for the loader's box when it is drained,
    // and still 2 once the hook is gone.
    EXPECT_EQ(restoresSeenByBox, (std::vector<int>{0, 1, 2, 2}));
}

// Sets or, for a null value, removes an environment variable for one scope and then puts the old
// state back. The name is kept as a pointer, so it must outlive the object, as a literal does.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name)) {
            // Copied before the change below, since setenv and unsetenv may invalidate the pointer
            // from getenv.
            m_old = old;
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv()
    {
        if (m_old) {
            setenv(m_name, m_old->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    // Empty means the variable was not set, which differs from being set to an empty string.
    std::optional<std::string> m_old;
};

TEST(Headless, ChosenByTheFlagOrByAMissingDisplay)
{
    struct Case {
        bool flag;
        const char* display;
        const char* wayland;
        bool headless;
    };
    // A display variable that is set but empty counts as missing. One non-empty variable of the
    // two is enough for a window, unless the flag asks for headless.
    const Case cases[] = {
        {false, ":0", nullptr, false},
        {false, nullptr, "wayland-0", false},
        {false, nullptr, nullptr, true},
        {false, "", "", true},
        {true, ":0", "wayland-0", true},
    };
    for (const Case& c : cases) {
        // Both variables are set in each round, so the display of the machine running the tests
        // has no influence.
        ScopedEnv display("DISPLAY", c.display);
        ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
        EXPECT_EQ(plat::WantsHeadless(c.flag), c.headless)
            << "flag " << c.flag << " DISPLAY " << (c.display ? c.display : "(unset)") << " WAYLAND_DISPLAY "
            << (c.wayland ? c.wayland : "(unset)");
    }
}

} // namespace
