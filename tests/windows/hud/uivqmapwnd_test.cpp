// The world map window: its renderer layer in order, the arrows and trails, the frame clock of
// its animations, the party marks, the placement of the preview and the member list, and its
// search controls following the navigation window.
#include "windows/hud/uivqmapwnd.h"

#include "3dlib/actres.h"
#include "3dlib/dcbitmap.h"
#include "3dlib/renderer.h"
#include "3dlib/sprres.h"
#include "3dlib/texmgr.h"
#include "platform/clock.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "support/actwriter.h"
#include "support/faketextbackend.h"
#include "support/headlessrendererfixture.h"
#include "support/manualclock.h"
#include "support/quietgamemodeview.h"
#include "support/sprwriter.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicontrolhooks.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uieditctrl.h"
#include "windows/content/uinavigationv4wnd.h"
#include "windows/hud/warpservicetables.h"
#include "windows/hud/worldviewdata.h"
#include "world/navigationmgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The expected positions rest on this size: the flipped and pulled-up previews, the member list
// and the scale of the warp character.
constexpr int kMapWndWidth = 800;
constexpr int kMapWndHeight = 600;

// A game mode that only tells its current map.
class MapNameOnlyView final : public QuietGameModeView {
public:
    std::string GetCurrentMapName() const override { return mapName; }
    std::string mapName = "prontera.rsw";
};

// The caller gets sole ownership and hands it on to the world's AddMap. The text is the label that
// the details view writes into the map's box.
std::unique_ptr<SWorldViewMap> MakeViewMap(const char* name, SWorldViewBox box, const char* text = "")
{
    auto map = std::make_unique<SWorldViewMap>();
    map->mapName = name;
    map->box = box;
    map->text = text;
    return map;
}

// Builds a headless renderer, a small world and the window on a hand-set clock. Tests call the
// window's drawing steps directly and read the result from the renderer's screen list, the text
// log or the window's surface. World data, textures and party list are global, hence the clearing
// at both ends.
class WorldMapWindowTest : public HeadlessRendererFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartHeadlessRenderer(kMapWndWidth, kMapWndHeight));
        // The party list and the own name are set before the window is made, since it already
        // holds its party marks before the first message or draw.
        g_clientState.m_partyList.clear();
        g_clientState.SetCharName("Me");
        g_clientState.m_worldMapScaled = true;
        MakeWorldsAndWindow();
    }
    // The world-view data and the window, which hold uses of the textures they load.
    void MakeWorldsAndWindow()
    {
        // The world data is global and this also runs in the middle of a test, so the old world
        // has to go first.
        g_WorldViewData.Clear();
        SWorldViewWorld& world = g_WorldViewData.AddWorld("Midgard", "mid.bmp");
        // Three area maps of 60 x 50 pixels stand in a row in group 100. The one in group 5 counts
        // as a dungeon, has no label and lies apart from them.
        world.AddMap(100, MakeViewMap("prontera.rsw", { 100, 100, 160, 150 }, "Poring"));
        world.AddMap(100, MakeViewMap("prt_fild01.rsw", { 200, 100, 260, 150 }, "Lunatic"));
        world.AddMap(100, MakeViewMap("prt_fild02.rsw", { 300, 100, 360, 150 }, "Fabre"));
        world.AddMap(5, MakeViewMap("prt_maze01.rsw", { 400, 400, 420, 420 }));
        window = std::make_unique<UIVqMapWnd>();
        window->Create(kMapWndWidth, kMapWndHeight);
    }
    void TearDown() override
    {
        // The order matters: the window and the world data hold uses of textures, so they go
        // before ReleaseAll, and the renderer stops last.
        window.reset();
        g_WorldViewData.Clear();
        ClearWarpServiceTables();
        SetGameModeView(nullptr);
        g_TexMgr.ReleaseAll();
        StopHeadlessRenderer();
    }

    // The queued screen primitives, each named after its texture: "box" for none, "white" for
    // the default texture, else the file name after the last backslash.
    std::vector<std::string> QueuedNames() const
    {
        // Entry i names primitive i of the list, so a position found in the names also serves as
        // an index for Queued.
        std::vector<std::string> names;
        for (std::size_t i = 0; i < m_renderer->QueuedCount(RenderList::Screen); ++i) {
            const auto* prim = static_cast<const SRenderPrim*>(m_renderer->QueuedEntry(RenderList::Screen, i));
            // Stays "?" when the primitive's texture is not among those Textures lists, so an
            // unexpected bitmap shows up in the comparison.
            std::string name = "?";
            if (!prim->texture) {
                name = "box";
            } else if (prim->texture == &CTexture::Default()) {
                name = "white";
            } else {
                for (const auto& [file, texture] : Textures()) {
                    if (texture == prim->texture) {
                        name = file;
                    }
                }
            }
            names.push_back(name);
        }
        return names;
    }
    // Reads the entry without a check, so a test makes sure of the count or the position first.
    const SRenderPrim& Queued(std::size_t index) const
    {
        return *static_cast<const SRenderPrim*>(m_renderer->QueuedEntry(RenderList::Screen, index));
    }
    // A file the texture manager does not find is left out of the map instead of standing there as
    // null.
    std::map<std::string, CTexture*> Textures() const
    {
        std::map<std::string, CTexture*> found;
        for (const char* file : { "wv_Airf2.bmp", "wv_Select.bmp", "wv_face1.bmp", "wv_face.bmp", "wv_dunPos.bmp",
                 "wv_dunSelect.bmp", "wv_End.bmp", "wv_SreachMob3.bmp" }) {
            if (CTexture* texture = g_TexMgr.Find(std::string("유저인터페이스\\worldview_interface\\") + file)) {
                found[file] = texture;
            }
        }
        if (CTexture* texture = g_TexMgr.Find("유저인터페이스\\mid.bmp")) {
            found["mid.bmp"] = texture;
        }
        return found;
    }

    // Starts well away from 0, so a first frame that counted its time from zero would jump ahead
    // and show in the animation tests.
    ManualClock clock { 5000 };
    ScopedClock scopedClock { clock };
    FakeTextScope text;
    MapNameOnlyView view;
    std::unique_ptr<UIVqMapWnd> window;
};

} // namespace

