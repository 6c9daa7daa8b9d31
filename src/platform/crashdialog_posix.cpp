#include "platform/crashdialog.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace plat {
namespace {

constexpr std::size_t kMaxArguments = 8;
constexpr std::size_t kArgumentBytes = 4096;

std::atomic<bool> g_available { false };

// The helper's argument vector lives in fixed storage, filled before any crash, because the
// crash handler may not allocate.
char g_argumentText[kArgumentBytes];
char* g_arguments[kMaxArguments + 1];
// execve does not write to its arguments; it only takes them as char*.
char* g_defaultArguments[] = { const_cast<char*>("/proc/self/exe"), const_cast<char*>(kCrashDialogArgument), nullptr };
char** g_command = g_defaultArguments;

bool WriteAll(int fd, const char* bytes, std::size_t count)
{
    while (count > 0) {
        const ssize_t written = write(fd, bytes, count);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

bool WriteField(int fd, const char* text)
{
    return WriteAll(fd, text, std::strlen(text) + 1);
}

bool WriteCodePage(int fd, int codePage)
{
    char digits[16];
    std::size_t count = 0;
    unsigned value = codePage < 0 ? 0u : static_cast<unsigned>(codePage);
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    char text[17];
    for (std::size_t i = 0; i < count; ++i) {
        text[i] = digits[count - 1 - i];
    }
    text[count] = '\0';
    return WriteField(fd, text);
}

bool WriteMessage(int fd, int codePage, const char* caption, const char* intro, std::string_view report)
{
    return WriteCodePage(fd, codePage) && WriteField(fd, caption) && WriteField(fd, intro)
        && WriteAll(fd, report.data(), report.size());
}

[[noreturn]] void ExecuteHelper(int reportPipe)
{
    // The crash handler runs with the fatal signals blocked; the helper must not inherit that
    // mask, nor SIGPIPE ignored.
    signal(SIGPIPE, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (dup2(reportPipe, STDIN_FILENO) == STDIN_FILENO) {
        execve(g_command[0], g_command, environ);
    }
    _exit(127);
}

} // namespace

void SetCrashDialogAvailable(bool available)
{
    g_available = available;
}

bool SetCrashDialogCommand(std::span<const std::string> argv)
{
    if (argv.empty()) {
        g_command = g_defaultArguments;
        return true;
    }
    std::size_t bytes = 0;
    for (const std::string& argument : argv) {
        bytes += argument.size() + 1;
    }
    if (argv.size() > kMaxArguments || bytes > kArgumentBytes) {
        return false;
    }
    char* next = g_argumentText;
    for (std::size_t i = 0; i < argv.size(); ++i) {
        std::memcpy(next, argv[i].c_str(), argv[i].size() + 1);
        g_arguments[i] = next;
        next += argv[i].size() + 1;
    }
    g_arguments[argv.size()] = nullptr;
    g_command = g_arguments;
    return true;
}

bool ShowCrashDialog(int codePage, const char* caption, const char* intro, std::string_view report)
{
    if (!g_available.load()) {
        return false;
    }
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return false;
    }
    // A helper that dies early must not kill us with SIGPIPE before the report is finished:
    // the write then fails with EPIPE instead.
    struct sigaction ignore { };
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction previous { };
    sigaction(SIGPIPE, &ignore, &previous);

    // _Fork, unlike fork, runs no atfork handlers and is async-signal-safe.
    const pid_t helper = _Fork();
    if (helper == 0) {
        ExecuteHelper(pipeEnds[0]);
    }
    close(pipeEnds[0]);
    if (helper >= 0) {
        // A helper that stops reading shows what it got; its exit status tells the rest.
        WriteMessage(pipeEnds[1], codePage, caption, intro, report);
    }
    close(pipeEnds[1]);
    sigaction(SIGPIPE, &previous, nullptr);
    if (helper < 0) {
        return false;
    }

    int status = 0;
    while (waitpid(helper, &status, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace plat
