// The game's page controls against a scripted browser program (support/fakebrowserscript.h):
// one program for every page, started by the first; requests in order; reports in any order
// reaching their page; a program that dies, is slow, stops reading, hangs or talks nonsense
// never holding the game.
#include "platform/browserprocess.h"
#include "platform/pagecontrol.h"
#include "support/fakebrowserscript.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using plat::BrowserWindowLayout;

// What a page's hosts heard, in order.
class RecordingHosts final : public plat::BrowserEvents, public plat::BrowserWindowEvents {
public:
    void OnNewWindow(std::string_view url, bool&) override { heard.push_back("new window " + std::string(url)); }
    void OnWindowClosed() override { heard.push_back("closed"); }
    void OnWindowResized(int width, int height) override
    {
        heard.push_back("resized " + std::to_string(width) + " " + std::to_string(height));
    }
    void OnPointerEntered() override { heard.push_back("pointer"); }
    void OnAddressEntered(std::string_view typed) override { heard.push_back("address " + std::string(typed)); }

    std::vector<std::string> heard;
};

// Serves the controls as frames would until `done` holds; false after ten seconds.
bool ServeUntil(std::initializer_list<plat::BrowserControl*> controls, const std::function<bool()>& done)
{
    for (int frame = 0; frame < 10000; ++frame) {
        for (plat::BrowserControl* control : controls) {
            control->Service();
        }
        if (done()) {
            return true;
        }
        usleep(1000);
    }
    return false;
}

bool Logged(const ScopedFakeBrowserScript& script, std::size_t count)
{
    return script.Requests().size() >= count;
}

TEST(PageControl, TheFirstPageStartsTheProgramAndEveryPageIsServedByIt)
{
    ScopedFakeBrowserScript script("");
    plat::WindowPoint origin { 100, 50 };
    const auto factory = script.Factory([&origin] { return origin; });
    EXPECT_EQ(factory->Process(), nullptr) << "nothing starts before the first page";

    const auto popup = factory->Make(BrowserWindowLayout { 400, 300, false, {} });
    const auto child = factory->Make(BrowserWindowLayout { 620, 500, true, { 90, 50 } });
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(child, nullptr);
    popup->SetSize(400, 300);
    popup->SetSize(400, 300);
    EXPECT_TRUE(popup->Navigate("http://a.example/"));
    popup->SetVisible(true);
    popup->SetVisible(true);
    popup->SetTop(26);
    // The child follows the game window; the pop-up stays where it is.
    origin = { 110, 60 };
    popup->Service();
    child->Service();
    child->Service();
    child->Stop();
    child->Quit();
    EXPECT_FALSE(child->Navigate("http://b.example/"));

    ASSERT_TRUE(ServeUntil({ popup.get() }, [&] { return Logged(script, 9); }));
    const std::vector<std::string> expected {
        "create 1 0 0 400 300 Quenmark",
        "create 2 190 100 620 500 Quenmark",
        "size 1 400 300 0 0 ",
        "navigate 1 1 0 0 0 http://a.example/",
        "show 1 1 0 0 0 ",
        "top 1 26 0 0 0 ",
        "move 2 200 110 0 0 ",
        "stop 2 0 0 0 0 ",
        "destroy 2 0 0 0 0 ",
    };
    EXPECT_EQ(script.Requests(), expected);
    EXPECT_EQ(script.Programs().size(), 1u);
}

