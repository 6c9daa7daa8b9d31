#include "platform/codepage.h"
#include "platform/imesource.h"
#include "platform/keymap.h"
#include "platform/sdlwindow.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace plat {
namespace {

// How long start-up waits for the input method's daemon to connect and to give an input context.
constexpr std::uint32_t kIbusWaitMs = 1000;

// SDL speaks to an IBus daemon itself when it finds one as its video starts. While the program
// speaks to the daemon (ReachIbus), SDL is shown an address that names nothing then, so its own
// input method stays off and its text input is the window system's plain one: one source of
// compositions, never two. The variable is put back at once; SDL reads it only while its video
// first starts (InitSdlVideo).
class SdlIbusHidden {
public:
    SdlIbusHidden()
        : m_hidden(ReachIbus(kIbusWaitMs))
    {
        if (!m_hidden) {
            return;
        }
        if (const char* address = std::getenv(kVariable)) {
            m_saved = address;
        }
        setenv(kVariable, "unix:path=/dev/null/none", 1);
    }
    ~SdlIbusHidden()
    {
        if (!m_hidden) {
            return;
        }
        if (m_saved) {
            setenv(kVariable, m_saved->c_str(), 1);
        } else {
            unsetenv(kVariable);
        }
    }
    SdlIbusHidden(const SdlIbusHidden&) = delete;
    SdlIbusHidden& operator=(const SdlIbusHidden&) = delete;

private:
    static constexpr const char* kVariable = "IBUS_ADDRESS";
    bool m_hidden;
    std::optional<std::string> m_saved;
};

// Holds the SDL video subsystem for as long as it lives; SDL counts the holders.
class SdlVideo {
public:
    SdlVideo()
    {
        // Long compositions (a sentence of Hangul) arrive whole instead of cut at 32 bytes.
        SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
        // SIGINT and SIGTERM are caught by plat::CatchQuitSignals for every backend.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        m_ready = InitSdlVideo();
        if (!m_ready) {
            std::fprintf(stderr, "video: %s\n", SDL_GetError());
        }
    }
    ~SdlVideo()
    {
        if (m_ready) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    bool IsReady() const { return m_ready; }

private:
    bool m_ready = false;
};

// The largest rectangle of the client's shape that fits the drawable area, centred.
WindowRect LetterboxArea(WindowSize client, int drawableWidth, int drawableHeight)
{
    if (client.width <= 0 || client.height <= 0) {
        return { 0, 0, drawableWidth, drawableHeight };
    }
    const double scale = std::min(
        static_cast<double>(drawableWidth) / client.width, static_cast<double>(drawableHeight) / client.height);
    const int width = static_cast<int>(std::lround(client.width * scale));
    const int height = static_cast<int>(std::lround(client.height * scale));
    return { (drawableWidth - width) / 2, (drawableHeight - height) / 2, width, height };
}

// How many key presses wait in SDL's queue (up to 256: no player types more in one frame).
int CountQueuedKeyPresses()
{
    std::array<SDL_Event, 256> queued;
    return std::max(0, SDL_PeepEvents(queued.data(), int(queued.size()), SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN));
}

// The text SDL typed for a key press: the text input events right behind it in the queue.
std::string TakeTextBehindKey()
{
    std::string typed;
    SDL_Event next;
    while (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 && next.type == SDL_TEXTINPUT
        && SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1) {
        typed += next.text.text;
    }
    return typed;
}

class SdlWindow final : public Window {
public:
    SdlWindow(std::unique_ptr<SdlVideo> video, SDL_Window* window, const WindowOptions& options)
        : Window({ options.width, options.height }, options.fullScreen)
        , m_video(std::move(video))
        , m_window(window)
        , m_windowId(SDL_GetWindowID(window))
    {
        if (ReachIbus(kIbusWaitMs)) {
            if (auto context = CreateIbusContext(kIbusWaitMs)) {
                m_ime = std::make_unique<ImeSource>(
                    std::move(context), [this](const InputEvent& event) { Deliver(event); });
            }
        }
        SDL_StartTextInput();
    }
    ~SdlWindow() override { SDL_DestroyWindow(m_window); }

