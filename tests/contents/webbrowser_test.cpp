// The game browser over a scripted page control: navigation and the page watch of the
// social-network sign-in, sizes and the address bar, the cursor hand-over and the mouse clip,
// the host window's events, and the host objects that answer the control.
#include "contents/webbrowser.h"

#include "appbase/mouse.h"
#include "appbase/mouseclip.h"
#include "contents/browserhostobjects.h"
#include "gamedata/msgstringtable.h"
#include "platform/virtualkey.h"
#include "state/clientstate.h"
#include "support/fakebrowsercontrol.h"
#include "support/fakebrowserscript.h"
#include "support/numberedmsgtable.h"
#include "support/tempinstallroot.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowclass.h"
#include "ui/window/uiwindow.h"
#include "windows/windowlinks.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr int kChatLineMsg = 37;

struct SChatLine {
    std::string text;
    std::uint32_t color;
    bool operator==(const SChatLine&) const = default;
};
std::vector<SChatLine> s_chatLines;
std::vector<bool> s_connectChecks;

class RecordingChatWindow : public UIWindow {
public:
    std::intptr_t SendMsg(UIWindow*, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t,
        std::intptr_t) override
    {
        if (message == kChatLineMsg) {
            s_chatLines.push_back({ reinterpret_cast<const char*>(value1), static_cast<std::uint32_t>(value2) });
        }
        return 0;
    }
};

class RecordingSnsWindow : public UIWindow, public ISnsConnectWindow {
public:
    void SetConnectCheck(bool connected) override { s_connectChecks.push_back(connected); }
};

class WebBrowserTest : public ::testing::Test {
protected:
    WebBrowserTest()
    {
        s_chatLines.clear();
        s_connectChecks.clear();
        LoadNumberedMsgTable(root);
        g_WindowMgr = &mgr;
        mgr.SetScreenSize(kScreenWidth, kScreenHeight);
        mgr.RegisterWindowClass(1, { [](int) -> UIWindow* { return new RecordingChatWindow; } });
        mgr.RegisterWindowClass(282, { [](int) -> UIWindow* { return new RecordingSnsWindow; } });
        mgr.MakeWindow(1);
        SWindowMgrHooks hooks;
        hooks.makeBrowser = [this](EBrowserKind kind, std::intptr_t owner, int, int) {
            return std::make_unique<CWebBrowser>(Env(), kind, owner);
        };
        mgr.SetHooks(hooks);
        g_clientState.m_login.socialNetworkFlag = 0;
    }
    ~WebBrowserTest() override
    {
        mgr.CloseAllBrowsers();
        mgr.SetHooks({});
        g_WindowMgr = nullptr;
        g_clientState.m_bMouseExclusive = 0;
        g_clientState.m_login.socialNetworkFlag = 0;
    }

    SWebBrowserEnv Env()
    {
        SWebBrowserEnv env;
        env.makeControl = [this](const plat::BrowserWindowLayout& window) {
            auto control = std::make_unique<FakeBrowserControl>();
            controls.push_back(control.get());
            windows.push_back(window);
            return control;
        };
        env.focusGame = [this] { ++gameFocused; };
        env.showSystemCursor = [this](bool shown) { cursorShows.push_back(shown); };
        env.screenWidth = kScreenWidth;
        env.screenHeight = kScreenHeight;
        env.displayWidth = display.first;
        env.displayHeight = display.second;
        return env;
    }
    CWebBrowser* Open(int width = 400, int height = 300)
    {
        return dynamic_cast<CWebBrowser*>(mgr.OpenBrowser(width, height));
    }
    // The browsers' controls are pages of the factory's program.
    void UsePages(plat::PageControlFactory& pages)
    {
        SWindowMgrHooks hooks;
        hooks.makeBrowser = [this, &pages](EBrowserKind kind, std::intptr_t owner, int, int) {
            SWebBrowserEnv env = Env();
            env.makeControl = [&pages](const plat::BrowserWindowLayout& window) { return pages.Make(window); };
            return std::make_unique<CWebBrowser>(std::move(env), kind, owner);
        };
        mgr.SetHooks(hooks);
    }
    // Frames until `done` holds, for a browser program that answers in its own time; false
    // after ten seconds.
    bool FramesUntil(const std::function<bool()>& done)
    {
        for (int frame = 0; frame < 10000; ++frame) {
            Frame();
            if (done()) {
                return true;
            }
            usleep(1000);
        }
        return false;
    }
    // One frame of the manager's browser step: queued closes first, then each browser's step.
    void Frame()
    {
        mgr.OnProcess(SMouseFrame {});
        mgr.ProcessWindows();
    }