TEST_F(WorldMapWindowTest, TheLayerDrawsItsStepsInOrderAndDefaultAlphasQueueNothing)
{
    ASSERT_TRUE(g_WorldViewData.AddStepMark("prt_fild01.rsw", 30));
    ASSERT_TRUE(g_WorldViewData.AddPathMark("prt_fild01.rsw"));
    ASSERT_TRUE(g_WorldViewData.AddPathMark("prt_fild02.rsw"));
    ASSERT_TRUE(g_WorldViewData.SelectByMapName("prontera.rsw"));
    ASSERT_EQ(window->partyMarks.size(), 1u) << "no party: the own mark";

    // Drops whatever is queued so far, so the list holds this one drawing of the layer.
    m_renderer->ResetLists();
    window->DrawMapLayer();
    // Defaults: the route boxes (runColor) and the dungeon bitmaps (dungeonIconColor) have
    // alpha 0 and queue nothing; the dungeon's line is still queued.
    EXPECT_EQ(QueuedNames(),
        (std::vector<std::string> {
            "mid.bmp", "box", "wv_SreachMob3.bmp", "wv_Airf2.bmp", "wv_Select.bmp", "wv_face1.bmp", "white" }));

    // A reference into the global settings, so the new colours reach the next draw without telling
    // the window.
    SWorldViewSettings& settings = g_WorldViewData.Settings();
    // The top byte is the alpha. 0x44 and 0x80 are above 0, so the two route boxes now follow the
    // step mark's bitmap and the two dungeon bitmaps follow the line.
    settings.runColor = 0x44000000;
    settings.dungeonIconColor = 0x80FFFFFF;
    settings.dungeonColor = 0x80112233;
    m_renderer->ResetLists();
    window->DrawMapLayer();
    EXPECT_EQ(QueuedNames(),
        (std::vector<std::string> { "mid.bmp", "box", "wv_SreachMob3.bmp", "box", "box", "wv_Airf2.bmp",
            "wv_Select.bmp", "wv_face1.bmp", "white", "wv_dunPos.bmp", "wv_dunSelect.bmp" }))
        << "the joined path links the two path marks";
    // Empties the list while the textures its primitives point at are still loaded.
    m_renderer->ResetLists();
}

// Every bitmap of the layer is a 24 x 12 picture, which the device keeps in a 32 x 16 texture.
bool GetSmallPicture(std::string_view /*name*/, STexImage& image)
{
    // Static because the image only takes a pointer to the pixels, which must still be there after
    // the function returns.
    static const std::vector<std::uint32_t> pixels(24 * 12, 0xFF808080u);
    image.width = 24;
    image.height = 12;
    image.pixels = pixels.data();
    return true;
}

