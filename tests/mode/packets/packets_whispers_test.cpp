/*
 * Checks how incoming whispers, administrator announcements and send results turn into chat lines,
 * window messages, log entries and away replies. The fixture loads a message table of known texts
 * and sets an own name, friends and a guild. The packet tests then build raw bytes, deliver them
 * and compare the filtered host log, or the announcement balloon, with exact texts. Friend list,
 * play values and reply text are global client state, so TearDown clears them to keep one test
 * from changing the next.
 */
#include "actorworldpacketfixture.h"
#include "chatlogcapture.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "net/packetlengthtable.h"
#include "state/awayautoreply.h"
#include "state/clientstatehooks.h"
#include "support/bytewriter.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uitransballoontext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

std::vector<SGuildMember> WhisperGuild()
{
    return { { "Ann", 1, 1 }, { "Guildman", 2, 2 }, { "Friendlz", 3, 3 } };
}

// Message texts that name their number ("m148"), message 941 the away marker "AWAY:"; the own
// character "Myself9" with the friends Ann and Friendly and the guild above.
class WhisperPacketsTest : public ActorWorldPacketFixture {
protected:
    void SetUp() override
    {
        ActorWorldPacketFixture::SetUp();
        root.emplace();
        std::string text;
        // The '#' ends each message in the table file, so entry 148 is written as "m148#" and a
        // printed text shows which number was looked up. The loop must not skip an id, because an
        // entry is found by its position in the file.
        for (int id = 0; id < kMsgStringCount; ++id) {
            text += id == 941 ? "AWAY:" : "m" + std::to_string(id);
            text += "#";
        }
        root->WriteFile("data/msgStringTable.txt", text);
        SGameDataHooks dataHooks;
        dataHooks.serviceType = [] { return 1; };
        // The service type hook is in place just for the load; the empty hooks set afterwards take
        // it away again.
        SetGameDataHooks(dataHooks);
        LoadMsgStringTable();
        SetGameDataHooks({});
        g_clientState.SetCharName("Myself9");
        // Friendly and the guild's Friendlz differ only in their last letter, so a whisper from
        // Friendlx resembles a friend and a guild member at once.
        for (const char* name : { "Ann", "Friendly" }) {
            SMemberInfo member;
            member.m_name = name;
            g_clientState.m_friendList.push_back(member);
        }
        // The current hooks are copied and a single member is replaced. Starting from an empty
        // struct would drop whatever hooks were installed before.
        SClientStateHooks stateHooks = ClientStateHooks();
        stateHooks.guildMembers = &WhisperGuild;
        SetClientStateHooks(stateHooks);
        SGameModeHooks hooks;
        hooks.isWhisperBlocked = [](std::string_view name) { return name == "Pest"; };
        SetGameModeHooks(std::move(hooks));
    }
    void TearDown() override
    {
        // The install root has to go before the reload; otherwise the test texts would be read
        // from it again and stay in the shared table.
        root.reset();
        LoadMsgStringTable();
        SetClientStateHooks({});
        g_clientState.m_friendList.clear();
        g_clientState.SetCharName("");
        g_clientState.m_play = SPlayValues {};
        g_autoReplyText.clear();
        ActorWorldPacketFixture::TearDown();
    }
    // The chat, whisper and reply lines of one delivered packet.
    std::vector<std::string> Run(const std::vector<std::uint8_t>& packet)
    {
        // Entries from the setup or an earlier packet are dropped, so the result belongs to this
        // packet alone.
        host.log.clear();
        Deliver(packet);
        std::vector<std::string> lines;
        for (const std::string& line : host.log) {
            // These are prefixes: "line " takes in pane 1 and pane 19 alike, while sends, window
            // creation and other entries are left out. The break stops the search at the first
            // match, so an entry is added once.
            for (const char* head : { "line ", "route ", "manager msg 3", "whisper name ", "input text " }) {
                if (line.rfind(head, 0) == 0) {
                    lines.push_back(line);
                    break;
                }
            }
        }
        return lines;
    }
    // The header takes 2 + 2 + 24 + 4 = 32 bytes, so the text "hi" gives a length field of 34. No
    // closing zero is written, which leaves the length as the only mark of where the text ends.
    static std::vector<std::uint8_t> Whisper(std::string_view name, std::string_view text, bool admin = false)
    {
        return ByteWriter()
            .U16(0x0097)
            .U16(static_cast<std::uint16_t>(32 + text.size()))
            .Fixed(name, 24)
            .U32(admin ? 1 : 0)
            .Bytes(text)
            .Data();
    }
    // The character id and the one-byte administrator flag make the header 2 + 2 + 4 + 24 + 1 = 33
    // bytes. The flag is fixed at 0 here, so a test that needs it set builds the packet itself.
    static std::vector<std::uint8_t> WhisperV2(std::uint32_t charId, std::string_view name, std::string_view text)
    {
        return ByteWriter()
            .U16(0x09DE)
            .U16(static_cast<std::uint16_t>(33 + text.size()))
            .U32(charId)
            .Fixed(name, 24)
            .U8(0)
            .Bytes(text)
            .Data();
    }
    // The packet names neither receiver nor text, just the result and id 150. The printed line
    // therefore depends on the last whisper name and text that the game mode holds.
    static std::vector<std::uint8_t> Result(std::uint8_t result)
    {
        return ByteWriter().U16(0x09DF).U8(result).U32(150).Data();
    }
    // The announcement balloon's first line; empty when there is none.
    std::string AnnouncementLine()
    {
        // The cast gives null for a missing window as well as for a window of another type, and
        // both end as an empty string.
        auto* balloon = dynamic_cast<UITransBalloonText*>(host.FindWindowBySerial(mode->announceBalloon));
        return balloon ? balloon->GetLine(0) : std::string();
    }

