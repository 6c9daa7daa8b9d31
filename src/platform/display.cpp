/*
 * Runs the message pump shared by the window backends and picks which backend is made. PeekMessage
 * empties the queue before it asks the backend for more; PollInput answers through Deliver, which
 * translates events into that same queue. Clipboard text is converted here between the input code
 * page and the backend's UTF-8.
 */
#include "platform/display.h"

#include "platform/clipboardtext.h"
#include "platform/headlesswindow.h"
#include "platform/quitsignal.h"
#include "platform/sdlwindow.h"

namespace plat {

Window::Window(WindowSize clientSize, bool fullScreen)
    : m_clientSize(clientSize)
    , m_fullScreen(fullScreen)
{
}

Window::~Window() = default;

bool Window::PeekMessage(WindowMessage& out)
{
    if (TakeQuitSignal()) {
        Deliver(InputEvent::Of(InputEvent::Kind::Quit));
    }
    if (m_queue.empty()) {
        PollInput();
    }
    // Checked again because polling can end without queuing a message.
    if (m_queue.empty()) {
        return false;
    }
    out = std::move(m_queue.front());
    m_queue.pop_front();
    return true;
}

void Window::SetCompositionEnabled(bool enabled)
{
    m_translator.SetCompositionEnabled(enabled, m_queue);
    OnCompositionEnabled(enabled);
}

bool Window::FitsPixels(std::span<const std::uint32_t> pixels, int width, int height)
{
    // Dividing avoids the overflow that width * height could cause: 10 pixels at width 4 hold 2
    // whole rows, so height 2 fits and 3 does not.
    return width > 0 && height > 0
        && pixels.size() / static_cast<std::size_t>(width) >= static_cast<std::size_t>(height);
}

bool Window::SetClipboardText(std::string_view bytes)
{
    return WriteClipboardUtf8(ClipboardFromCodePage(bytes, InputCodePage()));
}

std::optional<std::string> Window::ClipboardText()
{
    auto utf8 = ReadClipboardUtf8();
    if (!utf8) {
        return std::nullopt;
    }
    return ClipboardToCodePage(*utf8, InputCodePage());
}

std::unique_ptr<Window> CreateWindow(WindowBackend backend, const WindowOptions& options)
{
    if (backend == WindowBackend::Headless) {
        return std::make_unique<HeadlessWindow>(options);
    }
    return CreateSdlWindow(options);
}

std::optional<WindowSize> DesktopSize(WindowBackend backend)
{
    if (backend == WindowBackend::Headless) {
        return kHeadlessDesktop;
    }
    return SdlDesktopSize();
}

} // namespace plat
