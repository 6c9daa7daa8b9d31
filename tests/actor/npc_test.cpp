/*
 * Checks how non-player actors look, act and show extras, with the choice mostly made by job
 * number and object type. Tests either set an actor's fields directly or send it an appearance
 * record, then call SetAction, OnProcess or Render and look at the result. The results are read
 * from several places: the actor's own fields, its message log, the effects and requests recorded
 * by the fake host, the queued quads, the pick records and the gauge windows. Much of the state
 * involved is global, so the fixture and some tests set it back afterwards.
 */
#include "actordoubles.h"

#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/characternpc.h"
#include "actor/eventspriteflag.h"
#include "actor/npc.h"
#include "actor/questmark.h"

#include "3dlib/characterrender.h"
#include "3dlib/dcbitmap.h"
#include "state/clientstate.h"
#include "support/ownunits.h"
#include "ui/controls/uipcgage.h"
#include "ui/controls/uiplayergage.h"
#include "world/actorpicknode.h"

#include <gtest/gtest.h>

namespace {

// A non-player actor that logs the messages it sends itself and the others it gets.
class NpcRecorder : public CNpc {
public:
    std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override
    {
        // Logged before forwarding, so a message sent from within the handling of another appears
        // after it.
        messages.push_back(message);
        return CNpc::SendMsg(sender, message, value1, value2, value3, value4);
    }
    // Looks through the whole log since the actor was made or the log last cleared; a test that
    // reuses an actor must clear it first.
    bool Got(int message) const { return std::find(messages.begin(), messages.end(), message) != messages.end(); }
    std::vector<int> messages;
};

// A message sprite that remembers whether it was told to end.
class NpcMarkSprite : public TestActor {
public:
    std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override
    {
        // Latches: once an end message has come, later messages do not reset it.
        ended = ended || message == AMSG_END;
        return TestActor::SendMsg(sender, message, value1, value2, value3, value4);
    }
    bool ended = false;
};

class NpcTest : public ActorWorldFixture {
protected:
    void SetUp() override
    {
        ActorWorldFixture::SetUp();
        // The four slots are, in order, pet, homunculus, mercenary and elemental; -1 means there
        // is none. They are global, so a leftover id would turn some later actor into an own unit.
        SetOwnUnits(-1, -1, -1, -1);
        g_ActorPickNode.Clear();
        // A loaded level table: the characters' level 0 is then never the top level, whose
        // aura would be one more effect.
        g_clientState.m_maxBaseLevel = 99;
    }
    void TearDown() override
    {
        // The globals are set back before the base fixture takes its world down.
        SetOwnUnits(-1, -1, -1, -1);
        g_ActorPickNode.Clear();
        g_clientState.m_maxBaseLevel = 0;
        ActorWorldFixture::TearDown();
    }

    // Fills in job and object type without an appearance message, so nothing that an appearance
    // triggers has happened yet.
    NpcRecorder* AddNpc(int gid, int job, std::uint8_t objectType = 5)
    {
        auto* npc = AddActor<NpcRecorder>(gid);
        npc->m_job = job;
        npc->m_objectType = objectType;
        return npc;
    }