// Web addresses only; one typed without a scheme is taken as http, as browsers take it (the
// chat line ends at two slashes, so "/web" addresses come without one).
TEST(PageControl, OnlyWebAddressesAreNavigated)
{
    ScopedFakeBrowserScript script("");
    const auto factory = script.Factory();
    const auto page = factory->Make(BrowserWindowLayout { 400, 300, false, {} });
    ASSERT_NE(page, nullptr);
    for (const char* refused :
        { "file:///etc/passwd", "javascript:alert(1)", "about:blank", "mailto:a@b", "http:", "http://", "" }) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(page->Navigate(refused)) << refused;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("only http and https"), std::string::npos);
    }
    const char* const taken[][2] = {
        { "HTTPS://a.example/", "HTTPS://a.example/" },
        { "127.0.0.1:6903/pages/welcome", "http://127.0.0.1:6903/pages/welcome" },
        { "localhost:3000/x", "http://localhost:3000/x" },
        { "www.example.com", "http://www.example.com" },
    };
    std::vector<std::string> expected;
    int navigation = 0;
    for (const auto& [typed, address] : taken) {
        EXPECT_TRUE(page->Navigate(typed)) << typed;
        expected.push_back("navigate 1 " + std::to_string(++navigation) + " 0 0 0 " + address);
    }
    ASSERT_TRUE(ServeUntil({ page.get() }, [&] { return Logged(script, 5); }));
    const std::vector<std::string> requests = script.Requests();
    EXPECT_EQ(std::vector<std::string>(requests.begin() + 1, requests.end()), expected);
}

// Reports come for pages that do not exist, for an earlier navigation, cut into single bytes
// and for one page while another is served; each reaches only its own page's hosts.
TEST(PageControl, ReportsReachTheirPageWhateverTheirOrder)
{
    ScopedFakeBrowserScript script("split\n"
                                   "start location 9 1 0 http://nobody.example/\n"
                                   "on navigate location 0 0 http://stale.example/\n"
                                   "on navigate location $0 0 $text\n"
                                   "on navigate newwindow 0 0 http://new.example/\n"
                                   "on navigate pointer 1\n"
                                   "on navigate resized 640 480\n"
                                   "on navigate address 0 0 http://typed.example/\n"
                                   "on navigate pointer 0\n"
                                   "on navigate closed\n");
    const auto factory = script.Factory();
    const auto first = factory->Make(BrowserWindowLayout { 400, 300, false, {} });
    const auto second = factory->Make(BrowserWindowLayout { 400, 300, false, {} });
    RecordingHosts firstHosts;
    RecordingHosts secondHosts;
    first->Advise(&firstHosts);
    first->AdviseWindow(&firstHosts);
    second->Advise(&secondHosts);
    second->AdviseWindow(&secondHosts);
    first->SetVisible(true);
    ASSERT_TRUE(first->Navigate("http://a.example/"));

    // The second page is served first and over again; the first's reports wait for it.
    ASSERT_TRUE(ServeUntil({ second.get() }, [&] { return Logged(script, 4); }));
    usleep(50000);
    second->Service();
    EXPECT_TRUE(secondHosts.heard.empty());
    EXPECT_TRUE(firstHosts.heard.empty());

    ASSERT_TRUE(ServeUntil({ first.get() }, [&] { return firstHosts.heard.size() >= 5; }));
    const std::vector<std::string> expected { "new window http://new.example/", "pointer", "resized 640 480",
        "address http://typed.example/", "closed" };
    EXPECT_EQ(firstHosts.heard, expected);
    EXPECT_EQ(first->LocationUtf8(), "http://a.example/");
    EXPECT_FALSE(first->IsCursorOverPage());
    EXPECT_FALSE(first->IsVisible()) << "the player closed it";
    EXPECT_TRUE(secondHosts.heard.empty());
    EXPECT_EQ(second->LocationUtf8(), "");
}

TEST(PageControl, ADeadProgramRefusesNavigationsAndTheNextPageStartsAnother)
{
    ScopedFakeBrowserScript script("exit-after 3\non navigate location $0 0 $text\n");
    const auto factory = script.Factory();
    const auto page = factory->Make(BrowserWindowLayout { 400, 300, false, {} });
    RecordingHosts hosts;
    page->AdviseWindow(&hosts);
    page->SetVisible(true);
    ASSERT_TRUE(page->Navigate("http://a.example/"));
    testing::internal::CaptureStderr();
    ASSERT_TRUE(ServeUntil({ page.get() }, [&] { return !factory->Process()->IsAlive(); }));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("the browser program has ended"), std::string::npos);
    EXPECT_EQ(page->LocationUtf8(), "http://a.example/") << "what it showed last stays";
    EXPECT_FALSE(page->Navigate("http://b.example/"));
    // Its window went with the program: closed, once, for the host.
    page->Service();
    EXPECT_EQ(hosts.heard, (std::vector<std::string> { "closed" }));
    EXPECT_FALSE(page->IsVisible());
    page->Quit();

    const auto next = factory->Make(BrowserWindowLayout { 400, 300, false, {} });
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(factory->Process()->IsAlive());
    ASSERT_TRUE(ServeUntil({ next.get() }, [&] { return Logged(script, 4); }));
    EXPECT_EQ(script.Programs().size(), 2u);
    EXPECT_EQ(script.Requests(),
        (std::vector<std::string> { "create 1 0 0 400 300 Quenmark", "show 1 1 0 0 0 ",
            "navigate 1 1 0 0 0 http://a.example/", "create 1 0 0 400 300 Quenmark" }))
        << "the new program's first page";
}

