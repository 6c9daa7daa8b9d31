#pragma once

#include "effect/effectmemorypool.h"
#include "effect/particle.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CEffectMemoryMgr;
extern CEffectMemoryMgr* g_EffectMemoryMgr;

// The particle pools of the effects, one per particle kind (0 CParticle, 1 CSpriteParticle,
// 2 CEZ2STRParticle, 3 CMultiTexParticle). Lives from start-up to shut-down; each pool keeps
// up to a megabyte of free particles. Main thread only.
class CEffectMemoryMgr {
public:
    static constexpr std::uint32_t kKindCount = 4;

    // False when the manager exists already or its pools were not built in kind order (then
    // "Input sequence is incorrect." is shown).
    static bool CreateInstance();
    static void DestroyInstance();

    virtual ~CEffectMemoryMgr();

    // Null for a kind outside 0..3 or when memory runs out.
    CParticle* Alloc(std::uint32_t kind);
    // Gives the particle back to the pool of `kind`; a kind outside 0..3 deletes it.
    void Free(std::uint32_t kind, CParticle* particle);
    std::size_t FreeCount(std::uint32_t kind) const;

private:
    CEffectMemoryMgr() = default;
    // Appends a pool after checking that the pools of the lower kinds, and only they, exist.
    bool AddPool(std::uint32_t kind, std::unique_ptr<IEffectMemoryPool> pool);

    std::vector<std::unique_ptr<IEffectMemoryPool>> m_pools;
};

// A particle of class T from its pool, at a position with render flags; null without a pool
// manager or memory.
template <class T> T* AllocParticle(const std::array<float, 3>& position, std::int32_t renderFlags)
{
    if (!g_EffectMemoryMgr) {
        return nullptr;
    }
    auto* particle = static_cast<T*>(g_EffectMemoryMgr->Alloc(T::kKind));
    if (particle) {
        particle->m_kind = T::kKind;
        particle->m_pos = position;
        particle->m_renderFlags = renderFlags;
    }
    return particle;
}

// Gives a particle back to its pool after it lets go of the resources it holds; deletes it
// when the pools are gone (effects that outlive them at shut-down). Null is ignored.
void FreeParticle(CParticle* particle);
