/*
 * Creates and destroys the one manager behind g_AsyncWorkMgr, publishing the pointer only once
 * queues, workers and pools all exist.
 */
#include "contents/asyncworkmgr.h"

#include <new>

CAsyncWorkMgr* g_AsyncWorkMgr = nullptr;

CAsyncWorkMgr::CAsyncWorkMgr(unsigned workerCount, std::span<const SAsyncWorkPoolKind> workPools)
    : SAsyncWorkRegistryHolder { std::make_unique<CAsyncWorkRecycleObjectPoolMgr>(workPools) }
    , NAsyncWorkMgr(workerCount)
{
}

bool CAsyncWorkMgr::CreateInstance(unsigned workerCount, std::span<const SAsyncWorkPoolKind> workPools)
{
    if (g_AsyncWorkMgr) {
        return false;
    }
    std::unique_ptr<CAsyncWorkMgr> made;
    try {
        made.reset(new CAsyncWorkMgr(workerCount, workPools));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // `made` still owns the manager here, so returning deletes it together with whatever was
    // built.
    if (!made->IsOk() || !made->registry->IsOk()) {
        return false;
    }
    g_AsyncWorkMgr = made.release();
    RegisterClientWorkMgr(g_AsyncWorkMgr);
    return true;
}

void CAsyncWorkMgr::DestroyInstance()
{
    // Unregistered before the delete, so the registration never refers to a destroyed manager.
    RegisterClientWorkMgr(nullptr);
    delete g_AsyncWorkMgr;
    g_AsyncWorkMgr = nullptr;
}