TEST_F(WorldMapWindowTest, TheLayersBitmapsShowTheirPicturesNotTheirTextures)
{
    STexMgrHooks hooks;
    hooks.getImage = &GetSmallPicture;
    // Has to happen before the textures are loaded again, or they would not come from the small
    // picture.
    CTexMgr::SetHooks(hooks);
    // Every texture loaded again through the hook: what held one lets it go first.
    window.reset();
    g_WorldViewData.Clear();
    g_TexMgr.ReleaseAll();
    MakeWorldsAndWindow();
    ASSERT_TRUE(g_WorldViewData.AddStepMark("prt_fild01.rsw", 30));
    ASSERT_TRUE(g_WorldViewData.SelectByMapName("prontera.rsw"));
    m_renderer->ResetLists();
    window->DrawMapLayer();
    // Taken out only after the draw, so a bitmap first loaded while drawing also comes from the
    // hook.
    CTexMgr::SetHooks({});

    const std::map<std::string, CTexture*> textures = Textures();
    const std::vector<std::string> names = QueuedNames();
    for (const char* file : { "wv_SreachMob3.bmp", "wv_Select.bmp", "wv_face1.bmp" }) {
        SCOPED_TRACE(file);
        const auto queued = std::find(names.begin(), names.end(), file);
        ASSERT_NE(queued, names.end());
        const CTexture& texture = *textures.at(file);
        ASSERT_EQ(texture.Width(), 32u) << "the device no longer pads: the case shows nothing";
        float right = 0.0f;
        float bottom = 0.0f;
        for (const plat::TLVertex& corner :
            static_cast<const SQuadPrim&>(Queued(std::size_t(queued - names.begin()))).quad) {
            // The largest u and v of the four corners tell how much of the texture is shown. Here
            // that is 24 / 32 and 12 / 16, both 0.75; a value of 1 would show the padding as well.
            right = std::max(right, corner.u);
            bottom = std::max(bottom, corner.v);
        }
        EXPECT_FLOAT_EQ(right, 24.0f / 32.0f);
        EXPECT_FLOAT_EQ(bottom, 12.0f / 16.0f);
    }
    m_renderer->ResetLists();
}

TEST_F(WorldMapWindowTest, TheFrameClockStartsAtZeroAndTheWarpArrowsGrowOverASecond)
{
    // Gives the map one warp destination. The table is global and is emptied in TearDown.
    WarpServiceMapList()["prontera.rsw"] = { "prt_fild02.rsw" };
    // The point lies in prontera's box, x 100 to 160 and y 100 to 150, and the arrows start from
    // the hovered map.
    window->UpdateHoverMap(130, 120);
    ASSERT_TRUE(window->hoveredMap);
    window->DrawMapLayer();
    EXPECT_FLOAT_EQ(window->warpInfo.progress, 0.0f) << "the first frame's dt is 0";
    ASSERT_EQ(window->warpInfo.destinations.size(), 1u);
    // Progress adds up the time between frames in seconds: 400 ms give 0.4, another 600 ms give
    // 1.0, and the 600 ms after that change nothing because it stops at 1.
    clock.AdvanceMs(400);
    window->DrawMapLayer();
    EXPECT_FLOAT_EQ(window->warpInfo.progress, 0.4f);
    clock.AdvanceMs(600);
    window->DrawMapLayer();
    EXPECT_FLOAT_EQ(window->warpInfo.progress, 1.0f);
    clock.AdvanceMs(600);
    window->DrawMapLayer();
    EXPECT_FLOAT_EQ(window->warpInfo.progress, 1.0f);
    m_renderer->ResetLists();
}

