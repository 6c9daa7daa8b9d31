#include "mode/game/gamemode.h"

#include "3dlib/renderer.h"
#include "3dlib/screenoverlays.h"
#include "3dlib/texmgr.h"
#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "actor/gameactor.h"
#include "appbase/appstate.h"
#include "appbase/clientinfo.h"
#include "appbase/crashcontext.h"
#include "appbase/framepacer.h"
#include "appbase/mouse.h"
#include "appbase/setupsettings.h"
#include "appbase/soundmgr.h"
#include "appbase/startupvalues.h"
#include "appmode/modemgr.h"
#include "appmode/modemsg.h"
#include "effect/scripted/invalideffectreport.h"
#include "gamedata/guildinfo.h"
#include "gamedata/mapinfomgr.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/playernamedictionary.h"
#include "gamedata/replayflag.h"
#include "mode/game/cooltimerrestore.h"
#include "mode/game/gamemodehooks.h"
#include "mode/game/gamemodehost.h"
#include "mode/game/gameweathereffects.h"
#include "mode/game/mapsettings.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "net/qenconnection.h"
#include "net/replaymgr.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/registry.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "state/ownstatuslist.h"
#include "state/viewsettings.h"
#include "ui/manager/snapmgr.h"
#include "world/actorpicknode.h"
#include "world/cooltimermgr.h"
#include "world/mapenvironment.h"
#include "world/navigationmgr.h"
#include "world/pathfinder.h"
#include "world/playerblindflag.h"
#include "world/view.h"
#include "world/world.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

constexpr const char* kNameBalloonValue = "POS";
constexpr std::size_t kWorldNameBytes = 39;
constexpr const char* kEventMap = "new_event.rsw";
constexpr std::uint32_t kAutoChatSaveColor = 0x00FFFF;
constexpr int kAutoChatSavePrivilege = 7;
constexpr int kMapLoadedKey = 5;
constexpr int kWindowMsgReplayEnd = 35;
constexpr int kWindowMsgRecordPlace = 123;
constexpr int kManagerMsgMapLoading = 4;
constexpr int kManagerMsgFirstMap = 3;
constexpr int kLoginWindowSubState = 3;
// A map that cannot be loaded says why in the game's own box, captioned as the load's errors are.
constexpr const char* kLoadErrorTitle = "Error";
constexpr int kMsgWelcome = 22;
constexpr std::uint32_t kWelcomeColor = 0xFFE6E6;
constexpr int kMsgAccountSettingsNotLoaded = 3457;
constexpr std::uint32_t kAccountSettingsColor = 0x0000FF;
constexpr int kScreenTurnStatus = 34;
constexpr int kKoreanService = 0;
constexpr int kFirstMapChatCommand = 14;

// The replay's blocks read back at entry, in this order.
constexpr int kReplayEntryBlocks[] = { 6, 4, 8, 9, 7, 10, 11, 12, 13, 21, 14, 15, 16, 22, 23, 19, 18, 20 };

// The map environment as the per-map settings start its effects.
class CEnvironmentAmbience final : public IMapAmbience {
public:
    void StartSnowEffect() override { g_MapEnvironment.StartSnowEffect(); }
    void StopSnowEffect() override { g_MapEnvironment.StopSnowEffect(); }
    void StartWeatherEffect(int kind) override { g_MapEnvironment.StartWeatherEffect(kind); }
    void StartFireworks() override { g_MapEnvironment.StartFireworks(); }
};

// The world of a quit that ends the process, held here, unfreed, to that end.
CWorld* s_worldLeftToProcessEnd = nullptr;

// A world file name from outside: one safe path component ending in ".rsw".
bool IsUsableWorldName(std::string_view name)
{
    return name.size() > 4 && name.size() <= kWorldNameBytes && name.substr(name.size() - 4) == ".rsw"
        && plat::SafeComponent(name) == name;
}

} // namespace

bool CGameMode::IsReplayPlayback()
{
    return g_ReplayPlaying && g_ReplayMgr;
}

int CGameMode::s_stepsThisFrame = 0;

CGameMode::CGameMode(IGameModeHost& host, CModeMgr& modeMgr)
    : m_host(host)
    , m_nameCards([&host](std::span<const std::uint8_t> packet) { host.Connection().Send(packet); },
          [this](std::uint32_t id) {
              return id == static_cast<std::uint32_t>(g_clientState.m_accountId) || ViewedActor(id) != nullptr;
          })
    , m_modeMgr(modeMgr)
    , m_packets(host.Connection(), MakePumpEvents())
{
    InstallGamePacketTable(m_packets, *this);
    m_packets.SetReplayEventHandler([this](const CPacketView& packet) { ApplyReplayWindowEvent(packet.Bytes()); });
}

