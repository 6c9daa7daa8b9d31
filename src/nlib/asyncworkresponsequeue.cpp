/*
 * Passes finished works between threads in first-in, first-out order, with each push and pop under
 * the same lock.
 */
#include "nlib/asyncworkresponsequeue.h"

void NAsyncWorkResponseQueue::Push(NAsyncWorkPtr work)
{
    NSyncObject guard(m_lock);
    m_works.push_back(std::move(work));
}

NAsyncWorkPtr NAsyncWorkResponseQueue::Pop()
{
    NSyncObject guard(m_lock);
    if (m_works.empty()) {
        return {};
    }
    NAsyncWorkPtr front = std::move(m_works.front());
    m_works.pop_front();
    return front;
}
