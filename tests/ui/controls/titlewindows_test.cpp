// The windows over the game view: the camera information, the rounded item tooltip with its
// colouring viewer, the chat-room and shop boards, the guild emblem and the marker.
#include "gamedata/itemtable.h"
#include "gamedata/itemtexttables.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"
#include "ui/controls/gamesceneview.h"
#include "ui/controls/uichatroomtitle.h"
#include "ui/controls/uiemblemwnd.h"
#include "ui/controls/uimerchantshoptitle.h"
#include "ui/controls/uistatictext.h"
#include "ui/controls/uiworddisplaywnd.h"
#include "ui/window/uicoloringtextviewer.h"
#include "ui/window/uiroundboxtooltipwnd.h"
#include "ui/window/uiviewcamerainfownd.h"
#include "uitestsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the title windows ask of the window manager and the mode.
class TitleHost : public UIHost {
public:
    // Registers itself as the process-wide host, so the windows under test reach these recorders.
    // Only one can be active at a time, and the destructor leaves no host behind.
    TitleHost() { SetUIHost(this); }
    ~TitleHost() override { SetUIHost(nullptr); }

    bool ShowWindow(int windowId, int shown) override
    {
        shows.push_back({ windowId, shown });
        return true;
    }
    bool DeleteWindow(int windowId) override
    {
        deleted.push_back(windowId);
        return true;
    }
    void BringToFront(UIWindow* window) override { fronts.push_back(window); }
    std::intptr_t SendModeMsg(int message, std::intptr_t value1, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        // Only the message and its first value are kept; the tests compare these pairs.
        modeMessages.push_back({ message, int(value1) });
        return 0;
    }
    UIWindow* GetMember(EHostMember member) const override
    {
        // Every other member reads as absent. The shop window is absent too until a test sets the
        // pointer.
        return member == EHostMember::VendingShopWindow ? shopWindow : nullptr;
    }

    std::vector<std::pair<int, int>> shows;
    std::vector<int> deleted;
    std::vector<UIWindow*> fronts;
    std::vector<std::pair<int, int>> modeMessages;
    UIWindow* shopWindow = nullptr;
};

class TitleWindowsTest : public ::testing::Test {
protected:
    TitleWindowsTest()
        : m_savedWidth(g_screenWidth)
        , m_savedHeight(g_screenHeight)
    {
        // The screen size is global, so it is pinned to one value for these tests and the old one
        // is put back afterwards.
        g_screenWidth = 640;
        g_screenHeight = 480;
    }
    ~TitleWindowsTest() override
    {
        // These globals outlive the fixture. Resetting them keeps scene hooks, the click option
        // and chosen shops from leaking into the next test.
        SetGameSceneView({});
        g_clientState.m_cmdShopping = 0;
        g_clientState.m_storeSearch.selectedStores = { -1, -1, -1 };
        g_screenWidth = m_savedWidth;
        g_screenHeight = m_savedHeight;
    }

    TitleHost host;
    FakeTextScope text;
    RecordingMessageSink boxes;
    // Declared after the sink it refers to, so it is destroyed first.
    ScopedMessageSink boxScope { boxes };

private:
    int m_savedWidth;
    int m_savedHeight;
};

// The scene stand-in: one actor, 7, at a settable place.
struct STitleSceneActor {
    // Static, so that Screen can serve as a scene hook without an object. The values therefore
    // persist between tests, and a test sets them before use.
    static inline bool present = true;
    static inline int x = 320;
    static inline int y = 240;
    // Leaves the outputs untouched when it returns false, which it does for any id but 7 and while
    // the actor is not present.
    static bool Screen(int aid, int& outX, int& outY, float& scale)
    {
        if (aid != 7 || !present) {
            return false;
        }
        outX = x;
        outY = y;
        scale = 1.0f;
        return true;
    }
};

} // namespace

