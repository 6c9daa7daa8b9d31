#include "app/gamemodesetup.h"

#include "actor/actorpacketsender.h"
#include "actor/gameactor.h"
#include "actor/pc.h"
#include "actor/player.h"
#include "actor/qeneffectbase.h"
#include "appmode/modemgr.h"
#include "gamedata/guildhooks.h"
#include "mode/actorfactory.h"
#include "mode/actorstephooks.h"
#include "mode/gamemode.h"
#include "mode/gamemodewindows.h"
#include "net/network.h"
#include "net/qenconnection.h"
#include "ui/uiwindowmgr.h"
#include "world/cooltimermgr.h"
#include "world/worldobjectfactory.h"

#include <memory>

namespace {

std::unique_ptr<CGameModeWindows> g_gameModeHost;

std::unique_ptr<CMode> MakeGameMode()
{
    return std::make_unique<CGameMode>(*g_gameModeHost, g_modeMgr);
}

} // namespace

void InstallGameMode(UIWindowMgr& windows)
{
    g_gameModeHost = std::make_unique<CGameModeWindows>(windows, InstanceCQenConnection());
    g_modeMgr.SetFactory(CModeMgr::kGameMode, &MakeGameMode);
    SWindowMgrHooks hooks = windows.Hooks();
    hooks.flushCooltimeGauges = [] {
        if (g_CooltimerMgr) {
            g_CooltimerMgr->FlushWindowGauges();
        }
    };
    windows.SetHooks(std::move(hooks));

    SActorStepHooks steps;
    steps.launchEffect = [](CGameActor& actor, int effectId) -> CGameObject* { return actor.LaunchEffect(effectId); };
    steps.updateJobState = [](CGameActor& actor) { actor.UpdateJobState(); };
    steps.isPcJob = &CGameActor::IsPcJob;
    steps.setAction = [](CGameActor& actor, int action, int flag) { actor.SetAction(action, flag); };
    steps.restartOwnStatusEffects = [](CGameActor& player) { player.StartStatusEffects(); };
    SetActorStepHooks(std::move(steps));

    // Player characters: the appearance packets make the others, the world the own one.
    SActorFactory actors = ActorFactory();
    actors.createPc = [] { return std::make_unique<CPc>(); };
    actors.createNpc = &CGameMode::MakeNpcActor;
    SetActorFactory(std::move(actors));
    SWorldObjectFactory objects = WorldObjectFactory();
    objects.createPlayer = [] { return std::make_unique<CPlayer>(); };
    SetWorldObjectFactory(std::move(objects));
    SetActorPacketSender([](std::span<const std::uint8_t> packet) { InstanceCQenConnection().Send(packet); });
    SGuildHooks guild = GuildHooks();
    guild.notifyEmblemWnds = [](int guildId) {
        if (auto* mode = dynamic_cast<CGameMode*>(g_modeMgr.GetMode(CModeMgr::kGameMode))) {
            mode->NotifyEmblemWindows(guildId);
        }
    };
    SetGuildHooks(guild);
}

void UninstallGameMode()
{
    SActorFactory actors = ActorFactory();
    actors.createPc = nullptr;
    actors.createNpc = nullptr;
    SetActorFactory(std::move(actors));
    SWorldObjectFactory objects = WorldObjectFactory();
    objects.createPlayer = nullptr;
    SetWorldObjectFactory(std::move(objects));
    SetActorPacketSender(nullptr);
    SGuildHooks guild = GuildHooks();
    guild.notifyEmblemWnds = nullptr;
    SetGuildHooks(guild);
    SetActorStepHooks({});
    if (g_WindowMgr) {
        SWindowMgrHooks hooks = g_WindowMgr->Hooks();
        hooks.flushCooltimeGauges = nullptr;
        g_WindowMgr->SetHooks(std::move(hooks));
    }
    g_modeMgr.SetFactory(CModeMgr::kGameMode, nullptr);
    g_gameModeHost.reset();
}
