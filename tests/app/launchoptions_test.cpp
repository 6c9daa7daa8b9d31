/*
 * Checks that launch options are separated from the game's own command line, that malformed ones
 * are refused with a message, and that the run limits are read.
 */
#include "app/launchoptions.h"

#include <gtest/gtest.h>

#include <vector>

TEST(LaunchOptions, OurOptionsAreTakenAndTheRestIsTheGameCommandLine)
{
    const std::vector<const char*> args
        = { "Replay", "--root", "/opt/q", "--headless", "/account:x.xml", "--registry", "r.json" };
    std::string error;
    const auto options = ParseLaunchOptions(args, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->root, "/opt/q");
    EXPECT_EQ(options->registryFile, "r.json");
    EXPECT_TRUE(options->headless);
    // Words that are not launch options keep their order and are joined by one space, even when
    // they stood between options.
    EXPECT_EQ(options->gameCommandLine, "Replay /account:x.xml");
}

TEST(LaunchOptions, MalformedCommandLinesAreRefusedWithAReason)
{
    // Covers a missing or empty value, an unknown option, a negative number, trailing letters, and
    // a number too large for 32 bits.
    const std::vector<std::vector<const char*>> cases = {
        { "--root" },
        { "--registry", "" },
        { "--rot", "x" },
        { "--quit-after-ms" },
        { "--quit-after-ms", "-5" },
        { "--max-frames", "12x" },
        { "--max-frames", "99999999999" },
    };
    for (const auto& args : cases) {
        std::string error;
        EXPECT_FALSE(ParseLaunchOptions(args, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(LaunchOptions, RunLimits)
{
    const std::vector<const char*> args = { "--quit-after-ms", "1500", "--max-frames", "40", "Replay" };
    std::string error;
    const auto options = ParseLaunchOptions(args, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->quitAfterMs, 1500u);
    EXPECT_EQ(options->maxFrames, 40u);
    EXPECT_EQ(options->gameCommandLine, "Replay");

    const std::vector<const char*> none = { "Replay" };
    const auto plain = ParseLaunchOptions(none, error);
    ASSERT_TRUE(plain);
    // Without the options both limits test as false.
    EXPECT_FALSE(plain->quitAfterMs || plain->maxFrames);
}
