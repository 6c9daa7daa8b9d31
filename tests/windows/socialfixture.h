#pragma once

#include "appmode/gamemodeview.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "infowindowtestsupport.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "support/faketextbackend.h"
#include "support/quietgamemodeview.h"
#include "support/tempinstallroot.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/social/uimessengergroupwnd.h"
#include "windows/windowsupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The game mode as the party windows see it: actors by account id with their gauge values, the
// own character's death, and the targets and drag sources it was handed.
class SocialGameView final : public QuietGameModeView {
public:
    void RequestAttackFromWindow(std::uint32_t aid) override { targets.push_back(static_cast<int>(aid)); }
    void SetDragKindAndIndex(std::int32_t kind, std::int32_t index) override { dragSources.push_back({ kind, index }); }
    bool IsPlayerDead() const override { return ownDead; }
    std::optional<SActorHitPoints> GetActorHitPoints(int aid) const override
    {
        const auto found = actors.find(aid);
        return found == actors.end() ? std::nullopt : std::optional<SActorHitPoints>(found->second);
    }

    std::map<int, SActorHitPoints> actors;
    bool ownDead = false;
    std::vector<int> targets;
    std::vector<std::pair<int, int>> dragSources;
};

// A mode message as the party windows sent it; `text` holds the name a pointer value named.
struct SSocialModeMsg {
    int message = 0;
    std::intptr_t value1 = 0;
    std::intptr_t value2 = 0;
    std::string text;
    bool operator==(const SSocialModeMsg&) const = default;
};

// The list window with the pictures it draws recorded (name and place).
class RecordingMessengerWnd final : public UIMessengerGroupWnd {
public:
    struct SPicture {
        int x = 0;
        int y = 0;
        std::string name;
        bool operator==(const SPicture&) const = default;
    };
    std::vector<SPicture> pictures;

protected:
    void DrawPicture(int x, int y, const std::string& name) override { pictures.push_back({ x, y, name }); }
};

// The party windows over a real window manager on a 1024 x 768 screen: window 34 registered as
// the recording list window, recorders for the pop-up menu (18) and the option, world map,
// party creation and invitation windows, mode messages, boxes (scripted answers, 168 by
// default), chat lines and balloons recorded, message n reading "m<n>", text 6 pixels per
// byte, and the client state's own account 1 named "Me".
class SocialFixture : public ::testing::Test {
protected:
    static constexpr int kOwnAid = 1;