    TempInstallRoot root;
    UIWindowMgr mgr;
    std::vector<FakeBrowserControl*> controls;
    std::vector<plat::BrowserWindowLayout> windows;
    std::vector<bool> cursorShows;
    int gameFocused = 0;
    // A full-screen game by default: the display is the game screen.
    std::pair<int, int> display { kScreenWidth, kScreenHeight };
};

TEST_F(WebBrowserTest, NavigationArmsTheWatchAndHandsTheControlUtf8)
{
    CWebBrowser* browser = Open();
    ASSERT_NE(browser, nullptr);
    FakeBrowserControl& control = *controls.back();
    EXPECT_FALSE(control.visible);

    EXPECT_TRUE(browser->Navigate("https://web.example.com:3000/auth?AID=1&AuthToken=t"));
    EXPECT_EQ(browser->WatchPrefix(), "https://web.example.com");
    EXPECT_TRUE(control.visible);
    EXPECT_EQ(browser->AddressText(), "https://web.example.com:3000/auth?AID=1&AuthToken=t");

    // The install's code page (1252 here) becomes UTF-8 for the control.
    EXPECT_TRUE(browser->Navigate("http://a.example/caf\xE9"));
    EXPECT_EQ(control.navigated.back(), "http://a.example/caf\xC3\xA9");
    EXPECT_TRUE(browser->WatchPrefix().empty());

    // A refused address still shows the page.
    control.navigateAnswer = false;
    control.visible = false;
    EXPECT_FALSE(browser->Navigate("javascript:x"));
    EXPECT_TRUE(control.visible);
}

TEST_F(WebBrowserTest, PageWatchTable)
{
    const std::string prefix = "https://web.example.com";
    struct Case {
        const char* what;
        std::string location;
        bool visible;
        int flagBefore;
        int flagAfter;
        std::vector<bool> checks;
        std::vector<SChatLine> lines;
        bool closed;
        bool box;
    };
    const Case cases[] = {
        { "success", prefix + ":3000/success?x=1", true, 0, 1, { true }, {}, true, false },
        { "fail", prefix + ":3000/fail", true, 1, 0, { false }, {}, true, true },
        { "other page", "https://elsewhere.example/x", true, 1, 1, {}, { { GetMsgString(3233), 0x0000FF } }, true, false },
        { "sign-in page", "https://api.sns.example/oauth/authenticate?t=1", true, 0, 0, {}, {}, false, false },
        { "empty", "", true, 0, 0, {}, {}, false, false },
        { "hidden", prefix + ":3000/success", false, 0, 0, {}, {}, false, false },
    };
    mgr.MakeWindow(282);
    for (const Case& c : cases) {
        s_chatLines.clear();
        s_connectChecks.clear();
        g_clientState.m_login.socialNetworkFlag = static_cast<std::uint8_t>(c.flagBefore);
        CWebBrowser* browser = Open();
        ASSERT_NE(browser, nullptr) << c.what;
        const std::uintptr_t handle = browser->GetHandle();
        browser->Navigate(prefix + ":3000/auth");
        FakeBrowserControl& control = *controls.back();
        control.location = c.location;
        control.visible = c.visible;
        const int boxesBefore = mgr.GetModelessBoxCount();
        Frame();
        // Still there after its own step: the close waits for the next frame.
        EXPECT_EQ(mgr.GetBrowser(handle), browser) << c.what;
        EXPECT_EQ(g_clientState.m_login.socialNetworkFlag, c.flagAfter) << c.what;
        EXPECT_EQ(s_connectChecks, c.checks) << c.what;
        EXPECT_EQ(s_chatLines, c.lines) << c.what;
        EXPECT_EQ(mgr.GetModelessBoxCount() - boxesBefore, c.box ? 1 : 0) << c.what;
        Frame();
        EXPECT_EQ(mgr.GetBrowser(handle) == nullptr, c.closed) << c.what;
        mgr.CloseAllBrowsers();
    }
}