// The game's calls return at once while the program takes its time: the report comes frames
// later, never within the call that asked for it.
TEST(PageControl, ASlowProgramNeverHoldsTheGame)
{
    ScopedFakeBrowserScript script("delay 300\non navigate location $0 0 $text\n");
    const auto factory = script.Factory();
    const auto page = factory->Make(BrowserWindowLayout { 400, 300, false, {} });
    ASSERT_TRUE(page->Navigate("http://a.example/"));
    page->Service();
    EXPECT_EQ(page->LocationUtf8(), "");
    ASSERT_TRUE(ServeUntil({ page.get() }, [&] { return !page->LocationUtf8().empty(); }));
    EXPECT_EQ(page->LocationUtf8(), "http://a.example/");
}

// A program that takes nothing would let requests pile up without end: past the limit it is
// stopped, and its page refuses navigations.
TEST(PageControl, AProgramThatStopsReadingIsStopped)
{
    ScopedFakeBrowserScript script("never-read\n");
    const auto factory = script.Factory();
    const auto page = factory->Make(BrowserWindowLayout { 400, 300, false, {} });
    const pid_t pid = factory->Process()->Pid();
    const std::string url = "http://a.example/" + std::string(8000, 'x');
    testing::internal::CaptureStderr();
    int sent = 0;
    while (factory->Process()->IsAlive() && sent < 1000) {
        page->Navigate(url);
        ++sent;
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("has stopped reading"), std::string::npos);
    EXPECT_FALSE(factory->Process()->IsAlive());
    EXPECT_LT(sent, 1000);
    EXPECT_FALSE(page->Navigate("http://a.example/"));
    // It was ended: collected here or already by the next start's reaping.
    ASSERT_TRUE(ServeUntil({ page.get() }, [pid] { return waitpid(pid, nullptr, WNOHANG) != 0; }));
}

// A program hung in its toolkit never sees its socket close: it is ended all the same once the
// game lets go of it.
TEST(PageControl, AHungProgramEndsWhenTheGameLetsGo)
{
    ScopedFakeBrowserScript script("never-read\n");
    auto factory = script.Factory();
    auto page = factory->Make(BrowserWindowLayout { 400, 300, false, {} });
    const pid_t pid = factory->Process()->Pid();
    page.reset();
    factory.reset();
    // Collected here or already by the reaping the release tried.
    bool ended = false;
    for (int tries = 0; tries < 10000 && !ended; ++tries) {
        ended = waitpid(pid, nullptr, WNOHANG) != 0;
        usleep(1000);
    }
    EXPECT_TRUE(ended);
}

TEST(PageControl, NoProgramIsStartedFromAnEmptyCommand)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(plat::BrowserProcess::Start({}), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
}

TEST(PageControl, AProgramThatTalksNonsenseIsStopped)
{
    ScopedFakeBrowserScript script("garbage\n");
    const auto factory = script.Factory();
    const auto page = factory->Make(BrowserWindowLayout { 400, 300, false, {} });
    testing::internal::CaptureStderr();
    ASSERT_TRUE(ServeUntil({ page.get() }, [&] { return !factory->Process()->IsAlive(); }));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("malformed"), std::string::npos);
    EXPECT_FALSE(page->Navigate("http://a.example/"));
}

} // namespace
