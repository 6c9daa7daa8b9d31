/*
 * Builds crash reports without crashing: a test captures or edits a register context, hands it to
 * the report writer together with a crash context and a buffer, and compares the resulting text.
 * The fixture owns the context and the buffer, so a test sets the game state first and then asks
 * for a report. The last test needs neither and checks only how signals become exception codes.
 */
#include "appbase/crashreport.h"

#include "appbase/crashcontext.h"
#include "appbase/crashreportbuffer.h"
#include "platform/crashhook.h"
#include "platform/crashinspect.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <ucontext.h>

namespace {

class CrashReport : public testing::Test {
protected:
    // Runs once, before the first test of the suite, so each report is written with the inspection
    // already prepared.
    static void SetUpTestSuite() { plat::PrepareCrashInspection(); }

    // The report of a crash "here", with the registers getcontext saw.
    std::string Report(const ucontext_t& context)
    {
        plat::CrashInfo crash;
        crash.signal = SIGSEGV;
        crash.context = &context;
        WriteCrashReport(crash, *m_context, *m_buffer);
        return std::string(m_buffer->Text());
    }

    // The registers are captured in this function and the report is written before it returns, so
    // the stack pointer in them still refers to a live frame.
    std::string ReportFromHere()
    {
        ucontext_t context {};
        getcontext(&context);
        return Report(context);
    }

