/*
 * Checks how a command line becomes start-up values, which first login sub-state a service, kind
 * and replay flag select, and how the AI folders change places on disk. The first two groups are
 * plain calls that compare returned values. The folder tests write a marker file into each folder
 * of a temporary install root, call SwapAiFolders and read the markers back, so a folder is
 * recognised by its content and not by its name.
 */
#include "app/aifolderswap.h"
#include "appbase/startupvalues.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

TEST(CommandLine, FlagsAndTheAccountFile)
{
    SStartupValues values = ParseCommandLine("/account:test.xml more words");
    EXPECT_TRUE(values.accountFile);
    EXPECT_EQ(values.configFile, "test.xml");
    EXPECT_FALSE(values.replay);

    // The flag and the name are separate results: "/account:" with nothing after it still sets
    // accountFile but leaves configFile empty, whereas a line without the flag gives
    // clientinfo.xml.
    values = ParseCommandLine("Replay /account:");
    EXPECT_TRUE(values.replay);
    EXPECT_TRUE(values.accountFile);
    EXPECT_EQ(values.configFile, "");

    // A tab ends the file name just as a space does, and the word after it is still parsed as a
    // flag.
    values = ParseCommandLine("/account:a.xml\tpc");
    EXPECT_EQ(values.configFile, "a.xml");
    EXPECT_TRUE(values.pcFlag);

    values = ParseCommandLine("");
    EXPECT_EQ(values.configFile, "clientinfo.xml");
    EXPECT_FALSE(values.accountFile || values.pcFlag || values.replay);

    // A name past the limit is not cut to another name: it counts as missing.
    values = ParseCommandLine("/account:" + std::string(256, 'x') + " rest");
    EXPECT_TRUE(values.accountFile);
    EXPECT_EQ(values.configFile, "");
    // 255 characters is the longest name kept; one more gives the empty name above.
    EXPECT_EQ(ParseCommandLine("/account:" + std::string(255, 'x')).configFile.size(), 255u);
}

TEST(CommandLine, LoginFirstSubStateTable)
{
    struct SCase {
        int service;
        int kind;
        bool replay;
        int expected;
    };
    // Replay outranks the other two inputs: service 4 gives 1 in the first row but 29 in the last.
    // Service 6 depends on the kind: 0 gives 1, 1 gives 0 and 5 gives 2.
    const SCase cases[] = {
        { 4, 3, false, 1 },
        { 8, 3, false, 1 },
        { 9, 3, false, 1 },
        { 12, 3, false, 1 },
        { 6, 0, false, 1 },
        { 0, 0, false, 0 },
        { 0, 5, false, 0 },
        { 6, 1, false, 0 },
        { 1, 0, false, 2 },
        { 2, 3, false, 2 },
        { 1, 5, false, 2 },
        { 3, 1, false, 2 },
        { 19, 1, false, 2 },
        { 7, 1, false, 0 },
        { 6, 5, false, 2 },
        { 0, 0, true, 29 },
        { 4, 0, true, 29 },
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(ChooseLoginFirstSubState(c.service, c.kind, c.replay), c.expected)
            << "S=" << c.service << " K=" << c.kind << " replay=" << c.replay;
    }
}

namespace {

class AiFolderSwapTest : public ::testing::Test {
protected:
    // A missing folder or file yields an empty string, because the failed open leaves text
    // untouched, so a wrong swap shows up as a failed comparison.
    std::string Marker(const char* folder) const
    {
        std::ifstream in(root.Path() / folder / "marker");
        std::string text;
        std::getline(in, text);
        return text;
    }
    TempInstallRoot root;
};

} // namespace

TEST_F(AiFolderSwapTest, PatchBecomesAiAndTheOldAiTheBackup)
{
    // Three different marker texts tell the generations apart: after the swap "old backup" is
    // gone, "current" has taken its place and "patch" is live.
    root.WriteFile("AI_patch/marker", "patch");
    root.WriteFile("AI/marker", "current");
    root.WriteFile("AI_backup/marker", "old backup");
    SwapAiFolders();
    EXPECT_EQ(Marker("AI"), "patch");
    EXPECT_EQ(Marker("AI_backup"), "current");
    EXPECT_FALSE(std::filesystem::exists(root.Path() / "AI_patch"));
}

TEST_F(AiFolderSwapTest, NothingMovesWithoutBothFolders)
{
    root.WriteFile("AI_patch/marker", "patch");
    SwapAiFolders();
    EXPECT_EQ(Marker("AI_patch"), "patch");
    EXPECT_FALSE(std::filesystem::exists(root.Path() / "AI"));
}
