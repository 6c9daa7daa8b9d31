/*
 * Drives player characters through SendMsg, SetAction and OnProcess and checks the state and side
 * effects that follow. Standing and Walking build the entry records that the appearance messages
 * take by address. Side effects are read from the fakes: scripted effects from the fixture's
 * launched list, sprites and projectiles from the host, camera distance from a view lent to the
 * host. Account id, privileged list and host view are shared, so the tests that change them put
 * them back before they end.
 */
#include "pcfixture.h"

#include "actor/actormsg.h"
#include "actor/actorrandom.h"
#include "actor/actorrecords.h"
#include "actor/overheadwindow.h"
#include "appbase/clientinfo.h"
#include "ui/controls/uipcgage.h"
#include "world/view.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class PcMsgTest : public PcFixture {
protected:
    // The stand state is the only input that varies. Costume 3 differs from the 0 expected where a
    // message ignores the field, so copying it or not is visible.
    SActorEntryRecord Standing(int standState) const
    {
        SActorEntryRecord record;
        record.gid = 500;
        record.job = 0;
        record.sex = 1;
        record.cellX = 52;
        record.cellY = 54;
        record.dir = 2;
        record.moveSpeed = 150;
        record.replayStandState = standState;
        record.look.headTurn = 1;
        record.look.costume = 3;
        return record;
    }
    // A walk of three cells along x, from 50 to 53 on row 50, for the same character 500 that
    // Standing describes.
    SActorMovingEntryRecord Walking() const
    {
        SActorMovingEntryRecord record;
        record.gid = 500;
        record.sex = 1;
        record.fromX = 50;
        record.fromY = 50;
        record.fromSubX = record.fromSubY = 8;
        record.toX = 53;
        record.toY = 50;
        record.moveSpeed = 150;
        record.look.costume = 3;
        return record;
    }
};

TEST_F(PcMsgTest, AppearanceMessagesSetIdPlaceLookAndAction)
{
    struct Case {
        int message;
        int standState;
        bool setsGid;
        int action; // the action kind after the message
        bool costume;
    };
    // Only the two appear messages take the id from the record, and only the two PC messages take
    // the costume. Stand state 2 becomes action kind 6, state 1 becomes kind 3, and states 0 and 5
    // leave the character standing.
    const Case cases[] = {
        { AMSG_PLACE, 0, false, 0, false },
        { AMSG_APPEAR, 2, true, 6, false },
        { AMSG_PC_APPEAR, 1, true, 3, true },
        { AMSG_PC_PLACE, 5, false, 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto* pc = static_cast<CPc*>(m_world->AddActor(std::make_unique<CPc>()));
        // An id other than the record's 500 shows whether the message replaced it.
        pc->m_gid = 9;
        SActorEntryRecord record = Standing(c.standState);
        pc->SendMsg(nullptr, c.message, ToArg(&record), 0, 0, 0);
        EXPECT_EQ(pc->m_gid, c.setsGid ? 500 : 9);
        EXPECT_EQ(pc->m_cellX, 52);
        EXPECT_EQ(pc->m_actionKind, c.action);
        EXPECT_EQ(pc->m_costume, c.costume ? 3 : 0);
        // Direction 2 of the record is 270 degrees in the actor's own measure.
        EXPECT_FLOAT_EQ(pc->m_dirAngle, 270.0f);
        // The world owns the character, so the pointer is not used after this, and the next case
        // starts without an actor of id 500.
        m_world->RemoveObject(pc);
    }
}

TEST_F(PcMsgTest, WalkingFormsWalkWithAPathAndOtherwiseStandOrStay)
{
    // No attribute map: no path is found.
    struct Case {
        int message;
        int action;
    };
    for (const Case c : { Case { AMSG_APPEAR_MOVING, 0 }, Case { AMSG_APPEAR_MOVING2, 0 },
             Case { AMSG_PLACE_MOVING, 7 }, Case { AMSG_PLACE_MOVING2, 7 } }) {
        SCOPED_TRACE(c.message);
        CPc pc;
        // Kind 7 marks the action as untouched: the appear forms fall back to standing, 0, while
        // the place forms leave the 7 as it was.
        pc.m_actionKind = 7;
        SActorMovingEntryRecord record = Walking();
        pc.SendMsg(nullptr, c.message, ToArg(&record), 0, 0, 0);
        EXPECT_EQ(pc.m_actionKind, c.action);
        EXPECT_EQ(pc.m_gid, 500);
        EXPECT_EQ(pc.m_headTurn, 0);
    }
}

TEST_F(PcMsgTest, TheOwnFarSightJobBringsTheCameraWithinTheOutdoorLimitWhenItStands)
{
    // The host only borrows this view, so its pointer is reset below before the local goes out of
    // scope.
    CView view(1);
    m_host.view = &view;
    // Makes gid 500 the player's own character; the row with 501 has a listed job but belongs to
    // somebody else and keeps the distance.
    g_clientState.m_accountId = 500;
    struct Case {
        int gid;
        int job;
        float distance;
    };
    const Case cases[] = { { 500, 4047, 400 }, { 500, 4226, 400 }, { 500, 4239, 400 }, { 500, 4241, 400 },
        { 500, 4046, 1200 }, { 501, 4047, 1200 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gid << " " << c.job);
        // An earlier case may have pulled the camera in to 400, so the distance is put back before
        // every case.
        view.PlaceDistance(1200);
        CPc pc;
        pc.m_gid = c.gid;
        pc.m_job = c.job;
        // Starting from another action makes the SetAction call below a real change to standing.
        pc.m_actionKind = 2;
        pc.SetAction(0, 1);
        EXPECT_FLOAT_EQ(view.Distance(), c.distance);
        // The destination is moved along with the current distance, so the camera is at 400 at
        // once and does not drift back to 1200.
        EXPECT_FLOAT_EQ(view.DestinationDistance(), c.distance);
    }
    m_host.view = nullptr;
    g_clientState.m_accountId = 0;
}

// A privileged account's character appears with the effect too: only option bit 6 holds it back.
TEST_F(PcMsgTest, TheSpawnEffectStartsOnceUnlessOptionBit6)
{
    auto& privileged = const_cast<SClientInfo&>(GetClientInfo()).privilegedAids;
    // Account 500 is privileged and 501 is not, so the four cases pair both kinds of account with
    // bit 6 set and clear.
    privileged = { 500 };
    struct SCase {
        int gid;
        int option;
        int effects;
    };
    const SCase cases[] = { { 501, 0, 1 }, { 501, 1 << 6, 0 }, { 500, 0, 1 }, { 500, 1 << 6, 0 } };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gid << " " << c.option);
        // The list gathers effects across characters, so it is emptied for the count to cover this
        // one alone.
        launched.clear();
        CPc pc;
        SActorEntryRecord record = Standing(0);
        record.gid = c.gid;
        record.option = c.option;
        pc.SendMsg(nullptr, AMSG_PC_APPEAR, ToArg(&record), 2, 0, 0);
        // Counting one id leaves other scripted effects out of the result and would still catch a
        // second start of 344.
        EXPECT_EQ(std::count(launched.begin(), launched.end(), 344), c.effects);
    }
    privileged.clear();
}

