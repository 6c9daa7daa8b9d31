#include "3dlib/3dmodelresv1.h"
#include "3dlib/renderer.h"
#include "3dlib/texmgr.h"
#include "3dlib/trigtables.h"
#include "actor/actorclassfactory.h"
#include "actor/actorfollower.h"
#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/dummyeffectlauncher.h"
#include "actor/item.h"
#include "actor/player.h"
#include "actor/renderobject.h"
#include "appbase/appstate.h"
#include "appbase/clientinfo.h"
#include "appbase/framepacer.h"
#include "appbase/setupsettings.h"
#include "appbase/startupvalues.h"
#include "appmode/gamemodeview.h"
#include "appmode/modemgr.h"
#include "appmode/modemsg.h"
#include "effect/effecthost.h"
#include "effect/scripted/invalideffectreport.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/guildinfo.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/playernamedictionary.h"
#include "gamedata/replayflag.h"
#include "mode/game/chatcommandswitches.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodeactorhost.h"
#include "mode/game/gamemodehooks.h"
#include "mode/game/gamemodehost.h"
#include "mode/game/gameweathereffects.h"
#include "mode/packets/packetview.h"
#include "moderesources.h"
#include "net/connectiontestpeer.h"
#include "net/replaymgr.h"
#include "platform/quitsignal.h"
#include "platform/registry.h"
#include "state/viewsettings.h"
#include "recordinggameactor.h"
#include "recordinggamehost.h"
#include "resource/3dattr.h"
#include "resource/3dworldres.h"
#include "resource/gndres.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "support/attrwriter.h"
#include "support/bytewriter.h"
#include "support/gndwriter.h"
#include "support/headlessrendererfixture.h"
#include "support/itemfixture.h"
#include "support/manualclock.h"
#include "support/modelwriter.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"
#include "support/worldwriter.h"
#include "ui/manager/snapmgr.h"
#include "ui/window/uiframewnd.h"
#include "world/3dactor.h"
#include "world/3dground.h"
#include "world/cooltimermgr.h"
#include "world/gameobject.h"
#include "world/mapenvironment.h"
#include "world/pathfinder.h"
#include "world/pathinfo.h"
#include "world/playerblindflag.h"
#include "world/view.h"
#include "world/world.h"
#include "world/worldobjectfactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

// An object of the world that, as an actor does, reaches the actor host when it is deleted.
class CHostProbeObject final : public CGameObject {
public:
    CHostProbeObject(bool& hostSeen, std::uint32_t emblemSerial) : m_hostSeen(hostSeen), m_emblemSerial(emblemSerial)
    {
    }
    ~CHostProbeObject() override
    {
        IActorHost* host = ActorHost();
        m_hostSeen = host && host->World();
        if (host) {
            host->RemoveEmblemWnd(m_emblemSerial);
        }
    }

private:
    bool& m_hostSeen;
    std::uint32_t m_emblemSerial;
};

// An object that counts the world's steps and, in the first, sends the process a quit signal.
class CQuitSignalStep final : public CGameObject {
public:
    explicit CQuitSignalStep(int& steps) : m_steps(steps) { }
    bool OnProcess() override
    {
        if (m_steps++ == 0) {
            std::raise(SIGTERM);
        }
        return true;
    }

private:
    int& m_steps;
};

// The packets the game data send through their hook, as hex.
std::vector<std::string> s_gameModeDataSent;

std::string_view GameModeText(const std::vector<std::uint8_t>& bytes)
{
    return { reinterpret_cast<const char*>(bytes.data()), bytes.size() };
}

// The map environment's weather launches, by effect id; nothing it launches keeps running.
class CWeatherLaunchRecorder final : public IWeatherEffects {
public:
    Handle Launch(int effectId) override
    {
        launched.push_back(effectId);
        return kNone;
    }
    bool IsRunning(Handle) override { return false; }
    int FramesLeft(Handle) override { return 0; }
    void EndIn(Handle, int) override { }

    std::vector<int> launched;
};

// A fresh game mode per test over a recording host and a local mode manager, a small map
// ("m.gat", "m.gnd") under several world names in a temporary install root, the headless
// renderer, a temporary registry and a manual clock.
class GameModeTest : public HeadlessRendererFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartHeadlessRenderer(64, 48));
        PrepareModeResources(root);
        WriteSmallModeMap(root, { "data/yuno.rsw", "data/new_event.rsw" });
        g_MapEnvironment = CMapEnvironment {};
        g_clientState.m_worldName = "Server";
        g_clientState.m_firstMapAfterLogin = false;
        g_clientState.SetKeyedValue(5, 0);
        g_app = SAppState {};
        g_app.active = true;
        ASSERT_TRUE(CCooltimerMgr::CreateInstance());
    }
    void TearDown() override
    {
        mode.reset();
        CCooltimerMgr::DestroyInstance();
        g_PathFinder.SetAttr(nullptr);
        InstanceCResMgr().UnloadAll();
        g_TexMgr.ReleaseAll();
        g_app = SAppState {};
        StopHeadlessRenderer();
    }

    void Enter(const char* worldName)
    {
        mode = std::make_unique<CGameMode>(host, modeMgr);
        mode->OnInit(worldName);
    }
    // Enters "yuno" with the program's own character class, for account 2000001 on (x, y); null
    // when the map did not load. The test resets the factory and the own values.
    CPlayer* EnterWithOwnPlayer(std::int32_t x, std::int32_t y)
    {
        SetWorldObjectFactory({ [] { return std::make_unique<CPlayer>(); }, {}, {} });
        g_clientState.m_accountId = 2000001;
        g_clientState.m_posX = x;
        g_clientState.m_posY = y;
        Enter("yuno.rsw");
        return mode->LoadFailed() ? nullptr : dynamic_cast<CPlayer*>(mode->World()->Player());
    }
    // "data/models.rsw": the small map with a box model at each of `xs` (z 2.5).
    void WriteBoxModelWorld(std::initializer_list<float> xs)
    {
        InstanceCResMgr().RegisterType("rsm", "model\\", PrototypeOf<C3dModelResV1>());
        SRsmFile box;
        box.mainNode = "box";
        box.nodes.push_back({});
        box.nodes.back().name = "box";
        const std::vector<std::uint8_t> model = WriteRsm(box);
        root.WriteFile("data/model/box.rsm", std::string_view(reinterpret_cast<const char*>(model.data()), model.size()));
        WorldWriter world;
        world.world.versionMinor = 0;
        world.world.attrFileName = "m.gat";
        world.world.groundFileName = "m.gnd";
        for (const float x : xs) {
            SWorldModel& entry = world.world.models.emplace_back();
            entry.modelName = "box.rsm";
            entry.nodeName = "box";
            entry.position[0] = x;
            entry.position[2] = 2.5f;
            entry.scale[0] = entry.scale[1] = entry.scale[2] = 1.0f;
        }
        const std::vector<std::uint8_t> bytes = world.Build();
        root.WriteFile("data/models.rsw", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    // In "yuno", linked to `server`, the map server moves the character to a map the data
    // lacks; the mode waits for the manager to enter it.
    void MoveToAMapTheDataLacks(LoopbackPeer& server)
    {
        std::strcpy(g_clientState.m_mapName.data(), "yuno");
        Enter("yuno.rsw");
        ASSERT_FALSE(mode->LoadFailed());
        ASSERT_TRUE(host.connection.Connect(ConnectedPeer::Address(server.Port())));
        ASSERT_TRUE(server.Accept());
        const std::vector<std::uint8_t> change
            = ByteWriter().U16(0x0091).Fixed("nowhere.gat", 16).I16(2).I16(5).Data();
        mode->OnRecvMapChange(CPacketView(change));
        ASSERT_EQ(modeMgr.GetNextWorldName(), "nowhere.rsw");
    }

    TempInstallRoot root;
    ManualClock clock { 5000 };
    ScopedClock scopedClock { clock };
    RecordingMessageSink sink;
    ScopedMessageSink scopedSink { sink };
    CRecordingGameHost host;
    CModeMgr modeMgr;
    std::unique_ptr<CGameMode> mode;
};

} // namespace

