/*
 * Starts and stops an actor's effects through the table of effect hooks, testing each hook before
 * it is called. Hat effects and spheres fall back to LaunchEffect when the hooks cannot serve
 * them, and effects launched that way are ended by a stop message. A repeated request first ends
 * or looks for what is already running, so the same effect is not stacked. SetOwnedEffect only
 * finds the right actor and hands over to SetHatEffect.
 */
#include "actor/gameactor.h"

#include "actor/actoreffecthooks.h"
#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/qeneffectbase.h"

#include "gamedata/mainlua.h"
#include "state/clientstate.h"
#include "state/optionbits.h"
#include "world/world.h"

namespace {

constexpr int kHatEffectBase = 1658;
constexpr int kStarHatEffect = 254;
constexpr std::uint32_t kStarHatBit = 0x10;
constexpr int kPartyMarkEffect = 160;
constexpr int kRegistrySphere = 228;

// The head-gear effect of an effect id by the script; -1 when it is none, 0 when the script
// cannot answer.
int HatEffectOf(int effectId)
{
    int hat = 0;
    CLuaBridge* lua = MainLuaBridge();
    // The subtraction runs in 64 bits because an id near the lowest int would overflow in 32. Id
    // 1660 asks the script for 2.
    const std::int64_t arg = std::int64_t(effectId) - kHatEffectBase;
    if (!lua || arg < INT32_MIN || !lua->Call("GetHatEffectID", "d>d", int(arg), &hat)) {
        return 0;
    }
    return hat;
}

} // namespace

void CGameActor::SetHatEffect(int effectId, bool on)
{
    const SActorEffectHooks& hooks = ActorEffectHooks();
    const auto gid = std::uint32_t(m_gid);
    const int h = HatEffectOf(effectId);
    // An id that is no head gear is started or removed under its own number, and the star hat
    // handling below is passed over.
    if (h == -1) {
        if (on && hooks.createEffect) {
            hooks.createEffect(gid, effectId, m_pos, false);
        } else if (!on && hooks.removeEffectById) {
            hooks.removeEffectById(gid, effectId);
        }
        return;
    }
    // A running copy is ended for on and off alike, so switching on restarts the effect. The hooks
    // are asked first and the actor's own effects only if they do not know it.
    if (hooks.hasEffect && hooks.hasEffect(gid, h)) {
        if (hooks.removeEffectById) {
            hooks.removeEffectById(gid, h);
        }
    } else if (HasEffect(h)) {
        SendMsg(nullptr, AMSG_EFFECT_STOP, h, 0, 0, 0);
    }
    bool launch = on;
    // For this hat the flag word decides: the bit is written first and then read back, and the
    // effect is launched only if it is really set.
    if (h == kStarHatEffect && (IsOwnCharacter() || CClientState::IsPcJob(GetDisplayJob()))) {
        SetHatEffectBit(kStarHatBit, on);
        launch = (GetHatEffectWord() & kStarHatBit) != 0;
    }
    if (!launch) {
        return;
    }
    // A null result from the hook counts as failure, so the effect is then launched by the actor
    // itself.
    if (!hooks.createEffect || !hooks.createEffect(gid, h, m_pos, false)) {
        LaunchEffect(h);
    }
}

void CGameActor::SetOwnedEffect(std::int32_t ownerGid, int effectId, bool on)
{
    if (ownerGid == m_gid) {
        SetHatEffect(effectId, on);
        return;
    }
    const IActorHost* host = ActorHost();
    const CWorld* world = host ? host->World() : nullptr;
    // The cast of a null pointer is null, so a missing host, world or actor and an object of
    // another class all end here without effect.
    if (auto* actor = dynamic_cast<CGameActor*>(world ? world->GetGameActorByAID(std::uint32_t(ownerGid)) : nullptr)) {
        actor->SetHatEffect(effectId, on);
    }
}

void CGameActor::RemoveAura()
{
    m_auraShown = 0;
    for (const int id : { 200, 976, 977, 978, 979, 1022, 1023, 1226, 1227 }) {
        SendMsg(this, AMSG_EFFECT_STOP, id, 0, 0, 0);
    }
    for (const int id : { 757, 880, 200, 397, 398, 362, 362, 201, 202, 202 }) {
        SendMsg(nullptr, AMSG_EFFECT_STOP, id, 0, 0, 0);
    }
}

