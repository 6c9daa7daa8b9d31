/*
 * Runs a web page control inside the game and ties its window events, cursor and address bar to
 * the window manager. Create makes the control, gives the browser its handle and attaches the
 * site; Navigate then loads a page and may arm the sign-in watch. OnProcess is the per-frame step
 * that services the control, swaps cursors and runs the watch. Window events go through the static
 * OnHostEvent, which finds the browser again by its handle.
 */
#include "contents/webbrowser.h"

#include "appbase/mouse.h"
#include "appbase/mouseclip.h"
#include "contents/browserhostobjects.h"
#include "gamedata/msgstringtable.h"
#include "platform/browserprotocol.h"
#include "platform/codepage.h"
#include "platform/virtualkey.h"
#include "resource/debugoutput.h"
#include "state/clientstate.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/uicolours.h"
#include "ui/window/uiwindow.h"
#include "windows/windowlinks.h"

#include <utility>

namespace {

constexpr int kSnsWindowId = 282;
constexpr int kSnsServerFailedMsg = 3233;
constexpr std::size_t kMaxTypedAddressBytes = 511;
// Function keys have consecutive codes, so F1 plus 10 is F11: 0x70 + 10 = 0x7A.
constexpr int kVkF11 = plat::VK_F1 + 10;
// The web service answers the sign-in on its own port; the part in front of it is its address.
constexpr std::string_view kSnsServicePort = ":3000";
// The social network's own sign-in page, passed through on the way to a result page.
constexpr std::string_view kSnsAuthenticatePage = "/oauth/authenticate";

// Raised before each use, so the first handle is 1 and 0 stays free to mean no browser window.
std::uintptr_t s_nextHandle = 0;

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

} // namespace

CWebBrowser::CWebBrowser(SWebBrowserEnv env, EBrowserKind kind, std::intptr_t owner)
    : m_env(std::move(env))
    , m_kind(kind)
    , m_owner(owner)
{
    WriteDebugOutput("CWebBrowser() ");
    if (g_clientState.m_bMouseExclusive != 0) {
        SuspendMouseClip();
        g_mouse.SetX(g_mouse.GetX());
        g_mouse.SetY(g_mouse.GetY());
        // Remembered so that the destructor resumes only a clip this browser suspended, even if
        // the option changes in between.
        m_clipSuspended = true;
    }
}

CWebBrowser::~CWebBrowser()
{
    WriteDebugOutput("~CWebBrowser() ");
    if (m_clipSuspended) {
        ResumeMouseClip();
    }
    if (m_systemCursorShown) {
        if (m_env.showSystemCursor) {
            m_env.showSystemCursor(false);
        }
        g_mouse.ResetButtons();
        m_systemCursorShown = false;
    }
    // The control was given plain pointers to the site and to this object, so both are withdrawn
    // before the site is destroyed and the control is stopped.
    if (m_control && m_advised) {
        m_control->Advise(nullptr);
        m_control->AdviseWindow(nullptr);
    }
    m_site.reset();
    if (m_control) {
        m_control->Stop();
        m_control->Quit();
    }
    // The window is gone with the control: the keyboard goes back to the game.
    if (m_handle != 0 && m_env.focusGame) {
        m_env.focusGame();
    }
}

bool CWebBrowser::Create(int width, int height)
{
    return m_kind == EBrowserKind::Popup ? CreatePopup(width, height) : CreateChild(width, height);
}

bool CWebBrowser::CreateControl(const plat::BrowserWindowLayout& window)
{
    m_control = m_env.makeControl ? m_env.makeControl(window) : nullptr;
    if (!m_control) {
        WriteDebugOutput("error : MakeWebBrowserInterface_InProc FAILED ");
    }
    return m_control != nullptr;
}

bool CWebBrowser::CreatePopup(int width, int height)
{
    return CreateHosted({ width, height, false, {} });
}

bool CWebBrowser::CreateChild(int width, int height)
{
    // Half the screen minus half the window centres it: an 800 x 600 child on a 1024 x 768 screen
    // sits at 512 - 400 = 112 and 384 - 300 = 84. A child larger than the screen gets a negative
    // position.
    return CreateHosted(
        { width, height, true, { m_env.screenWidth / 2 - width / 2, m_env.screenHeight / 2 - height / 2 } });
}

// A pop-up and a child differ only in their window's place; the control's program makes the
// window itself.
bool CWebBrowser::CreateHosted(const plat::BrowserWindowLayout& window)
{
    if (!CreateControl(window)) {
        return false;
    }
    // The handle is given out only once a control exists, and before AttachSite, which passes it
    // to the site. A browser whose control failed keeps handle 0, and its destructor leaves the
    // keyboard focus alone.
    m_handle = ++s_nextHandle;
    m_hostWidth = window.width;
    m_hostHeight = window.height;
    return AttachSite(window.width, window.height) && CreateAddressBar(window.width, kAddressBarHeight);
}

