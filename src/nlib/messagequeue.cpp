/*
 * Keeps records in arrival order under a lock; Pop leaves the semaphore alone, so the caller must
 * have taken the count.
 */
#include "nlib/messagequeue.h"

void NMessageQueue::Push(std::uint32_t id, std::intptr_t wparam, std::intptr_t lparam)
{
    NSyncObject guard(m_lock);
    m_records.push_back(NMessage { id, wparam, lparam });
    m_semaphore.Release(1);
}

std::optional<NMessage> NMessageQueue::Pop()
{
    NSyncObject guard(m_lock);
    if (m_records.empty()) {
        return std::nullopt;
    }
    NMessage front = m_records.front();
    m_records.pop_front();
    return front;
}
