// The account's settings on the way out, as the program wires them: leaving the character
// selection and the quit message it sends each post the save, and the shut-down's wait ends
// once the saves are answered, or after its 30 rounds when they are not; an emblem download
// that completes after the emblem service went injects nothing.
#include "app/savewait.h"
#include "app/singletonchain.h"
#include "appbase/appstate.h"
#include "appmode/modemgr.h"
#include "contents/accountlinkeduserdatamgr.h"
#include "contents/asyncworkmgr.h"
#include "contents/emblemdatamgr.h"
#include "net/loginmode.h"
#include "net/network.h"
#include "net/qenconnection.h"
#include "net/scriptedloginscreen.h"
#include "state/clientstate.h"
#include "support/loopbackhttp.h"
#include "support/mainluascope.h"
#include "support/manualclock.h"
#include "windows/character/uinewselectcharwnd.h"
#include "windows/loginflowtestsupport.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t kAccount = 2000001;

SHttpReply Reply(std::string body, int delayMs = 0)
{
    SHttpReply reply;
    reply.body = std::move(body);
    reply.delayMs = delayMs;
    return reply;
}

// Finishes works until `done` holds, for at most five seconds.
bool DrainUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 500 && !done(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ProcessClientWorks(1000);
    }
    return done();
}

class AccountSettingsOnTheWayOut : public ::testing::Test {
protected:
    AccountSettingsOnTheWayOut()
    {
        EXPECT_TRUE(server.IsOk() && emblemServer.IsOk());
        EXPECT_EQ(lua.Run("TwitterDataUrl = { Upload = '', Auth = '' }\n"
                          "AccountLinkedUserDataUrl = { Save = '"
                      + server.Url("/save") + "', Load = '" + server.Url("/load")
                      + "' }\n"
                        "EmblemDataUrl = { Upload = '', Download = '"
                      + emblemServer.Url("/emblem") + "' }\n" + R"(
function GetTableStringValueForC(tableName, key)
    local t = _G[tableName]
    if type(t) ~= "table" or type(t[key]) ~= "string" then error("no " .. key) end
    return t[key]
end)"),
            "");
        EXPECT_TRUE(CreateSingletons(SingletonChain()).ok);
        // After the window manager, which made itself the windows' host.
        host.emplace();
        InstanceCQenConnection().ResetQueues();
        g_clientState.m_accountId = kAccount;
        g_clientState.m_worldName = "Lumen";
        g_clientState.m_loginWndShown = 0;
        const std::string token = "0123456789abcdef";
        std::copy(token.begin(), token.end(), g_clientState.m_login.webToken.begin());
        SetLoginModeView(&loginMode);
        host->modeAnswer = [this](int message, std::intptr_t value1) { return loginMode.SendMsg(message, value1, 0, 0, 0); };
    }
    ~AccountSettingsOnTheWayOut() override
    {
        SetLoginModeView(nullptr);
        host.reset();
        StopBackgroundWorkers();
        DestroySingletons(EarlyShutdownDestroyOrder());
        DestroySingletons(ShutdownDestroyOrder());
        InstanceCQenConnection().ResetQueues();
        g_clientState.m_accountId = 0;
        g_clientState.m_worldName.clear();
        g_clientState.m_login = {};
        g_clientState.m_emotionShortcutTexts = {};
        g_clientState.m_loadedEmotionTexts.clear();
    }
    // A login whose settings the service loaded ("nothing stored"), then an edited emotion text.
    void LoggedInWithAnEdit()
    {
        g_AccountLinkedUserDataMgr->Reset();
        g_AccountLinkedUserDataMgr->Load(kAccount, "Lumen");
        ASSERT_TRUE(DrainUntil([] { return g_AccountLinkedUserDataMgr->IsLoaded(); }));
        g_clientState.m_emotionShortcutTexts[2] = "wave";
    }
    // The player presses the selection window's close button and answers yes to quitting.
    void LeaveTheSelectionAndQuit()
    {
        LoginFlowMessageTable messages;
        auto window = CreateLoginFlowWindow<UINewSelectCharWnd>(1024, 640);
        host->listed = window.get();
        host->answers = { kMsgBoxAnswerYes };
        window->SendMsg(nullptr, 6, UINewSelectCharWnd::kCloseButton, 0, 0, 0);
        host->listed = nullptr;
    }
    std::vector<std::string> SavePaths() const
    {
        std::vector<std::string> paths;
        for (const SHttpRequest& request : server.Requests()) {
            paths.push_back(request.path);
        }
        return paths;
    }

