/*
 * Tests the crash handler through death tests: a child process installs a callback, brings about a
 * fatal signal, and the parent checks both the signal that killed it and what the callback wrote
 * to standard error. The callbacks format their lines without the C library's formatted output,
 * because they run inside a signal handler. The handler is installed in the child, so the parent's
 * signal handling stays as it was.
 */
#include "platform/crashhook.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Async-signal-safe: formats by hand and writes once.
void WriteLine(const char* label, std::uintptr_t value)
{
    // Large enough for the longest line: 60 label characters, 20 digits of a 64-bit value and the
    // line feed make 81.
    char line[96];
    std::size_t n = 0;
    for (const char* p = label; *p && n < 60; ++p) {
        line[n++] = *p;
    }
    char digits[24];
    int count = 0;
    // Runs at least once so that zero still prints a digit. The digits come out lowest first, and
    // the loop after this one reverses them.
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) {
        line[n++] = digits[--count];
    }
    line[n++] = '\n';
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, n);
}

// Addresses in the first page are never mapped. Read through a volatile so the compiler
// cannot see (and warn about) the bad store.
volatile std::uintptr_t g_unmappedAddress = 16;
// Volatile keeps the compiler from proving that the recursion has no end.
volatile int g_neverReachedDepth = -1;

void WriteTo(std::uintptr_t address)
{
    *reinterpret_cast<volatile int*>(address) = 1;
}

void ReportSignal(const plat::CrashInfo& info)
{
    WriteLine("crash callback: signal ", static_cast<std::uintptr_t>(info.signal));
    WriteLine("crash callback: address ", reinterpret_cast<std::uintptr_t>(info.faultAddress));
}

void ReportUncaughtException(const plat::CrashInfo& info)
{
    WriteLine("crash callback: uncaught exception ", info.uncaughtException ? 1 : 0);
}

void CrashInsideTheCallback(const plat::CrashInfo&)
{
    WriteLine("crash callback: entered ", 1);
    WriteTo(g_unmappedAddress);
}

// The child of a death test must not leave a core file behind.
void NoCoreDump()
{
    prctl(PR_SET_DUMPABLE, 0);
}

[[gnu::noinline]] int Recurse(int depth)
{
    if (depth == g_neverReachedDepth) {
        return 0;
    }
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    // Reading the frame after the call rules out a tail call, which would turn the recursion into
    // a loop that uses no stack. At 512 bytes or more a level, an 8 MiB stack is gone within 16384
    // levels.
    return Recurse(depth + 1) + frame[0];
}

class CrashHook : public testing::Test {
protected:
    // The threadsafe style runs the test program afresh for each child instead of only forking,
    // which matters as some of these tests start threads.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

class CrashHookSignal : public CrashHook, public testing::WithParamInterface<int> {};

TEST_P(CrashHookSignal, CallbackRunsThenTheSignalKillsTheProcess)
{
    const int signal = GetParam();
    EXPECT_EXIT(
        {
            NoCoreDump();
            plat::InstallCrashHandler(&ReportSignal);
            raise(signal);
        },
        testing::KilledBySignal(signal), "crash callback: signal " + std::to_string(signal) + "\n");
}

INSTANTIATE_TEST_SUITE_P(FatalSignals, CrashHookSignal, testing::Values(SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT));

TEST_F(CrashHook, RealFaultReportsItsAddress)
{
    EXPECT_EXIT(
        {
            NoCoreDump();
            plat::InstallCrashHandler(&ReportSignal);
            WriteTo(g_unmappedAddress);
        },
        testing::KilledBySignal(SIGSEGV), "crash callback: signal 11\ncrash callback: address 16\n");
}

TEST_F(CrashHook, StackOverflowIsReportedOnTheAlternateStack)
{
    EXPECT_EXIT(
        {
            NoCoreDump();
            plat::InstallCrashHandler(&ReportSignal);
            Recurse(0);
        },
        testing::KilledBySignal(SIGSEGV), "crash callback: signal 11\n");
}

TEST_F(CrashHook, AbortIsReported)
{
    EXPECT_EXIT(
        {
            NoCoreDump();
            plat::InstallCrashHandler(&ReportSignal);
            std::abort();
        },
        testing::KilledBySignal(SIGABRT), "crash callback: signal 6\n");
}

TEST_F(CrashHook, UncaughtExceptionIsToldApartFromAnAbort)
{
    // The pattern fixes the order too: the exception's text is printed first, then the callback's
    // line.
    EXPECT_EXIT(
        {
            NoCoreDump();
            plat::InstallCrashHandler(&ReportUncaughtException);
            std::thread([] { throw std::runtime_error("nobody catches this"); }).join();
        },
        testing::KilledBySignal(SIGABRT), "nobody catches this.*crash callback: uncaught exception 1\n");
    EXPECT_EXIT(
        {
            NoCoreDump();
            plat::InstallCrashHandler(&ReportUncaughtException);
            std::abort();
        },
        testing::KilledBySignal(SIGABRT), "crash callback: uncaught exception 0\n");
}

TEST_F(CrashHook, StackOverflowOnAPreparedThreadIsReported)
{
    EXPECT_EXIT(
        {
            NoCoreDump();
            plat::InstallCrashHandler(&ReportSignal);
            std::thread worker([] {
                // The second call checks that preparing a thread twice is harmless. If either call
                // failed, the child would end normally and the death test would fail. An alternate
                // signal stack belongs to one thread, so the worker needs its own.
                if (plat::PrepareThreadForCrashReports() && plat::PrepareThreadForCrashReports()) {
                    Recurse(0);
                }
            });
            worker.join();
        },
        testing::KilledBySignal(SIGSEGV), "crash callback: signal 11\n");
}

TEST_F(CrashHook, CrashInsideTheCallbackStillEndsTheProcess)
{
    // SIGFPE is raised, yet the process must die of SIGSEGV: the bad store in the callback is a
    // fresh fault that ends it, without entering the callback in a loop.
    EXPECT_EXIT(
        {
            NoCoreDump();
            plat::InstallCrashHandler(&CrashInsideTheCallback);
            raise(SIGFPE);
        },
        testing::KilledBySignal(SIGSEGV), "crash callback: entered 1\n");
}

} // namespace
