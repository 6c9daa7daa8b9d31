/*
 * Exercises the fixed-size record of game state that the crash report prints later. Values go in
 * through setters and names come back as copies in a caller's buffer, so the checks centre on cut
 * names and out-of-range indexes.
 */
#include "appbase/crashcontext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The size passed on can be smaller than the real buffer, which lets a test force a cut.
std::string JobName(const CCrashContext& context, std::size_t size = CCrashContext::kNameBytes)
{
    char name[CCrashContext::kNameBytes] = {};
    context.CopyJobName(name, size);
    return name;
}

TEST(CrashContext, StartsEmpty)
{
    const auto context = std::make_unique<CCrashContext>();
    EXPECT_EQ(JobName(*context), "");
    EXPECT_FALSE(context->IsGameModeRunning());
    EXPECT_STREQ(context->BreadcrumbFile(), "");
    EXPECT_EQ(context->BreadcrumbLine(), 0);
    EXPECT_EQ(context->LaunchHistory(0), 0u);
}

TEST(CrashContext, NamesAreCutToTheirFieldAndReplaceLongerOnes)
{
    const auto context = std::make_unique<CCrashContext>();
    context->SetJobName(std::string(100, 'k'));
    EXPECT_EQ(JobName(*context), std::string(63, 'k'));
    // A shorter name must leave no tail of the 63 letters stored before it.
    context->SetJobName("Swordsman");
    EXPECT_EQ(JobName(*context), "Swordsman");
    // Four bytes hold three letters and the terminator.
    EXPECT_EQ(JobName(*context, 4), "Swo");

    context->SetMap("harbor01.rsw", 150, 180);
    char map[CCrashContext::kNameBytes];
    context->CopyMapName(map, sizeof map);
    EXPECT_STREQ(map, "harbor01.rsw");
    EXPECT_EQ(context->CellX(), 150);
    EXPECT_EQ(context->CellY(), 180);
}

TEST(CrashContext, LaunchHistoryIgnoresIndexesPastTheEnd)
{
    const auto context = std::make_unique<CCrashContext>();
    context->SetLaunchHistory(31, 0xBEEF);
    // Slot 31 is the last one, so this write is dropped and reading index 32 gives 0.
    context->SetLaunchHistory(32, 0xDEAD);
    EXPECT_EQ(context->LaunchHistory(31), 0xBEEFu);
    EXPECT_EQ(context->LaunchHistory(32), 0u);
}

} // namespace