    std::unique_ptr<CCrashContext> m_context = std::make_unique<CCrashContext>();
    std::unique_ptr<CCrashReportBuffer> m_buffer = std::make_unique<CCrashReportBuffer>();
};

// Only the part of the report from "Launch Info" on.
std::string GameStatePart(const std::string& report)
{
    // If the heading is absent, find gives npos and substr throws, so the test fails instead of
    // comparing the wrong text.
    return report.substr(report.find("\r\nLaunch Info \r\n"));
}

// MatchesRegex has to match the whole text, so a missing, extra or misplaced section fails the
// test even when each section is right by itself.
TEST_F(CrashReport, HasEverySectionInOrder)
{
    const std::string report = ReportFromHere();
    const std::string self = plat::CrashExecutableStamp().path;
    // Everything after the module line: every section in its place, the stack walk with at
    // least one line, 16 dump lines and the empty game state of a crash before any log-in.
    const char* const rest = "Time Stamp: 0x[0-9a-f]{8} - [A-Z][a-z]{2} [^\r]*\n\r\n\r\n"
                             "Exception Type: 0xc0000005\r\n\r\n"
                             "(0x[0-9a-f]{16}\t[^\r]*\r\n)+\r\n"
                             "rax: 0x[0-9a-f]{16}\trbx: 0x[0-9a-f]{16}\r\n"
                             "rcx: 0x[0-9a-f]{16}\trdx: 0x[0-9a-f]{16}\r\n"
                             "rsi: 0x[0-9a-f]{16}\trdi: 0x[0-9a-f]{16}\r\n"
                             "rbp: 0x[0-9a-f]{16}\trsp: 0x[0-9a-f]{16}\r\n"
                             "r8: 0x[0-9a-f]{16}\tr9: 0x[0-9a-f]{16}\r\n"
                             "r10: 0x[0-9a-f]{16}\tr11: 0x[0-9a-f]{16}\r\n"
                             "r12: 0x[0-9a-f]{16}\tr13: 0x[0-9a-f]{16}\r\n"
                             "r14: 0x[0-9a-f]{16}\tr15: 0x[0-9a-f]{16}\r\n"
                             "rip: 0x[0-9a-f]{16}\r\n\r\n"
                             "stack [0-9a-f]{16} - [0-9a-f]{16}\r\n"
                             "([0-9A-F]{16} : ([0-9A-F]{2} ){16}\r\n){16}"
                             "\r\nLaunch Info \r\n((0000 ){8}\r\n){4}"
                             "\r\nJob : \r\n"
                             "\r\n 0\r\n";
    const std::string layout = "Module Name: " + self + "\r\n" + rest;
    EXPECT_THAT(report, testing::MatchesRegex(layout));
    // The first stack line is the program counter, in this program.
    const std::string_view beforeWalk = "Exception Type: 0xc0000005\r\n\r\n";
    // Skips past the exception line, so the text starts at the first line of the stack walk; the
    // check then takes that line up to its line end.
    const std::string firstFrame = report.substr(report.find(beforeWalk) + beforeWalk.size());
    EXPECT_TRUE(firstFrame.substr(0, firstFrame.find("\r\n")).ends_with("\t" + self)) << firstFrame;
}

TEST_F(CrashReport, StackRangeAndDumpStartAtTheStackPointer)
{
    alignas(16) unsigned char stack[256];
    // Each byte holds its own offset, so a dump row shows where it was read from: the second row,
    // at offset 16, must read 10 to 1F.
    for (std::size_t i = 0; i < sizeof stack; ++i) {
        stack[i] = static_cast<unsigned char>(i);
    }
    ucontext_t context {};
    getcontext(&context);
    // Only the stack pointer is replaced; the other registers stay as getcontext left them.
    context.uc_mcontext.gregs[REG_RSP] = reinterpret_cast<greg_t>(stack);
    const std::string report = Report(context);

    char header[64];
    const auto address = reinterpret_cast<unsigned long>(stack);
    // The printed range spans 1024 bytes, while the dump covers 16 rows of 16 bytes, which is just
    // the 256 bytes of the array. Addresses are lower case in this header and upper case in the
    // rows.
    std::snprintf(header, sizeof header, "stack %016lx - %016lx\r\n", address, address + 1024);
    EXPECT_NE(report.find(header), std::string::npos);
    char second[128];
    std::snprintf(second, sizeof second, "%016lX : 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F \r\n", address + 16);
    EXPECT_NE(report.find(second), std::string::npos) << report;
}

TEST_F(CrashReport, UnreadableStackShowsQuestionMarks)
{
    ucontext_t context {};
    getcontext(&context);
    // Address 16 lies in the lowest page, which a normal process does not have mapped. The range
    // is then 0x10 to 0x10 + 0x400 = 0x410.
    context.uc_mcontext.gregs[REG_RSP] = 16;
    const std::string report = Report(context);
    EXPECT_NE(report.find("stack 0000000000000010 - 0000000000000410\r\n"
                          "0000000000000010 : ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? \r\n"),
        std::string::npos);
    // This is the fifteenth row, so an unreadable row does not end the dump.
    EXPECT_NE(report.find("00000000000000F0 : ?? "), std::string::npos);
}

TEST_F(CrashReport, GameStateComesFromTheCrashContext)
{
    // The report prints eight entries a row, so these fill the first row and entry 31 ends the
    // fourth.
    for (std::size_t i = 0; i < 8; ++i) {
        m_context->SetLaunchHistory(i, 0x100 + static_cast<std::uint32_t>(i));
    }
    // Wider than the usual four digits: the value must be printed whole, not cut.
    m_context->SetLaunchHistory(31, 0xABCDE);
    m_context->SetJobName("Swordsman");
    // The map is set while the game mode is not running, so the first report has no map line; it
    // appears once the flag is turned on below. The negative cell checks that the coordinates
    // print with their sign.
    m_context->SetMap("harbor01", 150, -3);
    m_context->SetBreadcrumb("C:\\work\\src\\3dlib\\renderer.cpp", 812);

    EXPECT_EQ(GameStatePart(ReportFromHere()),
        "\r\nLaunch Info \r\n"
        "0100 0101 0102 0103 0104 0105 0106 0107 \r\n"
        "0000 0000 0000 0000 0000 0000 0000 0000 \r\n"
        "0000 0000 0000 0000 0000 0000 0000 0000 \r\n"
        "0000 0000 0000 0000 0000 0000 0000 ABCDE \r\n"
        "\r\nJob : Swordsman\r\n"
        "\r\nrenderer.cpp 812\r\n");

    m_context->SetGameModeRunning(true);
    // The directory is dropped with forward slashes as well as with the backslashes used above.
    m_context->SetBreadcrumb("/build/src/3dlib/renderer.cpp", 90);
    EXPECT_TRUE(GameStatePart(ReportFromHere())
                    .ends_with("\r\nJob : Swordsman\r\n\r\nharbor01 150 -3\r\n\r\nrenderer.cpp 90\r\n"));
}

TEST(CrashExceptionCode, MapsSignalsToTheCodesGameMastersKnow)
{
    // The signal alone does not settle the code: the two SIGFPE rows differ in the signal's code,
    // and the two SIGABRT rows only in the uncaught-exception flag.
    struct Row {
        int signal;
        int code;
        bool uncaught;
        std::uint32_t expected;
    };
    const Row rows[] = {
        { SIGSEGV, SEGV_MAPERR, false, 0xC0000005 },
        { SIGBUS, BUS_ADRERR, false, 0xC0000005 },
        { SIGFPE, FPE_INTDIV, false, 0xC0000094 },
        { SIGFPE, FPE_FLTDIV, false, 0xC0000090 },
        { SIGILL, ILL_ILLOPC, false, 0xC000001D },
        { SIGABRT, 0, false, 0x40000015 },
        { SIGABRT, 0, true, 0xE06D7363 },
        { SIGSYS, 0, false, 0xE000001F },
    };
    for (const Row& row : rows) {
        plat::CrashInfo crash;
        crash.signal = row.signal;
        crash.code = row.code;
        crash.uncaughtException = row.uncaught;
        EXPECT_EQ(CrashExceptionCode(crash), row.expected) << row.signal << " " << row.code;
    }
}

} // namespace
