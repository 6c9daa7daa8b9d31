/*
 * Launches scripted effects on an object and keeps both sides in step when either goes.
 * LaunchEffect filters the id, has a hook make the effect, places it and gives it to the world;
 * m_effects keeps just the object id, so lookups go through FindWorldObject and a vanished effect
 * turns up as null. SendMsg is the entry for holding, stopping, querying and forwarding. An effect
 * that gets a message may change the list in return, so loops that send messages walk a copy.
 */
#include "actor/abletomakeeffect.h"

#include "actor/actoreffecthooks.h"
#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "actor/qeneffectbase.h"

#include "3dlib/trigtables.h"
#include "appbase/crashcontext.h"
#include "appbase/launchlog.h"
#include "gamedata/mainlua.h"
#include "resource/floattoint.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLastScriptedEffect = 60000;
constexpr int kLoopEffect = 127;
constexpr int kGatedEffect = 166;

// The history lives in the crash context, which the crash handler may read at any moment.
void PushLaunchHistory(int effectId)
{
    // Copying runs from the oldest slot down, since going up would spread entry 0 over the whole
    // history.
    for (std::size_t i = CAbleToMakeEffect::kLaunchHistorySize - 1; i > 0; --i) {
        g_crashContext.SetLaunchHistory(i, g_crashContext.LaunchHistory(i - 1));
    }
    g_crashContext.SetLaunchHistory(0, std::uint32_t(effectId));
}

bool IsForceRenderEffect(int effectId)
{
    bool force = false;
    CLuaBridge* lua = MainLuaBridge();
    return lua && lua->Call("IsForceRenderEffect", "d>b", effectId, &force) && force;
}

} // namespace

CGameObject* FindWorldObject(std::uint64_t objectId)
{
    const IActorHost* host = ActorHost();
    const CWorld* world = host ? host->World() : nullptr;
    return world && objectId != 0 ? world->FindObject(objectId) : nullptr;
}

int LaunchHistoryEntry(std::size_t i)
{
    return int(g_crashContext.LaunchHistory(i));
}

CAbleToMakeEffect::~CAbleToMakeEffect()
{
    // An effect told that its owner left may end at once and change the list: walk a copy.
    const std::vector<std::uint64_t> effects = std::move(m_effects);
    m_effects.clear();
    for (const std::uint64_t id : effects) {
        if (CGameObject* effect = FindWorldObject(id)) {
            // The derived parts are already destroyed here, so an effect that answers with a
            // message reaches this class's SendMsg, which finds the list empty.
            effect->SendMsg(this, AMSG_EFFECTS_DETACH_ALL, 0, 0, 0, 0);
        }
    }
    m_heldEffectA = 0;
    m_heldEffectB = 0;
}

bool CAbleToMakeEffect::IsInEffectList(std::uint64_t effectObjectId) const
{
    return effectObjectId != 0 && std::find(m_effects.begin(), m_effects.end(), effectObjectId) != m_effects.end();
}

CQenEffectBase* CAbleToMakeEffect::ListedEffect(std::uint64_t objectId) const
{
    if (!IsInEffectList(objectId)) {
        return nullptr;
    }
    return dynamic_cast<CQenEffectBase*>(FindWorldObject(objectId));
}

bool CAbleToMakeEffect::HasEffect(int effectId) const
{
    return std::any_of(m_effects.begin(), m_effects.end(), [&](std::uint64_t id) {
        const auto* effect = dynamic_cast<const CQenEffectBase*>(FindWorldObject(id));
        return effect && effect->GetEffectId() == effectId;
    });
}

CQenEffectBase* CAbleToMakeEffect::LaunchEffect911()
{
    return LaunchEffect(911);
}

CQenEffectBase* CAbleToMakeEffect::LaunchEffect(int effectId, float x, float y, float z, float angle)
{
    // The flag is set before the later refusals, so it is 1 even when no effect 127 could be made.
    if (effectId == kLoopEffect) {
        m_loopEffect127 = 1;
    } else if (effectId < 0 || effectId > kLastScriptedEffect) {
        return nullptr;
    }
    // Launches refused from here on are in the history too; ids out of range are not.
    PushLaunchHistory(effectId);
    if (effectId == kGatedEffect && m_effectGate == 0) {
        return nullptr;
    }
    IActorHost* host = ActorHost();
    CWorld* world = host ? host->World() : nullptr;
    const SActorEffectHooks& hooks = ActorEffectHooks();
    if (!world || !hooks.createScripted || CQenEffectBase::LiveCount() >= CQenEffectBase::kMaxLive) {
        return nullptr;
    }
    std::unique_ptr<CQenEffectBase> made = hooks.createScripted(effectId);
    if (!made) {
        return nullptr;
    }
    made->SetForceRender(IsForceRenderEffect(effectId));
    // The offset turns about y by whole degrees: 450.7 becomes 90.7, then 90, and (1, 0, 0) lands
    // on (0, 0, 1).
    const float a = std::isfinite(angle) ? std::fmod(angle, 360.0f) : 0.0f;
    const int degrees = TruncToInt32(a).value_or(0);
    const float c = GetCos(degrees);
    const float s = GetSin(degrees);
    // Owner and place are set before the world takes the effect over; from then on the pointer is
    // borrowed.
    made->InitEffect(this, effectId, x * c - z * s, y, z * c + x * s);
    auto* effect = static_cast<CQenEffectBase*>(world->AddObject(std::move(made)));
    m_effects.push_back(effect->ObjectId());
    g_effectLaunchLog.Add("scripted " + std::to_string(effectId));
    return effect;
}

