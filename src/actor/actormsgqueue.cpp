#include "actor/actormsgqueue.h"

#include <algorithm>

void CActorMsgQueue::push_back(const SActorQueueRecord& record)
{
    Widen(record.dueTime);
    m_records.push_back(record);
}

CActorMsgQueue::const_iterator CActorMsgQueue::erase(const_iterator at)
{
    // The stretch still holds every due time left; Narrow fits it again.
    const_iterator next = m_records.erase(at);
    if (m_records.empty()) {
        m_first = 0;
        m_span = 0;
    }
    return next;
}

void CActorMsgQueue::clear()
{
    m_records.clear();
    m_first = 0;
    m_span = 0;
}

bool CActorMsgQueue::MayHaveDue(std::uint32_t now) const
{
    if (m_records.empty()) {
        return false;
    }
    if (m_span >= kHalfClock) {
        return true;
    }
    // For a due time first + d with d <= span, now - (first + d) lies in
    // [now - first - span, now - first]; when all of that is in the upper half of the clock,
    // the signed difference is negative for every record.
    return now - m_first < kHalfClock + m_span;
}

void CActorMsgQueue::Narrow()
{
    m_first = 0;
    m_span = 0;
    bool first = true;
    for (const SActorQueueRecord& record : m_records) {
        if (first) {
            m_first = record.dueTime;
            first = false;
        } else {
            Widen(record.dueTime);
        }
    }
}

void CActorMsgQueue::Widen(std::uint32_t dueTime)
{
    if (m_records.empty()) {
        m_first = dueTime;
        m_span = 0;
        return;
    }
    if (m_span >= kHalfClock) {
        return;
    }
    const std::uint32_t after = dueTime - m_first;
    if (after <= m_span) {
        return;
    }
    if (after < kHalfClock) {
        m_span = after;
        return;
    }
    // Before the stretch: it starts at the new time. A span that reaches half the clock
    // stays there, and every step then walks the records.
    // (Both terms are at most half the clock, so the sum does not wrap.)
    m_span = std::min(m_span + (m_first - dueTime), kHalfClock);
    m_first = dueTime;
}
