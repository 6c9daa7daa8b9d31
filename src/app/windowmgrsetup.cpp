#include "app/windowmgrsetup.h"

#include "app/wndproc.h"
#include "appbase/language.h"
#include "appmode/modewindowlink.h"
#include "net/qenconnection.h"
#include "net/network.h"
#include "state/clientstatehooks.h"
#include "ui/uirendertargetwnd.h"
#include "ui/uiroundboxtooltipwnd.h"
#include "ui/uiviewcamerainfownd.h"
#include "ui/uiwindowmgr.h"
#include "ui/windowmgrinput.h"

#include <memory>

namespace {

std::unique_ptr<CModeWindowLink> g_modeWindowLink;
std::unique_ptr<CWindowMgrInput> g_windowMgrInput;

// The window classes by window id. Every library that builds a window class adds its
// registration here; an id without one makes no window.
void RegisterWindowClasses(UIWindowMgr& windows)
{
    windows.RegisterWindowClass(
        UIRenderTargetWnd::kWindowId, { [](int) -> UIWindow* { return new UIRenderTargetWnd(); } });
    windows.RegisterWindowClass(
        UIRoundBoxTooltipWnd::kWindowId, { [](int) -> UIWindow* { return new UIRoundBoxTooltipWnd(); } });
    windows.RegisterWindowClass(
        UIViewCameraInfoWnd::kWindowId, { [](int) -> UIWindow* { return new UIViewCameraInfoWnd(); } });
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
    SWindowMgrHooks hooks = g_WindowMgr->Hooks();
    hooks.isKeyHeld = [](int virtualKey) { return g_Language && g_Language->IsKeyHeld(virtualKey); };
    hooks.disconnect = [] { InstanceCQenConnection().Disconnect(); };
    g_WindowMgr->SetHooks(std::move(hooks));
    g_windowMgrInput = std::make_unique<CWindowMgrInput>(*g_WindowMgr);
    SetWindowInput(g_windowMgrInput.get());
    SClientStateHooks stateHooks = ClientStateHooks();
    stateHooks.setChatText = [](std::string_view text) { g_WindowMgr->SetChatText(text); };
    stateHooks.makeWindow = [](int windowId) { g_WindowMgr->MakeWindow(windowId); };
    stateHooks.deleteWindow = [](int windowId) { g_WindowMgr->DeleteWindow(windowId); };
    stateHooks.sendWindowMgrTextMsg
        = [](int message, std::string_view text) { g_WindowMgr->SendMsg(message, text, 0, 0, 0); };
    SetClientStateHooks(stateHooks);
    return true;
}

void DestroyWindowMgr()
{
    SClientStateHooks stateHooks = ClientStateHooks();
    stateHooks.setChatText = nullptr;
    stateHooks.makeWindow = nullptr;
    stateHooks.deleteWindow = nullptr;
    stateHooks.sendWindowMgrTextMsg = nullptr;
    SetClientStateHooks(stateHooks);
    SetWindowInput(nullptr);
    g_windowMgrInput.reset();
    g_modeWindowLink.reset();
    UIWindowMgr::DestroyInstance();
}
