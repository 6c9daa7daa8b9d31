// The chat prohibition list (its lines and the moderators' commands) and the e-mail prompt.
#include "windows/dialogs/uiprohibitlistwnd.h"

#include "appbase/appstate.h"
#include "appbase/clientinfo.h"
#include "gamedata/msgstringtable.h"
#include "infowindowtestsupport.h"
#include "state/clientstate.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uieditctrl.h"
#include "windows/dialogs/uiemailaddresswnd.h"

#include <gtest/gtest.h>

namespace {

// The list window with the set-up of its number inputs recorded (the inputs themselves go,
// since no window manager takes them).
class RecordingProhibitListWnd final : public UIProhibitListWnd {
public:
    // One list of messages per input, in the order the inputs were made. The lists live in the
    // window, so they can still be read once the inputs are gone.
    std::vector<std::vector<InfoWndRecorder::SMessage>> inputs;

protected:
    UIWindow* MakeNumberInput() override
    {
        auto* input = new InfoWndRecorder;
        // The index is taken before the list is added and captured by value. A reference to the
        // new list would dangle as soon as a second input made the outer vector grow.
        const std::size_t index = inputs.size();
        inputs.emplace_back();
        input->onMessage = [this, index](int message, std::intptr_t value1, std::intptr_t) {
            // Message 29 carries a text pointer, so its text is copied while the pointer is valid
            // and the number is set to 0; the other messages keep their first value as a number.
            inputs[index].push_back(
                message == 29 ? InfoWndRecorder::SMessage { message, 0, reinterpret_cast<const char*>(value1) }
                              : InfoWndRecorder::SMessage { message, value1, {} });
        };
        return input;
    }
};

ProhibitionLogEntry Entry(int aid, const char* name, const char* server, std::uint32_t minutes)
{
    ProhibitionLogEntry entry;
    entry.aid = aid;
    entry.minutes = minutes;
    // The date packs year, month and day, and the time packs hour, minute and second, with the
    // last two parts in 8 bits each. These constants read back as 2024, 3, 5 and 5, 6, 7 in the
    // expected line.
    entry.date = 2024 << 16 | 3 << 8 | 5;
    entry.time = 5 << 16 | 6 << 8 | 7;
    entry.SetNames(name, server);
    return entry;
}

// Sets the world name that the list compares with each entry's server, and records the command
// list, window 26, in place of a real one.
class ProhibitListTest : public ::testing::Test {
protected:
    ProhibitListTest()
    {
        LoadMsgStringTable();
        g_clientState.m_worldName = "Iris";
        host.factories[26] = [] { return new InfoWndRecorder; };
    }
    ~ProhibitListTest() override
    {
        g_clientState.m_prohibitionLog.clear();
        g_clientState.m_worldName.clear();
        g_clientState.m_accountId = 0;
        // One test edits the shared client info directly, so it is reset here before another test
        // reads the moderator lists.
        ResetClientInfo();
    }

    InfoWndHost host;
};

TEST_F(ProhibitListTest, LinesOfTheAccountOnThisServerWithoutGaps)
{
    // Only the third entry fits both the account 5 and the server "Iris": the first fails on the
    // server, the second on the account. Its lines must come first, with no blanks for the two
    // entries passed over.
    g_clientState.m_prohibitionLog = { Entry(5, "Bob", "Other", 10), Entry(6, "Eve", "Iris", 20),
        Entry(5, "Bob", "Iris", 30) };
    auto window = CreateInfoWindow<UIProhibitListWnd>(500, 400);
    window->SendMsg(nullptr, 34, 5, 0, 0, 0);
    EXPECT_EQ(window->ListLines(),
        (std::vector<std::string> { "AID : 5        CharacterName : Bob", "ServerName : Iris",
            "ProhibitTime : 30분   LogTime : 2024년 3월 5일   5시 6분 7초" }));
    // An account without entries must also clear the lines left by the account shown before.
    window->SendMsg(nullptr, 34, 7, 0, 0, 0);
    EXPECT_TRUE(window->ListLines().empty());
}

TEST_F(ProhibitListTest, CommandsActOnlyForTheListedAccounts)
{
    auto window = CreateInfoWindow<RecordingProhibitListWnd>(500, 400);
    window->SendMsg(nullptr, 6, UIProhibitListWnd::kCommandButton, 0, 0, 0);
    auto* list = static_cast<InfoWndRecorder*>(host.GetWindow(26));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetWidth(), 130);
    EXPECT_EQ(list->GetHeight(), 48);
    EXPECT_EQ(list->messages.back(), (InfoWndRecorder::SMessage { 83, 103, {} }));

    g_clientState.m_accountId = 42;
    // Account 42 is in neither moderator list yet, so the three commands open no input and send
    // nothing.
    for (int command = 0; command < 3; ++command) {
        window->SendMsg(nullptr, 39, command, 0, 0, 0);
    }
    EXPECT_TRUE(window->inputs.empty());
    EXPECT_TRUE(host.modeMessages.empty());

