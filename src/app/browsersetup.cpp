#include "app/browsersetup.h"

#include "app/wndproc.h"
#include "contents/webbrowser.h"
#include "platform/browsercontrol.h"
#include "platform/display.h"
#include "ui/manager/uiwindowmgr.h"

std::unique_ptr<IWebBrowser> MakeGameBrowser(EBrowserKind kind, std::intptr_t owner, int, int)
{
    SWebBrowserEnv env;
    env.makeControl = [] { return std::make_unique<plat::ExternalBrowserControl>(); };
    env.showSystemCursor = [](bool shown) {
        if (plat::Window* window = MainWindow()) {
            window->ShowCursor(shown);
        }
    };
    if (g_WindowMgr) {
        env.screenWidth = g_WindowMgr->GetScreenWidth();
        env.screenHeight = g_WindowMgr->GetScreenHeight();
    }
    return std::make_unique<CWebBrowser>(std::move(env), kind, owner);
}

void NavigateGameBrowser(std::string_view address)
{
    if (!g_WindowMgr) {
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