    // Sends the appearance of a unit standing at cell (50, 50) with an area span.
    static void Appear(CNpc& npc, int job, int areaX = 0, int areaY = 0)
    {
        // Lives on the stack and is passed by address, so it is valid only while SendMsg runs.
        SActorEntryRecord record;
        record.gid = npc.m_gid;
        record.job = job;
        record.cellX = 50;
        record.cellY = 50;
        record.areaSizeX = areaX;
        record.areaSizeY = areaY;
        npc.SendMsg(nullptr, AMSG_APPEAR, ToArg(&record), 0, 0, 0);
    }
};

TEST_F(NpcTest, SetBodyChoosesTheFolderByJobRange)
{
    // The last column tells whether SetBody notes the job in m_spriteJob; where it does not, the
    // field stays 0.
    struct SCase {
        int job;
        const char* folder;
        bool keepsSpriteJob;
    };
    // The ranges are not contiguous: 6001 and 6052 are homunculus bodies and 6020 a humanoid one,
    // while 6053, just past 6052, is again a monster.
    const SCase cases[] = {
        { 46, "NPC\\", true },
        { 10005, "NPC\\", true },
        { 6020, "인간족\\몸통\\", false },
        { 1002, "몬스터\\", true },
        { 6053, "몬스터\\", true },
        { 6001, "homun\\", false },
        { 6052, "homun\\", false },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.job);
        const std::string name = std::string(c.folder) + g_clientState.GetJobName(c.job, -1);
        // The files are written before SetBody so that it finds them under the folder and name the
        // row expects.
        WriteSprite(name + ".spr", RowSprite(4, 4));
        WriteSprite(name + ".act", TaggedAction(1, 1, 7));
        CNpc npc;
        npc.SetBody(c.job);
        ASSERT_NE(npc.GetActName(), nullptr);
        EXPECT_EQ(std::string(npc.GetActName()), name + ".act");
        EXPECT_EQ(npc.m_spriteJob, c.keepsSpriteJob ? c.job : 0);
    }
}

TEST_F(NpcTest, UnderTheDisguiseViewMonstersTakeTheEventBodyOfTheDay)
{
    // The body's layer tag of every quad drawn, the shadow left out.
    const auto bodyTags = [this] {
        std::vector<int> tags;
        for (const SQueuedQuad& quad : Quads()) {
            // The tag is the red byte of the quad's colour; 99 belongs to the shadow and is
            // skipped.
            if (const int tag = int((quad.Color() >> 16) & 0xFF); tag != 99) {
                tags.push_back(tag);
            }
        }
        return tags;
    };
    // The job names are global, so they are saved here and put back at the end.
    const std::vector<std::string> savedNames = g_clientState.m_jobNames;
    // 1390 entries make 1389 the last valid index, the one the event monster needs.
    g_clientState.m_jobNames.assign(1390, "");
    g_clientState.m_jobNames[1002] = "slime";
    g_clientState.m_jobNames[1389] = "lantern";
    const std::string own = "몬스터\\" + g_clientState.GetJobName(1002, -1);
    WriteSprite(own + ".spr", RowSprite(4, 4));
    // The own body carries tag 7 and the event body below tag 9, so the colour of a quad tells
    // which of them was drawn.
    WriteSprite(own + ".act", TaggedAction(1, 1, 7));
    plat::LocalTime local;
    local.day = 4; // 4 % 3 == 1: the day's event monster is job 1389
    m_clock.SetLocalTime(local);
    const std::string event = "몬스터\\" + g_clientState.GetJobName(1389, 0);
    WriteSprite(event + ".spr", RowSprite(4, 4));
    WriteSprite(event + ".act", TaggedAction(1, 1, 9));
    CNpc monster;
    monster.m_job = 1002;
    monster.SetBody(1002);
    CNpc keeper;
    keeper.m_job = 46;
    keeper.SetBody(46);
    // The bodies were set once before the loop, so the flag has to take effect at drawing time,
    // without another SetBody.
    for (const int flag : { 0, 1 }) {
        SCOPED_TRACE(flag);
        g_eventSpriteFlag = flag;
        // Empties the queue, or the quads of the previous drawing would be counted again.
        m_renderer->ResetLists();
        monster.Render(LookAtOrigin(0, 100));
        EXPECT_EQ(bodyTags(), (std::vector<int> { flag == 1 ? 9 : 7 }));
        m_renderer->ResetLists();
        keeper.Render(LookAtOrigin(0, 100));
        EXPECT_EQ(bodyTags(), (std::vector<int> { 46 })) << "no monster: its own body";
    }
    g_eventSpriteFlag = 0;
    g_clientState.m_jobNames = savedNames;
}