    SDL_Window* Handle() const { return m_window; }

    WindowRect PresentArea() const override
    {
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(m_window, &width, &height);
        return LetterboxArea(ClientSize(), width, height);
    }
    WindowPoint Position() const override
    {
        WindowPoint point;
        SDL_GetWindowPosition(m_window, &point.x, &point.y);
        return point;
    }
    void Show() override { SDL_ShowWindow(m_window); }
    void Focus() override
    {
        SDL_RaiseWindow(m_window);
        // Raising asks a window manager for the keyboard; without one nobody would give it.
        SDL_SetWindowInputFocus(m_window);
    }
    void Minimize() override { SDL_MinimizeWindow(m_window); }
    void Restore() override { SDL_RestoreWindow(m_window); }
    bool SetIcon(std::span<const std::uint32_t> argb, int width, int height) override
    {
        if (!FitsPixels(argb, width, height)) {
            return false;
        }
        // SDL copies the pixels; the surface only borrows them for the call.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint32_t*>(argb.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) {
            return false;
        }
        SDL_SetWindowIcon(m_window, surface);
        SDL_FreeSurface(surface);
        return true;
    }
    void ShowCursor(bool shown) override { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }
    void ConfineCursor(bool confined) override { SDL_SetWindowMouseGrab(m_window, confined ? SDL_TRUE : SDL_FALSE); }
    void CaptureMouse(bool captured) override { SDL_CaptureMouse(captured ? SDL_TRUE : SDL_FALSE); }

protected:
    void PollInput() override
    {
        if (m_ime) {
            m_ime->Step();
        }
        // While a key waits for the input method, what was typed after it waits in SDL's queue.
        SDL_Event event;
        while (!HasQueuedMessages() && !(m_ime && m_ime->IsWaiting()) && SDL_PollEvent(&event)) {
            Translate(event);
        }
    }
    void OnCompositionEnabled(bool enabled) override
    {
        if (m_ime) {
            m_ime->SetEnabled(enabled);
        }
        if (enabled) {
            // SDL makes text of a key only while its text input is on, when it reads the key
            // from the window system. Keys already read, typed before the game turned
            // composition on (the chat line opened by Enter on a slow frame), bring none.
            if (!SDL_IsTextInputActive()) {
                m_keysWithoutText = CountQueuedKeyPresses();
            }
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
    bool WriteClipboardUtf8(const std::string& utf8) override { return SDL_SetClipboardText(utf8.c_str()) == 0; }
    std::optional<std::string> ReadClipboardUtf8() override
    {
        if (!SDL_HasClipboardText()) {
            return std::nullopt;
        }
        char* text = SDL_GetClipboardText();
        std::string utf8 = text ? text : "";
        SDL_free(text);
        return utf8;
    }

private:
    void Translate(const SDL_Event& event);
    void TranslateWindowEvent(const SDL_WindowEvent& event);
    // Window coordinates (SDL's points) to client coordinates (the game's resolution).
    WindowPoint ToClient(int x, int y) const;
    bool IsOurs(Uint32 windowId) const { return windowId == 0 || windowId == m_windowId; }
    // Hands a key to the input method with the text SDL typed for it (the text input events
    // right behind the key's); false, leaving `typed` as it was, without a connected one.
    bool SubmitToInputMethod(const SDL_KeyboardEvent& event, const InputEvent& input, std::string&& typed);
    void TellInputMethodFocus(bool focused);
    // The client area on the desktop, where the input method's own popups may go.
    void TellInputMethodPlace();

    std::unique_ptr<SdlVideo> m_video;
    SDL_Window* m_window;
    Uint32 m_windowId;
    // The desktop's input method reached directly; null where SDL's own text input serves.
    std::unique_ptr<ImeSource> m_ime;
    // The next key presses in SDL's queue that were read while text input was off.
    int m_keysWithoutText = 0;
};

bool SdlWindow::SubmitToInputMethod(const SDL_KeyboardEvent& event, const InputEvent& input, std::string&& typed)
{
    if (!m_ime || !m_ime->IsConnected()) {
        return false;
    }
    m_ime->SubmitKey(
        input, std::move(typed), ImeKeyOfSdlKey(event.keysym.scancode, event.keysym.sym, event.keysym.mod));
    return true;
}

void SdlWindow::TellInputMethodFocus(bool focused)
{
    if (!m_ime) {
        return;
    }
    m_ime->SetFocus(focused);
    TellInputMethodPlace();
}

void SdlWindow::TellInputMethodPlace()
{
    if (m_ime) {
        const WindowPoint origin = Position();
        m_ime->SetCursorRect(origin.x, origin.y, ClientSize().width, ClientSize().height);
    }
}

void SdlWindow::Translate(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const bool withoutText = event.type == SDL_KEYDOWN && m_keysWithoutText > 0;
        if (withoutText) {
            --m_keysWithoutText;
        }
        if (!IsOurs(event.key.windowID)) {
            return;
        }
        const SDL_Keysym& key = event.key.keysym;
        const int virtualKey = VirtualKeyOfSdlKey(key.scancode, key.sym, (key.mod & KMOD_NUM) != 0);
        if (!IsDeliveredKeyEvent(virtualKey, event.type == SDL_KEYDOWN)) {
            return;
        }
        const bool printable = key.sym >= 0x20 && key.sym < 0x7F;
        InputEvent input = InputEvent::Key(event.type == SDL_KEYDOWN, virtualKey, event.key.repeat != 0,
            printable ? static_cast<char>(key.sym) : '\0');
        input.position = PositionOfSdlKey(key.scancode);
        input.capsLock = (key.mod & KMOD_CAPS) != 0;
        input.withoutText = withoutText;
        // The key's text goes with it: handling the key may turn text input off and on (an
        // edit box setting its text does), and SDL drops the text events it still holds then.
        std::string typed = event.type == SDL_KEYDOWN ? TakeTextBehindKey() : std::string();
        input.altGraph = TypedAltGraphLevel(key.sym, key.mod, typed);
        if (SubmitToInputMethod(event.key, input, std::move(typed))) {
            return;
        }
        Deliver(input);
        if (!typed.empty()) {
            Deliver(InputEvent::Typed(std::move(typed)));
        }
        return;
    }
    case SDL_TEXTINPUT:
        if (IsOurs(event.text.windowID)) {
            Deliver(InputEvent::Typed(event.text.text));
        }
        return;
    case SDL_TEXTEDITING:
        if (IsOurs(event.edit.windowID)) {
            Deliver(InputEvent::Composing(event.edit.text, event.edit.start));
        }
        return;
    case SDL_TEXTEDITING_EXT:
        // The text of this event belongs to the receiver.
        if (IsOurs(event.editExt.windowID) && event.editExt.text) {
            Deliver(InputEvent::Composing(event.editExt.text, event.editExt.start));
        }
        SDL_free(event.editExt.text);
        return;
    case SDL_MOUSEMOTION:
        if (IsOurs(event.motion.windowID)) {
            const WindowPoint at = ToClient(event.motion.x, event.motion.y);
            Deliver(InputEvent::Pointer(InputEvent::Kind::MouseMove, at.x, at.y));
        }
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (!IsOurs(event.button.windowID)) {
            return;
        }
        InputEvent::Button button = InputEvent::Button::Left;
        if (event.button.button == SDL_BUTTON_RIGHT) {
            button = InputEvent::Button::Right;
        } else if (event.button.button == SDL_BUTTON_MIDDLE) {
            button = InputEvent::Button::Middle;
        } else if (event.button.button != SDL_BUTTON_LEFT) {
            return;
        }
        const WindowPoint at = ToClient(event.button.x, event.button.y);
        const auto kind = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
        Deliver(InputEvent::Pointer(kind, at.x, at.y, button));
        return;
    }
    case SDL_MOUSEWHEEL: {
        if (!IsOurs(event.wheel.windowID)) {
            return;
        }
        const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        if (notches != 0) {
            const WindowPoint origin = Position();
            Deliver(InputEvent::WheelTurn(
                notches * WHEEL_DELTA, origin.x + event.wheel.mouseX, origin.y + event.wheel.mouseY));
        }
        return;
    }
    case SDL_WINDOWEVENT:
        if (IsOurs(event.window.windowID)) {
            TranslateWindowEvent(event.window);
        }
        return;
    case SDL_QUIT:
        Deliver(InputEvent::Of(InputEvent::Kind::Quit));
        return;
    default:
        return;
    }
}