    // Optional, so that SetUp decides when the folder is created and TearDown can remove it before
    // the fixture itself is destroyed.
    std::optional<TempInstallRoot> root;
};

TEST_F(WhisperPacketsTest, WhispersChooseTheirPrefixAndWarnings)
{
    const std::string code = CClientState::MakeNumberCode(150);
    const std::string show = "manager msg 3";
    // The expected lines are the full filtered output in order; an empty list means the packet
    // left no chat, route or input entry.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> packet;
        std::vector<std::string> lines;
    };
    // The older packet has no character id, so its route line shows 0 and its chat line no code;
    // an id of 0 in the second version does the same. The 24-letter name fills its field
    // completely and loses its last letter, the x. The text "hi\0junk" needs its explicit size of
    // 7, since a plain literal would already stop at the zero and never test the cut.
    const Case cases[] = {
        { "a blocked sender is dropped", Whisper("Pest", "hi"), {} },
        { "a blocked administrator is not", Whisper("Pest", "hi", true),
            { "route Pest 222222 0 Pest : hi", show, "line 1 00FFFF kind 22 [ Pest ] : hi / Pest",
                "whisper name Pest" } },
        { "a friend in the guild is a friend, with the code", WhisperV2(150, "Ann", "hi"),
            { "route Ann 222222 150 Ann : hi", show, "line 1 00FFFF kind 2 [ Friend Ann (" + code + ") ] : hi / Ann",
                "whisper name Ann" } },
        { "a guild member", WhisperV2(150, "Guildman", "hi"),
            { "route Guildman 222222 150 Guildman : hi", show,
                "line 1 00FFFF kind 2 [ Member Guildman (" + code + ") ] : hi / Guildman", "whisper name Guildman" } },
        { "a stranger like a friend is warned about in both panes", WhisperV2(150, "Friendlx", "hi"),
            { "route Friendlx 222222 150 Friendlx : hi", "line 1 00FFFF kind 0 m917", "line 19 00FFFF kind 0 m917",
                show, "line 1 00FFFF kind 2 ( From Friendlx [" + code + "] ) : hi / Friendlx",
                "whisper name Friendlx" } },
        { "a stranger like a guild member only", Whisper("Guildmax", "hi"),
            { "route Guildmax 222222 0 Guildmax : hi", "line 1 00FFFF kind 0 m919", "line 19 00FFFF kind 0 m919", show,
                "line 1 00FFFF kind 2 ( From Guildmax ) : hi / Guildmax", "whisper name Guildmax" } },
        { "the own name gives no line", Whisper("Myself9", "hi"), { "route Myself9 222222 0 Myself9 : hi" } },
        { "a name field without a zero gives 23 characters", Whisper("Abcdefghijklmnopqrstuvwx", "hi"),
            { "route Abcdefghijklmnopqrstuvw 222222 0 Abcdefghijklmnopqrstuvw : hi", show,
                "line 1 00FFFF kind 2 ( From Abcdefghijklmnopqrstuvw ) : hi / Abcdefghijklmnopqrstuvw",
                "whisper name Abcdefghijklmnopqrstuvw" } },
        { "so does the second version's", WhisperV2(0, "Abcdefghijklmnopqrstuvwx", "hi"),
            { "route Abcdefghijklmnopqrstuvw 222222 0 Abcdefghijklmnopqrstuvw : hi", show,
                "line 1 00FFFF kind 2 ( From Abcdefghijklmnopqrstuvw ) : hi / Abcdefghijklmnopqrstuvw",
                "whisper name Abcdefghijklmnopqrstuvw" } },
        { "the text ends at its first zero", Whisper("Carl", std::string("hi\0junk", 7)),
            { "route Carl 222222 0 Carl : hi", show, "line 1 00FFFF kind 2 ( From Carl ) : hi / Carl",
                "whisper name Carl" } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.packet), c.lines) << c.what;
    }
    // Like both a friend (Friendly) and a guild member (Friendlz): the friend warning only.
    const std::vector<std::string> both = Run(Whisper("Friendlx", "hi"));
    // The warning goes to panes 1 and 19, so counting the pane 1 line alone gives 1 for one
    // warning.
    EXPECT_EQ(std::count(both.begin(), both.end(), "line 1 00FFFF kind 0 m917"), 1);
    EXPECT_EQ(std::count(both.begin(), both.end(), "line 1 00FFFF kind 0 m919"), 0);
}

