#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// An input context of the desktop's input method, reached directly instead of through the
// window system's text input, so that the program gets the candidate list and the reading and
// draws them itself. The real one speaks to an IBus daemon; tests fake it.
namespace plat {

// A key as the input method takes it.
struct ImeKey {
    // The X key symbol of what the key types with the modifiers held ('A' with Shift).
    std::uint32_t keysym = 0;
    // The Linux key code of the key's position (the X key code less 8); 0 when unknown.
    std::uint32_t keycode = 0;
    // The X modifier mask, with kRelease for a key that is let go.
    std::uint32_t state = 0;

    static constexpr std::uint32_t kShift = 1u << 0;
    static constexpr std::uint32_t kCapsLock = 1u << 1;
    static constexpr std::uint32_t kControl = 1u << 2;
    static constexpr std::uint32_t kAlt = 1u << 3;
    static constexpr std::uint32_t kNumLock = 1u << 4;
    static constexpr std::uint32_t kSuper = 1u << 6;
    static constexpr std::uint32_t kRelease = 1u << 30;
};

// What an input context reports, on the main thread, from inside ImeContext::Pump. Every text
// is UTF-8 and stands for the whole state: an empty one means that part is hidden.
class ImeContextEvents {
public:
    virtual ~ImeContextEvents() = default;
    // The input method's answer to ProcessKey(serial): whether it took the key.
    virtual void OnKeyAnswer(std::uint64_t serial, bool handled) = 0;
    // Text the input method finished: it is typed.
    virtual void OnCommit(std::string utf8) = 0;
    // The pre-edit text with its cursor in characters.
    virtual void OnPreedit(std::string utf8, int cursorChars) = 0;
    // The whole candidate list, the selected candidate, counted from 0, and how many
    // candidates the input method shows on one page.
    virtual void OnCandidates(std::vector<std::string> utf8, int selected, int pageSize) = 0;
    // The auxiliary text: the reading of the keys typed, where the input method shows one.
    virtual void OnAuxiliary(std::string utf8) = 0;
    // The connection is gone: no answer to a key sent before comes any more.
    virtual void OnLost() = 0;
    // The input method is back on a new connection; the context starts without focus.
    virtual void OnRestored() = 0;
};

// One input context. Calls never wait for the input method: what it says comes through the
// events when Pump runs. Main thread only.
class ImeContext {
public:
    virtual ~ImeContext() = default;
    // The receiver of what the input method says; null stops it. Borrowed.
    virtual void SetEvents(ImeContextEvents* events) = 0;
    // Sends a key; the answer comes as OnKeyAnswer with the same serial, unless the
    // connection is lost first.
    virtual void ProcessKey(std::uint64_t serial, const ImeKey& key) = 0;
    virtual void FocusIn() = 0;
    virtual void FocusOut() = 0;
    // Drops the composition the input method holds.
    virtual void Reset() = 0;
    // The window's client area on the desktop, near which the input method places what it still
    // draws itself.
    virtual void SetCursorRect(int x, int y, int width, int height) = 0;
    // Hands what arrived from the input method since the last call to the events.
    virtual void Pump() = 0;
};

// Makes an input context of the IBus daemon that was reached when the window system was first
// started (ReachIbus); null without one, or when the daemon does not answer within `waitMs`.
std::unique_ptr<ImeContext> CreateIbusContext(std::uint32_t waitMs);

// Whether an IBus daemon of the desktop answers; asked once per process, before the window
// system starts its own text input, and the first answer stays. Waits at most `waitMs` for the
// daemon. False without a desktop (no display, or SDL's off-screen and dummy drivers chosen).
bool ReachIbus(std::uint32_t waitMs);

} // namespace plat
