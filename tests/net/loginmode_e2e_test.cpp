/*
 * Runs a CLoginMode through a whole login against a separate test server process and checks what
 * it leaves for the game mode. Each row supplies a client configuration and the matching server
 * scenario. The scripted screen plays the player: when the mode asks for a window, a callback
 * sends the messages that window would send. The mode's own clock is manual, while a real-time
 * deadline ends a stuck run. Global client state carries the result, so SetUp resets it before
 * each row.
 */
#include "appbase/appstate.h"
#include "appbase/clientinfo.h"
#include "appbase/startupvalues.h"
#include "appmode/modemgr.h"
#include "net/loginmode.h"
#include "net/loginsession.h"
#include "net/qenconnection.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "state/clientstate.h"
#include "support/manualclock.h"
#include "support/tempinstallroot.h"
#include "support/testserverprocess.h"

#include "scriptedloginscreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// LoginE2eScenario repeats these account and character values as literals in its JSON, so a change
// here must be made there too.
constexpr const char* kLoginE2eAccount = "tester";
constexpr const char* kLoginE2ePassword = "test-only-pass";
constexpr std::uint32_t kLoginE2eAccountId = 2000001;
constexpr std::uint32_t kLoginE2eCharId = 150001;
// Sent by the "windows" while the hold is set, and expected by the server first after its
// accept: the map-loaded notice and a tick request.
const std::vector<std::uint8_t> kLoginE2eHeldFirst = { 0x7D, 0x00 };
// Joined in sending order, the two packets give the scenario's expect_after_accept_hex: 7d00, then
// 600301020304.
const std::vector<std::uint8_t> kLoginE2eHeldSecond = { 0x60, 0x03, 0x01, 0x02, 0x03, 0x04 };
// Appended by the server behind its accept, in the same write.
constexpr std::size_t kLoginE2eTrailingBytes = 6;
// Real milliseconds, compared with the system clock and not with the fixture's manual one.
constexpr std::uint32_t kLoginE2eDeadlineMs = 20000;

struct SLoginE2eRow {
    const char* name;
    const char* service; // the configuration's service type and switches
    const char* variant;
    const char* accept;
    const char* listForm;
};

// The row's fields are pasted into the JSON unescaped, so they must not hold quotes.
// after_accept_hex has twelve digits, six bytes, which is the count in kLoginE2eTrailingBytes.
std::string LoginE2eScenario(const SLoginE2eRow& row)
{
    return std::string(R"({
  "accounts": [{"name": "tester", "password": "test-only-pass", "account_id": 2000001, "sex": 1,
    "characters": [{"char_id": 150001, "slot": 0, "name": "Tester", "job": 0, "map": "town01",
                    "x": 72, "y": 837, "direction": 6, "sex": 1}]}],
  "login": {"variant": ")")
        + row.variant + R"(", "cipher": "any", "accept": ")" + row.accept + R"(", "servers": [{"name": "Sample"}]},
  "charlist": {"form": ")"
        + row.listForm + R"("},
  "map": {"accept_delay_ms": 300, "after_accept_hex": "7f00aabbccdd", "expect_after_accept_hex": "7d00600301020304"},
  "end": "map_closed"
})";
}

std::string LoginE2eClientInfo(const SLoginE2eRow& row, std::uint16_t port)
{
    return std::string("<clientinfo>") + row.service + "<servertype>local</servertype><connection>"
        + "<display>Local</display><address>127.0.0.1</address><port>" + std::to_string(port)
        + "</port><version>14</version></connection></clientinfo>";
}

// GoogleTest finds this by argument-dependent lookup; without it a failing row would be printed as
// raw bytes.
void PrintTo(const SLoginE2eRow& row, std::ostream* out)
{
    *out << row.name;
}

class LoginModeEndToEnd : public testing::TestWithParam<SLoginE2eRow> {
protected:
    void SetUp() override
    {
        plat::UseRegistryFile(root.Path() / "registry.json");
        ResetClientInfo();
        g_clientState.m_login = {};
        g_clientState.m_loginWndShown = 0;
        g_clientState.m_accountId = 0;
        g_clientState.m_charId = 0;
        LoginSession() = {};
        g_startup.loginFirstSubState = CLoginMode::kLoginWindow;
        g_startup.replay = false;
    }
    void TearDown() override { ResetClientInfo(); }

    TempInstallRoot root;
    // Must stay declared before scopedClock, which is built from it and has to be destroyed first.
    // The start value lies 65536 ms before the 32-bit wrap.
    ManualClock clock { 0xFFFF0000u };
    ScopedClock scopedClock { clock };
};

} // namespace

