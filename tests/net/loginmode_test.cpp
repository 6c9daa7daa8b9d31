/*
 * Tests CLoginMode in one process, without a real server. A LoginRig joins a mode to a scripted
 * screen, a connection and a mode manager; packets are either injected into the receive queue or
 * sent through a loopback peer. The tests then look at the boxes shown, the window calls, the
 * pending sub-state, whether the mode manager still runs, and the global client state. The fixture
 * replaces the clock with a manual one, so time limits pass without waiting. Since much of the
 * state is global, tests that change more than SetUp resets put it back themselves.
 */
#include "3dlib/actres.h"
#include "3dlib/spriteimage.h"
#include "3dlib/sprres.h"
#include "appbase/clientinfo.h"
#include "appbase/language.h"
#include "appbase/soundmgr.h"
#include "appbase/startupvalues.h"
#include "appmode/modehooks.h"
#include "appmode/modemgr.h"
#include "gamedata/formatmsg.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/guildinfo.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/playernamedictionary.h"
#include "gamedata/renewquestmgr.h"
#include "net/loginmode.h"
#include "net/loginsession.h"
#include "net/qenconnection.h"
#include "platform/clock.h"
#include "platform/device3d_headless.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "resource/resmgr.h"
#include "state/awayautoreply.h"
#include "state/characterrecord.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "support/actwriter.h"
#include "support/bytewriter.h"
#include "support/eventually.h"
#include "support/headlessrenderer.h"
#include "support/itemfixture.h"
#include "support/loopbackpeer.h"
#include "support/manualclock.h"
#include "support/nullaudiosound.h"
#include "support/numberedmsgtable.h"
#include "support/recordingprocesslauncher.h"
#include "support/sprwriter.h"
#include "support/tempinstallroot.h"

#include "scriptedloginscreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// 0x10000 = 65536 ms before the 32-bit counter wraps to 0. A wait of 80000 ms therefore ends after
// the wrap, at 14464, while one of 15000 ms ends before it.
constexpr std::uint32_t kLoginClockStart = 0xFFFF0000u;

// One login mode with its scripted screen, its own connection and mode manager.
struct LoginRig {
    // The mode is built from the three members above it, so it must stay declared last: members
    // are constructed in declaration order and destroyed in reverse.
    ScriptedLoginScreen screen;
    CQenConnection connection;
    CModeMgr modeMgr;
    CLoginMode mode { screen, connection, modeMgr };

    LoginRig() { screen.mode = &mode; }
    // Enters the sub-state at once instead of waiting for the mode's loop, then clears the records
    // so that a test sees just what happens afterwards. Other effects of entering, such as an
    // opened connection or the start time of the wait, remain.
    void Enter(int subState)
    {
        mode.SetPendingSubState(subState);
        mode.EnterPendingSubState();
        screen.calls.clear();
        screen.boxes.clear();
    }
    // Puts the bytes straight into the receive queue, so no peer is needed, and pumps once. One
    // pump can handle several packets lying behind one another.
    void Inject(const std::vector<std::uint8_t>& bytes)
    {
        connection.InjectReceived(bytes);
        mode.ProcessPackets();
    }
    // Quitting is seen in the mode manager, not in the mode: a refusal that quits can leave a
    // pending sub-state as well.
    bool Quit() const { return !modeMgr.IsRunning(); }
    // Compares the whole recorded text, window number included, as in "close 199".
    bool Called(const std::string& call) const
    {
        return std::find(screen.calls.begin(), screen.calls.end(), call) != screen.calls.end();
    }
};

SServerAddr LoopbackAddress(std::uint16_t port)
{
    SServerAddr address;
    std::snprintf(address.ipText, sizeof address.ipText, "127.0.0.1");
    address.port = port;
    return address;
}

std::string Msg(int id)
{
    return GetMsgString(id);
}

// Builds the expected text of messages that end in their code: MsgWithCode(9, 777) is message 9
// followed by "(777)".
std::string MsgWithCode(int id, int code)
{
    return Msg(id) + "(" + std::to_string(code) + ")";
}

// A packet of a fixed or variable length: the id, (for variable ones) the length, the body.
std::vector<std::uint8_t> LoginPacket(std::uint16_t id, const ByteWriter& body, bool variable = false)
{
    ByteWriter packet;
    packet.U16(id);
    if (variable) {
        // The length counts the id and the length field too: an empty body gives 4, a body of 25
        // bytes gives 29.
        packet.U16(static_cast<std::uint16_t>(body.Size() + 4));
    }
    std::vector<std::uint8_t> bytes = packet.Data();
    bytes.insert(bytes.end(), body.Data().begin(), body.Data().end());
    return bytes;
}

// Gives each test a registry file of its own, an unconfigured client, loaded message texts and
// cleared login values, because these live in globals that outlast a test. What SetUp does not
// reset, such as hooks or the inventory expansion, is up to the test that changes it.
class LoginModeTest : public testing::Test {
protected:
    void SetUp() override
    {
        plat::UseRegistryFile(root.Path() / "registry.json");
        ResetClientInfo();
        LoadMsgStringTable();
        g_clientState.m_login = {};
        // With 0 here a refusal quits the client instead of returning to the login window, so the
        // usual case is set for all tests and one test clears it.
        g_clientState.m_loginWndShown = 1;
        g_clientState.m_accountId = 0;
        g_clientState.m_charId = 0;
        LoginSession() = {};
        g_startup.replay = false;
    }
    void TearDown() override { ResetClientInfo(); }

    // Connects the rig's connection to the peer.
    void Link(LoginRig& rig)
    {
        // One thread plays both ends, so the client connects first and the peer then takes the
        // waiting connection. A failed ASSERT ends just this helper, not the test that called it.
        ASSERT_TRUE(rig.connection.Connect(LoopbackAddress(peer.Port())));
        ASSERT_TRUE(peer.Accept());
    }

    TempInstallRoot root;
    // Declared before scopedClock, which is built from it; the reverse destruction order takes the
    // scoped clock away while this one still exists.
    ManualClock clock { kLoginClockStart };
    ScopedClock scopedClock { clock };
    LoopbackPeer peer;
};

// One refusal: the code and text handed to OnLoginRefused, and the box and quit state they must
// lead to.
struct SRefusalRow {
    int code;
    const char* text;
    std::string expectedBox; // empty: no box
    bool quits;
};

} // namespace

TEST_F(LoginModeTest, RefusalsCloseTheLinkShowTheirTextAndGoBackOrQuit)
{
    // Codes 6, 100 and 5012 put the refusal's own text into the message; the "%s%n" of 5012 must
    // come out as written and not be read as a format. Code 777 has no text of its own and falls
    // back to message 9 with the code appended. Code 16 expects a fixed Korean sentence instead of
    // a table entry.
    const std::vector<SRefusalRow> rows = {
        { 0, "", Msg(6), false },
        { 2, "", Msg(8), false },
        { 4, "", Msg(266), false },
        { 5062, "", Msg(266), false },
        { 5, "", Msg(310), true },
        { 6, "2031-01-01", FormatMsg(449, "2031-01-01"), false },
        { 9, "", Msg(703), false },
        { 15, "", Msg(709), false },
        { 22, "", Msg(3440), false },
        { 30, "", Msg(3440), false },
        { 99, "", Msg(368), true },
        { 100, "until", FormatMsg(809, "until"), false },
        { 5012, "%s%n", FormatMsg(823, "%s%n"), false },
        { 5057, "", Msg(1838), false },
        { 5301, "", Msg(3539), false },
        { 777, "", MsgWithCode(9, 777), false },
        { 16, "", "비밀 번호 변경 후, 다시 접속 해주시기 바랍니다.", false },
    };
    for (const SRefusalRow& row : rows) {
        SCOPED_TRACE(row.code);
        // A new rig for each row keeps boxes, the pending sub-state and a quit from reaching the
        // next row.
        LoginRig rig;
        Link(rig);
        bool linkedAtBox = true;
        // Starts as true and is overwritten when the box opens, so the check below fails both when
        // the link is still up at that moment and when no box opens at all.
        rig.screen.onBox = [&](std::string_view) { linkedAtBox = rig.connection.IsConnected(); };
        rig.mode.OnLoginRefused(row.code, row.text);
        ASSERT_EQ(rig.screen.boxes.size(), row.expectedBox.empty() ? 0u : 1u);
        if (!row.expectedBox.empty()) {
            EXPECT_EQ(rig.screen.boxes[0], row.expectedBox);
        }
        EXPECT_FALSE(linkedAtBox) << "the link is closed before the box";
        EXPECT_EQ(rig.Quit(), row.quits);
        // Holds for the rows that quit too: the return to the login window is requested in either
        // case.
        EXPECT_EQ(rig.mode.GetPendingSubState(), CLoginMode::kLoginWindow);
        // Drops this row's client so that the peer can accept the next row's connection.
        peer.CloseClient();
    }
}

