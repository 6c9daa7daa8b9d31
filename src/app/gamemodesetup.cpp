#include "app/gamemodesetup.h"

#include "app/browsersetup.h"

#include "3dlib/screenoverlays.h"
#include "actor/3dgrannygameactor.h"
#include "actor/actorclassfactory.h"
#include "actor/actoreffecthooks.h"
#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "actor/actorpacketsender.h"
#include "actor/actorrecords.h"
#include "actor/actorskilltables.h"
#include "actor/actorviewof.h"
#include "actor/arroweffect.h"
#include "actor/corpse.h"
#include "actor/effectmaker.h"
#include "actor/gameactor.h"
#include "actor/graffiskill.h"
#include "actor/grannycorpse3d.h"
#include "actor/groundscope.h"
#include "actor/mandraattackeffect.h"
#include "actor/msgeffect.h"
#include "actor/pc.h"
#include "actor/player.h"
#include "actor/qeneffectbase.h"
#include "actor/skill.h"
#include "actor/soundmaker.h"
#include "app/effectmgrsetup.h"
#include "app/gamescenehooks.h"
#include "app/signboardsetup.h"
#include "appmode/modemgr.h"
#include "contents/accountlinkeduserdatamgr.h"
#include "effect/primitives/primenvadapter.h"
#include "effect/scripted/scriptedeffecthooks.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/guildhooks.h"
#include "gamedata/skillinfo.h"
#include "mode/game/actoreffectsteps.h"
#include "mode/game/actorfactory.h"
#include "mode/game/actorstephooks.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehooks.h"
#include "mode/game/gamemodewindows.h"
#include "mode/game/gameskillfxlink.h"
#include "mode/game/partybookinglistdata.h"
#include "net/network.h"
#include "net/qenconnection.h"
#include "resource/worldfile.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "state/ownstatuslist.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/items/uimerchantitemshopwnd.h"
#include "windows/social/uinormalmb.h"
#include "world/cooltimermgr.h"
#include "world/world.h"
#include "world/worldobjectfactory.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

std::unique_ptr<CGameModeWindows> g_gameModeHost;
// The primitives' view of the game mode; it answers "none" while no game mode runs.
CPrimEnvAdapter g_primEnvAdapter;
// The booking answers' data over the client state's booking list.
std::unique_ptr<CPartyBookingListData> g_partyBookingData;

std::unique_ptr<CMode> MakeGameMode()
{
    return std::make_unique<CGameMode>(*g_gameModeHost, g_modeMgr);
}

// The skill presentation's effects over whichever game mode runs.
CGameSkillFxLink g_skillFxLink { &CurrentGameMode };

CWorld* CurrentWorld()
{
    CGameMode* mode = CurrentGameMode();
    return mode ? mode->World() : nullptr;
}

bool CurrentWorldFlag(int property)
{
    const CWorld* world = CurrentWorld();
    return world && world->MapPropertyFlag(property);
}

std::optional<SActorView> FindWorldActor(int aid)
{
    const CWorld* world = CurrentWorld();
    const CGameObject* actor = world ? world->GetGameActorByAID(static_cast<std::uint32_t>(aid)) : nullptr;
    return actor ? std::optional(ActorViewOf(*actor)) : std::nullopt;
}

std::string GameModeActorName(int aid)
{
    CGameMode* mode = CurrentGameMode();
    return mode ? mode->GetActorName(static_cast<std::uint32_t>(aid)) : std::string();
}

// The game actor of an account id in the game mode's world; null without one.
CGameActor* WorldGameActor(int aid)
{
    CWorld* world = CurrentWorld();
    return world ? AsGameActor(world->GetGameActorByAID(static_cast<std::uint32_t>(aid))) : nullptr;
}

// Like WorldGameActor, but the own account id names the own player.
CGameActor* WorldAnyActor(int aid)
{
    CWorld* world = CurrentWorld();
    return world ? AsGameActor(world->GetAnyActorByAID(static_cast<std::uint32_t>(aid))) : nullptr;
}

bool GameModeRuns()
{
    return CurrentGameMode() != nullptr;
}

// The guild id of the own player's actor in the game mode's world; none before it exists.
std::optional<int> OwnPlayerGuildId()
{
    CWorld* world = CurrentWorld();
    const CGameActor* player = world ? AsGameActor(world->Player()) : nullptr;
    return player ? std::optional(player->GetGuildId()) : std::nullopt;
}

