/*
 * Exercises the link between an actor and its scripted effects: launching, the messages that stop,
 * forward, query, hold or detach them, and what remains when either side is deleted. The two sides
 * know each other by object id, looked up in the world, so a deleted object is simply not found.
 * The fixture's made list records raw pointers to the fakes in creation order, and these may be
 * used only while the world still holds the object. The last tests replace the hooks to follow
 * tetra balls and spheres, and count the messages of an aura's removal.
 */
#include "actordoubles.h"

#include "actor/actormsg.h"

#include <cmath>
#include <cstddef>

namespace {

class EffectMsgTest : public ActorWorldFixture { };

TEST_F(EffectMsgTest, LaunchRefusalsHistoryAndList)
{
    auto* actor = AddActor();
    EXPECT_EQ(actor->LaunchEffect(-1), nullptr);
    EXPECT_EQ(actor->LaunchEffect(60001), nullptr);
    EXPECT_NE(actor->LaunchEffect(127), nullptr);
    EXPECT_EQ(actor->m_loopEffect127, 1);
    EXPECT_EQ(actor->LaunchEffect(166), nullptr); // gate closed: nothing made
    EXPECT_EQ(made.size(), 1u);
    EXPECT_EQ(LaunchHistoryEntry(0), 166); // the failed launch is still recorded first
    EXPECT_EQ(LaunchHistoryEntry(1), 127);
    // With the gate open the same id succeeds. A launch has to make three links: the world finds
    // the effect, the actor lists its id, and the effect names the actor as owner.
    actor->m_effectGate = 1;
    CQenEffectBase* effect = actor->LaunchEffect(166);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(m_world->FindObject(effect->ObjectId()), effect);
    EXPECT_EQ(actor->m_effects.back(), effect->ObjectId());
    EXPECT_EQ(effect->OwnerId(), actor->ObjectId());

    SetActorEffectHooks({});
    EXPECT_EQ(actor->LaunchEffect(5), nullptr); // no scripted effects exist
}

// A server that sets status after status must not grow the scripted effects without end.
TEST_F(EffectMsgTest, LaunchesAreRefusedWhileTheMostEffectsAreAlive)
{
    auto* actor = AddActor();
    std::size_t launched = 0;
    // The bound allows one launch more than the limit, so a missing refusal ends in a failed check
    // and not in an endless loop.
    while (launched <= CQenEffectBase::kMaxLive && actor->LaunchEffect(1)) {
        ++launched;
    }
    EXPECT_EQ(CQenEffectBase::LiveCount(), CQenEffectBase::kMaxLive);
    // A refused launch must not have created an effect, so both lists match the successful
    // launches.
    EXPECT_EQ(made.size(), launched);
    EXPECT_EQ(actor->m_effects.size(), launched);

    // Deleting one effect lowers the live count and makes room for exactly one launch.
    m_world->RemoveObject(made.back());
    CQenEffectBase* effect = actor->LaunchEffect(2);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetEffectId(), 2);
}

TEST_F(EffectMsgTest, OffsetTurnsByTheAngle)
{
    auto* actor = AddActor();
    struct SCase {
        float angle;
        float x, z;
    };
    // The offset (10, 3, 0) turns about the vertical axis: x becomes 10 * cos and z becomes 10 *
    // sin, while y stays 3. 450 degrees equals 90, and a NaN angle leaves the offset unturned.
    const SCase cases[] = { { 0, 10, 0 }, { 90, 0, 10 }, { 180, -10, 0 }, { 450, 0, 10 }, { NAN, 10, 0 } };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.angle);
        CQenEffectBase* effect = actor->LaunchEffect(1, 10, 3, 0, c.angle);
        ASSERT_NE(effect, nullptr);
        EXPECT_NEAR(effect->Offset()[0], c.x, 1e-3);
        EXPECT_FLOAT_EQ(effect->Offset()[1], 3);
        EXPECT_NEAR(effect->Offset()[2], c.z, 1e-3);
    }
}

