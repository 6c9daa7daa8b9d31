#include "platform/quitsignal.h"

#include "platform/threadname.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <thread>

namespace plat {
namespace {

std::atomic<bool> g_quitSignalled { false };
std::atomic<bool> g_deadlineRunning { false };
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
// The watcher's wake-up: the handler writes the signal's number into it. -1 until a deadline
// is enforced.
std::atomic<int> g_wakeWrite { -1 };
static_assert(std::atomic<int>::is_always_lock_free, "read from a signal handler");

extern "C" void OnQuitSignal(int signalNumber)
{
    g_quitSignalled.store(true, std::memory_order_relaxed);
    const int wake = g_wakeWrite.load(std::memory_order_relaxed);
    if (wake >= 0) {
        g_deadlineRunning.store(true, std::memory_order_relaxed);
        const int savedErrno = errno;
        const auto byte = static_cast<unsigned char>(signalNumber);
        [[maybe_unused]] const ssize_t written = write(wake, &byte, 1);
        errno = savedErrno;
    }
}

// Waits for a quit signal, gives the program its grace and then ends it by that signal.
void WatchQuitDeadline(int wakeRead, int graceMs)
{
    SetCurrentThreadName("quit-deadline");
    unsigned char signalNumber = 0;
    while (read(wakeRead, &signalNumber, 1) != 1) {
        if (errno != EINTR) {
            return;
        }
    }
    // Only the time passing counts; further signals in the grace change nothing.
    pollfd none { -1, 0, 0 };
    while (poll(&none, 1, graceMs) < 0 && errno == EINTR) {
    }
    std::signal(signalNumber, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signalNumber);
}

} // namespace

void CatchQuitSignals()
{
    struct sigaction action { };
    action.sa_handler = &OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool TakeQuitSignal() { return g_quitSignalled.exchange(false, std::memory_order_relaxed); }

bool QuitDeadlineRunning() { return g_deadlineRunning.load(std::memory_order_relaxed); }
bool IsQuitSignalPending() { return g_quitSignalled.load(std::memory_order_relaxed); }

void EnforceQuitDeadline(int graceMs)
{
    int wake[2];
    if (g_wakeWrite.load() >= 0 || pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    // The reading end blocks; only the handler's end must never block.
    fcntl(wake[0], F_SETFL, 0);
    std::thread(&WatchQuitDeadline, wake[0], graceMs).detach();
    g_wakeWrite.store(wake[1]);
}

} // namespace plat
