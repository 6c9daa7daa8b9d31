#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace plat {
struct WindowMessage;
}

// The narrow interfaces through which the window procedure reaches the subsystems that
// handle input above it: the language object (typed text and the input method), the window
// manager, and the client state with the connection. Each is registered by its subsystem at
// start-up (SetTextInput, SetWindowInput, SetClientLink in wndproc.h); while one is not set,
// the messages it would take are not routed anywhere.

// The current language object: text input and the input method's candidates and reading.
class ITextInput {
public:
    virtual ~ITextInput() = default;
    // Offered every message first (the whole record: a composition carries its text). True
    // when it handled it; `result` is then the answer.
    virtual bool HandleImeMessage(const plat::WindowMessage& message, std::intptr_t& result) = 0;
    virtual int GetCandidateCount() const = 0;
    virtual int GetCandidateSelection() const = 0;
    virtual std::string GetCandidate(int index) const = 0;
    virtual int GetReadingLength() const = 0;
    // The real key of a key-down the input method took (the pump hands each one over before
    // the key's message is dispatched).
    virtual void AddReadingKey(int virtualKey) = 0;
    // The open composition in the current code page; empty when there is none.
    virtual const std::string& GetCompositionText() const = 0;
    virtual void OnChar(std::uintptr_t wParam, std::intptr_t lParam) = 0;
    virtual void OnKeyDown(std::uintptr_t wParam, std::intptr_t lParam) = 0;
};

// The window manager's share of the input.
class IWindowInput {
public:
    virtual ~IWindowInput() = default;
    // The candidate window (id 51), made when missing, gets the page of up to nine candidates
    // that holds the selected one (counted from 0) and its paging values (message 65).
    virtual void ShowCandidates(const std::vector<std::string>& candidates, int selected) = 0;
    virtual void HideCandidates() = 0;
    // The composition window (id 52): made when missing and given the text (message 66), or
    // deleted.
    virtual void ShowComposition(const std::string& text) = 0;
    virtual void HideComposition() = 0;
    // Whether an edit control has the keyboard focus (it shows the composition itself).
    virtual bool HasFocusEdit() const = 0;
    // The reading window (id 85): made when missing and redrawn, or deleted.
    virtual void ShowReading() = 0;
    virtual void HideReading() = 0;
    // The video window (id 304): while it exists it takes every key (message 0).
    virtual bool HasVideoWindow() const = 0;
    virtual void SendKeyToVideoWindow(std::uintptr_t key) = 0;
    // Hotkeys and window keys; true when the key was consumed.
    virtual bool OnKeyDown(std::uintptr_t key, std::intptr_t lParam, bool firstPress) = 0;
    // The keyboard-input flag (set or cleared by OnKeyDown).
    virtual bool IsKeyboardInputOn() const = 0;
    virtual void ResetChatEdits() = 0;
    virtual bool IsChatEditFocused() const = 0;
    virtual bool OnSlotKey(std::uintptr_t key, std::intptr_t lParam) = 0;
    // Sends WM_KEYDOWN (message 256) to the window with the keyboard focus and returns its
    // answer; nothing when no window has the focus.
    virtual std::optional<std::intptr_t> SendKeyToFocusEdit(std::uintptr_t key, std::intptr_t lParam) = 0;
    // The first of the two keyboard-mode flags is set and the second clear.
    virtual bool IsSlotKeyChatMode() const = 0;
    // A game browser's window is open: the window the game loses the keyboard to may be it.
    virtual bool HasBrowserWindow() const = 0;
};

// The client state's options and hotkey state, and the connection to the server.
class IClientLink {
public:
    virtual ~IClientLink() = default;
    virtual int GetServiceType() const = 0;
    // The "MouseExclusive" option.
    virtual bool IsMouseExclusive() const = 0;
    // The home page of the start-up configuration, opened when the window goes away.
    virtual std::string GetHomePage() const = 0;
    virtual void ReleaseHeldHotkey() = 0;
    // An entry of the hotkey-state map: nothing when the key is missing.
    virtual std::optional<std::pair<std::uint32_t, std::uint32_t>> GetHotkeyState(int key) const = 0;
    virtual void SetHotkeyState(int key, std::pair<std::uint32_t, std::uint32_t> value) = 0;
    // Sends a packet to the server; false when there is no connection (a replay).
    virtual bool SendPacket(std::span<const std::uint8_t> bytes) = 0;
};
