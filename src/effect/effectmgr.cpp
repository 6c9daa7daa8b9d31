/*
 * Creates, steps, draws and deletes the registry effects. m_effects owns each object under its
 * serial, while the owner lists and group lists hold plain pointers to the same objects. Removal
 * has two stages: RemoveEffect marks and queues an effect, and FlushDeleteList later releases and
 * destroys it, so pointers held by a running walk stay valid until the flush. FindEffect and
 * Resolve skip queued effects, which hides a removed effect from their callers at once. The
 * factories must be registered before anything can be made.
 */
#include "effect/effectmgr.h"

#include "actor/gameactor.h"
#include "appbase/launchlog.h"
#include "effect/effect.h"
#include "gamedata/luabridge.h"
#include "gamedata/mainlua.h"
#include "nlib/typename.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

CEffectMgr* g_EffectMgr = nullptr;

static_assert(std::has_virtual_destructor_v<CCustomUIManager>);

namespace {

// The ids whose effects the map's effect-tool script reaches by creation index.
constexpr int kGroupIds[] = { 974, 1025, 1039, 1073, 1412 };
constexpr int kAuraId = 200;
// The aura's texture, "effect\" and the CP949 name of the lightning picture.
constexpr const char* kAuraTexture = "effect\\\xb9\xf8\xb0\xb3"
                                     "3.bmp";

bool IsGroupId(int effectId)
{
    return std::find(std::begin(kGroupIds), std::end(kGroupIds), effectId) != std::end(kGroupIds);
}

bool AsksForceRender(int effectId)
{
    // Stays false without a Lua bridge or when the call fails, so only an explicit yes from the
    // script forces drawing.
    bool force = false;
    CLuaBridge* lua = MainLuaBridge();
    return lua && lua->Call("IsForceRenderEffect", "d>b", effectId, &force) && force;
}

} // namespace

bool CEffectMgr::CreateInstance()
{
    if (g_EffectMgr) {
        return false;
    }
    auto manager = std::make_unique<CEffectMgr>();
    if (!manager->RegisterEffects(EffectRegistryRows())) {
        return false;
    }
    g_EffectMgr = manager.release();
    return true;
}

void CEffectMgr::DestroyInstance()
{
    delete g_EffectMgr;
    g_EffectMgr = nullptr;
}

CEffectMgr::CEffectMgr() = default;

CEffectMgr::~CEffectMgr()
{
    // With no factories left, an effect whose Release asked for a new one would get null, so the
    // removal below cannot be refilled.
    m_factories.clear();
    RemoveAllEffects();
}

bool CEffectMgr::RegisterEffects(const std::vector<SEffectRegistryRow>& rows)
{
    for (const SEffectRegistryRow& row : rows) {
        // A missing creator or a repeated id rejects the whole table; registering the same rows
        // twice therefore empties it.
        if (!row.create || !m_factories.emplace(row.effectId, row.create).second) {
            m_factories.clear();
            m_isRegistered = false;
            return false;
        }
    }
    m_isRegistered = true;
    return true;
}

bool CEffectMgr::IsRegisteredEffect(int effectId) const
{
    return m_factories.contains(effectId);
}

bool CEffectMgr::CanCreateEffect(std::int32_t ownerId, int effectId) const
{
    if (effectId < 0 || effectId > kMaxEffectId) {
        return false;
    }
    // Ids 978 and 979 are refused while the owner has effect 200.
    return !((effectId == 978 || effectId == 979) && HasEffect(ownerId, kAuraId));
}

std::unique_ptr<CEffect> CEffectMgr::CreateEffectObject(int effectId) const
{
    const auto found = m_factories.find(effectId);
    return found == m_factories.end() ? nullptr : found->second();
}

CEffect* CEffectMgr::CreateEffect(
    std::int32_t ownerId, int effectId, float x, float y, float z, std::int32_t targetId, int param, bool reuseExisting)
{
    if (!CanCreateEffect(ownerId, effectId)) {
        return nullptr;
    }
    // Owner 0 skips this search, so ownerless effects are not shared. An owner's existing effect
    // is returned as it stands, with the new position, target and param ignored.
    if (ownerId != 0) {
        CEffect* existing = FindEffect(ownerId, effectId);
        if (existing && (existing->m_isUnique || reuseExisting)) {
            return existing;
        }
    }
    if (m_effects.size() >= kMaxLive) {
        if (!m_fullReported) {
            m_fullReported = true;
            std::fprintf(stderr, "quenmark: %zu effects live; further ones are not made\n", kMaxLive);
        }
        return nullptr;
    }
    std::unique_ptr<CEffect> made = CreateEffectObject(effectId);
    if (!made) {
        return nullptr;
    }
    CEffect* effect = made.get();
    effect->SetOwner(ownerId);
    effect->SetTarget(targetId);
    effect->m_pos = { x, y, z };
    effect->m_effectId = effectId;
    if (param != -1) {
        effect->m_param = param;
    }
    effect->m_serial = m_nextSerial++;
    effect->m_bornInStep = m_step;
    // Stored before Init so that Resolve already finds the serial there; the owner list gets the
    // effect only after InitSound, so FindEffect does not see it until then.
    m_effects.emplace(effect->m_serial, std::move(made));
    effect->Init();
    effect->InitSound();
    AddEffect(effect);
    effect->m_isForceRender = AsksForceRender(effectId);
    if (g_effectLaunchLog.IsEnabled()) {
        g_effectLaunchLog.Add("registry " + std::to_string(effectId) + " " + TypeName(typeid(*effect)));
    }
    return effect;
}

void CEffectMgr::AddEffect(CEffect* effect)
{
    m_ownerEffects[effect->m_ownerId].push_back(effect);
    if (IsGroupId(effect->m_effectId)) {
        m_groupEffects[effect->m_effectId].push_back(effect);
    }
}