TEST_F(PcMsgTest, HitPointBarHeadTurnAndRefresh)
{
    CPc pc;
    pc.m_screenX = 300;
    pc.m_screenY = 200;
    pc.SendMsg(nullptr, AMSG_HP_BAR, 40, 100, 0, 0);
    // The character holds a serial number, not a pointer, and the window is looked up through it;
    // the cast also confirms that it is the player gauge.
    auto* bar = dynamic_cast<UIPcGage*>(OverheadWindowOf(pc.m_hpBar));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetWidth(), 60);
    EXPECT_EQ(bar->GetHeight(), 5);
    EXPECT_EQ(bar->GetHpGageValue(), 40);
    // The bar is centred on the character: screen x 300 less half the width of 60 gives 270.
    EXPECT_EQ(bar->GetX(), 270);
    const std::uint32_t serial = pc.m_hpBar;
    pc.SendMsg(nullptr, AMSG_HP_BAR, 50, 100, 0, 0);
    // An update changes the existing window, so the serial stays; a new bar would have a new one.
    EXPECT_EQ(pc.m_hpBar, serial);
    pc.SendMsg(nullptr, AMSG_HP_BAR_OFF, 0, 0, 0, 0);
    EXPECT_EQ(pc.m_hpBar, 0u);

    pc.m_actionKind = 1;
    pc.m_curMotion = 4;
    pc.SendMsg(nullptr, AMSG_PC_SET_STATE, 2, 0, 0, 0);
    // Kind 1 ignores the state value. Kind 6, set next, takes it as its motion, so the frame
    // becomes 2.
    EXPECT_EQ(pc.m_curMotion, 4);
    pc.m_actionKind = 6;
    pc.SendMsg(nullptr, AMSG_PC_SET_STATE, 2, 0, 0, 0);
    EXPECT_EQ(pc.m_curMotion, 2);

    // A refresh takes the class path for a class value and the item path for an item.
    WriteWeapon(0, 6, -1);
    pc.m_weapon = 6;
    pc.m_leftHand = 0;
    pc.SendMsg(nullptr, AMSG_PC_REFRESH_LOOK, 0, 0, 0, 0);
    EXPECT_NE(ActName(pc, CPc::kWeapon).find("w0_0_6_-1"), std::string::npos);
    WriteWeapon(0, 0, 1201);
    pc.m_weapon = 1201;
    pc.SendMsg(nullptr, AMSG_PC_REFRESH_LOOK3, 0, 0, 0, 0);
    // The item table has no entry for 1201 in this test, so the class part of the name is 0.
    EXPECT_NE(ActName(pc, CPc::kWeapon).find("w0_0_0_1201"), std::string::npos);
}

