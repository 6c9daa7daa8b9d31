// The program's primitive environment over the own statuses, the cool-time gauges, the blind
// flag, the effects' sounds, the camera shake and the effects launched on the player.
#include "facingfixture.h"

#include "actor/actoreffecthooks.h"
#include "actor/npc.h"
#include "actor/player.h"
#include "appmode/modemsg.h"
#include "world/world.h"
#include "world/worldobjectfactory.h"

#include "appbase/soundmgr.h"
#include "effect/primitives/primenvadapter.h"
#include "effect/support/scopedprimenvadapter.h"
#include "effect/support/waverecorder.h"
#include "gamedata/replayflag.h"
#include "net/replaymgr.h"
#include "state/clientstate.h"
#include "state/ownstatuslist.h"
#include "support/manualclock.h"
#include "world/cooltimermgr.h"
#include "world/playerblindflag.h"

#include <utility>

class PrimEnvAdapter : public PrimFixture {
protected:
    void SetUp() override
    {
        PrimFixture::SetUp();
        ASSERT_TRUE(CCooltimerMgr::CreateInstance());
        g_ownStatusList.Clear();
        g_ownStatusList.Add(40, 0, 20000, 10500, 1000);
        g_ownStatusList.Add(41, 0, 0, SOwnStatusEntry::kLastingMs, 1000);
    }

    void TearDown() override
    {
        g_ownStatusList.Clear();
        CCooltimerMgr::DestroyInstance();
        PlayerBlindFlag = 0;
        PrimFixture::TearDown();
    }

    ManualClock m_clock { 1999 };
    ScopedClock m_clockScope { m_clock };
    CPrimEnvAdapter m_adapter;
};

TEST_F(PrimEnvAdapter, OwnStatusesOnTheGaugeClock)
{
    const auto timed = m_adapter.OwnStatus(40);
    ASSERT_TRUE(timed.has_value());
    EXPECT_FALSE(timed->lasting);
    EXPECT_EQ(timed->remainingMs, 9501u);
    EXPECT_EQ(timed->nowMs, 1999u);
    const auto lasting = m_adapter.OwnStatus(41);
    ASSERT_TRUE(lasting.has_value());
    EXPECT_TRUE(lasting->lasting);
    EXPECT_FALSE(m_adapter.OwnStatus(42).has_value());

    // During replay playback the replay clock (0 here) is "now".
    ASSERT_TRUE(CReplayMgr::CreateInstance());
    g_ReplayPlaying = true;
    const auto replayed = m_adapter.OwnStatus(40);
    g_ReplayPlaying = false;
    CReplayMgr::DestroyInstance();
    ASSERT_TRUE(replayed.has_value());
    EXPECT_EQ(replayed->nowMs, 0u);

    SetActorHost(nullptr); // no game mode: no statuses
    EXPECT_FALSE(m_adapter.OwnStatus(40).has_value());
    SetActorHost(&m_host);
}

TEST_F(PrimEnvAdapter, GaugesArePlacedFlushedOrDiscarded)
{
    g_CooltimerMgr->AddCooltimer(40, 10000, 1000, 0);
    m_adapter.PlaceStatusGauge(42, 20, 30); // no gauge: nothing
    EXPECT_TRUE(g_CooltimerMgr->WorldList().empty());
    m_adapter.PlaceStatusGauge(40, 20, 30);
    const CCooltimer& gauge = *g_CooltimerMgr->FindCooltimer(40);
    EXPECT_EQ(gauge.placeX, 20);
    EXPECT_EQ(gauge.placeY, 30);
    ASSERT_EQ(g_CooltimerMgr->WorldList().size(), 1u);
    // The gauge covers the 16-pixel box from the icon's corner: laid out around (0, 0) with
    // half sizes 16, then moved to the place.
    float left = 1e9f, right = -1e9f;
    for (const auto& vertex : g_CooltimerMgr->WorldList()[0]) {
        left = std::min(left, vertex.x);
        right = std::max(right, vertex.x);
    }
    EXPECT_EQ(left, 4.0f);
    EXPECT_EQ(right, 36.0f);

    m_adapter.FlushStatusGauges(true);
    EXPECT_TRUE(g_CooltimerMgr->WorldList().empty());
    EXPECT_EQ(QueuedTriangles(), 0u);

    m_adapter.PlaceStatusGauge(40, 20, 30);
    m_adapter.FlushStatusGauges(false);
    EXPECT_TRUE(g_CooltimerMgr->WorldList().empty());
    EXPECT_EQ(QueuedTriangles(), 1u);

    EXPECT_FALSE(m_adapter.IsPlayerBlind());
    PlayerBlindFlag = 1;
    EXPECT_TRUE(m_adapter.IsPlayerBlind());
}

