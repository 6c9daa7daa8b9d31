// The program's set-up reaches the map windows: the factory makes the world map (140), the
// minimap (273), the memo input (274) and the navigation window (203), the route guide's
// window and world-map hooks are set, and the warp-service callbacks are registered in the
// main Lua state.
#include "app/gamedataservices.h"
#include "app/navigationsetup.h"
#include "app/windowmgrsetup.h"
#include "appmode/modemgr.h"
#include "gamedata/mainlua.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodewindows.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/packetview.h"
#include "net/network.h"
#include "net/replayformat.h"
#include "net/replaymgr.h"
#include "state/clientstate.h"
#include "support/bytewriter.h"
#include "support/manualclock.h"
#include "support/quietgamemodeview.h"
#include "support/replaymemorystorage.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uicheckbox.h"
#include "ui/manager/uimessagebox.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/content/uinavigationv4wnd.h"
#include "windows/dialogs/uiminimapzoomwnd.h"
#include "windows/hud/uieditctrlwnd.h"
#include "windows/hud/uiminimapwnd.h"
#include "windows/hud/uivqmapwnd.h"
#include "world/navigationhooks.h"
#include "world/navigationmgr.h"
#include "world/navimapentry.h"

#include "programgamemode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Counts the game mode's quest-mark resends.
class QuestMarkView final : public QuietGameModeView {
public:
    void ResendQuestMarks() override { ++resends; }
    int resends = 0;
};

} // namespace

TEST(WorldMapSetup, TheFactoryTheHooksAndTheCallbacksAreSet)
{
    TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    QuestMarkView view;
    EXPECT_NE(dynamic_cast<UIVqMapWnd*>(g_WindowMgr->MakeWindow(UIVqMapWnd::kWindowId)), nullptr);
    EXPECT_NE(dynamic_cast<UIMiniMapWnd*>(g_WindowMgr->MakeWindow(UIMiniMapWnd::kWindowId)), nullptr);
    EXPECT_EQ(view.resends, 1) << "a new minimap gets the quest marks";
    SetGameModeView(nullptr);
    EXPECT_NE(dynamic_cast<UIEditctrlWnd*>(g_WindowMgr->MakeWindow(UIEditctrlWnd::kWindowId)), nullptr);

    // The navigation window answers the route guide's window hooks once it is made.
    InstallNavigation();
    const SNavigationHooks& hooks = NavigationHooks();
    for (const auto* hook : { &hooks.markWorldMapDestination, &hooks.markWorldMapRouteMaps, &hooks.redrawNaviWindow,
             &hooks.layoutNaviWindow, &hooks.showNaviWindowAgain, &hooks.refillNaviResultList,
             &hooks.notifyNaviSearch }) {
        ASSERT_TRUE(*hook);
        (*hook)(); // without the window: nothing happens
    }
    EXPECT_TRUE(hooks.messageBox);
    g_NavigationMgr.SetWindowHidden(true);
    auto* navigation = dynamic_cast<UINavigationV4Wnd*>(g_WindowMgr->MakeWindow(UINavigationV4Wnd::kWindowId));
    ASSERT_NE(navigation, nullptr);
    EXPECT_FALSE(g_NavigationMgr.IsWindowHidden()) << "making the window clears the hidden flag";
    EXPECT_EQ(navigation->IsShown(), 1);
    EXPECT_EQ(g_WindowMgr->MakeWindow(UINavigationV4Wnd::kWindowId), nullptr) << "one navigation window";
    // A click in the world minimises it only while "Minimize" is checked.
    g_WindowMgr->PressNaviButton();
    EXPECT_FALSE(g_NavigationMgr.IsWindowCompact());
    navigation->GetAutoMinimizeBox()->SetCheckQuiet(1);
    g_WindowMgr->PressNaviButton();
    EXPECT_TRUE(g_NavigationMgr.IsWindowCompact());
    EXPECT_EQ(navigation->GetWidth(), UINavigationV4Wnd::kCompactWidth);
    hooks.notifyNaviSearch(); // the maximise click
    hooks.layoutNaviWindow();
    EXPECT_FALSE(g_NavigationMgr.IsWindowCompact());
    EXPECT_EQ(navigation->GetWidth(), UINavigationV4Wnd::kFullWidth);
    UninstallNavigation();
    DestroyWindowMgr();

    {
        CGameDataServices services;
        const auto rows = MainLuaFunctions();
        for (const std::string_view name : { "AddItmeToporterServiceMapList", "AddItmeToExceptionMiniMapPosList" }) {
            EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const SLuaFunction& row) { return row.name == name; }))
                << name;
        }
    }
}

// The minimap that the program makes shows one marker per quest mark the server gives with an
// icon: a new mark adds one, a mark whose icon becomes 0 loses its marker, none is doubled.
TEST(WorldMapSetup, TheMinimapShowsOneMarkerPerQuestMarkWithAnIcon)
{
    TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    {
        const QuietGameModeView view;
        auto* minimap = dynamic_cast<UIMiniMapWnd*>(g_WindowMgr->MakeWindow(UIMiniMapWnd::kWindowId));
        ASSERT_NE(minimap, nullptr);
        SProgramGameMode program;
        CGameMode& mode = program.mode;
        const auto rows = NoticePacketRows();
        const auto row = std::find_if(rows.begin(), rows.end(), [](const SGamePacketRow& r) { return r.id == 0x0446; });
        ASSERT_NE(row, rows.end());
        const auto questMark = [&](std::uint32_t npcId, std::uint16_t x, std::uint16_t icon) {
            row->handle(mode, CPacketView(ByteWriter().U16(0x0446).U32(npcId).U16(x).U16(20).U16(1).U16(icon).Data()));
        };
        questMark(7, 10, 3);
        EXPECT_EQ(minimap->QuestMarkers().size(), 1u);
        questMark(8, 30, 3);
        EXPECT_EQ(minimap->QuestMarkers().size(), 2u);
        questMark(7, 10, 0);
        EXPECT_EQ(minimap->QuestMarkers().size(), 1u) << "the mark without an icon leaves the minimap";
    }
    DestroyWindowMgr();
}

