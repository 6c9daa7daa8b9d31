#include "appbase/unhandledexceptionhandler.h"

#include "appbase/crashcontext.h"
#include "platform/crashdialog.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Every test here crashes a child process: the handler, once installed, stays installed for
// the life of the process, so the test process itself never installs it.
namespace {

volatile int* volatile g_null = nullptr;

void AnnounceCompletion()
{
    const char line[] = "completion callback ran\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, sizeof line - 1);
}

// The child of a death test must not leave a core file behind.
void StartCrashingChild()
{
    prctl(PR_SET_DUMPABLE, 0);
    ASSERT_TRUE(CUnhandledExceptionHandler::CreateInstance(&AnnounceCompletion));
    g_crashContext.SetJobName("Swordsman");
    g_crashContext.SetBreadcrumb("src/3dlib/renderer.cpp", 4242);
}

// A helper that stands in for the dialog and shows what it was handed on stderr, with the zero
// bytes between the fields made visible.
void UseStderrAsTheDialog()
{
    const std::vector<std::string> helper = { "/bin/sh", "-c", "tr '\\000' '|' >&2" };
    plat::SetCrashDialogCommand(helper);
    plat::SetCrashDialogAvailable(true);
}

// An exception that leaves a thread's function ends the program through std::terminate.
void ThrowOnAThread()
{
    std::thread([] { throw std::logic_error("left uncaught"); }).join();
}

// The sanitizer build would stop at its own null check before the fault.
[[gnu::noinline, gnu::no_sanitize("null")]] void DereferenceNull()
{
    *g_null = 1;
}

class UnhandledExceptionHandler : public testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(UnhandledExceptionHandler, NullDereferenceReportsStackAndBreadcrumbThenDies)
{
    EXPECT_EXIT(
        {
            StartCrashingChild();
            DereferenceNull();
        },
        testing::KilledBySignal(SIGSEGV),
        "^Module Name: [^\r]*appbase_tests\r\n.*"
        "Exception Type: 0xc0000005\r\n\r\n"
        "(0x[0-9a-f]{16}\t[^\r]*appbase_tests\r\n)+"
        ".*rax: 0x.*"
        "stack [0-9a-f]{16} - [0-9a-f]{16}\r\n"
        "([0-9A-F]{16} : ([0-9A-F]{2} ){16}\r\n){16}"
        "\r\nLaunch Info \r\n((0000 ){8}\r\n){4}"
        "\r\nJob : Swordsman\r\n"
        "\r\nrenderer.cpp 4242\r\n"
        "completion callback ran\n$");
}

TEST_F(UnhandledExceptionHandler, DestroyedInstanceLeavesTheHandlerButNotTheCallback)
{
    EXPECT_EXIT(
        {
            StartCrashingChild();
            CUnhandledExceptionHandler::DestroyInstance();
            DereferenceNull();
        },
        testing::KilledBySignal(SIGSEGV), "\r\nrenderer.cpp 4242\r\n$");
}

TEST_F(UnhandledExceptionHandler, SecondInstanceIsRefused)
{
    EXPECT_EXIT(
        {
            const bool first = CUnhandledExceptionHandler::CreateInstance(nullptr);
            const bool second = CUnhandledExceptionHandler::CreateInstance(nullptr);
            CUnhandledExceptionHandler::DestroyInstance();
            const bool afterDestroy = CUnhandledExceptionHandler::CreateInstance(nullptr);
            std::_Exit(first && !second && afterDestroy ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(UnhandledExceptionHandler, UnreadableStackPointerStillGivesAReport)
{
    EXPECT_EXIT(
        {
            StartCrashingChild();
            // A stack pointer that points nowhere, then a fault: the report must not fault too.
            asm volatile("movq $16, %%rsp\n\tmovq (%%rsp), %%rax" ::: "rax", "memory");
        },
        testing::KilledBySignal(SIGSEGV),
        "Exception Type: 0xc0000005\r\n.*"
        "stack 0000000000000010 - 0000000000000410\r\n"
        "0000000000000010 : (\\?\\? ){16}\r\n.*"
        "\r\nrenderer.cpp 4242\r\ncompletion callback ran\n$");
}

TEST_F(UnhandledExceptionHandler, UncaughtExceptionIsReported)
{
    EXPECT_EXIT(
        {
            StartCrashingChild();
            ThrowOnAThread();
        },
        testing::KilledBySignal(SIGABRT), "Exception Type: 0xe06d7363\r\n.*completion callback ran\n$");
}

TEST_F(UnhandledExceptionHandler, DialogHelperGetsCaptionIntroAndReport)
{
    EXPECT_EXIT(
        {
            StartCrashingChild();
            UseStderrAsTheDialog();
            DereferenceNull();
        },
        testing::KilledBySignal(SIGSEGV),
        "\r\nrenderer.cpp 4242\r\n"
        "[0-9]+\\|Holvane\\(tm\\) Error Handler\\|Unexpected program error occured !!!\r\n"
        "Quenmark will be shutdown because of unexpected program error. Please report these errors to Holvane "
        "or Game Master\\.\\|Module Name: .*\r\nrenderer.cpp 4242\r\n"
        "completion callback ran\n$");
}

} // namespace