void CGameMode::SetWorld(std::unique_ptr<CWorld> world)
{
    m_world = std::move(world);
}

CGameMode::~CGameMode()
{
    // OnExit has normally deleted the world; otherwise it goes first, while its objects can
    // still reach the actor host.
    m_world.reset();
    m_view.reset();
    if (GetGameModeView() == this) {
        SetGameModeView(nullptr);
    }
    if (ActorHost() == &m_actorHost) {
        SetActorHost(nullptr);
        g_MapEnvironment.SetWeatherEffects(nullptr);
    }
    if (EffectHost() == this) {
        SetEffectHost(nullptr);
    }
}

int CGameMode::AddEmblemWnd(std::uint32_t windowSerial)
{
    m_emblemWindows.push_back(windowSerial);
    return static_cast<int>(m_emblemWindows.size());
}

void CGameMode::RemoveEmblemWnd(std::uint32_t windowSerial)
{
    const auto found = std::find(m_emblemWindows.begin(), m_emblemWindows.end(), windowSerial);
    if (found != m_emblemWindows.end()) {
        m_emblemWindows.erase(found);
    }
}

std::string CGameMode::NameBalloonKey(std::string_view serverName)
{
    std::string component(serverName);
    std::replace(component.begin(), component.end(), '\\', '_');
    std::string subkey("\\NameBaloon\\");
    subkey += component;
    return ProgramSubkey(subkey);
}

bool CGameMode::HasInventoryItem(const SItemInfo& item)
{
    return HoldsItem(item.ItemIdNumber());
}

std::string CGameMode::GetLocationText()
{
    const std::string_view world = m_worldName;
    const std::string_view map = world.size() > 4 ? world.substr(0, world.size() - 4) : world;
    std::int32_t cellX = 0;
    std::int32_t cellY = 0;
    GetPlayerCell(cellX, cellY);
    char cell[32];
    std::snprintf(cell, sizeof(cell), " ( %d , %d )", cellX, cellY);
    return "Location: " + std::string(map) + cell;
}

void CGameMode::SetFog(bool on)
{
    ApplyMapFog(on ? 1 : 0);
}

void CGameMode::StartSnow()
{
    g_MapEnvironment.StartSnowEffect();
}

void CGameMode::StopSnow()
{
    g_MapEnvironment.StopSnowEffect();
}

void CGameMode::SetNoLightMap(bool noLightMap)
{
    g_MapEnvironment.SetLightmapOff(noLightMap ? 1 : 0);
}

std::uint32_t CGameMode::ReadNameBalloonPos(std::string_view serverName)
{
    const std::optional<std::uint32_t> stored
        = plat::Registry().QueryNumber32(plat::RegRoot::Machine, NameBalloonKey(serverName), kNameBalloonValue);
    return stored && *stored <= 1 ? *stored : 0;
}

void CGameMode::WriteNameBalloonPos()
{
    const std::string key = NameBalloonKey(g_clientState.m_worldName);
    plat::RegistryStore& registry = plat::Registry();
    if (registry.CreateKey(plat::RegRoot::Machine, key)) {
        registry.SetNumber32(plat::RegRoot::Machine, key, kNameBalloonValue, nameBalloonPos);
    }
}