// The map-view button asks the client state whether the current map has a minimap: the table
// lists world files (as the sample data lists the hall), and the client state keeps the map's
// name without its ending, so the game mode's conversion joins the two.
TEST(WorldMapSetup, AMapTheTableListsAsAWorldFileRefusesTheMapView)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    std::vector<std::string> boxes;
    SWindowMgrHooks hooks = g_WindowMgr->Hooks();
    hooks.runModeFrame = [&boxes] {
        if (const auto* box = dynamic_cast<const UIMessageBox*>(g_WindowMgr->GetCurrentMsgBox())) {
            boxes.push_back(box->GetShownText());
        }
        return false;
    };
    g_WindowMgr->SetHooks(hooks);
    std::strcpy(g_clientState.m_mapName.data(), "hall");
    UIWindow* zoom = g_WindowMgr->MakeWindow(UIMinimapZoomWnd::kWindowId);
    ASSERT_NE(zoom, nullptr);
    constexpr int kButtonMsg = 6;
    for (const char* listed : { "hall.rsw", "prontera.rsw" }) {
        SCOPED_TRACE(listed);
        g_clientState.m_exceptionMinimapNames = { listed };
        boxes.clear();
        zoom->SendMsg(nullptr, kButtonMsg, UIMinimapZoomWnd::kMapViewButton, 0, 0, 0);
        const bool refused = std::string_view(listed) == "hall.rsw";
        EXPECT_EQ(boxes, refused ? std::vector<std::string> { GetMsgString(2767) } : std::vector<std::string> {});
        EXPECT_EQ(g_WindowMgr->GetWindow(UIMinimapZoomWnd::kBigMinimapWnd) != nullptr, !refused);
    }
    g_clientState.m_exceptionMinimapNames.clear();
    g_clientState.m_mapName = {};
    DestroyWindowMgr();
}

// A route request made while recording is written without a time of its own, so playback
// takes it up as soon as it reads up to it, not when the request was made.
TEST(WorldMapSetup, ARecordedRouteRequestPlaysBackAtOnce)
{
    ManualClock clock(1000);
    ScopedClock scope(clock);
    InstallNavigation();
    ASSERT_TRUE(CReplayMgr::CreateInstance());
    auto storage = std::make_unique<ReplayMemoryStorage>();
    const auto bytes = storage->Bytes();
    ASSERT_TRUE(g_ReplayMgr->OpenStorage(std::move(storage), CReplayMgr::kFileWrite, "Replay\\mem.rrf"));
    std::vector<std::uint8_t> mapRecord(20, 0);
    std::memcpy(mapRecord.data(), "prontera", 8);
    ASSERT_TRUE(g_ReplayMgr->SetHeaderInfo(
        PackReplayDate(2024, 5, 6), PackReplayTime(7, 8, 9), "Tester", mapRecord, 1, 150, 160, 3, 0, 2, 1));
    g_ReplayMgr->SetMode(CReplayMgr::kRecording);
    g_ReplayMgr->FlushHeader(CReplayMgr::kFlushStart);
    g_ReplayMgr->MarkDataStart();
    g_ReplayMgr->StartClock();
    clock.AdvanceMs(700);
    g_ReplayMgr->Tick();
    g_NavigationMgr.Graph().AddMap(std::make_unique<NaviMapEntry>(0, 5001, "prontera", "Prontera", 10, 10));
    EXPECT_TRUE(g_NavigationMgr.SetMapByName("prontera", 1000, 0));
    g_ReplayMgr->SetMode(CReplayMgr::kIdle);
    clock.AdvanceMs(1000);
    g_ReplayMgr->SetTotalTime();
    g_ReplayMgr->CloseFile();

    ASSERT_TRUE(g_ReplayMgr->OpenStorage(std::make_unique<ReplayMemoryStorage>(*bytes), CReplayMgr::kFileRead));
    g_ReplayMgr->SetMode(CReplayMgr::kLoaded);
    g_ReplayMgr->ResetCounters();
    g_ReplayMgr->Rewind();
    g_ReplayMgr->StartClock();
    g_ReplayMgr->SetMode(CReplayMgr::kPlaying);
    std::vector<std::uint8_t> packet;
    int id = 0;
    ASSERT_TRUE(g_ReplayMgr->ReadNextPacket(packet, id)) << "due at the start of playback";
    EXPECT_EQ(id, 0x08AE);
    ASSERT_EQ(packet.size(), 44u);
    EXPECT_EQ(packet[2] | packet[3] << 8, 0x0390);

    g_ReplayMgr->SetMode(CReplayMgr::kIdle);
    CReplayMgr::DestroyInstance();
    g_NavigationMgr.Reset(true);
    g_NavigationMgr.Graph().Clear();
}