TEST_F(NpcTest, AreaJobGetsATenByTenAreaAndStartsItsEffectOnceWhileShown)
{
    CNpc* hidden = AddActor<CNpc>(7);
    // Hidden before it appears, so the appearance sets the area but must not start the effect yet.
    hidden->m_bodyVisible = 0;
    Appear(*hidden, CNpc::kAreaJob);
    // The record gave a span of 0; the job itself supplies the 10.
    EXPECT_EQ(hidden->m_areaSizeX, 10);
    EXPECT_EQ(hidden->m_areaSizeY, 10);
    EXPECT_EQ(hidden->m_visible, 0);
    EXPECT_TRUE(made.empty());
    hidden->m_bodyVisible = 1;
    // Called twice: the first call after becoming visible starts the effect, the second must not
    // start another.
    hidden->SetAction(0, 1);
    hidden->SetAction(0, 1);
    EXPECT_EQ(made.size(), 1u);
    EXPECT_FLOAT_EQ(hidden->m_areaRect[2] - hidden->m_areaRect[0], 10.0f);
}

TEST_F(NpcTest, PeriodicEffectJobRepeatsItsEffectAlsoAcrossTheClockWrap)
{
    // The second start lies 1024 ms before the clock wraps, so the 2000 ms wait below crosses 0.
    for (const std::uint32_t start : { 1000u, 0xFFFFFC00u }) {
        SCOPED_TRACE(start);
        m_clock.SetMs(start);
        made.clear();
        CNpc* source = AddActor<CNpc>(8);
        Appear(*source, CNpc::kPeriodicEffectJob);
        source->m_moveSpeed = 17; // the effect id it repeats
        for (int frame = 0; frame < 3; ++frame) {
            m_clock.AdvanceMs(1);
            EXPECT_TRUE(source->OnProcess());
        }
        EXPECT_EQ(made.size(), 3u); // span 0: every frame
        // The span is the pause in seconds. After exactly 2000 ms nothing happens; one more
        // millisecond starts the next effect, so the age must exceed the pause.
        source->m_areaSizeX = 2;
        m_clock.AdvanceMs(2000);
        source->OnProcess();
        EXPECT_EQ(made.size(), 3u);
        m_clock.AdvanceMs(1);
        source->OnProcess();
        EXPECT_EQ(made.size(), 4u);
        // Frees id 8 for the next pass, which starts with a fresh actor and no remembered time.
        m_world->RemoveObject(source);
    }
}

TEST_F(NpcTest, AreaChangesOfPickOnlyAndEffectJobsApplyOncePerAppearance)
{
    CNpc* pick = AddActor<CNpc>(9);
    // The spans are doubled. 0x50000000 doubled would be 2684354560, more than a signed 32-bit
    // value holds, so it is cut to the maximum; 6 simply becomes 12.
    Appear(*pick, CNpc::kPickOnlyJob, 0x50000000, 6);
    pick->SetAction(0, 1);
    // A repeated call must not double again, which would turn the 12 into 24.
    pick->SetAction(0, 1);
    EXPECT_EQ(pick->m_areaSizeX, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(pick->m_areaSizeY, 12);

    CNpc* source = AddActor<CNpc>(10);
    Appear(*source, CNpc::kPeriodicEffectJob, 0, 4);
    // Read after the appearance, so a shift made by the span of 4 is already included and
    // SetAction must not add it a second time.
    const float height = source->m_pos[1];
    source->SetAction(0, 1);
    EXPECT_FLOAT_EQ(source->m_pos[1], height);
}

TEST_F(NpcTest, PickOnlyJobRegistersAPickBoxAndHiddenJobDrawsNothing)
{
    CNpc* pick = AddActor<CNpc>(11);
    Appear(*pick, CNpc::kPickOnlyJob, 200, 100);
    pick->m_pickable = 1;
    pick->Render(LookAtOrigin(0, 100));
    ASSERT_EQ(g_ActorPickNode.RecordCount(), 1u);
    // Picks at the projected position of the actor, which lies within its box.
    const SPickRecord* record = g_ActorPickNode.Pick(float(pick->m_screenX), float(pick->m_screenY));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->objectId, 11);
    EXPECT_TRUE(Quads().empty()); // no shadow, no body

    const std::string name = "NPC\\" + g_clientState.GetJobName(CNpc::kHiddenJob, -1);
    // The hidden job gets real sprite files, so that the empty queue comes from the job and not
    // from a missing sprite.
    WriteSprite(name + ".spr", RowSprite(4, 4));
    WriteSprite(name + ".act", TaggedAction(8, 1, 7));
    CNpc* hidden = AddActor<CNpc>(12);
    Appear(*hidden, CNpc::kHiddenJob);
    // Even an actor flagged as visible must draw nothing with this job.
    hidden->m_visible = 1;
    hidden->Render(LookAtOrigin(0, 100));
    EXPECT_TRUE(Quads().empty());
}