    SocialFixture()
    {
        g_screenWidth = 1024;
        g_screenHeight = 768;
        UIWindowMgr::CreateInstance();
        SetUIHost(g_WindowMgr);
        g_WindowMgr->SetScreenSize(1024, 768);
        std::string table;
        for (int id = 0; id < 3700; ++id) {
            table += (id == 1330 ? std::string("invite %s") : "m" + std::to_string(id)) + "#";
        }
        root.WriteFile("data/msgStringTable.txt", table);
        SetGameDataHooks({ .serviceType = [] { return 1; } });
        LoadMsgStringTable();
        g_clientState.SetCharName("Me");
        g_clientState.m_accountId = kOwnAid;
        g_WindowMgr->RegisterWindowClass(
            UIMessengerGroupWnd::kWindowId, { [](int) -> UIWindow* { return new RecordingMessengerWnd(); } });
        g_WindowMgr->RegisterWindowClass(18, { &MakeRecorderOf<18> });
        g_WindowMgr->RegisterWindowClass(53, { &MakeRecorderOf<53> });
        g_WindowMgr->RegisterWindowClass(68, { &MakeRecorderOf<68> });
        g_WindowMgr->RegisterWindowClass(140, { &MakeRecorderOf<140> });
        g_WindowMgr->RegisterWindowClass(207, { &MakeRecorderOf<207> });
        g_WindowMgr->RegisterWindowClass(208, { &MakeRecorderOf<208> });
        SWindowMgrHooks hooks = g_WindowMgr->Hooks();
        hooks.sendModeMsg = [this](int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t,
                                std::intptr_t) -> std::intptr_t {
            SSocialModeMsg sent { message, value1, value2, {} };
            if ((message == 59 || message == 62 || message == 266) && value1 != 0) {
                sent.text = reinterpret_cast<const char*>(value1);
                sent.value1 = 0;
            }
            modeMessages.push_back(sent);
            return 0;
        };
        hooks.showBalloonText = [this](std::string_view text, int x, int y, std::uint32_t, bool) {
            balloons.push_back({ x, std::string(text), y });
        };
        g_WindowMgr->SetHooks(hooks);
        SetWindowMsgBoxHook([this](const SWindowMsgBox& box) {
            boxes.push_back(std::string(box.text));
            boxKinds.push_back(box.kind);
            if (answers.empty()) {
                return kMsgBoxAnswerClosed;
            }
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    ~SocialFixture() override
    {
        SetWindowMsgBoxHook(nullptr);
        UIWindowMgr::DestroyInstance();
        SetUIHost(nullptr);
        SetGameDataHooks({});
        LoadMsgStringTable();
        g_clientState.SetCharName("");
        g_clientState.m_accountId = 0;
        g_clientState.ClearPartyList();
        g_clientState.ClearFriendList();
        g_clientState.ClearWindowPosList();
        g_clientState.m_partyName.clear();
        g_clientState.m_isPartyLeader = 0;
        g_clientState.m_bLockMouse = 0;
        g_clientState.m_own.m_hp = 0;
        g_clientState.m_own.m_maxHp = 0;
        Recorders().clear();
    }

    static std::map<int, InfoWndRecorder*>& Recorders()
    {
        static std::map<int, InfoWndRecorder*> made;
        return made;
    }
    static UIWindow* MakeRecorder(int id)
    {
        auto* window = new InfoWndRecorder;
        window->Create(100, 60);
        window->textMessages = { 31 };
        Recorders()[id] = window;
        return window;
    }

    template <int Id> static UIWindow* MakeRecorderOf(int) { return MakeRecorder(Id); }

    static SMemberInfo Member(int aid, const std::string& name, int role = 1, int offline = 0)
    {
        SMemberInfo member;
        member.m_valid = 1;
        member.m_aid = aid;
        member.m_gid = aid + 1000;
        member.m_name = name;
        member.m_role = role;
        member.m_isOffline = offline;
        member.m_job = 7;
        member.m_level = 50;
        return member;
    }
    static void AddPartyMember(SMemberInfo member) { g_clientState.AddPartyMember(member); }
    static void AddFriend(SMemberInfo member) { g_clientState.AddFriend(member); }

    // The list window as the window manager makes it, on the tab asked for.
    RecordingMessengerWnd& Open(int tab = UIMessengerGroupWnd::kPartyTab)
    {
        auto* window = dynamic_cast<RecordingMessengerWnd*>(g_WindowMgr->MakeWindow(UIMessengerGroupWnd::kWindowId));
        EXPECT_NE(window, nullptr);
        window->SendMsg(nullptr, 6, UIMessengerGroupWnd::kTabButton, tab + 1, 0, 0);
        return *window;
    }
    // The row becomes the hovered one, as a click on it makes it.
    static void Hover(UIMessengerGroupWnd& window, int row)
    {
        window.HitTestRow(10, (row - window.GetFirstRow()) * window.GetRowHeight() + 20);
    }
    std::vector<int> ModeMsgIds() const
    {
        std::vector<int> ids;
        for (const SSocialModeMsg& sent : modeMessages) {
            ids.push_back(sent.message);
        }
        return ids;
    }

    TempInstallRoot root;
    FakeTextScope text;
    std::vector<SSocialModeMsg> modeMessages;
    std::vector<std::string> boxes;
    std::vector<int> boxKinds;
    std::deque<int> answers;
    std::vector<SInfoWndCall> balloons;
};
