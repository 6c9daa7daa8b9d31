#include "platform/crashhook.h"

#include <atomic>
#include <csignal>
#include <ctime>
#include <exception>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace plat {
namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Large enough for a callback that walks the stack and formats a report.
constexpr std::size_t kAltStackBytes = 256 * 1024;

std::atomic<CrashCallback> g_callback{nullptr};
std::atomic<bool> g_installed{false};
// The thread that is reporting a crash; 0 while none is.
std::atomic<long> g_reportingThread{0};
// Set by the terminate handler just before the abort it leads to.
std::atomic<bool> g_terminating{false};
std::terminate_handler g_previousTerminate = nullptr;

// One thread's alternate signal stack, with a guard page below it so that an overflow of the
// handler itself faults instead of writing into other memory.
class ThreadAltStack {
public:
    ~ThreadAltStack()
    {
        if (m_mapping != nullptr) {
            stack_t off{};
            off.ss_flags = SS_DISABLE;
            sigaltstack(&off, nullptr);
            munmap(m_mapping, m_mappingBytes);
        }
    }

    bool Prepare()
    {
        if (m_mapping != nullptr) {
            return true;
        }
        const auto pageBytes = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        const std::size_t bytes = kAltStackBytes + pageBytes;
        void* mapping = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapping == MAP_FAILED) {
            return false;
        }
        stack_t altStack{};
        altStack.ss_sp = static_cast<unsigned char*>(mapping) + pageBytes;
        altStack.ss_size = kAltStackBytes;
        if (mprotect(mapping, pageBytes, PROT_NONE) != 0 || sigaltstack(&altStack, nullptr) != 0) {
            munmap(mapping, bytes);
            return false;
        }
        m_mapping = mapping;
        m_mappingBytes = bytes;
        return true;
    }

private:
    void* m_mapping = nullptr;
    std::size_t m_mappingBytes = 0;
};

thread_local ThreadAltStack t_altStack;

[[noreturn]] void OnTerminate()
{
    g_terminating = true;
    if (g_previousTerminate != nullptr) {
        g_previousTerminate();
    }
    std::abort();
}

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
            crash.uncaughtException = signal == SIGABRT && g_terminating.load();
            callback(crash);
        }
    } else if (idle != self) {
        WaitForTheReportingThread();
    }
    DieByDefault(signal);
}

} // namespace

bool PrepareThreadForCrashReports()
{
    return t_altStack.Prepare();
}

bool InstallCrashHandler(CrashCallback callback)
{
    g_callback = callback;
    if (g_installed.exchange(true)) {
        return true;
    }

    if (!PrepareThreadForCrashReports()) {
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
    g_previousTerminate = std::set_terminate(&OnTerminate);
    return true;
}

} // namespace plat
