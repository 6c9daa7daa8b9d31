/*
 * Starts programs and hands web addresses to the browser. OpenUrl converts its text to UTF-8 and
 * passes it to OpenUrlUtf8, which filters it and gives StartProcess an argument vector for
 * xdg-open. StartProcess then uses the installed launcher, or the real one when none is installed.
 * The launcher pointer and the browser flag are shared by the whole process and atomic.
 */
#include "platform/codepage.h"
#include "platform/shell.h"
#include "platform/spawn.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <sys/wait.h>

namespace plat {
namespace {

class PosixLauncher final : public ProcessLauncher {
public:
    SpawnResult Spawn(std::span<const std::string> argv, ProcessWait wait) override
    {
        SpawnResult result;
        std::string error;
        const pid_t pid = SpawnProgram(argv, -1, error);
        if (pid < 0) {
            // Reads argv[0], so argv must not be empty; StartProcess checks that before it calls a
            // launcher.
            std::fprintf(stderr, "could not start %s: %s\n", argv[0].c_str(), error.c_str());
            return result;
        }
        result.started = true;
        if (wait == ProcessWait::Detach) {
            ReapLater(pid);
            return result;
        }
        int status = 0;
        // A signal can interrupt the wait, so EINTR tries again. After another error the result
        // still says started, with no exit code.
        while (waitpid(pid, &status, 0) < 0) {
            if (errno != EINTR) {
                return result;
            }
        }
        if (WIFEXITED(status)) {
            result.exitCode = WEXITSTATUS(status);
        }
        return result;
    }
};

std::atomic<ProcessLauncher*> g_installedLauncher{nullptr};
std::atomic<bool> g_browserAvailable{false};

ProcessLauncher& CurrentLauncher()
{
    ProcessLauncher* installed = g_installedLauncher.load();
    // An installed launcher is used through a bare pointer, so it must outlive its installation
    // and the calls still running in it.
    return installed ? *installed : PosixProcessLauncher();
}

// The address up to its query, for log lines: a query may carry a session token.
std::string_view WithoutQuery(std::string_view url)
{
    return url.substr(0, url.find_first_of("?#"));
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

ProcessLauncher& PosixProcessLauncher()
{
    static PosixLauncher launcher;
    return launcher;
}

void InstallProcessLauncher(ProcessLauncher* launcher)
{
    g_installedLauncher = launcher;
}

SpawnResult StartProcess(std::span<const std::string> argv, ProcessWait wait)
{
    if (argv.empty() || argv[0].empty()) {
        return {};
    }
    return CurrentLauncher().Spawn(argv, wait);
}

void SetBrowserAvailable(bool available)
{
    g_browserAvailable = available;
}

bool IsBrowserAvailable()
{
    return g_browserAvailable;
}

bool IsWebUrl(std::string_view url)
{
    std::size_t prefix = 0;
    if (StartsWithIgnoringCase(url, "http://")) {
        prefix = 7;
    } else if (StartsWithIgnoringCase(url, "https://")) {
        prefix = 8;
    } else {
        return false;
    }
    if (url.size() == prefix) {
        return false;
    }
    for (const char c : url) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and count as below 0x20
        // without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return false;
        }
    }
    return true;
}

bool OpenUrl(std::string_view url)
{
    return OpenUrlUtf8(ToUtf8(url, kAnsiCodePage));
}

bool OpenUrlUtf8(std::string_view urlUtf8)
{
    // No address (data that names none, such as an empty home page) opens nothing quietly.
    if (urlUtf8.empty()) {
        return false;
    }
    if (!IsWebUrl(urlUtf8)) {
        std::fprintf(stderr, "refused to open a web page: not an http or https address\n");
        return false;
    }
    const std::string_view shown = WithoutQuery(urlUtf8);
    if (!g_browserAvailable) {
        std::fprintf(stderr, "no browser in this run; not opened: %.*s\n", static_cast<int>(shown.size()),
            shown.data());
        return false;
    }
    // The whole address is one argument, so characters such as '&' are not split or interpreted on
    // the way to xdg-open.
    const std::string argv[] = {"xdg-open", std::string(urlUtf8)};
    return StartProcess(argv, ProcessWait::Detach).started;
}

} // namespace plat
