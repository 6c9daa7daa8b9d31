/*
 * Forwards allocations and returns to the pool registered under a name.
 */
#include "nlib/recycleobjectpoolmgr.h"

#include "nlib/recycleobjectpoolinter.h"

NRecycleObject* NRecycleObjectPoolMgr::Alloc(const std::string& poolName)
{
    const auto found = m_pools.find(poolName);
    return found == m_pools.end() ? nullptr : found->second->Alloc();
}

void NRecycleObjectPoolMgr::Free(const std::string& poolName, NRecycleObject* object)
{
    const auto found = m_pools.find(poolName);
    if (found != m_pools.end()) {
        found->second->Free(object);
    }
}

bool NRecycleObjectPoolMgr::Insert(const std::string& poolName, NRecycleObjectPoolInter* pool)
{
    // The first pool under a name stays; a refused one is not stored, so it remains the caller's
    // to delete.
    return m_pools.emplace(poolName, pool).second;
}
