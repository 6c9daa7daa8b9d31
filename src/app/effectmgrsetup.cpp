/*
 * Creates the effect manager and connects it to the renderer, the world, the actors, the character
 * window and the game mode, which reach effects through tables of callbacks. CreateEffectMgr makes
 * the manager first and then installs the callbacks; DestroyEffectMgr takes them out before the
 * manager goes, because many of them use g_EffectMgr without a check. The game mode's table is
 * separate: its owner passes it in to be filled or cleared, and neither of those two functions
 * touches it. Callbacks meant for one effect class find it by dynamic_cast and do nothing for
 * other classes.
 */
#include "app/effectmgrsetup.h"

#include "3dlib/renderer.h"
#include "actor/actoreffecthooks.h"
#include "actor/gameactor.h"
#include "effect/classes/emittereffect.h"
#include "effect/classes/energyorbeffect.h"
#include "effect/classes/fallenangeleffect.h"
#include "effect/classes/orbitquadeffects.h"
#include "effect/classes/tetraballeffect.h"
#include "effect/classes/throwitemeffect.h"
#include "effect/classes/warningplaneeffect.h"
#include "effect/effect.h"
#include "effect/effectmgr.h"
#include "mode/game/emittersettings.h"
#include "mode/game/gamemodehooks.h"
#include "ui/manager/uirendertargetwnd.h"
#include "world/worldeffecthooks.h"

#include <cstdint>

