// The social-network posting window, its capture overlay and its manager: the picture fitting,
// the window size, the dragged capture area, the capture files, linking through the sign-in
// page and the refusals of a post.
#include "chatlinerecorder.h"
#include "windows/character/uiconnecttwitterwnd.h"

#include "3dlib/dcbitmap.h"
#include "appmode/screenshotfile.h"
#include "resource/bitmapres.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "support/faketextbackend.h"
#include "support/headlessrendererfixture.h"
#include "support/itemtablescope.h"
#include "ui/controls/uicheckbox.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/webbrowser.h"
#include "ui/manager/windowids.h"
#include "ui/uihost.h"
#include "windows/character/connectsnsmgr.h"
#include "windows/character/uicontrolrectwnd.h"
#include "windows/character/uitwittereditctrl3.h"
#include "windows/contentshooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Hands out whatever addresses the test has set, both empty at first, and keeps each post as a
// pair of text and picture path instead of sending it.
class RecordingSnsService final : public ISnsPostService {
public:
    std::string GetAuthUrl() const override { return authUrl; }
    std::string GetUploadUrl() const override { return uploadUrl; }
    void Send(std::string text, std::string picturePath) override { sent.emplace_back(text, picturePath); }

    std::string authUrl;
    std::string uploadUrl;
    std::vector<std::pair<std::string, std::string>> sent;
};

// A browser that records the pages it is asked to show, and in `steps` what was done to it:
// "navigate", "show", "hide" and "close".
class FakeBrowser final : public IWebBrowser {
public:
    // The lists belong to the fixture and are held by reference. The window manager owns the
    // browser and may destroy it during a test, and the records must still be readable afterwards.
    FakeBrowser(std::vector<std::string>& pages, std::vector<std::string>& steps, std::intptr_t owner)
        : m_pages(pages)
        , m_steps(steps)
        , m_owner(owner)
    {
    }
    bool Create(int, int) override { return true; }
    std::uintptr_t GetHandle() const override { return 77; }
    bool IsActive() const override { return false; }
    std::intptr_t GetOwner() const override { return m_owner; }
    void OnProcess() override { }
    // Closing is only noted here. Whether the manager has also let go of the browser is checked
    // through its browser count.
    void Close() override { m_steps.emplace_back("close"); }
    // One call adds to both lists: the address to `pages`, and the step to `steps`, where its
    // place among showing, hiding and closing can be checked. Returning true reports the
    // navigation as done.
    bool Navigate(std::string_view address) override
    {
        m_pages.emplace_back(address);
        m_steps.emplace_back("navigate");
        return true;
    }
    void Show(bool shown) override { m_steps.emplace_back(shown ? "show" : "hide"); }
    void ShowAddressBar(bool) override { }
    void SetSize(int, int) override { }

private:
    std::vector<std::string>& m_pages;
    std::vector<std::string>& m_steps;
    std::intptr_t m_owner;
};