void CGameMode::OnInit(const char* worldName)
{
    SetGameModeView(this);
    g_invalidEffectReport.OnMapChange();
    chatHistoryCount = 0;
    m_nameCards.Clear();
    // The own character's name card comes with the name cards.
    if (g_PlayerNameDictionary) {
        g_PlayerNameDictionary->AddName(static_cast<std::uint32_t>(g_clientState.m_charId), g_clientState.GetCharName());
    }
    replayPauseMark.reset();
    bossMarkX = -1;
    bossMarkY = -1;
    bossMarkShown = 0;
    copyNameMode = 0;
    if (g_ReplayMgr && g_ReplayMgr->GetMode() == CReplayMgr::kLoaded && g_CooltimerMgr) {
        RestoreCooltimersFromReplay(g_ReplayMgr->ReadIndexBlock(kCooltimeReplayBlock), *g_CooltimerMgr);
    }
    g_clientState.ClearBuyingStoreSelection(1, 0, 0);

    m_world = std::make_unique<CWorld>();
    m_view = std::make_unique<CView>();
    m_view->SetWorld(m_world.get());
    // Before the load: the objects it makes may already ask for the hosts.
    SetActorHost(&m_actorHost);
    SetEffectHost(this);
    g_MapEnvironment.SetWeatherEffects(&GameWeatherEffects());
    // The own character the load makes shows the statuses it carries into the map.
    g_ownStatusList.effectsStarted = false;
    const std::string_view name = worldName ? std::string_view(worldName) : std::string_view();
    m_worldName = name.substr(0, std::min(name.size(), kWorldNameBytes));
    // A crash from here on names the map and the cell it was entered at.
    g_crashContext.SetMap(m_worldName, g_clientState.m_posX, g_clientState.m_posY);
    g_crashContext.SetGameModeRunning(true);
    if (m_worldName.size() >= 4) {
        m_minimapName = "유저인터페이스\\map\\" + m_worldName.substr(0, m_worldName.size() - 4) + ".bmp";
    }

    DrawLoadingFrame();
    m_view->Reset();
    if (!LoadWorld()) {
        FailMapEntry();
        return;
    }
    // The map fades in from black, and its music from the silence the last mode's fade-out left.
    StartFadeIn();
    occlusionGroundTest = 0;
    CenterViewOnPlayer();
    MakeMousePointer();
    StartMapMusic();
    // The models of a new map draw with their lightmaps until an option says otherwise.
    g_MapEnvironment.SetLightmapOff(0);
    if (g_Renderer) {
        g_Renderer->SetBackgroundColor(MapBackgroundColor(m_worldName));
    }
    ApplyMapFog(g_clientState.m_isFogOn);
    if (g_ReplayMgr && !g_ReplayMgr->IsRecording() && g_ReplayMgr->GetMode() != CReplayMgr::kRecordingSuspended
        && g_ReplayMgr->GetMode() != CReplayMgr::kPlayingSuspended) {
        g_ReplayMgr->ResetCounters();
    }
    // A mail left half written on the last map server gives its items back.
    g_clientState.ReturnMailAttachments();
    // The server sends the stat bonuses again for the new map.
    g_clientState.ClearSixStatusValues();
    ResetWorldState();
    if (g_clientState.m_bShowMapName != 0 && g_MapInfoMgr) {
        g_MapInfoMgr->ShowMapName(CurrentMapWorldName());
    }
    RefuseBlockedWhispersAgain();
    ResetFrameClock();
    // The switch that "/autosavechat" flips: a map change keeps saving and says so.
    if (g_clientState.m_play.chatAutoSave != 0 && g_clientState.IsPrivilegedFeature(kAutoChatSavePrivilege)) {
        m_host.AddChatLine("Now Auto chat Save System is ENABLED.", kAutoChatSaveColor);
    }
    // The cash-shop lists are asked for once; the server's answer fills them for later maps.
    if (g_clientState.AreCashShopTabsEmpty()) {
        SendIdOnly(kQuickListPacket);
    }
    if (g_ReplayMgr && g_ReplayMgr->GetMode() == CReplayMgr::kLoaded) {
        g_ReplayMgr->SetSpeed(1.0f);
        for (const int kind : kReplayEntryBlocks) {
            g_ReplayMgr->ReadSnapshot(kind);
        }
        g_ReplayMgr->Rewind();
    }
    RestoreScreenTurn();
    SendMsg(GMSG_REQ_GUILD_PAGE, 0);
    AttachSignBoards();
    g_clientState.m_mapEntered = true;
}

void CGameMode::RestoreScreenTurn()
{
    // The screen-turning status leaves the distortion parked with its count; a map-server move
    // raises that count past the range, which ends the turn.
    const int count = g_ScreenOverlays.DistortionCount();
    const bool turned = g_ScreenOverlays.DistortionMode() == CScreenOverlays::kSuspendedMode && count >= 1
        && count <= CScreenOverlays::kScreenTurnCount;
    if (CGameActor* own = OwnPlayer()) {
        own->SendMsg(nullptr, AMSG_STATE, kScreenTurnStatus, turned ? 1 : 0, 0, 0);
    }
}