TEST_F(PcMsgTest, ThePointerMarkStandsOverAPlayerMarkedForTheHomunculusWhileItIsThere)
{
    auto* pc = static_cast<CPc*>(m_world->AddActor(std::make_unique<CPc>()));
    pc->m_gid = 500;
    g_clientState.m_hasHomun = true;
    m_world->MarkActor(500);
    pc->OnProcess();
    // The second step would add another mark if the first were not remembered.
    pc->OnProcess();
    const auto pointerMarks = [this] {
        return std::count_if(m_host.sprites.begin(), m_host.sprites.end(),
            [](const FakeActorHost::SSpriteRequest& s) { return s.kind == 31 && s.owner == 500; });
    };
    // The host keeps requests it has received, so this counts marks ever started, not marks still
    // standing.
    EXPECT_EQ(pointerMarks(), 1) << "one mark, kept while the actor stays marked";
    const std::uint64_t mark = pc->m_marks[std::size_t(ActorMark::Mark31)];
    ASSERT_NE(mark, 0u);

    g_clientState.m_hasHomun = false;
    pc->OnProcess();
    EXPECT_EQ(pc->m_marks[std::size_t(ActorMark::Mark31)], 0u) << "the mark ends with the homunculus";
    // The count is unchanged, so taking the mark away did not request a new sprite.
    EXPECT_EQ(pointerMarks(), 1);
}

// A player character's attack hits on the frame its job gives (6 unless the job has its own).
TEST_F(PcMsgTest, AnAttackHitsOnTheFrameOfItsJob)
{
    struct Case {
        int job;
        float frame;
    };
    for (const Case& c : { Case { 0, 6.0f }, Case { 5, 5.85f }, Case { 6, 5.75f } }) {
        auto* pc = static_cast<CPc*>(m_world->AddActor(std::make_unique<CPc>()));
        pc->m_gid = 600;
        pc->m_job = c.job;
        SAttackRecord attack;
        attack.damage = 10;
        // This test adds no actor with id 99; the attack still starts and gets its hit frame.
        attack.targetGid = 99;
        pc->SendMsg(nullptr, AMSG_ACTION, ToArg(&attack), 0, 0, 0);
        EXPECT_EQ(pc->m_actionKind, 2) << c.job;
        EXPECT_FLOAT_EQ(pc->m_attackMotion, c.frame) << c.job;
        m_world->RemoveObject(pc);
    }
}

TEST_F(PcMsgTest, ReadyActionsAndTheArrowOfARangedAttack)
{
    struct Case {
        int kind;
        int job;
        int expected;
    };
    // The results are multiples of eight, the first action of a direction group. The job can
    // change the group: kind 7 gives 32 for job 19 but 80 for job 4218.
    const Case cases[] = { { 7, 19, 32 }, { 7, 4020, 96 }, { 7, 4218, 80 }, { 8, 4218, 40 }, { 8, 0, 96 }, { 0, 0, 32 },
        { 6, 0, 16 }, { 3, 0, 0 } };
    for (const Case& c : cases) {
        CPc pc;
        pc.m_job = c.job;
        EXPECT_EQ(pc.GetReadyAction(c.kind), c.expected) << c.kind << " " << c.job;
    }

    // Only weapon 11 counts as using arrows, and it is the weapon worn in the look set below.
    ASSERT_EQ(RunLua("function IsItemUsingArrow(c) return c == 11 end"), "");
    WritePlayerCharacter(104, 0);
    CPc pc;
    pc.SetLook(0, 1, 1, 11, 0, 0, 0, 0, 0, 0, 0);
    pc.m_targetGid = 77;
    pc.SetSkipNextArrow(true);
    pc.SetAction(2, 1);
    EXPECT_TRUE(m_host.projectiles.empty());
    // The flag holds for one attack: the first sends no arrow and uses it up, so the second attack
    // below sends one.
    EXPECT_FALSE(pc.GetSkipNextArrow());
    // Going back to standing makes the next call start a new attack.
    pc.SetAction(0, 1);
    pc.SetAction(2, 1);
    ASSERT_EQ(m_host.projectiles.size(), 1u);
    // The projectile carries the id of the target set above.
    EXPECT_EQ(m_host.projectiles[0].value1, 77);

    // Dead characters take no action.
    pc.SetAction(3, 1);
    pc.SetAction(0, 1);
    EXPECT_EQ(pc.m_actionKind, 3);
}

} // namespace
