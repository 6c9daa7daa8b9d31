/*
 * Exercises starting programs and opening web addresses. The first tests start real processes
 * through the POSIX launcher and check what the result says about start and exit; the later ones
 * install a recording launcher, so no browser is opened and the exact arguments can be compared.
 * Whether a browser is available is state shared across the process, so the tests that switch it
 * on switch it off again before they end.
 */
#include "platform/shell.h"
#include "support/recordingprocesslauncher.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using plat::ProcessWait;

// Blocks until the child has ended, so the caller can read its exit code from the result.
plat::SpawnResult RunAndWait(std::vector<std::string> argv)
{
    return plat::PosixProcessLauncher().Spawn(argv, ProcessWait::UntilExit);
}

TEST(Shell, SpawnReportsStartAndExitCode)
{
    const plat::SpawnResult ok = RunAndWait({"true"});
    EXPECT_TRUE(ok.started);
    EXPECT_EQ(ok.exitCode, 0);

    EXPECT_EQ(RunAndWait({"/bin/sh", "-c", "exit 3"}).exitCode, 3);

    // The shell kills itself with a signal. It did start, but it never returned an exit code, so
    // the code stays empty instead of holding some number.
    const plat::SpawnResult killed = RunAndWait({"/bin/sh", "-c", "kill -9 $$"});
    EXPECT_TRUE(killed.started);
    EXPECT_FALSE(killed.exitCode.has_value());

    const plat::SpawnResult missing = RunAndWait({"/nonexistent/quenmark-no-such-program"});
    EXPECT_FALSE(missing.started);
    EXPECT_FALSE(missing.exitCode.has_value());
}

TEST(Shell, ArgumentsReachTheProgramUnsplit)
{
    // A shell line would split these at the blank and run the part after ";".
    const std::string tricky = "a b;touch x $(id) 'q\"";
    // After the script, sh takes the next argument as $0 and the one after as $1. Passing the same
    // text twice lets the script check that it got exactly one parameter and that both copies are
    // equal.
    EXPECT_EQ(RunAndWait({"/bin/sh", "-c", "test \"$#\" = 1 && test \"$1\" = \"$0\"", tricky, tricky}).exitCode, 0);
}

TEST(Shell, ChildInheritsNoDescriptorsBeyondTheStandardThree)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0); // deliberately without O_CLOEXEC
    // The probe looks for the number of the pipe's read end among the child's own descriptors and
    // exits with 0 when it is absent. Both ends stay open here until the child has ended,
    // otherwise the check would prove nothing.
    const std::string probe = "test ! -e /proc/self/fd/" + std::to_string(fds[0]);
    const plat::SpawnResult result = RunAndWait({"/bin/sh", "-c", probe});
    close(fds[0]);
    close(fds[1]);
    EXPECT_EQ(result.exitCode, 0);
}

TEST(Shell, DetachedStartReturnsAtOnce)
{
    const std::vector<std::string> argv = {"true"};
    const plat::SpawnResult result = plat::PosixProcessLauncher().Spawn(argv, ProcessWait::Detach);
    EXPECT_TRUE(result.started);
    EXPECT_FALSE(result.exitCode.has_value());
}

TEST(Shell, StartProcessGoesThroughTheInstalledLauncher)
{
    RecordingProcessLauncher launcher;
    // Declared after the launcher, so it is destroyed first and the launcher outlives its
    // installation.
    ScopedProcessLauncher scoped(launcher);

    const std::vector<std::string> argv = {"/opt/quenmark/quenmark", "--root", "/opt/quenmark"};
    EXPECT_TRUE(plat::StartProcess(argv, ProcessWait::Detach).started);
    // An empty argument list is refused before it gets to the launcher, which is why only one
    // start is recorded below.
    EXPECT_FALSE(plat::StartProcess(std::vector<std::string>{}, ProcessWait::Detach).started);

    const auto starts = launcher.Starts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].argv, argv);
    EXPECT_EQ(starts[0].wait, ProcessWait::Detach);
}

TEST(Shell, OnlyWebAddressesReachTheBrowser)
{
    RecordingProcessLauncher launcher;
    ScopedProcessLauncher scoped(launcher);
    plat::SetBrowserAvailable(true);

    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        { "http://www.example.com/", true },
        { "https://www.example.com/pay?id=1", true },
        { "https://sns.example.com:3000/signin?AID=1&AuthToken=abc", true },
        { "HTTPS://WWW.EXAMPLE.COM", true },
        { "http://", false },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "ftp://example.com/", false },
        { "--help http://example.com", false },
        { "-x", false },
        { " http://example.com", false },
        { "http://example.com/\nrm", false },
        { "", false },
    };
    // Collects the accepted addresses in order, so the recorded starts can be matched one to one;
    // a refused address that still started something would change the count.
    std::vector<std::string> expectedUrls;
    for (const Case& c : cases) {
        EXPECT_EQ(plat::OpenUrl(c.url), c.opened) << c.url;
        if (c.opened) {
            expectedUrls.push_back(c.url);
        }
    }
    plat::SetBrowserAvailable(false);

    const auto starts = launcher.Starts();
    ASSERT_EQ(starts.size(), expectedUrls.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
        EXPECT_EQ(starts[i].argv, (std::vector<std::string>{"xdg-open", expectedUrls[i]}));
        EXPECT_EQ(starts[i].wait, ProcessWait::Detach);
    }
}

TEST(Shell, NoBrowserWhenHeadlessOrWhenXdgOpenIsMissing)
{
    RecordingProcessLauncher launcher;
    ScopedProcessLauncher scoped(launcher);

    plat::SetBrowserAvailable(false);
    EXPECT_FALSE(plat::OpenUrl("https://www.example.com/"));
    EXPECT_TRUE(launcher.Starts().empty());

    plat::SetBrowserAvailable(true);
    // A default result reports no start, as when the program is missing. The launcher is still
    // asked once, unlike in the headless case above, where it is not asked at all.
    launcher.SetResult(plat::SpawnResult{});
    EXPECT_FALSE(plat::OpenUrl("https://www.example.com/"));
    EXPECT_EQ(launcher.Starts().size(), 1u);
    plat::SetBrowserAvailable(false);
}

// The desktop browser is what "/web" falls back to where no game browser can be made; a
// headless run opens nothing and names the address without its query, which may carry a token.
TEST(Shell, HeadlessOpensNothingAndLogsNoToken)
{
    RecordingProcessLauncher launcher;
    ScopedProcessLauncher scoped(launcher);
    plat::SetBrowserAvailable(false);
    // Capturing has to begin before the call, since only text written from here on is collected.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(plat::OpenUrlUtf8("https://sns.example.com:3000/signin?AID=-2147483648&AuthToken=SECRETTOKEN"));
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(launcher.Starts().empty());
    EXPECT_NE(logged.find("sns.example.com"), std::string::npos);
    EXPECT_EQ(logged.find("SECRETTOKEN"), std::string::npos);
    EXPECT_EQ(logged.find("AID="), std::string::npos);
}

} // namespace