// Command 151 flips the away flag, so the same call switches it on at the start and off at the
// end. While it is on, even the own name, which gets no chat line, is answered.
TEST_F(WhisperPacketsTest, AwayRepliesSkipRepliesAndStillAnswerTheOwnName)
{
    // "/automsg" turns the away flag on.
    mode->RunLocalChatCommand(151, {});
    g_autoReplyText = "brb";
    // The reply is put into the chat input and sent, which empties the input again.
    EXPECT_EQ(Run(Whisper("Myself9", "hi")),
        (std::vector<std::string> { "route Myself9 222222 0 Myself9 : hi", "input text AWAY:brb", "input text " }));
    // A text that starts with the away marker counts as a reply and is not answered. Without that
    // rule two away characters could answer each other without end.
    const std::vector<std::string> reply = Run(Whisper("Carl", "AWAY:later"));
    EXPECT_EQ(
        std::count_if(reply.begin(), reply.end(), [](const std::string& l) { return l.rfind("input text", 0) == 0; }),
        0);
    // Into an open whisper window: the reply too.
    host.whisperWindows["Carl"] = nullptr;
    EXPECT_EQ(Run(Whisper("Carl", "hi")),
        (std::vector<std::string> { "route Carl 222222 0 Carl : hi", "input text AWAY:brb", "input text " }));
    host.whisperWindows.clear();
    // Turned off again, whispers get no reply.
    mode->RunLocalChatCommand(151, {});
    EXPECT_EQ(Run(Whisper("Myself9", "hi")), (std::vector<std::string> { "route Myself9 222222 0 Myself9 : hi" }));
}

TEST_F(WhisperPacketsTest, AdministratorWhispersFillTheAnnouncementBalloon)
{
    // Having the name as a key is enough for the window to count as open, so a null pointer will
    // do. The announcement must appear even though the whisper goes to its own window.
    host.whisperWindows["Boss"] = nullptr;
    Run(Whisper("Boss", "hello", true));
    EXPECT_EQ(AnnouncementLine(), "[ Boss ] : hello");
    const UIWindow* balloon = host.FindWindowBySerial(mode->announceBalloon);
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->GetY(), 51);
    // The balloon's start time has to equal the test clock's current value.
    EXPECT_EQ(mode->announceBalloonTime, clock.Ms32());
    host.whisperWindows.clear();

    // In the chat window the balloon shows the administrator line, reusing the balloon.
    const std::uint32_t serial = mode->announceBalloon;
    Run(WhisperV2(150, "Boss", "again"));
    // Built by hand because WhisperV2 always writes 0 for the administrator flag. The length is
    // the 33-byte header plus the three letters of "now".
    Run(ByteWriter().U16(0x09DE).U16(33 + 3).U32(0).Fixed("Boss", 24).U8(1).Bytes("now").Data());
    EXPECT_EQ(AnnouncementLine(), "[ Boss ] : now");
    // The same serial as before shows that the existing window was refilled and no second one was
    // created.
    EXPECT_EQ(mode->announceBalloon, serial);
}

