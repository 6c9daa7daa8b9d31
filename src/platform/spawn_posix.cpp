#include "platform/spawn.h"

#include <csignal>
#include <cstring>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace plat {
namespace {

std::mutex s_reapMutex;
std::vector<pid_t> s_unreaped;

void ReapEnded()
{
    std::lock_guard lock(s_reapMutex);
    std::erase_if(s_unreaped, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

} // namespace

pid_t SpawnProgram(std::span<const std::string> argv, int handedFd, std::string& error)
{
    ReapEnded();
    if (argv.empty() || argv[0].empty()) {
        error = "no program named";
        return -1;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);

    constexpr int kHandedSlot = STDERR_FILENO + 1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (handedFd >= 0) {
        // dup2 leaves the copy open across exec whatever the original's flag; a descriptor
        // that is already 3 gets its close-on-exec flag cleared the same way.
        posix_spawn_file_actions_adddup2(&actions, handedFd, kHandedSlot);
    }
    // Our own descriptors are close-on-exec already; this also covers those that libraries
    // opened without the flag.
    posix_spawn_file_actions_addclosefrom_np(&actions, handedFd >= 0 ? kHandedSlot + 1 : kHandedSlot);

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
    const int failure = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0) {
        error = std::strerror(failure);
        return -1;
    }
    return pid;
}

void ReapLater(pid_t pid)
{
    {
        std::lock_guard lock(s_reapMutex);
        s_unreaped.push_back(pid);
    }
    ReapEnded();
}

} // namespace plat
