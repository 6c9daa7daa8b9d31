/*
 * Hands out recycled particles and takes them back through one pool per particle kind. The kind
 * number is the index into the pool list, so CreateInstance builds the pools in ascending order
 * and sets the global only once all of them exist. Particles come back through FreeParticle, which
 * has them drop their resources before their pool queues them.
 */
#include "effect/effectmemorymgr.h"

#include "effect/classes/ez2strparticle.h"
#include "effect/classes/multitexparticle.h"
#include "effect/classes/spriteparticle.h"
#include "platform/msgbox.h"

CEffectMemoryMgr* g_EffectMemoryMgr = nullptr;

static_assert(CParticle::kKind == 0 && CSpriteParticle::kKind == 1 && CEZ2STRParticle::kKind == 2
    && CMultiTexParticle::kKind == 3);

bool CEffectMemoryMgr::CreateInstance()
{
    if (g_EffectMemoryMgr) {
        return false;
    }
    // The constructor is private, so make_unique cannot reach it; the unique_ptr deletes a
    // half-built manager on failure.
    std::unique_ptr<CEffectMemoryMgr> made(new CEffectMemoryMgr());
    const bool built = made->AddPool(CParticle::kKind, std::make_unique<CEffectMemoryPool<CParticle>>())
        && made->AddPool(CSpriteParticle::kKind, std::make_unique<CEffectMemoryPool<CSpriteParticle>>())
        && made->AddPool(CEZ2STRParticle::kKind, std::make_unique<CEffectMemoryPool<CEZ2STRParticle>>())
        && made->AddPool(CMultiTexParticle::kKind, std::make_unique<CEffectMemoryPool<CMultiTexParticle>>());
    if (!built) {
        return false;
    }
    g_EffectMemoryMgr = made.release();
    return true;
}

void CEffectMemoryMgr::DestroyInstance()
{
    delete g_EffectMemoryMgr;
    g_EffectMemoryMgr = nullptr;
}

CEffectMemoryMgr::~CEffectMemoryMgr() = default;

bool CEffectMemoryMgr::AddPool(std::uint32_t kind, std::unique_ptr<IEffectMemoryPool> pool)
{
    // The pool count is the next kind due: kind 2 is accepted only when two pools exist.
    if (m_pools.size() != kind) {
        plat::ShowMessageBox("Input sequence is incorrect.", "CEffectMemoryMgr error", plat::MessageStyle {});
        return false;
    }
    m_pools.push_back(std::move(pool));
    return true;
}

CParticle* CEffectMemoryMgr::Alloc(std::uint32_t kind)
{
    return kind < m_pools.size() ? m_pools[kind]->Alloc() : nullptr;
}

void CEffectMemoryMgr::Free(std::uint32_t kind, CParticle* particle)
{
    if (kind < m_pools.size()) {
        m_pools[kind]->Free(particle);
    } else {
        delete particle;
    }
}

std::size_t CEffectMemoryMgr::FreeCount(std::uint32_t kind) const
{
    return kind < m_pools.size() ? m_pools[kind]->FreeCount() : 0;
}

void FreeParticle(CParticle* particle)
{
    if (!particle) {
        return;
    }
    // A pool stores the particle unchanged, so anything still held would stay held while it waits
    // in the queue.
    particle->ReleaseHeld();
    if (g_EffectMemoryMgr) {
        g_EffectMemoryMgr->Free(particle->m_kind, particle);
    } else {
        delete particle;
    }
}