void CGameActor::SetSpheres(int kind, int count)
{
    // The old spheres are stopped before the count is looked at, so a count of 0 is a plain
    // removal. The stored kind and count then keep their former values.
    for (const int id : { 737, 738, 735, 736 }) {
        SendMsg(this, AMSG_EFFECT_STOP, id, 0, 0, 0);
    }
    const auto option = std::uint32_t(m_option);
    if (count < 1 || IsOptionBit1(option) || IsOptionBit2(option)) {
        return;
    }
    m_sphereKind = kind;
    m_sphereCount = count;
    static constexpr int kIds[] = { 737, 738, 735, 736, kRegistrySphere };
    const SActorEffectHooks& hooks = ActorEffectHooks();
    if (hooks.isRegisteredEffect && hooks.isRegisteredEffect(kRegistrySphere)) {
        if (kind < 1 || kind > 5 || !hooks.createEffect) {
            return;
        }
        CEffect* effect = hooks.createEffect(std::uint32_t(m_gid), kIds[kind - 1], m_pos, false);
        if (effect && hooks.setCount) {
            hooks.setCount(effect, count);
        }
        return;
    }
    // Kinds start at 1, so kind 3 takes entry 2, which is 735. Here a kind outside 1 to 4 gets the
    // registry sphere, while the hook path above shows nothing outside 1 to 5.
    const int id = kind >= 1 && kind <= 4 ? kIds[kind - 1] : kRegistrySphere;
    if (CQenEffectBase* effect = LaunchEffect(id)) {
        const SEffectTargetRecord count { { float(m_sphereCount), 0.0f, 0.0f }, {} };
        effect->SendMsg(this, AMSG_EFFECT_START, ToArg(&count), 0, 0, 0);
    }
}

void CGameActor::UpdateTetraBall(int slot, bool on, std::int32_t value)
{
    if (slot < 0 || slot >= int(m_tetraBalls.size())) {
        return;
    }
    std::int32_t& ball = m_tetraBalls[std::size_t(slot)];
    const SActorEffectHooks& hooks = ActorEffectHooks();
    const auto gid = std::uint32_t(m_gid);
    CEffect* effect = hooks.findTetraBall ? hooks.findTetraBall(gid) : nullptr;
    // The last ball takes the whole effect with it; with two or more, only the ball of this slot
    // goes.
    if (!on) {
        if (effect) {
            if (hooks.tetraBallCount && hooks.tetraBallCount(effect) < 2) {
                if (hooks.removeEffect) {
                    hooks.removeEffect(effect);
                }
            } else if (hooks.removeTetraBall) {
                hooks.removeTetraBall(effect, slot);
            }
        }
        ball = 0;
        return;
    }
    if (value == 0 || value == ball) {
        return;
    }
    static constexpr int kElements[] = { 1262, 1264, 1263, 1265 };
    // The second modulo keeps the index in 0 to 3 for negative values: -1 gives -1, then 3, so
    // element 1265; 6 gives 2, so 1263.
    const int element = kElements[((value % 4) + 4) % 4];
    if (effect) {
        if (hooks.addTetraBall) {
            hooks.addTetraBall(effect, slot, element);
        }
    } else if (hooks.createEffect) {
        // A new effect starts with its ball in slot 0.
        CEffect* made = hooks.createEffect(gid, element, m_pos, false);
        if (made && hooks.moveTetraBallToSlot) {
            hooks.moveTetraBallToSlot(made, slot);
        }
    }
    ball = value;
}

void CGameActor::MarkPartyMember(std::int32_t accountId)
{
    if (!g_clientState.GetWorldFlagA() && !g_clientState.GetWorldFlagB()) {
        return;
    }
    const int count = g_clientState.GetPartyMemberCount();
    for (int i = 0; i < count; ++i) {
        if (g_clientState.GetPartyMemberAt(i).m_aid == accountId) {
            // The mark is launched once; later calls for the same member find it running.
            if (!HasEffect(kPartyMarkEffect)) {
                LaunchEffect(kPartyMarkEffect);
            }
            return;
        }
    }
}
