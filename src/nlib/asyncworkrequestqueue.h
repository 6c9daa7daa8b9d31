#pragma once

#include "nlib/asyncworkptr.h"
#include "nlib/syncobject.h"
#include "platform/semaphore.h"

#include <cstdint>
#include <list>
#include <vector>

// NAsyncWorkRequestQueue holds the works waiting for a worker. A work's key is busy from
// the moment a worker takes it until ReleaseKey, and a work whose key is busy waits, so two
// works with equal keys never execute at once. The semaphore counts pushed works plus
// deferred wake-ups; the workers wait on it. The main thread pushes, workers pop and push
// back; one lock guards the list, the busy keys and the deferred counter.
class NAsyncWorkRequestQueue {
public:
    // A wake-up looks at no more than this many queued works, so a long queue of works
    // with busy keys costs a bounded scan.
    static constexpr std::size_t kScanLimit = 40;

    NAsyncWorkRequestQueue() = default;
    // Remaining works go back to their pools, front to back, without executing.
    virtual ~NAsyncWorkRequestQueue() = default;
    NAsyncWorkRequestQueue(const NAsyncWorkRequestQueue&) = delete;
    NAsyncWorkRequestQueue& operator=(const NAsyncWorkRequestQueue&) = delete;

    // False when the semaphore could not be made.
    bool IsOk() const { return m_semaphore.IsValid(); }

    // Appends the handle and wakes one worker.
    void Push(NAsyncWorkPtr work);
    // Without waiting: the first of the first kScanLimit works whose key is not busy, its
    // key marked busy. Empty when the queue is empty, or when every work looked at has a busy
    // key; that wake-up is then deferred to the next ReleaseKey.
    NAsyncWorkPtr Pop();
    // Frees the key taken by Pop and, when a wake-up was deferred, wakes a worker again.
    void ReleaseKey(std::uint64_t key);

    plat::Semaphore& GetSemaphore() { return m_semaphore; }

private:
    NCriticalSection m_lock;
    plat::Semaphore m_semaphore;
    std::vector<std::uint64_t> m_busyKeys; // in the order they were taken
    std::uint32_t m_deferredWakes = 0;
    // Declared last, so the works still queued go back to their pools first.
    std::list<NAsyncWorkPtr> m_works;
};