// The third wrong password and the password-change refusal point the player to the
// operator's page once the box is confirmed.
TEST_F(LoginModeTest, PasswordRefusalsOpenTheOperatorsPageOnOk)
{
    // The accessor hands out a const reference, so the cast lets the test edit the global
    // configuration in place. TearDown resets it.
    SClientInfo& info = const_cast<SClientInfo&>(GetClientInfo());
    info.homePage = "https://home.example/";
    struct SPageRow {
        int code;
        int refusals;
        int answer;
        bool opens;
    };
    // Code 1 opens the page at the third refusal and just on OK: two refusals, or the answer 168,
    // open nothing. Code 16 opens it at the first refusal.
    const SPageRow rows[] = {
        { 1, 3, CLoginMode::kAnswerOk, true },
        { 1, 3, 168, false },
        { 1, 2, CLoginMode::kAnswerOk, false },
        { 16, 1, CLoginMode::kAnswerOk, true },
    };
    for (const SPageRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.code << " " << row.refusals << " " << row.answer);
        // Stands in for the system's process launcher and records the command, so no browser is
        // started while the arguments can still be checked.
        RecordingProcessLauncher launcher;
        ScopedProcessLauncher scoped(launcher);
        plat::SetBrowserAvailable(true);
        LoginRig rig;
        for (int i = 0; i < row.refusals; ++i) {
            // Queued before the refusal, because the box takes its answer while OnLoginRefused is
            // still running. The second number is how many frames the box stays open; 0 closes it
            // at once.
            rig.screen.answers.push_back({ row.answer, 0 });
            rig.mode.OnLoginRefused(row.code, "");
        }
        const auto starts = launcher.Starts();
        ASSERT_EQ(starts.size(), row.opens ? 1u : 0u);
        if (row.opens) {
            // On Linux desktops xdg-open hands an address to the user's browser, so the page must
            // be its single argument.
            EXPECT_EQ(starts[0].argv, (std::vector<std::string> { "xdg-open", "https://home.example/" }));
        }
        plat::SetBrowserAvailable(false);
    }
}

// A connection that names its account server by host and port in its domain is reached there.
TEST_F(LoginModeTest, TheAccountServerIsReachedThroughTheConnectionsDomain)
{
    SClientInfo& info = const_cast<SClientInfo&>(GetClientInfo());
    // With address and port emptied, the domain is the sole way left to find the peer.
    info.address.clear();
    info.port.clear();
    info.domain = "127.0.0.1:" + std::to_string(peer.Port());
    LoginRig rig;
    rig.Enter(CLoginMode::kAccountServer);
    ASSERT_TRUE(peer.Accept());
    EXPECT_TRUE(rig.connection.IsConnected());
    // The packet id is sent low byte first: 0x25, 0x08 is 0x0825.
    EXPECT_EQ(peer.Read(2), (std::vector<std::uint8_t> { 0x25, 0x08 })) << "the token login goes to that server";
}

// The login mode is made anew at each return to the login window; the connection the player
// chose stays in the client state, and a later digest login still names it.
TEST_F(LoginModeTest, ALaterDigestLoginNamesTheConnectionChosenBefore)
{
    SClientInfo& info = const_cast<SClientInfo&>(GetClientInfo());
    info.serviceType = 5;
    info.passwordEncrypt = true;
    // Stored in the client state before the rig exists. The new mode receives no choice of its
    // own, so a 1 in the packet can come just from here.
    g_clientState.m_login.connectionIndex = 1;
    LoginRig rig;
    Link(rig);
    // Sends the mode the digest key; its answer is the login packet read below. The body has four
    // bytes, so the packet's length field is 8.
    rig.Inject(LoginPacket(0x01DC, ByteWriter().Bytes("key!"), true));
    // Reads the 48 bytes as one packet: the id lies in the first two, low byte first, and the
    // connection index in the last one, at offset 47.
    const std::vector<std::uint8_t> sent = peer.Read(48);
    ASSERT_EQ(sent.size(), 48u);
    EXPECT_EQ(sent[0] | (sent[1] << 8), 0x01FA);
    EXPECT_EQ(sent[47], 1) << "the connection chosen in the earlier run";
}

TEST_F(LoginModeTest, ThePopulationWordFollowsTheCount)
{
    // The upper bounds belong to the lower class: 1000 still gives the first word and 1001 the
    // second, and 10000 still gives the fourth while 10001 gives the last. The words run from few
    // to very many.
    const std::pair<int, const char*> rows[] = {
        { 0, "(적음)" },
        { 1000, "(적음)" },
        { 1001, "(약간 적음)" },
        { 3000, "(약간 적음)" },
        { 6000, "(보통)" },
        { 10000, "(많음)" },
        { 10001, "(매우 많음)" },
    };
    for (const auto& [count, word] : rows) {
        EXPECT_EQ(CLoginMode::GetPopulationText(count), word) << count;
    }
}

TEST_F(LoginModeTest, ARefusalBeforeTheLoginWindowWasShownQuits)
{
    // Code 0 is also the first row of the refusal table, where it returns to the login window. The
    // flag is the one difference, so it decides between going back and quitting.
    g_clientState.m_loginWndShown = 0;
    LoginRig rig;
    rig.mode.OnLoginRefused(0, "");
    EXPECT_TRUE(rig.Quit());
}

TEST_F(LoginModeTest, TheThirdWrongPasswordOfTheKoreanServiceShowsTheFixedText)
{
    // One rig for all three refusals, because the count of wrong passwords is kept in the mode.
    // The first two show message 267; the third shows a text that is checked by its size of 102
    // bytes.
    LoginRig rig;
    for (int i = 0; i < 3; ++i) {
        rig.mode.OnLoginRefused(1, "");
    }
    ASSERT_EQ(rig.screen.boxes.size(), 3u);
    EXPECT_EQ(rig.screen.boxes[0], Msg(267));
    EXPECT_EQ(rig.screen.boxes[1], Msg(267));
    EXPECT_NE(rig.screen.boxes[2], Msg(267));
    EXPECT_EQ(rig.screen.boxes[2].size(), 102u);
}

TEST_F(LoginModeTest, ARestrictionRefusalRoundsTheMinutesUp)
{
    LoginRig rig;
    rig.Inject(LoginPacket(0x09A5, ByteWriter().U8(36).U32(3725)));
    ASSERT_EQ(rig.screen.boxes.size(), 1u);
    // 3725 s is 1 hour and 125 s; 125 / 60 is a little over 2 minutes and counts as 3. Rounding
    // down would give 1 and 2.
    EXPECT_EQ(rig.screen.boxes[0], FormatMsg(3453, 1, 3));
}

TEST_F(LoginModeTest, DisconnectReasonsShowTheirTextWithTheCode)
{
    struct SReasonRow {
        int code;
        std::vector<int> answers;
        std::string expectedBox;
        bool quits;
    };
    // Most reasons append their code; 107 fills a number into its message first, and 250 shows the
    // fallback, message 3. Reason 6 asks a question and carries no code: yes quits, while the
    // answer 171 does not.
    const std::vector<SReasonRow> rows = {
        { 1, {}, MsgWithCode(4, 1), false },
        { 18, {}, MsgWithCode(678, 18), false },
        { 116, {}, MsgWithCode(3635, 116), false },
        { 107, {}, FormatMsg(1429, 9) + "(107)", false },
        { 250, {}, MsgWithCode(3, 250), false },
        { 6, { CLoginMode::kAnswerYes }, Msg(438), true },
        { 6, { 171 }, Msg(438), false },
    };
    for (const SReasonRow& row : rows) {
        SCOPED_TRACE(row.code);
        LoginRig rig;
        for (int answer : row.answers) {
            rig.screen.answers.push_back({ answer, 0 });
        }
        rig.mode.OnDisconnectReason(row.code);
        ASSERT_EQ(rig.screen.boxes.size(), 1u);
        EXPECT_EQ(rig.screen.boxes[0], row.expectedBox);
        EXPECT_EQ(rig.Quit(), row.quits);
    }
}

