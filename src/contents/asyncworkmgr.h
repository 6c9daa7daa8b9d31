#pragma once

#include "contents/asyncworkrecycleobjectpoolmgr.h"
#include "nlib/asyncworkmgr.h"

#include <memory>
#include <span>

class CAsyncWorkMgr;
extern CAsyncWorkMgr* g_AsyncWorkMgr;

// Keeps the registry in a base listed before NAsyncWorkMgr, so the registry is destroyed
// only after the base's queues, which may still hold works of its pools.
struct SAsyncWorkRegistryHolder {
    std::unique_ptr<CAsyncWorkRecycleObjectPoolMgr> registry;
};

// CAsyncWorkMgr is the client's one background work manager: the generic manager with the
// registry of the client's work pools. The web-service features hand their work classes to
// CreateInstance at start-up and take their works from GetWorkRegistry(); until a feature
// does, the registry has no pools and the workers stay idle. Main thread only, apart from
// what the workers do.
class CAsyncWorkMgr : private SAsyncWorkRegistryHolder, public NAsyncWorkMgr {
public:
    // Creates the one manager with that many workers (start-up passes 2) and a pool for each
    // work class. False when it exists already, or when the queues, the workers or the pools
    // could not all be made (nothing is left behind then).
    static bool CreateInstance(unsigned workerCount, std::span<const SAsyncWorkPoolKind> workPools = {});
    // Stops and deletes the workers, gives queued works back unexecuted, then deletes the
    // pools; nothing when there is no manager.
    static void DestroyInstance();

    NRecycleObjectPoolMgr* GetWorkRegistry() const { return registry.get(); }

private:
    CAsyncWorkMgr(unsigned workerCount, std::span<const SAsyncWorkPoolKind> workPools);
};
