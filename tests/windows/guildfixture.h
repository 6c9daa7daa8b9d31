#pragma once

#include "gamedata/gamedatahooks.h"
#include "gamedata/guildinfo.h"
#include "gamedata/playernamedictionary.h"
#include "gamedata/skillinfo.h"
#include "socialfixture.h"
#include "support/manualclock.h"
#include "ui/manager/uilayoutstore.h"
#include "windows/social/uiguildinfomanagewnd.h"
#include "windows/social/uiguildmembermanagewnd.h"
#include "windows/social/uiguildpositionmanagewnd.h"
#include "windows/social/uiguildwnd.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

// A guild page that builds only the host's parts, standing in for the pages a test does not
// look at.
class StandInGuildPage final : public UIGuildWnd {
public:
    explicit StandInGuildPage(int page)
        : m_page(page)
    {
    }
    void OnCreate(int, int) override { MakeTabTexts(); }
    int GetPageIndex() const override { return m_page; }

private:
    int m_page = 0;
};

// The guild pages over the social fixture's window manager: the information, member and position
// pages real, the other pages stand-ins, the drop-down (26), the reason windows (75, 76) and the chat window
// (1) recorders; the own character (account 1, character 1001) in a guild of id 77 whose
// master's name is known, names in the player-name dictionary, CP949 names and a manual clock.
class GuildFixture : public SocialFixture {
protected:
    static constexpr int kOwnCharId = 1001;
    inline static const std::set<int> kTextModeMsgs { 59, 106, 110, 112, 266 };
    inline static const std::map<int, const char*> kTexts {
        { 1330, "invite %s" }, { 2924, "release %s/%s" }, { 3011, "%Y-%m-%d %H:%M" }, { 3012, "last %s" },
        { 3486, "tax %d..%d" }, { 3631, "move to %s for %d or %d" } };

    GuildFixture()
        : scopedClock(clock)
    {
        clock.SetMs(1000);
        std::string table;
        for (int id = 0; id < 3700; ++id) {
            const auto special = kTexts.find(id);
            table += (special != kTexts.end() ? std::string(special->second) : "m" + std::to_string(id)) + "#";
        }
        root.WriteFile("data/msgStringTable.txt", table);
        LoadMsgStringTable();
        SGameDataHooks dataHooks = GameDataHooks();
        dataHooks.languageCodePage = [] { return 949; };
        SetGameDataHooks(dataHooks);
        // The guild windows hand names and texts to these game-mode messages.
        SWindowMgrHooks hooks = g_WindowMgr->Hooks();
        hooks.sendModeMsg = [this](int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3,
                                std::intptr_t) -> std::intptr_t {
            SSocialModeMsg sent { message, value1, value2, {} };
            if (kTextModeMsgs.contains(message) && value1 != 0) {
                sent.text = reinterpret_cast<const char*>(value1);
                sent.value1 = 0;
            } else if (message == 111) {
                // The expel target and the reason.
                const auto& target = *reinterpret_cast<const SGuildMemberRef*>(value1);
                sent = { message, target.charId, target.guildId, reinterpret_cast<const char*>(value2) };
            } else if (message == 113) {
                // The skill record: its id.
                sent.value1 = reinterpret_cast<const SSkillInfo*>(value1)->m_skillId;
            } else if (message == 118) {
                // The guild id, the notice title and body.
                sent.text = std::string(reinterpret_cast<const char*>(value2)) + "|" + reinterpret_cast<const char*>(value3);
                sent.value2 = 0;
            }
            modeMessages.push_back(sent);
            return 0;
        };
        g_WindowMgr->SetHooks(hooks);
        g_WindowMgr->RegisterWindowClass(
            UIGuildInfoManageWnd::kWindowId, { [](int) -> UIWindow* { return new UIGuildInfoManageWnd(); } });
        RegisterStandIn<63>();
        RegisterStandIn<64>();
        RegisterStandIn<65>();
        RegisterStandIn<66>();
        g_WindowMgr->RegisterWindowClass(
            UIGuildMemberManageWnd::kWindowId, { [](int) -> UIWindow* { return new UIGuildMemberManageWnd(); } });
        g_WindowMgr->RegisterWindowClass(
            UIGuildPositionManageWnd::kWindowId, { [](int) -> UIWindow* { return new UIGuildPositionManageWnd(); } });
        g_WindowMgr->RegisterWindowClass(1, { &MakeRecorderOf<1> });
        g_WindowMgr->RegisterWindowClass(26, { &MakeRecorderOf<26> });
        g_WindowMgr->RegisterWindowClass(75, { &MakeRecorderOf<75> });
        g_WindowMgr->RegisterWindowClass(76, { [](int) -> UIWindow* {
            UIWindow* window = MakeRecorder(76);
            static_cast<InfoWndRecorder*>(window)->onMessage = [](int message, std::intptr_t value1, std::intptr_t) {
                if (message == 34) {
                    BanTargets().push_back(*reinterpret_cast<const SGuildMemberRef*>(value1));
                }
            };
            return window;
        } });
        g_WindowMgr->MakeWindow(1);
        Recorders()[1]->textMessages = { 37 };
        CPlayerNameDictionary::CreateInstance();
        g_clientState.m_charId = kOwnCharId;
        g_GuildInfo.m_guildId = 77;
        g_GuildInfo.m_masterName = "Boss";
        g_GuildInfo.m_pageAccess = 0xFF;
    }
    ~GuildFixture() override
    {
        g_GuildInfo.Clear();
        g_GuildInfo = CGuildInfo();
        g_clientState.m_charId = 0;
        g_clientState.m_bGuildMemberListSort = 0;
        CPlayerNameDictionary::DestroyInstance();
        BanTargets().clear();
    }

