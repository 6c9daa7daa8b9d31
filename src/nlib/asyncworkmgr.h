#pragma once

#include "nlib/asyncworkptr.h"

#include <memory>
#include <vector>

class NAsyncWorkRequestQueue;
class NAsyncWorkResponseQueue;
class NAsyncWorkThread;

// NAsyncWorkMgr runs works off the main thread: the main thread posts them, a fixed number
// of workers execute them, and the main thread completes the finished ones in its per-frame
// drain. It owns both queues and the workers. The works' registry must outlive it (a
// derived manager that owns the registry destroys it after this base). The message manager
// must exist while it is built and destroyed.
class NAsyncWorkMgr {
public:
    // Builds the queues and the workers (not started yet); IsOk tells whether all of it was
    // built. A failure leaves what was built for the destructor.
    explicit NAsyncWorkMgr(unsigned workerCount);
    // Stops the workers, then gives the works still queued back to their pools without
    // executing or completing them.
    virtual ~NAsyncWorkMgr();
    NAsyncWorkMgr(const NAsyncWorkMgr&) = delete;
    NAsyncWorkMgr& operator=(const NAsyncWorkMgr&) = delete;

    bool IsOk() const { return m_ok; }
    unsigned GetWorkerCount() const { return m_workerCount; }

    // Starts the workers in creation order; false at the first one that fails (the later
    // ones are not started). True when all started or there are none.
    bool Start();
    // Queues a handle that holds a work and wakes a worker; an empty handle posts nothing.
    // Main thread only.
    void PostRequest(NAsyncWorkPtr work);
    // Completes up to maxCount finished works on the calling (main) thread, stopping at the
    // first empty pop; each goes back to its pool after its OnComplete.
    virtual void ProcessResponses(unsigned maxCount);
    // Sends every worker the quit message and joins it, in creation order. A worker inside
    // a work ends after that work.
    void Stop();

private:
    bool Build();

    bool m_ok = false;
    const unsigned m_workerCount;
    std::unique_ptr<NAsyncWorkRequestQueue> m_requests;
    std::unique_ptr<NAsyncWorkResponseQueue> m_responses;
    std::vector<std::unique_ptr<NAsyncWorkThread>> m_workers;
};

// The client's manager whose finished works the modes complete once a frame; set while it
// exists (its owner registers and clears it), null otherwise.
void RegisterClientWorkMgr(NAsyncWorkMgr* manager);
// Completes up to maxCount finished works of the registered manager on the calling (main)
// thread; nothing without one.
void ProcessClientWorks(unsigned maxCount);