// The party marker's view of the game mode's actors.
void SetPartyMarkerHooks(SClientStateHooks& state)
{
    state.worldHasActors = [] {
        const CWorld* world = CurrentWorld();
        return world && !world->Actors().empty();
    };
    // The marker ends on the own player too, who is a member of the own party.
    state.anyActorHasEffect = [](int aid, int effectId) {
        CGameActor* actor = WorldAnyActor(aid);
        return actor && IsEffectRunning(*actor, effectId);
    };
    state.gameActorEffect = [](int aid, int effectId) {
        CGameActor* actor = WorldGameActor(aid);
        return actor ? int(IsEffectRunning(*actor, effectId)) : -1;
    };
    state.sendActorMsg = [](int aid, int message, int value1, int value2, int value3) {
        if (CGameActor* actor = WorldAnyActor(aid)) {
            actor->SendMsg(nullptr, message, value1, value2, value3, 0);
        }
    };
    state.launchActorEffect = [](int aid, int effectId) {
        if (CGameActor* actor = WorldGameActor(aid)) {
            LaunchActorEffect(*actor, effectId);
        }
    };
}

// The own player of the world whose actors the game mode hosts (set while a map is entered);
// null without one. Its effects live in that world, whichever mode object entered it.
CPlayer* OwnPlayer()
{
    CWorld* world = HostWorld();
    return world ? dynamic_cast<CPlayer*>(world->Player()) : nullptr;
}

} // namespace

CGameMode* CurrentGameMode()
{
    return dynamic_cast<CGameMode*>(g_modeMgr.GetMode(CModeMgr::kGameMode));
}

