/*
 * Runs chat commands by number against a game mode with a recording host and compares what comes
 * out. A command can leave three kinds of trace: messages the mode sends itself, returned by Run
 * as rows of a message number and three values; lines in host.log for windows, chat text and
 * packets; and changes in global client state. Sent narrows the log to packets. Much of the state
 * the commands read is global, so tests set it up front, and TearDown or the end of a test puts it
 * back.
 */
#include "chatcommandmode.h"

#include "appbase/clientinfo.h"
#include "gamedata/claninfomgr.h"
#include "gamedata/formatmsg.h"
#include "gamedata/guildinfo.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/chatcommandswitches.h"
#include "mode/game/gamemodehooks.h"
#include "platform/virtualkey.h"
#include "support/bytewriter.h"
#include "ui/window/uiwindow.h"
#include "world/navigationhooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using ChatCmdRows = std::vector<std::string>;

// Keys that count as held. The set outlives a single test, so it is emptied both before and after
// each one; a leftover Ctrl would turn a later party line into a public one.
std::set<int> s_chatCmdKeysDown;

// Replaces the real keyboard for the mode, so Ctrl can be held by putting its key code in the set.
bool ChatCmdKeyHeld(int virtualKey)
{
    return s_chatCmdKeysDown.contains(virtualKey);
}

// GetClientInfo hands out a const reference, so the cast is what lets a test write to it. The
// write reaches the one shared record, which is why TearDown sets the service type back to 0.
SClientInfo& ChatCmdInfo()
{
    return const_cast<SClientInfo&>(GetClientInfo());
}

// Adds a scripted keyboard and a clean-up of global state to the command fixture. A test that
// changes another global has to restore it itself.
class GameModeChatCommandTest : public ChatCommandFixture {
protected:
    void SetUp() override
    {
        // The base part comes first, because the next line already uses mode.
        ChatCommandFixture::SetUp();
        mode->keyHeld = &ChatCmdKeyHeld;
        s_chatCmdKeysDown.clear();
    }
    void TearDown() override
    {
        s_chatCmdKeysDown.clear();
        ChatCmdInfo().serviceType = 0;
        g_clientState.m_chatChannel = 0;
        g_clientState.m_partyList.clear();
        g_clientState.m_play.blockedAids.clear();
        // Hooks may capture locals of a test by reference, as the block list does. Those locals
        // are gone by now, so the hooks have to be dropped before anything can call them.
        SetGameModeHooks({});
        g_clientState.m_equipOpenSwitch = 0;
        g_clientState.m_secondSettingSwitch = 0;
        g_GuildInfo.m_guildId = 0;
        ChatCommandFixture::TearDown();
    }
    // The packets the host was asked to send, as hex.
    ChatCmdRows Sent() const
    {
        ChatCmdRows sent;
        for (const std::string& line : host.log) {
            // The prefix is five characters long, so "send D3 00" becomes "D3 00". Lines of
            // another kind, such as "chat ..." or "make 27", are passed over.
            if (line.starts_with("send ")) {
                sent.push_back(line.substr(5));
            }
        }
        return sent;
    }
};

TEST_F(GameModeChatCommandTest, EntryIgnoresIdsOutsideTheTableAndReportsUnknownCommands)
{
    // Command 249 is still an ordinary one further down, so 250 and -1 lie just beyond the two
    // ends.
    EXPECT_TRUE(Run(250).empty());
    EXPECT_TRUE(Run(-1).empty());
    // Ids in the table without an action of their own, among them "/twitter".
    for (const int id : { 2, 192, 220, 247 }) {
        EXPECT_TRUE(Run(id).empty()) << id;
        EXPECT_TRUE(host.log.empty()) << id;
    }

    // A chat line is logged as the word chat, its colour and its text. Message 95 is the answer to
    // an unknown command.
    const std::string unknown = "chat 00FFFF " + std::string(GetMsgString(95));
    Run(3);
    EXPECT_EQ(host.log, ChatCmdRows { unknown });
    // Command 6 depends on the service type: under 4 it is answered as unknown, under 0 it sends
    // message 32.
    ChatCmdInfo().serviceType = 4;
    EXPECT_TRUE(Run(6).empty());
    EXPECT_EQ(host.log, ChatCmdRows { unknown });
    ChatCmdInfo().serviceType = 0;
    EXPECT_EQ(Run(6), ChatCmdRows { "32 0 0 0" });

    // Without an argument array the texts read as empty: "/mm" asks for no map.
    mode->messages.clear();
    // This call goes around Run, so the old messages were cleared by hand. The two spaces in the
    // expected row enclose the empty map name: 92, nothing, 0, 0.
    mode->ExecuteChatCommand(49, nullptr);
    EXPECT_EQ(mode->messages, ChatCmdRows { "92  0 0" });
}