void SdlWindow::TranslateWindowEvent(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        Deliver(InputEvent::Of(InputEvent::Kind::FocusGained));
        TellInputMethodFocus(true);
        return;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        TellInputMethodFocus(false);
        Deliver(InputEvent::Of(InputEvent::Kind::FocusLost));
        return;
    case SDL_WINDOWEVENT_MOVED:
        Deliver(InputEvent::Pointer(InputEvent::Kind::Moved, event.data1, event.data2));
        TellInputMethodPlace();
        return;
    case SDL_WINDOWEVENT_EXPOSED:
        Deliver(InputEvent::Of(InputEvent::Kind::Exposed));
        return;
    case SDL_WINDOWEVENT_ENTER:
        Deliver(InputEvent::Of(InputEvent::Kind::PointerEntered));
        return;
    case SDL_WINDOWEVENT_LEAVE:
        Deliver(InputEvent::Of(InputEvent::Kind::PointerLeft));
        return;
    case SDL_WINDOWEVENT_CLOSE:
        Deliver(InputEvent::Of(InputEvent::Kind::CloseRequested));
        return;
    default:
        return;
    }
}

WindowPoint SdlWindow::ToClient(int x, int y) const
{
    int windowWidth = 0;
    int windowHeight = 0;
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GetWindowSize(m_window, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(m_window, &drawableWidth, &drawableHeight);
    const WindowRect area = LetterboxArea(ClientSize(), drawableWidth, drawableHeight);
    if (windowWidth <= 0 || windowHeight <= 0 || area.width <= 0 || area.height <= 0) {
        return { x, y };
    }
    const double pixelX = static_cast<double>(x) * drawableWidth / windowWidth;
    const double pixelY = static_cast<double>(y) * drawableHeight / windowHeight;
    return { static_cast<int>(std::floor((pixelX - area.x) * ClientSize().width / area.width)),
        static_cast<int>(std::floor((pixelY - area.y) * ClientSize().height / area.height)) };
}

} // namespace

