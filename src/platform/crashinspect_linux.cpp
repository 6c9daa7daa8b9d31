#include "platform/crashinspect.h"

#define UNW_LOCAL_ONLY
#include <libunwind.h>

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <ucontext.h>
#include <unistd.h>

#include <ctime>
#include <string_view>

namespace plat {
namespace {

char g_executablePath[4096];
char g_executableTimeText[64];
ExecutableStamp g_stamp;

ucontext_t* MutableContext(const void* context)
{
    // libunwind's cursor keeps a writable pointer but only writes through it when asked to
    // change a register or resume, which the walk never does.
    return const_cast<ucontext_t*>(static_cast<const ucontext_t*>(context));
}

std::uint64_t Register(const ucontext_t& context, int index)
{
    return static_cast<std::uint64_t>(context.uc_mcontext.gregs[index]);
}

} // namespace

bool PrepareCrashInspection()
{
    const ssize_t length = readlink("/proc/self/exe", g_executablePath, sizeof g_executablePath - 1);
    if (length <= 0) {
        return false;
    }
    g_executablePath[length] = '\0';
    g_stamp.path = g_executablePath;

    struct stat status { };
    if (stat(g_executablePath, &status) == 0) {
        const time_t modified = status.st_mtime;
        g_stamp.timeStamp = static_cast<std::uint32_t>(modified);
        tm local {};
        if (localtime_r(&modified, &local) != nullptr && asctime_r(&local, g_executableTimeText) != nullptr) {
            g_stamp.timeText = g_executableTimeText;
        }
    }

    ucontext_t here {};
    getcontext(&here);
    std::uintptr_t frames[4];
    WalkCrashStack(&here, frames);
    return true;
}

const ExecutableStamp& CrashExecutableStamp()
{
    return g_stamp;
}

CrashRegisters CrashRegistersOf(const void* context)
{
    const auto& uc = *static_cast<const ucontext_t*>(context);
    CrashRegisters registers;
    registers.rax = Register(uc, REG_RAX);
    registers.rbx = Register(uc, REG_RBX);
    registers.rcx = Register(uc, REG_RCX);
    registers.rdx = Register(uc, REG_RDX);
    registers.rsi = Register(uc, REG_RSI);
    registers.rdi = Register(uc, REG_RDI);
    registers.rbp = Register(uc, REG_RBP);
    registers.rsp = Register(uc, REG_RSP);
    registers.r8 = Register(uc, REG_R8);
    registers.r9 = Register(uc, REG_R9);
    registers.r10 = Register(uc, REG_R10);
    registers.r11 = Register(uc, REG_R11);
    registers.r12 = Register(uc, REG_R12);
    registers.r13 = Register(uc, REG_R13);
    registers.r14 = Register(uc, REG_R14);
    registers.r15 = Register(uc, REG_R15);
    registers.rip = Register(uc, REG_RIP);
    return registers;
}

std::size_t WalkCrashStack(const void* context, std::span<std::uintptr_t> frames)
{
    if (frames.empty()) {
        return 0;
    }
    frames[0] = static_cast<std::uintptr_t>(CrashRegistersOf(context).rip);

    // A signal frame: the program counter is the faulting instruction itself, not a return
    // address one past a call. libunwind checks that the stack addresses it reads are mapped,
    // so a broken stack pointer ends the walk instead of faulting.
    unw_cursor_t cursor;
    if (unw_init_local2(&cursor, MutableContext(context), UNW_INIT_SIGNAL_FRAME) != 0) {
        return 1;
    }
    std::size_t count = 1;
    while (count < frames.size() && unw_step(&cursor) > 0) {
        unw_word_t pc = 0;
        if (unw_get_reg(&cursor, UNW_REG_IP, &pc) != 0 || pc == 0) {
            break;
        }
        frames[count++] = static_cast<std::uintptr_t>(pc);
    }
    return count;
}

const char* ModuleNameOf(std::uintptr_t address)
{
    // _dl_find_object takes no lock and is async-signal-safe, unlike dladdr.
    dl_find_object found {};
    if (_dl_find_object(reinterpret_cast<void*>(address), &found) != 0 || found.dlfo_link_map == nullptr) {
        return "";
    }
    const char* name = found.dlfo_link_map->l_name;
    // The dynamic loader names the executable "".
    if (name == nullptr || name[0] == '\0') {
        return g_stamp.path;
    }
    return name;
}

bool ReadMemorySafely(std::uintptr_t address, std::span<unsigned char> out)
{
    // The kernel copies for us and answers EFAULT for unmapped or unreadable pages, where a
    // plain read would raise a second fault inside the crash handler.
    iovec local { out.data(), out.size() };
    iovec remote { reinterpret_cast<void*>(address), out.size() };
    return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(out.size());
}

} // namespace plat
