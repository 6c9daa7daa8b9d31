/*
 * Sends typed lines through the game mode's chat messages and checks the packets byte for byte,
 * along with the notices and the edit line. Say puts the text into the host's edit line and then
 * sends the message, the way the mode expects to find it. The tests follow a line through its
 * stages: refusals and the word filter, the check for identical lines, the flood history with its
 * strikes and self-mute, and the packet of each channel. The flood rules depend on time, so tests
 * move a fake clock and clear the history between scenarios.
 */
#include "actorworldpacketfixture.h"

#include "appbase/clientinfo.h"
#include "appmode/modemsg.h"
#include "gamedata/claninfomgr.h"
#include "gamedata/guildinfo.h"
#include "gamedata/mannerwords.h"
#include "gamedata/msgstringtable.h"
#include "support/bytewriter.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// A chat packet as the server reads it: id, total length, the text (with its terminator when
// asked), as hex.
std::string ChatSendTestPacket(std::uint16_t id, const std::string& text, bool terminator)
{
    std::vector<std::uint8_t> bytes { static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8) };
    // The length covers the two id bytes and its own two bytes as well. "Me : hi" has 7 bytes and
    // gives 11 (0B 00), or 12 with the terminator.
    const std::size_t total = text.size() + 4 + (terminator ? 1 : 0);
    bytes.push_back(static_cast<std::uint8_t>(total));
    bytes.push_back(static_cast<std::uint8_t>(total >> 8));
    bytes.insert(bytes.end(), text.begin(), text.end());
    if (terminator) {
        bytes.push_back(0);
    }
    return GameModeHex(bytes);
}

// The self-mute request of the own account (2000001 = 0x1E8481).
constexpr const char* kChatSendSelfMute = "49 01 81 84 1E 00 02 0A 00";

// Gives every test the character name "Me" and the ordinary server settings, and restores the
// shared state afterwards.
class GameModeChatSendTest : public ActorWorldPacketFixture {
protected:
    void SetUp() override
    {
        ActorWorldPacketFixture::SetUp();
        g_clientState.SetCharName("Me");
        // Service type 1 with server kind 0 is a combination for which identical lines are
        // refused; the test of that rule changes each value in turn.
        info().serviceType = 1;
        info().serverKind = 0;
    }
    void TearDown() override
    {
        g_clientState.SetCharName("");
        g_MannerWords.Clear();
        g_GuildInfo.m_guildId = 0;
        info() = saved;
        ActorWorldPacketFixture::TearDown();
    }
    // Lets a scenario start with an empty flood history and no strikes. The last line sent is kept
    // elsewhere and survives this, so the check for identical lines still remembers it.
    void ForgetChatHistory()
    {
        mode->chatHistoryCount = 0;
        mode->chatHistoryText = {};
        mode->chatHistoryTime = {};
        mode->floodStrikes = 0;
    }
    static SClientInfo& info() { return const_cast<SClientInfo&>(GetClientInfo()); }

    // Types the text and sends it with the message.
    void Say(int message, const std::string& text, std::intptr_t value = 0)
    {
        // The text never travels with the message: the mode reads it from the edit line. The value
        // holds the extras, such as a whisper's receiver or a broadcast form.
        host.chatText = text;
        mode->SendMsg(message, value);
    }
    std::vector<std::string> Sent() const { return host.Sent(); }

    // Copied when the fixture is constructed, before SetUp changes the service type, so TearDown
    // can put the earlier settings back.
    SClientInfo saved = GetClientInfo();
};

