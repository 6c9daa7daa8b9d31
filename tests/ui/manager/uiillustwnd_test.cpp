// The illustration window as the game mode drives it: picture look-up in its two folders,
// sizes and places, the title bar and close button, the colour key, the refused names and
// the picture's reference on destruction.
#include "3dlib/dcbitmap.h"
#include "gamedata/msgstringtable.h"
#include "resource/bitmapres.h"
#include "resource/resmgr.h"
#include "ui/manager/uiillustwnd.h"
#include "uicontroltestsupport.h"
#include "wmtestwindow.h"

#include <gtest/gtest.h>

namespace {

// Searches direct children only and returns the first with the id, or null. The tests use the null
// to show that the close button is gone.
UIWindow* IllustChild(const UIWindow& window, int id)
{
    for (UIWindow* child : window.Children()) {
        if (child->GetId() == id) {
            return child;
        }
    }
    return nullptr;
}

constexpr std::uint32_t kIllustInk = 0x112233;
constexpr std::uint32_t kMagenta = 0xFF00FF;

class WmIllustTest : public WmFixture {
protected:
    WmIllustTest()
    {
        std::vector<std::uint32_t> pixels(300 * 400, kIllustInk);
        // Row 10, column 10 of a picture 300 wide: index 3010. This one pixel carries the key
        // colour, its neighbour at 11 the ink.
        pixels[10 * 300 + 10] = kMagenta;
        files.WritePixels("Illust/pic.bmp", 300, 400, pixels);
        files.Write("cardbmp/card.bmp", 60, 80, kIllustInk);
        // The title bar pieces are 17 high, which is the height the window gains with a bar: 400 +
        // 17.
        files.Write("basic_interface/titlebar_left.bmp", 10, 17, 0x444444);
        files.Write("basic_interface/titlebar_mid.bmp", 10, 17, 0x444444);
        mgr.RegisterWindowClass(78, { [](int) -> UIWindow* { return new UIIllustWnd(); } });
        SWindowMgrHooks hooks;
        // Records what the window sends to the game mode as "message:text,value". The first value
        // is read as a C string, so it has to point to one.
        hooks.sendModeMsg = [this](int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t, std::intptr_t) {
            modeMessages.push_back(std::to_string(message) + ":" + reinterpret_cast<const char*>(v1) + ","
                + std::to_string(v2));
            return std::intptr_t(0);
        };
        mgr.SetHooks(hooks);
    }

    // The game mode's message 100 for a name and a position, as far as the window sees it.
    UIIllustWnd* Show(const char* name, int position)
    {
        auto* window = dynamic_cast<UIIllustWnd*>(mgr.MakeWindow(78));
        EXPECT_NE(window, nullptr);
        if (!window) {
            return nullptr;
        }
        // The order matters: the reset clears what an earlier picture left, the title bar is asked
        // for before the picture so that the size includes it, and the position goes last.
        window->SendMsg(nullptr, 34, UIIllustWnd::kReset, 0, 0, 0);
        const auto nameValue = reinterpret_cast<std::intptr_t>(name);
        if (position == 3) {
            window->SendMsg(nullptr, 34, UIIllustWnd::kWithTitleBar, 0, 0, 0);
        }
        window->SendMsg(nullptr, 78, nameValue, 0, 0, 0);
        // Only 3 and 4 are passed on to the window; both also centre it vertically below, while
        // other positions put it on the bottom edge.
        if (position == 3 || position == 4) {
            window->SendMsg(nullptr, 34, position, 0, 0, 0);
        }
        const int w = window->GetWidth();
        const int h = window->GetHeight();
        const bool centred = position == 3 || position == 4;
        // Placed with the size the picture has just given. For 300 x 400 at the bottom this is x
        // 400 - 150 = 250 and y 600 - 400 = 200.
        window->Move(800 / 2 - w / 2, centred ? 600 / 2 - h / 2 : 600 - h);
        return window;
    }

