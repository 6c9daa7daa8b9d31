// What the world's actor list answers through the program's own wiring, where the own character
// is not listed: status 1166 shows its effect on a listed actor and never on the own character.
#include "app/effectmgrsetup.h"
#include "app/windowmgrsetup.h"

#include "actor/gameactor.h"
#include "appbase/appstate.h"
#include "appmode/modemgr.h"
#include "effect/effectmgr.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodewindows.h"
#include "mode/moderesources.h"
#include "net/qenconnection.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "support/bytewriter.h"
#include "support/manualclock.h"
#include "ui/manager/uiwindowmgr.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr std::uint32_t kListedRoadOwnAid = 3100001;
constexpr std::uint32_t kListedRoadActorAid = 3100002;
constexpr std::int16_t kListedRoad1166 = 1166;
constexpr int kListedRoad1166Effect = 1599;

class CListedBystander final : public CGameActor {
public:
    CListedBystander() { m_gid = static_cast<std::int32_t>(kListedRoadActorAid); }
    bool OnProcess() override { return true; }
};

// One packet as the server sends it, taken by the mode's packet pump.
void ListedRoadReceive(CGameMode& mode, const std::vector<std::uint8_t>& packet)
{
    ASSERT_TRUE(InstanceCQenConnection().InjectReceived(packet));
    mode.ProcessPackets();
}

// 0x043F: a status starts on the actor, with its remaining time and three values.
std::vector<std::uint8_t> ListedRoadStatusStarts(std::uint32_t aid, std::int16_t status)
{
    return ByteWriter().U16(0x043F).I16(status).U32(aid).U8(1).U32(60000).I32(0).I32(0).I32(0).Data();
}

// What a test does in the map, with the player and the listed bystander there.
using ListedRoadSteps = std::function<void(CGameMode& mode, CWorld& world, CGameActor& player, CGameActor& listed)>;
ListedRoadSteps g_listedRoadSteps;
bool g_listedRoadRan = false;

// The game mode as the manager runs it, over the program's window host: it runs the test's
// steps once the map is loaded, then asks to quit.
class CListedActorProbe final : public CGameMode {
public:
    using CGameMode::CGameMode;

    int OnRun() override
    {
        CWorld* world = World();
        auto* player = world ? dynamic_cast<CGameActor*>(world->Player()) : nullptr;
        auto* listed
            = world ? static_cast<CGameActor*>(world->AddActor(std::make_unique<CListedBystander>())) : nullptr;
        if (player && listed) {
            g_listedRoadRan = true;
            g_listedRoadSteps(*this, *world, *player, *listed);
        }
        g_app.quitRequested = true;
        return 0;
    }
};

std::unique_ptr<CGameModeWindows> g_listedActorHost;

std::unique_ptr<CMode> MakeListedActorProbe()
{
    return std::make_unique<CListedActorProbe>(*g_listedActorHost, g_modeMgr);
}

class ListedActorRoad : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateEffectMgr());
        ASSERT_TRUE(CreateWindowMgr());
        g_clientState.m_accountId = static_cast<int>(kListedRoadOwnAid);
        g_listedActorHost = std::make_unique<CGameModeWindows>(*g_WindowMgr, InstanceCQenConnection());
        g_listedRoadRan = false;
        g_modeMgr.SetFactory(CModeMgr::kGameMode, &MakeListedActorProbe);
    }
    void TearDown() override
    {
        g_listedRoadSteps = {};
        g_app = SAppState {};
        g_clientState.m_accountId = 0;
        DestroyWindowMgr();
        g_listedActorHost.reset();
        DestroyEffectMgr();
        InstanceCResMgr().UnloadAll();
    }

    // Runs the game mode on the map with the steps.
    void Run(ListedRoadSteps steps)
    {
        g_listedRoadSteps = std::move(steps);
        EXPECT_TRUE(g_modeMgr.Run(CModeMgr::kGameMode, "yuno.rsw"));
        ASSERT_TRUE(g_listedRoadRan);
    }

    const SSmallMapInstall m_install;
    ManualClock m_clock { 5000 };
    const ScopedClock m_scopedClock { m_clock };
};

TEST_F(ListedActorRoad, Status1166ShowsItsEffectOnAListedActorAndNeverOnTheOwnCharacter)
{
    bool ownHasEffect = true;
    bool listedHasEffect = false;
    Run([&](CGameMode& mode, CWorld&, CGameActor&, CGameActor&) {
        for (const std::uint32_t aid : { kListedRoadOwnAid, kListedRoadActorAid }) {
            ListedRoadReceive(mode, ListedRoadStatusStarts(aid, kListedRoad1166));
        }
        ownHasEffect = g_EffectMgr->HasEffect(std::int32_t(kListedRoadOwnAid), kListedRoad1166Effect);
        listedHasEffect = g_EffectMgr->HasEffect(std::int32_t(kListedRoadActorAid), kListedRoad1166Effect);
    });
    EXPECT_FALSE(ownHasEffect);
    EXPECT_TRUE(listedHasEffect);
}

} // namespace
