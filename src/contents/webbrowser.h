#pragma once

#include "platform/browsercontrol.h"
#include "ui/manager/webbrowser.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class COleClientSiteEx;

// What a game browser needs from the program around it.
struct SWebBrowserEnv {
    // The page control for a window placed as the record says; null when none can be made.
    std::function<std::unique_ptr<plat::BrowserControl>(const plat::BrowserWindowLayout& window)> makeControl;
    // Shows or hides the system cursor over the game window.
    std::function<void(bool shown)> showSystemCursor;
    // Gives the game window the keyboard back.
    std::function<void()> focusGame;
    // The game screen's size in pixels (the window manager's), in which a child browser is
    // centred.
    int screenWidth = 0;
    int screenHeight = 0;
    // The primary display's size in pixels: a control exactly as wide or as high as the
    // display gets one pixel less in that direction.
    int displayWidth = 0;
    int displayHeight = 0;
};

// The events of a browser's host window.
enum class EBrowserHostEvent {
    Create,
    NcHitTest,
    NcLButtonDown,
    ParentNotify,
    Destroy,
    Size,    // first value the new width, second the height
    Close,
    KeyDown, // first value the virtual key
    Help,
    Command, // first value the command id
};

// The keys of the address box's edit field.
enum class EAddressKeyEvent {
    KeyDown,
    KeyUp,
    Char,
};

// A web page the game shows: a page control hosted as a pop-up or as a child of the code that
// opened it, with an address bar shown on demand. Once a frame it takes in what the control
// reported, follows the control's size, hands the cursor to the system while it is over the
// page, and watches the page address for the result of the social-network sign-in. The window
// manager owns it (keyed by its handle, an opaque number from a counter). While it lives it
// suspends the mouse clip, so the player's saved "MouseExclusive" option is never changed for
// it. It receives the events of its window as the host's window procedure would. Main thread
// only.
class CWebBrowser final : public IWebBrowser, public plat::BrowserWindowEvents {
public:
    static constexpr int kAddressBarHeight = 22;
    // The command the address box sends its host when Enter is pressed.
    static constexpr int kNavigateCommand = 1000;

    CWebBrowser(SWebBrowserEnv env, EBrowserKind kind, std::intptr_t owner);
    ~CWebBrowser() override;
    CWebBrowser(const CWebBrowser&) = delete;
    CWebBrowser& operator=(const CWebBrowser&) = delete;

    // IWebBrowser: Create makes a pop-up or a child as the kind says.
    bool Create(int width, int height) override;
    std::uintptr_t GetHandle() const override { return m_handle; }
    // While the system cursor is over the page.
    bool IsActive() const override { return m_systemCursorShown; }
    std::intptr_t GetOwner() const override { return m_owner; }
    void OnProcess() override;
    void Close() override;
    // Address in the install's ANSI code page; an address with ":3000" arms the page watch
    // with the text in front of it, any other disarms it. The page is shown whatever the
    // control answers.
    bool Navigate(std::string_view address) override;
    void Show(bool shown) override;
    void ShowAddressBar(bool shown) override;
    // The control gets one pixel less in a direction that fills the display, and the address
    // bar's height less when the bar is shown.
    void SetSize(int width, int height) override;

    // A pop-up is a window of its own at the screen's top left; a child sits over the game
    // window, centred in its client area.
    bool CreatePopup(int width, int height);
    bool CreateChild(int width, int height);
    bool IsAddressBarShown() const { return m_addressBarShown; }

    // The address box's text, as the player typed it (at most 511 bytes are navigated to).
    void SetAddressText(std::string_view text) { m_addressText = text; }
    const std::string& AddressText() const { return m_addressText; }
    const std::string& WatchPrefix() const { return m_watchPrefix; }
    COleClientSiteEx* ClientSite() const { return m_site.get(); }

    // The host window's events for the browser of `handle` (found through the window
    // manager; there may be none). True when the event is swallowed.
    static bool OnHostEvent(std::uintptr_t handle, EBrowserHostEvent event, int first = 0, int second = 0);
    // The address box's keys: Enter navigates the current browser to the typed address. True
    // when the key is swallowed.
    static bool OnAddressKey(EAddressKeyEvent event, int key);

    // plat::BrowserWindowEvents: the window's close button, sizing border, hit test and the
    // address box's Enter.
    void OnWindowClosed() override;
    void OnWindowResized(int width, int height) override;
    void OnPointerEntered() override;
    void OnAddressEntered(std::string_view typedUtf8) override;

private:
    bool CreateControl(const plat::BrowserWindowLayout& window);
    bool CreateHosted(const plat::BrowserWindowLayout& window);
    bool AttachSite(int width, int height);
    bool CreateAddressBar(int width, int height);
    void WatchPage();
    void TellSnsWindow(bool connected) const;

    SWebBrowserEnv m_env;
    EBrowserKind m_kind;
    std::unique_ptr<plat::BrowserControl> m_control;
    std::unique_ptr<COleClientSiteEx> m_site;
    std::uintptr_t m_handle = 0;
    bool m_systemCursorShown = false;
    bool m_addressBarShown = false;
    bool m_hasAddressBar = false;
    bool m_advised = false;
    int m_hostWidth = 0;
    int m_hostHeight = 0;
    int m_controlWidth = 0;
    int m_controlHeight = 0;
    bool m_clipSuspended = false;
    std::string m_watchPrefix;
    std::string m_addressText;
    std::intptr_t m_owner = 0;
};
