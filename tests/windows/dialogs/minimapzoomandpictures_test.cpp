// The minimap zoom layer (zoom steps, facility marks and navigation to them, the map views)
// and the card illustration, monster display and ground-writing windows.
#include "windows/dialogs/uicarditemillustwnd.h"
#include "windows/dialogs/uiminimapzoomwnd.h"

#include "3dlib/dcbitmap.h"
#include "appmode/modemsg.h"
#include "gamedata/itemtable.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/towninfomgr.h"
#include "infowindowtestsupport.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "support/actwriter.h"
#include "support/characterlayerfixture.h"
#include "support/faketextbackend.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/manager/layoutvalues.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowmessages.h"
#include "ui/navigationservice.h"
#include "ui/text/uieditctrl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Stands in for the navigation service and keeps a line of text for each destination request, so a
// test can compare a whole call at once. The other two requests are ignored.
class RecordingNavigation final : public INavigationService {
public:
    void SetMapByName(std::string_view, int, int) override { }
    void SetDestination(std::string_view mapName, int kind, int optionBits, int flag, int x, int y, int entry) override
    {
        // The fields are joined in the order of the parameters: map, kind, option bits, flag, x,
        // y, entry.
        calls.push_back(std::string(mapName) + " " + std::to_string(kind) + " " + std::to_string(optionBits) + " "
            + std::to_string(flag) + " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(entry));
    }
    void Search(std::string_view, int, int) override { }
    std::vector<std::string> calls;
};

class MinimapZoomTest : public ::testing::Test {
protected:
    // The town entries and the map name are in place before a test opens the zoom layer, which has
    // its two marks as soon as it is created. The window manager instance is needed for the layout
    // values that hold the zoom factor, while windows are opened through the fake host.
    MinimapZoomTest()
    {
        g_screenWidth = 1024;
        g_screenHeight = 768;
        LoadMsgStringTable();
        UIWindowMgr::CreateInstance();
        SetUIHost(&host);
        CTownInfoMgr::CreateInstance();
        g_TownInfoMgr->AddTownInfo("prontera", "Tool shop", 100, 120, 0);
        g_TownInfoMgr->AddTownInfo("prontera", "Inn", 40, 60, 1);
        view.mapName = "prontera.rsw";
        SetNavigationService(&navigation);
        // With this setting at 0 the tool buttons are hidden when the layer is told to refresh
        // them, so the tests start with it on.
        g_clientState.m_cmdMsg2861 = 1;
        // The two map views are replaced by plain recorder windows, so a test can see whether one
        // is open without building the real view.
        for (const int id : { UIMinimapZoomWnd::kBigMinimapWnd, UIMinimapZoomWnd::kWorldMapWnd }) {
            host.factories[id] = [] { return new InfoWndRecorder; };
        }
    }
    ~MinimapZoomTest() override
    {
        // The service pointer refers to a member of this fixture, so it is taken back before that
        // member dies. The singletons and client state outlive the test and would otherwise leak
        // into the next one.
        SetNavigationService(nullptr);
        CTownInfoMgr::DestroyInstance();
        UIWindowMgr::DestroyInstance();
        g_clientState.m_cmdMsg2861 = 0;
        g_clientState.m_exceptionMinimapNames.clear();
    }
    std::unique_ptr<UIMinimapZoomWnd, InfoWndDeleter> Open()
    {
        auto zoom = CreateInfoWindow<UIMinimapZoomWnd>(128, 140);
        // Puts the layer at (879, 17). The mark positions in the tests depend on this origin,
        // because they are sent in screen coordinates and stored relative to the layer.
        zoom->Move(1024 - 145, 17);
        return zoom;
    }
    // Every message here goes out as a button message, with the id telling a real button from a
    // command such as showing a mark. The further values are needed just by such commands.
    static void Press(UIWindow& window, int id, std::intptr_t value2 = 0, std::intptr_t value3 = 0,
        std::intptr_t value4 = 0)
    {
        window.SendMsg(nullptr, kButtonMsg, id, value2, value3, value4);
    }