TEST_F(WorldMapWindowTest, ArrowsClipToTheirBoxesAndAZeroLengthDrawsNothing)
{
    // Two 20 x 20 boxes around the arrow's end points, (10, 10) and (110, 10). Their facing edges
    // are at x 20 and x 100.
    const SWorldViewBox from { 0, 0, 20, 20 };
    const SWorldViewBox to { 100, 0, 120, 20 };
    m_renderer->ResetLists();
    // Start and end are the same point, so there is no direction to draw along.
    window->DrawArrow(10, 10, 10, 10, from, from, 10, nullptr, 20, nullptr, 0.5f, 0xFFFFFFFF);
    EXPECT_EQ(m_renderer->QueuedCount(RenderList::Screen), 0u);

    window->DrawArrow(10, 10, 110, 10, from, to, 10, nullptr, 20, nullptr, 1.0f, 0xFFFFFFFF);
    ASSERT_EQ(m_renderer->QueuedCount(RenderList::Screen), 1u) << "progress 1: no head";
    // Vertex 0 lies at the arrow's start and vertex 2 at its far end.
    const auto& body = Queued(0);
    EXPECT_FLOAT_EQ(body.vertices[0].x, 20.0f) << "the start leaves the source box";
    EXPECT_FLOAT_EQ(body.vertices[2].x, 100.0f) << "the end stops on the destination box's edge";
    m_renderer->ResetLists();

    window->DrawArrow(10, 10, 110, 10, from, to, 10, nullptr, 20, nullptr, 0.5f, 0xFFFFFFFF);
    ASSERT_EQ(m_renderer->QueuedCount(RenderList::Screen), 2u) << "a body and a head";
    // At half progress the body ends at 60, the middle between the edges at 20 and 100.
    EXPECT_FLOAT_EQ(Queued(0).vertices[2].x, 60.0f);
    m_renderer->ResetLists();
}

TEST_F(WorldMapWindowTest, TheTrailShowsOnlyDashesNearTheHeadTheFrontOneStrongest)
{
    m_renderer->ResetLists();
    // At progress 1 the head is at x 400. With 24 pixels from dash to dash, 100 / 24 leaves room
    // for about four within reach, and the count may vary by one either way.
    window->DrawFlightTrail(0, 0, 400, 0, 16, 16, nullptr, 20, nullptr, 1.0f, 0xFFFFFFFF, 6);
    const std::size_t count = m_renderer->QueuedCount(RenderList::Screen);
    ASSERT_GE(count, 3u);
    ASSERT_LE(count, 5u) << "a 16-pixel dash every 24 pixels within 100 pixels";
    // Starting from 0 makes the first dash prove that its alpha is above 0. The later ones must
    // then grow in the order they are queued, towards the head.
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t alpha = Queued(i).vertices[0].diffuse >> 24;
        EXPECT_GT(alpha, previous);
        EXPECT_GT(Queued(i).vertices[0].x, 300.0f) << "no dash 100 pixels or more behind the head";
        previous = alpha;
    }
    m_renderer->ResetLists();
    // A trail without length queues nothing, like the arrow without length.
    window->DrawFlightTrail(0, 0, 0, 0, 16, 16, nullptr, 20, nullptr, 0.5f, 0xFFFFFFFF, 6);
    EXPECT_EQ(m_renderer->QueuedCount(RenderList::Screen), 0u);

    window->warpNpcRect = { 1, 2, 3, 4 };
    window->DrawWarpNpc(100, 100);
    EXPECT_EQ(m_renderer->QueuedCount(RenderList::Screen), 0u) << "no warp-service sprite";
    EXPECT_EQ(window->warpNpcRect.x2, 3) << "the last rectangle stays";
}

TEST_F(WorldMapWindowTest, ThePreviewAndTheMemberListStayOnTheScreen)
{
    struct Case {
        SWorldViewBox map;
        int previewX, previewY;
    };
    // The preview is 130 x 130. It normally stands 10 right of the box and 10 below its top: 160 +
    // 10 and 100 + 10. In the second case 770 + 130 would pass 800, so it goes left to 700 - 10 -
    // 130 = 560. In the third 510 + 130 would pass 600, so it moves up to 470.
    for (const Case c : { Case { { 100, 100, 160, 150 }, 170, 110 }, Case { { 700, 100, 760, 150 }, 560, 110 },
             Case { { 100, 500, 160, 550 }, 170, kMapWndHeight - 130 } }) {
        SWorldViewMark hovered;
        hovered.group = 100;
        hovered.mapName = "prontera.rsw";
        hovered.mapBox = c.map;
        window->hoveredMap = hovered;
        window->DrawHoverPreview();
        ASSERT_TRUE(window->previewRect);
        EXPECT_EQ(window->previewRect->x1, c.previewX) << c.map.x1;
        EXPECT_EQ(window->previewRect->y1, c.previewY) << c.map.y1;
    }

    // A mark near the right edge with a preview to its right: the list goes left of the map box.
    SWorldViewMark mark;
    mark.mapBox = { 700, 500, 760, 550 };
    mark.names = { "Me", "A member with a long name" };
    // Points at the local mark, so it has to be cleared again before the test ends.
    window->hoveredPartyMark = &mark;
    window->previewRect = UIVqMapWnd::SFlagRect { 770, 580, 900, 710 };
    FakeTextBackend::Log().clear();
    window->DrawPartyTooltip();
    ASSERT_TRUE(window->tooltipRect);
    // The longer name has 25 characters and sets the width, with 10 pixels added.
    const int width = 25 * FakeTextBackend::kBoldAdvance + 10;
    EXPECT_EQ(window->tooltipRect->x1, 700 - width - 10);
    // Two lines of 15 pixels plus 7 make 37, so the list's top is expected at 600 - 37 + 10 = 573.
    const int height = (12 + 3) * 2 + 7;
    EXPECT_EQ(window->tooltipRect->y1, kMapWndHeight - height + 10) << "pulled up from the bottom edge";
    ASSERT_FALSE(FakeTextBackend::Log().empty());
    window->hoveredPartyMark = nullptr;
}