TEST_F(TitleWindowsTest, TheCameraWindowShowsItsValuesOnlyWithThePlayerInAWorld)
{
    UIViewCameraInfoWnd camera;
    camera.Create(150, 100);
    EXPECT_TRUE(camera.IsClickThrough());
    // No camera hook is set yet, so this draw must log no text.
    camera.OnDraw();
    EXPECT_TRUE(FakeTextBackend::Log().empty());

    SGameSceneView scene;
    scene.cameraInfo = [](float& distance, float& rotation, float& latitude) {
        distance = 300.0f;
        rotation = 45.5f;
        latitude = -50.0f;
        return true;
    };
    SetGameSceneView(scene);
    camera.OnDraw();
    // An assertion that stops the test, because the lines below index into the log.
    ASSERT_EQ(FakeTextBackend::Log().size(), 3u);
    EXPECT_EQ(FakeTextBackend::Log()[0].text, "range : 300.000");
    EXPECT_EQ(FakeTextBackend::Log()[0].y, 10);
    EXPECT_EQ(FakeTextBackend::Log()[0].color, 0x0000FFu);
    EXPECT_TRUE(FakeTextBackend::Log()[0].bold);
    EXPECT_EQ(FakeTextBackend::Log()[1].text, "rotation : 45.500");
    EXPECT_EQ(FakeTextBackend::Log()[2].text, "latitude : -50.000");
    EXPECT_EQ(FakeTextBackend::Log()[2].y, 40);
}

TEST_F(TitleWindowsTest, TheTooltipListsTheItemsRestrictionsOrHidesItself)
{
    TempInstallRoot root;
    // Two of the flags after the item number are set, and the tooltip for item 501 is expected to
    // have two lines. The file must be in place before the tables are loaded.
    root.WriteFile("data/ItemMoveInfoV5.txt", "501 1 1 0 0 0 0 0 0 \r\n");
    LoadItemTables();

    UIRoundBoxTooltipWnd tooltip;
    tooltip.Create(100, 200);
    UIColoringTextViewer* viewer = tooltip.GetViewer();
    ASSERT_NE(viewer, nullptr);

    int lines = 0;
    std::string longest;
    const std::string expected = std::string(GetMsgString(2788)) + "\n" + GetMsgString(2792);
    // The text is the two messages joined by a line break, and the line count comes back through
    // the second argument.
    EXPECT_EQ(UIRoundBoxTooltipWnd::BuildMoveText(501, lines, longest), expected);
    EXPECT_EQ(lines, 2);

    UIWindow& asWindow = tooltip;
    EXPECT_EQ(asWindow.SendMsg(nullptr, 147, 501, 0, 0, 0), 0);
    constexpr int kLineHeight = 12; // the fake font's height at size 12
    // Two lines of 12 plus 15 make 39, and the tooltip around the viewer is 2 higher, 41.
    EXPECT_EQ(viewer->GetHeight(), 2 * kLineHeight + 15);
    EXPECT_EQ(tooltip.GetHeight(), viewer->GetHeight() + 2);
    EXPECT_EQ(viewer->GetLineLimit(), 2);
    EXPECT_EQ(host.fronts, std::vector<UIWindow*> { &tooltip });

    // An item without restrictions hides window 276 and leaves its size.
    const int height = tooltip.GetHeight();
    // Item 9999 is not in the file written above, so it has no restrictions to show.
    asWindow.SendMsg(nullptr, 147, 9999, 0, 0, 0);
    EXPECT_EQ(host.shows, (std::vector<std::pair<int, int>> { { 276, 0 } }));
    EXPECT_EQ(tooltip.GetHeight(), height);
    // Still the one entry from item 501: hiding the window does not bring it to the front.
    EXPECT_EQ(host.fronts.size(), 1u);

    asWindow.SendMsg(nullptr, 6, 184, 0, 0, 0);
    EXPECT_EQ(host.deleted, std::vector<int> { 276 });
    // The loaded tables are global and would otherwise carry item 501 into later tests.
    ClearItemTables();
}