TEST_F(GameModeTest, EnteringRunsTheLoadingFrameLoadsTheWorldAndAnnouncesTheMap)
{
    Enter("yuno.rsw");
    ASSERT_FALSE(mode->LoadFailed());
    ASSERT_NE(mode->World(), nullptr);
    EXPECT_NE(mode->World()->Ground(), nullptr);
    EXPECT_EQ(GetGameModeView(), mode.get());
    g_clientState.m_posX = 41;
    g_clientState.m_posY = -3;
    EXPECT_EQ(mode->GetLocationText(), "Location: yuno ( 41 , -3 )");
    EXPECT_EQ(mode->MinimapName(), "유저인터페이스\\map\\yuno.bmp");
    EXPECT_EQ(g_Renderer->BackgroundColor(), 0xFF99CCFFu);
    EXPECT_EQ(g_MapEnvironment.WeatherEffects(), &GameWeatherEffects());

    // The loading frame, then the start windows, the map-loaded packet and the quick list.
    const std::vector<std::string> order = { "reset windows", "hide chat", "hide every 67", "make 7", "manager msg 4",
        "center wallpaper", "render wallpaper", "reset windows", "make 0", "show every 67", "make 204", "make 159",
        "send 7D 00", "clear held", "send C9 08" };
    int at = 0;
    for (const std::string& line : order) {
        const int found = host.Find(line, at);
        ASSERT_GE(found, 0) << "missing or out of order: " << line;
        at = found + 1;
    }
    EXPECT_EQ(host.Find("make 190"), -1);
    EXPECT_EQ(host.Find("manager msg 3"), -1);
    EXPECT_EQ(g_clientState.GetKeyedValue(5), 1);
    // The item throttles let a request through in the first frame.
    EXPECT_EQ(clock.Ms32() - mode->lastItemActionTime, CGameMode::kItemThrottleMs);
    EXPECT_EQ(clock.Ms32() - mode->lastUnequipTime, CGameMode::kItemThrottleMs);
    EXPECT_TRUE(sink.Boxes().empty());

    host.log.clear();
    mode->nameBalloonPos = 1;
    mode->OnExit();
    EXPECT_EQ(mode->World(), nullptr);
    EXPECT_EQ(GetGameModeView(), nullptr);
    EXPECT_EQ(g_MapEnvironment.WeatherEffects(), nullptr);
    EXPECT_EQ(host.Count("save shortcut bar"), 1);
    EXPECT_EQ(CGameMode::ReadNameBalloonPos("Server"), 1u);

    // With cash-shop lists already filled the next map does not ask for them again.
    host.log.clear();
    g_clientState.m_cashShopTabs[0].push_back(SItemInfo {});
    Enter("yuno.rsw");
    EXPECT_GE(host.Find("send 7D 00"), 0);
    EXPECT_EQ(host.Find("send C9 08"), -1);
    mode->OnExit();
    g_clientState.ClearCashShopTabs();
}

TEST_F(GameModeTest, EnteringAMapAsksTheServerToRefuseEachBlockedNameAgain)
{
    SGameModeHooks hooks;
    hooks.whisperBlockNames = [] { return std::vector<std::string> { "Al", "Alice", std::string(25, 'n') }; };
    SetGameModeHooks(hooks);
    Enter("yuno.rsw");
    SetGameModeHooks({});
    ASSERT_FALSE(mode->LoadFailed());
    std::vector<std::string> refusals;
    for (const std::string& line : host.log) {
        if (line.starts_with("send CF 00 ")) {
            refusals.push_back(line.substr(11, 14));
        }
    }
    EXPECT_EQ(refusals, (std::vector<std::string> { "41 6C 00 00 00", "41 6C 69 63 65" }))
        << "in the list's order; a name of 25 bytes stays local";
    mode->OnExit();
}

TEST_F(GameModeTest, FirstMapAfterLoginAndTheEventMapOpenTheirExtras)
{
    g_clientState.m_firstMapAfterLogin = true;
    Enter("new_event.rsw");
    ASSERT_FALSE(mode->LoadFailed());
    EXPECT_GE(host.Find("make 190"), 0);
    EXPECT_EQ(host.Count("manager msg 3"), 2) << "the help of service 0 and the welcome";
    EXPECT_FALSE(g_clientState.m_firstMapAfterLogin);

    host.log.clear();
    mode->pressedActorId = mode->targetActorId = mode->lockedTargetId = 77;
    mode->hoveredId = mode->menuTargetId = 78;
    mode->hoverChanged = mode->targetChanged = 0;
    mode->blockRequestPending = 1;
    mode->ResetWorldState(); // a move within the map
    EXPECT_EQ(host.Count("manager msg 3"), 0);
    EXPECT_EQ(host.Count("send 7D 00"), 1);
    // The actors chosen before the move are gone with the reloaded world.
    for (const std::uint32_t id :
        { mode->pressedActorId, mode->targetActorId, mode->lockedTargetId, mode->hoveredId, mode->menuTargetId }) {
        EXPECT_EQ(id, 0u);
    }
    EXPECT_EQ(mode->hoverChanged, 1);
    EXPECT_EQ(mode->targetChanged, 1);
    EXPECT_EQ(mode->blockRequestPending, 0);
    mode->OnExit();
}