TEST_F(WorldMapWindowTest, PartyMarksGroupOnlineMembersByMap)
{
    const auto member = [](const char* name, const char* map, int valid, int offline) {
        SMemberInfo info;
        info.m_name = name;
        info.m_mapName = map;
        info.m_valid = valid;
        info.m_isOffline = offline;
        return info;
    };
    // A and B share a map and so one mark. C is offline, D is not valid and E is on a map the
    // world does not have, so none of them gets one. F brings the second mark. The player's own
    // name is not in the list, and no own mark is added for it.
    g_clientState.m_partyList = { member("A", "prt_fild01.rsw", 1, 0), member("B", "prt_fild01.rsw", 1, 0),
        member("C", "prt_fild02.rsw", 1, 1), member("D", "prt_fild02.rsw", 0, 0), member("E", "nowhere.rsw", 1, 0),
        member("F", "prt_maze01.rsw", 1, 0) };
    // Message 60 makes the window build its party marks again from the client state.
    window->SendMsg(nullptr, 60, 0, 0, 0, 0);
    ASSERT_EQ(window->partyMarks.size(), 2u);
    EXPECT_EQ(window->partyMarks.front().names, (std::vector<std::string> { "A", "B" }));
    EXPECT_EQ(window->partyMarks.back().mapName, "prt_maze01.rsw") << "dungeon maps are found too";
    // The list is global, so it is emptied for what runs after this test.
    g_clientState.m_partyList.clear();
}

TEST_F(WorldMapWindowTest, MessagesIgnoreBadLinesAndTheDetailsBoxToggles)
{
    EXPECT_EQ(window->showDetails, 0);
    // The press itself flips the setting: the same message with the same values turns the details
    // on and then off.
    window->SendMsg(nullptr, 6, UIVqMapWnd::kDetailsCheckId, 0, 0, 0);
    EXPECT_EQ(window->showDetails, 1);
    window->SendMsg(nullptr, 6, UIVqMapWnd::kDetailsCheckId, 0, 0, 0);
    EXPECT_EQ(window->showDetails, 0);

    window->dungeonTexts = { "only" };
    // The value is a line number. There is one line, so 5 and -1 both lie outside and must leave
    // the texts as they are.
    window->SendMsg(nullptr, 39, 5, 0, 0, 0);
    window->SendMsg(nullptr, 39, -1, 0, 0, 0);
    EXPECT_EQ(window->dungeonTexts.size(), 1u);

    // (410, 410) lies in the box from 400 to 420 of the group 5 map. The point tried last lies in
    // prontera's box and finds no dungeon.
    EXPECT_TRUE(window->CollectDungeonTexts(410, 410)) << "the dungeon's map box";
    EXPECT_EQ(window->dungeonIndex, 1);
    EXPECT_FALSE(window->CollectDungeonTexts(130, 120)) << "an area is no dungeon";
}

