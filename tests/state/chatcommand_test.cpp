/*
 * Checks how a typed chat line becomes a command number, up to three arguments and a result code.
 * The fixture loads the message strings, installs hooks that record chat texts and game mode
 * messages, and then builds the command table, which both the lookup and the execution read. Most
 * tests run lines through ExecuteChatCommand and compare its outputs, some also what the hooks
 * recorded. The last test builds the table without the fixture under another service type, to see
 * the window names change.
 */
#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "nlib/sourcecharset.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The hooks write to these two from outside the fixture object, so they outlive a test and SetUp
// has to empty them.
std::vector<std::string> s_chatTexts;
std::vector<std::vector<int>> s_gameModeMsgs;

class ChatCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadMsgStringTable();
        SClientStateHooks hooks;
        hooks.effectVolume = [] { return 100; };
        hooks.bgmVolume = [] { return 64; };
        hooks.setChatText = [](std::string_view text) { s_chatTexts.emplace_back(text); };
        hooks.sendGameModeMsg = [](int message, int a, int b) { s_gameModeMsgs.push_back({ message, a, b }); };
        SetClientStateHooks(hooks);
        s_chatTexts.clear();
        s_gameModeMsgs.clear();
        // Has to follow LoadMsgStringTable, since some command words are message texts, such as
        // the word from message 544 that gives command 29.
        state.BuildChatCommandTable();
    }
    // Puts empty hooks back so that later tests do not write into the recording vectors.
    void TearDown() override { SetClientStateHooks({}); }

    CClientState state;
};

TEST_F(ChatCommands, TheTableIsSortedAndTheFirstInsertionWins)
{
    EXPECT_EQ(state.m_chatCommands.size(), 299u);
    EXPECT_EQ(state.FindChatCommand("/help"), 14);
    EXPECT_EQ(state.FindChatCommand("/ㅈ"), 6);
    EXPECT_EQ(state.FindChatCommand("/!"), 29); // message 544
    EXPECT_EQ(state.FindChatCommand("/zoom"), 239); // message 3513
    // 3 is the answer for a word that the table lacks, and the empty word counts as one.
    EXPECT_EQ(state.FindChatCommand("/nosuchword"), 3);
    EXPECT_EQ(state.FindChatCommand(""), 3);
    EXPECT_EQ(state.m_commandListCommands.size(), 19u);
    EXPECT_EQ(state.m_commandListWindows.size(), 17u);
    ASSERT_EQ(state.m_commandListKeyLabels.size(), 17u);
    EXPECT_STREQ(state.m_commandListWindows[3].name, "Option");
    EXPECT_STREQ(state.m_commandListKeyLabels[16], "Alt + J");
}

TEST_F(ChatCommands, LinesBecomeCommandNumbersArgumentsAndResults)
{
    // One typed line with the three things a call gives back: the number written to id, the return
    // value and the argument texts.
    struct SCase {
        const char* line;
        int id;
        int result;
        std::array<std::string, 3> args;
    };
    // One blank ends the command word and a further one belongs to the argument, so "/ex  name"
    // gives " name". A missing argument can select another command (15 instead of 18) or none (3).
    // For "/b" the result is the offset where the text starts: 3 with one blank, 5 with three.
    // "/mapmove m 1" lacks half of its pair and falls back to "0" and "0". "/red" joins its words
    // with a blank after each, hence "x y ". "/v" and "/bv" without a number take the volumes from
    // the hooks.
    const SCase cases[] = {
        { "/help", 14, -1, {} },
        { "/HeLp", 14, -1, {} },
        { "/ㅈ", 6, -1, {} },
        { "/ex name", 18, -1, { "name" } },
        { "/ex", 15, -1, {} },
        { "/ex  name", 18, -1, { " name" } },
        { "/EX Name", 18, -1, { "Name" } },
        { "/차단 name", 18, -1, { "name" } },
        { "/b text", 1, 3, {} },
        { "/b   text", 1, 5, {} },
        { "/btext", 3, -1, {} },
        { "/mapmove m", 49, -1, { "m", "0", "0" } },
        { "/mapmove m 1", 49, -1, { "m", "0", "0" } },
        { "/mapmove m 1 2", 49, -1, { "m", "1", "2" } },
        { "/item a b", 48, -1, { "a b" } },
        { "/item", 3, -1, {} },
        { "/shift a b c d e", 94, -1, { "a", "b", "c" } },
        { "/red x y", 20, -1, { "x y " } },
        { "/guild Knights", 55, -1, { "Knights" } },
        { "/guild", 3, -1, {} },
        { "/gc hello there", 57, -1, { "hello there" } },
        { "/showname", 106, 0, {} },
        { "/web page", 206, 0, { "page" } },
        { "/setcamera 1 2 3", 226, -1, { "1", "2", "3" } },
        { "/최소화", 227, -1, {} }, // message 698
        { "/한정판매", 214, -1, {} }, // message 2527
        { "/왕하트", 79, -1, {} }, // message 548, the emotion list's first
        { "/피탐", 132, -1, {} }, // message 783, its last
        { "/wkwmd", 3, -1, {} },
        { "hello", 0, 0, {} },
        { "", 3, -1, {} },
        { "  ", 3, -1, {} },
        { "//x", 3, -1, {} },
        { "/v", 12, -1, { "100" } },
        { "/v 20", 12, -1, { "20" } },
        { "/bv", 13, -1, { "64" } },
    };
    for (const SCase& c : cases) {
        // No case expects -2, so a call that fails to write id is caught.
        int id = -2;
        std::array<std::string, 3> args;
        EXPECT_EQ(state.ExecuteChatCommand(c.line, id, args), c.result) << c.line;
        EXPECT_EQ(id, c.id) << c.line;
        EXPECT_EQ(args, c.args) << c.line;
    }
    int id = 0;
    std::array<std::string, 3> args;
    // A null line is handled like an empty one: command 3 and result -1.
    EXPECT_EQ(state.ExecuteChatCommand(nullptr, id, args), -1);
    EXPECT_EQ(id, 3);
}