bool CWebBrowser::AttachSite(int width, int height)
{
    m_site = std::make_unique<COleClientSiteEx>(m_handle, m_control.get());
    SetSize(width, height);
    m_control->Advise(m_site.get());
    m_control->AdviseWindow(this);
    m_advised = true;
    return true;
}

bool CWebBrowser::CreateAddressBar(int, int)
{
    // The bar exists from creation and stays hidden until asked for.
    m_hasAddressBar = true;
    return true;
}

bool CWebBrowser::Navigate(std::string_view address)
{
    if (!m_control) {
        return false;
    }
    // The old watch is dropped first, so only the newest address counts. For "host:3000/login" the
    // prefix becomes "host"; WatchPage adds the port again.
    m_watchPrefix.clear();
    if (const auto port = address.find(kSnsServicePort); port != std::string_view::npos) {
        m_watchPrefix = address.substr(0, port);
    }
    const bool navigated = m_control->Navigate(plat::ToUtf8(address, plat::kAnsiCodePage));
    Show(true);
    if (m_hasAddressBar) {
        m_addressText = address;
    }
    if (!navigated) {
        WriteDebugOutput("failed : Navigate() ");
    }
    return navigated;
}

void CWebBrowser::Show(bool shown)
{
    if (m_control) {
        m_control->SetVisible(shown);
    }
}

void CWebBrowser::SetSize(int width, int height)
{
    if (!m_control) {
        return;
    }
    const int controlWidth = width == m_env.displayWidth ? width - 1 : width;
    const int fullHeight = height == m_env.displayHeight ? height - 1 : height;
    // With a 1920 x 1080 display, a full-size host gives a control 1919 wide and 1079 high; a
    // shown bar then takes 22 and the gap off the height.
    const int bar = m_addressBarShown && m_hasAddressBar ? kAddressBarHeight + plat::kBrowserAddressGap : 0;
    m_controlWidth = controlWidth;
    m_controlHeight = fullHeight - bar;
    m_control->SetSize(m_controlWidth, m_controlHeight);
}

void CWebBrowser::ShowAddressBar(bool shown)
{
    if (!m_control) {
        return;
    }
    m_addressBarShown = shown;
    if (!m_hasAddressBar) {
        return;
    }
    // The control is hidden while it moves and changes size, and ends up visible even if it was
    // hidden before. The shown flag must already be set here, because SetSize reads it to reserve
    // the bar's height.
    m_control->SetVisible(false);
    m_control->SetTop(shown ? kAddressBarHeight + plat::kBrowserAddressGap : 0);
    SetSize(m_hostWidth, m_hostHeight);
    m_control->SetVisible(true);
}

void CWebBrowser::Close()
{
    Show(false);
}

void CWebBrowser::OnProcess()
{
    if (m_control) {
        // Runs before the visibility test, so a hidden control is serviced too.
        m_control->Service();
    }
    if (!m_control || !m_control->IsVisible()) {
        return;
    }
    const auto [width, height] = m_control->GetSize();
    if (width != m_controlWidth || height != m_controlHeight) {
        SetSize(m_controlWidth, m_controlHeight);
    }
    // Both branches act only when the cursor crosses the page's edge. The flag keeps the buttons
    // from being reset and the system cursor from being switched again on each frame in between.
    if (!m_control->IsCursorOverPage()) {
        if (m_systemCursorShown) {
            if (m_env.showSystemCursor) {
                m_env.showSystemCursor(false);
            }
            g_mouse.ResetButtons();
            m_systemCursorShown = false;
        }
    } else if (!m_systemCursorShown) {
        // The game draws and hits nothing while its mouse sits off the screen.
        g_mouse.SetX(-100);
        g_mouse.SetY(-100);
        g_mouse.ResetButtons();
        if (m_env.showSystemCursor) {
            m_env.showSystemCursor(true);
        }
        m_systemCursorShown = true;
    }
    if (!m_watchPrefix.empty()) {
        WatchPage();
    }
}

