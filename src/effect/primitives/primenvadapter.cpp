/*
 * Answers the primitives' questions by asking the game mode's hosts, the world and the client
 * state anew on each call, so none of their pointers is kept between calls. Actor questions end in
 * Snapshot, which copies plain values out, so an answer stays usable after the actor is gone.
 * Where a host, world, ground or gauge manager is needed and absent, the call gives a neutral
 * value or does nothing. The account id, party and display options come straight from the client
 * state and need no game mode.
 */
#include "effect/primitives/primenvadapter.h"

#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/gameactor.h"
#include "actor/qeneffectbase.h"
#include "appmode/modemsg.h"
#include "effect/effecthost.h"
#include "effect/effectsound.h"
#include "state/clientstate.h"
#include "state/ownstatuslist.h"
#include "world/3dground.h"
#include "world/cooltimermgr.h"
#include "world/playerblindflag.h"
#include "world/view.h"
#include "world/world.h"

namespace {
std::optional<SPrimActorView> Snapshot(const CGameObject* object)
{
    // The cast below does not check the type itself, so null and objects that are no game actor
    // must be turned away first.
    if (!object || !object->IsGameActor()) {
        return std::nullopt;
    }
    const auto& actor = static_cast<const CGameActor&>(*object);
    SPrimActorView view;
    view.aid = actor.ServerId();
    view.pos = actor.m_pos;
    view.facingDegrees = actor.m_dirAngle;
    view.stateByte = std::uint8_t(actor.m_bodyState);
    view.visible = actor.m_visible;
    view.bodyVisible = actor.m_bodyVisible;
    view.spriteBody = actor.HasSpriteBody();
    view.option = std::uint32_t(actor.m_option);
    view.mountHeight = actor.GetMountHeightOffset();
    return view;
}
}

bool CPrimEnvAdapter::CameraAngles(float& yaw, float& pitch) const
{
    const CView* view = ActorHost() ? ActorHost()->View() : nullptr;
    // Both outputs are written even without a camera, so a caller that ignores the result reads 0
    // and not an old angle.
    yaw = view ? view->Yaw() : 0;
    pitch = view ? view->Pitch() : 0;
    return view != nullptr;
}

std::optional<SPrimActorView> CPrimEnvAdapter::ViewOfActor(std::uint32_t aid) const
{
    const CWorld* world = HostWorld();
    return world ? Snapshot(world->GetAnyActorByAID(aid)) : std::nullopt;
}

std::optional<SPrimActorView> CPrimEnvAdapter::ViewOfOtherActor(std::uint32_t aid) const
{
    const CWorld* world = HostWorld();
    return world ? Snapshot(world->GetGameActorByAID(aid)) : std::nullopt;
}

std::optional<SPrimActorView> CPrimEnvAdapter::ViewOf(const CGameObject* object) const
{
    return Snapshot(object);
}

std::optional<SPrimActorView> CPrimEnvAdapter::PlayerView() const
{
    // Found by account id, so the answer is empty until the world has an actor under that id;
    // LaunchEffectOnPlayer asks the world for its player instead.
    return ViewOfActor(OwnAccountId());
}

float CPrimEnvAdapter::GroundHeight(float x, float z) const
{
    return ActorGroundHeight(x, z, 0);
}

bool CPrimEnvAdapter::IsPartyRuleMap() const
{
    const CWorld* world = HostWorld();
    return world && (world->m_mapFlagA != 0 || world->m_mapFlagB != 0);
}

std::string CPrimEnvAdapter::MapName() const
{
    const IEffectHost* host = EffectHost();
    return host ? host->MapFileName() : std::string();
}

std::uint32_t CPrimEnvAdapter::OwnAccountId() const
{
    return std::uint32_t(g_clientState.m_accountId);
}

bool CPrimEnvAdapter::IsOnlinePartyMember(std::uint32_t aid) const
{
    return g_clientState.IsPartyMember(int(aid), true);
}

bool CPrimEnvAdapter::EffectsShown() const
{
    return g_clientState.m_isEffectOn != 0;
}

bool CPrimEnvAdapter::SimplifiedEffects() const
{
    return g_clientState.m_mapSession.alternateEffect != 0;
}