TEST_F(GameModeChatCommandTest, PlainChatGoesToTheChannelTheModeAndMarkersChoose)
{
    // One typed line together with the state that decides where it goes. The message rows carry no
    // text, so what is left in the edit line is checked separately.
    struct SRow {
        const char* what;
        int id;
        // The chosen chat mode: 0 is public, 1 party, 2 guild and 3 clan.
        int channel;
        bool members;
        bool guild;
        bool clan;
        bool ctrl;
        bool battle;
        const char* typed;
        ChatCmdRows want;
        // What the edit line holds after the run. A leading marker is taken off, so "%hi" leaves
        // "hi", but a marker with nothing behind it stays.
        const char* pending;
    };
    // A marker switches between public and its own channel. "%hi" goes to the party (66) from
    // public mode, but to the public (6) from party mode, and Ctrl has that same effect in party
    // mode. A mode whose group is missing falls back to public. Battlefield chat takes precedence
    // over party mode and gives 254.
    const SRow rows[] = {
        { "a percent sign alone", 0, 0, false, false, false, false, false, "%", {}, "%" },
        { "a dollar sign alone", 0, 0, false, false, false, false, false, "$", {}, "$" },
        { "party marker without members", 0, 0, false, false, false, false, false, "%hi", { "6 0 0 0" }, "hi" },
        { "party marker with members", 0, 0, true, false, false, false, false, "%hi", { "66 0 0 0" }, "hi" },
        { "party mode with members", 0, 1, true, false, false, false, false, "hi", { "66 0 0 0" }, "hi" },
        { "party mode, marked public", 0, 1, true, false, false, false, false, "%hi", { "6 0 0 0" }, "hi" },
        { "party mode, Ctrl held", 0, 1, true, false, false, true, false, "hi", { "6 0 0 0" }, "hi" },
        { "party mode without members", 0, 1, false, false, false, false, false, "hi", { "6 0 0 0" }, "hi" },
        { "guild mode in a guild", 0, 2, false, true, false, false, false, "hi", { "129 0 0 0" }, "hi" },
        { "guild mode, marked", 0, 2, false, true, false, false, false, "$hi", { "6 0 0 0" }, "hi" },
        { "guild mode outside a guild", 0, 2, false, false, false, false, false, "hi", { "6 0 0 0" }, "hi" },
        { "clan mode in a clan", 0, 3, false, false, true, false, false, "hi", { "287 0 0 0" }, "hi" },
        { "battlefield chat on", 0, 1, true, false, false, false, true, "hi", { "254 0 0 0" }, "hi" },
        { "id 50 in party mode", 50, 1, true, false, false, false, false, "hi", { "6 0 0 0" }, "hi" },
        // A line marked for the guild is never broadcast: the guild request drops it.
        { "guild marker outside a guild", 0, 0, false, false, false, false, false, "$hi", { "129 0 0 0" }, "hi" },
    };
    // The loop writes the clan flag through g_ClanInfoMgr for every row, so the manager has to
    // exist before it starts.
    CClanInfoMgr::CreateInstance();
    // Every input is set again for each row, so no party member, key or flag carries over from the
    // row before.
    for (const SRow& row : rows) {
        g_clientState.m_chatChannel = row.channel;
        g_clientState.m_partyList.clear();
        if (row.members) {
            SMemberInfo ally;
            ally.m_name = "ally";
            g_clientState.m_partyList.push_back(ally);
        }
        g_GuildInfo.m_guildId = row.guild ? 12 : 0;
        g_ClanInfoMgr->m_inClan = row.clan;
        s_chatCmdKeysDown = row.ctrl ? std::set<int> { plat::VK_CONTROL } : std::set<int> {};
        g_battlefieldChat = row.battle ? 1 : 0;
        host.chatText = row.typed;
        EXPECT_EQ(Run(row.id), row.want) << row.what;
        EXPECT_EQ(host.chatText, row.pending) << row.what;
    }
    // TearDown resets neither this flag nor the clan manager, so both are undone here. The checks
    // in the loop are non-fatal, so a failing row still reaches this point.
    g_battlefieldChat = 0;
    CClanInfoMgr::DestroyInstance();
}

