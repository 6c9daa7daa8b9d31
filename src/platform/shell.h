#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// Starting other programs and opening web pages in the user's browser. Programs are always
// started from an argument vector, never from a command line that a shell would split.
namespace plat {

enum class ProcessWait {
    Detach,    // start it and return; it is reaped later without blocking
    UntilExit, // block until it ends and report its exit code
};

struct SpawnResult {
    bool started = false;
    // The exit code of a program waited for that ended by exiting; empty when it was not
    // waited for or was killed by a signal.
    std::optional<int> exitCode;
};

// What actually starts programs: the process's own spawner, or a recorder in tests.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // argv[0] is the program: a path, or a bare name looked up in PATH. argv[1..] reach it
    // unchanged (UTF-8 on this system).
    virtual SpawnResult Spawn(std::span<const std::string> argv, ProcessWait wait) = 0;
};

// The real spawner: posix_spawn with a clean signal mask and default signal actions; the
// child inherits only standard input, output and error.
ProcessLauncher& PosixProcessLauncher();

// Tests: sends every start to `launcher` (not owned); nullptr goes back to the real one.
void InstallProcessLauncher(ProcessLauncher* launcher);

// Starts a program; argv as for ProcessLauncher::Spawn. An empty argv starts nothing.
// A failure to start is written to stderr.
SpawnResult StartProcess(std::span<const std::string> argv, ProcessWait wait);

// Whether a browser may be opened: start-up sets it to false when running headless. Until
// start-up sets it, no browser is opened.
void SetBrowserAvailable(bool available);
bool IsBrowserAvailable();

// True when `url` may be handed to a browser: it starts with "http://" or "https://" (any
// letter case), has something after that, and holds no control characters.
bool IsWebUrl(std::string_view url);

// Opens a web page in the user's browser through xdg-open, without waiting for it. `url` is
// text in the install's ANSI code page. False, with a line on stderr, for anything but an
// http or https address, when no browser is available (headless), or when xdg-open cannot be
// started; true says only that the page was handed on.
bool OpenUrl(std::string_view url);
// The same for an address already in UTF-8.
bool OpenUrlUtf8(std::string_view urlUtf8);

} // namespace plat
