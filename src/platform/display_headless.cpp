/*
 * Plays a script of input events through the shared pump, with window state held in plain members.
 * Replay and Activate append to the script; PollInput takes from its front until a message is
 * queued, a frame end is met or nothing is left.
 */
#include "platform/headlesswindow.h"

namespace plat {

HeadlessWindow::HeadlessWindow(const WindowOptions& options)
    : Window({ options.width, options.height }, options.fullScreen)
    , m_position { options.fullScreen ? 0 : options.x, options.fullScreen ? 0 : options.y }
{
}

void HeadlessWindow::Replay(std::span<const InputEvent> events)
{
    m_script.insert(m_script.end(), events.begin(), events.end());
}

WindowRect HeadlessWindow::PresentArea() const
{
    return { 0, 0, ClientSize().width, ClientSize().height };
}

void HeadlessWindow::Show()
{
    m_visible = true;
    Activate();
}

void HeadlessWindow::Focus()
{
    Activate();
}

void HeadlessWindow::Activate()
{
    if (!m_focused) {
        m_focused = true;
        // Goes behind events already in the script, while m_focused is set at once, so a second
        // Show or Focus adds no second event.
        m_script.push_back(InputEvent::Of(InputEvent::Kind::FocusGained));
    }
}

bool HeadlessWindow::SetIcon(std::span<const std::uint32_t> argb, int width, int height)
{
    if (!FitsPixels(argb, width, height)) {
        return false;
    }
    m_iconSize = { width, height };
    return true;
}

void HeadlessWindow::PollInput()
{
    while (!HasQueuedMessages() && !m_script.empty()) {
        InputEvent event = std::move(m_script.front());
        m_script.pop_front();
        // The marker is used up here, and later events wait for the next poll.
        if (event.kind == InputEvent::Kind::FrameEnd) {
            return;
        }
        // Lets a later Focus queue FocusGained again.
        if (event.kind == InputEvent::Kind::FocusLost) {
            m_focused = false;
        }
        Deliver(event);
    }
}

bool HeadlessWindow::WriteClipboardUtf8(const std::string& utf8)
{
    m_clipboardUtf8 = utf8;
    return true;
}

} // namespace plat