TEST_F(EffectMsgTest, StopEndsOneOfTwoAndForwardSurvivesAnEndingEffect)
{
    auto* actor = AddActor();
    actor->LaunchEffect(50);
    actor->LaunchEffect(50);
    actor->LaunchEffect(60);
    // Only the oldest effect with id 50 is released. It is told to detach and loses its owner but
    // still exists, so made[0] can be read below.
    actor->SendMsg(nullptr, AMSG_EFFECT_STOP, 50, 0, 0, 0);
    EXPECT_EQ(actor->m_effects.size(), 2u);
    EXPECT_TRUE(actor->HasEffect(50));
    EXPECT_EQ(made[0]->got.back().message, AMSG_EFFECTS_DETACH_ALL);
    EXPECT_EQ(made[0]->OwnerId(), 0u);

    // The effect removes itself from the actor's list in the middle of the forward, so the handler
    // must not rely on that list staying unchanged.
    made[1]->endOnForward = true; // deleted while the forward runs
    FakeQenEffect* other = made[2];
    actor->SendMsg(nullptr, AMSG_EFFECT_FORWARD, 50, 9, 0, 0);
    ASSERT_EQ(actor->m_effects.size(), 1u); // the ended effect told its owner
    EXPECT_TRUE(other->got.empty());

    // The query carries the address of the id and answers by overwriting it: 60 becomes -1 because
    // the actor still has that effect.
    std::int32_t query = 60;
    actor->SendMsg(nullptr, AMSG_EFFECT_QUERY, reinterpret_cast<std::intptr_t>(&query), 0, 0, 0);
    EXPECT_EQ(query, -1);
    actor->SendMsg(nullptr, AMSG_EFFECT_QUERY, 0, 0, 0, 0); // null id pointer: nothing
}

TEST_F(EffectMsgTest, HeldEffectsAreReplacedAndNeverFollowedOnceDetached)
{
    auto* actor = AddActor();
    actor->SendMsg(nullptr, AMSG_EFFECT_A, 70, 1, 0, 0);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->got.back().message, AMSG_HELD_EFFECT_VALUE);
    // The replaced effect leaves the actor's list, and the held field takes the id of the new one.
    actor->SendMsg(nullptr, AMSG_EFFECT_A, 70, 2, 0, 0); // same positive id: replaced
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(actor->m_heldEffectA, made[1]->ObjectId());
    EXPECT_FALSE(actor->IsInEffectList(made[0]->ObjectId()));

    actor->SendMsg(nullptr, AMSG_EFFECT_B, 80, 3, 0, 0);
    // Detaching empties the list but leaves the held fields, which may from now on name objects
    // that no longer exist.
    actor->SendMsg(nullptr, AMSG_EFFECTS_DETACH_ALL, 0, 0, 0, 0);
    EXPECT_TRUE(actor->m_effects.empty());
    EXPECT_NE(actor->m_heldEffectA, 0u); // the held ids keep their values
    // The held effects end and are deleted; the messages never reach them.
    m_world->RemoveObject(made[1]);
    m_world->RemoveObject(made[2]);
    // The held id is looked up and finds nothing, so the message only clears the field.
    actor->SendMsg(nullptr, AMSG_EFFECT_A_OFF, 0, 0, 0, 0);
    EXPECT_EQ(actor->m_heldEffectA, 0u);
    actor->SendMsg(nullptr, AMSG_EFFECT_B, 80, 5, 0, 0); // none held any more: a new one
    ASSERT_EQ(made.size(), 4u);
    EXPECT_EQ(actor->m_heldEffectB, made[3]->ObjectId());
    EXPECT_EQ(made[3]->got.back().value1, 5);
}

TEST_F(EffectMsgTest, DestroyedOwnerLeavesItsEffectsAliveAndUnlinked)
{
    auto* actor = AddActor();
    CQenEffectBase* effect = actor->LaunchEffect(12);
    // The actor pointer is dead after this line; only the effect is examined.
    m_world->RemoveObject(actor);
    ASSERT_EQ(m_world->FindObject(effect->ObjectId()), effect);
    EXPECT_EQ(effect->OwnerId(), 0u);
    EXPECT_EQ(made[0]->got.back().message, AMSG_EFFECTS_DETACH_ALL);
}

