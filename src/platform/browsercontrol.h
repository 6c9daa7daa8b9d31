#pragma once

#include "platform/display.h"

#include <string>
#include <string_view>
#include <utility>

// The web-page control that a game browser hosts (pagecontrol.h has the one this system
// uses). Main thread only.
namespace plat {

// Where a game browser's window goes.
struct BrowserWindowLayout {
    int width = 0;
    int height = 0;
    // False: a window of its own at the screen's top left. True: over the game window, at
    // `offset` from its client area's top left, following it when it moves.
    bool overGame = false;
    WindowPoint offset;
};

// What a control tells the page's host.
class BrowserEvents {
public:
    virtual ~BrowserEvents() = default;
    // A page asks for a new window at the address (UTF-8). Setting `cancel` keeps the control
    // from opening a window of its own.
    virtual void OnNewWindow(std::string_view urlUtf8, bool& cancel) = 0;
};

// What a control tells the host of the window it shows the page in.
class BrowserWindowEvents {
public:
    virtual ~BrowserWindowEvents() = default;
    // The player closed the window.
    virtual void OnWindowClosed() = 0;
    // The player gave the window this size, the address bar included.
    virtual void OnWindowResized(int width, int height) = 0;
    // The pointer came over the window.
    virtual void OnPointerEntered() = 0;
    // The player pressed Enter in the address bar, which holds `typedUtf8`.
    virtual void OnAddressEntered(std::string_view typedUtf8) = 0;
};

class BrowserControl {
public:
    virtual ~BrowserControl() = default;

    // Starts loading the address (UTF-8); false when the control refused it.
    virtual bool Navigate(std::string_view urlUtf8) = 0;
    // The address the control shows now (UTF-8); empty when it is not known.
    virtual std::string LocationUtf8() const = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    // Width and height in pixels.
    virtual std::pair<int, int> GetSize() const = 0;
    virtual void SetSize(int width, int height) = 0;
    // The page's top edge inside its host, in pixels.
    virtual void SetTop(int top) = 0;
    // True while the system cursor is over the page or its frame rather than the game.
    virtual bool IsCursorOverPage() const = 0;
    virtual void Stop() = 0;
    virtual void Quit() = 0;
    // The host that receives the control's events; nullptr stops them. Not owned.
    virtual void Advise(BrowserEvents* events) = 0;
    // The host of the page's window; nullptr stops its events. Not owned.
    virtual void AdviseWindow(BrowserWindowEvents* events) = 0;
    // Takes in what the control reported since the last call and hands it to the hosts and to
    // the getters above. Once a frame; never waits.
    virtual void Service() = 0;
};

} // namespace plat
