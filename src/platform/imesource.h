#pragma once

#include "platform/imecontext.h"
#include "platform/inputevent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {

// The text input of the main window while the program speaks to the desktop's input method
// itself: each key goes to the input context first and reaches the program as typed when the
// input method leaves it or has not answered within kKeyAnswerWaitMs, and as taken (KeyTaken)
// when the input method took it; what the input method sends back (finished text, pre-edit,
// candidates, reading) becomes input events. While a key waits, the window reads no further
// input, and what the input method says meanwhile is held back until the answer, so a taken key
// comes before what the input method made of it, and the order of keys, typed text and
// everything else stays as it was typed. When the connection is lost, keys go straight to the
// program again and what the input method showed is closed. Owned by the window; main thread
// only.
class ImeSource final : private ImeContextEvents {
public:
    using Sink = std::function<void(const InputEvent&)>;

    static constexpr std::uint32_t kKeyAnswerWaitMs = 500;

    // `sink` takes the events for the program, in order.
    ImeSource(std::unique_ptr<ImeContext> context, Sink sink);
    ~ImeSource() override;
    ImeSource(const ImeSource&) = delete;
    ImeSource& operator=(const ImeSource&) = delete;

    // A key event of the window (KeyDown or KeyUp) with the text the window system typed for
    // it (UTF-8, often empty). A key-up is shown to the input method and always delivered (a
    // held key must be let go); a key-down waits for the answer while the input method is on.
    void SubmitKey(const InputEvent& key, std::string typedUtf8, const ImeKey& imeKey);
    // True while a key waits for the input method's answer: the window then reads no input.
    bool IsWaiting() const { return m_waiting.has_value(); }
    // False once the connection is lost, until the input method is back.
    bool IsConnected() const { return m_connected; }
    // Reads what the input method said and lets a key go that waited too long.
    void Step();

    // The window gained or lost the keyboard focus.
    void SetFocus(bool focused);
    // Off for password fields: keys go straight to the program and the input method forgets
    // what it was composing.
    void SetEnabled(bool enabled);
    // The window's client area on the desktop.
    void SetCursorRect(int x, int y, int width, int height);

private:
    struct WaitingKey {
        std::uint64_t serial = 0;
        InputEvent key;
        std::string typedUtf8;
        std::uint32_t sentMs = 0;
    };

    void OnKeyAnswer(std::uint64_t serial, bool handled) override;
    void OnCommit(std::string utf8) override;
    void OnPreedit(std::string utf8, int cursorChars) override;
    void OnCandidates(std::vector<std::string> utf8, int selected, int pageSize) override;
    void OnAuxiliary(std::string utf8) override;
    void OnLost() override;
    void OnRestored() override;

    bool TakesKeys() const { return m_connected && m_enabled && m_focused; }
    void Deliver(const InputEvent& key, const std::string& typedUtf8);
    // Hands an event of the input method's to the program, or holds it back while a key waits.
    void Emit(InputEvent event);
    void FlushHeldBack();
    // Lets the waiting key go to the program as typed, after what was held back.
    void ReleaseWaiting();
    // Closes the candidates and the reading the program shows.
    void CloseShown();

    std::unique_ptr<ImeContext> m_context;
    Sink m_sink;
    std::optional<WaitingKey> m_waiting;
    // What the input method said while the key waits (bounded by the wait's time-out).
    std::vector<InputEvent> m_heldBack;
    std::uint64_t m_nextSerial = 1;
    bool m_connected = true;
    bool m_enabled = true;
    bool m_focused = false;
};

} // namespace plat