// A world's models are counted on the loading window's bar, each new whole percentage drawn and
// shown at once, before the map's own windows are made.
TEST_F(GameModeTest, TheWorldLoadShowsItsProgressOnTheLoadingScreen)
{
    WorldWriter world;
    world.world.versionMinor = 0;
    world.world.attrFileName = "m.gat";
    world.world.groundFileName = "m.gnd";
    world.world.models.resize(3);
    for (SWorldModel& model : world.world.models) {
        model.modelName = "none.rsm";
    }
    const std::vector<std::uint8_t> bytes = world.Build();
    root.WriteFile("data/models.rsw", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    Enter("models.rsw");
    ASSERT_FALSE(mode->LoadFailed());
    int at = host.Find("manager msg 4");
    ASSERT_GE(at, 0) << "the loading frame";
    for (const char* percent : { "33", "66", "100" }) {
        SCOPED_TRACE(percent);
        at = host.Find(std::string("manager msg 4 ") + percent, at);
        ASSERT_GE(at, 0);
        EXPECT_EQ(host.Find("center wallpaper", at), at + 1);
        EXPECT_EQ(host.Find("render wallpaper", at), at + 2);
    }
    EXPECT_GT(host.Find("make 0"), at);
    mode->OnExit();
}

// The load builds the models within 200 units of the start cell's centre itself and leaves the
// rest to its thread, which files them after the nearer ones.
TEST_F(GameModeTest, TheWorldLoadMeasuresItsNearModelsFromTheStartCellsCentre)
{
    // Cell (4, 4) of the 8 x 8 map is centred on (2.5, 2.5): the first entry stands 199.5 units
    // from it and 202 from the cell's corner at the origin.
    WriteBoxModelWorld({ 202.0f, 150.0f });
    g_clientState.m_posX = 4;
    g_clientState.m_posY = 4;
    Enter("models.rsw");
    ASSERT_FALSE(mode->LoadFailed());
    ASSERT_GE(mode->World()->ModelsInTree(), 1);
    EXPECT_EQ(mode->World()->PlacedModel(0)->Position()[0], 202.0f) << "built by the load, in file order";
    mode->OnExit();
}

// The windows the player keeps open from map to map come back at every entry while their
// flags are set (the window manager clears a flag when its window is closed).
TEST_F(GameModeTest, EnteringAMapOpensTheWindowsThePlayerKeptOpen)
{
    UIFrameWnd lastMapsWindow;
    g_snapMgr.Register(&lastMapsWindow);
    Enter("yuno.rsw");
    EXPECT_FALSE(g_snapMgr.IsRegistered(&lastMapsWindow)) << "the last map's snapping is forgotten";
    mode->OnExit();

    CClientState& state = g_clientState;
    const std::pair<int, int*> kept[] = { { 137, &state.m_isMemorialDunWndOpen },
        { 164, &state.m_isPartyBookingWndOpen }, { 181, &state.m_isStoreSearchWndOpen },
        { 289, &state.m_showCameraInfo } };
    for (const auto& [windowId, flag] : kept) {
        for (const int open : { 0, 1 }) {
            SCOPED_TRACE(testing::Message() << windowId << " " << open);
            *flag = open;
            host.log.clear();
            Enter("yuno.rsw");
            ASSERT_FALSE(mode->LoadFailed());
            const int made = host.Find("make " + std::to_string(windowId));
            EXPECT_EQ(made > host.Find("make 0"), open == 1) << "made after the map's windows were reset";
            mode->OnExit();
            *flag = 0;
        }
    }
}

// The items of a mail left half written on the last map server come back at the entry, and the
// attachment slots are free.
TEST_F(GameModeTest, EnteringAMapReturnsTheItemsOfAnUnsentMail)
{
    CClientState& state = g_clientState;
    state.ClearItemList();
    state.PutMailAttachment(MakeItem(9, 2, "512"));
    Enter("yuno.rsw");
    ASSERT_FALSE(mode->LoadFailed());
    EXPECT_EQ(state.CountMailAttachments(), 0);
    EXPECT_EQ(state.GetItemByIndex(9).m_count, 2);
    mode->OnExit();
    state.ClearItemList();
}

// A map entry starts the last map's lists afresh: the NPC shop's, the own shop's preparation
// and goods, and the guild's agits; the stat bonuses are dropped too, the base stats and their
// needed points stay (the server sends them for each map).
TEST_F(GameModeTest, EnteringAMapEmptiesTheLastMapsLists)
{
    g_GuildInfo.AddAgitId(4);
    CClientState& state = g_clientState;
    state.m_own.m_statBonuses = { 3, 0, 1, 0, 0, 8 };
    state.m_own.m_baseStats = { 9, 9, 9, 9, 9, 9 };
    state.m_own.m_baseStatCosts = { 2, 3, 4, 5, 6, 7 };
    const SItemInfo item = MakeItem(3, 1);
    for (CClientState::ItemList* list : { &state.m_purchaseList, &state.m_sellList, &state.m_shopItemList,
             &state.m_shopMakeList, &state.m_myShopItemList }) {
        *list = { item };
    }
    Enter("yuno.rsw");
    ASSERT_FALSE(mode->LoadFailed());
    for (const CClientState::ItemList* list : { &state.m_purchaseList, &state.m_sellList, &state.m_shopItemList,
             &state.m_shopMakeList, &state.m_myShopItemList }) {
        EXPECT_TRUE(list->empty());
    }
    EXPECT_EQ(g_GuildInfo.GetAgitCount(), 0);
    EXPECT_EQ(state.m_own.m_statBonuses, (std::array<int, 6> {}));
    EXPECT_EQ(state.m_own.m_baseStats, (std::array<int, 6> { 9, 9, 9, 9, 9, 9 }));
    EXPECT_EQ(state.m_own.m_baseStatCosts, (std::array<int, 6> { 2, 3, 4, 5, 6, 7 }));
    mode->OnExit();
}

// The map entry clears the windows; the mileage window comes back with the kept values while
// the service is active, and stays away otherwise. The first map after a login belongs to a
// newly chosen character: the last character's values are dropped, not shown.
TEST_F(GameModeTest, EnteringAMapMakesTheMileageWindowAgainFromTheKeptValues)
{
    std::vector<std::array<std::intptr_t, 4>> values;
    host.onWindowMsg = [&values](int id, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3,
                           std::intptr_t value4) {
        if (id == 267 && message == 34) {
            values.push_back({ value1, value2, value3, value4 });
        }
    };
    const struct {
        bool active;
        bool afterLogin;
        bool shown;
    } cases[] = { { true, false, true }, { false, false, false }, { true, true, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.active << " " << c.afterLogin);
        g_clientState.m_mileage = { c.active, 120, 900, 2 };
        g_clientState.m_firstMapAfterLogin = c.afterLogin;
        host.log.clear();
        values.clear();
        Enter("yuno.rsw");
        ASSERT_FALSE(mode->LoadFailed());
        if (c.shown) {
            EXPECT_GT(host.Find("make 267"), host.Find("make 0")) << "after the windows were reset";
            EXPECT_EQ(values, (std::vector<std::array<std::intptr_t, 4>> { { 1, 120, 900, 2 } }));
            values.clear();
            mode->ResetWorldState(); // a move within the map
            EXPECT_EQ(values, (std::vector<std::array<std::intptr_t, 4>> { { 1, 120, 900, 2 } })) << "and after a move";
        } else {
            EXPECT_EQ(host.Find("make 267"), -1);
            EXPECT_TRUE(values.empty());
        }
        if (c.afterLogin) {
            EXPECT_FALSE(g_clientState.m_mileage.active);
            EXPECT_EQ(g_clientState.m_mileage.points, 0);
            EXPECT_EQ(g_clientState.m_mileage.elapsedSeconds, 0);
        }
        mode->OnExit();
    }
    host.onWindowMsg = nullptr;
    g_clientState.m_mileage = {};
}

TEST_F(GameModeTest, TheFirstMapAfterAFailedSettingsLoadSaysSoOnce)
{
    const std::string line = std::string("chat 0000FF ") + GetMsgString(3457);
    for (const bool loaded : { true, false }) {
        SGameModeHooks hooks;
        hooks.accountSettingsLoaded = [loaded] { return loaded; };
        SetGameModeHooks(hooks);
        g_clientState.m_firstMapAfterLogin = true;
        host.log.clear();
        Enter("yuno.rsw");
        mode->ResetWorldState(); // a move within the map
        EXPECT_EQ(host.Count(line), loaded ? 0 : 1);
        mode->OnExit();
    }
    SetGameModeHooks({});
}

TEST_F(GameModeTest, TheTipBoxOpensOnceAtTheFirstEntryWhenAskedAndNeverDuringPlayback)
{
    const struct {
        bool replay;
        std::uint32_t showAtStart;
        int opened;
    } cases[] = { { false, 1, 1 }, { false, 0, 0 }, { true, 1, 0 } };
    for (const auto& c : cases) {
        CGameMode::s_tipboxStepDone = false;
        g_setupSettings.showTipsAtStartup = c.showAtStart;
        if (c.replay) {
            ASSERT_TRUE(CReplayMgr::CreateInstance());
            g_ReplayPlaying = true;
        }
        host.log.clear();
        Enter("yuno.rsw");
        ASSERT_FALSE(mode->LoadFailed());
        mode->ResetWorldState();
        EXPECT_EQ(host.Count("make 315"), c.opened) << c.replay << " " << c.showAtStart;
        mode->OnExit();
        g_ReplayPlaying = false;
        CReplayMgr::DestroyInstance();
    }
    g_setupSettings.showTipsAtStartup = 1;
}

TEST_F(GameModeTest, EnteringAMapRestartsTheRequestGatesAndTheShakeFollowsItsOption)
{
    Enter("yuno.rsw");
    ASSERT_FALSE(mode->LoadFailed());
    ASSERT_NE(mode->View(), nullptr);
    EXPECT_TRUE(mode->TakeItemMoveReady()) << "the first quick move on a map goes without an answer";
    mode->emotionPending = 1;
    mode->chatRoomJoinPending = 1;
    // A drop whose answer the last map never sent would hold every later drop and item use.
    mode->itemDropPending = 1;
    clock.AdvanceMs(100);
    mode->ResetWorldState();
    EXPECT_EQ(mode->emotionPending, 0);
    EXPECT_EQ(mode->chatRoomJoinPending, 0);
    EXPECT_TRUE(mode->TakeItemMoveReady()) << "a quick move whose answer the last map never sent";
    EXPECT_FALSE(mode->TakeItemMoveReady());
    host.log.clear();
    mode->SendMsg(GMSG_REQ_DROP_ITEM, 5, 1);
    EXPECT_EQ(host.Count("send 63 03 05 00 01 00"), 1) << "a drop goes out on the new map";
    EXPECT_EQ(mode->lastEmotionTime, clock.Ms32());
    EXPECT_EQ(mode->lastShopListRequestTime, clock.Ms32());
    // An emotion waits 2,500 ms from the entry.
    host.log.clear();
    mode->SendMsg(GMSG_REQ_EMOTION, 1);
    EXPECT_EQ(host.Count("send BF 00 01"), 0);
    clock.AdvanceMs(2501);
    mode->SendMsg(GMSG_REQ_EMOTION, 1);
    EXPECT_EQ(host.Count("send BF 00 01"), 1);

    // The screen shakes only under its option: 200 ms for 1, at least 650 ms otherwise.
    const CView& view = *mode->View();
    g_clientState.m_cmdQuake = 0;
    mode->SendMsg(GMSG_VIEW_SHAKE, 1);
    EXPECT_FALSE(view.IsShaking());
    g_clientState.m_cmdQuake = 1;
    for (const auto& [length, shown] : { std::pair(1, 200u), std::pair(649, 650u), std::pair(700, 700u) }) {
        mode->SendMsg(GMSG_VIEW_SHAKE, length);
        EXPECT_TRUE(view.IsShaking());
        EXPECT_EQ(view.ShakeDurationMs(), shown) << length;
    }
    g_clientState.m_cmdQuake = 0;
    mode->OnExit();
}

TEST_F(GameModeTest, EnteringAMapLetsTheModelsDrawTheirLightmapsAndTheCommandSwitchesThem)
{
    g_MapEnvironment.SetLightmapOff(1);
    Enter("yuno.rsw");
    ASSERT_FALSE(mode->LoadFailed());
    EXPECT_EQ(g_MapEnvironment.LightmapOff(), 0);
    mode->SendMsg(GMSG_RUN_CHAT_COMMAND, 117, 0);
    EXPECT_EQ(g_cmdLightmap, 0);
    EXPECT_EQ(g_MapEnvironment.LightmapOff(), 1);
    mode->SendMsg(GMSG_RUN_CHAT_COMMAND, 117, 0);
    EXPECT_EQ(g_cmdLightmap, 1);
    EXPECT_EQ(g_MapEnvironment.LightmapOff(), 0);
    mode->OnExit();
}

TEST_F(GameModeTest, EnteringAMapEndsTheDarkeningOfABlindnessTheLastMapLeft)
{
    // Only a status word sets the flag, and a map whose server sends none must not stay dark.
    PlayerBlindFlag = 1;
    Enter("yuno.rsw");
    ASSERT_FALSE(mode->LoadFailed());
    EXPECT_EQ(PlayerBlindFlag, 0);
    mode->OnExit();
}

// The effects switch that "/effect" flips (and the settings window sets) decides the map's
// ambience: "yuno" starts its clouds (kind 1, effect 230) only while it is on.
TEST_F(GameModeTest, TheEffectsCommandDecidesTheMapsAmbience)
{
    g_clientState.m_isEffectOn = 1;
    Enter("yuno.rsw");
    ASSERT_FALSE(mode->LoadFailed());
    CWeatherLaunchRecorder recorder;
    g_MapEnvironment.SetWeatherEffects(&recorder);
    mode->ResetWorldState();
    EXPECT_EQ(recorder.launched, std::vector<int> { 230 });

    mode->SendMsg(GMSG_RUN_CHAT_COMMAND, 8, 0);
    ASSERT_EQ(g_clientState.m_isEffectOn, 0);
    g_MapEnvironment.SetWeatherEffects(&recorder);
    recorder.launched.clear();
    mode->ResetWorldState();
    EXPECT_TRUE(recorder.launched.empty());

    mode->SendMsg(GMSG_RUN_CHAT_COMMAND, 8, 0);
    EXPECT_EQ(g_clientState.m_isEffectOn, 1);
    mode->OnExit();
}

// "/autosavechat" of a privileged account keeps saving across map changes, and each new map
// says so; once it is switched off, the next map is silent.
TEST_F(GameModeTest, EachMapEnteredWhileChatSavingRunsSaysSo)
{
    const std::string line = "chat 00FFFF Now Auto chat Save System is ENABLED.";
    auto& privileged = const_cast<SClientInfo&>(GetClientInfo()).privilegedAids;
    g_clientState.m_accountId = 4242;
    privileged = { 4242 };
    Enter("yuno.rsw");
    ASSERT_FALSE(mode->LoadFailed());
    EXPECT_EQ(host.Count(line), 0);
    for (const int saving : { 1, 0 }) {
        mode->SendMsg(GMSG_RUN_CHAT_COMMAND, 102, 0);
        ASSERT_EQ(g_clientState.m_play.chatAutoSave, saving);
        mode->OnExit();
        host.log.clear();
        Enter("yuno.rsw");
        EXPECT_EQ(host.Count(line), saving);
    }
    mode->OnExit();
    privileged.clear();
    g_clientState.m_accountId = 0;
    g_chatLogFileName.clear();
}

TEST_F(GameModeTest, AMapThatCannotBeLoadedGoesBackToTheLoginWindow)
{
    for (const char* name : { "none.rsw", "..\\yuno.rsw", "yuno.gat", "" }) {
        SCOPED_TRACE(name);
        host.log.clear();
        g_startup.loginFirstSubState = 0;
        Enter(name);
        EXPECT_TRUE(mode->LoadFailed());
        EXPECT_FALSE(mode->IsRunning());
        EXPECT_EQ(modeMgr.GetNextModeType(), CModeMgr::kLoginMode);
        EXPECT_EQ(g_startup.loginFirstSubState, 3);
        EXPECT_EQ(host.Find("send 7D 00"), -1);
        // The reason shows in the game's own box; the system's box may not show at all.
        EXPECT_EQ(host.Count("box Error 280x120 world에 NULL값이 들어왔습니다"), 1);
        EXPECT_TRUE(sink.Boxes().empty());
        mode->OnExit();
    }
}

// A map change on the same server to a map the data does not hold: the map server's link is
// closed before the box tells why, so the server lets the character go and the login mode
// meets none of its packets.
TEST_F(GameModeTest, AMapChangeToAMapTheDataLacksClosesTheLinkAndShowsWhyInTheGamesBox)
{
    LoopbackPeer server;
    MoveToAMapTheDataLacks(server);
    mode->OnExit();
    host.log.clear();
    bool linkedAtBox = true;
    host.onBox = [&] { linkedAtBox = host.connection.IsConnected(); };
    Enter(modeMgr.GetNextWorldName().c_str());

    EXPECT_TRUE(mode->LoadFailed());
    EXPECT_FALSE(linkedAtBox);
    EXPECT_FALSE(host.connection.IsConnected());
    EXPECT_EQ(host.Count("box Error 280x120 world에 NULL값이 들어왔습니다"), 1);
    EXPECT_TRUE(sink.Boxes().empty());
    EXPECT_EQ(modeMgr.GetNextModeType(), CModeMgr::kLoginMode);
    EXPECT_EQ(g_startup.loginFirstSubState, 3);
    mode->OnExit();
    g_clientState.m_mapName.fill('\0');
}

// What the map server sent behind the move to a map the data lacks goes with the closed link:
// the frames that run under the box (its modal loop) would otherwise handle it, and a server
// that sends more boxes there keeps the map's box from taking the player's Return.
TEST_F(GameModeTest, PacketsBehindAMoveToAMapTheDataLacksDoNotActUnderItsBox)
{
    LoopbackPeer server;
    MoveToAMapTheDataLacks(server);
    const std::string text = "behind the move";
    const std::vector<std::uint8_t> behind
        = ByteWriter().U16(0x009A).U16(std::uint16_t(4 + text.size() + 1)).Fixed(text, text.size() + 1).Data();
    ASSERT_TRUE(host.connection.InjectReceived(behind));
    mode->OnExit();
    host.log.clear();
    host.onBox = [&] { mode->OnUpdate(); };
    Enter(modeMgr.GetNextWorldName().c_str());

    EXPECT_TRUE(mode->LoadFailed());
    EXPECT_EQ(host.connection.ReceiveQueue().GetSize(), 0u);
    EXPECT_FALSE(std::ranges::any_of(
        host.log, [&text](const std::string& line) { return line.find(text) != std::string::npos; }));
    mode->OnExit();
    g_clientState.m_mapName.fill('\0');
}

TEST_F(GameModeTest, NameBalloonPositionReadsOnlyZeroOrOneDwords)
{
    plat::RegistryStore& registry = plat::Registry();
    const std::string key = CGameMode::NameBalloonKey("Server");
    EXPECT_EQ(CGameMode::ReadNameBalloonPos("Server"), 0u); // absent
    ASSERT_TRUE(registry.CreateKey(plat::RegRoot::Machine, key));
    struct SPosRow {
        plat::RegType type;
        std::string data;
        std::uint32_t read;
    };
    const SPosRow rows[] = {
        { plat::RegType::Number32, std::string("\0\0\0\0", 4), 0 },
        { plat::RegType::Number32, std::string("\1\0\0\0", 4), 1 },
        { plat::RegType::Number32, std::string("\2\0\0\0", 4), 0 },
        { plat::RegType::Binary, std::string("\1\0", 2), 0 },
        { plat::RegType::Text, "1", 0 },
    };
    for (const SPosRow& row : rows) {
        ASSERT_TRUE(registry.SetValue(plat::RegRoot::Machine, key, "POS", row.type, row.data));
        EXPECT_EQ(CGameMode::ReadNameBalloonPos("Server"), row.read) << GameModeHex(
            std::span(reinterpret_cast<const std::uint8_t*>(row.data.data()), row.data.size()));
    }
    // The key lies below the program's own key, and a server name stays one key component.
    EXPECT_EQ(CGameMode::NameBalloonKey("A\\B"), "Software\\Holvane Soft\\Quenmark\\NameBaloon\\A_B");
}

TEST_F(GameModeTest, StatRaisesGoOnePerStatPerFrameAndWaitWhileDead)
{
    mode = std::make_unique<CGameMode>(host, modeMgr);
    mode->StatRaises() = { 3, 0, 1, 0, 0, 2 };
    mode->playerDead = 1;
    mode->SendQueuedStatRaises();
    EXPECT_TRUE(host.log.empty());
    mode->playerDead = 0;
    const std::vector<std::vector<std::string>> frames = {
        { "send BB 00 0D 00 01", "send BB 00 12 00 01", "send BB 00 11 00 01" },
        { "send BB 00 0D 00 01", "send BB 00 11 00 01" },
        { "send BB 00 0D 00 01" },
        {},
    };
    for (const auto& expected : frames) {
        host.log.clear();
        mode->SendQueuedStatRaises();
        EXPECT_EQ(host.log, expected);
    }
}

TEST_F(GameModeTest, TimedSoundsAndBalloonsUseUnsignedDifferencesAcrossTheWrap)
{
    clock.SetMs(0xFFFFF000u);
    mode = std::make_unique<CGameMode>(host, modeMgr);
    STimedSound atListener { "a.wav", 0, 3000, {} };
    atListener.nextPlay.Start(clock.Ms32(), 0);
    STimedSound atActor { "b.wav", 77, 3000, {} };
    atActor.nextPlay.Start(clock.Ms32(), 0);
    mode->TimedSounds() = { atListener, atActor };
    mode->PlayTimedSounds();
    for (const STimedSound& sound : mode->TimedSounds()) {
        EXPECT_EQ(sound.nextPlay.startMs, 0xFFFFF000u); // played or, without the actor, re-armed
        EXPECT_FALSE(sound.nextPlay.IsDue(clock.Ms32() + 2999));
        EXPECT_TRUE(sound.nextPlay.IsDue(clock.Ms32() + 3000));
    }

    mode->shortBalloon = 11;
    mode->shortBalloonTime = clock.Ms32();
    mode->questBalloon = 12;
    mode->questBalloonTime = clock.Ms32();
    clock.AdvanceMs(9999); // across the wrap
    mode->UpdateTimedWindows();
    EXPECT_EQ(host.Count("delete serial 11"), 0);
    clock.AdvanceMs(1);
    mode->UpdateTimedWindows();
    mode->UpdateTimedWindows();
    EXPECT_EQ(host.Count("delete serial 11"), 1);
    EXPECT_EQ(mode->shortBalloon, 0u);
    EXPECT_EQ(host.Count("delete serial 12"), 0);
    clock.AdvanceMs(10000);
    mode->UpdateTimedWindows();
    EXPECT_EQ(host.Count("delete serial 12"), 1);

    // The windows' one-second tick, from the input step, once a second.
    mode->lastWindowTick = clock.Ms32();
    clock.AdvanceMs(1000);
    mode->ProcessInput();
    EXPECT_EQ(host.Count("second tick"), 0);
    clock.AdvanceMs(1);
    mode->ProcessInput();
    mode->ProcessInput();
    EXPECT_EQ(host.Count("second tick"), 1);
}

TEST_F(GameModeTest, FramesDrainPacketsStepTheWindowsAndRunNestedFramesSafely)
{
    Enter("yuno.rsw");
    ASSERT_FALSE(mode->LoadFailed());
    host.log.clear();
    // Two ignored packets: both are taken in one frame.
    const std::vector<std::uint8_t> ignoredPacket = { 0x87, 0x01, 1, 2, 3, 4 };
    const auto injectTwice = [&] {
        ASSERT_TRUE(host.connection.InjectReceived(ignoredPacket));
        ASSERT_TRUE(host.connection.InjectReceived(ignoredPacket));
    };
    injectTwice();
    mode->OnUpdate();
    EXPECT_EQ(host.connection.ReceiveQueue().GetSize(), 0u);
    // The input step runs twice, the windows are drawn once.
    EXPECT_EQ(host.Count("process"), 2);
    EXPECT_EQ(host.Count("windows"), 2);
    EXPECT_EQ(host.Count("render wallpaper"), 1);

    // A modal box opened by a packet's handler runs a frame of its own: it processes and
    // draws the windows and takes the next packet in a nested pump.
    host.log.clear();
    int handled = 0;
    mode->Packets().SetHandler(0x0187, [&](const CPacketView&) {
        if (handled++ == 0) {
            mode->OnUpdate();
        }
    });
    injectTwice();
    mode->OnUpdate();
    EXPECT_EQ(handled, 2);
    EXPECT_EQ(host.Count("process"), 4);
    EXPECT_EQ(host.Count("render wallpaper"), 2);

    // A quit asked for in the frame's messages, or under a box a packet opened, ends the frame
    // there: no further packet is taken, no step runs and nothing is drawn.
    host.log.clear();
    injectTwice();
    g_app.quitRequested = true;
    mode->OnUpdate();
    EXPECT_EQ(host.connection.ReceiveQueue().GetSize(), 2 * ignoredPacket.size());
    EXPECT_EQ(host.Count("process"), 0);
    EXPECT_EQ(host.Count("render wallpaper"), 0);
    g_app.quitRequested = false;
    mode->Packets().SetHandler(0x0187, [&](const CPacketView&) { g_app.quitRequested = true; });
    mode->OnUpdate();
    EXPECT_EQ(host.Count("process"), 0);
    EXPECT_EQ(host.Count("render wallpaper"), 0);
    g_app.quitRequested = false;
    mode->OnUpdate();
    ASSERT_EQ(host.connection.ReceiveQueue().GetSize(), 0u);

    // A packet that ends the mode skips the rest of the game step but still draws and sends
    // the queued stat raises; the packet behind it waits for the next mode.
    host.log.clear();
    mode->StatRaises() = { 1, 0, 0, 0, 0, 0 };
    mode->Packets().SetHandler(0x0187, [&](const CPacketView&) { mode->StopLoop(); });
    injectTwice();
    mode->OnUpdate();
    EXPECT_EQ(host.connection.ReceiveQueue().GetSize(), ignoredPacket.size());
    EXPECT_EQ(host.Count("process"), 0);
    EXPECT_EQ(host.Count("render wallpaper"), 1);
    EXPECT_EQ(host.Count("send BB 00 0D 00 01"), 1);

    // Lost surfaces: the request is cleared and the windows invalidated once.
    host.log.clear();
    g_app.restoreNeeded = true;
    mode->OnUpdate();
    EXPECT_FALSE(g_app.restoreNeeded);
    EXPECT_EQ(host.Count("invalidate"), 1);
    mode->OnExit();
}

// A quit signal during a long catch-up ends it after the step it came in: the next pump takes
// it, and the quit's saves run before the signal's deadline rather than after every step owed.
TEST_F(GameModeTest, AQuitSignalEndsTheFramesStepsAfterTheStepItCameIn)
{
    Enter("yuno.rsw");
    ASSERT_FALSE(mode->LoadFailed());
    int steps = 0;
    mode->World()->AddObject(std::make_unique<CQuitSignalStep>(steps));
    plat::CatchQuitSignals();
    ResetFrameClock();
    clock.AdvanceMs(16 * 4);
    mode->OnUpdate();
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(plat::TakeQuitSignal()) << "left for the pump";
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    // Without a signal the frame runs every step owed.
    clock.AdvanceMs(16 * 4);
    mode->OnUpdate();
    EXPECT_EQ(steps, 5);
    mode->OnExit();
}

TEST_F(GameModeTest, InvalidEffectBoxesOpenAfterTheOutermostFrameOncePerId)
{
    Enter("yuno.rsw");
    ASSERT_FALSE(mode->LoadFailed());
    g_invalidEffectReport.Clear();
    // The first packet's handler reports an id and runs a nested frame (a modal window's),
    // whose packet reports another; the third packet reports the first id again.
    const std::vector<std::uint8_t> packet = { 0x87, 0x01, 1, 2, 3, 4 };
    int handled = 0;
    mode->Packets().SetHandler(0x0187, [&](const CPacketView&) {
        const int call = handled++;
        g_invalidEffectReport.Report(call == 1 ? 243 : 19);
        if (call == 0) {
            mode->OnUpdate();
            EXPECT_TRUE(sink.Boxes().empty()) << "a nested frame opened a box inside the outer one";
        }
    });
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(host.connection.InjectReceived(packet));
    }
    testing::internal::CaptureStderr();
    mode->OnUpdate();
    mode->OnUpdate();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(handled, 3);
    std::vector<std::string> shown;
    for (const RecordingMessageSink::Box& box : sink.Boxes()) {
        shown.push_back(box.text);
    }
    EXPECT_EQ(shown, (std::vector<std::string> { "Invalid Effect Id 19", "Invalid Effect Id 243" }));
    EXPECT_TRUE(sink.BarredBoxes().empty());
    g_invalidEffectReport.Clear();
    mode->OnExit();
}