    // The getter hands out a const reference, so the cast is what lets the test enter account 42
    // in the shared object that the window checks.
    auto& info = const_cast<SClientInfo&>(GetClientInfo());
    info.operatorAids = { 42 };
    info.privilegedAids = { 42 };
    for (int command = 0; command < 3; ++command) {
        window->SendMsg(nullptr, 39, command, 0, 0, 0);
    }
    // Of the same three commands, two now open a number input and one sends its message straight
    // to the mode. The size must hold before the lists are indexed.
    ASSERT_EQ(window->inputs.size(), 2u);
    using M = InfoWndRecorder::SMessage;
    // The inputs are set up in a fixed order: 80 with a code, 29 with the prompt text, then 81.
    // The codes 152 and 151 tell the two inputs apart.
    EXPECT_EQ(window->inputs[0], (std::vector<M> { { 80, 152, {} }, { 29, 0, GetMsgString(390) }, { 81, 1, {} } }));
    EXPECT_EQ(window->inputs[1], (std::vector<M> { { 80, 151, {} }, { 29, 0, GetMsgString(389) }, { 81, 1, {} } }));
    EXPECT_EQ(host.modeMessages, (std::vector<SInfoWndCall> { { 151, "", 30000 } }));
}

// The e-mail prompt run by the real window manager's modal loop.
class EmailPromptTest : public ::testing::Test {
protected:
    EmailPromptTest()
    {
        LoadMsgStringTable();
        UIWindowMgr::CreateInstance();
        SetUIHost(g_WindowMgr);
        // This is a copy of the manager's hooks, so the changes below take effect only once
        // SetHooks hands it back.
        SWindowMgrHooks hooks = g_WindowMgr->Hooks();
        hooks.makeEmailAddressWnd = []() -> UIWindow* { return new UIEmailAddressWnd; };
        // The modal loop's keep-alive on each turn is not one of the prompt's messages.
        hooks.sendModeMsg
            = [this](int message, std::intptr_t value1, std::intptr_t, std::intptr_t, std::intptr_t) -> std::intptr_t {
            if (message != kKeepAliveModeMsg) {
                // The first value is read as text, so it must be 0 or point to a string. The text
                // is copied, which is why the sent address can still be compared after the prompt
                // wipes its edit.
                sent.push_back({ message, value1 ? reinterpret_cast<const char*>(value1) : "", 0 });
            }
            return 0;
        };
        // The modal loop calls this on each turn, which is the test's chance to act on the open
        // prompt. It returns true whatever the test did, so the loop ends by the prompt's answer
        // or the quit flag.
        hooks.runModeFrame = [this] {
            auto* prompt = dynamic_cast<UIEmailAddressWnd*>(g_WindowMgr->GetModalWindow());
            if (prompt && onFrame) {
                onFrame(*prompt);
            }
            return true;
        };
        g_WindowMgr->SetHooks(hooks);
    }
    ~EmailPromptTest() override
    {
        // The quit flag is global; left on, it would end the next modal loop early.
        g_app.quitRequested = false;
        UIWindowMgr::DestroyInstance();
        SetUIHost(nullptr);
    }

    // Must be set before the prompt is shown, since showing it does not return until the loop
    // ends. A test may capture its locals by reference for the same reason.
    std::function<void(UIEmailAddressWnd&)> onFrame;
    std::vector<SInfoWndCall> sent;
};

TEST_F(EmailPromptTest, OkHandsTheMaskedTextToTheModeAndAnswers167)
{
    UIEditCtrl* edit = nullptr;
    onFrame = [&](UIEmailAddressWnd& prompt) {
        edit = prompt.AddressEdit();
        EXPECT_EQ(edit->GetPasswordChar(), '*');
        edit->SetText("801122");
        // The second request is answered with 168 straight away. Were it to start a loop of its
        // own, this callback would run again inside itself.
        EXPECT_EQ(g_WindowMgr->ShowEmailAddressWnd(), 168) << "a second prompt while one runs";
        prompt.SendMsg(nullptr, 6, UIEmailAddressWnd::kOkButton, 0, 0, 0);
        // Read within the turn, while the prompt and its edit still exist; the edit pointer should
        // not be used after the loop returns.
        EXPECT_EQ(edit->GetText(), "") << "wiped after sending";
    };
    EXPECT_EQ(g_WindowMgr->ShowEmailAddressWnd(), 167);
    EXPECT_EQ(sent, (std::vector<SInfoWndCall> { { 10012, "801122", 0 } }));
}

TEST_F(EmailPromptTest, ClosingOrQuittingAnswers168AndSendsNothing)
{
    onFrame = [](UIEmailAddressWnd& prompt) { prompt.SendMsg(nullptr, 6, 168, 0, 0, 0); };
    EXPECT_EQ(g_WindowMgr->ShowEmailAddressWnd(), 168);
    // No control is pressed here: the flag alone ends the loop, and the answer is the same as for
    // closing.
    onFrame = [](UIEmailAddressWnd&) { g_app.quitRequested = true; };
    EXPECT_EQ(g_WindowMgr->ShowEmailAddressWnd(), 168);
    EXPECT_TRUE(sent.empty());
}

} // namespace
