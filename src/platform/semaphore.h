#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>

namespace plat {

// A counting semaphore (initial count 0, at most kMaxCount) that a thread can wait on
// together with others through WaitAny. Any thread may release or take; the object must
// outlive every waiter.
class Semaphore {
public:
    static constexpr std::uint32_t kMaxCount = 0x7FFFFFFF;

    Semaphore();
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // False when the system could not make the semaphore (no descriptors left); every
    // other operation then fails.
    bool IsValid() const { return m_fd >= 0; }
    // Adds count; false (and nothing added) for 0 or when that would pass kMaxCount.
    bool Release(std::uint32_t count = 1);
    // Takes one count without waiting; false when the count is 0.
    bool TryAcquire();

private:
    friend int WaitAny(std::span<Semaphore* const> semaphores, std::optional<std::uint32_t> timeoutMs);

    int m_fd = -1;
    // Counts ahead of the descriptor on release and behind it on acquire, so it never
    // reads below the true count and the maximum is never passed.
    std::atomic<std::uint32_t> m_count { 0 };
};

// What WaitAny answers when its time-out passed with no count taken.
inline constexpr int kWaitTimedOut = -2;

// Waits until one of the semaphores has a count and takes one from it, for at most
// `timeoutMs` when one is given (0: only looks), else for as long as it takes. When several
// have one, the lowest index is taken, so a caller that lists its quit signal first sees it
// before other work. Returns that index; kWaitTimedOut when the time-out passed; -1 when the
// list is empty, holds an invalid semaphore, or the wait failed.
int WaitAny(std::span<Semaphore* const> semaphores, std::optional<std::uint32_t> timeoutMs = std::nullopt);

} // namespace plat