namespace {

void FlushEffects()
{
    if (g_EffectMgr) {
        g_EffectMgr->FlushDeleteList();
    }
}

// Without a manager no id counts as registered, so callers get false instead of a null access.
bool IsRegistered(int effectId)
{
    return g_EffectMgr && g_EffectMgr->IsRegisteredEffect(effectId);
}

// The shared way to create an effect at a point with no target: the 0 after the coordinates is the
// target id. Returns null when there is no manager. The owner id only changes its type to signed,
// so the same cast in the find and remove callbacks leads to the same owner.
CEffect* Create(std::uint32_t ownerGid, int effectId, const std::array<float, 3>& at, int param, bool reuse = false)
{
    return g_EffectMgr
        ? g_EffectMgr->CreateEffect(std::int32_t(ownerGid), effectId, at[0], at[1], at[2], 0, param, reuse)
        : nullptr;
}

SWorldEffectHooks MakeWorldHooks()
{
    SWorldEffectHooks hooks;
    hooks.isRegisteredEffect = IsRegistered;
    // World effects belong to owner 0, and the created effect is not handed back, so the world has
    // no pointer to keep.
    hooks.createEffect = [](int effectId, const std::array<float, 3>& at) { Create(0, effectId, at, -1); };
    // This and the next two callbacks rely on the manager being there, which holds as long as they
    // are installed after it is created and removed before it is destroyed.
    hooks.loadEffectTool = [] { g_EffectMgr->LoadEffectTool(); };
    hooks.removeAllEffects = [] { g_EffectMgr->RemoveAllEffects(); };
    hooks.renderEffects = [](const CMatrix&) { g_EffectMgr->RenderEffects(); };
    return hooks;
}

// The registry half of the actors' hooks; the other members keep what their owners set.
void InstallActorHooks()
{
    SActorEffectHooks hooks = ActorEffectHooks();
    hooks.isRegisteredEffect = IsRegistered;
    hooks.createEffect = [](std::uint32_t owner, int effectId, const std::array<float, 3>& at, bool reuse) {
        return Create(owner, effectId, at, -1, reuse);
    };
    // This variant has no reuse argument, so Create's default of false applies; the plain variant
    // above passes reuse on but fixes the parameter at -1.
    hooks.createEffectWithParam = [](std::uint32_t owner, int effectId, const std::array<float, 3>& at, int param) {
        return Create(owner, effectId, at, param);
    };
    hooks.removeEffectById
        = [](std::uint32_t owner, int effectId) { g_EffectMgr->RemoveEffectById(std::int32_t(owner), effectId); };
    hooks.hasEffect
        = [](std::uint32_t owner, int effectId) { return g_EffectMgr->HasEffect(std::int32_t(owner), effectId); };
    hooks.removeEffect = [](CEffect* effect) { g_EffectMgr->RemoveEffect(effect); };
    hooks.checkAlive = [](CEffect* effect) {
        if (effect) {
            effect->CheckAlive();
        }
    };
    hooks.findEffect
        = [](std::uint32_t owner, int effectId) { return g_EffectMgr->FindEffect(std::int32_t(owner), effectId); };
    hooks.setRotation = [](CEffect* effect, float degrees) {
        if (effect) {
            effect->SetRotation(degrees);
        }
    };
    hooks.setStartPosition = [](CEffect* effect, float start) {
        if (effect) {
            effect->SetStartPosition(start);
        }
    };
    hooks.createLevel99Aura = [](CGameActor& actor, bool on, std::int64_t suppress) {
        // Compared with zero instead of being narrowed, so that a bit in the upper half counts
        // too: 0x100000000 gives true, while a cast to a 32-bit int would give 0.
        g_EffectMgr->CreateLevel99Aura(&actor, on, suppress != 0);
    };
    // Only the orb effects count; actors also hand counts to clip effects, which keep theirs.
    hooks.setCount = [](CEffect* effect, int count) {
        if (auto* orbs = dynamic_cast<CEnergyOrbEffect*>(effect)) {
            orbs->SetOrbCount(count);
        }
    };
    // Only the fallen angel effect is moved through this; a null pointer or another class fails
    // the cast and stays as it is.
    hooks.setPosition = [](CEffect* effect, const std::array<float, 3>& at) {
        if (auto* angel = dynamic_cast<CFallenAngelEffect*>(effect)) {
            angel->MoveTo(at[0], at[1], at[2]);
        }
    };
    hooks.findTetraBall = [](std::uint32_t owner) -> CEffect* {
        // Tries the four ids in rising order and returns the first effect of the right class. A
        // missing effect gives null, which the cast passes through, so the search goes on: with
        // 1263 and 1265 present, 1263 is returned.
        for (int id = 1262; id <= 1265; ++id) {
            if (auto* balls = dynamic_cast<CTetraBallEffect*>(g_EffectMgr->FindEffect(std::int32_t(owner), id))) {
                return balls;
            }
        }
        return nullptr;
    };
    hooks.tetraBallCount = [](CEffect* effect) {
        const auto* balls = dynamic_cast<CTetraBallEffect*>(effect);
        // A null or foreign effect reports 0 balls, so callers need not test the class first.
        return balls ? balls->GetBallCount() : 0;
    };
    hooks.addTetraBall = [](CEffect* effect, int slot, int elementId) {
        if (auto* balls = dynamic_cast<CTetraBallEffect*>(effect)) {
            // The order changes here: the hook takes the slot first, AddBall the element first.
            // Both are ints, so the compiler would not notice a swap.
            balls->AddBall(elementId, slot);
        }
    };
    hooks.removeTetraBall = [](CEffect* effect, int slot) {
        if (auto* balls = dynamic_cast<CTetraBallEffect*>(effect)) {
            balls->RemoveBall(slot);
        }
    };
    hooks.moveTetraBallToSlot = [](CEffect* effect, int slot) {
        if (auto* balls = dynamic_cast<CTetraBallEffect*>(effect)) {
            balls->MoveBallToSlot(slot);
        }
    };
    SetActorEffectHooks(std::move(hooks));
}

// Must empty each member that InstallActorHooks fills. One left out would stay callable after the
// manager is destroyed. It starts from the current table, as the install does, so that members set
// by others survive; a hook added there needs its line here.
void ClearActorHooks()
{
    SActorEffectHooks hooks = ActorEffectHooks();
    hooks.isRegisteredEffect = {};
    hooks.createEffect = {};
    hooks.createEffectWithParam = {};
    hooks.removeEffectById = {};
    hooks.hasEffect = {};
    hooks.removeEffect = {};
    hooks.checkAlive = {};
    hooks.findEffect = {};
    hooks.setRotation = {};
    hooks.setStartPosition = {};
    hooks.createLevel99Aura = {};
    hooks.setCount = {};
    hooks.setPosition = {};
    hooks.findTetraBall = {};
    hooks.tetraBallCount = {};
    hooks.addTetraBall = {};
    hooks.removeTetraBall = {};
    hooks.moveTetraBallToSlot = {};
    SetActorEffectHooks(std::move(hooks));
}

// The character window keeps its effects by serial; a gone effect is left alone.
UIRenderTargetWnd::SEffectHooks MakeWindowHooks()
{
    UIRenderTargetWnd::SEffectHooks hooks;
    hooks.create = [](int effectId, const std::array<float, 3>& at) -> std::uint64_t {
        const CEffect* effect = Create(0, effectId, at, -1);
        // Serial 0 tells the window that nothing was created. The window gets a number instead of
        // a pointer, so an effect that ends by itself leaves it nothing dangling.
        return effect ? effect->m_serial : 0;
    };
    hooks.setDrawCallback = [](std::uint64_t serial, void (*callback)(const SQuadPrim& prim)) {
        // The serial is looked up anew on each call, and the null test covers an effect that has
        // ended since.
        if (CEffect* effect = g_EffectMgr->Resolve(serial)) {
            // The window draws what it is handed itself; it has no use for the list flags.
            effect->SetDrawCallback([callback](SQuadPrim* prim, std::uint32_t) {
                if (prim) {
                    callback(*prim);
                }
            });
        }
    };
    hooks.remove = [](std::uint64_t serial) { g_EffectMgr->RemoveEffect(g_EffectMgr->Resolve(serial)); };
    return hooks;
}

// The position of an owner, for an effect that follows it from its first step on.
std::array<float, 3> OwnerPosition(std::uint32_t ownerId)
{
    // Owner 0 means no owner and skips the lookup. Then, or when no actor has the id, the position
    // is the origin, {0, 0, 0}.
    const CGameObject* owner = ownerId != 0 ? GetActorById(std::int32_t(ownerId)) : nullptr;
    return owner ? owner->Position() : std::array<float, 3> {};
}

// The game mode's emitter values into an emitter it made; any other class is left alone.
void SetSmokeEmitter(CEffect& effect, const SEmitterSettings& settings)
{
    auto* emitter = dynamic_cast<CEmitterEffect*>(&effect);
    if (!emitter) {
        return;
    }
    emitter->m_velocityMin = settings.velocityMin;
    emitter->m_velocityMax = settings.velocityMax;
    emitter->m_acceleration = settings.acceleration;
    emitter->m_spread = settings.spread;
    emitter->m_colorRed = settings.color[0];
    emitter->m_colorGreen = settings.color[1];
    emitter->m_colorBlue = settings.color[2];
    emitter->m_colorAlpha = settings.color[3];
    emitter->m_rateMin = settings.rateMin;
    emitter->m_rateMax = settings.rateMax;
    emitter->m_sizeMin = settings.sizeMin;
    emitter->m_sizeMax = settings.sizeMax;
    emitter->m_lifeMin = settings.lifeMin;
    emitter->m_lifeMax = settings.lifeMax;
    emitter->m_particleSrcBlend = settings.srcBlend;
    emitter->m_particleDestBlend = settings.destBlend;
    // A null name becomes an empty one, so the settings may leave the texture out.
    emitter->m_textureName = settings.textureName ? settings.textureName : "";
    emitter->m_lifeLimit = settings.lifeLimitSteps;
    emitter->SetSpeed(settings.speed);
    emitter->SetParticleCount(settings.particleCount);
}

} // namespace

