/*
 * Matches wake-ups to runnable works: Pop takes the earliest work with a free key and marks that
 * key, and ReleaseKey unmarks it and repays a wake-up spent in vain.
 */
#include "nlib/asyncworkrequestqueue.h"

#include "nlib/asyncwork.h"

#include <algorithm>

void NAsyncWorkRequestQueue::Push(NAsyncWorkPtr work)
{
    NSyncObject guard(m_lock);
    m_works.push_back(std::move(work));
    m_semaphore.Release(1);
}

NAsyncWorkPtr NAsyncWorkRequestQueue::Pop()
{
    NSyncObject guard(m_lock);
    if (m_works.empty()) {
        return {};
    }
    std::size_t examined = 0;
    for (auto it = m_works.begin(); it != m_works.end() && examined < kScanLimit; ++it, ++examined) {
        const std::uint64_t key = (*it)->GetWorkKey();
        if (std::find(m_busyKeys.begin(), m_busyKeys.end(), key) == m_busyKeys.end()) {
            m_busyKeys.push_back(key);
            NAsyncWorkPtr taken = std::move(*it);
            m_works.erase(it);
            return taken;
        }
    }
    // The wake-up used up a semaphore count without taking a work. Unless it is noted here and
    // repaid later, a queued work could wait with no count left to wake a worker.
    ++m_deferredWakes;
    return {};
}

void NAsyncWorkRequestQueue::ReleaseKey(std::uint64_t key)
{
    NSyncObject guard(m_lock);
    const auto busy = std::find(m_busyKeys.begin(), m_busyKeys.end(), key);
    if (busy != m_busyKeys.end()) {
        m_busyKeys.erase(busy);
    }
    if (m_deferredWakes > 0) {
        --m_deferredWakes;
        m_semaphore.Release(1);
    }
}
