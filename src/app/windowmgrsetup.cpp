#include "app/windowmgrsetup.h"

#include "appmode/modewindowlink.h"
#include "state/clientstatehooks.h"
#include "ui/uirendertargetwnd.h"
#include "ui/uiwindowmgr.h"
#include "windows/uiloginotpwnd.h"
#include "windows/uiloginwnd.h"
#include "windows/uimakecharwnd.h"
#include "windows/uinoticewnd.h"
#include "windows/uiselectserverwnd.h"

#include <memory>

namespace {

std::unique_ptr<CModeWindowLink> g_modeWindowLink;

// The window classes by window id. Every library that builds a window class adds its
// registration here; an id without one makes no window.
void RegisterWindowClasses(UIWindowMgr& windows)
{
    windows.RegisterWindowClass(
        UIRenderTargetWnd::kWindowId, { [](int) -> UIWindow* { return new UIRenderTargetWnd(); } });
    windows.RegisterWindowClass(UILoginWnd::kWindowId, { [](int) -> UIWindow* { return new UILoginWnd(); } });
    windows.RegisterWindowClass(UILoginOTPWnd::kWindowId, { [](int) -> UIWindow* { return new UILoginOTPWnd(); } });
    windows.RegisterWindowClass(
        UISelectServerWnd::kWindowId, { [](int) -> UIWindow* { return new UISelectServerWnd(); } });
    windows.RegisterWindowClass(UIMakeCharWnd::kWindowId, { [](int) -> UIWindow* { return new UIMakeCharWnd(); } });
    windows.RegisterWindowClass(UINoticeWnd::kWindowId, { [](int) -> UIWindow* { return new UINoticeWnd(); } });
}

} // namespace

bool CreateWindowMgr()
{
    if (!UIWindowMgr::CreateInstance()) {
        return false;
    }
    SetUIHost(g_WindowMgr);
    RegisterWindowClasses(*g_WindowMgr);
    g_modeWindowLink = std::make_unique<CModeWindowLink>(*g_WindowMgr);
    g_modeWindowLink->Install();
    SClientStateHooks stateHooks = ClientStateHooks();
    stateHooks.setChatText = [](std::string_view text) { g_WindowMgr->SetChatText(text); };
    stateHooks.makeWindow = [](int windowId) { g_WindowMgr->MakeWindow(windowId); };
    stateHooks.deleteWindow = [](int windowId) { g_WindowMgr->DeleteWindow(windowId); };
    SetClientStateHooks(stateHooks);
    return true;
}

void DestroyWindowMgr()
{
    SClientStateHooks stateHooks = ClientStateHooks();
    stateHooks.setChatText = nullptr;
    stateHooks.makeWindow = nullptr;
    stateHooks.deleteWindow = nullptr;
    SetClientStateHooks(stateHooks);
    g_modeWindowLink.reset();
    UIWindowMgr::DestroyInstance();
}
