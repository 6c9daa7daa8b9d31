#pragma once

#include "nlib/message.h"
#include "nlib/syncobject.h"
#include "platform/semaphore.h"

#include <deque>
#include <optional>

// NMessageQueue is one thread's inbox. Any thread pushes; the owning thread waits on the
// semaphore (one count per record, possibly together with other semaphores) and then pops.
class NMessageQueue {
public:
    NMessageQueue() = default;
    virtual ~NMessageQueue() = default;
    NMessageQueue(const NMessageQueue&) = delete;
    NMessageQueue& operator=(const NMessageQueue&) = delete;

    // False when the semaphore could not be made; the owner then discards the queue.
    bool IsOk() const { return m_semaphore.IsValid(); }

    // Appends a record and adds one count to the semaphore.
    void Push(std::uint32_t id, std::intptr_t wparam, std::intptr_t lparam);
    // Takes the front record without waiting; nullopt when the queue is empty.
    std::optional<NMessage> Pop();

    plat::Semaphore& GetSemaphore() { return m_semaphore; }

private:
    NCriticalSection m_lock;
    std::deque<NMessage> m_records;
    plat::Semaphore m_semaphore;
};
