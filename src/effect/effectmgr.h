#pragma once

#include "actor/actoreffecthooks.h"

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class CEffect;
class CGameActor;

// Makes a new effect of one class; null when it cannot.
using EffectFactory = std::unique_ptr<CEffect> (*)();

// One row of the registry: an effect id and the class that plays it.
struct SEffectRegistryRow {
    int effectId;
    EffectFactory create;
};

// The one manager of registry effects: makes them by id through the registry, files them under
// their owner's actor id (0 = ownerless), steps and draws them, and deletes removed effects at
// the renderer's end-of-frame list reset. A pointer it hands out stays valid until that reset;
// anything kept longer is kept as the serial (m_serial) and looked up with Resolve. Main thread
// only.
class CEffectMgr {
public:
    // Builds the manager over the program's registry and sets g_EffectMgr; false when it
    // already exists or the registry is refused.
    static bool CreateInstance();
    static void DestroyInstance();

    CEffectMgr();
    ~CEffectMgr();
    CEffectMgr(const CEffectMgr&) = delete;
    CEffectMgr& operator=(const CEffectMgr&) = delete;

    // Files every row; false when an id comes twice or a row has no factory (the registry is
    // then left empty).
    bool RegisterEffects(const std::vector<SEffectRegistryRow>& rows);
    bool IsRegistered() const { return m_isRegistered; }

    // Makes an effect for an owner at a position; param -1 keeps the class's own value. With
    // reuseExisting (or for a unique effect) an owner's existing effect of the id is returned
    // instead. Null for ids outside 0..60000, unregistered ids, 978/979 while the owner has
    // 200, a factory that fails, and while kMaxLive effects are held, live or queued for the
    // flush (logged the first time).
    CEffect* CreateEffect(std::int32_t ownerId, int effectId, float x, float y, float z, std::int32_t targetId = 0,
        int param = -1, bool reuseExisting = false);
    bool IsRegisteredEffect(int effectId) const;
    // The owner's first live effect of an id in creation order; null when none.
    CEffect* FindEffect(std::int32_t ownerId, int effectId) const;
    bool HasEffect(std::int32_t ownerId, int effectId) const { return FindEffect(ownerId, effectId) != nullptr; }
    // The index-th live effect of a steered id (974, 1025, 1039, 1073, 1412); null past the end.
    CEffect* FindGroupEffect(int effectId, std::uint32_t index) const;
    // The live effect of a serial; null once it is queued or deleted.
    CEffect* Resolve(std::uint64_t serial) const;

    // Queues an effect for deletion at the next flush (once); with unlink it also leaves its
    // owner's list at once. Null and queued effects are ignored.
    void RemoveEffect(CEffect* effect, bool unlink = true);
    void RemoveEffectById(std::int32_t ownerId, int effectId);
    void RemoveOwnerEffects(std::int32_t ownerId);
    // Queues and deletes every effect before it returns (map change, leaving the game).
    void RemoveAllEffects();

    // One logic step: ended effects leave, then every live effect steps. Effects made during
    // the step are first stepped in the next one.
    void ProcessEffects();
    void RenderEffects();
    // Releases and deletes the queued effects.
    void FlushDeleteList();

    // Runs the map's effect-tool script over the steered effects the map placed: loads it
    // once, then calls the readers of its data version. Nothing without steered effects, a
    // game mode, a main Lua state or a safe map name.
    void LoadEffectTool();

    // The level aura of an actor: the old one goes, and with show a new one (id 200) is made.
    void CreateLevel99Aura(CGameActor* actor, bool show, int suppress);

    std::size_t LiveCount() const { return m_effects.size() - m_deleteList.size(); }

    static constexpr int kMaxEffectId = 60000;
    // Effects held at once. A crowded siege keeps a few hundred (an aura on some actors, the
    // grids of the ground skills), while effect packets and ground units a server names without
    // end would make effects, each with its particles, until the memory runs out.
    static constexpr std::size_t kMaxLive = 2048;

private:
    bool CanCreateEffect(std::int32_t ownerId, int effectId) const;
    std::unique_ptr<CEffect> CreateEffectObject(int effectId) const;
    void AddEffect(CEffect* effect);
    void LeaveGroup(const CEffect* effect);
    void Unlink(const CEffect* effect);
    // Calls visit for every effect of the owner lists that is not queued, over a copy of each
    // list, so visits may add or remove effects.
    template <class Visit> void ForEachLive(Visit&& visit);

    bool m_isRegistered = false;
    std::map<int, EffectFactory> m_factories;
    // Every effect, live or queued, by serial; the lists below point into it.
    std::unordered_map<std::uint64_t, std::unique_ptr<CEffect>> m_effects;
    std::map<std::int32_t, std::vector<CEffect*>> m_ownerEffects;
    std::vector<CEffect*> m_deleteList;
    std::map<int, std::vector<CEffect*>> m_groupEffects;
    std::vector<CEffect*> m_walk;
    std::uint64_t m_nextSerial = 1;
    std::uint64_t m_step = 0;
    // An effect was refused for kMaxLive, and the log said so.
    bool m_fullReported = false;
};

// The registry of the program: every effect id with the class that plays it, the hat-effect
// ids included.
std::vector<SEffectRegistryRow> EffectRegistryRows();
// The number of hat-effect ids: the data scripts' "hatEffectTable" size, limited to
// 0..kMaxHatEffects; 0 when the scripts cannot answer.
int HatEffectCount();

// A manager of user-interface customisations that holds nothing yet.
class CCustomUIManager {
public:
    virtual ~CCustomUIManager() = default;
};

extern CEffectMgr* g_EffectMgr;