TEST_F(WorldMapWindowTest, DetailsLabelAreaMapsBottomTopBottom)
{
    // The log is shared, so older calls are cleared before checking that nothing is drawn with the
    // details off.
    FakeTextBackend::Log().clear();
    window->DrawMapDetails();
    EXPECT_TRUE(FakeTextBackend::Log().empty()) << "details off";
    window->showDetails = 1;
    window->DrawMapDetails();
    // Each text is drawn twice in shadow, then itself.
    std::vector<int> ys;
    for (const char* name : { "Poring", "Lunatic", "Fabre" }) {
        std::vector<int> calls;
        for (const STextCall& call : FakeTextBackend::Log()) {
            if (call.text == name) {
                calls.push_back(call.y);
            }
        }
        ASSERT_EQ(calls.size(), 3u) << name;
        // The third call is the text itself, so its y is the true position; the two before it are
        // the shadow's.
        ys.push_back(calls[2]);
    }
    // The labels change sides from map to map so that neighbours do not run into each other: 150 -
    // 10 - 3 = 137 at the bottom of the box, then 100 + 3 = 103 at the top, then 137 again.
    EXPECT_EQ(ys[0], 150 - 10 - 3);
    EXPECT_EQ(ys[1], 100 + 3);
    EXPECT_EQ(ys[2], 150 - 10 - 3);
}

TEST_F(WorldMapWindowTest, PartyBoxesShowTheirColoursInEitherNotation)
{
    // The same two colours as window text (0x00BBGGRR) and as 0xRRGGBB: the pixels must agree.
    struct Case {
        const char* map;
        std::uint32_t shownRgb;
    };
    // Drops the marks the window made itself, so just the two set here are drawn.
    window->partyMarks.clear();
    for (const Case c : { Case { "prontera.rsw", 0xE8AE23u }, Case { "prt_fild01.rsw", 0xF7E27Eu } }) {
        SWorldViewMark mark;
        mark.world = g_WorldViewData.GetCurrentWorldIndex();
        mark.mapName = c.map;
        // The boxes are those the two maps have in the world data. The map equal to the view's
        // current one gets the own colour.
        mark.mapBox
            = c.map == view.mapName ? SWorldViewBox { 100, 100, 160, 150 } : SWorldViewBox { 200, 100, 260, 150 };
        window->partyMarks.push_back(mark);
    }
    window->DrawPartyBoxes();
    // The boxes are drawn into the window's own surface, not queued for the renderer. The mask
    // removes the top byte, which is no part of the colour.
    const auto pixel = [&](int x, int y) {
        return window->Surface()->Pixels()[std::size_t(y * window->GetWidth() + x)] & 0xFFFFFFu;
    };
    // y 100 is the top edge of both boxes, and x 120 and x 220 lie inside their widths.
    EXPECT_EQ(pixel(120, 100), 0xE8AE23u) << "the own map";
    EXPECT_EQ(pixel(220, 100), 0xF7E27Eu) << "a member's map";
    window->partyMarks.clear();
}

// The warp character: an action of frames whose first images grow 10 pixels a frame.
class WarpNpcTest : public WorldMapWindowTest {
protected:
    void SetUp() override
    {
        WorldMapWindowTest::SetUp();
        CResMgr& manager = InstanceCResMgr();
        // Ties the two file types to the sprite folder, where WriteWarpNpc puts its files.
        manager.RegisterType("act", "sprite\\", PrototypeOf<CActRes>());
        manager.RegisterType("spr", "sprite\\", PrototypeOf<CSprRes>());
    }
    void TearDown() override
    {
        // The sprite resources go first, while the renderer that the base class stops is still
        // running.
        InstanceCResMgr().UnloadAll();
        WorldMapWindowTest::TearDown();
    }
    // Writes an action of the given number of frames but at most four images, so even thousands of
    // frames need only a small sprite file.
    void WriteWarpNpc(int frames) const
    {
        SprWriter spr(0x201);
        std::vector<ActWriter::SMotion> motions;
        for (int i = 0; i < frames; ++i) {
            if (i < 4) {
                const int height = 10 * (i + 1);
                spr.AddColorImage(8, height, std::vector<std::uint32_t>(std::size_t(8 * height), 0xFFFF0000u));
            }
            ActWriter::SClip clip;
            clip.kind = CSprRes::kColorImages;
            // Frame i shows image i up to the fourth, and every later frame repeats that one.
            clip.imageIndex = std::min(i, 3);
            ActWriter::SMotion motion;
            motion.clips = { clip };
            motions.push_back(motion);
        }
        const std::vector<std::uint8_t> sprBytes = spr.Build();
        const std::vector<std::uint8_t> actBytes = ActWriter(0x205).AddAction(motions).Build();
        root.WriteFile("data/sprite/npc/4_f_porter6.spr", std::string(sprBytes.begin(), sprBytes.end()));
        root.WriteFile("data/sprite/npc/4_f_porter6.act", std::string(actBytes.begin(), actBytes.end()));
    }
    // Turns the rectangle into an array, which can be compared in one step and is printed whole
    // when a check fails.
    static std::array<int, 4> Rect(const UIVqMapWnd::SFlagRect& r) { return { r.x1, r.y1, r.x2, r.y2 }; }

