#pragma once

#include "platform/browserprotocol.h"

#include <cstdint>
#include <functional>
#include <string>

struct _GtkWidget;
struct _WebKitWebContext;

// The browser program's side of one game browser: a window holding the address bar (hidden
// until the game asks for it) above a WebKit page view. The game places, sizes, shows and
// navigates it; the page reports the addresses it shows and the player's doings. As the
// game's host would, it shows no context menu, no script dialog and no file chooser, grants no
// permission, downloads nothing, opens no window of its own (a page's request for one goes to
// the game) and leaves no address but http and https. Owned by the program's server; GTK's
// main thread only.
namespace plat {

class BrowserPage {
public:
    using Reporter = std::function<void(const BrowserMessage& report)>;

    // Makes the window from the game's Create request, hidden. `aboveWindow` is the game's X
    // window, which it stays above (0: none).
    BrowserPage(const BrowserMessage& create, _WebKitWebContext* context, std::uint32_t aboveWindow, Reporter report);
    ~BrowserPage();
    BrowserPage(const BrowserPage&) = delete;
    BrowserPage& operator=(const BrowserPage&) = delete;

    // Carries out one of the game's requests for this page (not Create or Destroy).
    void Handle(const BrowserMessage& request);

    // The signal handlers' way back in.
    void OnCommitted();
    void OnNewWindow(const char* uri);
    void OnCloseAsked();
    void OnConfigured(int width, int height);
    void OnPointer(bool entered);
    void OnPointerMoved();
    void OnAddressActivated();

private:
    void Report(BrowserMessageKind kind, std::int32_t first = 0, std::int32_t second = 0, std::string text = {});
    void FitWindow();

    std::uint32_t m_page;
    Reporter m_report;
    _GtkWidget* m_window = nullptr;
    _GtkWidget* m_address = nullptr;
    _GtkWidget* m_view = nullptr;
    std::uint32_t m_aboveWindow;
    std::int32_t m_navigation = 0;
    int m_width = 0;
    int m_height = 0;
    int m_top = 0;
    // The window size this page last asked for; other sizes are the player's doing.
    int m_windowWidth = 0;
    int m_windowHeight = 0;
    // Moves are reported as the pointer being over the page, at most this often (a mouse moves
    // hundreds of times a second).
    static constexpr std::int64_t kMoveReportEveryUs = 100'000;
    std::int64_t m_lastMoveReport = -kMoveReportEveryUs;
};

} // namespace plat
