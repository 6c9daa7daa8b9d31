#pragma once

#include "nlib/recycleobjectpool.h"
#include "nlib/recycleobjectpoolmgr.h"

#include <memory>
#include <span>
#include <vector>

// One work class of the client: the pool name its objects carry, and how to make its pool
// (null while the class does not exist: the name then has no pool).
struct SAsyncWorkPoolKind {
    const char* poolName;
    std::unique_ptr<NRecycleObjectPoolInter> (*makePool)();
};

// The pool every work class uses: a freed work waits until two are free before it is
// handed out again.
template <class Work> std::unique_ptr<NRecycleObjectPoolInter> MakeAsyncWorkPool()
{
    return std::make_unique<NRecycleObjectPool<Work>>(2);
}

// CAsyncWorkRecycleObjectPoolMgr is the registry of the client's work pools: it makes one
// pool per work class it is given, finds them by pool name and deletes them (with every
// work they made) with itself. The background work manager owns it.
class CAsyncWorkRecycleObjectPoolMgr : public NRecycleObjectPoolMgr {
public:
    explicit CAsyncWorkRecycleObjectPoolMgr(std::span<const SAsyncWorkPoolKind> workPools);

    // False when a pool could not be made or two kinds share a name.
    bool IsOk() const { return m_ok; }

private:
    bool m_ok = true;
    std::vector<std::unique_ptr<NRecycleObjectPoolInter>> m_pools;
};
