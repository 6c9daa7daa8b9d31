#pragma once

// The hook point for crash reports: one handler for the fatal signals that calls a registered
// callback on the crashing thread, then lets the process die as it would have without it.
// The report itself (stack walk, the game's state, the dialog) is built by the callback, with
// the tools of crashinspect.h and crashdialog.h.
namespace plat {

struct CrashInfo {
    int signal = 0;                     // SIGSEGV, SIGBUS, SIGFPE, SIGILL or SIGABRT
    int code = 0;                       // the signal's si_code (why it was raised)
    const void* faultAddress = nullptr; // the address that faulted, where the signal has one
    const void* context = nullptr;      // the crashing thread's ucontext_t, for a stack walk
    bool uncaughtException = false;     // SIGABRT raised by std::terminate (an uncaught C++ exception)
};

// Runs inside a signal handler, on a separate stack, on the thread that crashed: it may call
// only async-signal-safe functions (write, formatting into its own fixed buffers, ...).
using CrashCallback = void (*)(const CrashInfo& info);

// Installs the handler for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT, with an alternate
// signal stack for the calling thread so that a stack overflow of the main thread is reported
// too. Calling it again only replaces the callback; nullptr leaves none. The callback runs at
// most once per process: a crash inside it, or on a second thread meanwhile, is not reported
// again. Afterwards the signal is raised again with its default action, so the exit status
// and any core dump stay as they would be. It also installs a std::terminate handler that
// marks the abort which follows as an uncaught exception, then runs the previous handler (the
// C++ library's, which names the exception on stderr). False when the handler could not be
// installed.
bool InstallCrashHandler(CrashCallback callback);

// Gives the calling thread an alternate signal stack of its own, so that a stack overflow on
// it is reported too (the signal handler cannot run on the stack that overflowed). Every
// thread the program starts calls it first; the thread that installed the handler has one
// already, and a second call on a thread changes nothing. The stack is freed when the thread
// ends. False when no stack could be set up; the thread runs on, only its stack overflows
// then end the process unreported.
bool PrepareThreadForCrashReports();

} // namespace plat