// A "yes" to the end of the paid time opens the page where more is bought.
TEST_F(LoginModeTest, TheEndOfThePaidTimeOpensThePaymentPage)
{
    // Puts test addresses into messages 528 and 1308, from which service 0 takes its page. The
    // next test's SetUp loads the table again.
    LoadNumberedMsgTable(root, { { 528, "https://pay.example/" }, { 1308, "https://portal.example/pay" } });
    SClientInfo& info = const_cast<SClientInfo&>(GetClientInfo());
    info.registrationPage = "https://signup.example/";
    struct SPageRow {
        int service;
        int portal;
        int answer;
        std::string page; // empty: none opened
    };
    // Service 0 takes message 528, or 1308 for a portal account. Services 1 and 3 use the
    // configured registration page, and service 2 opens none even after a yes. The answer 171
    // opens nothing.
    const SPageRow rows[] = {
        { 0, 0, CLoginMode::kAnswerYes, "https://pay.example/" },
        { 0, 1, CLoginMode::kAnswerYes, "https://portal.example/pay" },
        { 0, 0, 171, "" },
        { 1, 0, CLoginMode::kAnswerYes, "https://signup.example/" },
        { 3, 0, CLoginMode::kAnswerYes, "https://signup.example/" },
        { 2, 0, CLoginMode::kAnswerYes, "" },
    };
    for (const SPageRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.service << " " << row.portal << " " << row.answer);
        info.serviceType = row.service;
        g_clientState.m_isPortalAccount = row.portal;
        RecordingProcessLauncher launcher;
        ScopedProcessLauncher scoped(launcher);
        plat::SetBrowserAvailable(true);
        LoginRig rig;
        rig.screen.answers.push_back({ row.answer, 0 });
        rig.mode.OnDisconnectReason(6);
        const auto starts = launcher.Starts();
        ASSERT_EQ(starts.size(), row.page.empty() ? 0u : 1u);
        if (!row.page.empty()) {
            EXPECT_EQ(starts[0].argv, (std::vector<std::string> { "xdg-open", row.page }));
        }
        plat::SetBrowserAvailable(false);
    }
    // SetUp does not reset this flag, so it is cleared here for the tests that follow.
    g_clientState.m_isPortalAccount = 0;
}

TEST_F(LoginModeTest, SecurityPasswordStatesSetTheStateAndTheNextStep)
{
    // One security packet and its expected outcome. A pending value of -1 means that no sub-state
    // was requested; triesLeft is sent with 0x0AE9 alone.
    struct SSecurityRow {
        std::uint16_t id;
        std::uint16_t state;
        std::uint8_t triesLeft;
        int securityState; // -1: unchanged from 9
        bool closesInput;
        std::string expectedBox;
        int pending;
        bool quits;
    };
    // State 8 is a wrong password. With 0x08B9 the mode counts for itself, so the first one leaves
    // 3 - 1 = 2 tries; 0x0AE9 brings the number along, and 0 left quits at once. States 9 and 11
    // show their code without a change of sub-state, and 12 does nothing visible.
    const std::vector<SSecurityRow> rows = {
        { 0x08B9, 0, 0, 0, true, "", CLoginMode::kCharSelect, false },
        { 0x08B9, 1, 0, 2, false, "", CLoginMode::kCharSelect, false },
        { 0x08B9, 2, 0, 4, false, "", CLoginMode::kCharSelect, false },
        { 0x08B9, 3, 0, 3, false, "", CLoginMode::kCharSelect, false },
        { 0x08B9, 4, 0, 5, false, "", CLoginMode::kCharSelect, false },
        { 0x08B9, 5, 0, -1, true, Msg(1896), CLoginMode::kCharSelect, false },
        { 0x08B9, 6, 0, -1, true, Msg(1897), CLoginMode::kCharSelect, false },
        { 0x08B9, 7, 0, 1, false, "", CLoginMode::kCharSelect, false },
        { 0x08B9, 8, 0, -1, true, FormatMsg(1892, 2), CLoginMode::kCharSelect, false },
        { 0x0AE9, 8, 2, -1, true, FormatMsg(1892, 2), CLoginMode::kCharSelect, false },
        { 0x0AE9, 8, 0, -1, true, Msg(3454), -1, true },
        { 0x08B9, 9, 0, -1, false, MsgWithCode(3201, 9), -1, false },
        { 0x08B9, 11, 0, -1, false, MsgWithCode(3201, 11), -1, false },
        { 0x08B9, 12, 0, -1, false, "", -1, false },
    };
    for (const SSecurityRow& row : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << row.id << " state " << std::dec << row.state);
        LoginRig rig;
        // No row maps to a security state of 9, so finding 9 afterwards proves that the packet
        // left the value alone.
        g_clientState.m_login.securityState = 9;
        ByteWriter body;
        body.U32(0x11).U32(0x22).U16(row.state);
        if (row.id == 0x0AE9) {
            body.U8(row.triesLeft);
        }
        rig.Inject(LoginPacket(row.id, body));
        const SLoginValues& login = g_clientState.m_login;
        EXPECT_EQ(login.securityState, row.securityState == -1 ? 9 : row.securityState);
        EXPECT_EQ(login.securityValue1, 0x11u);
        // Window 199 is the input pad. It closes when the state needs no further entry or a box
        // has to be answered first, and stays open while the pad is still wanted.
        EXPECT_EQ(rig.Called("close 199"), row.closesInput);
        EXPECT_EQ(rig.screen.boxes,
            row.expectedBox.empty() ? std::vector<std::string> {} : std::vector<std::string> { row.expectedBox });
        EXPECT_EQ(rig.mode.GetPendingSubState(), row.pending);
        EXPECT_EQ(rig.Quit(), row.quits);
    }
}

// The key pad takes its create flag when it is made, so the flag of the security state is set
// before the pad's window is asked for, whatever the previous state left in it.
TEST_F(LoginModeTest, TheCharacterSelectionSetsTheKeyPadsCreateFlagBeforeMakingThePad)
{
    // States 2 and 3 ask for window 199 with the flag off, 4 and 5 for window 200 with it on.
    struct SRow {
        int securityState;
        int padWindow;
        bool creates;
    };
    for (const SRow& row : { SRow { 2, 199, false }, SRow { 3, 199, false }, SRow { 4, 200, true },
             SRow { 5, 200, true } }) {
        SCOPED_TRACE(row.securityState);
        LoginRig rig;
        g_clientState.m_login.securityState = row.securityState;
        // Starts from the opposite value, so a mode that leaves the flag untouched fails the
        // check.
        g_clientState.m_login.settingSecurityPassword = !row.creates;
        std::vector<bool> flagAtMake;
        // Records the flag at the moment the window is asked for. A look after Enter would also
        // accept a flag set too late.
        rig.screen.onMakeWindow = [&](int windowId) {
            if (windowId == row.padWindow) {
                flagAtMake.push_back(g_clientState.m_login.settingSecurityPassword);
            }
        };
        rig.Enter(CLoginMode::kCharSelect);
        // Compares with a vector of one element, so a pad that is made twice, or not at all, fails
        // as well.
        EXPECT_EQ(flagAtMake, std::vector<bool> { row.creates });
    }
}

// The character server's two values go where the windows read them: the weight percentage from
// which the basic information window shows the weight in red, and the inventory's extra places.
TEST_F(LoginModeTest, TheWeightWarningAndTheExtraInventoryPlacesReachTheClientState)
{
    LoginRig rig;
    g_clientState.m_play.weightWarnPercent = 50;
    g_clientState.m_inventoryExpansion = 0;
    // The two refused packets go in first, against known starting values: a percentage of 0, and
    // 101 places, one more than the limit. The accepted values follow, so a refusal cannot be
    // mistaken for a packet that has no effect.
    rig.Inject(LoginPacket(0x0ADE, ByteWriter().I32(0)));
    rig.Inject(LoginPacket(0x0B18, ByteWriter().U16(101)));
    EXPECT_EQ(g_clientState.m_play.weightWarnPercent, 50) << "0 and less keep the percentage";
    EXPECT_EQ(g_clientState.m_inventoryExpansion, 0) << "more than 100 places are refused";
    rig.Inject(LoginPacket(0x0ADE, ByteWriter().I32(90)));
    rig.Inject(LoginPacket(0x0B18, ByteWriter().U16(20)));
    EXPECT_EQ(g_clientState.m_play.weightWarnPercent, 90);
    EXPECT_EQ(g_clientState.m_inventoryExpansion, 20);
    // Neither value is covered by SetUp, so both are put back for the next test.
    g_clientState.m_play.weightWarnPercent = 50;
    g_clientState.m_inventoryExpansion = 0;
}

TEST_F(LoginModeTest, TheThirdWrongSecurityPasswordQuits)
{
    LoginRig rig;
    for (int i = 0; i < 3; ++i) {
        // The same packet three times to one mode, which counts the tries itself: 2 left, 1 left,
        // then message 1907 and the end.
        rig.Inject(LoginPacket(0x08B9, ByteWriter().U32(0).U32(0).U16(8)));
    }
    EXPECT_EQ(rig.screen.boxes, (std::vector<std::string> { FormatMsg(1892, 2), FormatMsg(1892, 1), Msg(1907) }));
    EXPECT_TRUE(rig.Quit());
}