void InstallGameMode(UIWindowMgr& windows)
{
    g_gameModeHost = std::make_unique<CGameModeWindows>(windows, InstanceCQenConnection());
    g_modeMgr.SetFactory(CModeMgr::kGameMode, &MakeGameMode);
    SetPrimEnv(&g_primEnvAdapter);
    SActorEffectHooks effects = ActorEffectHooks();
    SetScriptedEffectHooks(effects);
    SetActorEffectHooks(std::move(effects));
    SWindowMgrHooks hooks = windows.Hooks();
    hooks.flushCooltimeGauges = [] {
        if (g_CooltimerMgr) {
            g_CooltimerMgr->FlushWindowGauges();
        }
    };
    // Hiding the windows ends the own status icons (effect 164); showing them launches it anew.
    hooks.playerEffect = [](int effectId, bool launch) {
        CPlayer* player = OwnPlayer();
        if (!player) {
            return;
        }
        if (launch) {
            player->LaunchEffect164();
        } else {
            player->SendMsg(player, AMSG_EFFECT_STOP, effectId, 0, 0, 0);
        }
    };
    windows.SetHooks(std::move(hooks));

    SActorStepHooks steps;
    steps.launchEffect = [](CGameActor& actor, int effectId) -> CGameObject* { return actor.LaunchEffect(effectId); };
    steps.updateJobState = [](CGameActor& actor) { actor.UpdateJobState(); };
    steps.isPcJob = &CGameActor::IsPcJob;
    steps.setAction = [](CGameActor& actor, int action, int flag) { actor.SetAction(action, flag); };
    // The map's type starts the own statuses' effects again, whether or not they were started
    // since the flag was cleared: a move within the map makes an own character that skipped
    // them.
    steps.restartOwnStatusEffects = [](CGameActor& player) {
        if (auto* own = dynamic_cast<CPlayer*>(&player)) {
            own->RunStatusEffects();
        }
    };
    // An act index is an action of the act file: the motion starts from its frame 0 at the
    // act's frame delay times the speed factor.
    steps.playActIndex = [](CGameActor& actor, int actIndex, int mode, int playModeFlag) {
        actor.SetMotionDelay(actIndex, mode, playModeFlag);
    };
    // Only a player character keeps a conduct value (and its mark); others ignore it.
    steps.setConduct = [](CGameActor& actor, int conduct) { actor.SetStandingValue(conduct); };
    // Only the non-player actors take a job and sex and load its body.
    steps.setJobAndSex = [](CGameActor& actor, int job, int sex) { actor.SetBasicLook(job, sex, 0); };
    // The motion speed is the frame delay in motion ticks; 0 or less leaves it.
    steps.setMotionSpeed = [](CGameActor& actor, float factor) { actor.SetFrameDelay(factor); };
    steps.setDelayEnd = [](CGameActor& actor, std::uint32_t nowMs, std::uint32_t delayMs) {
        actor.m_delayEnd = nowMs + delayMs;
    };
    SetActorStepHooks(std::move(steps));
    SActorSkillTables skillTables = ActorSkillTables();
    skillTables.showsCasterEffect = &ShowsSkillUseEffect;
    skillTables.actorValue = [](std::int32_t actorId) { return g_clientState.FindPairValue(actorId); };
    SetActorSkillTables(std::move(skillTables));
    InstallGameSceneHooks();

    // Player characters: the appearance packets make the others, the world the own one.
    SActorFactory actors = ActorFactory();
    actors.createPc = [] { return std::make_unique<CPc>(); };
    actors.createNpc = &CGameMode::MakeNpcActor;
    SetActorFactory(std::move(actors));
    SetSkillUnitFactory({ [] { return std::make_unique<CSkill>(); }, [] { return std::make_unique<CGraffiSkill>(); } });
    SActorClassFactory classes = ActorClassFactory();
    classes.newMsgEffect = [] { return std::make_unique<CMsgEffect>(); };
    classes.newArrowEffect = [] { return std::make_unique<CArrowEffect>(); };
    classes.newMandraAttackEffect = [] { return std::make_unique<CMandraAttackEffect>(); };
    classes.newCorpse = [] { return std::make_unique<CCorpse>(SCorpseRequest {}); };
    classes.newGrannyCorpse = [](const std::string& modelName, const std::array<float, 3>& position,
                                  float yaw) -> std::unique_ptr<CGameObject> {
        auto corpse = std::make_unique<CGrannyCorpse3d>(modelName);
        corpse->m_pos = position;
        corpse->m_yaw = yaw;
        return corpse;
    };
    classes.newGrannyActor
        = [](const std::string& modelName) { return std::make_unique<C3dGrannyGameActor>(modelName); };
    SetActorClassFactory(std::move(classes));
    SWorldObjectFactory objects = WorldObjectFactory();
    objects.createPlayer = [] { return std::make_unique<CPlayer>(); };
    objects.createEffectEmitter = [](const SWorldEffect& source) {
        auto maker = std::make_unique<CEffectMaker>();
        maker->SendMsg(nullptr, AMSG_EFFECT_START, ToArg(&source), 0, 0, 0);
        return maker;
    };
    objects.createSoundEmitter = [](const SWorldSound& source) {
        auto maker = std::make_unique<CSoundMaker>();
        maker->SendMsg(nullptr, AMSG_EFFECT_START, ToArg(&source), 0, 0, 0);
        return maker;
    };
    SetWorldObjectFactory(std::move(objects));
    SetActorPacketSender([](std::span<const std::uint8_t> packet) { InstanceCQenConnection().Send(packet); });
    SGuildHooks guild = GuildHooks();
    guild.notifyEmblemWnds = [](int guildId) {
        if (CGameMode* mode = CurrentGameMode()) {
            mode->NotifyEmblemWindows(guildId);
        }
    };
    SetGuildHooks(guild);
    SClientStateHooks state = ClientStateHooks();
    state.refreshGauges = [] {
        if (CGameMode* mode = CurrentGameMode()) {
            mode->RefreshOwnHpDisplays();
        }
    };
    state.worldFlag = &CurrentWorldFlag;
    // The map-name tables list world files, as the game mode names its maps.
    state.convertMapName = [](std::string_view mapName) { return std::string(mapName) + ".rsw"; };
    state.findActor = &FindWorldActor;
    state.actorName = &GameModeActorName;
    state.sendGameModeMsg = [](int message, int value1, int value2) {
        if (CGameMode* mode = CurrentGameMode()) {
            mode->SendMsg(message, value1, value2);
        }
    };
    state.skillFx = &g_skillFxLink;
    state.hasGameMode = &GameModeRuns;
    // The own character's screen-turning status parks the overlays' distortion with a count
    // in mode 2; while it is parked the sprites are drawn turned.
    state.specialServerMode = [] {
        return g_ScreenOverlays.DistortionCount() != 0
            && g_ScreenOverlays.DistortionMode() == CScreenOverlays::kSuspendedMode;
    };
    state.ownPlayerGuildId = &OwnPlayerGuildId;
    state.setStateIcon = [](int iconId, bool shown) {
        g_ownStatusList.SetIconShown(static_cast<std::uint32_t>(iconId), shown, CCooltimerMgr::Now());
    };
    state.refreshStatusPanel = [] {
        if (CGameMode* mode = CurrentGameMode()) {
            mode->NotifyOwnEffect(static_cast<std::uint32_t>(g_clientState.m_accountId));
        }
    };
    SetPartyMarkerHooks(state);
    SetClientStateHooks(state);
    SGameDataHooks data = GameDataHooks();
    data.isGameModeRunning = &GameModeRuns;
    SetGameDataHooks(data);
    SGameModeHooks modeHooks = GameModeHooks();
    modeHooks.confirm = &UINormalMB::ShowConfirmation;
    SetEffectModeHooks(modeHooks);
    // The handlers' number travels with the launcher unchanged.
    modeHooks.launchDummyEffect = [](const std::array<float, 3>& position, int effectId, int lifeMs) {
        if (IActorHost* host = ActorHost()) {
            host->LaunchDummyEffect(position, effectId, lifeMs, 0);
        }
    };
    modeHooks.launchArrowEffect = [](const std::array<float, 3>& from, const std::array<float, 3>& to, float speed) {
        if (CGameMode* mode = CurrentGameMode()) {
            mode->LaunchArrowEffect(from, to, speed);
        }
    };
    modeHooks.createGroundScope = []() -> std::unique_ptr<CGameObject> { return std::make_unique<CGroundScope>(); };
    modeHooks.rebuildOwnStatusIcons = [](CGameMode& mode) {
        mode.NotifyOwnEffect(static_cast<std::uint32_t>(g_clientState.m_accountId));
    };
    g_partyBookingData = std::make_unique<CPartyBookingListData>(g_clientState.m_partyBookingList);
    modeHooks.partyBooking = g_partyBookingData.get();
    modeHooks.navigateBrowser = &NavigateGameBrowser;
    modeHooks.toggleBrowserAddressBar = &ToggleGameBrowserAddressBar;
    modeHooks.attachSignBoards = &AttachGameModeSignBoards;
    modeHooks.openOtherShopOwner = []() -> std::uint32_t {
        const auto* shop = g_WindowMgr
            ? dynamic_cast<UIMerchantItemShopWnd*>(g_WindowMgr->GetWindow(UIMerchantItemShopWnd::kSellWindowId))
            : nullptr;
        return shop ? shop->GetOwnerId() : 0;
    };
    modeHooks.accountSettingsLoaded = [] { return !g_AccountLinkedUserDataMgr || g_AccountLinkedUserDataMgr->IsLoaded(); };
    SetGameModeHooks(std::move(modeHooks));
}