// The area marker's box spans 50 units each way, the pick-only object's half its (doubled)
// spans; a unit is the projection scale over 1.34 at any screen height.
TEST_F(NpcTest, SpecialJobPickBoxesAreSizedByTheProjectionScaleOverOnePointThreeFour)
{
    struct SCase {
        int job;
        int areaX;
        int areaY;
        float halfX;
        float halfY;
    };
    // The pick-only object passes 60 and 30, which are doubled to 120 and 60; half of those is 60
    // and 30 again, so the expected halves equal the values passed in.
    const SCase cases[] = { { CNpc::kAreaJob, 0, 0, 50, 50 }, { CNpc::kPickOnlyJob, 60, 30, 60, 30 } };
    int id = 30;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.job);
        // Leaves only this row's record, as the count of one further down requires.
        g_ActorPickNode.Clear();
        CNpc* npc = AddActor<CNpc>(id++);
        Appear(*npc, c.job, c.areaX, c.areaY);
        npc->m_bodyVisible = 1;
        npc->m_pickable = 1;
        const CMatrix view = LookAtOrigin(0, 100);
        npc->Render(view);
        float sx = 0, sy = 0, rhw = 0;
        // Projects the same point with the same view as Render, so the expected size uses the same
        // depth as the box.
        g_Renderer->ProjectPoint(npc->m_pos.data(), view, sx, sy, rhw);
        const float unit = g_Renderer->GetScreenScale(rhw) / 1.34f;
        ASSERT_EQ(g_ActorPickNode.RecordCount(), 1u);
        const SPickRecord* record = g_ActorPickNode.Pick(sx, sy);
        ASSERT_NE(record, nullptr);
        // The box reaches out by the half span to both sides, hence the factor 2; for the area
        // marker that is 100 units. One pixel of difference is allowed.
        EXPECT_NEAR(record->right - record->left, 2 * c.halfX * unit * g_Renderer->GetScaleX(), 1.0f);
        EXPECT_NEAR(record->bottom - record->top, 2 * c.halfY * unit * g_Renderer->GetScaleY(), 1.0f);
    }
}

TEST_F(NpcTest, AStandingNonPlayerCharacterCanBeClicked)
{
    CNpc* keeper = AddActor<CNpc>(13);
    Appear(*keeper, 100);
    // Turned off first, so the 1 afterwards can come only from SetAction.
    keeper->m_pickable = 0;
    keeper->SetAction(0, 1);
    EXPECT_EQ(keeper->m_pickable, 1);
}