    InfoWndHost host;
    InfoWndGameView view;
    FakeTextScope text;
    RecordingNavigation navigation;
};

TEST_F(MinimapZoomTest, ZoomStepsByAThirdUpAndAQuarterDownWithinItsBounds)
{
    auto zoom = Open();
    // A reference into the layout values, so it follows the presses without being read again.
    float& factor = g_WindowMgr->LayoutValues().minimapZoom;
    factor = 1.0f;
    std::vector<float> steps;
    for (int i = 0; i < 5; ++i) {
        Press(*zoom, UIMinimapZoomWnd::kZoomInButton);
        steps.push_back(factor);
    }
    for (int i = 0; i < 5; ++i) {
        Press(*zoom, UIMinimapZoomWnd::kZoomOutButton);
        steps.push_back(factor);
    }
    // Zooming in multiplies by 4/3 and zooming out by 3/4. The fifth step in would give 3.1605 x
    // 4/3 = 4.214 and is held at 4; the fifth step out would give 1.2656 x 3/4 = 0.949 and is held
    // at 1.
    const float expected[] = { 1.3333f, 1.7778f, 2.3704f, 3.1605f, 4.0f, 3.0f, 2.25f, 1.6875f, 1.2656f, 1.0f };
    ASSERT_EQ(steps.size(), std::size(expected));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_NEAR(steps[i], expected[i], 0.0001f) << i;
    }
}

TEST_F(MinimapZoomTest, FacilityMarksShowHideMoveAndNavigate)
{
    auto zoom = Open();
    EXPECT_TRUE(zoom->IsClickThrough());
    ASSERT_EQ(zoom->Marks().size(), 2u);
    // A mark's button id is 1000 plus its index, so the inn at index 1 has 1001.
    EXPECT_EQ(zoom->Marks().at(1)->GetId(), 1001);
    EXPECT_EQ(zoom->Marks().at(1)->GetToolTip(), "Inn");
    EXPECT_FALSE(zoom->Marks().at(0)->IsShown());
    ASSERT_EQ(zoom->ToolButtons().size(), 5u);

    // The object button flips this setting, so it is given a known start. The first press shows
    // the marks, the second hides them and also disables them.
    g_WindowMgr->LayoutValues().minimapShowTownInfo = 0;
    Press(*zoom, UIMinimapZoomWnd::kObjectButton);
    EXPECT_TRUE(zoom->Marks().at(0)->IsShown());
    EXPECT_FALSE(zoom->Marks().at(0)->IsDisabled());
    Press(*zoom, UIMinimapZoomWnd::kObjectButton);
    EXPECT_FALSE(zoom->Marks().at(1)->IsShown());
    EXPECT_TRUE(zoom->Marks().at(1)->IsDisabled());

    // Mark 1 was just hidden, so this also proves that the message shows it again. The screen
    // point (1000, 60) becomes (121, 43) inside the layer.
    Press(*zoom, UIMinimapZoomWnd::kShowMarkMsg, 1, 1000, 60);
    EXPECT_TRUE(zoom->Marks().at(1)->IsShown());
    EXPECT_EQ(zoom->Marks().at(1)->GetX(), 1000 - (1024 - 145));
    EXPECT_EQ(zoom->Marks().at(1)->GetY(), 60 - 17);
    Press(*zoom, UIMinimapZoomWnd::kHideMarkMsg, 1);
    EXPECT_FALSE(zoom->Marks().at(1)->IsShown());
    Press(*zoom, UIMinimapZoomWnd::kShowMarkMsg, 7, 10, 10);
    EXPECT_EQ(zoom->Marks().size(), 2u) << "an unknown index only redraws";

    // Id 1000 is mark 0, the tool shop at (100, 120). Id 1005 belongs to no mark and must add no
    // call, so a single request is expected. The map name is passed on without its .rsw ending.
    Press(*zoom, 1000);
    Press(*zoom, 1005);
    EXPECT_EQ(navigation.calls, std::vector<std::string> { "prontera 0 5 1 100 120 1002" });

    g_clientState.m_cmdMsg2861 = 0;
    Press(*zoom, UIMinimapZoomWnd::kToolButtonsMsg);
    EXPECT_FALSE(zoom->ToolButtons()[0]->IsShown());
}

