/*
 * These tests push a recording actor through SetStateWords, the job setters and UpdateJobState,
 * then compare its fields and the messages and sounds it collected. SetStateWords works on the
 * change from the old words to the new ones, so a test first puts the actor in its old state and
 * then makes the call. Whether an actor counts as the player's own depends on its id matching
 * g_clientState.m_accountId. That global and the poison, blindness and disguise state outlive a
 * single test, so the fixture's TearDown puts them back.
 */
#include "actordoubles.h"

#include "actor/actormsg.h"

#include "state/clientstate.h"
#include "world/playerblindflag.h"
#include "world/view.h"
#include "world/worldobjectfactory.h"

#include <algorithm>

namespace {

class StateWordsTest : public ActorWorldFixture {
protected:
    void TearDown() override
    {
        g_clientState.m_accountId = 0;
        // Own disguises live in the client state, not in the actor, so they survive it; -1 is the
        // empty value for each of the priorities 0 to 2.
        for (int priority = 0; priority < 3; ++priority) {
            g_clientState.SetOwnDisguiseJob(-1, priority);
        }
        g_clientState.m_maxBaseLevel = 0;
        g_ownPoisoned = 0;
        PlayerBlindFlag = 0;
        ActorWorldFixture::TearDown();
    }
};

TEST_F(StateWordsTest, WordsTurnIntoSelfMessagesFlagsAndTints)
{
    struct SCase {
        const char* what;
        int oldBody, oldOption, oldHealth;
        int body, option, health;
        bool announce;
        std::vector<int> messages; // AMSG_EFFECT_STOP and the aura stops left out
        std::uint32_t rgb;
        int tintLocked;
        std::vector<std::string> sounds;
    };
    // A health word without the matching bits still sends these three, even when nothing was on
    // before.
    const std::vector<int> quietMarks { AMSG_MARK_CURSE_OFF, AMSG_MARK_9_OFF, AMSG_MARK_10_OFF };
    // The comparison is by order as well as content: a case's own messages come first and the
    // quiet marks follow. The curse case can't use this helper, because its first mark is switched
    // on instead of off.
    auto with = [&](std::vector<int> head) {
        head.insert(head.end(), quietMarks.begin(), quietMarks.end());
        return head;
    };
    // The two hide cases differ only in `announce`, which adds the smoke mark. Freeze, heavy
    // poison and curse tint the actor and lock the tint; stun leaves it white and unlocked.
    const SCase cases[] = {
        { "hide announced", 0, 0, 0, 0, 0x02, 0, true, with({ AMSG_MARK_SMOKE, AMSG_HP_BAR_OFF }), 0xFFFFFF, 0, {} },
        { "hide quietly", 0, 0, 0, 0, 0x02, 0, false, with({ AMSG_HP_BAR_OFF }), 0xFFFFFF, 0, {} },
        { "freeze", 0, 0, 0, 2, 0, 0, true, with({ AMSG_MARK_FREEZE }), 0x0080FF, 1, { "_stonecurse.wav" } },
        { "thaw", 2, 0, 0, 0, 0, 0, true,
            with({ AMSG_MARK_FREEZE_OFF, AMSG_MARK_FREEZE_ONCE }), 0xFFFFFF, 0, { "_frozen_explosion.wav" } },
        { "heavy poison", 0, 0, 0, 0, 0, 0x81, true, with({}), 0xFF32FF, 1, { "_poison.wav" } },
        { "curse", 0, 0, 0, 0, 0, 0x02, false,
            { AMSG_MARK_CURSE, AMSG_MARK_9_OFF, AMSG_MARK_10_OFF }, 0xC83232, 1, {} },
        { "falcon and refresh", 0, 0, 0, 0, 0x30, 0, true,
            with({ AMSG_FALCON_ON, AMSG_PC_REFRESH_LOOK }), 0xFFFFFF, 0, {} },
        { "stun", 0, 0, 0, 3, 0, 0, true, with({ AMSG_MARK_STUN }), 0xFFFFFF, 0, { "_stun.wav" } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto* actor = AddActor(5);
        // The old words go straight into the fields, so the set-up records no messages or sounds
        // and only the call below is measured.
        actor->m_bodyState = c.oldBody;
        actor->m_option = c.oldOption;
        actor->m_healthState = c.oldHealth;
        actor->SetStateWords(c.body, c.option, c.health, c.announce);
        std::vector<int> got;
        for (const int m : actor->messages) {
            if (m != AMSG_EFFECT_STOP) {
                got.push_back(m);
            }
        }
        EXPECT_EQ(got, c.messages);
        // The mask drops the top byte, so only the colour is compared.
        EXPECT_EQ(actor->m_tint & 0xFFFFFF, c.rgb);
        EXPECT_EQ(actor->m_tintLocked, c.tintLocked);
        EXPECT_EQ(actor->sounds, c.sounds);
    }
}

TEST_F(StateWordsTest, EachSightBitThatTurnsOnPlaysTheSightSound)
{
    SWorldObjectFactory objects;
    objects.createPlayer = [] { return std::make_unique<TestActor>(); };
    // The factory is installed just for the CreatePlayer call, which makes the player a TestActor,
    // and is emptied right after.
    SetWorldObjectFactory(std::move(objects));
    m_world->CreatePlayer();
    SetWorldObjectFactory({});
    const std::string sight = "effect\\EF_Sight.wav";
    struct SCase {
        int oldOption, option;
        std::size_t sounds;
    };
    // The count is that of bits 0x1 and 0x2000 newly set: 0 to 0x2001 gives two, 0x1 to 0x2001
    // gives one because 0x1 was already on, and clearing both gives none.
    for (const SCase& c : { SCase { 0, 0x1, 1 }, SCase { 0, 0x2000, 1 }, SCase { 0, 0x2001, 2 }, SCase { 0x1, 0x2001, 1 },
             SCase { 0x2001, 0, 0 } }) {
        auto* actor = AddActor(7);
        actor->m_option = c.oldOption;
        actor->SetStateWords(0, c.option, 0, true);
        EXPECT_EQ(std::count(actor->sounds.begin(), actor->sounds.end(), sight), std::ptrdiff_t(c.sounds))
            << std::hex << c.oldOption << " -> " << c.option;
        // The next case adds an actor under the same id 7.
        m_world->RemoveObject(actor);
    }
}

TEST_F(StateWordsTest, VisibilityOfTheHidingBits)
{
    auto* actor = AddActor(5);
    // 0x42 sets bits 1 and 6 together.
    actor->SetStateWords(0, 0x42, 0, false);
    EXPECT_EQ(actor->m_visible, 0);
    EXPECT_EQ(actor->m_bodyVisible, 0);
    actor->SetStateWords(0, 0x40, 0, false); // bit 1 clears, bit 6 stays
    EXPECT_EQ(actor->m_bodyVisible, 1);
    EXPECT_EQ(actor->m_visible, 0);
    actor->SetStateWords(0, 0, 0, false);
    EXPECT_EQ(actor->m_visible, 1);
    EXPECT_EQ(actor->m_shadowVisible, 1);
}

TEST_F(StateWordsTest, WhiteningAndTheOwnFlags)
{
    auto* actor = AddActor(5);
    // The top byte 0x80 is there to show that whitening replaces the low 24 bits only.
    actor->m_tint = 0x80123456;
    actor->m_tintLocked = 1;
    actor->m_instantVar.SetValue(3, 1);
    actor->SetStateWords(0, 0, 0, false);
    EXPECT_EQ(actor->m_tint, 0x80123456u); // instant variable 3 keeps the colour
    actor->m_instantVar.SetValue(3, 0);
    actor->SetStateWords(0, 0, 0, false);
    EXPECT_EQ(actor->m_tint, 0x80FFFFFFu);
    EXPECT_EQ(actor->m_tintLocked, 0);

    actor->SetStateWords(0, 0, 0x11, false); // another actor: the own flags stay
    EXPECT_EQ(g_ownPoisoned, 0);
    EXPECT_EQ(PlayerBlindFlag, 0);
    // The actor has id 5, so from here on it is the own character and the same health word raises
    // both flags.
    g_clientState.m_accountId = 5;
    actor->SetStateWords(0, 0, 0x11, false);
    EXPECT_EQ(g_ownPoisoned, 1);
    EXPECT_EQ(PlayerBlindFlag, 1);
    actor->SetStateWords(0, 0, 0, false);
    EXPECT_EQ(g_ownPoisoned, 0);
    EXPECT_EQ(PlayerBlindFlag, 0);
}

TEST_F(StateWordsTest, JobsAndTransformations)
{
    auto* actor = AddActor(5);
    // 4088 is stored as a different job, 4054, while 4243 below is kept as given.
    actor->SetJob(4088);
    EXPECT_EQ(actor->m_job, 4054);
    actor->SetJob(4243);
    EXPECT_EQ(actor->m_job, 4243);
    actor->SetDisguiseJob(1002, 3); // priority 3 stores nothing
    EXPECT_EQ(actor->GetDisguiseJob(), -1);
    actor->SetDisguiseJob(1002, 1);
    // Set later but at a lower priority, 1003 doesn't displace 1002.
    actor->SetDisguiseJob(1003, 0);
    EXPECT_EQ(actor->GetDisguiseJob(), 1002);
    actor->SetDisguiseJobTop(1004);
    EXPECT_EQ(actor->GetDisguiseJob(), 1004);

    auto* own = AddActor(7);
    g_clientState.m_accountId = 7;
    // For the own character the disguise goes to the client state and is read back from there; the
    // actor's own slot stays at -1.
    own->SetDisguiseJob(1100, 2);
    EXPECT_EQ(g_clientState.GetOwnDisguiseJob(), 1100);
    EXPECT_EQ(own->GetDisguiseJob(), 1100);
    EXPECT_EQ(own->m_disguiseJob[2], -1);
}

TEST_F(StateWordsTest, JobStateSendsTheAuraOfTheFamily)
{
    g_clientState.m_maxBaseLevel = 99;
    auto* actor = AddActor(5);
    // Level 99 equals the maximum set above, which brings the aura and keeps the pending mark; at
    // level 50 the mark is dropped.
    actor->m_level = 99;
    actor->m_job = 1;
    actor->m_jobStatePending = 1;
    actor->UpdateJobState();
    EXPECT_EQ(actor->messages, std::vector<int> { AMSG_LEVEL_AURA });
    EXPECT_EQ(actor->m_jobStatePending, 1);
    actor->m_level = 50;
    actor->UpdateJobState();
    EXPECT_EQ(actor->m_jobStatePending, 0);
    g_clientState.m_cmdAura2 = 1;
    actor->m_level = 99;
    actor->UpdateJobState();
    // The list is never emptied, so a size of 1 means that neither later call sent anything.
    EXPECT_EQ(actor->messages.size(), 1u);
    // TearDown doesn't touch this switch, so the test has to reset it itself.
    g_clientState.m_cmdAura2 = 0;
}

TEST_F(StateWordsTest, ScreenQueriesAndPositions)
{
    CView view(1);
    m_host.view = &view;
    EXPECT_EQ(CGameActor::GetScreenSector(-337.5f, true), 0);
    EXPECT_EQ(CGameActor::GetScreenSector(-22.5f, true), 1);
    EXPECT_EQ(CGameActor::GetScreenSector(-100.0f, false), 2);
    // Plain wrapping of -370 would give 350; the expected 10 is the mirrored angle, 370 less a
    // full turn.
    EXPECT_EQ(CGameActor::GetScreenAngle(-370.0f), 10);
    // Zero degrees points down the negative second axis, and the positive first axis lies at 90.
    EXPECT_FLOAT_EQ(CGameActor::GetAngleTo(0, 0, 0, -5), 0.0f);
    EXPECT_FLOAT_EQ(CGameActor::GetAngleTo(0, 0, 5, 0), 90.0f);

    auto* actor = AddActor(5);
    actor->m_pos = { 10, 0, 10 };
    std::array<float, 3> point {};
    // An id that isn't found returns false but still fills `point`, here with the actor's own
    // position.
    EXPECT_FALSE(actor->GetActorPosition(12345, point));
    EXPECT_EQ(point, actor->m_pos); // no player to mirror away from
    auto* other = AddActor(6);
    other->m_pos = { 1, 2, 3 };
    EXPECT_TRUE(actor->GetActorPosition(6, point));
    EXPECT_EQ(point, other->m_pos);
    // The view is a local that ends with this test, while the host belongs to the fixture and
    // would keep a dangling pointer.
    m_host.view = nullptr;
}

} // namespace