    // Load, the two saves, then replies slower than the whole wait.
    LoopbackHttpServer server { { Reply(R"({"Type": 2})"), Reply(R"({"Type": 1})"), Reply(R"({"Type": 1})"),
        Reply(R"({"Type": 1})", 1500) } };
    // An empty emblem: delivered, it would inject its first and last packets.
    LoopbackHttpServer emblemServer;
    MainLuaScope lua;
    std::optional<LoginFlowHost> host;
    ScriptedLoginScreen screen;
    CQenConnection connection;
    CModeMgr modeMgr;
    CLoginMode loginMode { screen, connection, modeMgr };
};

TEST_F(AccountSettingsOnTheWayOut, LeavingTheSelectionAndQuittingEachPostTheSaveAndTheWaitEndsWhenAnswered)
{
    LoggedInWithAnEdit();
    LeaveTheSelectionAndQuit();
    EXPECT_EQ(host->ModeMsgIds(), (std::vector<int> { CMode::MM_QUIT }));

    const int rounds = WaitForPendingSaves(GetSaveWait());
    EXPECT_LT(rounds, kSaveWaitRounds);
    EXPECT_EQ(g_AccountLinkedUserDataMgr->GetOutstandingSaves(), 0);
    EXPECT_EQ(SavePaths(), (std::vector<std::string> { "/load", "/save", "/save" }));
    for (const SHttpRequest& request : server.Requests()) {
        if (request.path == "/save") {
            ASSERT_EQ(request.parts.size(), 4u);
            EXPECT_NE(request.parts[3].bytes.find("\"wave\""), std::string::npos);
        }
    }
}

TEST_F(AccountSettingsOnTheWayOut, AnUnansweredSaveEndsTheWaitAfterThirtyRoundsAndALateEmblemInjectsNothing)
{
    LoggedInWithAnEdit();
    LeaveTheSelectionAndQuit();
    ASSERT_LT(WaitForPendingSaves(GetSaveWait()), kSaveWaitRounds);

    // Another edit and quit, with an emblem download; both replies come late.
    g_clientState.m_emotionShortcutTexts[3] = "bow";
    g_EmblemDataMgr->LoadUrls();
    g_EmblemDataMgr->RequestDownload(1234, 7);
    RunQuitSaves(false);
    EXPECT_EQ(g_AccountLinkedUserDataMgr->GetOutstandingSaves(), 1);
    {
        ManualClock clock(0);
        ScopedClock useClock(clock);
        DestroySingletons(EarlyShutdownDestroyOrder());
        EXPECT_EQ(g_EmblemDataMgr, nullptr);
        EXPECT_EQ(WaitForPendingSaves(GetSaveWait()), kSaveWaitRounds);
        EXPECT_EQ(clock.Ms32(), 3000u);
    }
    // The download was asked for first and answered at once, so its completion runs before
    // the save's.
    EXPECT_TRUE(DrainUntil([] { return g_AccountLinkedUserDataMgr->GetOutstandingSaves() == 0; }));
    EXPECT_EQ(emblemServer.Requests().size(), 1u);
    std::array<std::uint8_t, 4096> buffer {};
    std::uint16_t length = 0;
    EXPECT_FALSE(InstanceCQenConnection().ReadPacket(buffer, &length)) << "nothing injected after the emblem service went";
}

} // namespace
