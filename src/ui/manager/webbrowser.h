#pragma once

#include <cstdint>
#include <string_view>

// What the window manager asks of an embedded browser: the browser object of the web services
// implements it and is made through the manager's makeBrowser hook. The manager keys its
// browsers by the opaque handle the browser gives. Main thread only.
class IWebBrowser {
public:
    virtual ~IWebBrowser() = default;

    // Creates the browser's view with the size; false when it cannot be made (the browser then
    // has no handle and is never entered in the manager's map).
    virtual bool Create(int width, int height) = 0;
    virtual std::uintptr_t GetHandle() const = 0;
    // While set, the mouse counts as being over the interface.
    virtual bool IsActive() const = 0;
    // The value the code that opened the browser gave it.
    virtual std::intptr_t GetOwner() const = 0;
    // The per-frame service; it may ask the manager to close this browser or the others.
    virtual void OnProcess() = 0;
    virtual void Close() = 0;
    // Shows the page at the address (install ANSI code page); false when it cannot be shown.
    virtual bool Navigate(std::string_view address) = 0;
    virtual void Show(bool shown) = 0;
    virtual void ShowAddressBar(bool shown) = 0;
    virtual void SetSize(int width, int height) = 0;
};

// How a browser is placed: a top-level pop-up, or a framed child centred in the main window
// that belongs to the code that opened it (its owner value).
enum class EBrowserKind {
    Popup,
    Child,
};

// The owner value of the child browser registered for the main window.
inline constexpr std::intptr_t kMainWindowBrowserOwner = 1;
