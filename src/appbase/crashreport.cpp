/*
 * Turns a caught crash into the report's text, one section after another. The sections only append
 * to the caller's buffer, so the order of the calls is the order of the text, and a full buffer
 * loses the last sections first. Scratch space is local arrays, and the game's state comes from
 * the CCrashContext passed in, so nothing here allocates. The stack walk, the registers and the
 * stack dump need the signal's machine context; the other sections are written without it.
 */
#include "appbase/crashreport.h"

#include "appbase/crashcontext.h"
#include "appbase/crashreportbuffer.h"
#include "platform/crashhook.h"
#include "platform/crashinspect.h"

#include <csignal>
#include <cstddef>
#include <string_view>

namespace {

using HexCase = CCrashReportBuffer::HexCase;

// Bounds the local frame array: with 8-byte addresses it takes 4 KiB of the stack the handler runs
// on.
constexpr std::size_t kMaxStackFrames = 512;
// 16 lines of 16 bytes show 256 of the 1024 bytes that the dump's header names.
constexpr std::uint64_t kStackDumpLines = 16;
constexpr std::uint64_t kStackDumpLineBytes = 16;
// The header names a range this long above the stack pointer; the dump shows its first
// kStackDumpLines lines.
constexpr std::uint64_t kStackRangeBytes = 1024;
constexpr std::size_t kLaunchInfoLines = 4;
constexpr std::size_t kLaunchInfoPerLine = 8;
// Ties the 4 by 8 grid to the history's size, so that WriteLaunchInfo shows each entry exactly
// once; a change to one of them alone stops the build.
static_assert(kLaunchInfoLines * kLaunchInfoPerLine == CCrashContext::kLaunchHistorySize);

constexpr std::string_view kLineEnd = "\r\n";
constexpr int kAddressDigits = 16;

void AppendAddress(CCrashReportBuffer& out, std::uint64_t value)
{
    out.Append("0x");
    out.AppendHex(value, kAddressDigits, HexCase::Lower);
}

void AppendRegisterPair(CCrashReportBuffer& out, std::string_view firstName, std::uint64_t first,
    std::string_view secondName, std::uint64_t second)
{
    out.Append(firstName);
    out.Append(": ");
    AppendAddress(out, first);
    // An empty second name leaves the line with a single register, as for rip.
    if (!secondName.empty()) {
        out.Append("\t");
        out.Append(secondName);
        out.Append(": ");
        AppendAddress(out, second);
    }
    out.Append(kLineEnd);
}

void WriteHeader(const plat::CrashInfo& crash, CCrashReportBuffer& out)
{
    const plat::ExecutableStamp& stamp = plat::CrashExecutableStamp();
    out.Append("Module Name: ");
    out.Append(stamp.path);
    out.Append(kLineEnd);
    out.Append("Time Stamp: 0x");
    out.AppendHex(stamp.timeStamp, 8, HexCase::Lower);
    out.Append(" - ");
    out.Append(stamp.timeText);
    out.Append(kLineEnd);
    out.Append(kLineEnd);

    out.Append("Exception Type: 0x");
    out.AppendHex(CrashExceptionCode(crash), 8, HexCase::Lower);
    out.Append(kLineEnd);
    out.Append(kLineEnd);
}

void WriteStackWalk(const void* context, CCrashReportBuffer& out)
{
    std::uintptr_t frames[kMaxStackFrames];
    const std::size_t count = plat::WalkCrashStack(context, frames);
    for (std::size_t i = 0; i < count; ++i) {
        AppendAddress(out, frames[i]);
        out.Append("\t");
        out.Append(plat::ModuleNameOf(frames[i]));
        out.Append(kLineEnd);
    }
    out.Append(kLineEnd);
}

void WriteRegisters(const plat::CrashRegisters& r, CCrashReportBuffer& out)
{
    AppendRegisterPair(out, "rax", r.rax, "rbx", r.rbx);
    AppendRegisterPair(out, "rcx", r.rcx, "rdx", r.rdx);
    AppendRegisterPair(out, "rsi", r.rsi, "rdi", r.rdi);
    AppendRegisterPair(out, "rbp", r.rbp, "rsp", r.rsp);
    AppendRegisterPair(out, "r8", r.r8, "r9", r.r9);
    AppendRegisterPair(out, "r10", r.r10, "r11", r.r11);
    AppendRegisterPair(out, "r12", r.r12, "r13", r.r13);
    AppendRegisterPair(out, "r14", r.r14, "r15", r.r15);
    AppendRegisterPair(out, "rip", r.rip, "", 0);
    out.Append(kLineEnd);
}

// The stack pointer of a crash may point anywhere (a stack overflow, a smashed frame): every
// byte is read through the kernel, and bytes that cannot be read show as "??".
void WriteStackDump(std::uint64_t stackPointer, CCrashReportBuffer& out)
{
    out.Append("stack ");
    out.AppendHex(stackPointer, kAddressDigits, HexCase::Lower);
    out.Append(" - ");
    // Unsigned arithmetic: a smashed stack pointer near the top of the address range wraps round
    // to small addresses, which is well defined.
    out.AppendHex(stackPointer + kStackRangeBytes, kAddressDigits, HexCase::Lower);
    out.Append(kLineEnd);

    for (std::uint64_t line = 0; line < kStackDumpLines; ++line) {
        const std::uint64_t address = stackPointer + line * kStackDumpLineBytes;
        out.AppendHex(address, kAddressDigits, HexCase::Upper);
        out.Append(" : ");
        unsigned char bytes[kStackDumpLineBytes];
        // One read for the whole line spares 16 single ones when the memory is there. After a
        // failure nothing in `bytes` is used until the loop has read that byte again.
        const bool lineReadable = plat::ReadMemorySafely(address, bytes);
        for (std::uint64_t i = 0; i < kStackDumpLineBytes; ++i) {
            // A line that straddles the end of the mapping is read byte by byte.
            if (lineReadable || plat::ReadMemorySafely(address + i, { bytes + i, 1 })) {
                out.AppendHex(bytes[i], 2, HexCase::Upper);
                out.Append(" ");
            } else {
                out.Append("?? ");
            }
        }
        out.Append(kLineEnd);
    }
}

void WriteLaunchInfo(const CCrashContext& context, CCrashReportBuffer& out)
{
    out.Append("\r\nLaunch Info \r\n");
    for (std::size_t line = 0; line < kLaunchInfoLines; ++line) {
        for (std::size_t i = 0; i < kLaunchInfoPerLine; ++i) {
            out.AppendHex(context.LaunchHistory(line * kLaunchInfoPerLine + i), 4, HexCase::Upper);
            out.Append(" ");
        }
        out.Append(kLineEnd);
    }
}

void WriteGameState(const CCrashContext& context, CCrashReportBuffer& out)
{
    // As large as the stored names, so the copy cuts nothing. The map name reuses it, which works
    // because Append has already copied the job name into the report.
    char name[CCrashContext::kNameBytes];
    context.CopyJobName(name, sizeof name);
    out.Append("\r\nJob : ");
    out.Append(name);
    out.Append(kLineEnd);

    if (context.IsGameModeRunning()) {
        context.CopyMapName(name, sizeof name);
        out.Append(kLineEnd);
        out.Append(name);
        out.Append(" ");
        out.AppendDecimal(context.CellX());
        out.Append(" ");
        out.AppendDecimal(context.CellY());
        out.Append(kLineEnd);
    }
}

// Only the file's own name: the path is the build machine's.
std::string_view FileNameOf(std::string_view path)
{
    // Takes the last separator of either kind: "a\b/c.cpp" gives "c.cpp". A path without one, the
    // empty one included, comes back whole. The result points into `path`, so nothing is copied.
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

void WriteBreadcrumb(const CCrashContext& context, CCrashReportBuffer& out)
{
    // Before the first breadcrumb the name is empty and the line is 0, so the report ends with "
    // 0".
    out.Append(kLineEnd);
    out.Append(FileNameOf(context.BreadcrumbFile()));
    out.Append(" ");
    out.AppendDecimal(context.BreadcrumbLine());
    out.Append(kLineEnd);
}

} // namespace

std::uint32_t CrashExceptionCode(const plat::CrashInfo& crash)
{
    // Tested before the signal, because an uncaught exception normally ends in abort: going by
    // SIGABRT first would report it as 0x40000015 and hide the exception.
    if (crash.uncaughtException) {
        return 0xE06D7363;
    }
    switch (crash.signal) {
    case SIGSEGV:
    case SIGBUS:
        return 0xC0000005;
    case SIGFPE:
        return crash.code == FPE_INTDIV ? 0xC0000094 : 0xC0000090;
    case SIGILL:
        return 0xC000001D;
    case SIGABRT:
        return 0x40000015;
    default:
        // Keeps the signal's number readable in the low digits: signal 5 gives 0xE0000005.
        return 0xE0000000u | static_cast<std::uint32_t>(crash.signal);
    }
}

void WriteCrashReport(const plat::CrashInfo& crash, const CCrashContext& context, CCrashReportBuffer& out)
{
    // The sections only add to the end, so without this a reused buffer would still begin with its
    // earlier report.
    out.Clear();
    WriteHeader(crash, out);
    // Without a machine context there is no stack to walk and no rsp to dump from, so these three
    // sections are left out and the rest of the report is still written.
    if (crash.context != nullptr) {
        const plat::CrashRegisters registers = plat::CrashRegistersOf(crash.context);
        WriteStackWalk(crash.context, out);
        WriteRegisters(registers, out);
        WriteStackDump(registers.rsp, out);
    }
    WriteLaunchInfo(context, out);
    WriteGameState(context, out);
    WriteBreadcrumb(context, out);
}
