/*
 * Lets the renderer, character layers, windows, navigation and guild code ask about the running
 * scene through hook tables. Answers about the world or the camera look up the current game mode
 * at the time of the call, so no pointer to either is kept and a missing mode gives a negative or
 * fallback answer. Tables filled wholly here are replaced as a whole; those shared with other
 * owners are copied, changed and stored back. InstallGameSceneHooks and UninstallGameSceneHooks
 * must name the same members.
 */
#include "app/gamescenehooks.h"

#include "3dlib/charlayerhooks.h"
#include "3dlib/matrix.h"
#include "3dlib/renderer.h"
#include "3dlib/screenoverlays.h"
#include "actor/gameactor.h"
#include "actor/renderobject.h"
#include "app/gamemodesetup.h"
#include "appbase/clientinfo.h"
#include "appmode/resactsprite.h"
#include "gamedata/claninfomgr.h"
#include "gamedata/guildhooks.h"
#include "mode/game/gamemode.h"
#include "resource/3dattr.h"
#include "state/clientstate.h"
#include "state/viewsettings.h"
#include "ui/controls/gamesceneview.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiwindow.h"
#include "world/gameobject.h"
#include "world/navigationhooks.h"
#include "world/view.h"
#include "world/world.h"

namespace {

// Null both without a game mode and while the mode has no world, so callers need one check for the
// two cases.
CWorld* SceneWorld()
{
    CGameMode* mode = CurrentGameMode();
    return mode ? mode->World() : nullptr;
}

// The camera of the game mode's view; null without a game mode or a view.
const CView* SceneView()
{
    const CGameMode* mode = CurrentGameMode();
    return mode ? mode->View() : nullptr;
}

// Where an actor of the world stands on the screen; false without one. Asked once a frame by each
// window over an actor, so by the kind query, not a dynamic_cast.
bool ActorScreen(CGameObject* object, int& x, int& y, float& scale)
{
    // On failure the three outputs keep the caller's values, so they mean something only after a
    // true result.
    const CRenderObject* actor = AsGameActor(object);
    if (!actor) {
        return false;
    }
    x = actor->m_screenX;
    y = actor->m_screenY;
    scale = actor->m_screenScale;
    return true;
}

SCharLayerHooks CharLayerAnswers()
{
    SCharLayerHooks hooks;
    hooks.groundHeight = [](float x, float z, float& height) {
        const CWorld* world = SceneWorld();
        // The height comes from the map's attribute data, so a world without it answers false and
        // leaves the output untouched.
        if (!world || !world->Attr()) {
            return false;
        }
        height = world->Attr()->GetHeight(x, z);
        return true;
    };
    hooks.viewMatrix = [](CMatrix& out) {
        const CView* view = SceneView();
        if (!view) {
            return false;
        }
        out = view->ViewMatrix();
        return true;
    };
    hooks.viewLatitude = [](float& degrees) {
        const CView* view = SceneView();
        if (!view) {
            return false;
        }
        degrees = view->Pitch();
        return true;
    };
    // Before the game mode has a camera, the distance its sprite sizes are made for.
    hooks.cameraDistance = [] {
        const CView* view = SceneView();
        return view ? view->Distance() : 300.0f;
    };
    return hooks;
}

SGameSceneView GameSceneAnswers()
{
    SGameSceneView scene;
    scene.cameraInfo = [](float& distance, float& rotation, float& latitude) {
        return ReadCameraInfo(CurrentGameMode(), distance, rotation, latitude);
    };
    scene.actorScreen = [](int aid, int& x, int& y, float& scale) {
        const CWorld* world = SceneWorld();
        return world && ActorScreen(world->GetAnyActorByAID(static_cast<std::uint32_t>(aid)), x, y, scale);
    };
    // Unlike actorScreen, this lookup does not turn the own account id into the own player; it
    // finds only actors listed in the world.
    scene.listedActorScreen = [](int aid, int& x, int& y, float& scale) {
        const CWorld* world = SceneWorld();
        return world && ActorScreen(world->GetGameActorByAID(static_cast<std::uint32_t>(aid)), x, y, scale);
    };
    return scene;
}

void SetNavigationAnswers(SNavigationHooks& hooks)
{
    hooks.gameWorld = []() -> SNaviWorldView {
        CWorld* world = SceneWorld();
        // Without a world the caller gets an empty view rather than a failure, so it has to check
        // the members.
        return world ? SNaviWorldView { world->Ground(), world->Attr() } : SNaviWorldView {};
    };
    hooks.playerCell = [](std::int32_t& x, std::int32_t& y) {
        const CGameMode* mode = CurrentGameMode();
        const CWorld* world = SceneWorld();
        if (!world || !world->Player()) {
            return false;
        }
        const std::array<float, 3> at = world->Player()->Position();
        // The mode needs no check of its own: SceneWorld gets the world through the same current
        // mode, so a world implies a mode. Elements 0 and 2 are the ground-plane coordinates;
        // element 1, the height, plays no part in the cell.
        mode->WorldToCell(at[0], at[2], x, y);
        return true;
    };
}

void SetGuildAnswers(SGuildHooks& hooks)
{
    hooks.setActorGuildIdByCharId = [](int charId, int guildId) {
        const CWorld* world = SceneWorld();
        if (CGameActor* actor = world ? AsGameActor(world->GetActorByCharId(static_cast<std::uint32_t>(charId))) : nullptr) {
            actor->SetGuildId(guildId);
        }
    };
    hooks.clearOwnActorGuildId = [] {
        const CWorld* world = SceneWorld();
        if (CGameActor* player = world ? AsGameActor(world->Player()) : nullptr) {
            // Guild id 0 stands for no guild.
            player->SetGuildId(0);
        }
    };
}

void SetWindowAnswers(SWindowMgrHooks& hooks)
{
    hooks.isOutdoorMap = [] {
        const CGameMode* mode = CurrentGameMode();
        // Without a game mode the answer is false, the same as on an indoor map.
        return mode && !g_clientState.IsIndoorMap(mode->WorldName());
    };
    hooks.clearWorldRecordList = [] {
        if (CWorld* world = SceneWorld()) {
            world->ClearRecordList();
        }
    };
    // The second argument is ignored: whatever it holds, the companion in the slot is told to
    // wait.
    hooks.commandCompanion = [](int slot, int) {
        if (CGameMode* mode = CurrentGameMode()) {
            mode->CommandCompanionToWait(slot);
        }
    };
    hooks.isInClan = [] { return g_ClanInfoMgr && g_ClanInfoMgr->m_inClan; };
    hooks.isModeBalloonWindow = [](const UIWindow* window) {
        const CGameMode* mode = CurrentGameMode();
        // The balloon is recognised by the window's serial, not by its address; a null window is
        // never one.
        return mode && window && mode->IsOwnTextBalloon(window->GetSerial());
    };
}

SScreenOverlayHooks ScreenOverlayAnswers()
{
    SScreenOverlayHooks hooks;
    hooks.serviceType = &GetServiceType;
    hooks.scoreBoardMap = [] { return g_clientState.GetWorldFlagB(); };
    hooks.effectsOn = [] { return g_clientState.m_isEffectOn != 0; };
    hooks.drawTextureRect = [](const SRect& rect, float rhw, std::uint32_t argb, CTexture* texture) {
        if (CGameMode* mode = CurrentGameMode()) {
            mode->DrawTextureRect(
                { rect.left, rect.top, rect.right, rect.bottom }, 0, rhw, argb, texture, 0.0f, 0.0f, 1.0f, 1.0f);
        }
    };
    hooks.drawRankDigit = [](int x, int y, int digit) {
        CGameMode* mode = CurrentGameMode();
        // The font is asked for only when a mode exists, so the check on the font below also
        // covers the mode.
        IActSprite* font = mode ? RankFontActSprite() : nullptr;
        if (font) {
            mode->DrawActSprite(float(x), float(y), *font, digit, 0, 1.0f, 0, 0xFFFFFFFFu, 0x201);
        }
    };
    return hooks;
}

// The ground and the models draw their lightmaps while the "/lightmap" switch is on.
bool LightmapOptionOn()
{
    return g_cmdLightmap != 0;
}

} // namespace