TEST_F(PrimEnvAdapter, WavesGoToTheEffectsSoundOnlyInAGameMode)
{
    WaveRecorder recorder;
    SWaveRequest request;
    request.waveName = "effect\\EF_Coin1.wav";
    request.x = 3;
    m_adapter.PlayWave(request);
    ASSERT_EQ(recorder.waves.size(), 1u);
    EXPECT_EQ(recorder.waves[0].name, "effect\\EF_Coin1.wav");
    EXPECT_EQ(recorder.waves[0].x, 3.0f);
    SetActorHost(nullptr);
    m_adapter.PlayWave(request);
    SetActorHost(&m_host);
    EXPECT_EQ(recorder.waves.size(), 1u);
}

TEST_F(PrimEnvAdapter, ShakesAndPlayerLaunchesNeedAGameModeAndAPlayer)
{
    m_adapter.ShakeCamera();
    ASSERT_EQ(m_host.sent.size(), 1u);
    EXPECT_EQ(m_host.sent[0].message, GMSG_VIEW_SHAKE);
    SetActorHost(nullptr); // no game mode: dropped
    m_adapter.ShakeCamera();
    EXPECT_EQ(m_adapter.LaunchEffectOnPlayer(416), nullptr);
    SetActorHost(&m_host);
    EXPECT_EQ(m_host.sent.size(), 1u);

    CWorld world;
    m_host.world = &world;
    EXPECT_EQ(m_adapter.LaunchEffectOnPlayer(416), nullptr); // no player
    SetWorldObjectFactory({ [] { return std::make_unique<CPlayer>(); }, {}, {} });
    world.CreatePlayer();
    EXPECT_EQ(m_adapter.LaunchEffectOnPlayer(416), nullptr); // no scripted effects are made yet
    SActorEffectHooks hooks;
    hooks.createScripted = [](int) { return std::make_unique<StartRecordingEffect>(); };
    SetActorEffectHooks(std::move(hooks));
    CQenEffectBase* effect = m_adapter.LaunchEffectOnPlayer(416);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetEffectId(), 416);
    EXPECT_EQ(effect->OwnerId(), world.Player()->ObjectId());
    SetActorEffectHooks({});
    world.ClearObjects();
    SetWorldObjectFactory({});
    m_host.world = nullptr;
}

// A warp portal's visible byte is cleared at its appearance because it has no sprite; its effect
// is all a player sees of it, so that byte must not hide the effect's primitives. An ordinary
// actor's cleared byte still does, and so does a hidden portal.
TEST_F(PrimEnvAdapter, ThePrimitivesOfAnActorWithoutASpriteAreDrawn)
{
    CWorld world;
    m_host.world = &world;
    const auto add = [&world](int gid, int job) {
        auto* npc = static_cast<CNpc*>(world.AddActor(std::make_unique<CNpc>()));
        npc->m_gid = gid;
        npc->m_job = job;
        npc->m_visible = 0;
        return npc;
    };
    CNpc* portal = add(70, CNpc::kAreaJob);
    CNpc* source = add(71, CNpc::kPeriodicEffectJob);
    CNpc* hiddenNpc = add(72, 46);
    CNpc* hiddenPortal = add(73, CNpc::kAreaJob);
    hiddenPortal->m_bodyVisible = 0;
    const int effectOption = g_clientState.m_isEffectOn;
    g_clientState.m_isEffectOn = 1;
    {
        ScopedPrimEnvAdapter installed;
        for (const auto& [owner, drawn] : { std::pair<CNpc*, bool> { portal, true }, { source, true },
                 { hiddenNpc, false }, { hiddenPortal, false } }) {
            FakeMaster master;
            master.owner = owner;
            CEffectPrim prim;
            prim.Init(&master, 65, 0, 0, 0);
            EXPECT_EQ(prim.ShouldDraw(), drawn) << "job " << owner->m_job;
        }
    }
    g_clientState.m_isEffectOn = effectOption;
    world.ClearObjects();
    m_host.world = nullptr;
}
