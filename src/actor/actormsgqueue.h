#pragma once

#include <array>
#include <cstdint>
#include <list>

// A timed message an actor keeps for itself (hits, delayed actions): a value, the message
// id, a number (nonzero numbers make a chat line), the due time, a second id and 28 further
// bytes. The whole record is the message's first value.
struct SActorQueueRecord {
    std::int32_t value = 0;
    std::int32_t msgId = 0;
    std::int32_t number = 0;
    std::uint32_t dueTime = 0;
    std::int32_t secondId = 0;
    std::array<std::uint8_t, 28> rest {};
};
static_assert(sizeof(SActorQueueRecord) == 48);

// The timed records of an actor, in the order they were queued. A list: a record keeps its
// address while it is delivered, and its handler may queue or take out others. Beside the
// records it keeps a stretch of the wrapping clock, [first, first + span], that holds every
// due time, so that the step of an actor whose records are not due yet (most of a crowd, each
// step) answers from two numbers instead of walking the list. Records are not changed in
// place. The member names are a container's, as the queue is used as one.
class CActorMsgQueue {
public:
    using const_iterator = std::list<SActorQueueRecord>::const_iterator;

    void push_back(const SActorQueueRecord& record);
    const_iterator erase(const_iterator at);
    void clear();
    bool empty() const { return m_records.empty(); }
    std::size_t size() const { return m_records.size(); }
    const SActorQueueRecord& front() const { return m_records.front(); }
    const_iterator begin() const { return m_records.begin(); }
    const_iterator end() const { return m_records.end(); }

    // False only when no record is due at `now` (TimeReached of its due time); true when one
    // may be, which the caller then checks record by record.
    bool MayHaveDue(std::uint32_t now) const;
    // Fits the stretch to the records left, after a delivery took some out.
    void Narrow();

private:
    // A span of half the clock or more cannot tell a due time apart from a past one.
    static constexpr std::uint32_t kHalfClock = 0x80000000u;

    void Widen(std::uint32_t dueTime);

    std::list<SActorQueueRecord> m_records;
    std::uint32_t m_first = 0;
    std::uint32_t m_span = 0;
};