void CAbleToMakeEffect::DetachEffect(std::uint64_t objectId)
{
    // Erasing first means that a detach message sent back by the effect finds nothing listed and
    // changes nothing.
    std::erase(m_effects, objectId);
    if (CGameObject* effect = FindWorldObject(objectId)) {
        effect->SendMsg(this, AMSG_EFFECTS_DETACH_ALL, 0, 0, 0, 0);
    }
}

std::vector<std::uint64_t> CAbleToMakeEffect::LiveEffectSnapshot()
{
    std::erase_if(m_effects, [](std::uint64_t id) { return FindWorldObject(id) == nullptr; });
    return m_effects;
}

void CAbleToMakeEffect::HoldEffect(std::uint64_t& slot, int effectId, std::intptr_t value, bool replaceSameId)
{
    // An id that has left the list counts as not held. Slot A passes replaceSameId, so a positive
    // id launches anew on each message, while 0 or below just passes the value to an effect
    // already held; slot B launches only when none is held.
    const bool held = ListedEffect(slot) != nullptr;
    if (!held || (replaceSameId && effectId > 0)) {
        if (held) {
            // The null sender leads to the list branch of AMSG_EFFECT_STOP, past the registered
            // effects.
            SendMsg(nullptr, AMSG_EFFECT_STOP, effectId, 0, 0, 0);
        }
        CQenEffectBase* launched = LaunchEffect(effectId);
        if (!launched) {
            return;
        }
        slot = launched->ObjectId();
    }
    if (CQenEffectBase* effect = ListedEffect(slot)) {
        effect->SendMsg(this, AMSG_HELD_EFFECT_VALUE, value, 0, 0, 0);
    }
}

std::intptr_t CAbleToMakeEffect::SendMsg(CGameObject* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t, std::intptr_t)
{
    const SActorEffectHooks& hooks = ActorEffectHooks();
    // An effect id for the hold, stop and forward messages; AMSG_EFFECT_QUERY reads value1 as an
    // address instead.
    const auto effectId = int(value1);
    switch (message) {
    case AMSG_EFFECT_DETACH:
        if (sender && IsInEffectList(sender->ObjectId())) {
            const std::uint64_t id = sender->ObjectId();
            std::erase(m_effects, id);
            if (m_heldEffectA == id) {
                m_heldEffectA = 0;
            }
            if (m_heldEffectB == id) {
                m_heldEffectB = 0;
            }
        }
        break;
    case AMSG_EFFECTS_DETACH_ALL: {
        // The held ids keep their values; once out of the list they count as none held.
        const std::vector<std::uint64_t> effects = std::move(m_effects);
        m_effects.clear();
        for (const std::uint64_t id : effects) {
            if (CGameObject* effect = FindWorldObject(id)) {
                effect->SendMsg(this, AMSG_EFFECTS_DETACH_ALL, 0, 0, 0, 0);
            }
        }
        break;
    }
    case AMSG_EFFECT_A_OFF:
    case AMSG_EFFECT_B_OFF: {
        std::uint64_t& slot = message == AMSG_EFFECT_A_OFF ? m_heldEffectA : m_heldEffectB;
        if (IsInEffectList(slot)) {
            DetachEffect(slot);
        }
        slot = 0;
        break;
    }
    case AMSG_EFFECT_A:
        HoldEffect(m_heldEffectA, effectId, value2, true);
        break;
    case AMSG_EFFECT_B:
        HoldEffect(m_heldEffectB, effectId, value2, false);
        break;
    case AMSG_EFFECT_STOP:
        // Registered effects are reached by server id through the hooks, not through m_effects, so
        // the case ends here even when no removal hook is set.
        if (sender && hooks.isRegisteredEffect && hooks.isRegisteredEffect(effectId)) {
            if (hooks.removeEffectById) {
                hooks.removeEffectById(sender->ServerId(), effectId);
            }
            break;
        }
        for (const std::uint64_t id : LiveEffectSnapshot()) {
            const auto* effect = ListedEffect(id);
            if (effect && effect->GetEffectId() == effectId) {
                DetachEffect(id);
                // One message stops one effect: with two of the same id listed, the older goes and
                // the newer stays.
                break;
            }
        }
        break;
    case AMSG_EFFECT_QUERY: {
        // The caller's integer carries the id in and the answer out: -1 when the effect is
        // present, otherwise unchanged.
        auto* queried = reinterpret_cast<std::int32_t*>(value1);
        if (!queried) {
            break;
        }
        const int id = *queried;
        if (sender && hooks.isRegisteredEffect && hooks.isRegisteredEffect(id)) {
            if (hooks.hasEffect && hooks.hasEffect(sender->ServerId(), id)) {
                *queried = -1;
            }
            break;
        }
        // Called for its trimming of dead ids; the returned copy is not needed.
        LiveEffectSnapshot();
        if (HasEffect(id)) {
            *queried = -1;
        }
        break;
    }
    case AMSG_EFFECT_FORWARD:
        // A forwarded effect may end at once and leave the list: walk a snapshot and send only
        // to those still listed.
        for (const std::uint64_t id : LiveEffectSnapshot()) {
            CQenEffectBase* effect = ListedEffect(id);
            if (effect && effect->GetEffectId() == effectId) {
                // Unlike a stop, this reaches each listed effect with the id.
                effect->SendMsg(this, AMSG_EFFECT_FORWARD, value1, value2, 0, 0);
            }
        }
        break;
    default:
        break;
    }
    return 0;
}
