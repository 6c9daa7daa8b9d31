#pragma once

#include "app/wndproc.h"
#include "appbase/mouse.h"
#include "platform/headlesswindow.h"
#include "platform/inputevent.h"
#include "platform/virtualkey.h"
#include "support/manualclock.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiwindow.h"

#include <cctype>
#include <string>
#include <utility>
#include <vector>

// The player's keys and clicks as the desktop reports them to the headless main window, taken
// as the program's frames take them: the window pump and the window procedure, then the mouse
// service and the program's own window manager. Needs the window manager made first; the
// headless window is the main window while this lives.
class CPumpedInput {
public:
    explicit CPumpedInput(ManualClock& clock)
        : m_clock(clock)
    {
        SetMainWindow(&m_window);
        g_mouse.ResetButtons();
        g_mouse.SetActive(true);
    }
    ~CPumpedInput() { SetMainWindow(nullptr); }
    CPumpedInput(const CPumpedInput&) = delete;
    CPumpedInput& operator=(const CPumpedInput&) = delete;

    plat::HeadlessWindow& Window() { return m_window; }

    // The events, then frames enough for a click's press and release to reach their window.
    void Frames(std::vector<plat::InputEvent> events)
    {
        events.push_back(plat::InputEvent::Of(plat::InputEvent::Kind::FrameEnd));
        m_window.Replay(events);
        for (int frame = 0; frame < 3; ++frame) {
            PumpMainWindow();
            m_clock.AdvanceMs(700);
            g_mouse.Update();
            g_WindowMgr->OnProcess();
        }
    }
    void Press(int virtualKey)
    {
        Frames({ plat::InputEvent::Key(true, virtualKey), plat::InputEvent::Key(false, virtualKey) });
    }
    // Each key's press, the text it typed and its release (letters, digits and "/").
    void Type(const std::string& text)
    {
        std::vector<plat::InputEvent> events;
        for (const char c : text) {
            const int virtualKey = c == '/' ? plat::VK_OEM_2 : std::toupper(static_cast<unsigned char>(c));
            events.push_back(plat::InputEvent::Key(true, virtualKey));
            events.push_back(plat::InputEvent::Typed(std::string(1, c)));
            events.push_back(plat::InputEvent::Key(false, virtualKey));
        }
        Frames(std::move(events));
    }
    // A left click 5 pixels inside the window's top-left corner.
    void Click(const UIWindow& target)
    {
        int x = 0;
        int y = 0;
        target.GetGlobalCoor(x, y);
        x += 5;
        y += 5;
        using K = plat::InputEvent::Kind;
        Frames({ plat::InputEvent::Pointer(K::MouseMove, x, y), plat::InputEvent::Pointer(K::ButtonDown, x, y),
            plat::InputEvent::Pointer(K::ButtonUp, x, y) });
    }

private:
    ManualClock& m_clock;
    plat::HeadlessWindow m_window { plat::WindowOptions {} };
};