void CGameMode::DrawLoadingFrame()
{
    if (g_Renderer) {
        g_Renderer->Clear(true);
    }
    g_clientState.m_own.m_weight = 0;
    g_clientState.RefreshItemWnd();
    g_clientState.m_own.m_maxWeight = 0;
    g_clientState.RefreshItemWnd();
    m_host.ResetMapWindows();
    m_host.HideChatWindow();
    m_host.SetShownById(kWhisperWnd, false);
    m_host.MakeWindow(kLoadingWnd);
    m_host.SendManagerMsg(kManagerMsgMapLoading);
    PresentLoadingScreen();
}

void CGameMode::PresentLoadingScreen()
{
    m_host.CenterWallpaper();
    m_host.RenderWallpaper();
    if (g_Renderer && g_Renderer->DrawScene()) {
        g_Renderer->Flip(true);
    }
}

void CGameMode::ShowLoadProgress(int percent)
{
    m_host.SendManagerMsg(kManagerMsgMapLoading, percent);
    PresentLoadingScreen();
    PumpWindowMessages();
}

bool CGameMode::LoadWorld()
{
    SWorldLoadHost host;
    // A name that cannot be used names no world: the load fails as for a missing one.
    if (IsUsableWorldName(m_worldName)) {
        host.worldFileName = m_worldName;
    } else {
        std::fprintf(stderr, "quenmark: the map name \"%s\" cannot be used\n", m_worldName.c_str());
    }
    host.startCellX = g_clientState.m_posX;
    host.startCellY = g_clientState.m_posY;
    // The near models are measured from the start cell's centre, as the mode places actors.
    host.cellToWorld
        = [this](std::int32_t cellX, std::int32_t cellY, float& x, float& z) { CellToWorld(cellX, cellY, x, z); };
    host.showProgress = [this](int percent) { ShowLoadProgress(percent); };
    m_loadFailed = !m_world->Load(host);
    return !m_loadFailed;
}

void CGameMode::FailMapEntry()
{
    // The map server keeps the character in its world until the link closes, and the login
    // mode would only drop what it still sends. What it sent behind the move goes too: the
    // frames under the box would handle it, and boxes it opens would take the player's answers
    // meant for this one.
    m_host.Connection().Disconnect();
    m_host.Connection().ResetReceiveQueues();
    // The frames under the box run on what the load left, with an own character. The box takes
    // the input; the world takes none meanwhile.
    m_world->CreatePlayer();
    m_host.ShowMsgBox(m_world->LoadError(), kLoadErrorTitle, kBoxWidth, kBoxHeight);
    // The mode may not be the manager's current one yet: its loop is stopped here.
    ReturnToLogin();
    StopLoop();
}

void CGameMode::ReturnToLogin(std::string_view worldName)
{
    g_startup.loginFirstSubState = kLoginWindowSubState;
    m_modeMgr.Switch(CModeMgr::kLoginMode, worldName);
}

// The sound manager keeps the name as the map's music even while music is off, so switching it
// on again plays this map's piece.
void CGameMode::StartMapMusic()
{
    if (g_SoundMgr) {
        g_SoundMgr->SetMapBgm(g_clientState.GetMusicFileName(m_worldName));
    }
}