// A window manager on a 1024 x 768 screen with windows 282 and 283, a recording chat window,
// the social-network manager, a recording post service, a fake browser and the login's token.
class ConnectTwitterWndTest : public HeadlessRendererFixture {
protected:
    // The window manager comes first because the window classes, the chat recorder and the hooks
    // are all installed on it. No renderer is started here: tests that need a capture to succeed
    // start it themselves, and the others rely on its absence.
    ConnectTwitterWndTest()
    {
        UIWindowMgr::CreateInstance();
        SetUIHost(g_WindowMgr);
        g_WindowMgr->SetScreenSize(1024, 768);
        g_WindowMgr->RegisterWindowClass(
            UIConnectTwitterWnd::kWindowId, { [](int) -> UIWindow* { return new UIConnectTwitterWnd(); } });
        g_WindowMgr->RegisterWindowClass(
            UIControlRectWnd::kWindowId, { [](int) -> UIWindow* { return new UIControlRectWnd(); } });
        ChatLineRecorder::Install(*g_WindowMgr);
        SWindowMgrHooks hooks = g_WindowMgr->Hooks();
        // Every browser the windows ask for is made here, and its kind and size are noted first. A
        // browser that is used again does not pass through this hook, so the length of `made`
        // tells a new one from a reused one.
        hooks.makeBrowser
            = [this](EBrowserKind kind, std::intptr_t owner, int width, int height) -> std::unique_ptr<IWebBrowser> {
            made.push_back({ kind, width, height });
            return std::make_unique<FakeBrowser>(pages, steps, owner);
        };
        g_WindowMgr->SetHooks(hooks);
        CConnectSnsMgr::CreateInstance();
        SetSnsPostService(&service);
        // The account number and the token end up in the sign-in address as AID=7 and
        // AuthToken=token. The flag below says whether the account is linked, and each test starts
        // unlinked.
        g_clientState.m_accountId = 7;
        g_clientState.m_login.webToken = { 't', 'o', 'k', 'e', 'n' };
        g_clientState.m_login.socialNetworkFlag = 0;
    }
    // The service is detached before the member it points to is destroyed, and the windows go
    // before the renderer stops. The client state is global, so its fields are put back for the
    // tests that follow.
    ~ConnectTwitterWndTest() override
    {
        SetSnsPostService(nullptr);
        CConnectSnsMgr::DestroyInstance();
        UIWindowMgr::DestroyInstance();
        SetUIHost(nullptr);
        StopHeadlessRenderer();
        g_clientState.m_accountId = 0;
        g_clientState.m_login.webToken = {};
        g_clientState.m_login.socialNetworkFlag = 0;
    }

    static UIConnectTwitterWnd& Open()
    {
        auto* window = dynamic_cast<UIConnectTwitterWnd*>(g_WindowMgr->MakeWindow(UIConnectTwitterWnd::kWindowId));
        EXPECT_NE(window, nullptr);
        return *window;
    }

    // The connect box clicked by the player.
    static void ClickConnect(UIConnectTwitterWnd& window) { window.GetConnectBox()->OnLBtnDown(0, 0); }

    // The caution is long enough to fill several lines of the narrowest window.
    ItemTableScope items { { { 3039,
        "Ask every player whose name or chat shows in the picture before you post it, and ask again "
        "when the chat window shows what others said." } } };
    FakeTextScope text;
    RecordingSnsService service;
    std::vector<std::string> pages;
    std::vector<std::string> steps;
    // The comparison lets a test check the kinds, sizes and number of all browsers made in a
    // single expectation.
    struct SMadeBrowser {
        EBrowserKind kind;
        int width;
        int height;
        bool operator==(const SMadeBrowser&) const = default;
    };
    std::vector<SMadeBrowser> made;
};

TEST_F(ConnectTwitterWndTest, FitsPicturesAndSizesTheWindowAroundThem)
{
    UIConnectTwitterWnd& window = Open();
    // The picture must fit into 582 x 436 and is never enlarged. For 800 x 600 the factors are
    // 0.7275 and about 0.7267; the smaller one counts, giving 581.3 and 436, cut to 581 x 436. For
    // 100 x 1000 the factor 0.436 gives 43.6, cut to 43.
    const struct {
        int width, height, fittedWidth, fittedHeight;
    } cases[] = {
        { 800, 600, 581, 436 }, // single precision, truncated only at the end
        { 582, 436, 582, 436 },
        { 1000, 100, 582, 58 },
        { 100, 1000, 43, 436 },
        { 200, 100, 200, 100 },
    };
    for (const auto& c : cases) {
        int width = c.width;
        int height = c.height;
        // The width and height are both input and result, so each case works on copies and keeps
        // its original numbers for the failure message.
        window.FitImageSize(width, height);
        EXPECT_EQ(std::pair(width, height), std::pair(c.fittedWidth, c.fittedHeight)) << c.width << " x " << c.height;
    }
    // The caution wraps to the window's width, so its height has to be asked for the width the
    // window will get: 581 for the fitted picture and 18 more, 599.
    const int caution = window.GetCautionHeight(599);
    window.Resize(800, 600);
    EXPECT_EQ(window.GetWidth(), 599);
    EXPECT_EQ(window.GetHeight(), 436 + 17 + 27 + 82 + 29 + caution);
    EXPECT_EQ(window.GetEdit()->GetWidth(), 577);
    window.Resize(20, 10);
    EXPECT_EQ(window.GetWidth(), 318) << "a small picture still gets 300 x 226";
    EXPECT_EQ(window.GetHeight(), 226 + 17 + 27 + 82 + 29 + window.GetCautionHeight(318));
    // The window stays centred across the 1024 pixel screen: 512 - 159 = 353.
    EXPECT_EQ(window.GetX(), 512 - 318 / 2);
}