TEST_F(TitleWindowsTest, TheViewerDrawsOnlyItsLineLimitAndCarriesTheColour)
{
    UIColoringTextViewer viewer;
    viewer.Create(0, 0, 200, 100, 0);
    viewer.SetTextColor(0x803B1A);
    const std::string text = "first line of the tooltip that is longer than the limit";
    viewer.SendMsg(nullptr, 29, reinterpret_cast<std::intptr_t>(text.c_str()), 0, 0, 0);
    // With fewer than two lines, the limit of 1 would cut nothing and the check below would prove
    // nothing.
    ASSERT_GE(viewer.GetItemCount(), 2);
    viewer.SetLineLimit(1);
    viewer.OnDraw();
    ASSERT_EQ(FakeTextBackend::Log().size(), 1u);

    viewer.ResetContent();
    // A limit of 0 means no limit here, as both lines are expected to be drawn.
    viewer.SetLineLimit(0);
    // The colour code stands after the letter, so it takes effect only from the next line on: "a"
    // keeps the viewer's colour and "b" turns green.
    viewer.AddItem("a^00ff00");
    viewer.AddItem("b");
    FakeTextBackend::Log().clear();
    viewer.OnDraw();
    ASSERT_EQ(FakeTextBackend::Log().size(), 2u);
    EXPECT_EQ(FakeTextBackend::Log()[0].color, 0x803B1Au);
    EXPECT_EQ(FakeTextBackend::Log()[1].color, 0x00FF00u);
    FakeTextBackend::Log().clear();
    viewer.OnDraw();
    EXPECT_EQ(FakeTextBackend::Log()[0].color, 0x00FF00u) << "the next draw starts in the carried colour";
}

TEST_F(TitleWindowsTest, ChatRoomTitlesShowTheRoomAndEnterItOnADoubleClick)
{
    struct Case {
        const char* name;
        SChatRoomInfo room;
        std::string text;
    };
    // The two numbers before the last are the counts shown, so 2 and 20 give "(2/20)". A third
    // value of 3 leaves the counts off, and a carriage return ends the name while the counts still
    // follow.
    const Case cases[] = {
        { "public", { "abc", "", 1, 2, 20, 5 }, "abc (2/20)" },
        { "no counts", { "abc", "", 3, 2, 20, 5 }, "abc" },
        { "cut at CR", { "ab\rcd", "", 1, 1, 2, 5 }, "ab (1/2)" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UIChatRoomTitle::MakeTitleText(c.room), c.text) << c.name;
    }

    UIChatRoomTitle board;
    board.Create(140, 34);
    // Thirty wide letters do not fit into the title's 106 pixels, which forces the shortened text
    // ending in three dots.
    SChatRoomInfo room { std::string(30, 'w'), "", 2, 1, 5, 42 };
    board.SendMsg(nullptr, 34, reinterpret_cast<std::intptr_t>(&room), 0, 0, 0);
    const std::string& shown = board.GetTitleControl()->GetShownText();
    EXPECT_EQ(board.GetTitleControl()->GetWidth(), 106);
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");

    board.OnLBtnDblClk(5, 5);
    // Message 45 carries the last value of the room, 42.
    EXPECT_EQ(host.modeMessages, (std::vector<std::pair<int, int>> { { 45, 42 } }));
    room.kindFlag = 3;
    board.SendMsg(nullptr, 34, reinterpret_cast<std::intptr_t>(&room), 0, 0, 0);
    board.OnLBtnDblClk(5, 5);
    // The one message is from the earlier double click; a room of kind 3 adds none.
    EXPECT_EQ(host.modeMessages.size(), 1u);
}