void CGameMode::ResetWorldState()
{
    const std::uint32_t now = plat::Ms32();
    RemoveBalloonText();
    // Names, cells, marks and the items asked for belong to the map left behind (or to the cell
    // the character left): the server sends again what still holds.
    m_nameCards.Clear();
    actorCells.clear();
    reportedIds.clear();
    menuEntries.clear();
    m_partyMarks.clear();
    m_blinkMarks.clear();
    m_questMarks.clear();
    m_host.ResetMapWindows();
    // The windows that snapped together on the last map are gone; this map's register anew.
    g_snapMgr.Clear();
    m_host.MakeWindow(kBasicInfoWnd);
    m_host.SetShownById(kWhisperWnd, true);
    m_host.MakeWindow(kQuestDisplayWnd);
    if (m_worldName == kEventMap) {
        m_host.MakeWindow(kEventFrameWnd);
    }
    // The windows the player keeps open from map to map; their flags outlive the windows.
    const std::pair<int, int> keptOpen[] = { { kMemorialDungeonWnd, g_clientState.m_isMemorialDunWndOpen },
        { kSeekPartyWnd, g_clientState.m_isPartyBookingWndOpen },
        { kStoreSearchWnd, g_clientState.m_isStoreSearchWndOpen }, { kCameraInfoWnd, g_clientState.m_showCameraInfo } };
    for (const auto& [windowId, open] : keptOpen) {
        if (open != 0) {
            m_host.MakeWindow(windowId);
        }
    }
    if (!IsReplayPlayback()) {
        m_host.MakeWindow(kStartWnd);
    }

    m_running = true;
    g_ActorPickNode.Reset(0, 0, g_Renderer ? g_Renderer->Width() : 0, g_Renderer ? g_Renderer->Height() : 0);
    g_PathFinder.SetAttr(m_world ? m_world->Attr() : nullptr);
    // A guide across maps goes on into the map its route leads to; any other entry ends it.
    g_NavigationMgr.EnterMap();
    // The ground and the models darken while the own character is blind; the new map starts
    // clear, and the server's status word makes the character blind again if it still is.
    PlayerBlindFlag = 0;

    lastWalkRequestTime = 0;
    itemUsePending = 0;
    itemDropPending = 0;
    prevMouseX = g_mouse.GetX();
    prevMouseY = g_mouse.GetY();
    contactLock = 0;
    npcDialogOpen = 0;
    playerDead = 0;
    m_playerGaugeSerial = 0;
    questBalloon = 0;
    timedBalloon = 0;
    shortBalloon = 0;
    announceBalloon = 0;
    achieveBalloon = 0;
    hoverStateId = -1;
    // The balloons and the actors chosen by the mouse belong to the world left behind, also
    // after a move within the map: the reload dropped every actor.
    hoverBalloon = 0;
    targetBalloon = 0;
    skillAimCaption = 0;
    skillAimHint = 0;
    stateIconBalloon = 0;
    ClearMouseOverObject();
    balloonWidth = 0;
    balloonHeight = 0;
    targetChanged = 1;
    ClearDrag();
    menuTargetId = 0;
    pressedActorId = 0;
    targetActorId = 0;
    lockedTargetId = 0;
    walkOnHold = 1;
    blockRequestPending = 0;
    lastItemActionTime = now - kItemThrottleMs;
    lastUnequipTime = now - kItemThrottleMs;
    skillAimKind = 0;
    skillAimId = 0;
    illustPos = -1;
    shownAimSkillId = -1;
    nameBalloonPos = ReadNameBalloonPos(g_clientState.m_worldName);
    g_mouse.ResetButtons();
    contactLockTime = now;
    lastWindowTick = now;
    questBalloonTime = now;
    // The requests' gates start afresh on each map: nothing is pending, and the timed ones
    // count from the entry.
    statRaiseWait = 0;
    skillUpPending = 0;
    pendingCardIndex = 0;
    chatRoomJoinPending = 0;
    exchangeOfferPending = 0;
    exchangeOfferedCount = 0;
    chatRepeatCount = 0;
    lastChatText.clear();
    emotionPending = 0;
    lastEmotionTime = now;
    lastSkillShoutTime = now;
    chatRoomJoinTime = now;
    lastShopListRequestTime = now;
    // The item windows' quick moves start allowed on every map; each then waits for its answer.
    itemChanged = 1;
    m_statRaises.fill(0);
    if (g_SoundMgr && m_view) {
        g_SoundMgr->SetListenerDirection(static_cast<int>(m_view->Yaw()));
    }
    SendMsg(GMSG_TOGGLE_PLAYER_GAUGE);
    if (g_clientState.m_firstMapAfterLogin) {
        g_clientState.m_firstMapAfterLogin = false;
        g_GuildInfo.Clear();
        // The kept mileage belonged to the character played before this login; the server
        // sends the new character's own values.
        g_clientState.m_mileage = {};
        if (GetServiceType() == kKoreanService) {
            SendMsg(GMSG_RUN_CHAT_COMMAND, kFirstMapChatCommand);
            SendMsg(GMSG_REQ_1C0);
        }
        m_host.SendManagerMsg(kManagerMsgFirstMap);
        m_host.AddChatLine(GetMsgString(kMsgWelcome), kWelcomeColor);
        // Nothing retries the load within the login; the player must restart to try again.
        if (const auto& loaded = GameModeHooks().accountSettingsLoaded; loaded && !loaded()) {
            m_host.AddChatLine(GetMsgString(kMsgAccountSettingsNotLoaded), kAccountSettingsColor);
        }
    }
    // What the last map's shops and the character creation left: the creation defaults, the
    // NPC shop's lists and the own shop's preparation and goods.
    g_clientState.ResetCharSelectState();
    g_clientState.ClearShopItemLists();
    g_clientState.ClearMyShopMakeList();
    g_clientState.ClearMyShopList();
    if (!s_tipboxStepDone) {
        s_tipboxStepDone = true;
        if (!IsReplayPlayback() && g_setupSettings.showTipsAtStartup == 1) {
            m_host.MakeWindow(kTipboxWnd);
        }
    }
    SendIdOnly(kMapLoadedPacket);
    m_host.ClearHeldSends();
    g_clientState.SetKeyedValue(kMapLoadedKey, 1);
    SendClientTime(true);
    g_MapEnvironment.StartMapWeather(m_worldName);
    CEnvironmentAmbience ambience;
    // The map's ambience follows the effects switch that "/effect" and the settings window set.
    StartMapAmbience(m_worldName, g_clientState.m_isEffectOn, GetServiceType(), ambience);
    g_clientState.ForgetCompanions();
    if (IsReplayPlayback()) {
        m_host.MakeWindow(kReplayControlWnd);
        if (g_ReplayMgr->GetMode() == CReplayMgr::kPlayingSuspended) {
            m_host.SendWindowMsg(kReplayControlWnd, kWindowMsgReplayEnd);
            g_ReplayMgr->SetMode(CReplayMgr::kPlaying);
        }
    } else if (g_ReplayMgr && g_ReplayMgr->GetMode() == CReplayMgr::kRecordingSuspended) {
        g_ReplayMgr->SetMode(CReplayMgr::kRecording);
        m_host.MakeWindow(kReplayRecordWnd);
        m_host.MoveWindow(kReplayRecordWnd, g_ReplayMgr->GetRecordWindowX(), g_ReplayMgr->GetRecordWindowY());
        m_host.SendWindowMsg(kReplayRecordWnd, kWindowMsgRecordPlace);
    }
    RestoreMileageWindow();
    // The guild's agits are sent again for each map.
    g_GuildInfo.ClearAuxList();
    // Last, once the map's windows are made: the guide that went on shows where to go next.
    g_NavigationMgr.ShowGuideWindow();
}