TEST_F(LoginModeTest, ASubStateSetWhileABoxIsOpenIsEnteredAfterItCloses)
{
    LoginRig rig;
    rig.Enter(CLoginMode::kServerList);
    std::vector<int> subStatesInBox;
    int frames = 0;
    // Keeps the box open for three frames, which gives the three sub-states expected below.
    rig.screen.answers.push_back({ CLoginMode::kAnswerOk, 3 });
    // Runs for the frames of the mode's loop and for those of an open box. Frame 1 opens the box
    // through the billing notice; its three frames each send message 28 and note the sub-state,
    // which must not move. The first frame after the box stops the loop, and by then the requested
    // sub-state has been entered.
    rig.screen.onFrame = [&] {
        ++frames;
        if (rig.screen.IsModalOpen()) {
            rig.mode.SendMsg(28);
            subStatesInBox.push_back(rig.mode.GetSubState());
            return;
        }
        if (frames == 1) {
            rig.mode.OnBillingInfo(0, 0);
        } else {
            rig.mode.StopLoop();
        }
    };
    rig.mode.OnRun();
    EXPECT_EQ(subStatesInBox,
        (std::vector<int> { CLoginMode::kServerList, CLoginMode::kServerList, CLoginMode::kServerList }));
    EXPECT_EQ(rig.mode.GetSubState(), CLoginMode::kLoginWindow);
}

TEST_F(LoginModeTest, EnteringASubStateAgainRebuildsItsWindows)
{
    LoginRig rig;
    // Uses the mode directly, because LoginRig::Enter would clear the calls being checked. The
    // sub-state is already the current one the second time, and its windows must still be removed
    // and made again.
    rig.mode.SetPendingSubState(CLoginMode::kLoginWindow);
    rig.mode.EnterPendingSubState();
    rig.mode.SetPendingSubState(CLoginMode::kLoginWindow);
    rig.mode.EnterPendingSubState();
    const std::vector<std::string> expected
        = { "remove all", "wallpaper ", "make 3", "remove all", "wallpaper ", "make 3" };
    EXPECT_EQ(rig.screen.calls, expected);
}

// A new login must not show the previous player's guild or the names learned for them.
TEST_F(LoginModeTest, ALoginForgetsThePreviousPlayersGuildAndNames)
{
    ASSERT_TRUE(CPlayerNameDictionary::CreateInstance());
    // Fills the dictionary and the guild by hand, as a former player would have left them. OnInit
    // has to empty the guild, while the names must be gone once the account server sub-state is
    // entered.
    g_PlayerNameDictionary->AddName(7, "Someone");
    g_GuildInfo.m_members.emplace_back();
    g_GuildInfo.m_guildId = 5;
    g_clientState.m_inventoryExpansion = 20;
    g_clientState.m_mapEntered = true;
    LoginRig rig;
    rig.mode.OnInit("login.rsw");
    EXPECT_FALSE(g_clientState.m_mapEntered) << "the next map's type starts the status effects again";
    EXPECT_EQ(g_GuildInfo.m_guildId, 0);
    EXPECT_EQ(g_clientState.m_inventoryExpansion, 0) << "the extra inventory places were the last character's";
    EXPECT_TRUE(g_GuildInfo.m_members.empty());
    rig.Enter(CLoginMode::kAccountServer);
    EXPECT_FALSE(g_PlayerNameDictionary->HasName(7));
    rig.mode.OnExit();
    // The dictionary is a global instance created by this test, so it is destroyed here after the
    // mode has left.
    CPlayerNameDictionary::DestroyInstance();
}

TEST_F(LoginModeTest, TheCharacterSelectionForgetsThePreviousCharactersQuests)
{
    ASSERT_TRUE(CRenewQuestMgr::CreateInstance());
    // Creates quest 7 as a leftover of an earlier character; entering the selection must empty the
    // whole list.
    g_RenewQuestMgr->FindOrAddOngoingQuest(7);
    LoginRig rig;
    rig.Enter(CLoginMode::kCharSelect);
    EXPECT_TRUE(g_RenewQuestMgr->OngoingQuests().empty());
    CRenewQuestMgr::DestroyInstance();
}

namespace {

// What the chosen character's counters ask of the basic-information window and the gauges.
int g_chosenCharRedraws = 0;
// Kept at namespace scope, since the hook lambdas have no captures and can reach just static
// storage.
int g_chosenCharGaugeRefreshes = 0;

} // namespace

TEST_F(LoginModeTest, TheChosenCharacterBringsItsOwnStateWordsAndCounters)
{
    // The hooks are global, so the old set is kept and put back at the end.
    const SClientStateHooks saved = ClientStateHooks();
    SClientStateHooks hooks = saved;
    hooks.hasGameMode = [] { return true; };
    hooks.basicInfoWndOpen = [] { return true; };
    hooks.invalidateBasicInfoWnd = [] { ++g_chosenCharRedraws; };
    hooks.refreshGauges = [] { ++g_chosenCharGaugeRefreshes; };
    SetClientStateHooks(hooks);
    // The last character played lay poisoned and sitting.
    g_clientState.m_own.m_stateValues = { 7, 7 };
    // Counters at 0 make the values of the first chosen character count as a change.
    g_clientState.m_own.m_hp = g_clientState.m_own.m_maxHp = 0;
    g_clientState.m_own.m_sp = g_clientState.m_own.m_maxSp = 0;
    // Builds a record as raw bytes for a list packet. Slot 0 gets 60 hit points of at most 50,
    // which is out of range; slot 1 gets 40 of 50. The words at offsets 28 and 32 are what
    // m_stateValues must hold after the choice.
    const auto character = [](std::uint8_t slot, std::uint32_t body, std::uint32_t ailments, std::uint32_t hp) {
        SCharacterRecord record;
        record.bytes[SCharacterRecord::kSlot] = slot;
        record.Set<std::uint32_t>(28, body);
        record.Set<std::uint32_t>(32, ailments);
        record.Set<std::uint32_t>(SCharacterRecord::kHp, hp);
        record.Set<std::uint32_t>(SCharacterRecord::kMaxHp, 50);
        record.Set<std::int16_t>(SCharacterRecord::kSp, 5);
        record.Set<std::int16_t>(SCharacterRecord::kMaxSp, 10);
        return std::string(reinterpret_cast<const char*>(record.bytes.data()), record.bytes.size());
    };
    LoginRig rig;
    ByteWriter list;
    // The 23 zero bytes and the 4 of id and length make a head of 27 bytes, behind which the
    // records of this list begin.
    list.Zeros(20 + 3).Bytes(character(0, 2, 4, 60)).Bytes(character(1, 0, 0, 40));
    rig.Inject(LoginPacket(0x006B, list, true));
    // Clears the redraw counts first, so each choice is measured alone, then sets the slot that
    // message 10009 reads.
    const auto choose = [&rig](std::uint8_t slot) {
        g_chosenCharRedraws = g_chosenCharGaugeRefreshes = 0;
        rig.mode.SelectedCharacter().bytes[SCharacterRecord::kSlot] = slot;
        rig.mode.SendMsg(10009);
    };

    choose(0);
    EXPECT_EQ(g_clientState.m_own.m_stateValues, (std::array<int, 2> { 2, 4 }));
    // The job redraws the window once; hit points above their maximum leave it and the gauges
    // alone.
    EXPECT_EQ(g_chosenCharRedraws, 1);
    EXPECT_EQ(g_chosenCharGaugeRefreshes, 0);

    choose(1);
    EXPECT_EQ(g_clientState.m_own.m_stateValues, (std::array<int, 2> { 0, 0 }))
        << "nothing of the character chosen before stays";
    // The job gives one redraw as before; 40 of 50 hit points are in range, so they add a second
    // one and the gauge refresh: 1 + 1 = 2.
    EXPECT_EQ(g_chosenCharRedraws, 2);
    EXPECT_EQ(g_chosenCharGaugeRefreshes, 1);

    // Takes the counting hooks out before the counters are reset, and leaves the global character
    // as later tests expect it.
    SetClientStateHooks(saved);
    g_clientState.m_own.m_stateValues = {};
    g_clientState.m_own.m_hp = g_clientState.m_own.m_maxHp = 0;
    g_clientState.m_own.m_sp = g_clientState.m_own.m_maxSp = 0;
}

