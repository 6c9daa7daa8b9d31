#include "platform/semaphore.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <poll.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace plat {

namespace {

// The wait is on real descriptors, so its time-out runs on the system's monotonic clock,
// never on the replaceable clock service that a test may have stopped.
std::int64_t MonotonicUs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

} // namespace

Semaphore::Semaphore()
    : m_fd(eventfd(0, EFD_SEMAPHORE | EFD_NONBLOCK | EFD_CLOEXEC))
{
}

Semaphore::~Semaphore()
{
    if (m_fd >= 0) {
        close(m_fd);
    }
}

bool Semaphore::Release(std::uint32_t count)
{
    if (!IsValid() || count == 0) {
        return false;
    }
    std::uint32_t current = m_count.load();
    do {
        if (count > kMaxCount - current) {
            return false;
        }
    } while (!m_count.compare_exchange_weak(current, current + count));
    const std::uint64_t add = count;
    while (write(m_fd, &add, sizeof add) < 0) {
        if (errno != EINTR) {
            m_count.fetch_sub(count);
            return false;
        }
    }
    return true;
}

bool Semaphore::TryAcquire()
{
    if (!IsValid()) {
        return false;
    }
    std::uint64_t one = 0;
    for (;;) {
        if (read(m_fd, &one, sizeof one) == static_cast<ssize_t>(sizeof one)) {
            m_count.fetch_sub(1);
            return true;
        }
        if (errno != EINTR) {
            return false; // EAGAIN: the count is 0
        }
    }
}

int WaitAny(std::span<Semaphore* const> semaphores, std::optional<std::uint32_t> timeoutMs)
{
    if (semaphores.empty()) {
        return -1;
    }
    std::vector<pollfd> fds;
    fds.reserve(semaphores.size());
    for (Semaphore* semaphore : semaphores) {
        if (!semaphore || !semaphore->IsValid()) {
            return -1;
        }
        fds.push_back(pollfd { semaphore->m_fd, POLLIN, 0 });
    }
    const std::int64_t deadlineUs = MonotonicUs() + std::int64_t(timeoutMs.value_or(0)) * 1000;
    for (;;) {
        // Trying in index order keeps "lowest index wins"; poll only says that something
        // may be there, and another waiter can take it first, which costs one more round.
        for (std::size_t i = 0; i < semaphores.size(); ++i) {
            if (semaphores[i]->TryAcquire()) {
                return static_cast<int>(i);
            }
        }
        int waitMs = -1;
        if (timeoutMs) {
            const std::int64_t leftUs = deadlineUs - MonotonicUs();
            if (leftUs <= 0) {
                return kWaitTimedOut;
            }
            // Rounded up, so that the wait never ends before its time.
            waitMs = static_cast<int>(std::min<std::int64_t>((leftUs + 999) / 1000, std::numeric_limits<int>::max()));
        }
        if (poll(fds.data(), fds.size(), waitMs) < 0 && errno != EINTR) {
            return -1;
        }
    }
}

} // namespace plat
