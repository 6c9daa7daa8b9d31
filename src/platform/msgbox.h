#pragma once

#include <functional>
#include <memory>
#include <string_view>

// Native message boxes: the error box of start-up and of the data readers, and the few
// questions asked before the game's own windows exist. Texts are code-page bytes in the
// install's ANSI code page; they are converted to UTF-8 only where they leave the program.
namespace plat {

enum class MessageButtons {
    Ok,
    OkCancel,
};

enum class MessageIcon {
    None,
    Info,
    Warning,
    Error,
};

struct MessageStyle {
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
};

enum class MessageResult {
    Ok,
    Cancel,
};

// The answer a box gives when nobody can press a button: Ok for an OK box, Cancel for an
// OK/Cancel box, so that a box that cannot be seen never agrees to anything (a self-update).
MessageResult DefaultAnswer(MessageStyle style);

// Where boxes are shown. The service below calls it on the main thread only.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Shows one box and waits for the answer. Caption and text are code-page bytes.
    virtual MessageResult Show(std::string_view caption, std::string_view text, MessageStyle style) = 0;
    // A box asked for while boxes were barred (see ModalBoxBarrier): it was answered with its
    // default and never shown. A sink that records what a player would have met notes it.
    virtual void Barred(std::string_view /*caption*/, std::string_view /*text*/, MessageStyle /*style*/) { }
};

enum class MessageBackend {
    Sdl,      // a native box through SDL; works before the window or SDL_Init exist
    Headless, // no box: answers DefaultAnswer (the line on stderr is written by the service)
};

std::unique_ptr<MessageSink> CreateMessageSink(MessageBackend backend);

// Chooses the back-end at start-up (Headless when plat::WantsHeadless says so) and makes the
// calling thread the one that shows boxes. Call once, from the main thread, early in main.
// Before it, boxes go to the headless back-end on whatever thread asks.
void StartMessageBoxes(MessageBackend backend);

// Tests: routes every box to `sink` (not owned; it must outlive its use) and makes the calling
// thread the one that shows boxes. nullptr goes back to the back-end chosen at start-up.
// Boxes still queued are dropped, so that one test's leftovers never reach the next.
void InstallMessageSink(MessageSink* sink);

// Shows a box with `text` and `caption` and returns the answer. Every box is also written to
// stderr as the line "caption: text" in UTF-8, at the moment it is asked for.
// Callable from any thread. On the main thread the box is shown at once and the call waits
// for the answer. On another thread the box is queued for the main thread and the call
// returns DefaultAnswer(style) at once: a worker must never wait for the player.
MessageResult ShowMessageBox(std::string_view text, std::string_view caption, MessageStyle style);

// Shows the boxes that other threads queued, oldest first, and drops their answers (the
// asking threads already had the default). The main loop calls it once per frame, on the main
// thread; on any other thread it does nothing. Returns the number of boxes shown. While boxes
// are barred the queued boxes are dropped unseen: their lines are on stderr already.
int DrainMessageBoxQueue();

// While one exists, the main thread opens no box: a box asked for is written to stderr as
// always and answered at once with DefaultAnswer(style). A box waits for the player and stops
// every frame behind it, so the game's frame step holds one for its whole length, and nothing
// a server sends can stop the frames. Main thread only; they nest.
class ModalBoxBarrier {
public:
    ModalBoxBarrier();
    ~ModalBoxBarrier();
    ModalBoxBarrier(const ModalBoxBarrier&) = delete;
    ModalBoxBarrier& operator=(const ModalBoxBarrier&) = delete;
};

// True while a ModalBoxBarrier exists: a box asked for now would be answered unseen, so a
// caller that defers boxes keeps them until the outermost frame has ended. Main thread only.
bool AreMessageBoxesBarred();

// Called on the main thread before every box is shown, for a device that must leave full
// screen so that the box can be seen. The program sets none: its OpenGL device holds no
// locked surface, and the platform's boxes show over a full-screen window. An empty function
// removes the hook.
void SetRestoreDesktopHook(std::function<void()> hook);

} // namespace plat