bool ReadCameraInfo(const CGameMode* mode, float& distance, float& rotation, float& latitude)
{
    const CWorld* world = mode ? mode->World() : nullptr;
    const CView* view = mode ? mode->View() : nullptr;
    // All three are required before anything is written, so the caller gets either the full set of
    // distance, rotation and latitude or none of it.
    if (!world || !world->Player() || !view) {
        return false;
    }
    distance = view->Distance();
    rotation = view->Yaw();
    latitude = view->Pitch();
    return true;
}

void InstallGameSceneHooks()
{
    CRenderer::SetLightmapOptionHook(&LightmapOptionOn);
    SetCharLayerHooks(CharLayerAnswers());
    SetGameSceneView(GameSceneAnswers());
    // The table is read first because a fresh one would drop members set elsewhere. The same holds
    // for the guild hooks, where InstallGameMode sets notifyEmblemWnds, and for the window hooks,
    // where it sets flushCooltimeGauges.
    SNavigationHooks navigation = NavigationHooks();
    SetNavigationAnswers(navigation);
    SetNavigationHooks(std::move(navigation));
    SGuildHooks guild = GuildHooks();
    SetGuildAnswers(guild);
    SetGuildHooks(guild);
    // Without a window manager these answers are skipped and not retried, so it must exist before
    // this call.
    if (g_WindowMgr) {
        SWindowMgrHooks windows = g_WindowMgr->Hooks();
        SetWindowAnswers(windows);
        g_WindowMgr->SetHooks(std::move(windows));
    }
    g_ScreenOverlays.SetHooks(ScreenOverlayAnswers());
}

void UninstallGameSceneHooks()
{
    // Steps run in the reverse order of the installation. An empty table is enough here because
    // the installation wrote the whole table.
    g_ScreenOverlays.SetHooks({});
    if (g_WindowMgr) {
        SWindowMgrHooks windows = g_WindowMgr->Hooks();
        // Only the members that SetWindowAnswers fills are cleared, so the rest of the table stays
        // in force. A member added there needs its line here too.
        windows.isOutdoorMap = nullptr;
        windows.clearWorldRecordList = nullptr;
        windows.commandCompanion = nullptr;
        windows.isInClan = nullptr;
        windows.isModeBalloonWindow = nullptr;
        g_WindowMgr->SetHooks(std::move(windows));
    }
    SGuildHooks guild = GuildHooks();
    guild.setActorGuildIdByCharId = nullptr;
    guild.clearOwnActorGuildId = nullptr;
    SetGuildHooks(guild);
    SNavigationHooks navigation = NavigationHooks();
    navigation.gameWorld = nullptr;
    navigation.playerCell = nullptr;
    SetNavigationHooks(std::move(navigation));
    SetGameSceneView({});
    SetCharLayerHooks({});
    CRenderer::SetLightmapOptionHook(nullptr);
}
