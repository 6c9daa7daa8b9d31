#include "platform/crashhook.h"

#include <atomic>
#include <csignal>
#include <ctime>
#include <sys/syscall.h>
#include <unistd.h>

namespace plat {
namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Large enough for a callback that walks the stack and formats a report.
constexpr std::size_t kAltStackBytes = 256 * 1024;
alignas(16) unsigned char g_altStack[kAltStackBytes];

std::atomic<CrashCallback> g_callback{nullptr};
std::atomic<bool> g_installed{false};
// The thread that is reporting a crash; 0 while none is.
std::atomic<long> g_reportingThread{0};

void DieByDefault(int signal)
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    // The signal is blocked while its handler runs: it stays pending and strikes with the
    // default action as soon as the handler returns. A fault that the hardware raised would
    // strike again anyway; one sent by raise() or abort() would not.
    raise(signal);
}

void WaitForTheReportingThread()
{
    // The first thread's report ends the process; wait for it, but not for ever.
    for (int i = 0; i < 300; ++i) {
        timespec tick{0, 100'000'000};
        nanosleep(&tick, nullptr);
    }
}

void OnFatalSignal(int signal, siginfo_t* info, void* context)
{
    const long self = syscall(SYS_gettid);
    long idle = 0;
    if (g_reportingThread.compare_exchange_strong(idle, self)) {
        if (CrashCallback callback = g_callback.load()) {
            CrashInfo crash;
            crash.signal = signal;
            crash.code = info ? info->si_code : 0;
            crash.faultAddress = info ? info->si_addr : nullptr;
            crash.context = context;
            callback(crash);
        }
    } else if (idle != self) {
        WaitForTheReportingThread();
    }
    DieByDefault(signal);
}

} // namespace

bool InstallCrashHandler(CrashCallback callback)
{
    g_callback = callback;
    if (g_installed.exchange(true)) {
        return true;
    }

    stack_t altStack{};
    altStack.ss_sp = g_altStack;
    altStack.ss_size = sizeof g_altStack;
    if (sigaltstack(&altStack, nullptr) != 0) {
        g_installed = false;
        return false;
    }

    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // A fault inside the callback then ends the process at once instead of nesting.
    sigemptyset(&action.sa_mask);
    for (const int signal : kFatalSignals) {
        sigaddset(&action.sa_mask, signal);
    }
    for (const int signal : kFatalSignals) {
        if (sigaction(signal, &action, nullptr) != 0) {
            g_installed = false;
            return false;
        }
    }
    return true;
}

} // namespace plat
