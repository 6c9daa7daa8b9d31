/*
 * Switches statuses on and off through AMSG_STATE and checks what the actor shows for them. The
 * first value is the status, the second turns it on or off, and some statuses take a level or
 * another number from the last two. Scripted effects run as world objects and are found through
 * the actor's id list, while registry effects only leave calls to the replaced hooks, kept in
 * order. Tests of the own character first set the account id to the actor's gid.
 */
#include "actordoubles.h"

#include "actor/actormsg.h"
#include "actor/pc.h"

#include "3dlib/screenoverlays.h"
#include "state/clientstate.h"

#include <algorithm>
#include <climits>

namespace {

class ActorStatusTest : public ActorWorldFixture {
protected:
    void SetUp() override
    {
        ActorWorldFixture::SetUp();
        SActorEffectHooks hooks = ActorEffectHooks();
        hooks.isRegisteredEffect = [](int effectId) { return effectId >= 1000 && effectId < 2000; };
        hooks.createEffect = [this](std::uint32_t owner, int effectId, const std::array<float, 3>& at, bool) {
            // Only x is kept of the position, which is enough to tell an effect made at the actor
            // from one made at no position.
            calls.push_back({ 'c', owner, effectId, at[0] });
            return nullptr;
        };
        hooks.removeEffectById = [this](std::uint32_t owner, int effectId) {
            // A remove has no position, so x is a fixed 0 and whole records can still be compared.
            calls.push_back({ 'r', owner, effectId, 0 });
        };
        SetActorEffectHooks(std::move(hooks));
    }
    void TearDown() override
    {
        // These globals outlive the test; a left-over account id would turn a later actor with
        // that gid into the own character.
        g_clientState.m_cmdMinEffect = 0;
        g_clientState.m_accountId = 0;
        g_ScreenOverlays.Reset();
        ActorWorldFixture::TearDown();
    }

