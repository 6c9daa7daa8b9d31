/*
 * Runs chat commands by number without entering a map and checks the switches they flip, the lines
 * they print, the messages they send and the files they write. The host's log holds the lines of
 * the latest command only, so each check follows its own Run. Many switches are globals that
 * outlive a test, so tests set the starting value themselves and put it back afterwards, or leave
 * that to TearDown. Tests that touch files first create a TempInstallRoot to hold them.
 */
#include "chatcommandmode.h"

#include "appbase/clientinfo.h"
#include "appbase/framepacer.h"
#include "gamedata/luabridge.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/chatcommandswitches.h"
#include "platform/fs.h"
#include "state/loadingpicturechoice.h"
#include "state/viewsettings.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

using LocalCmdRows = std::vector<std::string>;

// Takes the text from the message table, so the expected line follows the table and only the
// message number and the colour are fixed here.
std::string LocalCmdLine(int msg)
{
    return "chat 64FFFF " + std::string(GetMsgString(msg));
}

void LocalCmdPrivileged(bool on)
{
    // GetClientInfo hands out a const object, so the cast is what lets a test edit the shared
    // list. Clearing first keeps the id from being listed twice, and the account id must already
    // be set, as SetUp does.
    auto& ids = const_cast<SClientInfo&>(GetClientInfo()).privilegedAids;
    ids.clear();
    if (on) {
        ids.push_back(static_cast<std::uint32_t>(g_clientState.m_accountId));
    }
}