TEST_F(ConnectTwitterWndTest, TheOverlayPicksWholeStepsOfTwelvePixels)
{
    UIConnectTwitterWnd& window = Open();
    // The drag starts at x 100, and only whole steps of 12 count, in either direction. To 83 it is
    // 17 pixels, one step, so the area runs from 88 to 100; to 130 it is 30 pixels, two steps, so
    // it ends at 124. The height is taken as dragged: 30 is no multiple of 12.
    const struct {
        int endX;
        SRect picked;
    } cases[] = {
        { 83, { 88, 50, 100, 80 } },
        { 130, { 100, 50, 124, 80 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endX);
        // The button hides the posting window, so that it does not cover what is to be captured,
        // and opens the overlay.
        window.SendMsg(nullptr, 6, UIConnectTwitterWnd::kCapturePartButtonId, 0, 0, 0);
        EXPECT_FALSE(window.IsShown());
        auto* overlay = dynamic_cast<UIControlRectWnd*>(g_WindowMgr->GetWindow(UIControlRectWnd::kWindowId));
        ASSERT_NE(overlay, nullptr);
        overlay->OnLBtnDown(100, 50);
        overlay->OnMouseMove(c.endX, 80);
        // The selection is checked before the release, so the steps must already apply while
        // dragging and not just to the final result.
        EXPECT_EQ(overlay->GetSelection().left, c.picked.left);
        EXPECT_EQ(overlay->GetSelection().right, c.picked.right);
        // The release does three things: it hands the area to the posting window, removes the
        // overlay and shows the posting window again. The overlay pointer must not be used after
        // this.
        overlay->OnLBtnUp(c.endX, 80);
        const SRect& taken = window.GetCaptureRect();
        EXPECT_EQ((std::vector<int> { taken.left, taken.top, taken.right, taken.bottom }),
            (std::vector<int> { c.picked.left, c.picked.top, c.picked.right, c.picked.bottom }));
        EXPECT_EQ(g_WindowMgr->GetWindow(UIControlRectWnd::kWindowId), nullptr);
        EXPECT_TRUE(window.IsShown());
    }
}

TEST_F(ConnectTwitterWndTest, TheOverlayGoesEvenWhenThePostingWindowWentMeanwhile)
{
    for (const int button : { UIConnectTwitterWnd::kCapturePartButtonId, UIConnectTwitterWnd::kCaptureButtonId }) {
        SCOPED_TRACE(button);
        // The previous round closed its window, so each button starts with a new one. Both buttons
        // bring up the overlay.
        UIConnectTwitterWnd& window = Open();
        window.SendMsg(nullptr, 6, button, 0, 0, 0);
        auto* overlay = dynamic_cast<UIControlRectWnd*>(g_WindowMgr->GetWindow(UIControlRectWnd::kWindowId));
        ASSERT_NE(overlay, nullptr);
        // The posting hotkey presses the close button of the hidden window.
        window.SendMsg(nullptr, 6, UIFrameWnd::kCloseButtonId, 0, 0, 0);
        ASSERT_TRUE(IsSnsPostWndClosed());
        // This drag selects a real area, 24 x 30, so the overlay cannot be going just because
        // nothing was picked. With the posting window closed, the area has no receiver, and
        // neither a saved nor a failed line may appear in the chat.
        overlay->OnLBtnDown(100, 50);
        overlay->OnMouseMove(130, 80);
        overlay->OnLBtnUp(130, 80);
        EXPECT_EQ(g_WindowMgr->GetWindow(UIControlRectWnd::kWindowId), nullptr) << "no veil stays over the game";
        EXPECT_TRUE(ChatLineRecorder::lines.empty());
    }
}

TEST_F(ConnectTwitterWndTest, CapturesGoToNumberedFilesAndFailuresAreTold)
{
    UIConnectTwitterWnd& window = Open();
    // An empty selection shows the window again and writes nothing.
    window.SetShow(0);
    // Left and right are both 10, so the area has no width although it is 30 high. The first
    // argument tells whether the capture was cancelled.
    g_ConnectSnsMgr->SetCaptureRect(false, SRect { 10, 10, 10, 40 });
    EXPECT_TRUE(window.IsShown());
    EXPECT_TRUE(ChatLineRecorder::lines.empty());
    // Without a renderer nothing can be written.
    g_ConnectSnsMgr->SetCaptureRect(false, SRect { 0, 0, 40, 30 });
    EXPECT_EQ(ChatLineRecorder::lines,
        (std::vector<SRecordedChatLine> { { ScreenShotFolder() + "\\ForSnsscreen000.jpg failed to save", 0x00FF00 } }));
    // A failed save leaves the window without a picture and at its smallest width, 300 + 18.
    EXPECT_EQ(window.GetPictureName(), "");
    EXPECT_EQ(window.GetWidth(), 318);

    ASSERT_TRUE(StartHeadlessRenderer(1024, 768));
    // The planted file takes number 002, so the two captures below must become 001 and 003. That
    // shows a name already in the folder is skipped and not written over.
    items.Root().WriteFile("ScreenShot/ForSnsscreen002.jpg", "taken");
    ChatLineRecorder::lines.clear();
    g_ConnectSnsMgr->SetCaptureRect(false, SRect { 0, 0, 800, 600 });
    g_ConnectSnsMgr->SetCaptureRect(false, SRect { 0, 0, 40, 30 });
    EXPECT_EQ(ChatLineRecorder::lines,
        (std::vector<SRecordedChatLine> { { ScreenShotFolder() + "\\ForSnsscreen001.jpg is Saved.", 0x00FF00 },
            { ScreenShotFolder() + "\\ForSnsscreen003.jpg is Saved.", 0x00FF00 } }));
    // The window keeps only the latest picture, so the second capture replaces the first one's
    // name. Both files stay in the folder.
    EXPECT_EQ(window.GetPictureName(), ScreenShotFolder() + "\\ForSnsscreen003.jpg");
    EXPECT_TRUE(std::filesystem::is_regular_file(items.Root().Path() / "ScreenShot" / "ForSnsscreen001.jpg"));

    g_ConnectSnsMgr->SetCaptureRect(true, SRect { 0, 0, 40, 30 });
    EXPECT_EQ(ChatLineRecorder::lines.size(), 2u) << "a cancelled capture is not taken";
}

// The capture is read back from the file it was written to, below the working folder, and the
// window takes its size and draws it above the text box.
TEST_F(ConnectTwitterWndTest, TheCapturedPictureIsShownAtItsSize)
{
    // The capture is loaded again through the resource manager, which needs to know the jpg type
    // for that.
    InstanceCResMgr().RegisterType("jpg", "texture\\", PrototypeOf<CBitmapRes>());
    ASSERT_TRUE(StartHeadlessRenderer(1024, 768));
    // Fills the target with one known colour, so the pixels in the window can be recognised as
    // coming from the capture.
    g_3dDevice.ClearTargetAndZ(0xFF2080C0u);
    UIConnectTwitterWnd& window = Open();
    // The area is 400 x 300, below the 582 x 436 limit, so it is shown unscaled and the window is
    // 18 pixels wider than it.
    g_ConnectSnsMgr->SetCaptureRect(false, SRect { 100, 100, 500, 400 });
    ASSERT_EQ(window.GetPictureName(), ScreenShotFolder() + "\\ForSnsscreen000.jpg");
    EXPECT_EQ(window.GetWidth(), 400 + 18);
    window.Invalidate();
    window.DoDraw(true);
    const std::uint32_t* pixels = window.Surface()->Pixels();
    const int editTop = window.GetEdit()->GetY();
    // The picture stands centred between the title bar and the text box, 400 x 300.
    const int top = (editTop + 17) / 2 - 300 / 2 - 1;
    // The picture starts 9 pixels from the window's left edge. The points lie just inside its top
    // left corner, at its centre and just inside its bottom right corner, so a picture that is too
    // small or in the wrong place misses at least one.
    for (const auto& [x, y] : { std::pair { 9 + 5, top + 5 }, std::pair { 209, top + 150 }, std::pair { 404, top + 294 } }) {
        const std::uint32_t seen = pixels[std::size_t(y * window.GetWidth() + x)];
        // JPEG does not keep colours exactly, so each channel may differ by up to 8.
        EXPECT_NEAR(int(seen >> 16 & 0xFF), 0x20, 8) << x << ", " << y;
        EXPECT_NEAR(int(seen >> 8 & 0xFF), 0x80, 8) << x << ", " << y;
        EXPECT_NEAR(int(seen & 0xFF), 0xC0, 8) << x << ", " << y;
    }
    for (const STextCall& drawn : FakeTextBackend::Log()) {
        EXPECT_NE(drawn.text, "m2961") << "no \"no picture\" box";
    }
    InstanceCResMgr().UnloadAll();
}

TEST_F(ConnectTwitterWndTest, LinkingOpensTheSignInPageAndPostingNeedsALinkAPictureAndAnAddress)
{
    UIConnectTwitterWnd& window = Open();
    // The connect box, checked or unchecked: an empty link address is no address, and neither
    // is one that would send the token in the clear beyond this machine. Nothing is opened.
    for (const char* link : { "", "http://service.test/link", "http://127.0.0.1.service.test/link",
             "http://localhost.service.test:3000/link", "ftp://127.0.0.1/link", "http://127.0.0.1:80@evil.example/",
             "http://[::1]:@evil.example/" }) {
        // Both directions are tried, since checking and unchecking each use the sign-in address.
        // Some of the plain http addresses only look local: 127.0.0.1.service.test is an ordinary
        // host name, and in an address with an @ the part before it is user information while the
        // host follows it.
        for (const bool linked : { false, true }) {
            ChatLineRecorder::lines.clear();
            service.authUrl = link;
            g_clientState.m_login.socialNetworkFlag = linked ? 1 : 0;
            // Sets the box without the click's effects. The click that follows is then the only
            // action tested, and it starts from the state matching the flag.
            window.SetConnectCheck(linked);
            ClickConnect(window);
            // The fixture's table holds only message 3039, so other messages show as the letter m
            // and their number.
            EXPECT_EQ(ChatLineRecorder::lines, (std::vector<SRecordedChatLine> { { "m3235", 0x0000FF } }))
                << link << (linked ? ", unchecked" : ", checked");
            // The box and the flag end cleared even when the account counted as linked before and
            // no page could be visited.
            EXPECT_EQ(window.GetConnectBox()->GetCheck(), 0);
            EXPECT_EQ(g_clientState.m_login.socialNetworkFlag, 0);
        }
    }
    EXPECT_TRUE(pages.empty());
    EXPECT_TRUE(made.empty());
    service.authUrl = "https://service.test/link";
    ClickConnect(window);
    EXPECT_EQ(pages, (std::vector<std::string> { "https://service.test/link?AID=7&AuthToken=token" }));
    // The sign-in shows in the main window's child browser, at most 620 x 850 of the screen.
    EXPECT_EQ(made, (std::vector<SMadeBrowser> { { EBrowserKind::Child, 620, 768 } }));
    // Plain http is accepted for the loopback, by number, by name and in the IPv6 form, with or
    // without a port. Each click starts from an unchecked box, because opening the page does not
    // check it.
    for (const char* link : { "http://127.0.0.1:3000/link", "http://localhost/link", "http://[::1]:3000/link" }) {
        service.authUrl = link;
        ClickConnect(window);
        EXPECT_EQ(pages.back(), std::string(link) + "?AID=7&AuthToken=token") << "the loopback is this machine";
    }
    EXPECT_EQ(made.size(), 1u) << "the child browser is found again";
    // Leaves just the first page, so the count after the next click shows whether the overlong
    // address was opened.
    pages.resize(1);
    EXPECT_EQ(window.GetConnectBox()->GetCheck(), 0) << "checked only by the sign-in's result";
    EXPECT_EQ(g_clientState.m_login.socialNetworkFlag, 0);
    // This address has 1021 characters before the account and token are added. It has to be
    // refused as a whole, because a cut one would lose part of the query at its end.
    service.authUrl = "https://service.test/" + std::string(1000, 'x');
    ClickConnect(window);
    EXPECT_EQ(pages.size(), 1u) << "an address the limit would cut is refused";

    // Each case lacks exactly one of the three conditions: the link, the picture or the upload
    // address. The chat line therefore tells which of them stopped the post.
    struct {
        std::uint8_t linked;
        bool picture;
        const char* upload;
        std::vector<SRecordedChatLine> lines;
    } cases[] = {
        { 0, true, "https://service.test/up", { { "m3234", 0x0000FF } } },
        { 1, false, "https://service.test/up", { { "m2844", 0x64FFFF } } },
        { 1, true, "", { { "m3235", 0x0000FF } } },
    };
    ASSERT_TRUE(StartHeadlessRenderer(1024, 768));
    for (const auto& c : cases) {
        // A window left open would keep the picture of the case before, and the case without one
        // would then have it. The reference from the start of the test is no longer valid after
        // this.
        g_WindowMgr->DeleteWindow(UIConnectTwitterWnd::kWindowId);
        UIConnectTwitterWnd& fresh = Open();
        g_clientState.m_login.socialNetworkFlag = c.linked;
        service.uploadUrl = c.upload;
        if (c.picture) {
            g_ConnectSnsMgr->SetCaptureRect(false, SRect { 0, 0, 40, 30 });
        }
        // A successful capture writes its own line to the chat, which must not count among those
        // of the refusal.
        ChatLineRecorder::lines.clear();
        fresh.SendMsg(nullptr, 6, UIConnectTwitterWnd::kSendButtonId, 0, 0, 0);
        EXPECT_EQ(ChatLineRecorder::lines, c.lines);
        EXPECT_TRUE(service.sent.empty());
    }
    g_clientState.m_login.socialNetworkFlag = 1;
    service.uploadUrl = "https://service.test/up";
    // The last case's window is still open with its picture. With the flag and the upload address
    // now set, nothing is missing and the post goes through.
    UIConnectTwitterWnd& posting = *dynamic_cast<UIConnectTwitterWnd*>(g_WindowMgr->GetWindow(282));
    // The starting text is put into the box while drawing, so without this call there would be no
    // hashtags to post.
    posting.OnDraw();
    // Copied because a successful post closes the window, and the name is compared after that.
    const std::string picture = posting.GetPictureName();
    EXPECT_FALSE(picture.empty());
    posting.SendMsg(nullptr, 6, UIConnectTwitterWnd::kSendButtonId, 0, 0, 0);
    ASSERT_EQ(service.sent.size(), 1u);
    EXPECT_EQ(service.sent[0].first, "   #m3038#Quenmark");
    EXPECT_EQ(service.sent[0].second, picture);
    EXPECT_TRUE(IsSnsPostWndClosed());
}

TEST_F(ConnectTwitterWndTest, UncheckingVisitsTheSignInAddressAndTakesTheBrowserDown)
{
    service.authUrl = "https://service.test/link";
    const std::string address = "https://service.test/link?AID=7&AuthToken=token";
    // Linked at login: the box starts checked, and no browser is open.
    g_clientState.m_login.socialNetworkFlag = 1;
    UIConnectTwitterWnd& window = Open();
    ASSERT_EQ(window.GetConnectBox()->GetCheck(), 1);
    // The box starts checked, so this click unlinks. The flag and the box are cleared at once,
    // without waiting for a result from the page.
    ClickConnect(window);
    EXPECT_EQ(g_clientState.m_login.socialNetworkFlag, 0);
    EXPECT_EQ(window.GetConnectBox()->GetCheck(), 0);
    EXPECT_EQ(made, (std::vector<SMadeBrowser> { { EBrowserKind::Child, 620, 768 } }));
    EXPECT_EQ(pages, (std::vector<std::string> { address }));
    // The order counts: the address has to be visited before the browser is hidden and closed,
    // since closing first would leave nothing to make the visit with.
    EXPECT_EQ(steps, (std::vector<std::string> { "navigate", "hide", "close" }));
    EXPECT_EQ(g_WindowMgr->BrowserCount(), 0u);

    // A sign-in page still open when the box is unchecked goes with its browser.
    pages.clear();
    steps.clear();
    // This click checks the box again and opens the sign-in page in a new browser, the second one
    // made in this test.
    ClickConnect(window);
    ASSERT_EQ(g_WindowMgr->BrowserCount(), 1u);
    // Stands in for the sign-in's result, which alone would check the box. Without it the next
    // click would open the page again and not unlink.
    window.SetConnectCheck(true);
    ClickConnect(window);
    // Unchecking uses the browser that is already open, so no third one is made. The same address
    // is visited twice, once to link and once to unlink.
    EXPECT_EQ(made.size(), 2u) << "the open browser is the one taken down";
    EXPECT_EQ(pages, (std::vector<std::string> { address, address }));
    EXPECT_EQ(steps, (std::vector<std::string> { "navigate", "navigate", "hide", "close" }));
    EXPECT_EQ(g_WindowMgr->BrowserCount(), 0u);
    EXPECT_EQ(window.GetConnectBox()->GetCheck(), 0);
    EXPECT_TRUE(ChatLineRecorder::lines.empty());
}

TEST_F(ConnectTwitterWndTest, TheTextStartsWithTheHashtagsAndCountsWhatIsLeft)
{
    UIConnectTwitterWnd& window = Open();
    UITwitterEditCtrl3& edit = *window.GetEdit();
    window.OnDraw();
    EXPECT_EQ(edit.GetText(), "   #m3038#Quenmark");
    // The caret stands before the three spaces, so typing goes in front of the hashtags.
    EXPECT_EQ(edit.GetCaret(), 0);
    // The text so far counts against the 140 characters: three spaces, six for the first hashtag
    // and nine for the second make 18, which leaves 122.
    EXPECT_EQ(edit.GetCharsLeft(), 140 - 18);
    edit.SetText("");
    window.OnDraw();
    EXPECT_EQ(edit.GetText(), "m2901") << "an emptied box shows the invitation again";
}

TEST_F(ConnectTwitterWndTest, TheCautionLinesEndInsideTheWindow)
{
    UIConnectTwitterWnd& window = Open();
    // The windows become 318 and 469 pixels wide, so the caution is wrapped at two different
    // widths.
    for (const int pictureWidth : { 300, 451 }) {
        window.Resize(pictureWidth, 226);
        FakeTextBackend::Log().clear();
        window.OnDraw();
        int lines = 0;
        for (const STextCall& drawn : FakeTextBackend::Log()) {
            // The log holds every text the window draws, and the caution lines are told apart by
            // their colour.
            if (drawn.color != 0x713C28) {
                continue;
            }
            ++lines;
            EXPECT_EQ(drawn.x, window.GetEdit()->GetX() + 23) << "right of the caution icon";
            // The fake backend gives each byte the same advance, so a line's right end follows
            // from its length. It must stay 9 pixels inside the window's edge.
            EXPECT_LE(drawn.x + FakeTextBackend::kAdvance * int(drawn.text.size()), window.GetWidth() - 9)
                << drawn.text << " in a window " << window.GetWidth() << " wide";
        }
        // With a single line nothing would have been wrapped, and the width check above would
        // prove little.
        EXPECT_GE(lines, 2);
        EXPECT_EQ(window.GetCautionHeight(window.GetWidth()), 13 * lines) << "the height counts the lines drawn";
    }
}

TEST_F(ConnectTwitterWndTest, TheManagerHandsCapturesOnlyToAnOpenWindow)
{
    EXPECT_TRUE(IsSnsPostWndClosed());
    // The area is not empty, and an open window would report the missing renderer in the chat. The
    // silence shows that the manager dropped the capture instead of passing it on.
    g_ConnectSnsMgr->SetCaptureRect(false, SRect { 0, 0, 40, 30 });
    EXPECT_TRUE(ChatLineRecorder::lines.empty());
    UIConnectTwitterWnd& window = Open();
    EXPECT_FALSE(IsSnsPostWndClosed());
    // The close button must also make the manager count the window as closed, so that later
    // captures are dropped again.
    window.SendMsg(nullptr, 6, UIFrameWnd::kCloseButtonId, 0, 0, 0);
    EXPECT_TRUE(IsSnsPostWndClosed());
}

} // namespace
