#pragma once

#include "gamedata/achievementmgr.h"
#include "gamedata/gamedatahooks.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "support/faketextbackend.h"
#include "support/itemtablescope.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/uihost.h"
#include "ui/window/uiwindow.h"
#include "windows/windowsupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Records the messages a window made by id gets: id, first and second value.
class AchRecorderWnd final : public UIWindow {
public:
    struct SMessage {
        int message = 0;
        std::intptr_t value1 = 0;
        std::intptr_t value2 = 0;
        bool operator==(const SMessage&) const = default;
    };
    std::intptr_t SendMsg(
        UIWindow*, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t, std::intptr_t) override
    {
        messages.push_back({ message, value1, value2 });
        return 0;
    }
    std::vector<SMessage> messages;
};

struct SAchBalloon {
    std::string text;
    int x = 0;
    int y = 0;
    bool operator==(const SAchBalloon&) const = default;
};

// The achievement windows' world for one test: a window manager on a 1024 x 768 screen, the
// text backend with fixed advances, message n reading "m<n>", an achievement table (ids 101
// to 106 in group 1's three sub-groups, 201 to 212 in group 2's six; a reward title on 101,
// a reward item on 102 and a buff on 103) installed as the program's, the client state's
// achievement records emptied, and the requests, chat lines and balloons recorded.
class AchievementFixture : public ::testing::Test {
protected:
    AchievementFixture()
    {
        s_current = this;
        UIWindowMgr::CreateInstance();
        SetUIHost(g_WindowMgr);
        g_WindowMgr->SetScreenSize(1024, 768);
        SWindowMgrHooks hooks = g_WindowMgr->Hooks();
        hooks.showBalloonText = [this](std::string_view text, int x, int y, std::uint32_t, bool) {
            balloons.push_back({ std::string(text), x, y });
        };
        g_WindowMgr->SetHooks(hooks);
        SetWindowPacketSender(
            [this](std::span<const std::uint8_t> bytes) { packets.emplace_back(bytes.begin(), bytes.end()); });
        SClientStateHooks stateHooks;
        stateHooks.addChatLine = [](std::string_view text, int, std::uint32_t color) {
            s_current->chatLines.push_back(std::string(text) + " " + std::to_string(color));
        };
        stateHooks.deleteWindow = [](int id) { g_WindowMgr->DeleteWindow(id); };
        SetClientStateHooks(stateHooks);
        for (int id = 101; id <= 106; ++id) {
            AddAchievement(id, 1, (id - 101) % 3);
        }
        for (int id = 201; id <= 212; ++id) {
            AddAchievement(id, 2, (id - 201) % 6);
        }
        table.SetRewardTitle(101, 7);
        table.SetRewardItem(102, ItemTableScope::kSword);
        table.SetRewardBuff(103, 9);
        g_AchievementMgr = &table;
        SGameDataHooks dataHooks = GameDataHooks();
        dataHooks.isAchievementCompleted
            = [](int id) { return g_clientState.GetAchievementInfo(id).progress.completed != 0; };
        SetGameDataHooks(dataHooks);
        ResetAchievementState();
    }
    ~AchievementFixture() override
    {
        ResetAchievementState();
        SGameDataHooks dataHooks = GameDataHooks();
        dataHooks.isAchievementCompleted = nullptr;
        SetGameDataHooks(dataHooks);
        g_AchievementMgr = nullptr;
        SetClientStateHooks({});
        SetWindowPacketSender(nullptr);
        UIWindowMgr::DestroyInstance();
        SetUIHost(nullptr);
        s_current = nullptr;
    }

    void AddAchievement(int id, int group, int subGroup)
    {
        const std::string name = "A" + std::to_string(id);
        table.InsertInfo(id, name, name + " summary", name + " description", id % 100);
        table.SetUIType(id, 0, "ic" + std::to_string(id));
        table.SetTab(id, group, subGroup);
    }

    static void ResetAchievementState()
    {
        g_clientState.m_achievements.clear();
        g_clientState.m_trackedAchievements.clear();
        g_clientState.m_achievementSummary = {};
    }

    // Reports progress of an achievement as the server would.
    static void Report(int id, int completed, std::vector<int> counts = {}, int time = 0, int received = 0)
    {
        SAchievementProgress progress;
        progress.id = id;
        progress.completed = std::uint8_t(completed);
        std::copy(counts.begin(), counts.end(), progress.counts.begin());
        progress.completionTime = time;
        progress.rewardReceived = std::uint8_t(received);
        g_clientState.UpdateAchievementRecord(progress);
    }

    // The texts drawn by a draw of the window, joined by "|".
    static std::string Drawn(UIWindow& window)
    {
        FakeTextBackend::Log().clear();
        window.OnDraw();
        std::string joined;
        for (const STextCall& call : FakeTextBackend::Log()) {
            joined += call.text + "|";
        }
        return joined;
    }

    static const STextCall* FindText(std::string_view text)
    {
        for (const STextCall& call : FakeTextBackend::Log()) {
            if (call.text == text) {
                return &call;
            }
        }
        return nullptr;
    }

    ItemTableScope items;
    FakeTextScope text;
    CAchievementMgr table;
    std::vector<std::vector<std::uint8_t>> packets;
    std::vector<std::string> chatLines;
    std::vector<SAchBalloon> balloons;

private:
    static inline AchievementFixture* s_current = nullptr;
};