TEST_F(WebBrowserTest, SizesAndAddressBar)
{
    CWebBrowser* browser = Open(kScreenWidth, 300);
    ASSERT_NE(browser, nullptr);
    FakeBrowserControl& control = *controls.back();
    EXPECT_EQ(control.size, std::make_pair(kScreenWidth - 1, 300));
    browser->SetSize(500, kScreenHeight);
    EXPECT_EQ(control.size, std::make_pair(500, kScreenHeight - 1));
    browser->SetSize(kScreenWidth, kScreenHeight);
    EXPECT_EQ(control.size, std::make_pair(kScreenWidth - 1, kScreenHeight - 1));

    // The host is 800 x 300; the bar takes its height and four pixels more from the page.
    browser->ShowAddressBar(true);
    EXPECT_EQ(control.top, 26);
    EXPECT_EQ(control.size, std::make_pair(kScreenWidth - 1, 300 - 26));
    EXPECT_TRUE(control.visible);
    browser->ShowAddressBar(false);
    EXPECT_EQ(control.top, 0);
    EXPECT_EQ(control.size, std::make_pair(kScreenWidth - 1, 300));

    // A control that changes its own size is put back each frame.
    control.visible = true;
    control.size = { 10, 10 };
    Frame();
    EXPECT_EQ(control.size, std::make_pair(kScreenWidth - 1, 300));

    // The host window's size event sizes the page.
    EXPECT_FALSE(CWebBrowser::OnHostEvent(browser->GetHandle(), EBrowserHostEvent::Size, 640, 480));
    EXPECT_EQ(control.size, std::make_pair(640, 480));
}

// In a window smaller than the display, a page of the game screen's size keeps every pixel;
// only one as large as the display gives one up.
TEST_F(WebBrowserTest, TheLostPixelFollowsTheDisplayNotTheGameScreen)
{
    display = { 1280, 1024 };
    ASSERT_NE(Open(kScreenWidth, kScreenHeight), nullptr);
    EXPECT_EQ(controls.back()->size, std::make_pair(kScreenWidth, kScreenHeight));
    CWebBrowser* large = Open(1280, 1024);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(controls.back()->size, std::make_pair(1279, 1023));
}

TEST_F(WebBrowserTest, HostEventsAndTheAddressBox)
{
    CWebBrowser* browser = Open();
    ASSERT_NE(browser, nullptr);
    const std::uintptr_t handle = browser->GetHandle();
    FakeBrowserControl& control = *controls.back();

    EXPECT_TRUE(CWebBrowser::OnHostEvent(handle, EBrowserHostEvent::KeyDown, plat::VK_F1));
    EXPECT_TRUE(CWebBrowser::OnHostEvent(handle, EBrowserHostEvent::KeyDown, plat::VK_F1 + 10));
    EXPECT_TRUE(CWebBrowser::OnHostEvent(handle, EBrowserHostEvent::Help));
    EXPECT_FALSE(CWebBrowser::OnHostEvent(handle, EBrowserHostEvent::KeyDown, 'A'));

    // Enter in the address box navigates the current browser and is not passed on.
    EXPECT_EQ(mgr.GetCurrentBrowser(), nullptr);
    CWebBrowser::OnHostEvent(handle, EBrowserHostEvent::NcHitTest);
    EXPECT_EQ(mgr.GetCurrentBrowser(), browser);
    browser->SetAddressText("http://typed.example/");
    EXPECT_TRUE(CWebBrowser::OnAddressKey(EAddressKeyEvent::KeyDown, plat::VK_RETURN));
    EXPECT_EQ(control.navigated, (std::vector<std::string> { "http://typed.example/" }));
    EXPECT_TRUE(CWebBrowser::OnAddressKey(EAddressKeyEvent::Char, plat::VK_RETURN));
    EXPECT_TRUE(CWebBrowser::OnAddressKey(EAddressKeyEvent::KeyUp, plat::VK_RETURN));
    EXPECT_FALSE(CWebBrowser::OnAddressKey(EAddressKeyEvent::KeyDown, 'A'));

    // The close button removes it and the current browser with it.
    int quits = 0;
    control.quitsSeen = &quits;
    CWebBrowser::OnHostEvent(handle, EBrowserHostEvent::Close);
    EXPECT_EQ(mgr.GetBrowser(handle), nullptr);
    EXPECT_EQ(mgr.GetCurrentBrowser(), nullptr);
    EXPECT_EQ(quits, 1);
}

