#pragma once

#include "platform/inputevent.h"
#include "platform/messagetranslator.h"
#include "platform/windowmessage.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The main window and its input: the program has one top-level window, created at start-up
// and destroyed at shut-down, and reads its input once per frame through a pump that never
// blocks. Input arrives as the window messages of windowmessage.h.
namespace plat {

// Chosen at run time: the SDL window, or a headless one that replays scripted input (tests,
// and runs without a display).
enum class WindowBackend { Sdl, Headless };

struct WindowSize {
    int width = 0;
    int height = 0;
};

struct WindowPoint {
    int x = 0;
    int y = 0;
};

struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct WindowOptions {
    // The title in the install's ANSI code page.
    std::string titleAnsi;
    // In a window: where the client area's top-left goes on the desktop.
    int x = 0;
    int y = 0;
    // The client size: the game's resolution, in full screen too.
    int width = 640;
    int height = 480;
    // Full screen covers the desktop in its own mode; the client is scaled into it, keeping
    // its shape (see PresentArea).
    bool fullScreen = false;
};

// The main window. Owned by the process entry (destroying it destroys the window); used on the
// main thread only. SDL windows are made for OpenGL, so the 3-D device can draw into them
// (sdlwindow.h).
class Window {
public:
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Takes the next message, first fetching the window system's pending input when none is
    // queued. False when there is no message; never waits.
    bool PeekMessage(WindowMessage& out);

    // Queues an input event as if the window system had sent it: it becomes window messages
    // at once, behind those already queued. Scripted runs (the end-to-end test) drive the
    // program through this.
    void Inject(const InputEvent& event) { Deliver(event); }

    // Whether a key or mouse button (by virtual key, modifiers and Tab included) is held now,
    // as far as the pump has read the input.
    bool IsKeyHeld(int virtualKey) const { return m_translator.IsKeyHeld(virtualKey); }

    // The code page of typed text, compositions and the clipboard: the language object's
    // current one. 0 = the install's ANSI code page.
    void SetInputCodePage(int codePage) { m_translator.SetInputCodePage(codePage); }
    int InputCodePage() const { return m_translator.InputCodePage(); }

    // Off for password fields: the input method is switched off, so nothing typed appears in
    // any pre-edit window, and keys give their layout's plain characters. On by default.
    void SetCompositionEnabled(bool enabled);
    bool IsCompositionEnabled() const { return m_translator.IsCompositionEnabled(); }

    // Puts code-page text on the clipboard; false when the clipboard refused it.
    bool SetClipboardText(std::string_view bytes);
    // The clipboard's text in the input code page with CR LF line ends; nothing when the
    // clipboard holds no text.
    std::optional<std::string> ClipboardText();

    // The game's resolution: mouse positions are in this space.
    WindowSize ClientSize() const { return m_clientSize; }
    bool IsFullScreen() const { return m_fullScreen; }
    // Where the client is drawn inside the window's drawable area, in drawable pixels: all of
    // it in a window, a centred rectangle of the client's shape in full screen.
    virtual WindowRect PresentArea() const = 0;
    // The client area's top-left on the desktop.
    virtual WindowPoint Position() const = 0;

    virtual void Show() = 0;
    // Brings the window to the front and gives it the keyboard.
    virtual void Focus() = 0;
    virtual void Minimize() = 0;
    virtual void Restore() = 0;
    // 32-bit pixels 0xAARRGGBB, rows top down; false when the sizes do not match the pixels.
    virtual bool SetIcon(std::span<const std::uint32_t> argb, int width, int height) = 0;
    // The system pointer over the window (the game draws its own).
    virtual void ShowCursor(bool shown) = 0;
    // Keeps the pointer inside the window.
    virtual void ConfineCursor(bool confined) = 0;
    // Keeps reporting the mouse while a button is held outside the window.
    virtual void CaptureMouse(bool captured) = 0;

protected:
    Window(WindowSize clientSize, bool fullScreen);

    // Hands pending input to Deliver until a message is queued or no input is left.
    virtual void PollInput() = 0;
    virtual void OnCompositionEnabled(bool enabled) = 0;
    virtual bool WriteClipboardUtf8(const std::string& utf8) = 0;
    virtual std::optional<std::string> ReadClipboardUtf8() = 0;

    // True when `pixels` holds width x height of them.
    static bool FitsPixels(std::span<const std::uint32_t> pixels, int width, int height);
    void Deliver(const InputEvent& event) { m_translator.Translate(event, m_queue); }
    bool HasQueuedMessages() const { return !m_queue.empty(); }

private:
    MessageTranslator m_translator;
    std::deque<WindowMessage> m_queue;
    WindowSize m_clientSize;
    bool m_fullScreen;
};

// Makes and returns the window, hidden until Show. Null when it cannot be made (no display,
// no OpenGL); the reason is written to stderr.
std::unique_ptr<Window> CreateWindow(WindowBackend backend, const WindowOptions& options);

// The desktop's size in its current mode; headless: kHeadlessDesktop. Nothing when the
// display cannot be reached.
std::optional<WindowSize> DesktopSize(WindowBackend backend);

inline constexpr WindowSize kHeadlessDesktop { 1024, 768 };

} // namespace plat