TEST_F(NpcTest, SetActionPlaysTheTableOfNonPlayerActions)
{
    // The entry state chooses a performance and counts only for kind 0. The kinds used here are 0
    // stand, 1 walk, 2 attack, 3 die and 7 sit.
    struct SCase {
        const char* name;
        int job;
        std::uint8_t objectType;
        int entryState;
        int kind;
        int expectedAction;
    };
    // Job and object type decide together: job 6001 sits with 40 as type 8 but with 16 as type 9.
    // An unlisted performance such as 9 falls back to 40, the action of performance 1.
    const SCase cases[] = {
        { "NPC stands whatever comes", 46, 5, 0, 2, 0 },
        { "object type 1 stands too", 1002, 1, 0, 1, 0 },
        { "performance 1", 1002, 5, 1, 0, 40 },
        { "performance 4", 1002, 5, 4, 0, 64 },
        { "other performance", 1002, 5, 9, 0, 40 },
        { "homunculus 6052 attacks with 16", 6052, 8, 0, 2, 16 },
        { "monster attack", 1002, 5, 0, 2, 16 },
        { "humanoid attack", 6020, 9, 0, 2, 80 },
        { "monster dies", 1002, 5, 0, 3, 32 },
        { "humanoid dies", 6020, 9, 0, 3, 64 },
        { "homunculus sits", 6001, 8, 0, 7, 40 },
        { "mercenary sits", 6001, 9, 0, 7, 16 },
        { "humanoid sits", 6020, 9, 0, 7, 96 },
        { "walk", 1002, 5, 0, 1, 8 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        NpcRecorder* npc = AddNpc(20, c.job, c.objectType);
        npc->m_entryState = c.entryState;
        npc->SetAction(c.kind, 1);
        EXPECT_EQ(npc->m_baseAction, c.expectedAction);
        EXPECT_EQ(npc->m_actionKind, c.kind);
        // Standing uses the entry state up, so a performance plays once and the next stand is an
        // ordinary one.
        if (c.kind == 0) {
            EXPECT_EQ(npc->m_entryState, 0);
        }
        m_world->RemoveObject(npc);
    }
}

TEST_F(NpcTest, AnArcherMonstersArrowWaitsTheFractionalFramesOfItsAttackFrame)
{
    // Action 16 (the attack): 6 frames, so the attack frame is 4, at 1.3 ticks a frame.
    ActWriter writer(0x205);
    // Seventeen actions are written because the attack is looked up by index 16, which has to
    // exist.
    for (int action = 0; action <= 16; ++action) {
        std::vector<ActWriter::SMotion> motions(6);
        for (ActWriter::SMotion& motion : motions) {
            motion.clips = { ActWriter::SClip {} };
        }
        writer.AddAction(motions);
    }
    writer.SetDelay(16, 1.3f);
    WriteSprite("archer.act", writer.Build());
    NpcRecorder* archer = AddNpc(23, 1016);
    // The action file is named directly, so the test does not depend on the body files of job
    // 1016.
    archer->SetActName("archer.act");
    ASSERT_NE(archer->GetActRes(), nullptr);
    // Set before the attack starts, since the arrow takes its target at that moment.
    archer->m_targetGid = 77;
    archer->SetAction(2, 1);
    ASSERT_EQ(m_host.arrowDelays.size(), 1u);
    EXPECT_EQ(m_host.projectiles[0].value1, 77);
    // The wait is 5.2 ticks and must keep its fraction; whole ticks would give 5.
    EXPECT_FLOAT_EQ(m_host.arrowDelays[0], 4 * 1.3f);
}

TEST_F(NpcTest, DeathOfAFrozenUnitAndHurtDuringATimedSequence)
{
    NpcRecorder* frozen = AddNpc(21, 1002);
    // Body state 2 is the frozen one. Dying has to take its mark away and play the breaking mark
    // once, besides laying the body flat and making it unpickable.
    frozen->m_bodyState = 2;
    frozen->SetAction(3, 1);
    EXPECT_TRUE(frozen->Got(AMSG_MARK_FREEZE_OFF));
    EXPECT_TRUE(frozen->Got(AMSG_MARK_FREEZE_ONCE));
    EXPECT_EQ(frozen->m_lyingFlat, 1);
    EXPECT_EQ(frozen->m_pickable, 0);

    NpcRecorder* busy = AddNpc(22, 1002);
    busy->SetAction(2, 1);
    // With both flags set the attack sequence is timed and must not be interrupted, so the hurt
    // action (kind 4) is ignored and kind 2 with base action 16 stays.
    busy->m_seq.rangeSeqOn = 1;
    busy->m_seq.seqTimed = 1;
    busy->SetAction(4, 1);
    EXPECT_EQ(busy->m_actionKind, 2);
    EXPECT_EQ(busy->m_baseAction, 16);
}

TEST_F(NpcTest, OwnPetPerformanceAsksForItsEmotion)
{
    NpcRecorder* pet = AddNpc(23, 1002);
    // Makes the actor the player's own pet; the request to the game mode depends on this id
    // matching the actor's.
    g_clientState.m_petAid = 23;
    pet->m_entryState = 2;
    pet->SetAction(0, 1);
    const auto talk = std::find_if(
        m_host.sent.begin(), m_host.sent.end(), [](const auto& s) { return s.message == GMSG_COMPANION_TALK; });
    EXPECT_NE(talk, m_host.sent.end());
    // Performance 2 plays action 48, between the 40 and 64 of performances 1 and 4 in the action
    // table test.
    EXPECT_EQ(pet->m_baseAction, 48);
}

TEST_F(NpcTest, GaugesOfOwnUnitsAndOtherUnits)
{
    struct SCase {
        std::uint8_t objectType;
        std::size_t ownSlot;
        int height;
    };
    // Each object type goes with its own slot, and the gauge's height differs by type.
    const SCase cases[] = { { 8, 1, 13 }, { 7, 0, 5 }, { 9, 2, 9 } };
    for (const SCase& c : cases) {
        SCOPED_TRACE(int(c.objectType));
        NpcRecorder* unit = AddNpc(30, 6001, c.objectType);
        SetOwnUnit(c.ownSlot, 30);
        unit->m_screenX = 100;
        unit->m_screenY = 200;
        unit->SendMsg(nullptr, AMSG_HP_BAR, 5, 10, 0, 0);
        // The actor keeps only the window's serial number. The cast gives null for a window of
        // another class, so this also checks the kind of gauge.
        auto* gauge = dynamic_cast<UIPlayerGage*>(g_WindowMgr->FindWindowBySerial(unit->m_companionGage));
        ASSERT_NE(gauge, nullptr);
        EXPECT_EQ(gauge->GetWidth(), 60);
        EXPECT_EQ(gauge->GetHeight(), c.height);
        // The gauge is 60 wide and centred under the actor: 100 - 30 = 70. Its top lies 12 below
        // the screen position, at 212.
        EXPECT_EQ(gauge->GetX(), 70);
        EXPECT_EQ(gauge->GetY(), 212);
        // The slot is emptied before the actor goes, so the gauge must be given up through the
        // actor's own serial and not because the actor is still an own unit.
        SetOwnUnit(c.ownSlot, -1);
        const std::size_t pending = g_WindowMgr->PendingDeleteCount();
        m_world->RemoveObject(unit);
        EXPECT_EQ(g_WindowMgr->PendingDeleteCount(), pending + 1);
    }

    // An actor in no own slot gets the other gauge class, under another field, and it shows the
    // message's values directly.
    NpcRecorder* other = AddNpc(31, 1002);
    other->SendMsg(nullptr, AMSG_HP_BAR, 30, 90, 0, 0);
    auto* gauge = dynamic_cast<UIPcGage*>(g_WindowMgr->FindWindowBySerial(other->m_unitGage));
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->GetHeight(), 5);
    EXPECT_EQ(gauge->GetHpGageValue(), 30);
    EXPECT_EQ(gauge->GetHpGageMax(), 90);
}

