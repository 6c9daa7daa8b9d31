#include "platform/quitsignal.h"

#include <atomic>
#include <csignal>

namespace plat {
namespace {

std::atomic<bool> g_quitSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void OnQuitSignal(int)
{
    g_quitSignalled.store(true, std::memory_order_relaxed);
}

} // namespace

void CatchQuitSignals()
{
    struct sigaction action {};
    action.sa_handler = &OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool TakeQuitSignal() { return g_quitSignalled.exchange(false, std::memory_order_relaxed); }

} // namespace plat
