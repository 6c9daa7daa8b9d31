#pragma once

#include "nlib/asyncworkptr.h"
#include "nlib/syncobject.h"

#include <list>

// NAsyncWorkResponseQueue holds finished works until the main thread drains them. Workers
// push, the main thread polls; it has no semaphore.
class NAsyncWorkResponseQueue {
public:
    NAsyncWorkResponseQueue() = default;
    // Remaining works go back to their pools without being completed.
    virtual ~NAsyncWorkResponseQueue() = default;
    NAsyncWorkResponseQueue(const NAsyncWorkResponseQueue&) = delete;
    NAsyncWorkResponseQueue& operator=(const NAsyncWorkResponseQueue&) = delete;

    void Push(NAsyncWorkPtr work);
    // The front handle; an empty handle when the queue is empty.
    NAsyncWorkPtr Pop();

private:
    NCriticalSection m_lock;
    std::list<NAsyncWorkPtr> m_works;
};