// The second character list finds its records at the packet's end: head bytes past the
// 24 that make no whole record come before them.
TEST_F(LoginModeTest, TheSecondCharacterListSkipsExtraHeadBytes)
{
    const auto character = [](std::uint8_t slot, std::uint32_t id) {
        SCharacterRecord record;
        record.bytes[SCharacterRecord::kSlot] = slot;
        record.Set<std::uint32_t>(SCharacterRecord::kCharacterId, id);
        return std::string(reinterpret_cast<const char*>(record.bytes.data()), record.bytes.size());
    };
    // With 0 extra bytes the records start at 4 + 20 = 24, with 3 at 27. Reading from a fixed
    // offset of 24 would shift each field by three bytes in the second case.
    for (const int extra : { 0, 3 }) {
        LoginRig rig;
        ByteWriter list;
        list.Zeros(20 + extra).Bytes(character(0, 150000)).Bytes(character(1, 150001));
        rig.Inject(LoginPacket(0x028B, list, true));
        EXPECT_EQ(rig.mode.GetPendingSubState(), CLoginMode::kSecondCharList) << extra;
        for (const std::uint8_t slot : { 0, 1 }) {
            // Message 8 returns the address of the record in that slot as an integer, or 0 when
            // the slot is empty, hence the cast and the null check.
            const auto* record = reinterpret_cast<const SCharacterRecord*>(rig.mode.SendMsg(8, slot));
            ASSERT_NE(record, nullptr) << extra << " " << int(slot);
            EXPECT_EQ(record->Get<std::uint32_t>(SCharacterRecord::kCharacterId), 150000u + slot) << extra;
        }
    }
}

TEST_F(LoginModeTest, TimeLimitsEndTheWaitsAcrossTheClockWrap)
{
    struct SLimitRow {
        const char* service;
        int subState;
        std::uint32_t limitMs;
        bool quits;
    };
    // The Thai and Philippine services wait 120000 ms for the account server where the Korean one
    // waits 15000. The server list is the one wait here that quits at its end.
    const std::vector<SLimitRow> rows = {
        { "korea", CLoginMode::kAccountServer, 15000, false },
        { "thai", CLoginMode::kAccountServer, 120000, false },
        { "philippine", CLoginMode::kAccountServer, 120000, false },
        { "korea", CLoginMode::kCharServer, 80000, false },
        { "korea", CLoginMode::kServerList, 15000, true },
        { "korea", CLoginMode::kMapServer, 15000, false },
    };
    for (const SLimitRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.service << " " << row.subState);
        // Each row starts at the same time before the wrap. The 120000 ms rows end at 120000 -
        // 65536 = 54464 on the wrapped counter, so a plain comparison of times would fail there.
        clock.SetMs(kLoginClockStart);
        root.WriteFile("data/clientinfo.xml",
            std::string("<clientinfo><servicetype>") + row.service
                + "</servicetype><servertype>local</servertype><passwordencrypt/><connection>"
                + "<address>127.0.0.1</address><port>" + std::to_string(peer.Port())
                + "</port></connection></clientinfo>");
        LoadClientInfo(kDefaultClientInfoFile, true);
        // Both addresses lead to the loopback peer, so whichever server the sub-state connects to
        // is reached. The server list opens no connection, which the check after Enter allows for.
        LoginSession().charServer = LoopbackAddress(peer.Port());
        LoginSession().mapServer = LoopbackAddress(peer.Port());
        LoginRig rig;
        rig.Enter(row.subState);
        ASSERT_EQ(rig.connection.IsConnected(), row.subState != CLoginMode::kServerList);
        // One millisecond short of the limit nothing may happen; the next one must end the wait.
        // The limit itself thus counts as expired.
        clock.AdvanceMs(row.limitMs - 1);
        rig.mode.CheckStateTimeout();
        EXPECT_TRUE(rig.screen.boxes.empty());
        clock.AdvanceMs(1);
        rig.mode.CheckStateTimeout();
        EXPECT_EQ(rig.screen.boxes, std::vector<std::string> { Msg(1) });
        EXPECT_FALSE(rig.connection.IsConnected());
        EXPECT_EQ(rig.Quit(), row.quits);
        if (!row.quits) {
            EXPECT_EQ(rig.mode.GetPendingSubState(), CLoginMode::kLoginWindow);
        }
        // Takes the waiting client without delay. The result is not checked, because the server
        // list row has none.
        peer.Accept(0);
        peer.CloseClient();
    }
}

TEST_F(LoginModeTest, TheBillingNoticeExtendsTheWaitForTheCharacterServer)
{
    LoginSession().charServer = LoopbackAddress(peer.Port());
    LoginRig rig;
    rig.Enter(CLoginMode::kCharServer);
    clock.AdvanceMs(70000);
    rig.mode.OnBillingInfo(0, 0);
    // The billing notice shows a box of its own, which would spoil the check for an empty list.
    rig.screen.boxes.clear();
    // The wait starts again at the notice and gets 90000 ms on top of its 80000. Counted from
    // there, 169999 ms is still in time and 170000 is not, although 70000 had passed before.
    clock.AdvanceMs(80000 + 90000 - 1);
    rig.mode.CheckStateTimeout();
    EXPECT_TRUE(rig.screen.boxes.empty());
    clock.AdvanceMs(1);
    rig.mode.CheckStateTimeout();
    EXPECT_EQ(rig.screen.boxes, std::vector<std::string> { Msg(1) });
}

TEST_F(LoginModeTest, TheKeepAliveGoesOutEvery12SecondsOnlyAtTheCharacterScreens)
{
    g_clientState.m_accountId = 0x01020304;
    for (const int subState : { CLoginMode::kCharSelect, CLoginMode::kCharMake, CLoginMode::kSecondCharList,
             CLoginMode::kServerList, CLoginMode::kMapStateChoice }) {
        SCOPED_TRACE(subState);
        LoginRig rig;
        Link(rig);
        rig.Enter(subState);
        // One millisecond short of the interval the peer must hear nothing, and the last one sends
        // the packet. The short read timeouts bound how long each silent check takes in real time.
        clock.AdvanceMs(CLoginMode::kKeepAliveMs - 1);
        rig.mode.OnUpdate();
        EXPECT_TRUE(peer.Read(6, 50).empty());
        clock.AdvanceMs(1);
        rig.mode.OnUpdate();
        const bool sends = subState != CLoginMode::kServerList && subState != CLoginMode::kMapStateChoice;
        // Id 0x0187 and account 0x01020304, both low byte first: 87 01, then 04 03 02 01. The
        // server list and the map state choice stay silent.
        EXPECT_EQ(peer.Read(6, 100),
            sends ? (std::vector<std::uint8_t> { 0x87, 0x01, 0x04, 0x03, 0x02, 0x01 }) : std::vector<std::uint8_t> {});
        peer.CloseClient();
    }
}

TEST_F(LoginModeTest, TheMessageEntryActsByItsTable)
{
    {
        LoginRig rig;
        rig.Enter(CLoginMode::kServerList);
        rig.mode.SendMsg(0, 10006);
        // Enter consumed the server list request, so -1 shows that the message requested nothing.
        EXPECT_EQ(rig.mode.GetPendingSubState(), -1) << "0 with 10006 acts only in the selection";
        rig.Enter(CLoginMode::kCharSelect);
        rig.mode.SendMsg(0, 10006);
        EXPECT_EQ(rig.mode.GetPendingSubState(), CLoginMode::kServerList);
    }
    {
        LoginRig rig;
        // The third argument is the answer of a window: 0 goes to the service entry, 184 quits.
        // The same rig serves both, since the first answer leaves the manager running.
        rig.mode.SendMsg(10018, 0, 0);
        EXPECT_EQ(rig.mode.GetPendingSubState(), CLoginMode::kServiceEntry);
        EXPECT_FALSE(rig.Quit());
        rig.mode.SendMsg(10018, 0, 184);
        EXPECT_TRUE(rig.Quit());
    }
    {
        LoginRig rig;
        // Before a list arrives, both record queries answer 0 instead of an address.
        EXPECT_EQ(rig.mode.SendMsg(258), 0);
        EXPECT_EQ(rig.mode.SendMsg(8, 4), 0);
        SCharacterRecord record;
        record.Set<std::uint32_t>(SCharacterRecord::kCharacterId, 7);
        record.bytes[SCharacterRecord::kSlot] = 4;
        ByteWriter list;
        list.Zeros(20 + 3).Bytes(
            std::string_view(reinterpret_cast<const char*>(record.bytes.data()), record.bytes.size()));
        rig.Inject(LoginPacket(0x006B, list, true));
        const auto* found = reinterpret_cast<const SCharacterRecord*>(rig.mode.SendMsg(8, 4));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->Get<std::uint32_t>(SCharacterRecord::kCharacterId), 7u);
        // The list holds one record, in slot 4, so message 258 must give the same address as the
        // query by slot, while slot 5 stays empty.
        EXPECT_EQ(rig.mode.SendMsg(258), reinterpret_cast<std::intptr_t>(found));
        EXPECT_EQ(rig.mode.SendMsg(8, 5), 0);
    }
    {
        LoginRig rig;
        // An argument of -1 names no choice and must not request a sub-state.
        rig.mode.SendMsg(10028, -1);
        EXPECT_EQ(rig.mode.GetPendingSubState(), -1);
    }
}