// Fills the caller's table in place and leaves its other members alone; installing the table is up
// to the caller. The callbacks that need the manager test for it here, so they may run while there
// is none: creating and finding then give null, and removing does nothing.
void SetEffectModeHooks(SGameModeHooks& hooks)
{
    hooks.isRegisteredEffect = IsRegistered;
    hooks.createEffect = [](std::uint32_t owner, int effectId, const std::array<float, 3>& at, std::int32_t targetId,
                             std::int32_t parameter) -> CEffect* {
        // Calls the manager directly because Create has no target argument and would always pass
        // 0.
        return g_EffectMgr
            ? g_EffectMgr->CreateEffect(std::int32_t(owner), effectId, at[0], at[1], at[2], targetId, parameter)
            : nullptr;
    };
    hooks.findEffect = [](std::uint32_t owner, int effectId) {
        return g_EffectMgr ? g_EffectMgr->FindEffect(std::int32_t(owner), effectId) : nullptr;
    };
    hooks.createRegistryEffect
        = [](std::uint32_t owner, int effectId) { Create(owner, effectId, OwnerPosition(owner), -1); };
    hooks.removeRegistryEffect = [](std::uint32_t owner, int effectId) {
        if (g_EffectMgr) {
            g_EffectMgr->RemoveEffectById(std::int32_t(owner), effectId);
        }
    };
    // The level arrives after the set-up, and the thrown potions take their look from it.
    hooks.setEffectLevel = [](CEffect& effect, std::int32_t level) {
        if (auto* thrown = dynamic_cast<CThrowItemEffect*>(&effect)) {
            // Thrown items need the setter so that their look follows the level; for other classes
            // storing the number is enough.
            thrown->SetLevel(level);
        } else {
            effect.m_level = level;
        }
    };
    // Running the set-up again restarts a running effect.
    hooks.restartEffect = [](CEffect& effect) { effect.Init(); };
    hooks.setEffectLifeTime = [](CEffect& effect, float lifeMs) { effect.SetLifeTime(lifeMs); };
    hooks.setEffectStartDelay = [](CEffect& effect, int delayMs) { effect.SetStartDelay(delayMs); };
    hooks.setSmokeEmitter = SetSmokeEmitter;
    hooks.setEffectCount = [](CEffect& effect, std::int16_t count) { ApplyEffectCount(effect, count); };
    hooks.addWarningPlane = [](CEffect& effect, const std::array<float, 3>& at) {
        // Planes can only be added to a warning plane effect; with any other class the position is
        // dropped without notice.
        if (auto* area = dynamic_cast<CWarningPlaneEffect*>(&effect)) {
            area->AddPlane(at);
        }
    };
    hooks.setWarningEnd = [](CEffect& effect, const SMsTimer& life) {
        if (auto* area = dynamic_cast<CWarningPlaneEffect*>(&effect)) {
            area->SetEnd(life);
        }
    };
}