// The page's window tells its browser what the host window's procedure heard: the player's
// close, size and Enter in the address box, and the pointer's coming, which makes it the
// current browser. The control is served every frame, also while hidden.
TEST_F(WebBrowserTest, WindowEventsReachTheBrowserAsItsHostsWould)
{
    CWebBrowser* browser = Open();
    ASSERT_NE(browser, nullptr);
    const std::uintptr_t handle = browser->GetHandle();
    FakeBrowserControl& control = *controls.back();
    ASSERT_EQ(control.windowEvents, browser);
    Frame();
    EXPECT_EQ(control.services, 1) << "hidden, yet served";

    control.windowEvents->OnPointerEntered();
    EXPECT_EQ(mgr.GetCurrentBrowser(), browser);
    control.windowEvents->OnWindowResized(640, 480);
    EXPECT_EQ(control.size, std::make_pair(640, 480));
    // What the player typed is UTF-8; the browser navigates in the install's code page.
    mgr.SetCurrentBrowser(0);
    control.windowEvents->OnAddressEntered("http://typed.example/caf\xC3\xA9");
    EXPECT_EQ(browser->AddressText(), "http://typed.example/caf\xE9");
    EXPECT_EQ(control.navigated, (std::vector<std::string> { "http://typed.example/caf\xC3\xA9" }));
    EXPECT_EQ(mgr.GetCurrentBrowser(), browser);

    int quits = 0;
    control.quitsSeen = &quits;
    control.windowEvents->OnWindowClosed();
    EXPECT_EQ(mgr.GetBrowser(handle), nullptr);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(gameFocused, 1) << "the keyboard goes back to the game";
}

// A pop-up is a window of its own; a child sits over the game window, centred in it.
TEST_F(WebBrowserTest, ChildrenAreCentredOverTheGameWindow)
{
    CWebBrowser popup(Env(), EBrowserKind::Popup, 0);
    ASSERT_TRUE(popup.Create(400, 300));
    CWebBrowser child(Env(), EBrowserKind::Child, kMainWindowBrowserOwner);
    ASSERT_TRUE(child.Create(620, 500));
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_FALSE(windows[0].overGame);
    EXPECT_EQ(std::make_pair(windows[0].width, windows[0].height), std::make_pair(400, 300));
    EXPECT_TRUE(windows[1].overGame);
    EXPECT_EQ(std::make_pair(windows[1].offset.x, windows[1].offset.y), std::make_pair(90, 50));

    // Without a control there is no browser, and no window to give the keyboard back from.
    SWebBrowserEnv none = Env();
    none.makeControl = [](const plat::BrowserWindowLayout&) { return std::unique_ptr<plat::BrowserControl>(); };
    {
        CWebBrowser failed(none, EBrowserKind::Popup, 0);
        EXPECT_FALSE(failed.Create(400, 300));
        EXPECT_FALSE(failed.Navigate("http://a.example/"));
    }
    EXPECT_EQ(gameFocused, 0);
}

TEST_F(WebBrowserTest, CloseFromInsideItsOwnStepIsDeferred)
{
    CWebBrowser* browser = Open();
    ASSERT_NE(browser, nullptr);
    const std::uintptr_t handle = browser->GetHandle();
    FakeBrowserControl& control = *controls.back();
    control.visible = true;
    control.cursorOverPage = true;
    // The host's close arrives while the browser's own step runs; the step goes on (ASan).
    control.duringGetSize = [handle] { CWebBrowser::OnHostEvent(handle, EBrowserHostEvent::Close); };
    Frame();
    EXPECT_EQ(mgr.GetBrowser(handle), nullptr);
    EXPECT_EQ(cursorShows, (std::vector<bool> { true, false }));
}