void CWebBrowser::WatchPage()
{
    const std::string location = plat::FromUtf8(m_control->LocationUtf8(), plat::kAnsiCodePage);
    // The result is recognised by text found anywhere in the page address: a prefix of "host"
    // looks for "host:3000/success" or "host:3000/fail".
    const std::string success = m_watchPrefix + std::string(kSnsServicePort) + "/success";
    const std::string fail = m_watchPrefix + std::string(kSnsServicePort) + "/fail";
    if (!g_WindowMgr) {
        return;
    }
    // The removal takes effect in the manager's next frame, never under this call.
    if (Contains(location, success)) {
        g_WindowMgr->RequestBrowserClose(m_handle);
        g_clientState.m_login.socialNetworkFlag = 1;
        TellSnsWindow(true);
    } else if (Contains(location, fail)) {
        g_WindowMgr->ShowModelessMsgBox("sns auth failed", 0, false, 0, "message", 280, 120, nullptr);
        g_WindowMgr->RequestBrowserClose(m_handle);
        g_clientState.m_login.socialNetworkFlag = 0;
        // An empty address or the network's own sign-in page means the player is still on the way,
        // so the watch goes on. Any other page counts as a server failure: it closes the browser
        // but leaves the login's flag and the connect window as they were.
        TellSnsWindow(false);
    } else if (!location.empty() && !Contains(location, kSnsAuthenticatePage)) {
        g_WindowMgr->SendMsg(1, GetMsgString(kSnsServerFailedMsg), kRed, 0, 0);
        g_WindowMgr->RequestBrowserClose(m_handle);
    }
}

void CWebBrowser::TellSnsWindow(bool connected) const
{
    // The cast gives null when no such window is found, and then nobody is told.
    if (auto* window = dynamic_cast<ISnsConnectWindow*>(g_WindowMgr->GetWindow(kSnsWindowId))) {
        window->SetConnectCheck(connected);
    }
}

bool CWebBrowser::OnHostEvent(std::uintptr_t handle, EBrowserHostEvent event, int first, int second)
{
    if (!g_WindowMgr) {
        return false;
    }
    // The lookup is made anew for each event and may give null, so the cases below test the
    // pointer before using it.
    auto* browser = dynamic_cast<CWebBrowser*>(g_WindowMgr->GetBrowser(handle));
    switch (event) {
    case EBrowserHostEvent::Create:
    case EBrowserHostEvent::NcHitTest:
    case EBrowserHostEvent::NcLButtonDown:
    case EBrowserHostEvent::ParentNotify:
        // These events mark the browser as the current one, which is where OnAddressKey sends
        // Enter. An unknown handle clears the mark with 0.
        g_WindowMgr->SetCurrentBrowser(browser ? handle : 0);
        return false;
    case EBrowserHostEvent::Size:
        if (browser) {
            // The host's size is kept apart from the control's, because ShowAddressBar computes
            // the control's size from it again.
            browser->m_hostWidth = first;
            browser->m_hostHeight = second;
            browser->SetSize(first, second);
        }
        return false;
    case EBrowserHostEvent::Close:
        // The manager defers the free while the browser's own step runs.
        g_WindowMgr->RemoveBrowserWnd(handle);
        return false;
    case EBrowserHostEvent::KeyDown:
        return first == plat::VK_F1 || first == kVkF11;
    case EBrowserHostEvent::Help:
        return true;
    case EBrowserHostEvent::Command:
        if (browser && first == kNavigateCommand) {
            // Navigate assigns the address text while its argument is still in use, so it gets a
            // separate copy, cut to the limit.
            const std::string typed = browser->m_addressText.substr(0, kMaxTypedAddressBytes);
            browser->Navigate(typed);
        }
        return false;
    case EBrowserHostEvent::Destroy:
        return false;
    }
    return false;
}

void CWebBrowser::OnWindowClosed()
{
    OnHostEvent(m_handle, EBrowserHostEvent::Close);
}

void CWebBrowser::OnWindowResized(int width, int height)
{
    OnHostEvent(m_handle, EBrowserHostEvent::Size, width, height);
}

void CWebBrowser::OnPointerEntered()
{
    OnHostEvent(m_handle, EBrowserHostEvent::NcHitTest);
}

// The address box's Enter goes to the browser whose window it is in, as a typed address.
void CWebBrowser::OnAddressEntered(std::string_view typedUtf8)
{
    // The order matters: the text is stored first, then the hit test makes this browser current,
    // and only then does Enter navigate the current browser to its stored text.
    m_addressText = plat::FromUtf8(typedUtf8, plat::kAnsiCodePage);
    OnHostEvent(m_handle, EBrowserHostEvent::NcHitTest);
    OnAddressKey(EAddressKeyEvent::KeyDown, plat::VK_RETURN);
}

bool CWebBrowser::OnAddressKey(EAddressKeyEvent event, int key)
{
    if (key != plat::VK_RETURN) {
        return false;
    }
    // Only the press navigates, so one Enter loads the page once; its release and character events
    // are swallowed as well.
    if (event == EAddressKeyEvent::KeyDown) {
        if (g_WindowMgr) {
            if (auto* current = g_WindowMgr->GetCurrentBrowser()) {
                OnHostEvent(current->GetHandle(), EBrowserHostEvent::Command, kNavigateCommand);
            }
        }
    }
    return true;
}