TEST_F(GameModeTest, OnRunConsumesAPendingSubStateAndEndsWithTheLoop)
{
    Enter("yuno.rsw");
    // Without the renderer the closing fade does not wait for the (manual) clock.
    CRenderer* const renderer = g_Renderer;
    g_Renderer = nullptr;
    mode->SetPendingSubState(4);
    host.onProcess = [this] { mode->StopLoop(); };
    EXPECT_EQ(mode->OnRun(), 1);
    EXPECT_EQ(mode->GetSubState(), 4);
    EXPECT_EQ(mode->GetPendingSubState(), -1);
    host.onProcess = nullptr;

    g_app.quitRequested = true;
    mode->ResetWorldState();
    host.log.clear();
    EXPECT_EQ(mode->OnRun(), 1);
    EXPECT_EQ(host.Count("process"), 0);
    g_Renderer = renderer;
    mode->OnExit();
}

TEST_F(GameModeTest, CameraPacketsMoveTheViewOnlyWithFiniteValues)
{
    Enter("yuno.rsw");
    ASSERT_FALSE(mode->LoadFailed());
    ASSERT_NE(mode->View(), nullptr);
    const auto camera = [](float range, float rotation, float latitude) {
        std::vector<std::uint8_t> packet = { 0x78, 0x0A, 0x00 };
        for (const float value : { range, rotation, latitude }) {
            std::uint8_t bytes[4];
            std::memcpy(bytes, &value, 4);
            packet.insert(packet.end(), bytes, bytes + 4);
        }
        return packet;
    };
    mode->OnRecvCameraInfo(CPacketView(camera(300.0f, 45.0f, -40.0f)));
    const CView& view = *mode->View();
    EXPECT_EQ(view.DestinationDistance(), 300.0f);
    EXPECT_EQ(view.DestinationYaw(), 45.0f);
    EXPECT_EQ(view.DestinationPitch(), -40.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const auto& packet : { camera(nan, 1.0f, 1.0f), camera(1.0f, inf, 1.0f), camera(1.0f, 1.0f, -inf) }) {
        mode->OnRecvCameraInfo(CPacketView(packet));
        EXPECT_EQ(view.DestinationDistance(), 300.0f);
        EXPECT_EQ(view.DestinationYaw(), 45.0f);
        EXPECT_EQ(view.DestinationPitch(), -40.0f);
    }
    mode->OnExit();
}
TEST_F(GameModeTest, TheActorHostLastsFromWorldCreationUntilTheWorldIsDeleted)
{
    EXPECT_EQ(ActorHost(), nullptr);
    Enter("yuno.rsw");
    ASSERT_FALSE(mode->LoadFailed());
    IActorHost* host = ActorHost();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->World(), mode->World());
    EXPECT_EQ(host->View(), mode->View());
    ASSERT_EQ(EffectHost(), mode.get());
    EXPECT_EQ(EffectHost()->MapFileName(), "yuno.rsw");

    // An actor deleted with the world still finds the host and takes its emblem window out of
    // the mode's list.
    bool hostSeen = false;
    mode->AddEmblemWnd(31);
    mode->AddEmblemWnd(32);
    mode->World()->AddObject(std::make_unique<CHostProbeObject>(hostSeen, 31));
    mode->OnExit();
    EXPECT_TRUE(hostSeen);
    EXPECT_EQ(mode->EmblemWindows(), std::vector<std::uint32_t> { 32 });
    EXPECT_EQ(ActorHost(), nullptr);
    EXPECT_EQ(EffectHost(), nullptr);

    // A map that fails to load still had its world: the hosts go with it.
    Enter("none.rsw");
    EXPECT_NE(ActorHost(), nullptr);
    EXPECT_NE(EffectHost(), nullptr);
    mode.reset();
    EXPECT_EQ(ActorHost(), nullptr);
    EXPECT_EQ(EffectHost(), nullptr);
}

