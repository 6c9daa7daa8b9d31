/*
 * Feeds raw effect packets to a game mode and checks what reaches the actors, the effect hooks and
 * the client's global state. Deliver hands over a little-endian packet built with ByteWriter;
 * recording actors then write launches and messages to actorLog, while replaced hooks stand in for
 * the effect registry. Much of the checking turns on which of the two paths is taken: an effect
 * the hooks supply is updated or removed there, otherwise the actor launches or stops it itself.
 * Expected logs are compared whole, so an extra or reordered call fails as well as a missing one.
 * Tests clear the log between steps and set hooks before the packet that needs them.
 */
#include "actorworldpacketfixture.h"
#include "effect/effect.h"
#include "mode/game/emittersettings.h"
#include "mode/game/gamemodehooks.h"
#include "support/bytewriter.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

class ActorEffectNoticeTest : public ActorWorldPacketFixture {
protected:
    // The base fixture has to run first, because the actors array is read here to pick the
    // stranger.
    void SetUp() override
    {
        ActorWorldPacketFixture::SetUp();
        g_clientState.m_isEffectOn = 1;
        stranger = actors[2];
    }
    // The effect switches are globals that outlive the fixture, so they go back to 0 before the
    // base class takes the rest down.
    void TearDown() override
    {
        g_clientState.m_isEffectOn = 0;
        g_clientState.m_mapSession.alternateEffect = 0;
        ActorWorldPacketFixture::TearDown();
    }
    // Starts from a copy of the current hooks, so those not replaced here keep working. The
    // lambdas capture this and write into the fixture's members, so they must not be called once
    // the test object is gone.
    void SetHooks(bool findsEffects)
    {
        SGameModeHooks hooks = GameModeHooks();
        hooks.removeRegistryEffect = [this](std::uint32_t owner, int effectId) {
            removed.emplace_back(owner, effectId);
        };
        if (findsEffects) {
            // Finds every effect, also one already queued for deletion.
            hooks.findEffect = [this](std::uint32_t, int) -> CEffect* { return &queued; };
        }
        SetGameModeHooks(std::move(hooks));
    }
    // Returned for every lookup whatever owner or id is asked for, which makes the registry look
    // as if removal had no effect.
    CEffect queued { 0 };
    std::vector<std::pair<std::uint32_t, int>> removed;
    CRecordingGameActor* stranger = nullptr;
};

TEST_F(ActorEffectNoticeTest, RemoveEffectEndsScriptedAndRegistryEffectsWithinBounds)
{
    SetHooks(true);
    player->stopRemoves = false;
    // Effect 500 runs twice on the player, and the log must then hold two stop messages, one for
    // each run.
    player->Run(500);
    player->Run(500);
    Deliver(ByteWriter().U16(0x0B0D).U32(kActorWorldOwnId).U32(500).Data());
    EXPECT_EQ(actorLog, (ActorCallLog { "msg 109 500 0 0 0", "msg 109 500 0 0 0" }));
    // The lookup hook still finds an effect after each removal, so a loop that waits for "not
    // found" would not end. The test therefore asks for at least one removal and at most 64.
    EXPECT_FALSE(removed.empty());
    EXPECT_LE(removed.size(), 64u);

    // An unknown actor's registry effects go too; a server id past the known range is no crash.
    removed.clear();
    // The id 0xFFFFFFFF reaches the hook as the signed value -1, and owner 77 matches no actor of
    // the fixture, so this covers both the missing actor and an id that cannot index a table.
    Deliver(ByteWriter().U16(0x0B0D).U32(77).U32(0xFFFFFFFF).Data());
    ASSERT_FALSE(removed.empty());
    EXPECT_EQ(removed[0], std::make_pair(77u, -1));
}