TEST_F(GameModeChatCommandTest, RequestsAndEmotionsSendTheirMessages)
{
    struct SRow {
        int id;
        std::array<std::string, 3> args;
        ChatCmdRows want;
    };
    // Each row gives a command, its arguments and the message expected. Text is passed on as
    // typed, while numbers are parsed: the "x" of command 49 turns into 0. Command 44 takes on and
    // off as 1 and 0 and sends nothing for "maybe". Message 31 carries the number of an emotion.
    const SRow rows[] = {
        { 1, {}, { "7 0 0 0" } },
        { 87, {}, { "7 1 0 0" } },
        { 90, {}, { "7 2 0 0" } },
        { 91, {}, { "7 3 0 0" } },
        { 100, {}, { "7 4 0 0" } },
        { 101, {}, { "7 5 0 0" } },
        { 4, {}, { "14 0 0 0" } },
        { 26, { "friends" }, { "58 friends 0 0" } },
        { 44, { "ON" }, { "85 1 0 0" } },
        { 44, { "off" }, { "85 0 0 0" } },
        { 44, { "maybe" }, {} },
        { 49, { "raduveri", "150", "x" }, { "92 raduveri 150 0" } },
        { 63, { "1", "2", "3" }, { "143 1 2 3" } },
        { 88, {}, { "144 64 0 0" } },
        { 150, {}, { "285 2 0 0" } },
        { 183, {}, { "253 1 0 0" } },
        { 249, { "bob" }, { "315 bob 0 0" } },
        { 141, { "bob" }, { "177 bob 0 0" } },
        { 142, { "bob" }, { "178 bob 0 0" } },
        { 29, {}, { "31 0 0 0" } },
        { 79, {}, { "31 14 0 0" } },
        { 78, {}, { "31 27 0 0" } },
        { 85, {}, { "31 33 0 0" } },
        { 132, {}, { "31 47 0 0" } },
        { 169, {}, { "31 65 0 0" } },
        { 178, {}, { "31 73 0 0" } },
        { 191, {}, { "31 80 0 0" } },
    };
    for (const SRow& row : rows) {
        EXPECT_EQ(Run(row.id, row.args), row.want) << row.id;
    }
    // Command 183 asks for the opposite of the current switch: 253 1 while it was 0, and 253 0 now
    // that it is 1.
    g_clientState.m_equipOpenSwitch = 1;
    EXPECT_EQ(Run(183), ChatCmdRows { "253 0 0 0" });
    // Command 158 picks its emotion at random. Fixing the draw at 9 makes the result repeatable,
    // here emotion 61.
    mode->randomDraw = [] { return 9; };
    EXPECT_EQ(Run(158), ChatCmdRows { "31 61 0 0" });

    // The exchange goes to the name card's id, and nowhere without a card.
    EXPECT_TRUE(Run(25, { "nobody" }).empty());
    mode->NameCards().SetName(77, "trader");
    EXPECT_EQ(Run(25, { "trader" }), ChatCmdRows { "49 77 0 0" });

    // Guild and clan chat commands send the typed text.
    EXPECT_EQ(Run(57, { "to the guild" }), ChatCmdRows { "129 0 0 0" });
    // Message 129 has no room for the text, so the command leaves its argument in the edit line,
    // where the pending text is kept.
    EXPECT_EQ(host.chatText, "to the guild");
}

TEST_F(GameModeChatCommandTest, DirectRequestsAreSentByteExact)
{
    // Here the expected rows are whole packets in hex, not messages.
    struct SRow {
        int id;
        std::array<std::string, 3> args;
        ChatCmdRows want;
    };
    // Exactly fills the 24-byte name field, leaving no room for a terminating zero.
    const std::string name24(24, 'n');
    // Numbers are little-endian, so "CF 00" is packet 0x00CF and the argument 300 (0x012C) becomes
    // "2C 01". A block request has 27 bytes: two for the id, 24 for the zero-filled name and one
    // that is 0 for command 18 and 1 for command 19. A name of 25 bytes is not cut down; nothing
    // is sent at all.
    const SRow rows[] = {
        { 15, {}, { "D3 00" } },
        { 16, {}, { "D0 00 00" } },
        { 17, {}, { "D0 00 01" } },
        { 18, { "alice" },
            { "CF 00 61 6C 69 63 65 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00" } },
        { 19, { name24 },
            { "CF 00 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 01" } },
        { 18, { name24 + "n" }, {} },
        { 180, {}, { "C8 02 00" } },
        { 181, {}, { "C8 02 01" } },
        { 222, {}, { "68 0A 02" } },
        { 223, {}, { "69 0A 00 00" } },
        { 223, { "300" }, { "69 0A 2C 01" } },
        { 224, {}, { "68 0A 03" } },
        { 228, {}, { "88 0A" } },
        { 229, {}, { "D8 02 01 00 00 00 01 00 00 00" } },
        { 237, {}, { "E8 0A" } },
    };
    for (const SRow& row : rows) {
        Run(row.id, row.args);
        EXPECT_EQ(Sent(), row.want) << row.id;
    }
    // The last four bytes hold the new value of the switch, again the opposite of the current one:
    // 1 in the table above, 0 here.
    g_clientState.m_secondSettingSwitch = 1;
    Run(229);
    EXPECT_EQ(Sent(), ChatCmdRows { "D8 02 01 00 00 00 00 00 00 00" });
}