bool CPrimEnvAdapter::LaunchEffectOnActor(
    std::uint32_t aid, int effectId, const SEffectTargetRecord& target, const std::array<float, 3>* param)
{
    CWorld* world = HostWorld();
    CGameObject* object = world ? world->GetAnyActorByAID(aid) : nullptr;
    if (!object || !object->IsGameActor()) {
        return false;
    }
    CQenEffectBase* effect = static_cast<CGameActor*>(object)->LaunchEffect(effectId);
    if (!effect) {
        return false;
    }
    // The message carries pointers to these local copies, so the caller's const data stays
    // untouched. They end with this function, so the receiver has to copy whatever it wants to
    // keep.
    auto record = target;
    auto triple = param ? *param : std::array<float, 3> {};
    // A missing triple is sent as 0 and not as the zero-filled copy, so the receiver can tell
    // "none" from a triple of zeros.
    effect->SendMsg(nullptr, AMSG_EFFECT_START, ToArg(&record), param ? ToArg(triple.data()) : 0, 0, 0);
    return true;
}

// The statuses, the gauges and the sounds belong to the game mode: without one there are none.
std::optional<SPrimStatus> CPrimEnvAdapter::OwnStatus(std::uint32_t statusId) const
{
    // The status list is a global that can be read without a game mode, so this test is what makes
    // the answer empty then.
    if (!ActorHost()) {
        return std::nullopt;
    }
    for (const SOwnStatusEntry& entry : g_ownStatusList.Entries()) {
        if (entry.id == statusId) {
            // The clock is read once, so the remaining time and the nowMs handed back belong to
            // the same moment.
            const std::uint32_t now = CCooltimerMgr::Now();
            return SPrimStatus { entry.IsLasting(), entry.RemainingMs(now), now };
        }
    }
    return std::nullopt;
}

void CPrimEnvAdapter::PlaceStatusGauge(std::uint32_t statusId, int x, int y)
{
    CCooltimer* gauge = ActorHost() && g_CooltimerMgr ? g_CooltimerMgr->FindCooltimer(int(statusId)) : nullptr;
    if (!gauge) {
        return;
    }
    // The screen position travels in the gauge itself, as the call below passes just zeros and the
    // icon's size; it must be stored before that call.
    gauge->placeX = x;
    gauge->placeY = y;
    // The icon is 16 pixels square; the gauge covers it from its top-left corner.
    g_CooltimerMgr->RenderGauge(0, 0, 16, 16, *gauge, 0, 0, 0);
}

void CPrimEnvAdapter::FlushStatusGauges(bool discard)
{
    // Asks for the manager but not for a host, so queued gauges can still be discarded when there
    // is no game mode.
    if (!g_CooltimerMgr) {
        return;
    }
    if (discard) {
        g_CooltimerMgr->ClearWorldGauges();
    } else {
        g_CooltimerMgr->FlushWorldGauges();
    }
}

bool CPrimEnvAdapter::IsPlayerBlind() const
{
    return PlayerBlindFlag != 0;
}

void CPrimEnvAdapter::PlayWave(const SWaveRequest& request)
{
    if (ActorHost()) {
        EffectPlayWave(request);
    }
}

void CPrimEnvAdapter::ShakeCamera()
{
    if (IActorHost* host = ActorHost()) {
        host->SendMsg(GMSG_VIEW_SHAKE, 0, 0, 0);
    }
}

CQenEffectBase* CPrimEnvAdapter::LaunchEffectOnPlayer(int effectId)
{
    const CWorld* world = HostWorld();
    CGameObject* player = world ? world->Player() : nullptr;
    if (!player || !player->IsGameActor()) {
        return nullptr;
    }
    return static_cast<CGameActor*>(player)->LaunchEffect(effectId);
}

void CPrimEnvAdapter::DrawGroundCellDecal(const CMatrix& view, const SGroundCellDecal& decal)
{
    const IActorHost* host = ActorHost();
    CWorld* world = host ? host->World() : nullptr;
    C3dGround* ground = world ? world->Ground() : nullptr;
    // The ground was reached through the host, so this one test also covers the host call below.
    if (!ground) {
        return;
    }
    std::int32_t cellX = 0;
    std::int32_t cellY = 0;
    // The offset counts whole cells from the cell under the point: a point in cell (10, 20) with
    // offset (-1, 2) draws on cell (9, 22).
    host->WorldToCell(decal.x, decal.z, cellX, cellY);
    ground->DrawTextureOnCell(
        view, cellX + decal.cellOffset[0], cellY + decal.cellOffset[1], decal.argb, decal.texture, decal.uv.data());
}