TEST_F(WebBrowserTest, CursorHandOverAndTheMouseClip)
{
    g_clientState.m_bMouseExclusive = 1;
    g_mouse.SetX(50);
    g_mouse.SetY(60);
    CWebBrowser* browser = Open();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(IsMouseClipSuspended());
    FakeBrowserControl& control = *controls.back();
    control.visible = true;

    control.cursorOverPage = true;
    Frame();
    Frame();
    EXPECT_EQ(g_mouse.GetX(), -100);
    EXPECT_EQ(g_mouse.GetY(), -100);
    EXPECT_TRUE(browser->IsActive());
    EXPECT_TRUE(mgr.IsBrowserActive());
    control.cursorOverPage = false;
    Frame();
    Frame();
    EXPECT_EQ(cursorShows, (std::vector<bool> { true, false }));
    EXPECT_FALSE(browser->IsActive());

    mgr.RemoveBrowserWnd(browser->GetHandle());
    EXPECT_FALSE(IsMouseClipSuspended());
    EXPECT_EQ(g_clientState.m_bMouseExclusive, 1);
}

TEST_F(WebBrowserTest, WithoutTheOptionTheClipIsLeftAlone)
{
    g_clientState.m_bMouseExclusive = 0;
    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(IsMouseClipSuspended());
}

TEST_F(WebBrowserTest, HostObjectsAnswerAsOneObject)
{
    CWebBrowser* browser = Open();
    ASSERT_NE(browser, nullptr);
    COleClientSiteEx& site = *browser->ClientSite();
    CHostObject* const objects[] = { &site, &site.InPlaceSite(), &site.InPlaceSite().Frame(), &site.DocHostHandler(),
        &site.Dispatch(), &site.CommandTarget() };
    struct Answer {
        EHostInterface which;
        CHostObject* object;
    };
    const Answer answers[] = {
        { EHostInterface::Unknown, &site },
        { EHostInterface::OleClientSite, &site },
        { EHostInterface::OleInPlaceSite, &site.InPlaceSite() },
        { EHostInterface::DocHostUIHandler, &site.DocHostHandler() },
        { EHostInterface::Dispatch, &site.Dispatch() },
        { EHostInterface::OleCommandTarget, &site.CommandTarget() },
        { EHostInterface::OleInPlaceFrame, nullptr },
        { EHostInterface::OleWindow, nullptr },
    };
    for (CHostObject* asked : objects) {
        for (const Answer& answer : answers) {
            CHostObject* got = asked;
            const EHostResult result = asked->QueryInterface(answer.which, got);
            EXPECT_EQ(got, answer.object);
            EXPECT_EQ(result, answer.object ? EHostResult::Ok : EHostResult::NoInterface);
        }
        EXPECT_EQ(asked->AddRef(), 1u);
        EXPECT_EQ(asked->Release(), 1u);
    }

    struct ExecCase {
        EHostCommandGroup group;
        int id;
        EHostResult result;
    };
    const ExecCase execs[] = {
        { EHostCommandGroup::None, 40, EHostResult::UnknownGroup },
        { EHostCommandGroup::DocHostCommandHandler, 40, EHostResult::Ok },
        { EHostCommandGroup::DocHostCommandHandler, 41, EHostResult::Ok },
        { EHostCommandGroup::DocHostCommandHandler, 42, EHostResult::NotSupported },
        { EHostCommandGroup::Other, 40, EHostResult::UnknownGroup },
    };
    for (const ExecCase& c : execs) {
        EXPECT_EQ(site.CommandTarget().Exec(c.group, c.id), c.result) << c.id;
    }

    SHostInfo info;
    EXPECT_EQ(site.DocHostHandler().GetHostInfo(info), EHostResult::Ok);
    EXPECT_EQ(info.flags, SHostInfo::kNo3dBorder);
    EXPECT_EQ(info.doubleClick, SHostInfo::kDoubleClickDefault);
    EXPECT_EQ(site.DocHostHandler().ShowContextMenu(), EHostResult::Ok);
    CHostObject* external = &site;
    EXPECT_EQ(site.DocHostHandler().GetExternal(external), EHostResult::False);
    EXPECT_EQ(external, nullptr);
    CHostObject* container = &site;
    EXPECT_EQ(site.GetContainer(container), EHostResult::NoInterface);
    EXPECT_EQ(container, nullptr);

    CIOleInPlaceFrameEx* frame = nullptr;
    CHostObject* document = &site;
    SInPlaceFrameInfo frameInfo;
    EXPECT_EQ(site.InPlaceSite().GetWindowContext(frame, document, frameInfo), EHostResult::Ok);
    EXPECT_EQ(frame, &site.InPlaceSite().Frame());
    EXPECT_EQ(document, nullptr);
    EXPECT_FALSE(frameInfo.isMdiApp);
    EXPECT_EQ(frameInfo.frameWindow, browser->GetHandle());
    EXPECT_EQ(frameInfo.acceleratorCount, 0);
    std::uintptr_t window = 0;
    EXPECT_EQ(site.InPlaceSite().Frame().GetWindow(window), EHostResult::Ok);
    EXPECT_EQ(window, browser->GetHandle());
}