    UIBitmapFiles files;
    std::vector<std::string> modeMessages;
};

TEST_F(WmIllustTest, PlainPictureLetsClicksThrough)
{
    UIIllustWnd* window = Show("pic.bmp", 1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ((SWindowRect { window->GetX(), window->GetY(), window->GetWidth(), window->GetHeight() }),
        (SWindowRect { 250, 200, 300, 400 }));
    EXPECT_FALSE(window->IsHitTestable());
    // The point 400, 400 lies inside the picture, which spans 250 to 550 and 200 to 600, so the 0
    // comes from the window letting the click pass and not from a miss.
    EXPECT_EQ(mgr.OnProcess(SMouseFrame { 400, 400, 0, 0, 0, 1 }), 0) << "the click reaches the world";

    // The colour key: magenta picture pixels leave the key showing.
    window->OnDraw();
    // The mask drops the top byte, so only the colour is compared.
    EXPECT_EQ(window->Surface()->At(10, 10) & 0xFFFFFFu, 0xFF00FFu);
    EXPECT_EQ(window->Surface()->At(11, 10) & 0xFFFFFFu, kIllustInk);
}

TEST_F(WmIllustTest, CentredPictureWithTitleBarAndCloseButton)
{
    UIIllustWnd* window = Show("pic.bmp", 3);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetHeight(), 400 + 17);
    EXPECT_EQ(window->GetX(), 250);
    EXPECT_TRUE(window->IsHitTestable());
    UIWindow* close = IllustChild(*window, UIFrameWnd::kCloseButtonId);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->GetX(), 284);
    EXPECT_EQ(close->GetY(), 3);

    // Captured beforehand so that the test can see the close button giving the capture up.
    mgr.SetCapture(window);
    window->SendMsg(close, 6, UIFrameWnd::kCloseButtonId, 0, 0, 0);
    // Closing is left to the game mode: the window sends message 100 with an empty name and -1.
    EXPECT_EQ(modeMessages, (std::vector<std::string> { "100:,-1" }));
    EXPECT_EQ(mgr.GetCapture(), nullptr);

    // A reset takes the title bar and the button away again.
    window = Show("pic.bmp", 1);
    EXPECT_FALSE(window->IsHitTestable());
    EXPECT_EQ(IllustChild(*window, UIFrameWnd::kCloseButtonId), nullptr);
    EXPECT_EQ(window->GetHeight(), 400);

    // The picture already shown plain, asked for again with a title bar, grows by the bar.
    window = Show("pic.bmp", 3);
    EXPECT_EQ(window->GetHeight(), 400 + 17);
    window->OnDraw();
    // The picture starts below the bar, so its last row, 399, is at 17 + 399 = 416, the last row
    // of the window. It would be cut off if the surface had kept the plain height of 400.
    EXPECT_EQ(window->Surface()->At(11, 17 + 399) & 0xFFFFFFu, kIllustInk) << "the picture's last row is shown";
}

TEST_F(WmIllustTest, CardFolderMissingAndRefusedNames)
{
    UIIllustWnd* window = Show("card.bmp", 0);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetWidth(), 60);
    // The file exists only in the card folder, so the path shows that the look-up went on to that
    // folder.
    EXPECT_EQ(window->GetImagePath(), "유저인터페이스\\cardbmp\\card.bmp");

    // The first name is in neither folder; the others contain a path separator or are empty. None
    // of them loads a picture, so the card's 60 x 80 stays even though Show sends a reset each
    // time.
    for (const char* name : { "none.bmp", "..\\Illust\\pic.bmp", "Illust\\pic.bmp", "../pic.bmp", "" }) {
        window = Show(name, 4);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetWidth(), 60) << name << ": the last size stays";
        EXPECT_EQ(window->GetHeight(), 80) << name;
    }
    EXPECT_TRUE(window->GetImagePath().empty()) << "a refused name leaves no path to draw";
}

TEST_F(WmIllustTest, DestructionReleasesOnlyItsOwnHold)
{
    UIIllustWnd* window = Show("pic.bmp", 1);
    ASSERT_NE(window, nullptr);
    // Looking the picture up adds no reference: the count of 1 is the window's own hold.
    auto* picture = InstanceCResMgr().GetAs<CBitmapRes>(ResolveUIImagePath("유저인터페이스\\Illust\\pic.bmp"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetRefCount(), 1);
    picture->AddRef(); // another window draws the same picture
    mgr.DeleteWindow(78);
    // DeleteWindow alone is not enough to check the count; the window object is freed in the
    // manager's next OnProcess.
    mgr.OnProcess(SMouseFrame {});
    // Two holds less the window's one. A window that released twice would leave 0, and the unload
    // below would drop a picture still in use.
    EXPECT_EQ(picture->GetRefCount(), 1);
    InstanceCResMgr().UnloadUnreferenced();
    EXPECT_EQ(InstanceCResMgr().GetAs<CBitmapRes>(ResolveUIImagePath("유저인터페이스\\Illust\\pic.bmp")), picture)
        << "still cached for the other holder";
    // Gives back the reference the test took in place of the other window.
    picture->Release();
}

} // namespace
