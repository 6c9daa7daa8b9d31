#pragma once

namespace plat {

// Ends the process at once with `exitCode`: the last step of a shut-down that has done
// everything with an effect outside the process (files written, saves sent, links closed,
// programs of ours ended). The memory, the descriptors, the threads and the window go with the
// process; no destructor and no exit handler runs, and nothing is freed one by one. The
// standard streams are flushed first. The sanitizer build's leak check, an exit handler, does
// not run either: it would take seconds over a busy session's heap and report the libraries'
// own caches; the tests, which take every manager down, keep it.
[[noreturn]] void EndProcess(int exitCode);

} // namespace plat