    TempInstallRoot root;
};

TEST_F(WarpNpcTest, TheFrameFollowsTheClockAndTheTopStaysBelowTheTitle)
{
    // Made-up numbers that no drawing would give, so an untouched rectangle can be told from a new
    // one.
    window->warpNpcRect = { 1, 2, 3, 4 };
    window->DrawWarpNpc(100.0f, 200.0f);
    EXPECT_EQ(Rect(window->warpNpcRect), (std::array { 1, 2, 3, 4 })) << "no sprite: the rectangle stays";

    // The files appear only after a first draw without them, so this also shows that the window
    // looks for the sprite again later.
    WriteWarpNpc(4);
    // Four frames over 4000 ms; the 800-pixel screen's class 1 scales by 0.7, so frame n is
    // 7 (n + 1) pixels high and 4 wide.
    ASSERT_EQ(g_WorldViewData.GetScreenClass(), 1);
    struct Case {
        std::uint32_t nowMs;
        float x, y;
        std::array<int, 4> rect;
    };
    // 5000 ms wraps to 1000, which is frame 1: 20 * 0.7 = 14 pixels, so the top is 200 - 14 = 186.
    // 3999 ms is frame 3 with 28 pixels, and 8000 ms wraps to frame 0 with 7. In the last case the
    // top would be at 30 - 28 = 2; it is held at 23 and the whole figure moves down to 51.
    for (const Case c :
        { Case { 5000, 100.0f, 200.0f, { 98, 186, 102, 200 } }, Case { 3999, 100.0f, 200.0f, { 98, 172, 102, 200 } },
            Case { 8000, 50.0f, 100.0f, { 48, 93, 52, 100 } }, Case { 3999, 100.0f, 30.0f, { 98, 23, 102, 51 } } }) {
        // The time also goes backwards between cases, which works because the frame depends on the
        // clock's value alone.
        clock.SetMs(c.nowMs);
        window->DrawWarpNpc(c.x, c.y);
        EXPECT_EQ(Rect(window->warpNpcRect), c.rect) << c.nowMs << " at y " << c.y;
    }

    // Each image (8 x 10, 20 or 40) lies in a texture a power of two high: the quads show the
    // images, not the padding below them.
    ASSERT_EQ(m_renderer->QueuedCount(RenderList::Screen), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        // Corner 3 holds the largest u and v. Heights 10, 20 and 40 lie in textures of 16, 32 and
        // 64, which give 0.625 each time, and the width of 8 needs no padding.
        const plat::TLVertex& corner = static_cast<const SQuadPrim&>(Queued(i)).quad[3];
        EXPECT_FLOAT_EQ(corner.u, 1.0f) << i;
        EXPECT_FLOAT_EQ(corner.v, 0.625f) << i;
    }
}

TEST_F(WarpNpcTest, AnActionOfMoreFramesThanMillisecondsStillDraws)
{
    // 4000 ms shared among 4001 frames is less than one whole millisecond each, so a plain
    // whole-number division would give a step of 0.
    WriteWarpNpc(4001);
    // 4002 wraps at 4000 to 2, which is frame 2 with its 30-pixel image: 30 * 0.7 = 21, so the top
    // is at 200 - 21 = 179.
    clock.SetMs(4002);
    window->DrawWarpNpc(100.0f, 200.0f);
    EXPECT_EQ(Rect(window->warpNpcRect), (std::array { 98, 179, 102, 200 }))
        << "frame 2 of 4001, one step a millisecond";
}

TEST_F(WorldMapWindowTest, TheSearchEditIgnoresClicksForTheFocusDuringPlayback)
{
    ASSERT_NE(window->naviSearchEdit, nullptr);
    EXPECT_TRUE(window->naviSearchEdit->TakesFocusOnClick());
    // Whether the edit takes the focus is settled when the window is built, so playback only has
    // to be on while the second window is made. It is turned off before the checks, so that one
    // that stops the test cannot leave it on.
    SetReplayPlaying(true);
    UIVqMapWnd played;
    played.Create(kMapWndWidth, kMapWndHeight);
    SetReplayPlaying(false);
    ASSERT_NE(played.naviSearchEdit, nullptr);
    EXPECT_FALSE(played.naviSearchEdit->TakesFocusOnClick());
}

