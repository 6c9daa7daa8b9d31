#pragma once

#include <string>
#include <string_view>
#include <utility>

// The web-page control that a game browser hosts. This system has no page control to embed,
// so the control in use hands each address to the user's own browser; the game browser's page
// watch, sizes and cursor hand-over run against whatever the control reports. Main thread only.
namespace plat {

// What a control tells its host.
class BrowserEvents {
public:
    virtual ~BrowserEvents() = default;
    // A page asks for a new window at the address (UTF-8). Setting `cancel` keeps the control
    // from opening a window of its own.
    virtual void OnNewWindow(std::string_view urlUtf8, bool& cancel) = 0;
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
};

// The production control: every address goes to the user's browser through OpenUrlUtf8 (http
// and https only, one argument of an argument vector, nothing while headless). It never knows
// the page's location and is never visible, so a game browser over it has nothing to watch.
class ExternalBrowserControl final : public BrowserControl {
public:
    bool Navigate(std::string_view urlUtf8) override;
    std::string LocationUtf8() const override { return {}; }
    bool IsVisible() const override { return false; }
    void SetVisible(bool) override {}
    std::pair<int, int> GetSize() const override { return m_size; }
    void SetSize(int width, int height) override { m_size = {width, height}; }
    void SetTop(int) override {}
    bool IsCursorOverPage() const override { return false; }
    void Stop() override {}
    void Quit() override {}
    void Advise(BrowserEvents*) override {}

private:
    std::pair<int, int> m_size {0, 0};
};

} // namespace plat
