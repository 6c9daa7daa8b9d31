/*
 * Checks how tip text is cut into tips and which file the guild tips and the tip of the day are
 * read from. The fixture gives each case its own install root and a service-type hook that reads
 * s_tipService at call time, so a case sets the service and writes its files before an object
 * first reads. An object whose load failed stays empty, which is why cases build a new one after
 * changing the files.
 */
#include "gamedata/guildtiplist.h"
#include "gamedata/tipoftheday.h"
#include "scopedhooks.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(HashTips, LineFeedsEndLinesAndHashesEndTips)
{
    struct SCase {
        std::string text;
        std::vector<Tip> tips;
    };
    // A tip is kept only once its hash is reached, so "A#dropped\nlater" yields just { "A" }. A
    // line feed right after a hash gives the next tip an empty first line, and a carriage return
    // stays part of its line.
    const SCase cases[] = {
        { "A#B\nC#", { { "A" }, { "B", "C" } } },
        { "first\nsecond#", { { "first", "second" } } },
        { "A#\nB#", { { "A" }, { "", "B" } } },
        { "no hash\nat all\n", {} },
        { "A#dropped\nlater", { { "A" } } },
        { "", {} },
        { "A\r\nB#", { { "A\r", "B" } } },
    };
    for (const SCase& test : cases) {
        EXPECT_EQ(SplitHashTips(test.text), test.tips) << test.text;
    }
}

int s_tipService = 0;
bool s_languageSwitch = false;

SGameDataHooks TipServiceHooks()
{
    SGameDataHooks hooks;
    hooks.serviceType = [] { return s_tipService; };
    return hooks;
}

class TipFiles : public ::testing::Test {
protected:
    TipFiles()
    {
        s_tipService = 0;
        s_languageSwitch = false;
    }

    TempInstallRoot root;
    ScopedGameDataHooks hooks { TipServiceHooks() };
};

TEST_F(TipFiles, KoreanServiceReadsOnlyTheLooseFileAsText)
{
    root.WriteFile("data/GuildTip.txt", "data copy#");
    root.WriteFile("data/tipOfTheday.txt", "data copy#");
    CGuildTipList guildTips;
    std::vector<Tip> tips;
    EXPECT_EQ(guildTips.Load(), 0);
    EXPECT_TRUE(guildTips.GetTips(tips).empty());
    CTipOfTheDay tipOfTheDay;
    EXPECT_EQ(tipOfTheDay.GetTip(0), Tip {});

    // Read as text, "\r\n" counts as one line feed, so "three\r\n#" becomes "three" plus an empty
    // line.
    root.WriteFile("GuildTip.txt", "one\r\ntwo#three\r\n#");
    root.WriteFile("tipOfTheday.txt", "A#B\r\nC#");
    EXPECT_TRUE(CGuildTipList().GetTips(tips).size() == 2);
    EXPECT_EQ(tips, (std::vector<Tip> { { "one", "two" }, { "three", "" } }));
    CTipOfTheDay loaded;
    EXPECT_EQ(loaded.GetTip(1), (Tip { "B", "C" }));
    // Two tips are loaded, so -1 and 2 are both out of range and fall back to the first tip.
    EXPECT_EQ(loaded.GetTip(-1), Tip { "A" });
    EXPECT_EQ(loaded.GetTip(2), Tip { "A" });
}

TEST_F(TipFiles, FailedLoadIsNotTriedAgain)
{
    CGuildTipList guildTips;
    std::vector<Tip> tips;
    // This first read makes the one load attempt, before the files exist.
    guildTips.GetTips(tips);
    CTipOfTheDay tipOfTheDay;
    tipOfTheDay.GetTip(0);
    root.WriteFile("GuildTip.txt", "late#");
    root.WriteFile("tipOfTheday.txt", "late#");
    EXPECT_TRUE(guildTips.GetTips(tips).empty());
    EXPECT_EQ(tipOfTheDay.GetTip(0), Tip {});
}

TEST_F(TipFiles, OtherServicesReadTheDataFolderAsStored)
{
    s_tipService = 5;
    root.WriteFile("GuildTip.txt", "loose#");
    root.WriteFile("data/GuildTip.txt", "line\r\nend#");
    root.WriteFile("data/tipofday.txt", "tip\r\n#");
    std::vector<Tip> tips;
    CGuildTipList guildTips;
    EXPECT_EQ(guildTips.Load(), 1);
    EXPECT_EQ(guildTips.GetTips(tips), (std::vector<Tip> { { "line\r", "end" } }));
    EXPECT_EQ(CTipOfTheDay().GetTip(0), (Tip { "tip\r", "" }));
}

TEST_F(TipFiles, FurtherServicePicksTheFileByTheLanguageSwitch)
{
    s_tipService = 19;
    root.WriteFile("tipOfTheday_Eng.txt", "english#");
    root.WriteFile("tipoftheday.txt", "local#");
    const auto switchOn = [] { return s_languageSwitch; };
    CTipOfTheDay off;
    off.SetLanguageSwitch(switchOn);
    EXPECT_EQ(off.GetTip(0), Tip { "english" });
    s_languageSwitch = true;
    CTipOfTheDay on;
    on.SetLanguageSwitch(switchOn);
    EXPECT_EQ(on.GetTip(0), Tip { "local" });
    // The switch variable is still true here, but without a callback the object picks the same
    // file as with the switch off.
    CTipOfTheDay unset;
    EXPECT_EQ(unset.GetTip(0), Tip { "english" });
}

} // namespace