TEST_F(WebBrowserTest, NewWindowRequestsOpenGameBrowsersUpToTheLimit)
{
    CWebBrowser* first = Open();
    ASSERT_NE(first, nullptr);
    FakeBrowserControl& page = *controls.back();

    // The new window is 0.7 of the 800 x 600 screen, navigated to the address in the ANSI page.
    EXPECT_TRUE(page.RaiseNewWindow("http://b.example/caf\xC3\xA9"));
    ASSERT_EQ(controls.size(), 2u);
    EXPECT_EQ(controls[1]->size, std::make_pair(560, 420));
    EXPECT_EQ(controls[1]->navigated, (std::vector<std::string> { "http://b.example/caf\xC3\xA9" }));
    EXPECT_EQ(mgr.BrowserCount(), 2u);

    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(page.RaiseNewWindow("http://c.example/"));
    }
    ASSERT_EQ(mgr.BrowserCount(), 5u);
    s_chatLines.clear();
    const std::size_t made = controls.size();
    EXPECT_TRUE(page.RaiseNewWindow("http://d.example/"));
    EXPECT_EQ(controls.size(), made);
    EXPECT_EQ(mgr.BrowserCount(), 5u);
    ASSERT_EQ(s_chatLines.size(), 1u);
    EXPECT_EQ(s_chatLines[0].text, GetMsgString(1578));
}

// Over the real page control, every game browser is a page of one browser program: a page's
// requests for new windows open browsers of 70 % of the screen until there are five, and the
// sixth is refused with the window manager's chat line.
TEST_F(WebBrowserTest, FiveBrowsersShareOneProgramAndASixthIsRefused)
{
    ScopedFakeBrowserScript script("on navigate newwindow 0 0 http://next.example/\n");
    const auto factory = script.Factory();
    UsePages(*factory);
    CWebBrowser* first = Open();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->Navigate("http://first.example/"));
    ASSERT_TRUE(FramesUntil([] { return !s_chatLines.empty(); }));
    EXPECT_EQ(mgr.BrowserCount(), 5u);
    ASSERT_EQ(s_chatLines.size(), 1u);
    EXPECT_EQ(s_chatLines[0].text, GetMsgString(1578));

    std::vector<std::string> creates;
    for (const std::string& request : script.Requests()) {
        if (request.starts_with("create")) {
            creates.push_back(request);
        }
    }
    const std::vector<std::string> expected { "create 1 0 0 400 300 Quenmark", "create 2 0 0 560 420 Quenmark",
        "create 3 0 0 560 420 Quenmark", "create 4 0 0 560 420 Quenmark", "create 5 0 0 560 420 Quenmark" };
    EXPECT_EQ(creates, expected);
    EXPECT_EQ(script.Programs().size(), 1u);
    mgr.CloseAllBrowsers();
}

// A browser program that dies takes its windows with it: the game browsers over it close (the
// keyboard back to the game), and the next browser starts a program again.
TEST_F(WebBrowserTest, BrowsersCloseWithTheirDeadProgramAndTheNextStartsAnother)
{
    ScopedFakeBrowserScript script("exit-after 2\n");
    const auto factory = script.Factory();
    UsePages(*factory);
    ASSERT_NE(Open(), nullptr);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(FramesUntil([this] { return mgr.BrowserCount() == 0; }));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("the browser program has ended"), std::string::npos);
    EXPECT_EQ(gameFocused, 1);

    CWebBrowser* next = Open();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->Navigate("http://next.example/"));
    ASSERT_TRUE(FramesUntil([&script] { return script.Programs().size() == 2; }));
    EXPECT_EQ(mgr.BrowserCount(), 1u);
    mgr.CloseAllBrowsers();
}

} // namespace