TEST_F(ActorEffectNoticeTest, ColouredValuesFollowTheirTableAndOwnPointsSaturate)
{
    // Colours are alpha, red, green, blue from the top byte down. The log prints them as unsigned
    // decimals: 0xFF00FF00 for effect 331 becomes 4278255360.
    const std::pair<std::uint32_t, std::uint32_t> colours[] = { { 331, 0xFF00FF00 }, { 332, 0xFF0000FF },
        { 657, 0xFF00FF00 }, { 658, 0xFF0000FF }, { 659, 0xFFFF0000 }, { 660, 0xFFFF00FF }, { 661, 0xFF000000 },
        { 662, 0xFFFFFFFF }, { 663, 0xFFFFFF00 }, { 664, 0xFFFF55B1 } };
    for (const auto& [effectId, colour] : colours) {
        // Each round starts with an empty log, so the comparison proves one number message
        // followed by one launch. The value -7 shows that the sign is kept.
        actorLog.clear();
        Deliver(ByteWriter().U16(0x0284).U32(kActorWorldStrangerId).U32(effectId).I32(-7).Data());
        EXPECT_EQ(actorLog,
            (ActorCallLog { "msg 88 -7 " + std::to_string(colour) + " 114 0", "launch " + std::to_string(effectId) }))
            << effectId;
    }
    actorLog.clear();
    // Effect 700 has no colour in the table, so it is launched without a number message.
    Deliver(ByteWriter().U16(0x0284).U32(kActorWorldStrangerId).U32(700).I32(5).Data());
    EXPECT_EQ(actorLog, (ActorCallLog { "launch 700" }));

    // Value 0 leaves the own hit points, but the number and the effect still show.
    g_clientState.m_own.m_hp = 10;
    actorLog.clear();
    Deliver(ByteWriter().U16(0x0284).U32(kActorWorldOwnId).U32(331).I32(0).Data());
    EXPECT_EQ(g_clientState.m_own.m_hp, 10);
    EXPECT_EQ(actorLog, (ActorCallLog { "msg 88 0 4278255360 114 0", "launch 331" }));
    // Adding 1 to INT_MAX would overflow a signed int, which is undefined in C++; the points must
    // stay at the maximum instead.
    g_clientState.m_own.m_sp = INT_MAX;
    Deliver(ByteWriter().U16(0x0284).U32(kActorWorldOwnId).U32(332).I32(1).Data());
    EXPECT_EQ(g_clientState.m_own.m_sp, INT_MAX);
    // Effect 331 adds to the hit points and 332 above to the other points: 10 + 5 gives 15.
    Deliver(ByteWriter().U16(0x0284).U32(kActorWorldOwnId).U32(331).I32(5).Data());
    EXPECT_EQ(g_clientState.m_own.m_hp, 15);
}

TEST_F(ActorEffectNoticeTest, EffectsByIdAndKind)
{
    // The same packet is sent with the switch on and then off: effect 92 is launched as 1163 first
    // and as 92 afterwards.
    g_clientState.m_mapSession.alternateEffect = 1;
    Deliver(ByteWriter().U16(0x01F3).U32(kActorWorldStrangerId).U32(92).Data());
    g_clientState.m_mapSession.alternateEffect = 0;
    Deliver(ByteWriter().U16(0x01F3).U32(kActorWorldStrangerId).U32(92).Data());
    // With job 6010, effect 568 also raises the level by one, here from 4 to 5, and refreshes the
    // job state at the end.
    stranger->m_job = 6010;
    stranger->m_level = 4;
    Deliver(ByteWriter().U16(0x01F3).U32(kActorWorldStrangerId).U32(568).Data());
    EXPECT_EQ(stranger->m_level, 5);
    // The aura's effects end between the level and the job state.
    ASSERT_GE(actorLog.size(), 4u);
    // Just the first three entries and the last are fixed, since the entries between them belong
    // to the aura. The size check above keeps these iterators inside the log.
    EXPECT_EQ(ActorCallLog(actorLog.begin(), actorLog.begin() + 3),
        (ActorCallLog { "launch 1163", "launch 92", "launch 568" }));
    EXPECT_EQ(actorLog.back(), "update job state");

    // Kinds: the own character is not in the actor list; kind 4 only sets the flag.
    actorLog.clear();
    // Four packets leave a single launch: the first two give none for the reasons above, and kinds
    // 9 and 10 together give one 582.
    Deliver(ByteWriter().U16(0x019B).U32(kActorWorldOwnId).U32(0).Data());
    Deliver(ByteWriter().U16(0x019B).U32(kActorWorldStrangerId).U32(4).Data());
    Deliver(ByteWriter().U16(0x019B).U32(kActorWorldStrangerId).U32(9).Data());
    Deliver(ByteWriter().U16(0x019B).U32(kActorWorldStrangerId).U32(10).Data());
    EXPECT_EQ(actorLog, (ActorCallLog { "launch 582" }));
    EXPECT_EQ(mode->effectKind4Seen, 1);
}

