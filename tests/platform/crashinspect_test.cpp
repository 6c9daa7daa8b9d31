/*
 * Tests the helpers a crash report is built from: the stamp of the running program, the stack
 * walk, the lookup of the module behind an address, and memory reads that fail instead of
 * faulting. The walks start from a context that getcontext captures in place of a signal
 * handler's. The suite prepares the inspection once before its first test.
 */
#include "platform/crashinspect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <gnu/libc-version.h>
#include <string>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

namespace {

class CrashInspect : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(plat::PrepareCrashInspection()); }
};

// Kept out of line so that it has a frame of its own; the walk then starts at an address inside
// this program.
[[gnu::noinline]] std::size_t WalkFromHere(std::span<std::uintptr_t> frames)
{
    ucontext_t context {};
    getcontext(&context);
    return plat::WalkCrashStack(&context, frames);
}

[[gnu::noinline]] std::size_t WalkOneLevelDown(std::span<std::uintptr_t> frames)
{
    const std::size_t count = WalkFromHere(frames);
    // Keeps the call above from becoming a tail call.
    asm volatile("" ::: "memory");
    return count;
}

TEST_F(CrashInspect, ExecutableStampNamesThisProgram)
{
    const plat::ExecutableStamp& stamp = plat::CrashExecutableStamp();
    char path[4096] = {};
    // readlink adds no terminator, so the buffer starts zeroed and its last byte is held back.
    ASSERT_GT(readlink("/proc/self/exe", path, sizeof path - 1), 0);
    EXPECT_STREQ(stamp.path, path);
    EXPECT_NE(stamp.timeStamp, 0u);
    // ctime's shape: "Wed Jun 30 21:49:08 1993\n".
    EXPECT_EQ(std::strlen(stamp.timeText), 25u);
    EXPECT_EQ(stamp.timeText[24], '\n');
}

TEST_F(CrashInspect, WalkStartsAtTheProgramCounterAndNamesTheModules)
{
    std::uintptr_t frames[64];
    const std::size_t count = WalkOneLevelDown(frames);
    ASSERT_GE(count, 4u); // getcontext's caller, its caller, the test body, gtest
    const std::string self = plat::CrashExecutableStamp().path;
    EXPECT_EQ(plat::ModuleNameOf(frames[0]), self);
    EXPECT_EQ(plat::ModuleNameOf(frames[1]), self);
    // The walk reaches the C library's start code below main.
    bool reachesLibc = false;
    for (std::size_t i = 0; i < count; ++i) {
        reachesLibc = reachesLibc || std::string(plat::ModuleNameOf(frames[i])).find("libc.so") != std::string::npos;
    }
    EXPECT_TRUE(reachesLibc);
}

TEST_F(CrashInspect, WalkStopsWhenFramesAreFull)
{
    std::uintptr_t frames[2];
    // The result counts the frames stored, not the depth of the stack, and an empty span gives
    // zero without a write.
    EXPECT_EQ(WalkOneLevelDown(frames), 2u);
    EXPECT_EQ(WalkOneLevelDown({ frames, 0 }), 0u);
}

TEST_F(CrashInspect, BrokenStackPointerGivesTheProgramCounterOnly)
{
    ucontext_t context {};
    getcontext(&context);
    // Address 16 lies in the unmapped first page, so unwinding finds no stack to read. The program
    // counter is still good and must come out as frame 0.
    context.uc_mcontext.gregs[REG_RSP] = 16;
    context.uc_mcontext.gregs[REG_RBP] = 16;
    std::uintptr_t frames[16];
    const std::size_t count = plat::WalkCrashStack(&context, frames);
    ASSERT_GE(count, 1u);
    EXPECT_EQ(frames[0], static_cast<std::uintptr_t>(context.uc_mcontext.gregs[REG_RIP]));
    EXPECT_EQ(plat::CrashRegistersOf(&context).rsp, 16u);
}

TEST_F(CrashInspect, ModuleOfUnmappedAddressIsEmpty)
{
    EXPECT_STREQ(plat::ModuleNameOf(16), "");
    // A C library function gives an address known to lie in that library.
    EXPECT_NE(std::string(plat::ModuleNameOf(reinterpret_cast<std::uintptr_t>(&gnu_get_libc_version))).find("libc.so"),
        std::string::npos);
}

TEST_F(CrashInspect, SafeReadCopiesMappedMemoryAndRefusesTheRest)
{
    const auto pageBytes = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* mapping = mmap(nullptr, 2 * pageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapping, MAP_FAILED);
    auto* bytes = static_cast<unsigned char*>(mapping);
    // Makes the second page unreadable, so that the first page's last byte is the last one that
    // can be read.
    ASSERT_EQ(mprotect(bytes + pageBytes, pageBytes, PROT_NONE), 0);
    const auto lastByte = reinterpret_cast<std::uintptr_t>(bytes + pageBytes - 1);
    bytes[pageBytes - 2] = 0xAB;
    bytes[pageBytes - 1] = 0xCD;

    unsigned char out[2] = {};
    // These two bytes end exactly at the page boundary. Starting one byte later needs a byte from
    // the guard page, and the whole read is refused rather than cut to one byte.
    EXPECT_TRUE(plat::ReadMemorySafely(lastByte - 1, out));
    EXPECT_EQ(out[0], 0xAB);
    EXPECT_EQ(out[1], 0xCD);
    EXPECT_FALSE(plat::ReadMemorySafely(lastByte, out)) << "straddles a guard page";
    EXPECT_FALSE(plat::ReadMemorySafely(lastByte + 1, { out, 1 }));
    EXPECT_FALSE(plat::ReadMemorySafely(16, out));
    munmap(mapping, 2 * pageBytes);
}

} // namespace