TEST_P(LoginModeEndToEnd, LogsInAndHandsTheMapServerToTheGameMode)
{
    const SLoginE2eRow& row = GetParam();
    TestServerProcess server;
    ASSERT_TRUE(server.Start(LoginE2eScenario(row), root.Path())) << server.Errors();
    root.WriteFile("data/clientinfo.xml", LoginE2eClientInfo(row, server.Ports().account));
    // Named as an account file, so the Korean service keeps the file's connection.
    LoadClientInfo(kDefaultClientInfoFile, true);

    ScriptedLoginScreen screen;
    CQenConnection connection;
    CModeMgr modeMgr;
    CLoginMode mode(screen, connection, modeMgr);
    // The screen needs the mode before OnInit, because the window callbacks send messages back to
    // it.
    screen.mode = &mode;
    bool heldSent = false;
    // Answers each window as it is made. Name and password go in before 10000, and the slot is set
    // before 10009, since the later message acts on what the earlier steps stored. The server
    // window is answered just in kServerList.
    screen.onMakeWindow = [&](int windowId) {
        if (windowId == CLoginMode::kLoginWnd) {
            mode.SendMsg(10008, reinterpret_cast<std::intptr_t>(kLoginE2eAccount));
            mode.SendMsg(10007, reinterpret_cast<std::intptr_t>(kLoginE2ePassword));
            mode.SendMsg(10000);
        } else if (windowId == CLoginMode::kServerSelectWnd && mode.GetSubState() == CLoginMode::kServerList) {
            mode.SendMsg(10003, 0);
        } else if (windowId == CLoginMode::kCharSelectWnd) {
            mode.SelectedCharacter().bytes[SCharacterRecord::kSlot] = 0;
            mode.SendMsg(10009);
            mode.SendMsg(0, 10002);
        }
    };
    screen.onWaitWindow = [&] {
        // The callback can come again while the mode waits, so heldSent lets the two packets out
        // once.
        if (mode.GetSubState() == CLoginMode::kMapServer && !heldSent) {
            heldSent = true;
            connection.Send(kLoginE2eHeldFirst);
            connection.Send(kLoginE2eHeldSecond);
        }
    };
    // Real time bounds the run; the mode's own time limits run on the manual clock.
    plat::Clock& realClock = plat::SystemClock();
    const std::uint32_t startMs = realClock.Ms32();
    bool timedOut = false;
    screen.onFrame = [&] {
        realClock.SleepMs(1);
        // The unsigned difference stays right even if the real clock wraps during the run.
        if (realClock.Ms32() - startMs > kLoginE2eDeadlineMs) {
            timedOut = true;
            mode.StopLoop();
        }
    };

    testing::internal::CaptureStderr();
    mode.OnInit("login.rsw");
    mode.OnRun();
    // Read before OnExit and Disconnect, so the count shows what the mode's own loop left in the
    // queue.
    const std::size_t trailing = connection.ReceiveQueue().GetSize();
    mode.OnExit();
    connection.Disconnect();
    const std::string log = testing::internal::GetCapturedStderr();

    std::string calls;
    for (const std::string& call : screen.calls) {
        calls += call + "\n";
    }
    ASSERT_FALSE(timedOut) << "the login stopped in sub-state " << mode.GetSubState() << "\n"
                           << calls << log << server.Errors();
    EXPECT_EQ(modeMgr.GetNextModeType(), CModeMgr::kGameMode);
    EXPECT_EQ(modeMgr.GetNextWorldName(), "town01.rsw");
    EXPECT_EQ(g_clientState.m_accountId, static_cast<int>(kLoginE2eAccountId));
    EXPECT_EQ(g_clientState.m_charId, static_cast<int>(kLoginE2eCharId));
    // Nonzero codes also keep the log search below meaningful: a code of 0 would match any "0" in
    // the log.
    EXPECT_NE(g_clientState.m_login.loginCode1, 0u);
    EXPECT_NE(g_clientState.m_login.loginCode2, 0u);
    EXPECT_EQ(g_clientState.m_posX, 72);
    EXPECT_EQ(g_clientState.m_posY, 837);
    EXPECT_EQ(g_clientState.m_dir, 6);
    EXPECT_EQ(LoginSession().mapName, "town01");
    EXPECT_EQ(trailing, kLoginE2eTrailingBytes) << "the bytes behind the accept stay for the game mode";
    EXPECT_TRUE(std::all_of(mode.PasswordField().begin(), mode.PasswordField().end(),
        [](std::uint8_t byte) { return byte == 0; }));
    EXPECT_EQ(log.find(kLoginE2ePassword), std::string::npos) << log;
    EXPECT_EQ(log.find(std::to_string(g_clientState.m_login.loginCode1)), std::string::npos) << log;
    EXPECT_EQ(log.find(std::to_string(g_clientState.m_login.loginCode2)), std::string::npos) << log;

    // Waits after Disconnect, because the scenario ends with the map connection closed. An empty
    // verdict differs from 0 and fails as well.
    const std::optional<int> verdict = server.Wait();
    EXPECT_EQ(verdict, 0) << server.Errors();
}

// The third row differs from the first just in its character list form, so a failure there alone
// points to the paged list.
INSTANTIATE_TEST_SUITE_P(Variants, LoginModeEndToEnd,
    testing::Values(
        SLoginE2eRow { "DigestAccept0AC4List006B", "<servicetype>korea</servicetype><passwordencrypt/>", "digest",
            "0x0AC4", "0x006B" },
        SLoginE2eRow { "PlainAccept0AC9List0448", "<servicetype>america</servicetype>", "plain", "0x0AC9", "records" },
        SLoginE2eRow {
            "DigestPagedList", "<servicetype>korea</servicetype><passwordencrypt/>", "digest", "0x0AC4", "paged" }),
    [](const testing::TestParamInfo<SLoginE2eRow>& info) { return std::string(info.param.name); });