int CGameMode::OnRun()
{
    RunFrames(1);
    FadeOut(false);
    return 1;
}

void CGameMode::OnExit()
{
    g_crashContext.SetGameModeRunning(false);
    EndReplayRecording();
    if (g_SoundMgr) {
        g_SoundMgr->StopAllEffects();
    }
    // A quit that ends the process right after its saves leaves the world (its objects, models
    // and ground, once its loader stopped) and the map's resources and textures to that end.
    const bool processEnds = g_app.quitRequested && g_app.quitEndsProcess;
    if (m_world && processEnds) {
        m_world->WaitForModelThread();
        s_worldLeftToProcessEnd = m_world.release();
    } else if (m_world) {
        m_world->Unload();
        m_world.reset();
    }
    g_MapEnvironment.SetWeatherEffects(nullptr);
    // The world's effects are gone with it; nothing asks for the effect host after this.
    if (EffectHost() == this) {
        SetEffectHost(nullptr);
    }
    if (m_view) {
        SaveCameraSlot();
        m_view->OnExit();
        m_view.reset();
    }
    if (ActorHost() == &m_actorHost) {
        SetActorHost(nullptr);
    }
    g_ActorPickNode.Reset(0, 0, 0, 0);
    if (!processEnds) {
        CResMgr& resources = InstanceCResMgr();
        resources.UnloadType("rsm");
        resources.UnloadType("rsw");
        resources.UnloadType("gat");
        resources.UnloadIdle();
        g_TexMgr.UnloadIdle();
        if (g_Renderer) {
            g_Renderer->FlushSpriteCache();
            g_Renderer->ResetLists();
        }
    }
    m_host.SaveShortcutBar();
    WriteNameBalloonPos();
    // The chat log needs no closing: each line is appended and its file closed at once.
    g_clientState.SaveMiniPartyInfo();
    if (GetGameModeView() == this) {
        SetGameModeView(nullptr);
    }
}

void CGameMode::SaveCameraSlot()
{
    // Read while the camera still exists; the next map of the same kind starts from here.
    const bool second = cameraSlot != 0;
    (second ? g_outdoorViewDistance : g_indoorViewDistance) = m_view->Distance();
    (second ? g_outdoorViewLatitude : g_indoorViewLatitude) = m_view->Pitch();
}

float CGameMode::CameraDistance() const
{
    return m_view ? m_view->Distance() : 0.0f;
}

float CGameMode::MinCameraDistance() const
{
    return g_minViewDistance;
}

bool CGameMode::SpiritMarbleShown() const
{
    return g_clientState.m_cmdMable != 0;
}
