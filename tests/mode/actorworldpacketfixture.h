#pragma once

#include "gamemodepacketfixture.h"
#include "mode/game/gamemodehooks.h"
#include "recordinggameactor.h"
#include "state/ownstatuslist.h"
#include "world/cooltimermgr.h"
#include "world/world.h"
#include "world/worldobjectfactory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

constexpr std::uint32_t kActorWorldOwnId = 2000001;
constexpr std::uint32_t kActorWorldMemberId = 2000002;
constexpr std::uint32_t kActorWorldOfflineId = 2000003;
constexpr std::uint32_t kActorWorldStrangerId = 2000004;

// The packet fixture with a world: the own player and three actors (an online party member
// "Ann", an offline one "Bo" and a stranger), all recording into one log; the actor step hooks
// bound to them, the status-icon rebuilds counted, the cool-timer manager, an empty own-status
// list and shortcut cool-down list.
class ActorWorldPacketFixture : public GameModePacketFixture {
protected:
    void SetUp() override
    {
        GameModePacketFixture::SetUp();
        ASSERT_TRUE(CCooltimerMgr::CreateInstance());
        g_clientState.m_accountId = static_cast<int>(kActorWorldOwnId);
        g_ownStatusList = COwnStatusList {};
        g_clientState.m_shortcutCooldowns.clear();
        SetWorldObjectFactory(
            { [this] { return std::make_unique<CRecordingGameActor>(actorLog, kActorWorldOwnId); }, {}, {} });
        auto world = std::make_unique<CWorld>();
        world->CreatePlayer();
        player = static_cast<CRecordingGameActor*>(world->Player());
        for (const std::uint32_t id : { kActorWorldMemberId, kActorWorldOfflineId, kActorWorldStrangerId }) {
            actors.push_back(static_cast<CRecordingGameActor*>(
                world->AddActor(std::make_unique<CRecordingGameActor>(actorLog, id))));
        }
        mode->SetWorld(std::move(world));
        AddMember(kActorWorldMemberId, "Ann", 0);
        AddMember(kActorWorldOfflineId, "Bo", 1);
        SGameModeHooks hooks;
        hooks.rebuildOwnStatusIcons = [this](CGameMode&) { ++iconRebuilds; };
        SetGameModeHooks(std::move(hooks));
    }
    void TearDown() override
    {
        SetGameModeHooks({});
        mode.reset();
        SetWorldObjectFactory({});
        g_clientState.m_partyList.clear();
        g_clientState.m_shortcutCooldowns.clear();
        g_clientState.m_accountId = 0;
        g_ownStatusList = COwnStatusList {};
        CCooltimerMgr::DestroyInstance();
        GameModePacketFixture::TearDown();
    }
    void AddMember(std::uint32_t id, const char* name, int offline)
    {
        SMemberInfo member;
        member.m_aid = static_cast<int>(id);
        member.m_name = name;
        member.m_isOffline = offline;
        g_clientState.AddPartyMember(member);
    }
    // The chat lines of the host's log.
    std::vector<std::string> Chat() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : host.log) {
            if (line.rfind("chat ", 0) == 0) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    ActorCallLog actorLog;
    ScopedRecordingActorSteps steps { actorLog };
    CRecordingGameActor* player = nullptr;
    // The member, the offline member and the stranger.
    std::vector<CRecordingGameActor*> actors;
    int iconRebuilds = 0;
};