TEST_F(ActorEffectNoticeTest, SmokeUnderEffect1021IsAnOwnerlessEmitterMadeFirst)
{
    CEffect smoke { 974 };
    std::vector<std::string> calls;
    SEmitterSettings settings;
    SGameModeHooks hooks = GameModeHooks();
    // Only 974 gets an effect object. The null result for 1021 makes the mode fall back to
    // launching it on the actor, as the actorLog check shows.
    hooks.createEffect = [&](std::uint32_t owner, int effectId, const std::array<float, 3>& at,
                             std::int32_t target, std::int32_t) -> CEffect* {
        calls.push_back("create " + std::to_string(owner) + " " + std::to_string(effectId) + " "
            + std::to_string(at[0]) + " " + std::to_string(target));
        return effectId == 974 ? &smoke : nullptr;
    };
    hooks.setSmokeEmitter = [&](CEffect& effect, const SEmitterSettings& given) {
        // The settings must go to the very object the create hook returned, not to a copy or to
        // another effect.
        EXPECT_EQ(&effect, &smoke);
        settings = given;
        calls.push_back("emitter");
    };
    SetGameModeHooks(std::move(hooks));
    stranger->m_pos = { 7.0f, 0.0f, 0.0f };
    Deliver(ByteWriter().U16(0x01F3).U32(kActorWorldStrangerId).U32(1021).Data());

    // The order matters: the smoke is created with owner 0 at the stranger's position and given
    // its settings before 1021 is requested for the stranger.
    EXPECT_EQ(calls,
        (std::vector<std::string> { "create 0 974 7.000000 -1", "emitter", "create 2000004 1021 7.000000 -1" }));
    EXPECT_EQ(actorLog, (ActorCallLog { "launch 1021" })) << "no registry effect 1021: launched";
    using Axis = std::array<float, 3>;
    // These floats can all be held exactly in binary, so plain equality works without a tolerance.
    EXPECT_EQ(settings.velocityMin, (Axis { -2.0f, 2.0f, -2.0f }));
    EXPECT_EQ(settings.velocityMax, (Axis { 0.0f, -1.0f, 0.0f }));
    EXPECT_EQ(settings.acceleration, (Axis { 0.0f, -7.5f, 0.0f }));
    EXPECT_EQ(settings.spread, (Axis { -1.0f, 2.0f, -1.0f }));
    EXPECT_EQ(settings.color, (std::array<int, 4> { 255, 255, 100, 100 }));
    EXPECT_EQ((std::array<float, 6> { settings.rateMin, settings.rateMax, settings.sizeMin, settings.sizeMax,
                  settings.lifeMin, settings.lifeMax }),
        (std::array<float, 6> { 20.0f, 100.0f, 30.0f, 30.0f, 5.0f, 10.0f }));
    EXPECT_EQ(settings.srcBlend, 5);
    EXPECT_EQ(settings.destBlend, 2);
    EXPECT_EQ(settings.speed, 3.0f);
    EXPECT_EQ(settings.particleCount, 30);
    EXPECT_STREQ(settings.textureName, "smoke2.bmp");
    EXPECT_EQ(settings.lifeLimitSteps, 1250) << "the smoke ends by its step limit";
}

