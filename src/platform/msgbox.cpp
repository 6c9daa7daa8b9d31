/*
 * Keeps one mutex-guarded state that decides where each requested box ends up. A request is
 * written to stderr first, then shown at once on the main thread, queued if it comes from another
 * thread, or answered with its default while a barrier exists. Queued boxes wait until
 * DrainMessageBoxQueue takes them on the main thread. An installed sink takes precedence over the
 * one chosen at start-up, and the restore-desktop hook runs before a sink shows a box.
 */
#include "platform/msgbox.h"

#include "platform/codepage.h"
#include "platform/msgbox_backends.h"

#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace plat {
namespace {

// Holds its own copies of the strings, because the asking thread has returned, and its views may
// be gone, by the time the box is drained.
struct QueuedBox {
    std::string caption;
    std::string text;
    MessageStyle style;
};

// The service's state, made on first use. The sinks are called without the lock held: a box
// waits for the player, and other threads must still be able to queue meanwhile.
struct MessageBoxState {
    std::mutex mutex;
    std::unique_ptr<MessageSink> chosen;
    MessageSink* installed = nullptr;
    std::thread::id mainThread; // no thread until start-up names one
    std::deque<QueuedBox> queue;
    std::function<void()> restoreDesktop;
    int barriers = 0; // main thread only
};

MessageBoxState& State()
{
    static MessageBoxState state;
    return state;
}

void WriteLine(std::string_view caption, std::string_view text)
{
    // One write per box, so that lines of boxes from several threads do not interleave.
    std::string line = ToUtf8(caption, kAnsiCodePage);
    line += ": ";
    line += ToUtf8(text, kAnsiCodePage);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

MessageResult ShowNow(std::string_view caption, std::string_view text, MessageStyle style)
{
    MessageBoxState& state = State();
    std::function<void()> restoreDesktop;
    MessageSink* sink = nullptr;
    {
        std::lock_guard lock(state.mutex);
        // With no sink installed or chosen, the first box makes the headless one here, under the
        // lock, so two threads cannot both create it.
        if (!state.installed && !state.chosen) {
            state.chosen = CreateMessageSink(MessageBackend::Headless);
        }
        sink = state.installed ? state.installed : state.chosen.get();
        // Copied so that it runs after the lock is released; a hook that calls back into this
        // service would otherwise block on the mutex, which is not recursive.
        restoreDesktop = state.restoreDesktop;
    }
    if (restoreDesktop) {
        restoreDesktop();
    }
    return sink->Show(caption, text, style);
}

} // namespace

MessageResult DefaultAnswer(MessageStyle style)
{
    return style.buttons == MessageButtons::OkCancel ? MessageResult::Cancel : MessageResult::Ok;
}

std::unique_ptr<MessageSink> CreateMessageSink(MessageBackend backend)
{
    return backend == MessageBackend::Sdl ? MakeSdlMessageSink() : MakeHeadlessMessageSink();
}

void StartMessageBoxes(MessageBackend backend)
{
    std::unique_ptr<MessageSink> sink = CreateMessageSink(backend);
    MessageBoxState& state = State();
    std::lock_guard lock(state.mutex);
    state.chosen = std::move(sink);
    state.mainThread = std::this_thread::get_id();
}

void InstallMessageSink(MessageSink* sink)
{
    MessageBoxState& state = State();
    std::lock_guard lock(state.mutex);
    // The chosen sink stays in place underneath, which is why passing nullptr is enough to return
    // to it.
    state.installed = sink;
    state.queue.clear();
    state.mainThread = std::this_thread::get_id();
}

MessageResult ShowMessageBox(std::string_view text, std::string_view caption, MessageStyle style)
{
    WriteLine(caption, text);
    MessageBoxState& state = State();
    bool barred = false;
    MessageSink* installed = nullptr;
    {
        std::lock_guard lock(state.mutex);
        // A default thread id means that no main thread is named yet, and then any thread goes on
        // to show its own box.
        if (state.mainThread != std::thread::id() && state.mainThread != std::this_thread::get_id()) {
            state.queue.push_back(QueuedBox{std::string(caption), std::string(text), style});
            return DefaultAnswer(style);
        }
        barred = state.barriers > 0;
        installed = state.installed;
    }
    if (!barred) {
        return ShowNow(caption, text, style);
    }
    if (installed) {
        installed->Barred(caption, text, style);
    }
    return DefaultAnswer(style);
}

int DrainMessageBoxQueue()
{
    MessageBoxState& state = State();
    std::deque<QueuedBox> boxes;
    {
        std::lock_guard lock(state.mutex);
        if (state.mainThread != std::this_thread::get_id()) {
            return 0;
        }
        // The swap comes before the barrier test, and that is what drops boxes while barred: with
        // three queued and one barrier, the call returns 0 and leaves the queue empty. Boxes
        // queued while these are being shown wait for the next call.
        boxes.swap(state.queue);
        if (state.barriers > 0) {
            return 0;
        }
    }
    for (const QueuedBox& box : boxes) {
        ShowNow(box.caption, box.text, box.style);
    }
    return static_cast<int>(boxes.size());
}

ModalBoxBarrier::ModalBoxBarrier()
{
    MessageBoxState& state = State();
    std::lock_guard lock(state.mutex);
    // A count, not a flag, so that the end of an inner barrier leaves the outer one in force: 2
    // goes to 1, which still bars.
    ++state.barriers;
}

ModalBoxBarrier::~ModalBoxBarrier()
{
    MessageBoxState& state = State();
    std::lock_guard lock(state.mutex);
    --state.barriers;
}

bool AreMessageBoxesBarred()
{
    MessageBoxState& state = State();
    std::lock_guard lock(state.mutex);
    return state.barriers > 0;
}

void SetRestoreDesktopHook(std::function<void()> hook)
{
    MessageBoxState& state = State();
    std::lock_guard lock(state.mutex);
    state.restoreDesktop = std::move(hook);
}

} // namespace plat