// A quit that ends the process right after its saves leaves the world's objects to that end,
// unfreed, and still stores what the exit stores; in a process of its own, which ends there.
TEST_F(GameModeTest, AQuitThatEndsTheProcessLeavesTheWorldToItsEnd)
{
    Enter("yuno.rsw");
    ASSERT_FALSE(mode->LoadFailed());
    host.log.clear();
    bool deleted = false;
    mode->World()->AddObject(std::make_unique<CHostProbeObject>(deleted, 31));
    EXPECT_EXIT(
        {
            g_app.quitRequested = true;
            g_app.quitEndsProcess = true;
            mode->OnExit();
            _exit(!deleted && host.Count("save shortcut bar") == 1 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    // A quit in a process that goes on frees it.
    g_app.quitRequested = true;
    mode->OnExit();
    EXPECT_TRUE(deleted);
}

TEST_F(GameModeTest, TheActorHostsAngledDummyLaunchTakesTheValueAsLifetimeAndTheAngleAsValue)
{
    mode = std::make_unique<CGameMode>(host, modeMgr);
    Enter("yuno.rsw");
    ASSERT_FALSE(mode->LoadFailed());
    ASSERT_NE(ActorHost(), nullptr);
    const std::uint64_t from = CItem().ObjectId() + 1;
    ActorHost()->LaunchDummyEffect(326, { 1, 0, 2 }, 217.0f, 333);
    const std::uint64_t to = CItem().ObjectId();
    const CDummyEffectLauncher* launcher = nullptr;
    for (std::uint64_t id = from; id < to && !launcher; ++id) {
        launcher = dynamic_cast<const CDummyEffectLauncher*>(mode->World()->FindObject(id));
    }
    ASSERT_NE(launcher, nullptr);
    EXPECT_EQ(launcher->m_lifetime, 333);
    EXPECT_EQ(launcher->m_pos, (std::array<float, 3> { 1, 0, 2 }));
}

TEST_F(GameModeTest, TheActorHostConvertsPositionsToCellsOfTheAttributeMap)
{
    mode = std::make_unique<CGameMode>(host, modeMgr);
    std::int32_t x = -7, y = -7;
    mode->WorldToCell(10.0f, 10.0f, x, y);
    EXPECT_EQ(x, 0); // no world
    EXPECT_EQ(y, 0);
    std::array<float, 3> light {};
    EXPECT_FALSE(CGameModeActorHost(*mode).GroundLight(0, 0, light));

    Enter("yuno.rsw"); // 8 x 8 cells of 5 units
    ASSERT_FALSE(mode->LoadFailed());
    IActorHost* actorHost = ActorHost();
    ASSERT_NE(actorHost, nullptr);
    struct SCellRow {
        float x, z;
        std::int32_t cellX, cellY;
    };
    const SCellRow rows[] = {
        { 0.0f, 0.0f, 4, 4 },
        { 4.9f, -0.1f, 4, 3 },
        { -20.0f, 19.9f, 0, 7 },
        { -20.1f, 20.0f, -1, 8 }, // outside: not clamped
    };
    for (const SCellRow& row : rows) {
        actorHost->WorldToCell(row.x, row.z, x, y);
        EXPECT_EQ(x, row.cellX) << row.x;
        EXPECT_EQ(y, row.cellY) << row.z;
    }
    actorHost->WorldToCell(std::nanf(""), 1e30f, x, y);
    EXPECT_LT(x, 0);
    EXPECT_GT(y, 7);

    // Cells back to positions, centres and sixteenths, and positions to their sub-cells.
    struct SSubCellRow {
        std::int32_t cellX, cellY, subX, subY;
        float x, z;
    };
    const SSubCellRow subRows[] = {
        { 4, 4, 8, 8, 2.5f, 2.5f },
        { 0, 7, 0, 15, -20.0f, 19.6875f },
        { 9, -2, 4, 12, 26.25f, -26.25f }, // outside the map: the arithmetic still holds
    };
    for (const SSubCellRow& row : subRows) {
        float wx = 0, wz = 0;
        actorHost->CellToWorldSub(row.cellX, row.cellY, row.subX, row.subY, wx, wz);
        EXPECT_FLOAT_EQ(wx, row.x) << row.cellX;
        EXPECT_FLOAT_EQ(wz, row.z) << row.cellY;
        std::int32_t subX = -1, subY = -1;
        actorHost->WorldToCellSub(wx, wz, x, y, subX, subY);
        EXPECT_EQ((std::array { x, y, subX, subY }), (std::array { row.cellX, row.cellY, row.subX, row.subY }));
    }
    float cx = 0, cz = 0;
    actorHost->CellToWorld(4, 4, cx, cz);
    EXPECT_EQ((std::array { cx, cz }), (std::array { 2.5f, 2.5f }));
    std::int32_t subX = -1, subY = -1;
    actorHost->WorldToCellSub(std::nanf(""), 1.0f, x, y, subX, subY);
    EXPECT_EQ(subX, 0);

    // A walk's end clears the follow timers; an item answer and a failed path clear the
    // pending item use and the companions' move targets.
    mode->SetInputTimers(100, 200);
    mode->SetInputTimers(0xFFFFFFFFu, 300);
    EXPECT_EQ((std::array { mode->followLastRequest, mode->followLostSince }), (std::array { 100u, 300u }));
    actorHost->ClearInputTimers();
    EXPECT_EQ((std::array { mode->followLastRequest, mode->followLostSince }), (std::array { 0u, 0u }));
    mode->itemUsePending = 1;
    mode->companionMoves[1].pending = true;
    actorHost->ClearItemUsePending();
    actorHost->ClearCompanionMoves();
    EXPECT_EQ(mode->itemUsePending, 0);
    EXPECT_FALSE(mode->companionMoves[1].pending);

    // The light of an attribute cell comes from the ground's colour grid.
    ASSERT_TRUE(actorHost->GroundLight(5, 2, light));
    std::array<float, 3> grid {};
    mode->World()->Ground()->GetSubCellColor(5, 2, grid[0], grid[1], grid[2]);
    EXPECT_EQ(light, grid);

    EXPECT_FALSE(actorHost->PickOption());
    mode->pickOption = 1;
    EXPECT_TRUE(actorHost->PickOption());

    // Removing takes out the first entry of a serial only, and nothing for an unknown one.
    for (const std::uint32_t serial : { 5u, 7u, 5u }) {
        mode->AddEmblemWnd(serial);
    }
    actorHost->RemoveEmblemWnd(5);
    actorHost->RemoveEmblemWnd(9);
    EXPECT_EQ(mode->EmblemWindows(), (std::vector<std::uint32_t> { 7, 5 }));
    mode->OnExit();
}

namespace {

// A message effect made through the actor class factory: it records its owner message, its
// start message (files and action) and the values the game mode stores in it.
class GameModeSpriteProbe final : public CRenderObject, public IActorFollower {
public:
    bool OnProcess() override { return true; }
    std::intptr_t SendMsg(CGameObject*, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t) override
    {
        if (message == AMSG_EFFECT_OWNER) {
            owner = value1;
            kind = int(value2);
        } else if (message == AMSG_EFFECT_START && value2 != 0) {
            const auto* files = FromArg<const SSpriteFilePair>(value2);
            sprite = files->sprite;
            action = files->action;
            actionIndex = int(value3);
            x = FromArg<const float>(value1)[0];
        }
        return 0;
    }
    void SetShown(bool) override { }
    int MsgEffectKind() const override { return kind; }
    void SetSpriteValue(std::uint8_t value) override { stored = value; }
    void SetSignExtra(std::intptr_t value) override { stored = value; }
    std::intptr_t owner = 0;
    int kind = -1;
    std::string sprite;
    std::string action;
    int actionIndex = -1;
    float x = 0;
    std::intptr_t stored = -1;
};

} // namespace

TEST_F(GameModeTest, TheActorHostMakesMessageSpritesInTheWorld)
{
    Enter("yuno.rsw");
    IActorHost* actorHost = ActorHost();
    ASSERT_NE(actorHost, nullptr);
    const std::array<float, 3> at { 3, 0, 4 };
    EXPECT_EQ(actorHost->LaunchMessageSprite(8, at, 5, 1), nullptr); // no message-effect class yet

    SActorClassFactory factory;
    factory.newMsgEffect = [] { return std::make_unique<GameModeSpriteProbe>(); };
    SetActorClassFactory(std::move(factory));
    struct SRow {
        CGameObject* made;
        std::intptr_t owner;
        int kind;
        const char* sprite;
        const char* action;
        int actionIndex;
        std::intptr_t stored;
    };
    const SRow rows[] = {
        { actorHost->LaunchMessageSprite(24, at, 5, 1), 5, 18, "이팩트\\매.spr", "이팩트\\베이비매.act", 0, 1 },
        { actorHost->LaunchMessageSprite(9, at, 6, 0), 6, 10, "이팩트\\emotion.spr", "이팩트\\emotion.act", 10, 0 },
        { actorHost->LaunchMessageSprite(15, at, 7, 1), 7, 0, "이팩트\\msg.spr", "이팩트\\msg.act", 0, 1 },
        { actorHost->LaunchMessageSprite(-3, at, 7, 1), 7, 0, "이팩트\\msg.spr", "이팩트\\msg.act", 0, 1 },
        { actorHost->LaunchMessageSprite(65, at, 7, 1), 7, 0, "이팩트\\msg.spr", "이팩트\\msg.act", 0, 1 },
        { actorHost->LaunchMsgSign(at, 0x7FFF0000, 8), 8, 13, "이팩트\\msg.spr", "이팩트\\msg.act", 0, 0x7FFF0000 },
        // No script answers the emotion's action: action 0.
        { actorHost->LaunchEmotion(at, 3, 9), 9, 1, "이팩트\\emotion.spr", "이팩트\\emotion.act", 0, -1 },
    };
    SetActorClassFactory({});
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.sprite);
        ASSERT_NE(row.made, nullptr);
        EXPECT_EQ(mode->World()->FindObject(row.made->ObjectId()), row.made);
        const auto* probe = dynamic_cast<const GameModeSpriteProbe*>(row.made);
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->owner, row.owner);
        EXPECT_EQ(probe->kind, row.kind);
        EXPECT_EQ(probe->sprite, row.sprite);
        EXPECT_EQ(probe->action, row.action);
        EXPECT_EQ(probe->actionIndex, row.actionIndex);
        EXPECT_EQ(probe->stored, row.stored);
        EXPECT_FLOAT_EQ(probe->x, 3.0f);
    }
}

