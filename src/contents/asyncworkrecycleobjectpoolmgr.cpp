/*
 * Builds the client's work pools from a table, registering each by name and keeping ownership of
 * it.
 */
#include "contents/asyncworkrecycleobjectpoolmgr.h"

CAsyncWorkRecycleObjectPoolMgr::CAsyncWorkRecycleObjectPoolMgr(std::span<const SAsyncWorkPoolKind> workPools)
{
    for (const SAsyncWorkPoolKind& kind : workPools) {
        if (!kind.makePool) {
            continue;
        }
        std::unique_ptr<NRecycleObjectPoolInter> pool = kind.makePool();
        // A pool that fails to register is deleted as this pass ends; the loop still tries the
        // remaining kinds.
        if (!pool || !Insert(kind.poolName, pool.get())) {
            m_ok = false;
            continue;
        }
        m_pools.push_back(std::move(pool));
    }
}