    // Stand-ins for the pages a test does not look at.
    template <int Id> static void RegisterStandIn()
    {
        g_WindowMgr->RegisterWindowClass(Id, { [](int) -> UIWindow* { return new StandInGuildPage(Id - 60); } });
    }

    static std::vector<SGuildMemberRef>& BanTargets()
    {
        static std::vector<SGuildMemberRef> targets;
        return targets;
    }

    // A member of the guild record, known to the name dictionary.
    static SGuildMemberInfo AddMember(int charId, const std::string& name, int online = 1, int level = 50)
    {
        SGuildMemberInfo member;
        member.accountId = charId - 1000;
        member.charId = charId;
        member.name = name;
        member.onlineState = online;
        member.level = level;
        member.positionId = 1;
        g_GuildInfo.m_members.push_back(member);
        g_PlayerNameDictionary->AddName(std::uint32_t(charId), name);
        return member;
    }

    template <class Page> Page& OpenPage()
    {
        auto* page = dynamic_cast<Page*>(g_WindowMgr->MakeWindow(Page::kWindowId));
        EXPECT_NE(page, nullptr);
        return *page;
    }

    // The open guild page's id; 0 for none.
    static int OpenPageId()
    {
        auto* open = dynamic_cast<UIGuildWnd*>(g_WindowMgr->GetOpenGuildWnd());
        return open ? UIGuildWnd::kFirstPageId + open->GetPageIndex() : 0;
    }

    std::vector<std::string> ChatLines() const
    {
        std::vector<std::string> lines;
        for (const InfoWndRecorder::SMessage& sent : Recorders()[1]->messages) {
            if (sent.message == 37) {
                lines.push_back(sent.text);
            }
        }
        return lines;
    }

    std::vector<SSocialModeMsg> ModeMsgs(int message) const
    {
        std::vector<SSocialModeMsg> found;
        for (const SSocialModeMsg& sent : modeMessages) {
            if (sent.message == message) {
                found.push_back(sent);
            }
        }
        return found;
    }

    ManualClock clock;
    ScopedClock scopedClock;
};