bool InitSdlVideo()
{
    // SDL chooses its input method only as its video first starts; a later start only counts,
    // and must not touch the environment while other threads (loaders, IBus's own) may read it.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    const SdlIbusHidden hidden;
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

SDL_Window* SdlWindowOf(Window& window)
{
    auto* sdl = dynamic_cast<SdlWindow*>(&window);
    return sdl ? sdl->Handle() : nullptr;
}

std::unique_ptr<Window> CreateSdlWindow(const WindowOptions& options)
{
    auto video = std::make_unique<SdlVideo>();
    if (!video->IsReady()) {
        return nullptr;
    }
    // The framebuffer of an OpenGL window is chosen when the window is made, so its shape is
    // fixed here: double-buffered colour without depth (the 3-D device renders into its own
    // buffers and presents them), for an OpenGL 3.3 core context.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (options.fullScreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    const std::string title = ToUtf8(options.titleAnsi, kAnsiCodePage);
    SDL_Window* window = SDL_CreateWindow(title.c_str(), options.fullScreen ? 0 : options.x,
        options.fullScreen ? 0 : options.y, options.width, options.height, flags);
    if (!window) {
        std::fprintf(stderr, "video: cannot create the window: %s\n", SDL_GetError());
        return nullptr;
    }
    return std::make_unique<SdlWindow>(std::move(video), window, options);
}

std::optional<WindowSize> SdlDesktopSize()
{
    const SdlVideo video;
    SDL_DisplayMode mode;
    if (!video.IsReady() || SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        return std::nullopt;
    }
    return WindowSize { mode.w, mode.h };
}

} // namespace plat
