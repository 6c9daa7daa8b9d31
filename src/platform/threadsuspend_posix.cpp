/*
 * Stops a thread by queueing it a real-time signal whose handler sleeps on a futex. Suspend resets
 * both words, sends their address with the signal and waits for parked to become 1; Resume sets
 * release and waits for parked to return to 0. The handler works on the suspender's own words, so
 * the object must outlive any signal still on its way.
 */
#include "platform/threadsuspend.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <ctime>
#include <linux/futex.h>
#include <mutex>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace plat {

namespace {

constexpr long kStopWaitNs = 1'000'000'000;
constexpr long kPollNs = 10'000'000;

int SuspendSignal()
{
    return SIGRTMIN + 3;
}

std::uint32_t Load(std::uint32_t* word)
{
    return std::atomic_ref<std::uint32_t>(*word).load();
}

void Store(std::uint32_t* word, std::uint32_t value)
{
    std::atomic_ref<std::uint32_t>(*word).store(value);
}

// Returns at once if the word no longer holds `expected`, so a change just before the call is not
// slept through. A timeout of 0 waits without limit; others must stay below one second, as only
// the nanosecond field is filled.
void FutexWait(std::uint32_t* word, std::uint32_t expected, long timeoutNs)
{
    const timespec timeout { 0, timeoutNs };
    syscall(SYS_futex, word, FUTEX_WAIT_PRIVATE, expected, timeoutNs > 0 ? &timeout : nullptr, nullptr, 0);
}

void FutexWake(std::uint32_t* word)
{
    syscall(SYS_futex, word, FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

// Runs on the stopped thread; only atomics and system calls, so it is async-signal-safe. The
// words travel with the signal, so one handler serves every suspender.
void OnSuspendSignal(int, siginfo_t* info, void*)
{
    // The system calls below may change errno under the interrupted code.
    const int savedErrno = errno;
    auto* words = static_cast<SuspendWords*>(info->si_value.sival_ptr);
    std::uint32_t* parked = &words->parked;
    std::uint32_t* release = &words->release;
    Store(parked, 1);
    FutexWake(parked);
    while (Load(release) == 0) {
        FutexWait(release, 0, 0);
    }
    Store(parked, 0);
    FutexWake(parked);
    errno = savedErrno;
}

bool InstallHandler()
{
    static bool installed = false;
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_sigaction = &OnSuspendSignal;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        installed = sigaction(SuspendSignal(), &action, nullptr) == 0;
    });
    return installed;
}

} // namespace

bool ThreadSuspender::Suspend(std::thread::native_handle_type thread)
{
    if (m_suspended || pthread_equal(thread, pthread_self()) || !InstallHandler()) {
        return false;
    }
    Store(&m_words.parked, 0);
    // Reset before the signal goes out: a release still at 1 would let the handler return at once.
    Store(&m_words.release, 0);
    sigval value {};
    value.sival_ptr = &m_words;
    if (pthread_sigqueue(thread, SuspendSignal(), value) == 0) {
        // At most 100 waits of 10 ms each.
        for (long waited = 0; waited < kStopWaitNs && Load(&m_words.parked) == 0; waited += kPollNs) {
            FutexWait(&m_words.parked, 0, kPollNs);
        }
        m_suspended = Load(&m_words.parked) == 1;
    }
    if (!m_suspended) {
        // A signal that arrives after all must not stop the thread for good.
        Store(&m_words.release, 1);
        FutexWake(&m_words.release);
    }
    return m_suspended;
}

bool ThreadSuspender::Resume()
{
    if (!m_suspended) {
        return false;
    }
    m_suspended = false;
    Store(&m_words.release, 1);
    FutexWake(&m_words.release);
    // Without this wait, a quick new Suspend could reset release to 0 before the handler had seen
    // the 1.
    while (Load(&m_words.parked) == 1) {
        FutexWait(&m_words.parked, 1, kPollNs);
    }
    return true;
}

bool ThreadSuspender::IsSuspended() const
{
    return m_suspended;
}

} // namespace plat
