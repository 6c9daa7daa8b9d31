/*
 * Answers the page control's questions about its host and turns a page's request for a new window
 * into a game browser. COleClientSiteEx creates the companions and hands out the matching one in
 * QueryInterface; each companion keeps a reference back to the site for the host window, the
 * control and further queries. A new-window event enters at OnNewWindow, passes through the
 * dispatch object's Invoke and ends at the window manager.
 */
#include "contents/browserhostobjects.h"

#include "platform/codepage.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/webbrowser.h"

namespace {

// A page's new window is this share of the game screen in each direction.
constexpr double kNewWindowScreenShare = 0.7;

} // namespace

// Forwarded to the site, so asking any companion gives the same object as asking the site itself.
EHostResult CHostCompanion::QueryInterface(EHostInterface which, CHostObject*& object)
{
    return m_site.QueryInterface(which, object);
}

EHostResult CIOleInPlaceFrameEx::GetWindow(std::uintptr_t& window) const
{
    window = m_site.HostWindow();
    return EHostResult::Ok;
}

CIOleInPlaceSiteEx::CIOleInPlaceSiteEx(COleClientSiteEx& site)
    : CHostCompanion(site)
    , m_frame(site)
{
}

EHostResult CIOleInPlaceSiteEx::GetWindow(std::uintptr_t& window) const
{
    window = m_site.HostWindow();
    return EHostResult::Ok;
}

EHostResult CIOleInPlaceSiteEx::GetWindowContext(
    CIOleInPlaceFrameEx*& frame, CHostObject*& document, SInPlaceFrameInfo& info)
{
    frame = &m_frame;
    document = nullptr;
    info.isMdiApp = false;
    info.frameWindow = m_site.HostWindow();
    info.accelerators = 0;
    info.acceleratorCount = 0;
    return EHostResult::Ok;
}

EHostResult CIOleInPlaceSiteEx::OnPosRectChange(const SHostRect& rect)
{
    // The site may have been built without a control. Only the size is used: a rectangle from (10,
    // 20) to (650, 500) gives 640 by 480, and its position is dropped.
    if (plat::BrowserControl* control = m_site.Control()) {
        control->SetSize(rect.right - rect.left, rect.bottom - rect.top);
    }
    return EHostResult::Ok;
}

EHostResult CIDocHostUIHandlerEx::GetHostInfo(SHostInfo& info)
{
    info.size = 20;
    info.flags = SHostInfo::kNo3dBorder;
    info.doubleClick = SHostInfo::kDoubleClickDefault;
    return EHostResult::Ok;
}

// Clears the out pointer besides answering False, so a caller that ignores the result finds null
// and not a stale value. TranslateUrl and FilterDataObject follow the same rule.
EHostResult CIDocHostUIHandlerEx::GetExternal(CHostObject*& external)
{
    external = nullptr;
    return EHostResult::False;
}

EHostResult CIDocHostUIHandlerEx::TranslateUrl(std::string*& translated)
{
    translated = nullptr;
    return EHostResult::False;
}

EHostResult CIDocHostUIHandlerEx::FilterDataObject(CHostObject*& filtered)
{
    filtered = nullptr;
    return EHostResult::False;
}

EHostResult CIDispatchEx::Invoke(int dispatchId, SDispatchParams& params)
{
    if (dispatchId != kDispidNewWindow3) {
        return EHostResult::Ok;
    }
    // Set before the window manager is looked at, so the control's own window is cancelled even
    // when no game browser can be opened.
    if (params.cancel) {
        *params.cancel = true;
    }
    if (!g_WindowMgr) {
        return EHostResult::Ok;
    }
    // The cast cuts off the fraction: a 1024 by 768 screen gives 716.8 by 537.6, hence a browser
    // of 716 by 537.
    const int width = static_cast<int>(g_WindowMgr->GetScreenWidth() * kNewWindowScreenShare);
    const int height = static_cast<int>(g_WindowMgr->GetScreenHeight() * kNewWindowScreenShare);
    // The manager refuses a sixth browser with its own chat line.
    if (IWebBrowser* browser = g_WindowMgr->OpenBrowser(width, height)) {
        // The event carries the address as UTF-8, while Navigate is given it in the ANSI code
        // page.
        browser->Navigate(plat::FromUtf8(params.urlUtf8, plat::kAnsiCodePage));
    }
    return EHostResult::Ok;
}

EHostResult CCmdTargetEx::Exec(EHostCommandGroup group, int commandId)
{
    if (group != EHostCommandGroup::DocHostCommandHandler) {
        return EHostResult::UnknownGroup;
    }
    if (commandId == kHostCmdShowScriptError || commandId == kHostCmdShowMessage) {
        return EHostResult::Ok;
    }
    return EHostResult::NotSupported;
}

// The companions receive *this while the site is still under construction, so their constructors
// may only store the reference, not call through it.
COleClientSiteEx::COleClientSiteEx(std::uintptr_t hostWindow, plat::BrowserControl* control)
    : m_hostWindow(hostWindow)
    , m_control(control)
    , m_inPlaceSite(std::make_unique<CIOleInPlaceSiteEx>(*this))
    , m_docHost(std::make_unique<CIDocHostUIHandlerEx>(*this))
    , m_dispatch(std::make_unique<CIDispatchEx>(*this))
    , m_commandTarget(std::make_unique<CCmdTargetEx>(*this))
{
}

// The members go in reverse order: the command target, the dispatch object, the document-host
// handler, then the in-place site with its frame.
COleClientSiteEx::~COleClientSiteEx() = default;

EHostResult COleClientSiteEx::QueryInterface(EHostInterface which, CHostObject*& object)
{
    switch (which) {
    case EHostInterface::Unknown:
    case EHostInterface::OleClientSite:
        object = this;
        return EHostResult::Ok;
    case EHostInterface::OleInPlaceSite:
        object = m_inPlaceSite.get();
        return EHostResult::Ok;
    case EHostInterface::DocHostUIHandler:
        object = m_docHost.get();
        return EHostResult::Ok;
    case EHostInterface::Dispatch:
        object = m_dispatch.get();
        return EHostResult::Ok;
    case EHostInterface::OleCommandTarget:
        object = m_commandTarget.get();
        return EHostResult::Ok;
    // The in-place frame and the plain window interface end here: the frame is handed out by
    // GetWindowContext instead.
    default:
        object = nullptr;
        return EHostResult::NoInterface;
    }
}

EHostResult COleClientSiteEx::GetContainer(CHostObject*& container)
{
    container = nullptr;
    return EHostResult::NoInterface;
}

void COleClientSiteEx::OnNewWindow(std::string_view urlUtf8, bool& cancel)
{
    // The address is copied into the parameters, but `cancel` points at the caller's own flag, so
    // Invoke's answer reaches the control. The parameters must not outlive this call.
    SDispatchParams params { std::string(urlUtf8), &cancel };
    m_dispatch->Invoke(kDispidNewWindow3, params);
}