TEST_F(GameModeChatCommandTest, BlockRequestsWaitForAnAnswerOnlyWhenSent)
{
    // One byte too long, so no packet leaves. Neither the pending flag nor the remembered name may
    // change, or the mode would wait for an answer that cannot come.
    Run(18, { std::string(25, 'n') });
    EXPECT_EQ(mode->blockRequestPending, 0);
    EXPECT_TRUE(mode->lastBlockName.empty());
    Run(18, { "alice" });
    EXPECT_EQ(mode->blockRequestPending, 1);
    EXPECT_EQ(mode->lastBlockName, "alice");

    // "/inall" empties the block list and the blocked accounts; "/exall" keeps them.
    std::vector<std::string> blockList { "alice", "bob" };
    SGameModeHooks hooks;
    hooks.clearWhisperBlocks = [&blockList] { blockList.clear(); };
    SetGameModeHooks(hooks);
    g_clientState.m_play.blockedAids = { 7, 9 };
    // Cleared by hand, so that the 1 expected next can only come from command 16.
    mode->blockRequestPending = 0;
    Run(16);
    EXPECT_EQ(mode->blockRequestPending, 1);
    EXPECT_EQ(blockList.size(), 2u);
    EXPECT_EQ(g_clientState.m_play.blockedAids.size(), 2u);
    // The all-senders result answers it as the per-name answers do.
    ASSERT_TRUE(host.connection.InjectReceived(ByteWriter().U16(0x00D2).U8(0).U8(0).Data()));
    // Injected bytes only wait in the connection; the flag falls when the mode works through its
    // packets.
    mode->ProcessPackets();
    EXPECT_EQ(mode->blockRequestPending, 0);
    Run(17);
    // Both lists are empty straight after the command, without any answer from the server being
    // delivered first.
    EXPECT_TRUE(blockList.empty());
    EXPECT_TRUE(g_clientState.m_play.blockedAids.empty());
}

TEST_F(GameModeChatCommandTest, ARunCommandRedrawsTheOpenCommandList)
{
    UIWindow list;
    // Uses up the dirty state of the new window. The assertion after it matters: on a window that
    // was already dirty, the final check would prove nothing.
    list.DrawIfDirty();
    ASSERT_FALSE(list.IsDirty());
    // The host keeps a plain pointer to a local window, so the entry is erased again before the
    // window goes out of scope.
    host.windowObjects[112] = &list;
    // Command 8 works on the global effect switch, so its value is saved here and put back at the
    // end.
    const int effectSwitch = g_clientState.m_isEffectOn;
    std::array<std::string, 3> args;
    // The argument array travels as an address inside an integer, so it must stay alive during the
    // call.
    mode->SendMsg(GMSG_RUN_CHAT_COMMAND, 8, reinterpret_cast<std::intptr_t>(&args));
    EXPECT_TRUE(list.IsDirty());
    host.windowObjects.erase(112);
    g_clientState.m_isEffectOn = effectSwitch;
}