TEST_F(ActorEffectNoticeTest, KindSpheresReachTheOwnCharacterAndOthers)
{
    // The fields after the actor id are the sphere kind and then the count.
    Deliver(ByteWriter().U16(0x08CF).U32(kActorWorldOwnId).I16(3).I16(4).Data());
    EXPECT_EQ(player->m_sphereKind, 3);
    EXPECT_EQ(player->m_sphereCount, 4);
    // Four effects are stopped in this fixed order before the new spheres count, whichever kind is
    // asked for. The log holds no launch, as kind and count are just stored on the actor.
    const ActorCallLog stops { "msg 109 737 0 0 0", "msg 109 738 0 0 0", "msg 109 735 0 0 0", "msg 109 736 0 0 0" };
    EXPECT_EQ(actorLog, stops);

    // A hidden actor only loses its spheres; an unknown one is no matter.
    actorLog.clear();
    stranger->m_option = 2;
    Deliver(ByteWriter().U16(0x08CF).U32(kActorWorldStrangerId).I16(1).I16(2).Data());
    Deliver(ByteWriter().U16(0x08CF).U32(77).I16(1).I16(2).Data());
    // Two packets give one set of stops, so the unknown id 77 added nothing.
    EXPECT_EQ(actorLog, stops);
    EXPECT_EQ(stranger->m_sphereCount, 0);
}

TEST_F(ActorEffectNoticeTest, SpheresFollowModeJobHidingAndTheEffectOption)
{
    // Sends the sphere packet whose last field selects how a running sphere is treated.
    const auto spheres228 = [this](std::int16_t count, std::uint16_t sphereMode) {
        Deliver(ByteWriter().U16(0x0440).U32(kActorWorldStrangerId).I16(count).U16(sphereMode).Data());
    };
    // Of the four counts, 3 and 5 reach a sphere. Mode 1 does not start a second one for count 4,
    // mode 0 replaces the running one with count 5, and mode 2 does not start one for count 6.
    spheres228(3, 1);
    spheres228(4, 1);
    spheres228(5, 0);
    spheres228(6, 2);
    // The count reaches the sphere as the first value of its start record, with no actor ids.
    EXPECT_EQ(actorLog, (ActorCallLog { "launch 228", "effect 228 msg 14 3 0 0 ids 0 0 0 0", "msg 109 228 0 0 0",
                            "launch 228", "effect 228 msg 14 5 0 0 ids 0 0 0 0" }));
    EXPECT_EQ(stranger->CountRunning(228), 1);
    stranger->m_option = 2;
    actorLog.clear();
    spheres228(6, 2);
    EXPECT_EQ(actorLog, (ActorCallLog { "msg 109 228 0 0 0" }));

    // The older packet picks the job's sphere and only ends it on a hidden actor.
    stranger->m_option = 0;
    stranger->m_job = 4215;
    actorLog.clear();
    // Job 4215 maps to effect 629. The repeated packet leaves the running sphere alone, so the log
    // shows one launch, and the third packet ends it because option 4 hides the actor.
    Deliver(ByteWriter().U16(0x01E1).U32(kActorWorldStrangerId).I16(2).Data());
    Deliver(ByteWriter().U16(0x01E1).U32(kActorWorldStrangerId).I16(2).Data());
    stranger->m_option = 4;
    Deliver(ByteWriter().U16(0x01E1).U32(kActorWorldStrangerId).I16(2).Data());
    EXPECT_EQ(actorLog, (ActorCallLog { "launch 629", "effect 629 msg 14 2 0 0 ids 0 0 0 0", "msg 109 629 0 0 0" }));

    // With the effect option off only the newer packet works.
    g_clientState.m_isEffectOn = 0;
    stranger->m_option = 0;
    stranger->m_job = 0;
    actorLog.clear();
    // Three packets must stay silent while the option is off. 0x01D0 still works: job 0 maps to
    // effect 228, which is stopped before it is launched again with count 2.
    spheres228(1, 0);
    Deliver(ByteWriter().U16(0x01E1).U32(kActorWorldStrangerId).I16(2).Data());
    Deliver(ByteWriter().U16(0x01EA).U32(kActorWorldStrangerId).Data());
    EXPECT_TRUE(actorLog.empty());
    Deliver(ByteWriter().U16(0x01D0).U32(kActorWorldStrangerId).I16(2).Data());
    EXPECT_EQ(actorLog, (ActorCallLog { "msg 109 228 0 0 0", "launch 228", "effect 228 msg 14 2 0 0 ids 0 0 0 0" }));
}

