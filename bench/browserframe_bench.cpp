// A frame's share of the game's browser windows: the window manager's per-frame steps
// (OnProcess and ProcessWindows, which run each browser's step) with no browser, against the
// same with one game browser open over the page control and a scripted browser program
// (tests/support/fakebrowserscript.h). The browser is shown and watches a sign-in (its address
// holds ":3000"); "idle" has the program say nothing, "busy" has the browser navigate every
// frame and the program answer each navigation with a page address, which the steps take in
// (frames a millisecond apart, so the program keeps pace; the time reported is the frame's own
// thread CPU time). The page's own work happens in the browser program's processes and is not
// the game's; what counts is this thread's CPU time, the "CPU" column. Goal: a browser adds
// under 1 ms of the game's own CPU to a frame. Nothing is drawn: the steps draw nothing.
#include "contents/webbrowser.h"
#include "support/fakebrowserscript.h"
#include "threadtime.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/uihost.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <memory>
#include <string>

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr const char* kSignInPage = "http://127.0.0.1:3000/oauth/authenticate?frame";

// A window manager on the game screen whose browsers are pages of the scripted program.
class CBrowserFrame {
public:
    explicit CBrowserFrame(const std::string& script)
        : m_script(script)
        , m_pages(m_script.Factory())
    {
        g_WindowMgr = &m_manager;
        SetUIHost(&m_manager);
        m_manager.SetScreenSize(kScreenWidth, kScreenHeight);
        SWindowMgrHooks hooks;
        hooks.makeBrowser = [this](EBrowserKind kind, std::intptr_t owner, int, int) {
            SWebBrowserEnv env;
            env.makeControl = [this](const plat::BrowserWindowLayout& window) { return m_pages->Make(window); };
            env.screenWidth = kScreenWidth;
            env.screenHeight = kScreenHeight;
            return std::make_unique<CWebBrowser>(std::move(env), kind, owner);
        };
        m_manager.SetHooks(hooks);
    }
    ~CBrowserFrame()
    {
        m_manager.CloseAllBrowsers();
        m_manager.SetHooks({});
        SetUIHost(nullptr);
        g_WindowMgr = nullptr;
    }

    // A browser shown at the sign-in page; null, the benchmark skipped, when none opens.
    IWebBrowser* OpenAtSignIn(benchmark::State& state)
    {
        IWebBrowser* browser = m_manager.OpenBrowser(kScreenWidth / 2, kScreenHeight / 2);
        if (!browser || !browser->Navigate(kSignInPage)) {
            state.SkipWithError("no game browser over the scripted program");
            return nullptr;
        }
        return browser;
    }
    void Step()
    {
        m_manager.OnProcess(SMouseFrame {});
        m_manager.ProcessWindows();
    }

private:
    ScopedFakeBrowserScript m_script;
    std::unique_ptr<plat::PageControlFactory> m_pages;
    UIWindowMgr m_manager;
};

void FrameWithoutBrowser(benchmark::State& state)
{
    CBrowserFrame frame("");
    for (auto _ : state) {
        frame.Step();
    }
}
BENCHMARK(FrameWithoutBrowser);

void FrameWithIdleBrowser(benchmark::State& state)
{
    CBrowserFrame frame("");
    if (!frame.OpenAtSignIn(state)) {
        return;
    }
    for (auto _ : state) {
        frame.Step();
    }
}
BENCHMARK(FrameWithIdleBrowser);

void FrameWithBusyBrowser(benchmark::State& state)
{
    CBrowserFrame frame("on navigate location $0 0 $text\n");
    IWebBrowser* browser = frame.OpenAtSignIn(state);
    if (!browser) {
        return;
    }
    for (auto _ : state) {
        const double start = ThreadSeconds();
        browser->Navigate(kSignInPage);
        frame.Step();
        state.SetIterationTime(ThreadSeconds() - start);
        usleep(1000);
    }
}
BENCHMARK(FrameWithBusyBrowser)->UseManualTime()->Iterations(2000);

} // namespace

BENCHMARK_MAIN();
