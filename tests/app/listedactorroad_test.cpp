// What the world's actor list answers through the program's own wiring, where the own character
// is not listed: status 1166 shows its effect on a listed actor and never on the own character;
// the guild emblem over an actor, made when the actor shows itself again on a map of emblems,
// follows a listed actor and stays parked over the own character.
#include "app/effectmgrsetup.h"
#include "app/windowmgrsetup.h"

#include "actor/gameactor.h"
#include "appbase/appstate.h"
#include "appbase/clientinfo.h"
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
#include "ui/controls/uiemblemwnd.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiwindow.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t kListedRoadOwnAid = 3100001;
constexpr std::uint32_t kListedRoadActorAid = 3100002;
constexpr int kListedRoadGuildId = 12;
constexpr int kListedRoadHiddenOption = 0x2;
constexpr std::int16_t kListedRoad1166 = 1166;
constexpr int kListedRoad1166Effect = 1599;
constexpr int kListedRoadScreenX = 300;
constexpr int kListedRoadScreenY = 200;

class CListedBystander final : public CGameActor {
public:
    CListedBystander()
    {
        m_gid = static_cast<std::int32_t>(kListedRoadActorAid);
        m_guildId = kListedRoadGuildId;
    }
    bool OnProcess() override { return true; }
};

// One packet as the server sends it, taken by the mode's packet pump.
void ListedRoadReceive(CGameMode& mode, const std::vector<std::uint8_t>& packet)
{
    ASSERT_TRUE(InstanceCQenConnection().InjectReceived(packet));
    mode.ProcessPackets();
}

// 0x0119: the actor's body state, health state and option words.
std::vector<std::uint8_t> ListedRoadStateWords(std::uint32_t aid, std::int16_t option)
{
    return ByteWriter().U16(0x0119).U32(aid).I16(0).I16(0).I16(option).U8(0).Data();
}

// 0x043F: a status starts on the actor, with its remaining time and three values.
std::vector<std::uint8_t> ListedRoadStatusStarts(std::uint32_t aid, std::int16_t status)
{
    return ByteWriter().U16(0x043F).I16(status).U32(aid).U8(1).U32(60000).I32(0).I32(0).I32(0).Data();
}

// Where the emblem window the actor keeps stands; none when it has none.
std::optional<std::pair<int, int>> ListedRoadEmblemPlace(const CGameActor& actor)
{
    const auto* window = dynamic_cast<const UIEmblemWnd*>(g_WindowMgr->FindWindowBySerial(actor.m_emblemWnd));
    return window ? std::optional(std::make_pair(window->GetX(), window->GetY())) : std::nullopt;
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
        m_savedService = m_info.serviceType;
        m_info.serviceType = 1; // a service whose maps show guild emblems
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
        m_info.serviceType = m_savedService;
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
    SClientInfo& m_info = const_cast<SClientInfo&>(GetClientInfo());
    int m_savedService = 0;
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

TEST_F(ListedActorRoad, TheEmblemFollowsAListedActorAndStaysParkedOverTheOwnCharacter)
{
    std::optional<std::pair<int, int>> ownPlace;
    std::optional<std::pair<int, int>> listedPlace;
    Run([&](CGameMode& mode, CWorld& world, CGameActor& player, CGameActor& listed) {
        world.m_mapFlagA = 1;
        player.SetGuildId(kListedRoadGuildId);
        for (const std::uint32_t aid : { kListedRoadOwnAid, kListedRoadActorAid }) {
            ListedRoadReceive(mode, ListedRoadStateWords(aid, kListedRoadHiddenOption));
            ListedRoadReceive(mode, ListedRoadStateWords(aid, 0));
        }
        // Both stand at one screen point; each window first stands elsewhere.
        for (CGameActor* actor : { &player, &listed }) {
            actor->m_screenX = kListedRoadScreenX;
            actor->m_screenY = kListedRoadScreenY;
            actor->m_screenScale = 1.0f;
            if (UIWindow* window = g_WindowMgr->FindWindowBySerial(actor->m_emblemWnd)) {
                window->Move(kListedRoadScreenX, kListedRoadScreenY);
            }
        }
        g_WindowMgr->ProcessWindows();
        ownPlace = ListedRoadEmblemPlace(player);
        listedPlace = ListedRoadEmblemPlace(listed);
    });
    ASSERT_TRUE(ownPlace && listedPlace) << "an emblem window was not made";
    EXPECT_EQ(*ownPlace, std::make_pair(UIEmblemWnd::kParked, UIEmblemWnd::kParked));
    // On the screen, above the actor's screen point and to its left.
    const auto [x, y] = *listedPlace;
    EXPECT_TRUE(x >= 0 && x < kListedRoadScreenX && y >= 0 && y < kListedRoadScreenY) << x << ", " << y;
}

} // namespace