TEST_F(MinimapZoomTest, MapViewsToggleAndMapsWithoutAViewAreRefused)
{
    auto zoom = Open();
    // The same button opens the view and closes it again, so the refusal checked further down
    // starts with the big map closed.
    Press(*zoom, UIMinimapZoomWnd::kMapViewButton);
    EXPECT_NE(host.GetWindow(UIMinimapZoomWnd::kBigMinimapWnd), nullptr);
    Press(*zoom, UIMinimapZoomWnd::kMapViewButton);
    EXPECT_EQ(host.GetWindow(UIMinimapZoomWnd::kBigMinimapWnd), nullptr);
    Press(*zoom, UIMinimapZoomWnd::kWorldMapButton);
    EXPECT_NE(host.GetWindow(UIMinimapZoomWnd::kWorldMapWnd), nullptr);

    g_clientState.m_exceptionMinimapNames = { std::string() };
    // The answer is set before the press because the message box is opened and answered while the
    // press is being handled.
    host.boxAnswer = 167;
    Press(*zoom, UIMinimapZoomWnd::kMapViewButton);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, GetMsgString(2767));
    EXPECT_EQ(host.GetWindow(UIMinimapZoomWnd::kBigMinimapWnd), nullptr);
}

TEST_F(MinimapZoomTest, TheCellLineIsDrawnTwiceAndPressesOnTheBodyDoNothing)
{
    auto zoom = Open();
    // Cleared after the window is open, so that just the text drawn by this one call is compared.
    FakeTextBackend::Log().clear();
    zoom->OnDraw();
    std::vector<std::string> drawn;
    for (const STextCall& call : FakeTextBackend::Log()) {
        drawn.push_back(std::to_string(call.x) + "," + std::to_string(call.y) + " [" + call.text + "] "
            + std::to_string(call.color));
    }
    // The same text is drawn in black (0) at x 19 and then in white (16777215, or 0xFFFFFF) at x
    // 20. The order counts: the white copy must end up on top, leaving a dark edge on its left.
    EXPECT_EQ(drawn, (std::vector<std::string> { "19,128 [ 0  0] 0", "20,128 [ 0  0] 16777215" }));
    zoom->OnLBtnDown(60, 60);
    EXPECT_EQ(host.GetCapture(), nullptr);
}

class PictureWindowsTest : public ::testing::Test {
protected:
    PictureWindowsTest()
    {
        LoadMsgStringTable();
        GetCardTable()[4001].m_illustName = "poring";
        GetCardTable()[4002].m_illustName = "..\\secret";
        // Indexing alone creates the entry, which gives a card that is known but has no picture
        // name.
        GetCardTable()[4003];
    }
    ~PictureWindowsTest() override
    {
        // The card table is shared by the process, so the test cards are taken out again.
        for (const int id : { 4001, 4002, 4003 }) {
            GetCardTable().erase(id);
        }
    }
    // The card id travels as text, with its pointer packed into the message value.
    static void ShowCard(UIWindow& window, const char* id)
    {
        window.SendMsg(nullptr, UICardItemIllustWnd::kShowCardMsg, reinterpret_cast<std::intptr_t>(id), 1, 0, 0);
    }

    InfoWndHost host;
    InfoWndGameView view;
    FakeTextScope text;
};