TEST_F(GameModeChatSendTest, EachChannelFormatsTheLineWithTheOwnName)
{
    // Without a guild the guild line would be dropped silently.
    g_GuildInfo.m_guildId = 7;
    struct SRow {
        int message;
        std::uint16_t id;
        bool terminator;
    };
    for (const SRow& row : { SRow { GMSG_SEND_PUBLIC_CHAT, 0x00F3, false }, SRow { GMSG_SEND_PARTY_CHAT, 0x0108, false },
             SRow { GMSG_SEND_GUILD_CHAT, 0x017E, false }, SRow { GMSG_SEND_CHAT_2DB, 0x02DB, true } }) {
        host.log.clear();
        // All four rows say "hi", so without this the third would be refused as an identical line.
        mode->lastChatText.clear();
        Say(row.message, "hi");
        EXPECT_EQ(Sent(), std::vector<std::string> { ChatSendTestPacket(row.id, "Me : hi", row.terminator) })
            << row.message;
        EXPECT_EQ(host.chatText, "");
    }
    // The public line golden: no terminator, n + 4 bytes.
    host.log.clear();
    Say(GMSG_SEND_PUBLIC_CHAT, "yo");
    // "Me : yo" is 7 bytes, which with the 4 bytes of header gives the length 0B 00.
    EXPECT_EQ(Sent(), std::vector<std::string> { "F3 00 0B 00 4D 65 20 3A 20 79 6F" });

    host.log.clear();
    mode->SendMsg(GMSG_REQ_F3_EMPTY);
    EXPECT_EQ(Sent(), std::vector<std::string> { "F3 00 02 00" });
}

TEST_F(GameModeChatSendTest, TheFrontPartRefusesSilentlyAndFiltersForbiddenWords)
{
    // Empty text, the chat-forbidding status, no guild, no clan: nothing sent or reported.
    Say(GMSG_SEND_PUBLIC_CHAT, "");
    Say(GMSG_SEND_GUILD_CHAT, "hi");
    Say(GMSG_SEND_CLAN_CHAT, "hi");
    EXPECT_TRUE(host.log.empty());
    // The server bans the own character from chatting (status 107 starts, 0x0196).
    const auto chatBan = [this](std::uint8_t started) {
        Deliver(ByteWriter().U16(0x0196).I16(107).U32(kActorWorldOwnId).U8(started).Data());
    };
    chatBan(1);
    // Drops whatever the status packet itself logged, so that an empty log proves both lines were
    // refused without a notice.
    host.log.clear();
    Say(GMSG_SEND_PUBLIC_CHAT, "hi");
    Say(GMSG_SEND_WHISPER, "hi", reinterpret_cast<std::intptr_t>("Bob"));
    EXPECT_TRUE(host.log.empty());
    // The ban has to end before the filter is tried, or the next line would be refused for the
    // wrong reason.
    chatBan(0);
    host.log.clear();

    g_MannerWords.Add("bad");
    Say(GMSG_SEND_PUBLIC_CHAT, "so bad");
    EXPECT_EQ(Sent(), std::vector<std::string> { ChatSendTestPacket(0x00F3, "Me : so ***", false) });
    // The remembered line is the filtered one, without the name in front.
    EXPECT_EQ(mode->lastChatText, "so ***");
}

TEST_F(GameModeChatSendTest, TheThirdIdenticalLineIsRefusedUnlessTheServerAllowsIt)
{
    Say(GMSG_SEND_PARTY_CHAT, "again");
    Say(GMSG_SEND_PARTY_CHAT, "again");
    Say(GMSG_SEND_PARTY_CHAT, "again");
    // Two identical lines in a row pass. The third is refused with message 49, and the edit line
    // is emptied all the same.
    EXPECT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Chat(), std::vector<std::string> { std::string("chat 0000FF ") + GetMsgString(49) });
    EXPECT_EQ(host.chatText, "");

    // Either setting is enough by itself: server kind 3 with service 1, or kind 0 with service 10.
    // The last text is not forgotten in between, so all three lines here are repeats.
    for (const auto& [serverKind, service] : { std::pair { 3, 1 }, std::pair { 0, 10 } }) {
        info().serverKind = serverKind;
        info().serviceType = service;
        host.log.clear();
        for (int i = 0; i < 3; ++i) {
            Say(GMSG_SEND_PARTY_CHAT, "again");
        }
        EXPECT_EQ(Sent().size(), 3u) << serverKind << " " << service;
    }
}