TEST_F(LoginModeTest, TextsLongerThanTheirFieldsAreCut)
{
    LoginRig rig;
    const std::string longText(300, 'x');
    // Messages carry text as an address in an integer, so the string has to stay alive while it is
    // sent.
    const auto text = reinterpret_cast<std::intptr_t>(longText.c_str());
    rig.mode.SendMsg(10008, text);
    // The cuts leave 63, 127 and 63 characters of the 300 sent; two of the texts are read back
    // through the mode's own messages.
    EXPECT_EQ(g_clientState.m_accountName.size(), 63u);
    rig.mode.SendMsg(10012, text);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rig.mode.SendMsg(10013))).size(), 127u);
    rig.mode.SendMsg(10015, text);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rig.mode.SendMsg(10014))).size(), 63u);

    // A long password goes in first, so that the shorter one has leftovers to overwrite.
    rig.mode.SendMsg(10007, reinterpret_cast<std::intptr_t>("longpassword"));
    rig.mode.SendMsg(10007, reinterpret_cast<std::intptr_t>("pw"));
    // A view of the mode's own buffer, not a copy: after the next message the count below reads
    // the new password through it.
    const std::span<const std::uint8_t> field = rig.mode.PasswordField();
    EXPECT_EQ(field[0], 'p');
    EXPECT_EQ(field[1], 'w');
    EXPECT_TRUE(std::all_of(field.begin() + 2, field.end(), [](std::uint8_t byte) { return byte == 0; }))
        << "no tail of the longer password stays";
    rig.mode.SendMsg(10007, text);
    EXPECT_EQ(std::count(field.begin(), field.end(), 'x'), 63);
}

TEST_F(LoginModeTest, TheBillingTextFollowsTheBillingKind)
{
    struct SBillingRow {
        std::uint32_t kind;
        std::string expected;
    };
    // 3725 s is 1 hour, 2 minutes and 5 seconds.
    const std::uint32_t s = 3725;
    const std::uint32_t e = 7300;
    // Kind 100 shows whole minutes, 3725 / 60 = 62. Kinds 200 and 500 split the same value into 1,
    // 2 and 5. Kind 400 shows the difference of the two values, 7300 - 3725 = 3575 s, which is 0
    // hours, 59 minutes and 35 seconds. Kind 900 is unknown and falls back to message 100.
    const std::vector<SBillingRow> rows = {
        { 100, FormatMsg(533, s / 60) },
        { 200, FormatMsg(534, 1, 2, 5) },
        { 300, Msg(535) },
        { 400, FormatMsg(536, 0, 59, 35) },
        { 500, FormatMsg(537, 1, 2, 5) },
        { 600, Msg(539) },
        { 700, Msg(540) },
        { 800, Msg(541) },
        { 900, Msg(100) },
    };
    for (const SBillingRow& row : rows) {
        SCOPED_TRACE(row.kind);
        LoginRig rig;
        // The paged list's head: five slot counts, then the billing block whose values at 1, 5
        // and 9 come in network order.
        ByteWriter head;
        head.Zeros(5).U8(0);
        // Written by hand, high byte first, because these values are in network order: 100 goes
        // out as 00 00 00 64.
        for (const std::uint32_t value : { row.kind, s, e }) {
            head.U8(std::uint8_t(value >> 24))
                .U8(std::uint8_t(value >> 16))
                .U8(std::uint8_t(value >> 8))
                .U8(std::uint8_t(value));
        }
        // Fills the billing block up to 1 + 12 + 7 = 20 bytes; with the five slot counts the head
        // has 25, and no character follows.
        head.Zeros(7);
        rig.Inject(LoginPacket(0x082D, head, true));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(rig.mode.SendMsg(10020))), row.expected);
    }
}

// A deletion answered "pending" waits silently; a new character list forgets that wait, so a
// later refusal shows its text and returns to the character selection.
TEST_F(LoginModeTest, ANewCharacterListForgetsAPendingDeletion)
{
    LoginRig rig;
    rig.Enter(CLoginMode::kCharSelect);
    const auto deleteResult = [](int result) { return LoginPacket(0x082A, ByteWriter().U32(150002).I32(result)); };
    rig.Inject(deleteResult(1));
    EXPECT_TRUE(rig.screen.boxes.empty());
    EXPECT_EQ(rig.mode.GetPendingSubState(), -1);
    // 25 zero bytes are a head without characters, enough to count as a new list.
    rig.Inject(LoginPacket(0x082D, ByteWriter().Zeros(25), true));
    rig.Inject(deleteResult(2));
    EXPECT_EQ(rig.screen.boxes, std::vector<std::string> { Msg(1820) });
    EXPECT_EQ(rig.mode.GetPendingSubState(), CLoginMode::kCharSelect);
}

TEST_F(LoginModeTest, AnUnknownPacketEmptiesTheQueuesAndKeepsTheSubState)
{
    LoginRig rig;
    rig.Enter(CLoginMode::kServerList);
    const std::uint32_t started = rig.mode.GetStateStartMs();
    std::vector<std::uint8_t> bytes = { 0x34, 0x12, 0x00, 0x00 };
    // This notice shows a box when it is handled, so an empty box list proves that it was dropped
    // along with the unknown packet before it.
    const std::vector<std::uint8_t> notice = LoginPacket(0x023D, ByteWriter().U32(0));
    bytes.insert(bytes.end(), notice.begin(), notice.end());
    // Catches whatever the mode logs about the unknown id, so the test's output stays quiet; the
    // text itself is not checked.
    testing::internal::CaptureStderr();
    rig.Inject(bytes);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(rig.connection.ReceiveQueue().GetSize(), 0u);
    EXPECT_TRUE(rig.screen.boxes.empty()) << "the packet behind it went with the queues";
    EXPECT_EQ(rig.mode.GetSubState(), CLoginMode::kServerList);
    EXPECT_EQ(rig.mode.GetPendingSubState(), -1);
    // The start time must not move, or unknown packets could keep prolonging the sub-state's time
    // limit.
    EXPECT_EQ(rig.mode.GetStateStartMs(), started);
}

TEST_F(LoginModeTest, IgnoredPacketsAreConsumedSilently)
{
    LoginRig rig;
    // The ignored packet lies in front of one that shows a box. The box appears just when exactly
    // the first packet's six bytes are taken, because a wrong length would misread the second id.
    std::vector<std::uint8_t> bytes = LoginPacket(0x0187, ByteWriter().U32(5));
    const std::vector<std::uint8_t> notice = LoginPacket(0x023D, ByteWriter().U32(0));
    bytes.insert(bytes.end(), notice.begin(), notice.end());
    testing::internal::CaptureStderr();
    rig.Inject(bytes);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(rig.screen.boxes, std::vector<std::string> { Msg(1020) });
}

TEST_F(LoginModeTest, ABrokenLinkShowsMessage2AndGoesBackToTheLoginWindow)
{
    LoginRig rig;
    Link(rig);
    peer.CloseClient();
    // The close travels through a real socket and may take a moment, so the loop pumps for at most
    // 50 rounds of 2 ms. It sleeps on the system clock, as the mode's clock stands still.
    for (int i = 0; i < 50 && rig.screen.boxes.empty(); ++i) {
        rig.mode.ProcessPackets();
        plat::SystemClock().SleepMs(2);
    }
    EXPECT_EQ(rig.screen.boxes, std::vector<std::string> { Msg(2) });
    EXPECT_EQ(rig.mode.GetPendingSubState(), CLoginMode::kLoginWindow);
}