TEST_F(NpcTest, TheOwnCompanionsGaugeShowsItsBlock)
{
    // Each own companion's gauge fills from its block as the packets change it: the
    // elemental's hit and spell points, the pet's hunger alone over the whole gauge and the
    // homunculus's fullness out of 100 in its third bar.
    struct SCase {
        // A plain function pointer is enough, as the lambdas capture nothing.
        std::uint8_t objectType;
        std::size_t ownSlot;
        void (*fill)(CClientState&, std::int32_t);
        // The y positions at which the bars to be compared are drawn.
        std::vector<int> rows;
    };
    const SCase cases[] = {
        { 10, 3,
            [](CClientState& s, std::int32_t v) {
                s.m_elementalInfo = { 32, v, 100, v, 100 };
            },
            { 2, 6 } },
        { 7, 0, [](CClientState& s, std::int32_t v) { s.m_petInfo.hunger = v; }, { 2 } },
        { 8, 1,
            [](CClientState& s, std::int32_t v) {
                s.m_homunInfo.hunger = v;
                s.m_homunInfo.exp = 0;
                s.m_homunInfo.expNeeded = 1000;
            },
            { 10 } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(int(c.objectType));
        NpcRecorder* unit = AddNpc(32, 2114, c.objectType);
        SetOwnUnit(c.ownSlot, 32);
        c.fill(g_clientState, 0);
        // The message creates the gauge, but its two zeros are not what is shown; the gauge reads
        // the companion's block when it draws.
        unit->SendMsg(nullptr, AMSG_HP_BAR, 0, 0, 0, 0);
        auto* gauge = dynamic_cast<UIPlayerGage*>(g_WindowMgr->FindWindowBySerial(unit->m_companionGage));
        ASSERT_NE(gauge, nullptr);
        gauge->OnDraw();
        std::vector<std::uint32_t> empty;
        for (const int row : c.rows) {
            // x = 50 lies near the right end of a gauge 60 wide, so the pixel changes only when
            // the bar is almost full.
            empty.push_back(gauge->Surface()->At(50, row));
        }
        // Changes the block without sending a new message, so a differing pixel proves that OnDraw
        // reads the block afresh.
        c.fill(g_clientState, 100);
        gauge->OnDraw();
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_NE(gauge->Surface()->At(50, c.rows[i]), empty[i]) << "row " << c.rows[i];
        }
        SetOwnUnit(c.ownSlot, -1);
        m_world->RemoveObject(unit);
    }
    // The blocks are global and would otherwise keep the values of the last rows.
    g_clientState.m_elementalInfo = SElementalInfo {};
    g_clientState.m_petInfo = SPetInfo {};
    g_clientState.m_homunInfo = SHomunInfo {};
}