TEST_F(GameModeChatSendTest, ElevenLinesWithinTenSecondsAskForTheSelfMuteAndStillGoOut)
{
    for (int i = 0; i < 11; ++i) {
        // Ten lines at this pace span 9 x 400 = 3600 ms, well inside the ten seconds.
        clock.AdvanceMs(400);
        Say(GMSG_SEND_PUBLIC_CHAT, "line " + std::to_string(i));
    }
    // The history is full from the tenth line on: the tenth and the eleventh ask.
    const std::vector<std::string> sent = Sent();
    // Eleven lines and two mute requests. Each request goes out just before the line that caused
    // it, so index 9 comes before the tenth line at 10, and index 11 before the eleventh at 12.
    ASSERT_EQ(sent.size(), 13u);
    EXPECT_EQ(sent[9], kChatSendSelfMute);
    EXPECT_EQ(sent[11], kChatSendSelfMute);
    EXPECT_EQ(sent[12], ChatSendTestPacket(0x00F3, "Me : line 10", false));

    // Long lines a second and a half apart: the notice and the mute when the history fills (the
    // first shift leaves one slot empty, so the eleventh line gives none); privileged accounts
    // are never muted.
    for (const bool privileged : { false, true }) {
        info().privilegedAids = privileged ? std::vector<std::uint32_t> { kActorWorldOwnId } : std::vector<std::uint32_t> {};
        // Without this the second pass would begin with the full history of the first.
        ForgetChatHistory();
        host.log.clear();
        for (int i = 0; i < 11; ++i) {
            // Ten lines now span 9 x 1500 = 13500 ms, more than ten seconds, so the rule tried
            // above no longer applies and only the one for long lines can answer.
            clock.AdvanceMs(1500);
            Say(GMSG_SEND_PUBLIC_CHAT, "a long line of chat number " + std::to_string(i));
        }
        // The notice appears for privileged accounts too; only the mute request is held back.
        EXPECT_EQ(Chat(), std::vector<std::string> { "chat 6E96FF TOO FAST CHATTING!" });
        const std::vector<std::string> longSent = Sent();
        EXPECT_EQ(std::count(longSent.begin(), longSent.end(), kChatSendSelfMute), privileged ? 0 : 1);
    }
}

TEST_F(GameModeChatSendTest, ThreeStrikesOfRepeatedLinesMuteButShortLinesNeverCount)
{
    // A line and the line with one more last byte are duplicates: from the third line on, each
    // strikes, and the third strike within 90 s mutes. Lines below 7 bytes never count.
    for (const auto& [a, b, mutes] : { std::tuple { "hello there", "hello theree", 1 },
             std::tuple { "abcdef", "abcde", 0 } }) {
        host.log.clear();
        ForgetChatHistory();
        for (int i = 0; i < 5; ++i) {
            clock.AdvanceMs(3000);
            // The order is a, b, a, b, a. Since neighbours differ, the refusal of identical lines
            // stays out of the way, and the third, fourth and fifth lines each give a strike, all
            // within 12 seconds.
            Say(GMSG_SEND_PUBLIC_CHAT, i % 2 == 0 ? a : b);
        }
        const std::vector<std::string> sent = Sent();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), kChatSendSelfMute), mutes) << a;
        // The lines themselves still go out: 5 plus 1 mute for the first pair, 5 alone for the
        // short one.
        EXPECT_EQ(sent.size(), 5u + mutes) << a;
        // The mute uses up the strikes, so the count is back at 0; for the short pair it never
        // rose.
        EXPECT_EQ(mode->floodStrikes, 0) << a;
    }
}

