#include "platform/codepage.h"
#include "platform/shell.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace plat {
namespace {

class PosixLauncher final : public ProcessLauncher {
public:
    SpawnResult Spawn(std::span<const std::string> argv, ProcessWait wait) override
    {
        ReapDetached();

        std::vector<char*> args;
        args.reserve(argv.size() + 1);
        for (const std::string& arg : argv) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        args.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Our own descriptors are close-on-exec already; this also covers those that
        // libraries opened without the flag.
        posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

        // The child starts with no blocked signals and every signal at its default action,
        // whatever this process changed for itself.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

        pid_t pid = 0;
        const int error = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);

        SpawnResult result;
        if (error != 0) {
            std::fprintf(stderr, "could not start %s: %s\n", args[0], std::strerror(error));
            return result;
        }
        result.started = true;
        if (wait == ProcessWait::Detach) {
            std::lock_guard lock(m_mutex);
            m_detached.push_back(pid);
            return result;
        }
        int status = 0;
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

private:
    // Children that were not waited for are collected here, without blocking, each time a
    // new one starts, so they do not pile up as zombies.
    void ReapDetached()
    {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_detached, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
    }

    std::mutex m_mutex;
    std::vector<pid_t> m_detached;
};

std::atomic<ProcessLauncher*> g_installedLauncher{nullptr};
std::atomic<bool> g_browserAvailable{false};

ProcessLauncher& CurrentLauncher()
{
    ProcessLauncher* installed = g_installedLauncher.load();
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
    const std::string argv[] = {"xdg-open", std::string(urlUtf8)};
    return StartProcess(argv, ProcessWait::Detach).started;
}

} // namespace plat