TEST_F(PictureWindowsTest, TheCardWindowShowsANewCardAndClosesOtherwise)
{
    auto card = CreateInfoWindow<UICardItemIllustWnd>(300, 417);
    ShowCard(*card, "4001");
    EXPECT_EQ(card->PicturePath(), "유저인터페이스\\cardBmp\\poring.bmp");
    EXPECT_TRUE(host.deletedIds.empty());
    // Four ways to be closed: the card already on show, a card without a picture name, one whose
    // name climbs out of the picture folder, and an unknown card. The record is emptied each round
    // so that every case must cause its own deletion.
    for (const char* closing : { "4001", "4003", "4002", "9999" }) {
        host.deletedIds.clear();
        ShowCard(*card, closing);
        EXPECT_EQ(host.deletedIds, std::vector<int> { UICardItemIllustWnd::kWindowId }) << closing;
    }
    EXPECT_EQ(card->PicturePath(), "유저인터페이스\\cardBmp\\poring.bmp");
}

TEST_F(PictureWindowsTest, MonsterNamesBecomeSpriteNamesOnlyWhenSafe)
{
    EXPECT_EQ(UIMonsterDisplayWnd::SpriteStem("slime01"), "npc\\slime01");
    // An empty result means that no sprite path is formed. Both kinds of slash are refused, and so
    // are a bare \"..\" and an empty name.
    for (const char* unsafe : { "a\\b", "..", "../x", "", "a/b" }) {
        EXPECT_EQ(UIMonsterDisplayWnd::SpriteStem(unsafe), "") << unsafe;
    }
    auto monster = CreateInfoWindow<UIMonsterDisplayWnd>(100, 150);
    // The window keeps the name it was given even when no sprite can be made from it. Drawing it
    // must still get through without a picture.
    monster->SendMsg(nullptr, UIMonsterDisplayWnd::kShowMonsterMsg, reinterpret_cast<std::intptr_t>("..\\x"), 0, 0, 0);
    monster->OnDraw();
    EXPECT_EQ(monster->SpriteName(), "..\\x");
}

TEST_F(PictureWindowsTest, LayersCentreOnTheirNegativeOffsetsAndStayInTheArea)
{
    using Layer = UIMonsterDisplayWnd::SLayer;
    using Place = UIMonsterDisplayWnd::SPlacement;
    // No offset is negative, so nothing is centred and layers are just cut to the 75 x 125 area.
    // The second keeps 75 - 70 = 5 by 125 - 120 = 5; the third starts past the right edge and gets
    // width 0.
    EXPECT_EQ(UIMonsterDisplayWnd::PlaceLayers({ Layer { 5, 10, 20, 30 }, Layer { 70, 120, 20, 30 }, Layer { 80, 0, 10, 10 } }),
        (std::vector<Place> { { 5, 10, 20, 30 }, { 70, 120, 5, 5 }, { 80, 0, 0, 10 } }));
    // x: -10 with a 35-wide image sets the centre (75 - 35) / 2 = 20; y: -20, (125 - 45) / 2 = 40.
    EXPECT_EQ(UIMonsterDisplayWnd::PlaceLayers({ Layer { -10, -20, 35, 45 }, Layer { 0, 0, 10, 10 } }),
        (std::vector<Place> { { 20, 40, 35, 45 }, { 30, 60, 10, 10 } }));
}

// A monster of three layers: one with negative offsets that centres the picture, one tinted
// without red, and one that runs past the right edge of the 75-pixel area.
class MonsterPictureTest : public CharacterLayerFixture {
protected:
    void SetUp() override
    {
        // Overriding SetUp replaces the base version, so it has to be called here, before the
        // sprite files are written.
        CharacterLayerFixture::SetUp();
        ActWriter::SMotion motion;
        motion.clips = { { .x = -4, .y = -6, .width = 8, .height = 8 },
            { .x = 10, .y = 20, .red = 0, .width = 8, .height = 8 }, { .x = 35, .y = 0, .width = 8, .height = 8 } };
        WriteSprite("npc\\picture_monster.spr", RowSprite(8, 8));
        WriteSprite("npc\\picture_monster.act", ActWriter(0x205).AddAction({ motion }).Build());
    }