TEST_F(GameModeChatSendTest, LinesOfTheOldestKeptLinesMillisecondNeitherBurstNorStrike)
{
    // Eleven long lines, repeats among them, all within the millisecond of the oldest kept line.
    for (int i = 0; i < 11; ++i) {
        Say(GMSG_SEND_PUBLIC_CHAT, i % 2 == 0 ? "a long line of chat, again" : "a long line of chat, againn");
    }
    const std::vector<std::string> sent = Sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), kChatSendSelfMute), 0);
    EXPECT_EQ(sent.size(), 11u);
    EXPECT_TRUE(Chat().empty());
    EXPECT_EQ(mode->floodStrikes, 0);
    // A millisecond on, the repeats count again: the third is a strike.
    clock.AdvanceMs(1);
    // The loop ended on this same text, so this is only the second in a row and is not refused as
    // identical.
    Say(GMSG_SEND_PUBLIC_CHAT, "a long line of chat, again");
    EXPECT_EQ(mode->floodStrikes, 1);
}

TEST_F(GameModeChatSendTest, WhispersCarryAZeroFilledNameAndRefuseOneselfAndLongTexts)
{
    Say(GMSG_SEND_WHISPER, "hi", reinterpret_cast<std::intptr_t>("Bob"));
    // The length 1E 00 is 30: 4 bytes of header, 24 for the name and 2 for "hi", which gets no
    // terminator.
    EXPECT_EQ(Sent(), std::vector<std::string> { "96 00 1E 00 42 6F 62 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                                                 "00 00 00 00 00 68 69" });
    EXPECT_EQ(mode->lastWhisperName, "Bob");
    EXPECT_EQ(mode->lastWhisperText, "hi");
    EXPECT_EQ(host.chatText, "");

    host.log.clear();
    Say(GMSG_SEND_WHISPER, "to me", reinterpret_cast<std::intptr_t>("Me"));
    // A whisper to the own name is dropped, yet the edit line is cleared as if it had been sent.
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(host.chatText, "");

    // The limit lies between this text and the next: 222 bytes are refused, 221 still go out.
    Say(GMSG_SEND_WHISPER, std::string(222, 'x'), reinterpret_cast<std::intptr_t>("Bob"));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(host.chatText, "");
    Say(GMSG_SEND_WHISPER, std::string(221, 'y'), reinterpret_cast<std::intptr_t>("Bob"));
    ASSERT_EQ(Sent().size(), 1u);
    // Each byte takes two hex digits and a space, except that the last has no space: 249 bytes
    // make 746 characters.
    EXPECT_EQ(Sent()[0].size(), (221u + 28u) * 3 - 1);
}

TEST_F(GameModeChatSendTest, WhispersAwaitingTheirResultsAreNotRefusedAsRepeats)
{
    // As many whispers are waiting for their results as will be sent, so even the third identical
    // one passes.
    g_clientState.m_play.whisperEchoes = 3;
    for (int i = 0; i < 3; ++i) {
        Say(GMSG_SEND_WHISPER, "(Hi) yo", reinterpret_cast<std::intptr_t>("Bob"));
    }
    EXPECT_EQ(Sent().size(), 3u);

    g_clientState.m_play.whisperEchoes = 0;
    host.log.clear();
    // Forgets the text of the first half, so the count starts afresh: two whispers pass and the
    // third is refused.
    mode->lastChatText.clear();
    for (int i = 0; i < 3; ++i) {
        Say(GMSG_SEND_WHISPER, "(Hi) yo", reinterpret_cast<std::intptr_t>("Bob"));
    }
    EXPECT_EQ(Sent().size(), 2u);
}

TEST_F(GameModeChatSendTest, BroadcastFormsPickThePacketAndThePrefix)
{
    struct SRow {
        int form;
        std::uint16_t id;
        const char* line;
    };
    // Forms 0 and 4 use packet 0x0099, the others here 0x019C. Forms 0 and 1 put the name in
    // front, without the space before the colon that ordinary chat has; form 3 adds nothing, and 4
    // and 5 add "blue".
    for (const SRow& row : { SRow { 0, 0x0099, "Me: hi" }, SRow { 1, 0x019C, "Me: hi" }, SRow { 3, 0x019C, "hi" },
             SRow { 4, 0x0099, "bluehi" }, SRow { 5, 0x019C, "bluehi" } }) {
        host.log.clear();
        Say(GMSG_SEND_BROADCAST, "hi", row.form);
        EXPECT_EQ(Sent(), std::vector<std::string> { ChatSendTestPacket(row.id, row.line, true) }) << row.form;
        EXPECT_EQ(host.chatText, "");
    }
    host.log.clear();
    // Form 4 would still have its prefix to send, but empty text stops the line before that.
    Say(GMSG_SEND_BROADCAST, "", 4);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(GameModeChatSendTest, ClanChatNeedsTheClanAndDropsLongLines)
{
    // Creates the manager only when there is none and remembers having done so, so that the end
    // destroys just what was created here.
    const bool made = !g_ClanInfoMgr && CClanInfoMgr::CreateInstance();
    ASSERT_NE(g_ClanInfoMgr, nullptr);
    g_ClanInfoMgr->m_inClan = true;
    Say(GMSG_SEND_CLAN_CHAT, "hi");
    Say(GMSG_SEND_CLAN_CHAT, std::string(216, 'z')); // "Me : " makes it 221 bytes
    EXPECT_EQ(Sent(), std::vector<std::string> { ChatSendTestPacket(0x098D, "Me : hi", true) });
    // Set back for a manager that was there before and stays in use.
    g_ClanInfoMgr->m_inClan = false;
    if (made) {
        CClanInfoMgr::DestroyInstance();
    }
}

TEST_F(GameModeChatSendTest, TheRandomLineIsTheKthLineAfterKCarriageReturns)
{
    TempInstallRoot root;
    // The files hold their lines scrambled.
    root.WriteFile("data/DC_scream.txt", "mreb\r\nsvefg\r\n\tfrp\tbaq\r\nguveq");
    root.WriteFile("data/english/BA_frostjoke.txt", "mreb\r\ngur wbxr\r\n");
    // A null text means that nothing may be sent.
    struct SRow {
        int service;
        int which;
        int draw; // rand() % lines + 1 picks the line
        const char* said;
    };
    // Draws 0 and 114 reach the same line, and draw 8 points past the end of the file, so nothing
    // is said. The very first line is never picked, because counting starts at 1. The tabs stored
    // in a line do not reach the chat. The joke file lies in the english folder, which is found
    // under service 10 but not under service 1.
    for (const SRow& row : { SRow { 1, 0, 0, "Me : first" }, SRow { 1, 0, 114, "Me : first" },
             SRow { 1, 0, 1, "Me : second" }, SRow { 1, 0, 2, "Me : third" }, SRow { 1, 0, 8, nullptr },
             SRow { 1, 1, 0, nullptr }, SRow { 10, 1, 0, "Me : the joke" } }) {
        info().serviceType = row.service;
        host.log.clear();
        // Being static, the variable can be used by the lambda without a capture. It is assigned
        // separately because a static initialiser would run only for the first row.
        static int draw;
        draw = row.draw;
        mode->randomDraw = [] { return draw; };
        host.chatText = "typed";
        mode->SendMsg(GMSG_SAY_RANDOM_LINE, row.which);
        if (row.said) {
            // The packet is the public one, but unlike a typed public line it ends with a
            // terminator.
            EXPECT_EQ(Sent(), std::vector<std::string> { ChatSendTestPacket(0x00F3, row.said, true) }) << row.draw;
            EXPECT_EQ(host.chatText, "");
        } else {
            EXPECT_TRUE(Sent().empty()) << row.draw;
        }
    }
}

} // namespace
