#pragma once

#include <sys/types.h>

#include <span>
#include <string>

// Starting child programs, for the services of this folder that start one (the shell's
// programs, the browser program). Any thread.
namespace plat {

// Starts argv[0] (a path, or a bare name looked up in PATH) with argv[1..] unchanged, no
// blocked signals and every signal at its default action, whatever this process changed for
// itself. The child inherits standard input, output and error, and `handedFd` as its
// descriptor 3 when it is not -1; nothing else. The child's process id, or -1 with the reason
// in `error`.
pid_t SpawnProgram(std::span<const std::string> argv, int handedFd, std::string& error);

// Collects the child once it has ended, without ever waiting for it: tried now and each time
// another program starts.
void ReapLater(pid_t pid);

} // namespace plat