    // The ids of the scripted effects the actor runs now, sorted.
    static std::vector<int> Running(const CAbleToMakeEffect& actor, const CWorld& world)
    {
        std::vector<int> out;
        // The actor holds object ids, not pointers, so an id whose object has left the world or is
        // no scripted effect is skipped.
        for (const std::uint64_t id : actor.m_effects) {
            if (const auto* effect = dynamic_cast<const CQenEffectBase*>(world.FindObject(id))) {
                out.push_back(effect->GetEffectId());
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // A registry call: 'c' create or 'r' remove, owner, effect id, x.
    struct SRegistryCall {
        char kind;
        std::uint32_t owner;
        int effectId;
        float x;
        bool operator==(const SRegistryCall&) const = default;
    };
    std::vector<SRegistryCall> calls;
};

TEST_F(ActorStatusTest, StatusesWithoutARowDoNothing)
{
    auto* actor = AddActor(3);
    // With the gate open, a closed gate cannot be the reason why nothing appears.
    actor->m_effectGate = 1;
    // The status is a wide signed value, so besides the ids without a row, a negative one and the
    // largest one must find nothing either.
    for (const std::intptr_t status : { std::intptr_t(1), std::intptr_t(1168), std::intptr_t(240), std::intptr_t(866),
             std::intptr_t(-5), std::intptr_t(INT64_MAX) }) {
        actor->SendMsg(nullptr, AMSG_STATE, status, 1, 0, 0);
    }
    EXPECT_TRUE(made.empty());
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(m_host.sprites.empty());
}

TEST_F(ActorStatusTest, EachWayOfTheTable)
{
    auto* actor = AddActor(3);
    actor->m_pos = { 7, 0, 0 };
    actor->m_effectGate = 1; // effect 166 needs the gate open

    // Loop with a tint, twice: one effect runs, told its colour preset.
    actor->SendMsg(nullptr, AMSG_STATE, 2, 1, 0, 0);
    actor->SendMsg(nullptr, AMSG_STATE, 2, 1, 0, 0);
    // Two sends leave one effect 166, so a repeat does not stack.
    EXPECT_EQ(Running(*actor, *m_world), (std::vector<int> { 166 }));
    ASSERT_FALSE(made.back()->got.empty());
    EXPECT_EQ(made.back()->got[0].message, AMSG_EFFECT_VALUE);
    EXPECT_EQ(made.back()->got[0].value1, 0xFFFF);
    EXPECT_EQ(made.back()->got[0].value2, 130);
    actor->SendMsg(nullptr, AMSG_STATE, 2, 0, 0, 0);
    EXPECT_TRUE(Running(*actor, *m_world).empty());

    // Two loops, the second with the other preset.
    actor->SendMsg(nullptr, AMSG_STATE, 86, 1, 0, 0);
    EXPECT_EQ(Running(*actor, *m_world), (std::vector<int> { 166, 203 }));
    // The last effect made is told 0xFFFE and 128, where status 2 gave 0xFFFF and 130.
    EXPECT_EQ(made.back()->got[0].value1, 0xFFFE);
    EXPECT_EQ(made.back()->got[0].value2, 128);

    // Once: one stop, then a start; loop-stop and one stop start nothing.
    actor->SendMsg(nullptr, AMSG_STATE, 70, 1, 0, 0);
    actor->SendMsg(nullptr, AMSG_STATE, 70, 1, 0, 0);
    // Two copies are launched by hand so that the statuses sent next have something to stop; no
    // 453 is left in the list below.
    actor->LaunchEffect(453);
    actor->LaunchEffect(453);
    actor->SendMsg(nullptr, AMSG_STATE, 95, 1, 0, 0);
    actor->SendMsg(nullptr, AMSG_STATE, 121, 1, 0, 0);
    EXPECT_EQ(Running(*actor, *m_world), (std::vector<int> { 166, 203, 396, 865 }));

    // Reg at the actor, reg0 at no position.
    actor->SendMsg(nullptr, AMSG_STATE, 756, 1, 0, 0);
    actor->SendMsg(nullptr, AMSG_STATE, 675, 1, 0, 0);
    actor->SendMsg(nullptr, AMSG_STATE, 756, 0, 0, 0);
    // Switching on removes the old effect first and then creates the new one, for 756 at the
    // actor's x of 7 and for 675 at 0. Switching 756 off adds only a remove.
    EXPECT_EQ(calls, (std::vector<SRegistryCall> { { 'r', 3, 1139, 0 }, { 'c', 3, 1139, 7 }, { 'r', 3, 1013, 0 },
                         { 'c', 3, 1013, 0 }, { 'r', 3, 1139, 0 } }));
}

TEST_F(ActorStatusTest, TheBlindStatusShowsOneLevel)
{
    // Makes gid 4 the own character; the same status sent to gid 5 further down runs no effect.
    g_clientState.m_accountId = 4;
    auto* own = AddActor(4);
    own->SendMsg(nullptr, AMSG_STATE, 152, 1, 12, 0);
    EXPECT_TRUE(made.empty());
    for (const int level : { 3, 5 }) {
        own->SendMsg(nullptr, AMSG_STATE, 152, 1, level, 0);
    }
    const std::vector<int> running = Running(*own, *m_world);
    // Levels 3 and 5 came one after the other, yet only one effect from 475 to 484 may run, and it
    // is 478.
    EXPECT_EQ(std::count_if(running.begin(), running.end(), [](int id) { return id >= 475 && id <= 484; }), 1);
    EXPECT_NE(std::find(running.begin(), running.end(), 478), running.end());
    EXPECT_EQ(own->sounds.front(), "effect\\_blind.wav@-100");

    auto* other = AddActor(5);
    other->SendMsg(nullptr, AMSG_STATE, 152, 1, 5, 0);
    EXPECT_TRUE(Running(*other, *m_world).empty());
}

TEST_F(ActorStatusTest, TheHatEffectFollowsTheCharactersBit)
{
    // The bit lives in the character's standing extra word beside the bits the appearance gave.
    auto* pc = AddActor<CPc>(6);
    pc->m_job = 7;
    pc->SetStanding(0, 0x21);
    pc->SendMsg(nullptr, AMSG_STATE, 87, 0, 0, 0); // off without the bit: nothing
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(pc->m_standingExtra, 0x21);
    pc->SendMsg(nullptr, AMSG_STATE, 87, 1, 0, 0);
    pc->SendMsg(nullptr, AMSG_STATE, 235, 1, 0, 0);
    EXPECT_EQ(Running(*pc, *m_world), (std::vector<int> { 254, 1132 }));
    // Bit 0x10 is added to the word, so 0x21 becomes 0x31. Switching 87 off takes out that bit
    // alone and gives 0x21 again.
    EXPECT_EQ(pc->m_standingExtra, 0x31);
    pc->SendMsg(nullptr, AMSG_STATE, 87, 0, 0, 0);
    // Switching 87 off ends both effects, although 235 was switched on as well and is not switched
    // off here.
    EXPECT_TRUE(Running(*pc, *m_world).empty());
    EXPECT_EQ(pc->m_standingExtra, 0x21);

    auto* monster = AddActor(7);
    monster->m_job = 1002;
    // An actor that is no CPc gets the same two effects, here from status 87 alone.
    monster->SendMsg(nullptr, AMSG_STATE, 87, 1, 0, 0);
    EXPECT_EQ(Running(*monster, *m_world), (std::vector<int> { 254, 1132 }));
}

// Switching status 613 off turns the job into its counterpart, 4114 into 25 and 4203 into 14,
// while switching it on sets the riding flag.
TEST_F(ActorStatusTest, DismountingMapsTheJobBack)
{
    auto* direct = AddActor(8);
    direct->m_job = 4114;
    direct->SendMsg(nullptr, AMSG_STATE, 613, 0, 0, 0);
    EXPECT_EQ(direct->m_job, 25);
    auto* viaSetJob = AddActor(9);
    viaSetJob->m_job = 4203;
    viaSetJob->SendMsg(nullptr, AMSG_STATE, 613, 0, 0, 0);
    EXPECT_EQ(viaSetJob->m_job, 14);
    viaSetJob->SendMsg(nullptr, AMSG_STATE, 613, 1, 0, 0);
    EXPECT_EQ(viaSetJob->m_riding, 1);
}

TEST_F(ActorStatusTest, ServerValuesPickEffectsOnlyInRange)
{
    auto* actor = AddActor(10);
    // Element effects: the twenty removed, then one made at no position.
    actor->SendMsg(nullptr, AMSG_STATE, 339, 1, 4, 0);
    ASSERT_EQ(calls.size(), 21u);
    EXPECT_EQ(calls.back(), (SRegistryCall { 'c', 10, 1303, 0 }));
    calls.clear();
    g_clientState.m_cmdMinEffect = 1;
    actor->SendMsg(nullptr, AMSG_STATE, 339, 1, 10, 0);
    EXPECT_EQ(calls.back(), (SRegistryCall { 'c', 10, 1476, 0 }));
    calls.clear();
    for (const std::intptr_t level : { std::intptr_t(0), std::intptr_t(11) }) {
        actor->SendMsg(nullptr, AMSG_STATE, 339, 1, level, 0);
    }
    actor->SendMsg(nullptr, AMSG_STATE, 339, 2, 4, 0);
    // Levels 0 and 11 and the on value 2 each cause the twenty removes but no create, and 3 times
    // 20 is 60.
    EXPECT_EQ(calls.size(), 60u);
    EXPECT_TRUE(std::all_of(calls.begin(), calls.end(), [](const SRegistryCall& c) { return c.kind == 'r'; }));

    // A hostile value makes no effect and no overflow.
    calls.clear();
    actor->SendMsg(nullptr, AMSG_STATE, 895, 1, INT64_MAX, 0);
    actor->SendMsg(nullptr, AMSG_STATE, 895, 1, INT64_MIN, 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(made.empty());
}

TEST_F(ActorStatusTest, RenewedRegistryEffectsReplaceTheRunningOneWhenSentOnAgain)
{
    SActorEffectHooks hooks = ActorEffectHooks();
    // Reports each effect as already running, so that the first send of a status is treated as a
    // repeat. The recording hooks from SetUp stay in force, as only this one is replaced.
    hooks.hasEffect = [](std::uint32_t, int) { return true; };
    SetActorEffectHooks(std::move(hooks));
    auto* actor = AddActor(10);
    struct SCase {
        int status;
        int effectId;
        bool removed; // the running one goes before the new one is made
    };
    // Four of the statuses remove the running effect before they create it again; 1016 only
    // creates, even though its effect counts as running too.
    const SCase cases[] = { { 1038, 1215, true }, { 1043, 1216, true }, { 1050, 1201, true }, { 1055, 1222, true },
        { 1016, 1151, false } };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.status);
        calls.clear();
        actor->SendMsg(nullptr, AMSG_STATE, c.status, 1, 0, 0);
        std::vector<SRegistryCall> expected;
        if (c.removed) {
            expected.push_back({ 'r', 10, c.effectId, 0 });
        }
        expected.push_back({ 'c', 10, c.effectId, 0 });
        EXPECT_EQ(calls, expected);
    }
}

TEST_F(ActorStatusTest, StatusesOfTheWorldsActorWithTheId)
{
    // The gid is set, but the world holds no actor with gid 11, so the status launches nothing.
    TestActor outside; // not in the world
    outside.m_gid = 11;
    outside.SendMsg(nullptr, AMSG_STATE, 1139, 1, 0, 0);
    EXPECT_TRUE(made.empty());
    auto* inWorld = AddActor(12);
    inWorld->SendMsg(nullptr, AMSG_STATE, 1139, 1, 0, 0);
    EXPECT_EQ(Running(*inWorld, *m_world), (std::vector<int> { 1398 }));
}

TEST_F(ActorStatusTest, OwnCharacterScreenAndFlags)
{
    g_clientState.m_accountId = 13;
    auto* own = AddActor(13);
    // Switching on sets mode 2 with a count of 10000; switching off brings the count to 0 but
    // leaves the mode at 2.
    own->SendMsg(nullptr, AMSG_STATE, 34, 1, 0, 0);
    EXPECT_EQ(g_ScreenOverlays.DistortionMode(), 2); // parked: nothing is distorted
    EXPECT_EQ(g_ScreenOverlays.DistortionCount(), 10000);
    own->SendMsg(nullptr, AMSG_STATE, 34, 0, 0, 0);
    EXPECT_EQ(g_ScreenOverlays.DistortionMode(), 2);
    EXPECT_EQ(g_ScreenOverlays.DistortionCount(), 0);
    own->SendMsg(nullptr, AMSG_STATE, 264, 1, 0, 0); // one sweep of shifted rows
    EXPECT_EQ(g_ScreenOverlays.DistortionMode(), 1);
    EXPECT_EQ(g_ScreenOverlays.DistortionCount(), 1);

    // The third value is the cart type. Switching off puts the type back to 0 and clears the
    // cart's mark.
    own->SendMsg(nullptr, AMSG_STATE, 673, 1, 3, 0);
    EXPECT_EQ(own->m_cartType, 3);
    EXPECT_EQ(m_host.sprites.size(), 1u);
    own->SendMsg(nullptr, AMSG_STATE, 673, 1, 3, 0); // the same cart: nothing new
    EXPECT_EQ(m_host.sprites.size(), 1u);
    own->SendMsg(nullptr, AMSG_STATE, 673, 0, 0, 0);
    EXPECT_EQ(own->m_cartType, 0);
    EXPECT_EQ(own->m_marks[std::size_t(ActorMark::Cart)], 0u);

    // The emblem is taken from the fourth value, not the third.
    own->SendMsg(nullptr, AMSG_STATE, 696, 1, 0, 42);
    EXPECT_EQ(own->m_clanEmblem, 42);
    own->SendMsg(nullptr, AMSG_STATE, 710, 1, 0, 0);
    EXPECT_EQ(own->m_tint, 0xFF3296FFu);
    own->SendMsg(nullptr, AMSG_STATE, 933, 1, 0, 0);
    EXPECT_EQ(own->m_holdPose, 1);
    own->SendMsg(nullptr, AMSG_STATE, 933, 0, 0, 0);
    EXPECT_EQ(own->m_holdPose, 0);
    EXPECT_EQ(own->m_actionKind, 0);
}

} // namespace
