#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// What a crash callback may look at: the crashing thread's registers and call stack, the
// module that holds an address, memory that may not be mapped, and the executable's identity.
// Every call but PrepareCrashInspection is async-signal-safe: no allocation, no locks that the
// crashed code could hold, no stdio.
namespace plat {

// The x86-64 general registers of the crashing thread.
struct CrashRegisters {
    std::uint64_t rax = 0, rbx = 0, rcx = 0, rdx = 0, rsi = 0, rdi = 0, rbp = 0, rsp = 0;
    std::uint64_t r8 = 0, r9 = 0, r10 = 0, r11 = 0, r12 = 0, r13 = 0, r14 = 0, r15 = 0;
    std::uint64_t rip = 0;
};

// The running executable as the report names it. The path is UTF-8; the time stamp is the
// file's modification time (an ELF file carries no link time), `timeText` its ctime() text
// with ctime's line feed. Empty texts and 0 until PrepareCrashInspection ran.
struct ExecutableStamp {
    const char* path = "";
    std::uint32_t timeStamp = 0;
    const char* timeText = "";
};

// Caches the executable's stamp and runs the stack walker once, so that it has loaded what it
// loads lazily before a crash needs it. Call once at start-up, before the crash handler can
// run. False when the executable could not be named (the stamp then stays empty).
bool PrepareCrashInspection();

const ExecutableStamp& CrashExecutableStamp();

// `context` is the ucontext_t a signal handler received (or one from getcontext).
CrashRegisters CrashRegistersOf(const void* context);

// Walks the stack of `context`, faulting instruction first, one return address per frame,
// until the walk ends, fails or `frames` is full. Returns the number of frames stored: at
// least 1 (the program counter) whenever `frames` has room, even when the stack cannot be
// read.
std::size_t WalkCrashStack(const void* context, std::span<std::uintptr_t> frames);

// The path of the loaded module (the executable or a shared library) whose code or data
// holds `address`; "" when none does.
const char* ModuleNameOf(std::uintptr_t address);

// Copies memory at `address` into `out` without faulting. False, with `out` unspecified,
// when any of it is not readable.
bool ReadMemorySafely(std::uintptr_t address, std::span<unsigned char> out);

} // namespace plat