TEST_F(TitleWindowsTest, ShopBoardsOpenOnPressOnlyWithTheClickOptionAndHighlightTheChosenShop)
{
    UIMerchantShopTitle board(false);
    board.Create(140, 34);
    EXPECT_EQ(board.GetId(), 189);
    // Message 28 gives the board its shop, 7, which comes back as the value of the mode message.
    board.SendMsg(nullptr, 28, 7, 0, 0, 0);

    // The click option is still 0 here, so a single press does nothing and only the double click
    // opens the shop.
    board.OnLBtnDown(5, 5);
    EXPECT_TRUE(host.modeMessages.empty());
    board.OnLBtnDblClk(5, 5);
    EXPECT_EQ(host.modeMessages, (std::vector<std::pair<int, int>> { { 84, 7 } }));
    g_clientState.m_cmdShopping = 1; // "/sh" turned on
    board.OnLBtnDown(5, 5);
    EXPECT_EQ(host.modeMessages.size(), 2u);
    // The shop's window is open already: nothing more.
    UIWindow shopWindow;
    // From here on the host reports an open shop window, which is what holds the next double click
    // back.
    host.shopWindow = &shopWindow;
    board.OnLBtnDblClk(5, 5);
    EXPECT_EQ(host.modeMessages.size(), 2u);

    UIMerchantShopTitle buying(true);
    buying.Create(140, 34);
    buying.SendMsg(nullptr, 28, 8, 0, 0, 0);
    buying.OnLBtnDblClk(5, 5);
    // A buying board sends 270 where a selling board sends 84. The shop window is still set in the
    // host, yet this message goes out.
    EXPECT_EQ(host.modeMessages.back(), std::make_pair(270, 8));

    // The chosen shop is filled in its own colour.
    UIWindow reference;
    reference.Create(4, 4);
    // Reads the pixel at column 70 of row 15, in the middle of a board 140 wide: index 2170.
    const auto fillOf = [](UIWindow& window) { return window.Surface()->Pixels()[std::size_t(15 * 140 + 70)]; };
    // Fills a small window with the colour and reads it back, so both sides of the comparison are
    // in the surface's own pixel format.
    const auto referenceOf = [&](std::uint32_t color) {
        reference.ClearDC(color);
        return reference.Surface()->Pixels()[0];
    };
    // The last of the three slots is used, so a match there alone must be enough. The buying board
    // belongs to shop 8 and keeps the normal fill.
    g_clientState.m_storeSearch.selectedStores[2] = 7;
    board.OnDraw();
    buying.OnDraw();
    EXPECT_EQ(fillOf(board), referenceOf(UIMerchantShopTitle::kChosenFill));
    EXPECT_EQ(fillOf(buying), referenceOf(UIMerchantShopTitle::kFill));
}

TEST_F(TitleWindowsTest, EmblemsAndMarkersFollowTheirActor)
{
    SGameSceneView scene;
    scene.actorScreen = &STitleSceneActor::Screen;
    scene.listedActorScreen = &STitleSceneActor::Screen;
    SetGameSceneView(scene);
    STitleSceneActor::present = true;
    STitleSceneActor::x = 0;
    STitleSceneActor::y = 0;

    UIEmblemWnd emblem;
    emblem.SendMsg(nullptr, 34, 7, 3, 0, 0);
    // Moves the emblem off its expected place first, so the position checked below can only come
    // from OnProcess.
    emblem.Move(55, 55);
    emblem.OnProcess(); // the first frame places it, wherever the actor is
    // With the actor at 0, 0 these are the plain offsets: 10 to the left and 100 up.
    EXPECT_EQ(emblem.GetX(), -10);
    EXPECT_EQ(emblem.GetY(), -100);
    EXPECT_EQ(emblem.GetWidth(), 24);
    // The option is read anew on each frame: the width goes from 24 to 28 and back without another
    // message.
    g_clientState.m_msg3526Option = 1;
    emblem.OnProcess();
    EXPECT_EQ(emblem.GetWidth(), 28);
    g_clientState.m_msg3526Option = 0;
    emblem.OnProcess();
    EXPECT_EQ(emblem.GetWidth(), 24);
    STitleSceneActor::present = false;
    emblem.OnProcess();
    // Without its actor the emblem is parked at -100, -100. Its y was -100 already, so the change
    // in x is what shows the move.
    EXPECT_EQ(emblem.GetX(), -100);
    EXPECT_EQ(emblem.GetY(), -100);

    STitleSceneActor::present = true;
    STitleSceneActor::x = 320;
    STitleSceneActor::y = 240;
    UIWordDisplayWnd marker;
    marker.SendMsg(nullptr, 34, 7, 0, 0, 0);
    marker.OnProcess();
    // The actor stands at 320, 240, so the marker sits 5 to the left and 100 up.
    EXPECT_EQ(marker.GetX(), 315);
    EXPECT_EQ(marker.GetY(), 140);
    STitleSceneActor::present = false;
    // Unlike the emblem, which is parked off screen, the marker keeps its last place when the
    // actor is gone.
    marker.OnProcess();
    EXPECT_EQ(marker.GetX(), 315) << "a marker without its actor stays";
}