// An administrator's whisper of 65,000 bytes wrapped into some 900 lines, and the balloon took
// the height of all of them (a picture of 43 MB). It keeps its first lines only.
TEST_F(WhisperPacketsTest, ALongAnnouncementKeepsTheBalloonsLineCap)
{
    host.whisperWindows["Boss"] = nullptr;
    std::string text;
    // Numbered words make the text wrap at its spaces and let the first line be recognised. The
    // last word may run past 65000, so the text is cut to that size; with the 32-byte header it
    // makes 65032, which still fits the 16-bit length field.
    for (int n = 0; text.size() < 65000; ++n) {
        text += "word" + std::to_string(n) + " ";
    }
    text.resize(65000);
    Run(Whisper("Boss", text, true));
    auto* balloon = dynamic_cast<UITransBalloonText*>(host.FindWindowBySerial(mode->announceBalloon));
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->GetLine(0).rfind("[ Boss ] : word0 ", 0), 0u);
    // Line indexes start at 0, so the last permitted line must be filled and the one after it
    // empty. Together they show that the text reached the cap and stopped there.
    EXPECT_FALSE(balloon->GetLine(UITransBalloonText::kMaxLines - 1).empty());
    EXPECT_TRUE(balloon->GetLine(UITransBalloonText::kMaxLines).empty());
    EXPECT_LT(balloon->GetHeight(), 768);
    host.whisperWindows.clear();
}

TEST_F(WhisperPacketsTest, SendResultsPrintUnlessSwallowedAndReachTheLog)
{
    mode->lastWhisperName = "Carl";
    mode->lastWhisperText = "yo";
    g_clientState.m_play.chatAutoSave = 1;
    const ChatLogCapture chatLog;
    g_clientState.m_play.whisperEchoes = 5;
    const std::string code = CClientState::MakeNumberCode(150);
    const std::string sent = "( To Carl (" + code + ") : yo";
    // Each of the five results uses up one of the five echoes, failures included, and none prints
    // a line. The three successes still reach the chat log, so hiding a line does not keep it out
    // of the log.
    for (const std::uint8_t result : { 0, 1, 0, 1, 0 }) {
        for (const std::string& line : Run(Result(result))) {
            EXPECT_EQ(line.rfind("line", 0), std::string::npos) << line;
        }
    }
    EXPECT_EQ(g_clientState.m_play.whisperEchoes, 0);
    EXPECT_EQ(chatLog.Lines(), (std::vector<std::string> { sent, sent, sent }));
    EXPECT_EQ(Run(Result(0)),
        (std::vector<std::string> {
            "route Carl 007800 150 Myself9 : yo", "manager msg 3", "line 1 00FFFF kind 2 " + sent + " / Carl" }));

    // Ann is on the friend list, which changes the form of the sent line from round to square
    // brackets.
    mode->lastWhisperName = "Ann";
    EXPECT_EQ(Run(Result(0)).back(), "line 1 00FFFF kind 2 [ To Ann (" + code + ") ] : yo / Ann");
    struct Case {
        std::uint8_t result;
        std::string line;
    };
    const Case cases[] = {
        { 1, "line 1 00FFFF kind 2 (Ann)m148" },
        { 2, "line 1 00FFFF kind 2 (Ann)m149" },
        { 3, "line 1 00FFFF kind 2 (Ann)m150" },
        { 9, "line 1 00FFFF kind 2 (Ann)m148" },
    };
    for (const Case& c : cases) {
        // The log keeps growing over the cases, so its size is taken before each run and just the
        // difference is checked.
        const std::size_t logged = chatLog.Lines().size();
        // Result 9 has no text of its own and shows the same m148 as result 1. The two still
        // differ, because only 9 adds an entry to the chat log.
        EXPECT_EQ(Run(Result(c.result)), std::vector<std::string> { c.line }) << int(c.result);
        EXPECT_EQ(chatLog.Lines().size() - logged, c.result == 9 ? 1u : 0u) << int(c.result);
    }
    // Into an open whisper window: nothing else.
    host.whisperWindows["Ann"] = nullptr;
    EXPECT_EQ(Run(Result(0)), std::vector<std::string> { "route Ann 007800 150 Myself9 : yo" });
    host.whisperWindows.clear();
}

// The two whispers carry their own length, and 32 and 33 are their header sizes without text. The
// result packet has the fixed size 2 + 1 + 4 = 7.
TEST(WhisperPacketLengthsTest, TheHandledIdsHaveTheirLengths)
{
    EXPECT_EQ(CPacketLengthTable::GetInfo(0x0097), (SPacketInfo { 0, 32 }));
    EXPECT_EQ(CPacketLengthTable::GetInfo(0x09DE), (SPacketInfo { 0, 33 }));
    EXPECT_EQ(CPacketLengthTable::GetInfo(0x09DF), (SPacketInfo { 1, 7 }));
}

} // namespace
