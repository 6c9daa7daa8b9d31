#pragma once

#include "platform/display.h"

#include <deque>
#include <initializer_list>
#include <span>

namespace plat {

// A window without a display. It replays the input events a script gives it: each pump takes
// the events up to the next FrameEnd, so a script can say what happens between two frames.
// Showing or focusing it activates it, as a desktop does with a new window. The clipboard is
// its own. Tests construct it directly or through CreateWindow(WindowBackend::Headless, ...).
class HeadlessWindow final : public Window {
public:
    explicit HeadlessWindow(const WindowOptions& options);

    // Appends events to the script.
    void Replay(std::span<const InputEvent> events);
    void Replay(std::initializer_list<InputEvent> events) { Replay(std::span(events.begin(), events.size())); }

    WindowRect PresentArea() const override;
    WindowPoint Position() const override { return m_position; }
    void Show() override;
    void Focus() override;
    void Minimize() override { m_minimized = true; }
    void Restore() override { m_minimized = false; }
    bool SetIcon(std::span<const std::uint32_t> argb, int width, int height) override;
    void ShowCursor(bool shown) override { m_cursorShown = shown; }
    void ConfineCursor(bool confined) override { m_cursorConfined = confined; }
    void CaptureMouse(bool captured) override { m_mouseCaptured = captured; }

    // What the program asked of the window, for tests.
    bool IsVisible() const { return m_visible; }
    bool IsMinimized() const { return m_minimized; }
    bool IsCursorShown() const { return m_cursorShown; }
    bool IsCursorConfined() const { return m_cursorConfined; }
    bool IsMouseCaptured() const { return m_mouseCaptured; }
    WindowSize IconSize() const { return m_iconSize; }

protected:
    void PollInput() override;
    void OnCompositionEnabled(bool) override { }
    bool WriteClipboardUtf8(const std::string& utf8) override;
    std::optional<std::string> ReadClipboardUtf8() override { return m_clipboardUtf8; }

private:
    void Activate();

    std::deque<InputEvent> m_script;
    WindowPoint m_position;
    std::optional<std::string> m_clipboardUtf8;
    WindowSize m_iconSize;
    bool m_focused = false;
    bool m_visible = false;
    bool m_minimized = false;
    bool m_cursorShown = true;
    bool m_cursorConfined = false;
    bool m_mouseCaptured = false;
};

} // namespace plat