TEST_F(GameModeTest, EntryStoresTheOwnNameAndEachFrameSendsOneNameRequest)
{
    ASSERT_TRUE(CPlayerNameDictionary::CreateInstance());
    const SGameDataHooks saved = GameDataHooks();
    SGameDataHooks hooks = saved;
    hooks.sendPacket = [](std::span<const std::uint8_t> bytes) { s_gameModeDataSent.push_back(GameModeHex(bytes)); };
    SetGameDataHooks(hooks);
    s_gameModeDataSent.clear();
    g_clientState.m_charId = 77;
    g_clientState.SetCharName("Own");

    Enter("yuno.rsw");
    ASSERT_FALSE(mode->LoadFailed());
    EXPECT_TRUE(g_PlayerNameDictionary->HasName(77));
    g_PlayerNameDictionary->QueueRequest(5);
    g_PlayerNameDictionary->QueueRequest(6);
    mode->OnUpdate();
    EXPECT_EQ(s_gameModeDataSent, std::vector<std::string> { "69 03 05 00 00 00" });
    mode->OnUpdate();
    EXPECT_EQ(s_gameModeDataSent.size(), 2u);
    mode->OnExit();

    SetGameDataHooks(saved);
    CPlayerNameDictionary::DestroyInstance();
    g_clientState.m_charId = 0;
    g_clientState.SetCharName("");
}

