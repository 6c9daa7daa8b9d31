#pragma once

#include <cstdint>

class CCrashContext;
class CCrashReportBuffer;
namespace plat {
struct CrashInfo;
}

// The plain-text crash report that players copy and send to the game masters: the
// executable, the exception code, the stack walk with module names, the registers, a dump of
// the top of the stack, the effect-launch history, the job, the map and cell (while the game
// mode runs) and the renderer's last breadcrumb. Lines end with CR LF. Everything here is
// async-signal-safe.

// Clears `out` and writes the report of `crash`, reading the game's state from `context`
// only. A full buffer cuts the report short.
void WriteCrashReport(const plat::CrashInfo& crash, const CCrashContext& context, CCrashReportBuffer& out);

// The Windows-style exception code the report shows, so that game masters read the codes
// they know: an access violation for SIGSEGV and SIGBUS, integer division by zero or another
// float error for SIGFPE, an illegal instruction for SIGILL, a fatal application exit for
// SIGABRT, the C++ exception code for an uncaught exception, else 0xE0000000 | signal.
std::uint32_t CrashExceptionCode(const plat::CrashInfo& crash);