TEST_F(ActorEffectNoticeTest, NewerSpheresOfARegistryEffectUpdateItInPlace)
{
    CEffect sphere { 1225 };
    std::vector<std::int16_t> counts;
    int created = 0;
    SGameModeHooks hooks = GameModeHooks();
    // Finds the sphere only after it has been created, so the first packet takes the create path
    // and the second the update path.
    hooks.findEffect = [&](std::uint32_t owner, int effectId) -> CEffect* {
        return owner == kActorWorldStrangerId && effectId == 1225 && created > 0 ? &sphere : nullptr;
    };
    hooks.createEffect = [&](std::uint32_t, int, const std::array<float, 3>&, std::int32_t, std::int32_t) -> CEffect* {
        ++created;
        return &sphere;
    };
    hooks.setEffectCount = [&](CEffect&, std::int16_t count) { counts.push_back(count); };
    SetGameModeHooks(std::move(hooks));
    stranger->m_job = 4240;
    Deliver(ByteWriter().U16(0x01D0).U32(kActorWorldStrangerId).I16(3).Data());
    Deliver(ByteWriter().U16(0x01D0).U32(kActorWorldStrangerId).I16(5).Data());
    // One creation with counts 3 and 5 proves that the second packet changed the existing effect
    // rather than making another.
    EXPECT_EQ(created, 1);
    EXPECT_EQ(counts, (std::vector<std::int16_t> { 3, 5 }));
    EXPECT_TRUE(actorLog.empty()) << "no scripted effect is ended";
}

TEST_F(ActorEffectNoticeTest, TextsBondsAndSingleMessages)
{
    // The header takes 8 bytes, so 292 bytes of text follow with no terminator. The reader must
    // stop at the packet's end and keeps 255 characters.
    std::vector<std::uint8_t> packet = ByteWriter().U16(0x08B3).U16(300).U32(kActorWorldStrangerId).Data();
    packet.resize(300, 'x');
    Deliver(packet);
    // A packet of just the 8 header bytes has no text and must add no entry, which the size of 1
    // confirms.
    Deliver(ByteWriter().U16(0x08B3).U16(8).U32(kActorWorldStrangerId).Data());
    ASSERT_EQ(stranger->texts.size(), 1u);
    EXPECT_EQ(stranger->texts[0], std::string(255, 'x'));

    // The bond locks the first actor's tint and holds the second's motion. The masks below leave
    // out the top byte, so just the colour part is compared.
    Deliver(ByteWriter().U16(0x01D1).U32(kActorWorldStrangerId).U32(kActorWorldMemberId).U32(1).Data());
    EXPECT_EQ(stranger->m_tintLocked, 1);
    EXPECT_EQ(actors[0]->m_motionHeld, 1);
    EXPECT_EQ(stranger->m_tint & 0xFFFFFFu, 0x404040u);
    // Actor 99 does not exist. The first actor is still released, while the member held by the
    // earlier packet stays held.
    Deliver(ByteWriter().U16(0x01D1).U32(kActorWorldStrangerId).U32(99).U32(0).Data());
    EXPECT_EQ(stranger->m_tintLocked, 0);
    EXPECT_EQ(stranger->m_tint & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(actors[0]->m_motionHeld, 1) << "a bond that is not found is left";

    actorLog.clear();
    Deliver(ByteWriter().U16(0x08D2).U32(kActorWorldOwnId).I16(-1).I16(2).Data());
    // The two raw bytes are the whole packet: id 0x0AB8 in little-endian order, with no body.
    Deliver({ 0xB8, 0x0A });
    EXPECT_EQ(actorLog, (ActorCallLog { "msg 144 -1 2 0 0", "msg 149 0 0 0 0" }));
}

} // namespace