void UninstallGameMode()
{
    SetPrimEnv(nullptr);
    SActorEffectHooks effects = ActorEffectHooks();
    ClearScriptedEffectHooks(effects);
    SetActorEffectHooks(std::move(effects));
    SActorFactory actors = ActorFactory();
    actors.createPc = nullptr;
    actors.createNpc = nullptr;
    SetActorFactory(std::move(actors));
    SetSkillUnitFactory({});
    SetActorClassFactory({});
    SWorldObjectFactory objects = WorldObjectFactory();
    objects.createPlayer = nullptr;
    objects.createEffectEmitter = nullptr;
    objects.createSoundEmitter = nullptr;
    SetWorldObjectFactory(std::move(objects));
    SetActorPacketSender(nullptr);
    SGuildHooks guild = GuildHooks();
    guild.notifyEmblemWnds = nullptr;
    SetGuildHooks(guild);
    SClientStateHooks state = ClientStateHooks();
    state.refreshGauges = nullptr;
    state.worldFlag = nullptr;
    state.convertMapName = nullptr;
    state.findActor = nullptr;
    state.actorName = nullptr;
    state.sendGameModeMsg = nullptr;
    state.skillFx = nullptr;
    state.worldHasActors = nullptr;
    state.anyActorHasEffect = nullptr;
    state.gameActorEffect = nullptr;
    state.sendActorMsg = nullptr;
    state.launchActorEffect = nullptr;
    state.hasGameMode = nullptr;
    state.specialServerMode = nullptr;
    state.ownPlayerGuildId = nullptr;
    state.setStateIcon = nullptr;
    state.refreshStatusPanel = nullptr;
    SetClientStateHooks(state);
    SGameDataHooks data = GameDataHooks();
    data.isGameModeRunning = nullptr;
    SetGameDataHooks(data);
    SGameModeHooks modeHooks = GameModeHooks();
    modeHooks.confirm = nullptr;
    ClearEffectModeHooks(modeHooks);
    modeHooks.launchDummyEffect = nullptr;
    modeHooks.launchArrowEffect = nullptr;
    modeHooks.createGroundScope = nullptr;
    modeHooks.rebuildOwnStatusIcons = nullptr;
    modeHooks.partyBooking = nullptr;
    modeHooks.navigateBrowser = nullptr;
    modeHooks.toggleBrowserAddressBar = nullptr;
    modeHooks.attachSignBoards = nullptr;
    modeHooks.openOtherShopOwner = nullptr;
    modeHooks.accountSettingsLoaded = nullptr;
    SetGameModeHooks(std::move(modeHooks));
    g_partyBookingData.reset();
    SetActorStepHooks({});
    SActorSkillTables skillTables = ActorSkillTables();
    skillTables.showsCasterEffect = nullptr;
    skillTables.actorValue = nullptr;
    SetActorSkillTables(std::move(skillTables));
    UninstallGameSceneHooks();
    if (g_WindowMgr) {
        SWindowMgrHooks hooks = g_WindowMgr->Hooks();
        hooks.flushCooltimeGauges = nullptr;
        g_WindowMgr->SetHooks(std::move(hooks));
    }
    g_modeMgr.SetFactory(CModeMgr::kGameMode, nullptr);
    g_gameModeHost.reset();
}
