/*
 * Checks how MakeServerListLine turns a server record into one line of text: a coloured load word,
 * a tag for new servers, the name and a suffix for the kind of server. The words come from the
 * message string table, so each test loads that table first. The second test also changes the code
 * page and the data hooks, which are shared state, and puts them back.
 */
#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "net/serverlistline.h"
#include "net/serverrecord.h"
#include "platform/codepage.h"

#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <string>

namespace {

SServerRecord ServerLineRecord(std::string name, std::uint16_t loadLevel, std::uint16_t kind, std::uint16_t newFlag)
{
    SServerRecord record;
    record.name = std::move(name);
    record.loadLevel = loadLevel;
    record.kind = kind;
    record.newFlag = newFlag;
    return record;
}

TEST(ServerListLine, ColourWordPrefixAndSuffixPerRecord)
{
    LoadMsgStringTable(); // the Korean service's built-in texts
    struct Row {
        SServerRecord record;
        std::string line;
    };
    // Load levels 0 to 3 choose a colour and word, while 4 and 9 add nothing. Kinds 2, 3 and 4 add
    // a suffix. The tag appears for newFlag 1 but not for 2, and an empty name still keeps its
    // prefix.
    const Row rows[] = {
        { ServerLineRecord("Alpha", 0, 0, 0), "^00B509쾌적  ^000000Alpha" },
        { ServerLineRecord("Alpha", 1, 2, 1), "^FF7800보통  ^000000[신서버] Alpha - 만18세이상" },
        { ServerLineRecord("Alpha", 2, 3, 0), "^FF0000혼잡  ^000000Alpha - 유료서버" },
        { ServerLineRecord("Alpha", 3, 4, 0), "^BA00FF포화  ^000000Alpha - 무료서버" },
        { ServerLineRecord("Alpha", 4, 1, 0), "Alpha" },
        { ServerLineRecord("Alpha", 9, 5, 1), "[신서버] Alpha" },
        { ServerLineRecord("", 0, 0, 2), "^00B509쾌적  ^000000" },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(MakeServerListLine(row.record), row.line) << row.line;
    }
}

TEST(ServerListLine, LongLinesAreCutAtACharacterBoundary)
{
    const int previousCodePage = plat::AnsiCodePage();
    // In code page 949 a pair of 0xB0 bytes is one character, so the 80 bytes below are 40
    // characters.
    plat::SetAnsiCodePage(949);
    {
        TempInstallRoot root;
        std::string messages;
        for (int i = 0; i < kMsgStringCount; ++i) {
            // A long suffix of two-byte characters after an odd number of bytes.
            messages += i == 3258 ? std::string(" ") + std::string(80, '\xB0') : "m" + std::to_string(i);
            messages += "#";
        }
        root.WriteFile("data/msgStringTable.txt", messages);
        SetGameDataHooks({ .serviceType = [] { return 1; } });
        LoadMsgStringTable();
        // The hook is needed only while the table loads; the line is built from the loaded texts.
        SetGameDataHooks({});
        const std::string line = MakeServerListLine(ServerLineRecord("N", 7, 2, 0));
        // Name and space take 2 bytes and 30 whole characters take 60, so the line ends at 62.
        EXPECT_EQ(line, "N " + std::string(60, '\xB0')) << "a 63rd byte would split the last character";
    }
    // Runs after the temporary root has gone out of scope, so the long test messages do not stay
    // in the table for later tests.
    LoadMsgStringTable();
    plat::SetAnsiCodePage(previousCodePage);
}

} // namespace