TEST_F(GameModeTest, EnteringAMapMakesTheOwnCharacterAtTheOwnCellAndItWalksWhereTheServerSays)
{
    CPlayer* player = EnterWithOwnPlayer(3, 4);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->m_gid, 2000001);
    EXPECT_EQ(player->m_cellX, 3);
    EXPECT_EQ(player->m_cellY, 4);
    float x = 0;
    float z = 0;
    mode->CellToWorld(3, 4, x, z);
    EXPECT_FLOAT_EQ(player->m_pos[0], x);
    EXPECT_FLOAT_EQ(player->m_pos[2], z);

    SActorMoveRecord move;
    move.serverTime = std::int32_t(g_clientState.GetConnectionAge());
    move.fromX = 3;
    move.fromY = 4;
    move.fromSubX = move.fromSubY = 8;
    move.toX = 5;
    move.toY = 4;
    player->SendMsg(nullptr, AMSG_MOVE, ToArg(&move), 0, 0, 0);
    EXPECT_EQ(player->m_actionKind, 1);
    EXPECT_EQ(player->m_cellX, 5);

    mode->OnExit();
    SetWorldObjectFactory({});
    g_clientState.m_accountId = 0;
    g_clientState.m_posX = g_clientState.m_posY = 0;
}

// The server's speed for the own character (parameter 0) changes within the map: its next walk
// that the server orders (0x0087) runs at the new speed, not at the one it had when it was made.
TEST_F(GameModeTest, TheOwnCharactersNextWalkRunsAtTheSpeedTheServerLastGave)
{
    g_clientState.m_own.m_param0 = 0;
    CPlayer* player = EnterWithOwnPlayer(3, 4);
    ASSERT_NE(player, nullptr);
    const auto deliver = [this](const std::vector<std::uint8_t>& packet) {
        ASSERT_TRUE(host.connection.InjectReceived(packet));
        mode->ProcessPackets();
    };
    deliver(ByteWriter().U16(0x00B0).U16(0).I32(75).Data());
    // From (3, 4) to (5, 4), both at the cell's centre (sub-cells 8, 8).
    const std::uint32_t tick = g_clientState.GetConnectionAge();
    deliver(ByteWriter().U16(0x0087).U32(tick).U8(0x00).U8(0xC0).U8(0x40).U8(0x14).U8(0x04).U8(0x88).Data());
    ASSERT_EQ(player->m_actionKind, 1);
    const auto arrival = [player](std::int32_t speed) {
        CPathInfo path;
        g_PathFinder.FindPath(player->m_moveStartTime, 3, 4, 8, 8, 5, 4, speed, path, player->m_objectType);
        return path.GetArrivalTime();
    };
    EXPECT_EQ(player->m_path.GetArrivalTime(), arrival(75));
    EXPECT_NE(arrival(75), arrival(150));

    mode->OnExit();
    SetWorldObjectFactory({});
    g_clientState.m_accountId = 0;
    g_clientState.m_own.m_param0 = 0;
    g_clientState.m_posX = g_clientState.m_posY = 0;
}