TEST_F(LoginModeTest, TheFourRawBytesAreTakenOnlyAfterTheCharacterServerLogin)
{
    LoginSession().charServer = LoopbackAddress(peer.Port());
    LoginRig rig;
    const std::vector<std::uint8_t> notice = LoginPacket(0x023D, ByteWriter().U32(0));
    rig.Inject(notice);
    EXPECT_EQ(rig.screen.boxes.size(), 1u) << "without the flag a packet is a packet";
    rig.Enter(CLoginMode::kCharServer);
    ASSERT_TRUE(peer.Accept());
    // Entering the character server sub-state sets the flag. Until four bytes have come, the
    // stream is not read as packets.
    ASSERT_TRUE(rig.mode.IsRawAccountIdPending());
    // Pumps until the raw bytes are taken, a box appears or the rounds run out, so a failure ends
    // the wait too.
    const auto pump = [&](int rounds) {
        for (int i = 0; i < rounds && rig.mode.IsRawAccountIdPending() && rig.screen.boxes.empty(); ++i) {
            rig.mode.ProcessPackets();
            plat::SystemClock().SleepMs(2);
        }
    };
    ASSERT_TRUE(peer.Write(std::vector<std::uint8_t> { 0x01, 0x02 }));
    pump(20);
    EXPECT_TRUE(rig.mode.IsRawAccountIdPending()) << "two bytes are not enough";
    // The last two raw bytes and a whole packet in one write: the mode has to cut the stream after
    // the fourth byte and leave the packet for the next pump.
    std::vector<std::uint8_t> rest = { 0x03, 0x04 };
    rest.insert(rest.end(), notice.begin(), notice.end());
    ASSERT_TRUE(peer.Write(rest));
    pump(200);
    EXPECT_FALSE(rig.mode.IsRawAccountIdPending());
    EXPECT_TRUE(rig.screen.boxes.empty()) << "the pump returns in the frame that took them";
    for (int i = 0; i < 200 && rig.screen.boxes.empty(); ++i) {
        rig.mode.ProcessPackets();
        plat::SystemClock().SleepMs(2);
    }
    EXPECT_EQ(rig.screen.boxes, std::vector<std::string> { Msg(1020) });
}

TEST_F(LoginModeTest, ChoosingAConnectionOfTheArabicServiceSetsTheLanguage)
{
    root.WriteFile("data/clientinfo.xml",
        "<clientinfo><servicetype>uae</servicetype><servertype>primary</servertype>"
        "<connection><display>A</display></connection><connection><display>B</display></connection></clientinfo>");
    LoadClientInfo(kDefaultClientInfoFile, true);
    ASSERT_NE(g_Language, nullptr);
    LoginRig rig;
    // The second argument is the index of the connection. Index 1 gives the Arabic folder,
    // language 1 and the script direction; index 0 must undo all three.
    rig.mode.SendMsg(10019, 1);
    EXPECT_TRUE(rig.screen.scriptDirection);
    EXPECT_EQ(g_Language->GetLanguageFolder(), "uae\\");
    EXPECT_EQ(g_Language->GetUserLanguage(), 1);
    EXPECT_EQ(g_clientState.m_login.connectionIndex, 1);
    EXPECT_EQ(rig.mode.GetPendingSubState(), CLoginMode::kLoginWindow);
    rig.mode.SendMsg(10019, 0);
    EXPECT_FALSE(rig.screen.scriptDirection);
    EXPECT_EQ(g_Language->GetLanguageFolder(), "english\\");
    EXPECT_EQ(g_Language->GetUserLanguage(), 9);
}

// The chat commands that are message texts follow the message table that the language choice
// loads: the old table's texts are gone.
TEST_F(LoginModeTest, ChoosingTheLanguageGivesTheChatCommandsTheNewMessageTexts)
{
    root.WriteFile("data/clientinfo.xml",
        "<clientinfo><servicetype>uae</servicetype><servertype>primary</servertype>"
        "<connection><display>A</display></connection><connection><display>B</display></connection></clientinfo>");
    LoadClientInfo(kDefaultClientInfoFile, true);
    // Builds a message table in which each "#" ends one text. After 544 fillers, ids 0 to 543, the
    // word becomes message 544, which serves as a chat command.
    const auto table = [](std::string_view filler, std::string_view word) {
        std::string text;
        for (int id = 0; id < 544; ++id) {
            text.append(filler).append("#");
        }
        return text.append(word).append("#");
    };
    SGameDataHooks hooks;
    hooks.serviceType = [] { return 19; };
    SetGameDataHooks(hooks);
    root.WriteFile("data/msgStringTable.txt", table("a", "/first"));
    LoadMsgStringTable();
    // The command tables are global and get rebuilt below, so all four are copied first and put
    // back at the end.
    const auto words = g_clientState.m_chatCommands;
    const auto commands = g_clientState.m_commandListCommands;
    const auto windows = g_clientState.m_commandListWindows;
    const auto labels = g_clientState.m_commandListKeyLabels;
    g_clientState.BuildChatCommandTable();
    // Replaces the file while the old table is still loaded; the language choice has to read it
    // again and rebuild the commands.
    root.WriteFile("data/msgStringTable.txt", table("bb", "/second"));
    LoginRig rig;
    rig.mode.SendMsg(10019, 0);
    int id = 0;
    std::array<std::string, 3> args;
    g_clientState.ExecuteChatCommand("/second", id, args);
    EXPECT_EQ(id, 29);
    g_clientState.ExecuteChatCommand("/first", id, args);
    // "/second" took over id 29. "/first" now gets the same id, 3, as a text that is no command.
    EXPECT_EQ(id, 3);
    SetGameDataHooks({});
    LoadMsgStringTable();
    g_clientState.m_chatCommands = words;
    g_clientState.m_commandListCommands = commands;
    g_clientState.m_commandListWindows = windows;
    g_clientState.m_commandListKeyLabels = labels;
}

// What one character leaves behind must not reach the next one: a login empties the lists a
// character fills while playing (the cash shop's tabs too) and keeps the common sprites loaded past the mode's sweep.
TEST_F(LoginModeTest, ALoginForgetsTheLastCharactersListsAndKeepsTheCommonSprites)
{
    CResMgr& resources = InstanceCResMgr();
    // The sprites pass through the real resource manager, which needs a prototype for both file
    // types before it can load them.
    resources.RegisterType("act", "sprite\\", PrototypeOf<CActRes>());
    resources.RegisterType("spr", "sprite\\", PrototypeOf<CSprRes>());
    const std::string sprite = SprWriter(0x201).AddPaletteImage(1, 1, { 1 }).BuildString();
    const std::vector<std::uint8_t> action = ActWriter(0x205).AddAction({ ActWriter::SMotion {} }).Build();
    // The mode loads these common sprites itself, so small valid files must exist. The UTF-8
    // literals make the Korean path independent of the source's character set.
    for (const std::u8string stem : { u8"shadow", u8"cursors", u8"이팩트/숫자" }) {
        const std::filesystem::path base = std::filesystem::path("data/sprite") / stem;
        root.WriteFile(std::filesystem::path(base).concat(".spr"), sprite);
        root.WriteFile(std::filesystem::path(base).concat(".act"), std::string(action.begin(), action.end()));
    }
    CClientState& state = g_clientState;
    // Fills one list of each kind with an entry, so the checks after OnInit see lists that were
    // emptied and not ones that were empty before.
    SMemberInfo member;
    member.m_aid = 7;
    state.m_partyList = { member };
    state.m_friendList = { member };
    state.m_isPartyLeader = 1;
    const SItemInfo item = MakeItem(3, 2);
    state.m_purchaseList = { item };
    state.m_storageList = { item };
    state.m_tradeMySlots[0] = item;
    state.m_cashShopTabs[2] = { item };

    LoginRig rig;
    rig.mode.OnInit("login.rsw");
    EXPECT_TRUE(state.m_partyList.empty());
    EXPECT_EQ(state.m_isPartyLeader, 0);
    EXPECT_TRUE(state.m_friendList.empty());
    EXPECT_TRUE(state.m_purchaseList.empty());
    EXPECT_TRUE(state.m_storageList.empty());
    EXPECT_EQ(state.m_tradeMySlots[0].m_count, 0);
    EXPECT_TRUE(state.AreCashShopTabsEmpty());
    rig.mode.OnExit();
    for (const char* name : { "shadow.spr", "cursors.act", "이팩트\\숫자.spr" }) {
        // Looked up after OnExit, whose sweep drops unreferenced resources. A reference count of
        // at least 1 is what keeps them.
        const CRes* kept = resources.Get(name);
        ASSERT_NE(kept, nullptr) << name;
        EXPECT_GE(kept->GetRefCount(), 1) << name << " stays loaded past the sweep";
    }
}

// The character selection empties every set of the last character and gives the items of an
// unsent mail back before the attachment slots are cleared.
TEST_F(LoginModeTest, TheCharacterSelectionEmptiesTheLastCharactersSetsAndReturnsMailItems)
{
    CClientState& state = g_clientState;
    // Starts with an empty inventory, so the item found at index 9 later can come just from the
    // mail.
    state.ClearItemList();
    // Had the slots been cleared first, the item would be lost: the inventory check below covers
    // that order.
    state.PutMailAttachment(MakeItem(9, 1, "512"));
    const SItemInfo worn = MakeItem(4, 1, "1201");
    state.SetEquipSlot(2, worn);
    state.SetCostumeSlot(1, worn);
    state.m_storageList = { worn };
    state.m_shopMakeList = { worn };

    LoginRig rig;
    rig.Enter(CLoginMode::kCharSelect);
    EXPECT_EQ(state.CountMailAttachments(), 0);
    EXPECT_EQ(state.GetItemByIndex(9).GetItemId(), 512) << "the attachment went back to the inventory";
    EXPECT_EQ(state.GetEquipItem(2).m_count, 0);
    EXPECT_EQ(state.GetCostumeEquipItem(1).m_count, 0);
    EXPECT_TRUE(state.m_storageList.empty());
    EXPECT_TRUE(state.m_shopMakeList.empty());
    state.ClearItemList();
}