std::string LocalCmdReadFile(const std::filesystem::path& path)
{
    // Binary mode keeps zero bytes and CR LF pairs as they are on disk, which the chat log check
    // depends on. A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

class GameModeLocalCommandTest : public ChatCommandFixture {
protected:
    void SetUp() override
    {
        ChatCommandFixture::SetUp();
        g_clientState.m_accountId = 4242;
    }
    void TearDown() override
    {
        // Privilege, account id, friends and log name are shared state, so they are cleared before
        // the base fixture takes itself down.
        LocalCmdPrivileged(false);
        g_clientState.m_accountId = 0;
        g_clientState.m_play.chatAutoSave = 0;
        g_clientState.m_friendList.clear();
        g_chatLogFileName.clear();
        ChatCommandFixture::TearDown();
    }
};

TEST_F(GameModeLocalCommandTest, SwitchCommandsFlipPrintAndRefresh)
{
    // One row is a command, the switch it flips and the full log expected for each direction. The
    // order of the lines counts, as the vectors are compared whole.
    struct SRow {
        int id;
        int* flag;
        LocalCmdRows on;
        LocalCmdRows off;
    };
    const std::string refresh = "window 305 msg 23";
    const std::string show = "manager msg 3";
    const SRow rows[] = {
        // "/skip" switches the frame pacer's fixed stepping.
        { 10, &g_fixedFrameStepping, { show, LocalCmdLine(29) }, { show, LocalCmdLine(30) } },
        { 60, &g_clientState.m_isFogOn, { "chat 64FFFF Fog On", refresh }, { "chat 64FFFF Fog Off", refresh } },
        { 104, &g_clientState.m_cmdAura, { show, LocalCmdLine(711), refresh }, { show, LocalCmdLine(712), refresh } },
        { 107, &g_clientState.m_isNoCtrl, { show, LocalCmdLine(717), refresh }, { show, LocalCmdLine(718), refresh } },
        { 199, &g_clientState.m_cmdStateInfo, { LocalCmdLine(1702) }, { LocalCmdLine(1703) } },
        { 221, &g_clientState.m_cmdMsg2861, { show, "window 14 msg 6", LocalCmdLine(2862) },
            { show, "window 14 msg 6", LocalCmdLine(2863) } },
        { 227, &g_clientState.m_cmdMinEffect, { LocalCmdLine(687) }, { LocalCmdLine(688) } },
        { 184, &g_battlefieldChat, { show, LocalCmdLine(1365) }, { show, LocalCmdLine(1366) } },
        // The emblem border is the emblem-frame option that the graphic settings box turns and
        // the emblem windows read.
        { 241, &g_clientState.m_msg3526Option, { show, LocalCmdLine(3527) }, { show, LocalCmdLine(3528) } },
    };
    // Windows 14 and 305 must be listed as existing, or the "window" lines in the rows would not
    // be logged.
    host.existingWindows = { 14, 305 };
    for (const SRow& row : rows) {
        *row.flag = 0;
        Run(row.id);
        EXPECT_EQ(*row.flag, 1) << row.id;
        EXPECT_EQ(host.log, row.on) << row.id;
        Run(row.id);
        EXPECT_EQ(*row.flag, 0) << row.id;
        EXPECT_EQ(host.log, row.off) << row.id;
    }
    // The "/skip" row left the fixed stepping at 0, so it is turned on again for whatever runs
    // next.
    g_fixedFrameStepping = 1;

    // Without the option window nothing is refreshed.
    host.existingWindows = {};
    Run(107);
    EXPECT_EQ(host.log, (LocalCmdRows { show, LocalCmdLine(717) }));
    g_clientState.m_isNoCtrl = 0;
}

TEST_F(GameModeLocalCommandTest, SwitchSideEffects)
{
    // "/aura" while "/aura2" is on flips nothing.
    g_clientState.m_cmdAura = 0;
    // With the second aura on, command 104 prints message 2996 in place of its on or off line and
    // leaves the first aura's switch at 0.
    g_clientState.m_cmdAura2 = 1;
    Run(104);
    EXPECT_EQ(host.log, (LocalCmdRows { "manager msg 3", LocalCmdLine(2996) }));
    EXPECT_EQ(g_clientState.m_cmdAura, 0);
    g_clientState.m_cmdAura2 = 0;

    // The zoom-out switch moves the camera's largest distance.
    const float saved = g_maxOutdoorViewDistance;
    // Starting from 0, the first run widens the limit to 480 and the second returns it to 400. The
    // limit is a global, so the value found at the start is restored.
    g_clientState.m_isFarOutdoorView = 0;
    Run(239);
    EXPECT_EQ(g_maxOutdoorViewDistance, 480.0f);
    Run(239);
    EXPECT_EQ(g_maxOutdoorViewDistance, 400.0f);
    g_maxOutdoorViewDistance = saved;

    // "/mineffect" gives the minimal-effect option its new value at once: turned off within a
    // map that took the option on at its entry, the reduced effects end.
    g_clientState.m_cmdMinEffect = 1;
    g_clientState.m_mapSession.alternateEffect = 1;
    Run(227);
    EXPECT_FALSE(g_clientState.IsMinimalEffectOn());
    Run(227);
    EXPECT_TRUE(g_clientState.IsMinimalEffectOn());
    // The third run turns the switch off again, so it does not stay on after the test.
    Run(227);
    // The keyboard skill bars turning off open the input.
    g_clientState.m_letterShortcutOn = 1;
    Run(133);
    EXPECT_EQ(host.log, (LocalCmdRows { "manager msg 3", "activate chat input", LocalCmdLine(786) }));
    EXPECT_EQ(g_clientState.m_letterShortcutOn, 0);
}

TEST_F(GameModeLocalCommandTest, ByteSwitchesAndNameBalloonPositions)
{
    // Without privilege command 179 neither prints nor changes the mode; the same command works
    // once the account id is on the list.
    Run(179);
    EXPECT_TRUE(host.log.empty());
    EXPECT_EQ(mode->copyNameMode, 0);
    LocalCmdPrivileged(true);
    Run(179);
    EXPECT_EQ(host.log, LocalCmdRows { "chat 00FFFF Copy_Name_On!!" });
    Run(179);
    EXPECT_EQ(host.log, LocalCmdRows { "chat 00FFFF Copy_Name_Off!!" });

    g_guildEmblemsOn = 0;
    Run(64);
    EXPECT_EQ(host.log, LocalCmdRows { "chat 00FFFF Guild Emblem On" });
    Run(64);
    EXPECT_EQ(g_guildEmblemsOn, 0);
    // "/loading" turns on the random choice that the loading window's picture takes.
    ASSERT_FALSE(g_loadingPictureChoice.IsRandom());
    const std::vector<std::string> pictures = { "p0", "p1", "p2" };
    Run(143);
    EXPECT_EQ(host.log, LocalCmdRows { "chat 6E96FF RANDOM LOADING SCREEN ON" });
    // A fixed draw of 5 over three pictures gives index 2, the remainder of 5 divided by 3, so the
    // result does not depend on chance.
    EXPECT_EQ(g_loadingPictureChoice.Next(pictures, [] { return 5; }), "p2");
    Run(143);
    EXPECT_EQ(host.log, LocalCmdRows { "chat 6E96FF RANDOM LOADING SCREEN OFF" });
    EXPECT_FALSE(g_loadingPictureChoice.IsRandom());

    // Command 89 brings position 3 back to 0, while 92 goes from 0 to 1 and back.
    mode->nameBalloonPos = 3;
    Run(89);
    EXPECT_EQ(mode->nameBalloonPos, 0u);
    Run(92);
    EXPECT_EQ(mode->nameBalloonPos, 1u);
    Run(92);
    EXPECT_EQ(mode->nameBalloonPos, 0u);
}

TEST_F(GameModeLocalCommandTest, PrintingAndRepeatedCommands)
{
    Run(205);
    ASSERT_EQ(host.log.size(), 2u);
    EXPECT_TRUE(host.log[0].starts_with("chat 00FFFF build : "));
    EXPECT_EQ(host.log[1], "chat 00FFFF ver : 14.2.3");

    // Run also returns the messages sent, here the same level request 32 times over.
    EXPECT_EQ(Run(147), LocalCmdRows(32, "91 LEVEL 0 0"));
    const LocalCmdRows levels = Run(148);
    ASSERT_EQ(levels.size(), 10u);
    EXPECT_EQ(levels[8], "91 SPPOINT 0 0");
    EXPECT_EQ(levels[9], "91 JOBLEVEL 0 0");

    Run(86);
    EXPECT_EQ(host.log.size(), 2u + 19u + 12u);

    // The help lines come from the script (empty ones are left out), then the tip the draws
    // choose.
    auto lua = std::make_unique<CLuaBridge>();
    // The script is opened and loaded before the swap, so a failure here ends the test with the
    // shared bridge untouched.
    ASSERT_TRUE(lua->Open());
    ASSERT_EQ(luaL_dostring(lua->GetState(),
                  "HelpMsgStr = { 'first', '', 'third' }\n"
                  "function GetTableSizeForC(name) return #_G[name] end\n"
                  "function getHelpMsg(i) return HelpMsgStr[i] end"),
        0);
    // The test's bridge takes the place of the shared one for this command only. The second swap
    // comes before the check, so the shared bridge is back whatever the result.
    std::swap(g_clientState.m_luaBridge, lua);
    mode->randomDraw = [] { return 4; };
    Run(14);
    std::swap(g_clientState.m_luaBridge, lua);
    EXPECT_EQ(host.log,
        (LocalCmdRows { "manager msg 3", "chat FFFF64 first", "chat FFFF64 third",
            "chat FFFF64 " + std::string(GetMsgString(789)) }));
}

TEST_F(GameModeLocalCommandTest, GreetingGoesToEveryFriend)
{
    for (const char* name : { "ann", "ben" }) {
        SMemberInfo member;
        member.m_name = name;
        g_clientState.m_friendList.push_back(member);
    }
    // One whisper goes to each friend, but the chat shows a single line. With no text given, the
    // greeting ends in its default face.
    EXPECT_EQ(Run(149), (LocalCmdRows { "11 ann 0 0", "11 ben 0 0" }));
    EXPECT_EQ(host.log.back(), "chat 1EFFFF [ To Friends ] : (Hi) *^_^*");
    EXPECT_EQ(host.chatText, "(Hi) *^_^*");

    // The first greeting left its own text in the chat input, so the input is replaced before the
    // next one.
    host.chatText = "hello";
    Run(149, { "hello" });
    EXPECT_EQ(host.log.back(), "chat 1EFFFF [ To Friends ] : (Hi) hello");
    // Two greetings to two friends make four whispers, and no result has come in to lower the
    // count.
    EXPECT_EQ(g_clientState.m_play.whisperEchoes, 4) << "one result per whisper is still to come";

    // Two more whispers would make 41, but the count stops at 40.
    g_clientState.m_play.whisperEchoes = 39;
    Run(149);
    EXPECT_EQ(g_clientState.m_play.whisperEchoes, 40);
    g_clientState.m_play.whisperEchoes = 0;
}

TEST_F(GameModeLocalCommandTest, ChatSavingPicksAFreeLogAndAppends)
{
    TempInstallRoot root;
    Run(102);
    EXPECT_EQ(host.log, LocalCmdRows { "chat 00FFFF " + std::string(GetMsgString(95)) });
    EXPECT_EQ(g_clientState.m_play.chatAutoSave, 0);

    LocalCmdPrivileged(true);
    // The plain name and numbers 001 and 002 are taken, so the first free name is Chat003.
    for (const char* name : { "Chat/Chat.txt", "Chat/Chat001.txt", "Chat/Chat002.txt" }) {
        root.WriteFile(name, "old");
    }
    Run(102);
    EXPECT_EQ(host.log, LocalCmdRows { "chat 00FFFF Chatting Auto Save Start.." });
    EXPECT_EQ(g_clientState.m_play.chatAutoSave, 1);
    EXPECT_EQ(g_chatLogFileName, "Chat\\Chat003.txt");

    // The file gets its content after the name was chosen, so finding "kept" at the start shows
    // that lines are appended and not written over it.
    root.WriteFile("Chat/Chat003.txt", "kept");
    for (const char* line : { "one", "two", "three" }) {
        mode->AppendChatLogLine(line);
    }
    // A line is stored as its text, a zero byte, then CR LF. The length is passed explicitly
    // because a string built from the pointer alone would end at the first zero byte; the minus
    // one drops the literal's own terminator, leaving 24 bytes.
    static constexpr char kWant[] = "keptone\0\r\ntwo\0\r\nthree\0\r\n";
    EXPECT_EQ(LocalCmdReadFile(root.Path() / "Chat/Chat003.txt"), std::string(kWant, sizeof kWant - 1));

    Run(102);
    EXPECT_EQ(host.log, LocalCmdRows { "chat 00FFFF Chatting Auto Save END" });
    EXPECT_EQ(g_clientState.m_play.chatAutoSave, 0);

    // A folder that cannot be made turns saving back off and says so.
    std::filesystem::remove_all(root.Path() / "Chat");
    // A plain file with the folder's name makes creating the folder fail.
    root.WriteFile("Chat", "a file where the folder should be");
    Run(102);
    EXPECT_EQ(host.log, LocalCmdRows { "chat 00FFFF Chatting Auto Save failed" });
    EXPECT_EQ(g_clientState.m_play.chatAutoSave, 0);
}

TEST_F(GameModeLocalCommandTest, ChatSavingNumbersGoOnPastNineHundredNinetyNine)
{
    TempInstallRoot root;
    LocalCmdPrivileged(true);
    root.WriteFile("Chat/Chat.txt", "old");
    // Takes all the three-digit names. The width in %03d is only a minimum, so the next number is
    // written with four digits as Chat1000.
    for (int n = 1; n <= 999; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "Chat/Chat%03d.txt", n);
        root.WriteFile(name, "old");
    }
    Run(102);
    EXPECT_EQ(host.log, LocalCmdRows { "chat 00FFFF Chatting Auto Save Start.." });
    EXPECT_EQ(g_chatLogFileName, "Chat\\Chat1000.txt");
    // Saving was turned on above, so this run turns it off.
    Run(102);
}

TEST_F(GameModeLocalCommandTest, TraceSwitchEmptiesTheTraceFile)
{
    TempInstallRoot root;
    // Old content is needed so that the empty file read below shows the command cleared it when
    // tracing went on.
    root.WriteFile("TraceAI.txt", "old trace");
    g_clientState.m_companionAi.traceOn = 0;
    Run(160);
    EXPECT_EQ(g_clientState.m_companionAi.traceOn, 1);
    EXPECT_EQ(LocalCmdReadFile(root.Path() / "TraceAI.txt"), "");
    EXPECT_EQ(host.log.back(), LocalCmdLine(956));
    Run(160);
    EXPECT_EQ(g_clientState.m_companionAi.traceOn, 0);
}

} // namespace