CEffect* CEffectMgr::FindEffect(std::int32_t ownerId, int effectId) const
{
    const auto owner = m_ownerEffects.find(ownerId);
    if (owner == m_ownerEffects.end()) {
        return nullptr;
    }
    // AddEffect appends, so the oldest match wins.
    for (CEffect* effect : owner->second) {
        if (!effect->m_isQueued && effect->m_effectId == effectId) {
            return effect;
        }
    }
    return nullptr;
}

CEffect* CEffectMgr::FindGroupEffect(int effectId, std::uint32_t index) const
{
    const auto group = m_groupEffects.find(effectId);
    if (group == m_groupEffects.end() || index >= group->second.size()) {
        return nullptr;
    }
    return group->second[index];
}

CEffect* CEffectMgr::Resolve(std::uint64_t serial) const
{
    const auto found = m_effects.find(serial);
    return found == m_effects.end() || found->second->m_isQueued ? nullptr : found->second.get();
}

void CEffectMgr::LeaveGroup(const CEffect* effect)
{
    const auto group = m_groupEffects.find(effect->m_effectId);
    if (group != m_groupEffects.end()) {
        // Later members move up: after the first of three leaves, index 1 names what was index 2.
        std::erase(group->second, effect);
    }
}

void CEffectMgr::RemoveEffect(CEffect* effect, bool unlink)
{
    // Queueing twice would release the effect twice. The serial is read from the object itself, so
    // the pointer must not be used after the flush.
    if (!effect || effect->m_isQueued || Resolve(effect->m_serial) != effect) {
        return;
    }
    effect->m_isQueued = true;
    LeaveGroup(effect);
    m_deleteList.push_back(effect);
    if (unlink) {
        Unlink(effect);
    }
}

void CEffectMgr::Unlink(const CEffect* effect)
{
    const auto owner = m_ownerEffects.find(effect->m_ownerId);
    if (owner != m_ownerEffects.end()) {
        std::erase(owner->second, effect);
    }
}

void CEffectMgr::RemoveEffectById(std::int32_t ownerId, int effectId)
{
    RemoveEffect(FindEffect(ownerId, effectId));
}

void CEffectMgr::RemoveOwnerEffects(std::int32_t ownerId)
{
    const auto owner = m_ownerEffects.find(ownerId);
    if (owner == m_ownerEffects.end()) {
        return;
    }
    std::vector<CEffect*> effects;
    // The list is emptied before the removals, hence no unlinking below; the map entry stays,
    // which keeps the loop in RemoveAllEffects valid.
    effects.swap(owner->second);
    for (CEffect* effect : effects) {
        RemoveEffect(effect, false);
    }
}

void CEffectMgr::RemoveAllEffects()
{
    for (auto& [ownerId, effects] : m_ownerEffects) {
        RemoveOwnerEffects(ownerId);
    }
    m_ownerEffects.clear();
    m_groupEffects.clear();
    FlushDeleteList();
}

template <class Visit> void CEffectMgr::ForEachLive(Visit&& visit)
{
    for (auto& [ownerId, effects] : m_ownerEffects) {
        // A visit may add or remove effects and so change the owner's list; the copy keeps this
        // loop steady. m_walk is shared, so a visit must not start another walk.
        m_walk.assign(effects.begin(), effects.end());
        for (CEffect* effect : m_walk) {
            if (!effect->m_isQueued) {
                visit(ownerId, effect);
            }
        }
    }
}

void CEffectMgr::ProcessEffects()
{
    // An effect made during step 7 carries birth step 7, fails 7 < 7 and is first processed in
    // step 8.
    const std::uint64_t step = ++m_step;
    for (auto& [ownerId, effects] : m_ownerEffects) {
        m_walk.assign(effects.begin(), effects.end());
        for (CEffect* effect : m_walk) {
            if (!effect->m_isQueued && effect->m_bornInStep < step) {
                effect->CheckAlive();
            }
        }
        // CheckAlive leaves ended effects in this list, so they are dropped here, before the
        // second pass steps the survivors.
        std::erase_if(effects, [](const CEffect* effect) { return effect->m_isQueued; });
    }
    ForEachLive([step](std::int32_t ownerId, CEffect* effect) {
        if (effect->m_bornInStep < step) {
            effect->ProcessFrame(ownerId);
        }
    });
}

void CEffectMgr::RenderEffects()
{
    // The birth step is not tested, so a new effect can be drawn before its first ProcessFrame.
    ForEachLive([](std::int32_t, CEffect* effect) { effect->RenderIfVisible(); });
}

void CEffectMgr::FlushDeleteList()
{
    while (!m_deleteList.empty()) {
        std::vector<CEffect*> queued;
        // If a Release queues more effects, they land in the emptied list and the outer loop takes
        // them next.
        queued.swap(m_deleteList);
        for (CEffect* effect : queued) {
            // An effect queued without unlinking (its end noticed outside a step) still sits in
            // its owner's list.
            Unlink(effect);
            effect->Release();
            m_effects.erase(effect->m_serial);
        }
    }
}

void CEffectMgr::CreateLevel99Aura(CGameActor* actor, bool show, int suppress)
{
    // A nonzero suppress leaves the actor as it is; otherwise RemoveAura runs first even when show
    // is true.
    if (!actor || suppress != 0) {
        return;
    }
    actor->RemoveAura();
    if (!show) {
        return;
    }
    const auto pos = actor->Position();
    CEffect* aura = CreateEffect(std::int32_t(actor->ServerId()), kAuraId, pos[0], pos[1], pos[2]);
    if (aura) {
        aura->SetTexture(kAuraTexture);
        aura->SetColor(80, 80, 255);
    }
}