TEST_F(GameModeChatCommandTest, WindowCommandsAndMacros)
{
    // The chat-room command: a room window, a vending set-up, or an own shop already open.
    // A vending set-up alone still lets the room be made; beside an open room it is given up.
    Run(23);
    EXPECT_EQ(host.log, ChatCmdRows { "make 27" });
    // Window 41 is the vending set-up, 28 an open chat room and 45 the own shop. The list is
    // written by hand before each step, because it states what the command will find.
    host.existingWindows = { 41 };
    EXPECT_TRUE(Run(23).empty());
    EXPECT_EQ(host.log, ChatCmdRows { "make 27" });
    host.existingWindows = { 41, 28 };
    EXPECT_EQ(Run(23), ChatCmdRows { "82 0 0 0" });
    host.existingWindows = { 45 };
    Run(23);
    EXPECT_EQ(host.log, ChatCmdRows { "box 메시지 280x120 " + std::string(GetMsgString(587)) });
    host.existingWindows = { 28 };
    Run(23);
    // With only the room open there is nothing to give up and nothing to make.
    EXPECT_TRUE(host.log.empty());

    host.existingWindows = {};
    Run(42);
    EXPECT_EQ(host.log, ChatCmdRows { "make 315" });
    // The same command is a toggle: it makes window 315 when missing and deletes it when present.
    host.existingWindows = { 315 };
    Run(42);
    EXPECT_EQ(host.log, ChatCmdRows { "delete 315" });

    Run(248);
    EXPECT_EQ(host.log, ChatCmdRows { "toggle shop titles" });
    Run(51);
    EXPECT_EQ(host.log, ChatCmdRows { "manager msg 6" });

    // A switch of a window that does not exist stays as it is; the icon is shown at start.
    host.existingWindows = {};
    Run(216);
    EXPECT_EQ(g_clientState.m_cmdCashShop, 1);
    // Once window 190 exists, each run flips the switch and hides or shows the window to match: 1
    // to 0 hides it, 0 to 1 shows it.
    host.existingWindows = { 190 };
    Run(216);
    EXPECT_EQ(g_clientState.m_cmdCashShop, 0);
    EXPECT_EQ(host.log, ChatCmdRows { "hide 190" });
    Run(216);
    EXPECT_EQ(host.log, ChatCmdRows { "show 190" });
    EXPECT_EQ(g_clientState.m_cmdCashShop, 1);

    // "/set3" runs its seven switches in order, each with its line; a second run turns them
    // back.
    g_clientState.m_letterShortcutOn = 0;
    // The macro appears as one message 42 per switch, with the command number as its first value.
    const ChatCmdRows set3 = Run(164);
    const ChatCmdRows want = { "42 111 0 0", "42 106 0 0", "42 107 0 0", "42 139 0 0", "42 163 0 0", "42 133 0 0",
        "42 165 0 0" };
    EXPECT_EQ(set3, want);
    ChatCmdRows lines;
    for (const std::string& line : host.log) {
        if (line.starts_with("chat ")) {
            lines.push_back(line);
        }
    }
    ChatCmdRows wantLines;
    // The message numbers follow the order of the switches, so 730 belongs to command 111 and 1108
    // to command 165.
    for (const int msg : { 730, 722, 717, 850, 1044, 785, 1108 }) {
        wantLines.push_back("chat 64FFFF " + std::string(GetMsgString(msg)));
    }
    EXPECT_EQ(lines, wantLines);
    Run(164);
    EXPECT_EQ(g_clientState.m_cmdSkillFail, 0);
    EXPECT_EQ(g_clientState.m_letterShortcutOn, 0);
    // Command 120 is a shorter macro of two. The parentheses keep the comma inside the braces from
    // splitting the macro's arguments.
    EXPECT_EQ(Run(120), (ChatCmdRows { "42 118 0 0", "42 119 0 0" }));
}

TEST_F(GameModeChatCommandTest, GuideWithOptionsTakesOnlyFlagsOfZeroOrOne)
{
    std::vector<std::string> lines;
    SNavigationHooks hooks;
    // Collects the guide's chat lines in a local vector, captured by reference. The hooks are
    // therefore reset at the end of the test, as TearDown does not touch them.
    hooks.chatLine = [&lines](std::string_view text, std::uint32_t) { lines.emplace_back(text); };
    SetNavigationHooks(std::move(hooks));
    const std::string invalid = FormatMsg(2315, GetMsgString(2294));
    struct SOptionRow {
        const char* options;
        bool refused;
    };
    // The options must be three fields of 0 or 1. The refused rows break this in turn with a 2, a
    // missing field, an empty field and a negative number.
    for (const SOptionRow& row : { SOptionRow { "1/2/0", true }, SOptionRow { "1/0", true },
             SOptionRow { "1//0", true }, SOptionRow { "-1/0/0", true }, SOptionRow { "1/0/1", false },
             SOptionRow { "0/0/0", false } }) {
        lines.clear();
        Run(208, { "prt_fild08", "100/120", row.options });
        // Counts only the refusal line, since the guide may write others; a refusal must appear
        // exactly once.
        EXPECT_EQ(std::ranges::count(lines, invalid), row.refused ? 1 : 0) << row.options;
    }
    SetNavigationHooks({});
}

} // namespace