// The counterpart of SetEffectModeHooks, with the same members. A hook added there has to be
// cleared here too, or the mode could still call it after this.
void ClearEffectModeHooks(SGameModeHooks& hooks)
{
    hooks.isRegisteredEffect = nullptr;
    hooks.createEffect = nullptr;
    hooks.findEffect = nullptr;
    hooks.createRegistryEffect = nullptr;
    hooks.removeRegistryEffect = nullptr;
    hooks.setEffectLevel = nullptr;
    hooks.restartEffect = nullptr;
    hooks.setEffectLifeTime = nullptr;
    hooks.setEffectStartDelay = nullptr;
    hooks.setSmokeEmitter = nullptr;
    hooks.setEffectCount = nullptr;
    hooks.addWarningPlane = nullptr;
    hooks.setWarningEnd = nullptr;
}

bool CreateEffectMgr()
{
    // On failure nothing has been hooked up yet, so the caller has nothing to undo.
    if (!CEffectMgr::CreateInstance()) {
        return false;
    }
    CRenderer::SetFlushDeleteListHook(&FlushEffects);
    SetWorldEffectHooks(MakeWorldHooks());
    InstallActorHooks();
    UIRenderTargetWnd::SetEffectHooks(MakeWindowHooks());
    return true;
}

// Undoes CreateEffectMgr in exactly the reverse order. The manager goes last: with a table still
// installed, a call from the world, an actor or the window could reach g_EffectMgr after it is
// gone.
void DestroyEffectMgr()
{
    UIRenderTargetWnd::SetEffectHooks({});
    ClearActorHooks();
    SetWorldEffectHooks({});
    CRenderer::SetFlushDeleteListHook(nullptr);
    CEffectMgr::DestroyInstance();
}
