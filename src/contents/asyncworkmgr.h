#pragma once

#include "contents/asyncworkrecycleobjectpoolmgr.h"
#include "nlib/asyncworkmgr.h"
#include "nlib/asyncworkptr.h"
#include "platform/clock.h"

#include <memory>
#include <span>
#include <utility>

class CAsyncWorkMgr;
extern CAsyncWorkMgr* g_AsyncWorkMgr;

// Keeps the registry in a base listed before NAsyncWorkMgr, so the registry is destroyed
// only after the base's queues, which may still hold works of its pools.
struct SAsyncWorkRegistryHolder {
    std::unique_ptr<CAsyncWorkRecycleObjectPoolMgr> registry;
};

// CAsyncWorkMgr is the client's one background work manager: the generic manager with the
// registry of the client's work pools. Start-up hands it the pool table; the web-service
// features make their requests through Request, and the modes complete the finished works
// through ProcessClientWorks. Main thread only, apart from what the workers do.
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

    // Takes a work of the named pool, fills it with SetRequest(args...), keys it with the
    // current millisecond (two requests of one millisecond never run side by side) and posts
    // it. False, with nothing posted, when the pool does not exist, could make no work or
    // holds works of another class.
    template <class Work, class... Args> bool Request(const char* poolName, Args&&... args)
    {
        NAsyncWorkPtr handle(GetWorkRegistry(), poolName);
        auto* work = dynamic_cast<Work*>(handle.Get());
        if (!work) {
            return false;
        }
        work->SetRequest(std::forward<Args>(args)...);
        work->SetWorkKey(plat::Ms32());
        PostRequest(std::move(handle));
        return true;
    }

private:
    CAsyncWorkMgr(unsigned workerCount, std::span<const SAsyncWorkPoolKind> workPools);
};