    InfoWndHost host;
    FakeTextScope text;
};

TEST_F(MonsterPictureTest, EachLayerIsDrawnInItsRectangleInTheSpritesColours)
{
    auto monster = CreateInfoWindow<UIMonsterDisplayWnd>(100, 150);
    monster->SendMsg(
        nullptr, UIMonsterDisplayWnd::kShowMonsterMsg, reinterpret_cast<std::intptr_t>("picture_monster"), 0, 0, 0);
    monster->OnDraw();
    // The surface is 100 pixels wide, so pixel (x, y) is at y * 100 + x. The mask drops the top
    // byte and leaves the colour.
    const auto rgb = [&](int x, int y) { return monster->Surface()->Pixels()[std::size_t(y * 100 + x)] & 0xFFFFFFu; };
    // A point right of the 75-pixel picture area, used as the background colour for the checks
    // beside the layers.
    const std::uint32_t box = rgb(90, 100);
    // Row 7 of each 8 x 8 image is palette entry 8, (8, 16, 24). The first layer sets the
    // centre: it stands at x 33 + 4 - 4, y 58 + 6 - 6.
    EXPECT_EQ(rgb(33, 65), 0x081018u);
    // Columns 33 to 40 are the image's 8 pixels, and row 65 is its last: 58 + 7. The next two
    // checks look one pixel to the left and one below.
    EXPECT_EQ(rgb(40, 65), 0x081018u);
    EXPECT_EQ(rgb(32, 65), box);
    EXPECT_EQ(rgb(33, 66), box);
    // The first layer puts the origin at (33 + 4, 58 + 6) = (37, 64). Adding the offset (10, 20)
    // gives (47, 84), and the sampled row is 84 + 7 = 91.
    EXPECT_EQ(rgb(49, 91), 0x001018u) << "the second layer at (47, 84), without red";
    EXPECT_EQ(rgb(74, 71), 0x081018u) << "the third layer at (72, 64)";
    EXPECT_EQ(rgb(75, 71), box) << "cut at the area's edge";
}

TEST_F(PictureWindowsTest, GraffitiOkSendsTheSkillWithItsTextAndCloses)
{
    auto graffiti = CreateInfoWindow<UIGraffiStrboxWnd>(280, 120);
    EXPECT_EQ(host.focus, graffiti->Edit());
    // The four values are skill id, cell x, cell y and level, as the checks below show. The window
    // gets a pointer to them.
    const std::int32_t skill[4] = { 220, 150, 160, 0 };
    graffiti->SendMsg(nullptr, UIGraffiStrboxWnd::kSkillMsg, reinterpret_cast<std::intptr_t>(skill), 0, 0, 0);
    SGroundSkillTextRequest seen;
    host.onModeMsg = [&](int message, std::intptr_t value1, std::intptr_t) {
        if (message == GMSG_REQ_GROUND_SKILL_TEXT) {
            // The request is copied during the call, because the pointer need not stay valid once
            // the sender returns.
            seen = *reinterpret_cast<const SGroundSkillTextRequest*>(value1);
        }
    };
    graffiti->SendMsg(nullptr, kButtonMsg, UIGraffiStrboxWnd::kOkButton, 0, 0, 0);
    EXPECT_EQ(seen.skillId, 220);
    EXPECT_EQ(seen.cellX, 150);
    EXPECT_EQ(seen.cellY, 160);
    EXPECT_EQ(seen.level, 0);
    EXPECT_EQ(seen.text, "");
    // The window asks the host to delete it later, since it is still handling its own message at
    // this point. An empty text does not stop the skill from being sent.
    EXPECT_EQ(host.postDeleted, std::vector<UIWindow*> { graffiti.get() });
}

} // namespace