// The own character's kept effect gets the restart request (message 44, first value 1) for the
// own account only.
TEST_F(GameModeTest, TheOwnMoveEffectGetsTheRestartRequestForTheOwnAccountOnly)
{
    SetWorldObjectFactory({ [] { return std::make_unique<CPlayer>(); }, {}, {} });
    g_clientState.m_accountId = 2000001;
    Enter("yuno.rsw");
    ASSERT_FALSE(mode->LoadFailed());
    auto* player = dynamic_cast<CPlayer*>(mode->World()->Player());
    ASSERT_NE(player, nullptr);
    ActorCallLog log;
    player->m_moveEffect = mode->World()->AddObject(std::make_unique<CRecordingEffect>(log, 164))->ObjectId();

    mode->NotifyOwnEffect(2000002);
    EXPECT_TRUE(log.empty());
    mode->NotifyOwnEffect(2000001);
    EXPECT_EQ(log, ActorCallLog { "effect 164 msg 44 1 0" });

    mode->OnExit();
    SetWorldObjectFactory({});
    g_clientState.m_accountId = 0;
}

// A change to another map of the same server (0x0091) ends the game mode and starts a new one
// on the new world: the own character and the camera stand on the packet's entry cell there, not
// on the cell of the map left behind, so the new ground is in view.
TEST_F(GameModeTest, AMapChangeOnTheSameServerEntersTheNewWorldAtTheEntryCell)
{
    root.WriteFile("data/field.gat", GameModeText(AttrWriter::Grid(80, 80).Build()));
    root.WriteFile("data/field.gnd", GameModeText(GndWriter::Flat(40, 40).Build()));
    WorldWriter field;
    field.world.versionMinor = 0;
    field.world.attrFileName = "field.gat";
    field.world.groundFileName = "field.gnd";
    root.WriteFile("data/field.rsw", GameModeText(field.Build()));
    SetWorldObjectFactory({ [] { return std::make_unique<CPlayer>(); }, {}, {} });
    std::strcpy(g_clientState.m_mapName.data(), "field");
    g_clientState.m_posX = 40;
    g_clientState.m_posY = 40;
    Enter("field.rsw");
    ASSERT_FALSE(mode->LoadFailed());

    const std::vector<std::uint8_t> change = ByteWriter().U16(0x0091).Fixed("yuno.gat", 16).I16(2).I16(5).Data();
    mode->OnRecvMapChange(CPacketView(change));
    ASSERT_EQ(modeMgr.GetNextWorldName(), "yuno.rsw");
    // What the mode manager does when the running mode's loop has stopped.
    mode->OnExit();
    Enter(modeMgr.GetNextWorldName().c_str());
    ASSERT_FALSE(mode->LoadFailed());

    const auto* player = dynamic_cast<const CPlayer*>(mode->World()->Player());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->m_cellX, 2);
    EXPECT_EQ(player->m_cellY, 5);
    float x = 0;
    float z = 0;
    mode->CellToWorld(2, 5, x, z);
    EXPECT_FLOAT_EQ(mode->View()->LookAt()[0], x);
    EXPECT_FLOAT_EQ(mode->View()->LookAt()[2], z);
    mode->View()->Update();
    mode->View()->Render(true);
    EXPECT_LE(g_visibleGroundCells.x0, g_visibleGroundCells.x1) << "the new world's ground is drawn";

    mode->OnExit();
    SetWorldObjectFactory({});
    g_clientState.m_mapName.fill('\0');
    g_clientState.m_posX = g_clientState.m_posY = 0;
}

namespace {

// A placed model around the camera that counts its animation steps and drawings.
class FrameCountingModel : public C3dActor {
public:
    explicit FrameCountingModel(const std::array<float, 3>& centre)
    {
        for (int i = 0; i < 3; ++i) {
            m_box.center[i] = centre[i];
            m_box.halfExtent[i] = 2000.0f;
            m_box.axis[i][i] = 1.0f;
            m_worldBox[i] = centre[i] - 2000.0f;
            m_worldBox[i + 3] = centre[i] + 2000.0f;
        }
    }
    void Animate() override { ++animations; }
    void Render(const CMatrix&, bool) override { ++draws; }
    int animations = 0;
    int draws = 0;
};

} // namespace

TEST_F(GameModeTest, VisibleModelsAnimateOnlyInFramesWithALogicStep)
{
    Enter("yuno.rsw");
    ASSERT_FALSE(mode->LoadFailed());
    auto owned = std::make_unique<FrameCountingModel>(mode->View()->LookAt());
    FrameCountingModel* model = owned.get();
    mode->World()->AddShownModel(std::move(owned));
    ResetFrameClock();

    for (int frame = 0; frame < 3; ++frame) {
        mode->OnUpdate();
    }
    ASSERT_EQ(model->draws, 3);
    EXPECT_EQ(model->animations, 0) << "frames faster than the steps leave the models as they are";
    clock.AdvanceMs(17);
    mode->OnUpdate();
    EXPECT_EQ(model->draws, 4);
    EXPECT_EQ(model->animations, 1);
    mode->OnExit();
}

TEST_F(GameModeTest, MinimapMarksTellTheMinimapWindowsOfTownMarksAndOfCellChanges)
{
    Enter("yuno.rsw");
    ASSERT_FALSE(mode->LoadFailed());
    host.existingWindows = { 273 };
    std::vector<std::string> heard;
    host.onWindowMsg
        = [&heard](int id, int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t v3, std::intptr_t v4) {
              heard.push_back(std::to_string(id) + " " + std::to_string(message) + " " + std::to_string(v1) + " "
                  + std::to_string(v2) + " " + std::to_string(v3) + " " + std::to_string(v4));
          };
    // The 8 x 8 map on a 64 pixels wide screen: cell (2, 3) lands at (-48, 96).
    mode->DrawMinimapMark({ {}, 2, 3, 6, "", 6, 5, true });
    EXPECT_EQ(heard, std::vector<std::string> { "14 6 436 5 -54 90" });

    heard.clear();
    for (const int cellY : { 3, 3, 4 }) {
        mode->DrawMinimapMark({ {}, 2, cellY, 5, "arrow.bmp", 4, 0xFFFFFFFF, false });
    }
    EXPECT_EQ(heard, (std::vector<std::string> { "273 464 2 3 0 0", "273 464 2 4 0 0" })) << "only when the cell changes";
    heard.clear();
    mode->ForgetMinimapCells();
    mode->DrawMinimapMark({ {}, 2, 4, 5, "arrow.bmp", 4, 0xFFFFFFFF, false });
    mode->DrawMinimapMark({ {}, 2, 4, 5, "arrow.bmp", 4, 0xFFFFFFFF, false });
    EXPECT_EQ(heard, std::vector<std::string> { "273 464 2 4 0 0" }) << "a minimap just made hears the unchanged cell";
    heard.clear();
    mode->DrawMinimapMark({ {}, -1, 3, 6, "", 6, 5, true });
    EXPECT_TRUE(heard.empty()) << "a negative cell";
    mode->OnExit();
}

// The frame draws the client state's time display while it is shown, and the display's rule
// hides it: a count-down whose end a frame has passed, a kind-3 count whose quotient reached 0.
TEST_F(GameModeTest, FramesRunTheTimeDisplayUntilItsRuleHidesIt)
{
    Enter("yuno.rsw");
    ASSERT_FALSE(mode->LoadFailed());
    STimeDisplay& display = g_clientState.m_play.timeDisplay;
    display.kind = 2;
    display.timer.Start(clock.Ms32(), 1000);
    display.shown = true;
    mode->OnUpdate();
    EXPECT_TRUE(display.shown);
    clock.AdvanceMs(1500);
    mode->OnUpdate();
    EXPECT_FALSE(display.shown);

    display = STimeDisplay { 3, 31, {}, true };
    mode->OnUpdate();
    mode->OnUpdate();
    EXPECT_TRUE(display.shown);
    EXPECT_EQ(display.value, 29);
    mode->OnUpdate();
    EXPECT_FALSE(display.shown);
    mode->OnExit();
    g_clientState.m_play = SPlayValues {};
}