// The map's own search follows the navigation window's size: beside a minimised one it shows
// (and the navigation window hides), beside a full one it is parked; a quiet search changes
// neither.
TEST_F(WorldMapWindowTest, TheSearchControlsShowBesideAMinimisedNavigationWindowOnly)
{
    ASSERT_TRUE(UIWindowMgr::CreateInstance());
    SetUIHost(g_WindowMgr);
    // A failed ASSERT leaves the test at once, so the undoing sits in a destructor, which runs on
    // that way out as well. The empty search at its end replaces the quiet one made further down.
    struct SUndo {
        ~SUndo()
        {
            UIWindowMgr::DestroyInstance();
            SetUIHost(nullptr);
            g_NavigationMgr.SetWindowCompact(false);
            g_NavigationMgr.SetWindowHidden(false);
            g_NavigationMgr.Search("", 0, 0);
        }
    } undo;
    g_WindowMgr->SetScreenSize(kMapWndWidth, kMapWndHeight);
    // Both windows come from the manager here, so that the navigation window and the map can find
    // each other through it. The fixture's own window is not the one tested.
    g_WindowMgr->RegisterWindowClass(UIVqMapWnd::kWindowId, { .make = [](int) -> UIWindow* { return new UIVqMapWnd(); } });
    g_WindowMgr->RegisterWindowClass(
        UINavigationV4Wnd::kWindowId, { .make = [](int) -> UIWindow* { return new UINavigationV4Wnd(); } });
    auto* map = dynamic_cast<UIVqMapWnd*>(g_WindowMgr->MakeWindow(UIVqMapWnd::kWindowId));
    auto* navigation = dynamic_cast<UINavigationV4Wnd*>(g_WindowMgr->MakeWindow(UINavigationV4Wnd::kWindowId));
    ASSERT_NE(map, nullptr);
    ASSERT_NE(navigation, nullptr);
    ASSERT_TRUE(map->naviSearchButton && map->naviListButton && map->naviSearchEdit);
    const std::array<UIWindow*, 3> controls { map->naviSearchButton, map->naviListButton, map->naviSearchEdit };
    // Reads the positions in the order of controls: search button, list button, edit. The two
    // lists of expected places below use the same order.
    const auto placed = [&] {
        std::vector<std::array<int, 2>> at;
        for (UIWindow* control : controls) {
            at.push_back({ control->GetX(), control->GetY() });
        }
        return at;
    };
    using Places = std::vector<std::array<int, 2>>;
    const Places shown { { 335, 0 }, { 375, 3 }, { 131, 0 } };
    // Parked means moved to (-100, -100), outside the window, not hidden or destroyed.
    const Places parked { { -100, -100 }, { -100, -100 }, { -100, -100 } };

    // Somewhere no layout puts them, so only the minimise can place them.
    for (UIWindow* control : controls) {
        control->Move(1, 1);
    }
    // One message has to do three things: make the navigation compact, put the map's search
    // controls in place and hide the navigation window.
    navigation->SendMsg(nullptr, 6, UINavigationV4Wnd::kMinimizeId, 0, 0, 0);
    EXPECT_TRUE(g_NavigationMgr.IsWindowCompact());
    EXPECT_EQ(placed(), shown);
    EXPECT_TRUE(g_NavigationMgr.IsWindowHidden());
    EXPECT_EQ(navigation->IsShown(), 0) << "the map carries the search while it is open";

    // The map's undock button brings the minimised navigation window back at full size; beside it
    // the map's own search is parked, however quietly the last search ran.
    map->SendMsg(nullptr, 6, UIVqMapWnd::kUndockButtonId, 0, 0, 0);
    EXPECT_FALSE(g_NavigationMgr.IsWindowCompact());
    EXPECT_EQ(navigation->IsShown(), 1);
    // The last argument, 1, makes the search quiet, as the next line checks.
    ASSERT_TRUE(g_NavigationMgr.Search("prontera", 0, 1));
    ASSERT_TRUE(g_NavigationMgr.IsQuiet());
    // Lays the controls out again after the quiet search. They stay parked, because the size of
    // the navigation window decides and not how the search ran.
    map->UpdateNaviControls();
    EXPECT_EQ(placed(), parked);
}