TEST_F(ChatCommands, CapitalAliasesAreNeverFound)
{
    // The table holds three aliases with capitals, but the typed word is lower-cased first.
    for (const char* word : { "/Wkwmd", "/rlQma", "/Eka" }) {
        int id = 0;
        std::array<std::string, 3> args;
        state.ExecuteChatCommand(word, id, args);
        EXPECT_EQ(id, 3) << word;
        // The direct lookup takes the word unchanged and finds it, which proves that the entries
        // exist and that just the lower-casing hides them.
        EXPECT_NE(state.FindChatCommand(word), 3) << word;
    }
}

TEST_F(ChatCommands, CommandsThatReachTheWindowsAndTheGameMode)
{
    int id = 0;
    std::array<std::string, 3> args;
    // Without a name the command is still recognised as 182, but it puts message 2532 into the
    // chat and leaves the argument empty.
    EXPECT_EQ(state.ExecuteChatCommand("/invite", id, args), -1);
    EXPECT_EQ(id, 182);
    EXPECT_TRUE(args[0].empty());
    ASSERT_EQ(s_chatTexts.size(), 1u);
    EXPECT_EQ(s_chatTexts[0], GetMsgString(2532));

    // The array is reused between calls, so it is emptied to keep an old argument from satisfying
    // the next check.
    args = {};
    state.ExecuteChatCommand("/invite Some One", id, args);
    EXPECT_EQ(args[0], "Some One");

    args = {};
    state.ExecuteChatCommand("/hi Bob friend", id, args);
    EXPECT_EQ(id, 149);
    EXPECT_EQ(args[0], "Bob");
    // The argument is the first word alone, while the chat text holds all the words, joined with a
    // blank after each one.
    EXPECT_EQ(s_chatTexts.back(), "Bob friend ");

    args = {};
    // The number is read up to the first non-digit, so "5x" counts as 5, and 99999999999 is held
    // at the largest int. The middle value of the message tells the two commands apart: 18 for
    // "/luk+", 17 for "/dex+".
    EXPECT_EQ(state.ExecuteChatCommand("/luk+ 5x", id, args), 0);
    EXPECT_EQ(id, 135);
    EXPECT_EQ(state.ExecuteChatCommand("/dex+ 99999999999", id, args), 0);
    EXPECT_EQ(s_gameModeMsgs, (std::vector<std::vector<int>> { { 30, 18, 5 }, { 30, 17, 2147483647 } }));
}

TEST(ChatCommandTable, TheBrazilianServiceShowsItsOwnWindowNames)
{
    SGameDataHooks hooks;
    hooks.serviceType = [] { return 12; };
    SetGameDataHooks(hooks);
    CClientState state;
    state.BuildChatCommandTable();
    // The service type matters while the table is built, so the hooks can be reset before the
    // checks.
    SetGameDataHooks({});
    ASSERT_EQ(state.m_commandListWindows.size(), 17u);
    // Position 3 holds "Option" in the fixture's table. The escapes are the single-byte Latin-1
    // codes of the two accented letters.
    EXPECT_STREQ(state.m_commandListWindows[3].name, "Configura\xE7\xE3o");
    EXPECT_EQ(state.m_commandListWindows[3].windowId, 79);
}

} // namespace