TEST_F(NpcTest, QuestMarkFollowsTheTable)
{
    std::vector<NpcMarkSprite*> sprites;
    // Takes the place of the host's sprite maker and keeps each sprite, so the test can later see
    // whether the actor ended it.
    m_host.makeSprite = [&](const FakeActorHost::SSpriteRequest&) -> CGameObject* {
        auto* sprite = static_cast<NpcMarkSprite*>(m_world->AddObject(std::make_unique<NpcMarkSprite>()));
        sprites.push_back(sprite);
        return sprite;
    };
    NpcRecorder* npc = AddNpc(40, 46);
    m_host.questMarks[40] = SQuestMark { 1, 2, 2, 0 };
    npc->UpdateNpcMark();
    // An unchanged mark must not ask for a second sprite.
    npc->UpdateNpcMark();
    ASSERT_EQ(m_host.sprites.size(), 1u);
    EXPECT_EQ(m_host.sprites[0].kind, 38);
    EXPECT_EQ(m_host.sprites[0].owner, 40);

    // A change of kind or of icon alone replaces the sprite: the old one is told to end and a new
    // one is requested.
    m_host.questMarks[40].kind = 7;
    npc->UpdateNpcMark();
    ASSERT_EQ(m_host.sprites.size(), 2u);
    EXPECT_EQ(m_host.sprites[1].kind, 61);
    EXPECT_TRUE(sprites[0]->ended);

    m_host.questMarks[40].icon = 3;
    npc->UpdateNpcMark();
    EXPECT_EQ(m_host.sprites.size(), 3u);
    EXPECT_TRUE(sprites[1]->ended);

    // A mark that is gone ends its sprite without asking for another and resets the remembered
    // kind.
    m_host.questMarks.erase(40);
    npc->UpdateNpcMark();
    EXPECT_TRUE(sprites[2]->ended);
    EXPECT_EQ(npc->m_markKind, kNoQuestMark);
}

