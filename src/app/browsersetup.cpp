#include "app/browsersetup.h"

#include "app/wndproc.h"
#include "contents/webbrowser.h"
#include "platform/codepage.h"
#include "platform/display.h"
#include "platform/pagecontrol.h"
#include "platform/shell.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/uicolours.h"

#include <cstdio>
#include <optional>

namespace {

constexpr std::string_view kRefusedAddressLine = "A game browser opens only http and https addresses.";

std::unique_ptr<plat::PageControlFactory> s_pageControls;
bool s_noPageControls = false;

// Made with the first browser, so the game's start pays nothing for it; null where there are
// no game browsers, which is said once.
plat::PageControlFactory* PageControls()
{
    if (s_pageControls || s_noPageControls) {
        return s_pageControls.get();
    }
    plat::Window* window = MainWindow();
    plat::GameWindowInfo game;
    if (window && plat::IsBrowserAvailable()) {
        game = plat::DescribeGameWindow(*window);
    }
    const std::filesystem::path program = plat::BrowserProgramPath();
    if (game.x11Window == 0 || program.empty()) {
        std::fprintf(stderr, "quenmark: no game browsers here (%s); web pages open in the desktop browser\n",
            game.x11Window == 0 ? "no X window" : "no quenmark-browser beside the program");
        s_noPageControls = true;
        return nullptr;
    }
    s_pageControls = std::make_unique<plat::PageControlFactory>(program, std::move(game));
    return s_pageControls.get();
}

} // namespace

std::unique_ptr<IWebBrowser> MakeGameBrowser(EBrowserKind kind, std::intptr_t owner, int, int)
{
    SWebBrowserEnv env;
    env.makeControl = [](const plat::BrowserWindowLayout& window) -> std::unique_ptr<plat::BrowserControl> {
        plat::PageControlFactory* pages = PageControls();
        return pages ? pages->Make(window) : nullptr;
    };
    env.showSystemCursor = [](bool shown) {
        if (plat::Window* window = MainWindow()) {
            window->ShowCursor(shown);
        }
    };
    env.focusGame = [] {
        if (plat::Window* window = MainWindow()) {
            window->Focus();
        }
    };
    if (g_WindowMgr) {
        env.screenWidth = g_WindowMgr->GetScreenWidth();
        env.screenHeight = g_WindowMgr->GetScreenHeight();
    }
    // Game browsers show only over the game's window on the display; a window smaller than
    // the display keeps its full size.
    const std::optional<plat::WindowSize> display
        = PageControls() ? plat::DesktopSize(plat::WindowBackend::Sdl) : std::nullopt;
    env.displayWidth = display ? display->width : env.screenWidth;
    env.displayHeight = display ? display->height : env.screenHeight;
    return std::make_unique<CWebBrowser>(std::move(env), kind, owner);
}

void NavigateGameBrowser(std::string_view address)
{
    if (!g_WindowMgr) {
        return;
    }
    // Before anything opens: the shared browser shows itself, and an empty one left over the
    // game would take the game's input while it is active.
    const std::string page = plat::PageAddress(plat::ToUtf8(address, plat::kAnsiCodePage));
    if (page.empty()) {
        g_WindowMgr->SendMsg(1, kRefusedAddressLine, kRed, 0, 0);
        return;
    }
    if (!PageControls()) {
        plat::OpenUrlUtf8(page);
        return;
    }
    if (IWebBrowser* browser = g_WindowMgr->OpenMainBrowser(g_WindowMgr->GetScreenWidth(), g_WindowMgr->GetScreenHeight())) {
        browser->Navigate(address);
    }
}

void ToggleGameBrowserAddressBar()
{
    if (!g_WindowMgr) {
        return;
    }
    if (auto* browser = dynamic_cast<CWebBrowser*>(g_WindowMgr->GetCurrentBrowser())) {
        browser->ShowAddressBar(!browser->IsAddressBarShown());
    }
}

void StopGameBrowsers()
{
    s_pageControls.reset();
}
