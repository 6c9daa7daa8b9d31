#pragma once

#include "platform/inputevent.h"
#include "platform/virtualkey.h"
#include "platform/windowmessage.h"

#include <array>
#include <cstdint>
#include <deque>
#include <string_view>

namespace plat {

// Turns input events into the main window's messages, the way the original window system
// did: key messages with their key data (a key the input method took as VK_PROCESSKEY), Alt
// combinations as system keys (Alt let go after one as a plain key-up; a layout's AltGr as the
// left Ctrl held with the right Alt), the characters of Backspace, Tab, Enter and Escape, typed
// text as one WM_CHAR per byte in the input code page (a double-byte character as its lead and
// then its trail byte), the input method's composition, candidates and reading, activation, and
// one WM_CLOSE per close request. It also keeps which keys and buttons are held. Owned by the
// window; main thread only.
class MessageTranslator {
public:
    // Appends the messages of `event` to `out`.
    void Translate(const InputEvent& event, std::deque<WindowMessage>& out);

    // True while the key or mouse button is down; VK_SHIFT, VK_CONTROL and VK_MENU are down
    // while either side is.
    bool IsKeyHeld(int virtualKey) const;

    // The code page typed text and compositions are delivered in; 0 = the install's ANSI one.
    void SetInputCodePage(int codePage) { m_inputCodePage = codePage; }
    int InputCodePage() const { return m_inputCodePage; }

    // With composition off (password fields) the input method is not used: text and
    // composition events are ignored (candidates and readings only pass when they close) and
    // each key gives its layout's character, so nothing typed is ever shown in a pre-edit
    // window. A composition that was open ends.
    void SetCompositionEnabled(bool enabled, std::deque<WindowMessage>& out);
    bool IsCompositionEnabled() const { return m_compositionEnabled; }

private:
    void TranslateKey(const InputEvent& event, bool down, std::deque<WindowMessage>& out);
    // The left Ctrl pressed with the right Alt the layout makes AltGr (as the window system
    // reports AltGr), or released with it.
    void PressAltGraphControl(bool down, std::deque<WindowMessage>& out);
    void TranslateButton(const InputEvent& event, bool down, std::deque<WindowMessage>& out);
    void TranslateText(const InputEvent& event, std::deque<WindowMessage>& out);
    void TranslateComposition(const InputEvent& event, std::deque<WindowMessage>& out);
    void TranslateCandidates(const InputEvent& event, std::deque<WindowMessage>& out);
    void EndComposition(std::deque<WindowMessage>& out);
    void SetHeld(int virtualKey, bool held);
    std::uintptr_t MouseKeyFlags() const;
    void PushChars(std::string_view bytes, std::deque<WindowMessage>& out) const;

    // Auto-repeat starts at most this long after a press (the longest delay desktops offer),
    // and repeats far faster.
    static constexpr std::uint32_t kLongestRepeatDelayMs = 1500;

    std::array<bool, kVirtualKeyCount> m_held {};
    // When each key last went down (a press or a repeat).
    std::array<std::uint32_t, kVirtualKeyCount> m_lastPressMs {};
    int m_inputCodePage = 0;
    bool m_compositionEnabled = true;
    bool m_composing = false;
    bool m_lastWasClose = false;
    // True from a first press of Alt until another key goes down.
    bool m_altAlone = false;
    // True while the right Alt held is the layout's AltGr, from the first character it typed.
    bool m_altGraph = false;
};

} // namespace plat