TEST_F(LoginModeTest, LeavingTheModeEmptiesTheSpriteCache)
{
    SHeadlessRenderer headless = MakeHeadlessRenderer(64, 64);
    ASSERT_NE(headless.renderer, nullptr);
    const std::uint8_t pixels[] = { 1, 1, 1, 1 };
    // The cache is asked for the same image address and palette before and after, so a hit
    // afterwards would mean that the entry had survived.
    const SSpriteImage image { 2, 2, pixels, sizeof pixels };
    const std::uint32_t palette[kSpritePaletteEntries] = {};
    SSpriteTexCoords coords;
    ASSERT_NE(g_Renderer->AddSpriteTexture(&image, palette, coords), nullptr);
    {
        LoginRig rig;
        rig.mode.OnExit();
    }
    // A later sprite at the same address must not find the old picture.
    EXPECT_EQ(g_Renderer->FindSpriteTexture(&image, palette, coords), nullptr);
    CloseHeadlessRenderer(headless.renderer);
}

// The login starts dark and lightens within a quarter of a second, and its music climbs back
// from the silence the last mode's fade-out left.
TEST_F(LoginModeTest, TheLoginFadesInFromBlackAndItsMusicRisesAgainAfterAFadeOut)
{
    // Uses a manager without a real audio device and must outlive the sound manager, which is
    // destroyed at the end of the test.
    CResMgr waves;
    ASSERT_NE(CreateNullAudioSoundMgr(waves), nullptr);
    const SModeHooks saved = ModeHooks();
    SModeHooks hooks = saved;
    // Connects the mode's music steps to this sound manager; the old hooks come back at the end.
    hooks.fadeInMusic = [] { g_SoundMgr->FadeInBgm(); };
    hooks.fadeOutMusic = [] { g_SoundMgr->FadeOutBgm(); };
    SetModeHooks(hooks);
    constexpr int kVolume = 90;
    g_SoundMgr->SetBgmTargetVolume(kVolume);
    g_SoundMgr->SetBgmVolume(kVolume);
    {
        LoginRig left;
        // Quitting before OnRun makes the loop end at once, so what is left of the run is the
        // fade-out.
        left.modeMgr.Quit();
        left.mode.OnRun();
    }
    // The fade follows the manual clock, but the volume is polled, as it need not have changed at
    // the moment the clock moves.
    clock.AdvanceMs(2000);
    EXPECT_TRUE(Eventually([] { return CSoundMgr::GetBgmVolume() == 0; })) << "the fade-out ends silent";

    SHeadlessRenderer headless = MakeHeadlessRenderer(64, 64);
    ASSERT_NE(headless.renderer, nullptr);
    const auto& device = static_cast<const plat::HeadlessDevice3D&>(*g_3dDevice.Device());
    {
        LoginRig rig;
        rig.mode.OnInit("login.rsw");
        rig.mode.OnUpdate();
        // The headless device records the draws of a frame, and the black box is the one draw
        // here. It is still drawn 254 ms in and gone at 255.
        EXPECT_EQ(device.Draws().size(), 1u) << "the first frame lies under a black box";
        clock.AdvanceMs(254);
        rig.mode.OnUpdate();
        EXPECT_EQ(device.Draws().size(), 1u) << "still a little dark";
        clock.AdvanceMs(1);
        rig.mode.OnUpdate();
        EXPECT_TRUE(device.Draws().empty()) << "faded in after 255 ms";
        clock.AdvanceMs(2000);
        EXPECT_TRUE(Eventually([] { return CSoundMgr::GetBgmVolume() == kVolume; })) << "the music is back";
        rig.mode.OnExit();
    }
    CloseHeadlessRenderer(headless.renderer);
    // The hooks use g_SoundMgr, so they are taken out before the manager is destroyed.
    SetModeHooks(saved);
    CSoundMgr::DestroyInstance();
}

TEST_F(LoginModeTest, TheAcceptSetsTheNameBalloonsFromTheSavedNameSwitch)
{
    SClientInfo& info = const_cast<SClientInfo&>(GetClientInfo());
    struct SBalloonRow {
        int service;
        int nameSwitch;
        bool shown;
        int switchAfter;
    };
    // Service 0 follows the saved switch. Services 6 and 12 turn the names off even when the
    // switch is on, and set the switch itself to 0.
    const SBalloonRow rows[] = {
        { 0, 0, false, 0 },
        { 0, 1, true, 1 },
        { 6, 1, false, 0 },
        { 12, 1, false, 0 },
    };
    for (const SBalloonRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.service << " " << row.nameSwitch);
        info.serviceType = row.service;
        // Both flags start opposite to the expected value, so an accept that leaves them alone
        // fails.
        info.nameBalloonAltLayout = !row.shown;
        info.nameBalloonBold = !row.shown;
        g_clientState.m_cmdShowName = row.nameSwitch;
        LoginRig rig;
        ByteWriter head;
        // An accept without any server entry: 16 bytes of numbers, 26 of text and the sex byte, 43
        // in all. The first number ends up in loginCode1.
        head.U32(1).U32(2000001).U32(2).U32(0).Bytes(std::string(26, 'T')).U8(0);
        g_autoReplyText.clear();
        rig.Inject(LoginPacket(0x0AC9, head, true));
        EXPECT_EQ(g_clientState.m_login.loginCode1, 1u);
        // The accept sets the away text that the auto-reply window edits and whispers answer with.
        EXPECT_EQ(g_autoReplyText, GetMsgString(940));
        EXPECT_EQ(info.nameBalloonAltLayout, row.shown);
        EXPECT_EQ(info.nameBalloonBold, row.shown);
        EXPECT_EQ(g_clientState.m_cmdShowName, row.switchAfter);
    }
    g_clientState.m_cmdShowName = 0;
}

// A sex byte of 10 or more is the sex plus 10, taken off once: the character's sex keeps the
// lowest bit, the account's sex keeps the value.
TEST_F(LoginModeTest, TheAcceptTakesTenOffTheSexByteOnce)
{
    // 21 shows both rules at once: 21 - 10 = 11 stays the account's sex, and its lowest bit, 1, is
    // the character's. Taking ten off repeatedly would leave 1 for both.
    for (const auto& [sexByte, charSex, accountSex] :
        { std::tuple { 11, 1, 1 }, { 1, 1, 1 }, { 10, 0, 0 }, { 21, 1, 11 } }) {
        SCOPED_TRACE(sexByte);
        LoginRig rig;
        ByteWriter head;
        head.U32(1).U32(2000001).U32(2).U32(0).Bytes(std::string(26, 'T')).U8(static_cast<std::uint8_t>(sexByte));
        rig.Inject(LoginPacket(0x0AC9, head, true));
        EXPECT_EQ(g_clientState.GetCharSex(), charSex);
        EXPECT_EQ(g_clientState.m_login.accountSex, accountSex);
    }
}

// The map server's extended accept (0x02EB) starts the equipment window's state afresh; the
// plain one (0x0073) carries no such step.
TEST_F(LoginModeTest, TheExtendedMapServerAcceptResetsTheEquipmentState)
{
    // Starting at 1, the state must fall to 0 for the extended accept and stay 1 for the plain
    // one.
    for (const auto& [id, state] : { std::pair { 0x02EB, 0 }, { 0x0073, 1 } }) {
        SCOPED_TRACE(id);
        g_clientState.m_equipState = 1;
        LoginRig rig;
        ByteWriter body;
        body.U32(1).U8(0).U8(0x40).U8(0x12).U8(5).U8(5);
        if (id == 0x02EB) {
            // The extended accept carries two more bytes than the plain one, 11 in place of 9
            // after the id. Both lead to the game mode.
            body.U8(0x2A).U8(0);
        }
        rig.Inject(LoginPacket(static_cast<std::uint16_t>(id), body));
        EXPECT_EQ(rig.modeMgr.GetNextModeType(), CModeMgr::kGameMode);
        EXPECT_EQ(g_clientState.m_equipState, state);
    }
    g_clientState.m_equipState = 0;
}