TEST_F(NpcTest, AQuestMarkWithoutASpriteIsNotAskedForEveryFrame)
{
    // The host now returns no sprite. The actor still has to remember the mark it asked for, or
    // each frame would send the same request again.
    m_host.makeSprite = nullptr;
    NpcRecorder* npc = AddNpc(41, 46);
    m_host.questMarks[41] = SQuestMark { 1, 2, 3, 0 };
    npc->UpdateNpcMark();
    npc->UpdateNpcMark();
    EXPECT_EQ(m_host.sprites.size(), 1u);
    EXPECT_EQ(npc->m_markEffect, 0u);
}

TEST_F(NpcTest, ThePointerMarkStandsOverMarkedMonstersAndTheOwnMercenaryWhileTheirCompanionIsThere)
{
    // The own mercenary's frame also runs its script.
    m_root.WriteFile("AI/AI_M.lua", "function AI(id) end");
    constexpr int kMarked = 50;
    constexpr int kMercenary = 51;
    constexpr int kOther = 52;
    NpcRecorder* marked = AddNpc(kMarked, 1002);
    NpcRecorder* mercenary = AddNpc(kMercenary, 6017, 9);
    NpcRecorder* other = AddNpc(kOther, 1002);
    g_clientState.m_hasHomun = true;
    m_world->MarkActor(kMarked);
    SetOwnUnit(2, kMercenary);

    // The marked monster depends on the homunculus and the own mercenary on the mercenary flag;
    // the third actor is neither and never shows the pointer.
    struct SCase {
        bool hasHomun;
        bool hasMerc;
        NpcRecorder* npc;
        bool shown;
    };
    const SCase cases[] = {
        { true, false, marked, true },
        { false, false, marked, false },
        { false, true, mercenary, true },
        { true, false, mercenary, false },
        { true, true, other, false },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "actor " << c.npc->m_gid << " homunculus " << c.hasHomun
                                        << " mercenary " << c.hasMerc);
        g_clientState.m_hasHomun = c.hasHomun;
        g_clientState.m_hasMerc = c.hasMerc;
        // The actors are used for several rows, so messages of an earlier frame have to go first.
        c.npc->messages.clear();
        c.npc->OnProcess();
        EXPECT_EQ(c.npc->Got(AMSG_MARK_31), c.shown);
        // Each frame sends one of the two messages, never both and never neither.
        EXPECT_EQ(c.npc->Got(AMSG_MARK_31_OFF), !c.shown);
    }
    g_clientState.m_hasHomun = false;
    g_clientState.m_hasMerc = false;
}

TEST_F(NpcTest, CharacterNpcTakesItsLookFromTheFirstAppearanceOnly)
{
    auto* npc = static_cast<CCharacterNpc*>(m_world->AddActor(std::make_unique<CCharacterNpc>()));
    SActorEntryRecord record;
    record.gid = 50;
    record.job = 1;
    // The hair style travels here and not in the look block, so it needs a check of its own.
    record.appearValue = 12;
    record.look.bodyPalette = 3;
    record.look.bottom = 4;
    record.look.costume = 2;
    npc->SendMsg(nullptr, AMSG_APPEAR, ToArg(&record), 0, 0, 0);
    ASSERT_NE(npc->Composer(), nullptr);
    EXPECT_EQ(npc->Composer()->m_bodyPalette, 3);
    // The bottom headgear of the look goes to slot 0 of the composer's accessories.
    EXPECT_EQ(npc->Composer()->m_accessory[0], 4);
    EXPECT_EQ(npc->Composer()->m_head, 12) << "the hair style comes as the appearance value";
    EXPECT_EQ(npc->Composer()->m_costume, 2);
    record.look.bodyPalette = 5;
    // The second appearance carries palette 5 but leaves the look at 3; the same record sent as
    // AMSG_PLACE does change it.
    npc->SendMsg(nullptr, AMSG_APPEAR, ToArg(&record), 0, 0, 0);
    EXPECT_EQ(npc->Composer()->m_bodyPalette, 3);
    npc->SendMsg(nullptr, AMSG_PLACE, ToArg(&record), 0, 0, 0);
    EXPECT_EQ(npc->Composer()->m_bodyPalette, 5);
}

} // namespace