TEST_F(EffectMsgTest, ActorEffectOperationsThroughTheHooks)
{
    std::vector<std::string> calls;
    SActorEffectHooks hooks;
    hooks.createScripted = [this](int) {
        auto effect = std::make_unique<FakeQenEffect>();
        // The raw pointer is recorded before ownership passes to the caller, which lets the test
        // inspect the effect later.
        made.push_back(effect.get());
        return effect;
    };
    // A made-up address that serves only as a token: the hooks compare or return it and nothing
    // may read through it.
    auto* tetra = reinterpret_cast<CEffect*>(0x1000);
    // The hooks capture balls and registered by reference, so changing them between calls changes
    // what the actor is told.
    int balls = 1;
    bool registered = false;
    hooks.isRegisteredEffect = [&](int id) { return registered && id == 228; };
    hooks.createEffect = [&](std::uint32_t, int id, const std::array<float, 3>&, bool) {
        calls.push_back("create " + std::to_string(id));
        return tetra;
    };
    hooks.setCount = [&](CEffect*, int count) { calls.push_back("count " + std::to_string(count)); };
    hooks.findTetraBall = [&](std::uint32_t) { return balls > 0 ? tetra : nullptr; };
    hooks.tetraBallCount = [&](CEffect*) { return balls; };
    hooks.removeEffect = [&](CEffect*) { calls.push_back("remove"); };
    hooks.addTetraBall = [&](CEffect*, int slot, int element) {
        calls.push_back("ball " + std::to_string(slot) + " " + std::to_string(element));
    };
    hooks.moveTetraBallToSlot = [&](CEffect*, int slot) { calls.push_back("move " + std::to_string(slot)); };
    SetActorEffectHooks(hooks);
    auto* actor = AddActor(5);

    actor->UpdateTetraBall(2, true, -3); // -3 mod 4 is 1: element 1264
    actor->UpdateTetraBall(2, false, 0); // one ball: the effect goes
    actor->UpdateTetraBall(9, true, 1); // no such slot
    balls = 0;
    actor->UpdateTetraBall(3, true, 2); // no effect yet: a new one, its ball moved to slot 3
    EXPECT_EQ(calls, (std::vector<std::string> { "ball 2 1264", "remove", "create 1263", "move 3" }));
    EXPECT_EQ(actor->m_tetraBalls[2], 0);

    calls.clear();
    // A count of 0 makes no effect, and neither does a count of 3 while option bit 0x02 is set.
    actor->SetSpheres(1, 0);
    EXPECT_TRUE(made.empty());
    actor->m_option = 0x02;
    actor->SetSpheres(1, 3);
    EXPECT_TRUE(made.empty());
    actor->m_option = 0;
    actor->SetSpheres(5, 3);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->GetEffectId(), 228);
    EXPECT_EQ(made[0]->got[0].message, AMSG_EFFECT_START);
    ASSERT_EQ(made[0]->targets.size(), 1u);
    EXPECT_FLOAT_EQ(made[0]->targets[0].v[0], float(actor->m_sphereCount)); // the count, not its bytes
    // Until now id 228 was unregistered and came from createScripted. Once registered it must go
    // through createEffect and setCount, and calls holds just those two entries because it was
    // cleared above.
    registered = true;
    actor->SetSpheres(5, 4);
    EXPECT_EQ(calls, (std::vector<std::string> { "create 228", "count 4" }));
}

TEST_F(EffectMsgTest, RemoveAuraSendsItsNineteenStops)
{
    auto* actor = AddActor();
    actor->m_auraShown = 1;
    // No effect was launched here, so the stops are sent whether or not there is anything to end.
    actor->RemoveAura();
    EXPECT_EQ(actor->m_auraShown, 0);
    EXPECT_EQ(std::count(actor->messages.begin(), actor->messages.end(), AMSG_EFFECT_STOP), 19);
}

} // namespace
