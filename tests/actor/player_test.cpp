/*
 * Drives an own player character through messages and per-frame steps and checks what it asks of
 * the game mode, which a fake host records in m_host.sent. A test seeds g_clientState first,
 * because the character reads its id, cell, looks and speed while it is being created, and then
 * calls MakePlayer, which empties the record. Orders arrive through SendMsg and mostly just set a
 * pending command; StepCommand turns that command into a walk, skill or action request. Time moves
 * only through m_clock, so throttles can be tested to the millisecond. Client state, hooks and
 * overlays are global and are put back after use.
 */
#include "pcfixture.h"

#include "3dlib/screenoverlays.h"
#include "actor/actormsg.h"
#include "actor/player.h"
#include "gamedata/guildinfo.h"
#include "gamedata/msgstringtable.h"
#include "ui/manager/uiwindowmgr.h"
#include "world/navigationhooks.h"
#include "world/navigationmgr.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Seeds the client state the character is built from. These are globals that outlive a test, so
// TearDown sets the id, the cell and the speed back to 0 before the base fixture is taken down.
class PlayerTest : public PcFixture {
protected:
    void SetUp() override
    {
        PcFixture::SetUp();
        g_clientState.m_accountId = 2000001;
        g_clientState.m_posX = 52;
        g_clientState.m_posY = 51;
        g_clientState.m_dir = 0;
        g_clientState.m_effectState = 0;
        g_clientState.m_own.m_stateValues = {};
        // The character's move speed comes from here: 120 is expected in m_moveSpeed after
        // creation, and the chase limit in the order test is worked out from it.
        g_clientState.m_own.m_param0 = 120;
    }
    void TearDown() override
    {
        g_clientState.m_accountId = 0;
        g_clientState.m_posX = g_clientState.m_posY = 0;
        g_clientState.m_own.m_param0 = 0;
        PcFixture::TearDown();
    }

    // Adds a new character to the world, which takes over ownership; the returned pointer is only
    // borrowed. Client state has to be set before this call, since later changes do not reach the
    // values the character copied while being made.
    CPlayer* MakePlayer()
    {
        auto* player = static_cast<CPlayer*>(m_world->AddObject(std::make_unique<CPlayer>()));
        // Creation may itself send to the game mode. Dropping those entries lets a test count from
        // zero.
        m_host.sent.clear();
        return player;
    }
    // Counts the entries of one message kind since m_host.sent was last cleared, so a test that
    // clears the record in between counts only what came afterwards.
    int SentCount(int message) const
    {
        return int(std::count_if(
            m_host.sent.begin(), m_host.sent.end(), [message](const auto& s) { return s.message == message; }));
    }
};

TEST_F(PlayerTest, TheOwnCharacterStartsAtTheOwnCellWithItsIdAndMoveEffect)
{
    g_GuildInfo.m_guildId = 77;
    g_clientState.m_own.m_lookType2 = { 1201, 0 };
    g_clientState.m_own.m_lookType13 = 3;
    CPlayer* player = MakePlayer();
    // The globals are reset before the checks. The expectations below therefore hold only if the
    // character took its own copy during creation, the guild id included.
    g_GuildInfo.m_guildId = 0;
    g_clientState.m_own.m_lookType2 = {};
    g_clientState.m_own.m_lookType13 = 0;
    EXPECT_EQ(player->m_weapon, 1201) << "the weapon of the own look type 2";
    EXPECT_EQ(player->m_costume, 3) << "the body style of the own look type 13";
    EXPECT_EQ(player->m_gid, 2000001);
    EXPECT_EQ(player->GetGuildId(), 77) << "the own guild";
    EXPECT_EQ(player->m_cellX, 52);
    EXPECT_EQ(player->m_cellY, 51);
    // Cells are 5 units wide and the position is the cell's middle, with cell 50 starting at 0:
    // (52 - 50) * 5 + 2.5 = 12.5 and (51 - 50) * 5 + 2.5 = 7.5.
    EXPECT_FLOAT_EQ(player->m_pos[0], 12.5f);
    EXPECT_FLOAT_EQ(player->m_pos[2], 7.5f);
    EXPECT_EQ(player->m_moveSpeed, 120);
    EXPECT_EQ(player->m_actionKind, 0);
    EXPECT_EQ(std::count(launched.begin(), launched.end(), 164), 1);
    EXPECT_TRUE(player->HasEffect(164));
    // Creation also runs the start of the status effects, which leaves this flag set even though
    // the test added no status.
    EXPECT_TRUE(g_ownStatusList.effectsStarted);
}

TEST_F(PlayerTest, TheOwnCharacterCarriesTheOwnLeftHandItemAsItsShield)
{
    // Must be in place before MakePlayer: whether the left-hand item becomes the shield is decided
    // from its view class during creation.
    GetItemTable()[2101].m_viewClass = -1;
    g_clientState.m_own.m_lookType2 = { 1201, 2101 };
    CPlayer* player = MakePlayer();
    g_clientState.m_own.m_lookType2 = {};
    EXPECT_EQ(player->m_shield, 2101) << "a left-hand item of a negative view class is the shield";
}

TEST_F(PlayerTest, TheOwnCharacterTakesItsLevelAndShowsTheLevelAuraItCallsFor)
{
    // The aura case needs the base level and the maximum to be known before creation; here both
    // are 99, so the character stands at its highest level.
    g_clientState.m_baseLevel = 99;
    g_clientState.m_maxBaseLevel = 99;
    CPlayer* player = MakePlayer();
    g_clientState.m_baseLevel = 0;
    g_clientState.m_maxBaseLevel = 0;
    EXPECT_EQ(player->m_level, 99);
    EXPECT_EQ(player->m_auraShown, g_clientState.m_auraGeneration) << "the level aura was shown";
}

TEST_F(PlayerTest, AWalkOrderTellsTheRouteGuideItsDestination)
{
    CPlayer* player = MakePlayer();
    // A static can be used by the hook lambda without a capture. It is zeroed separately because a
    // static keeps its value when the test is repeated in the same process.
    static int redraws = 0;
    redraws = 0;
    // The hooks are global, so the current set is kept, one entry is replaced in a copy, and the
    // saved set is put back at the end.
    const SNavigationHooks saved = NavigationHooks();
    SNavigationHooks hooks = saved;
    hooks.redrawNaviWindow = [] { ++redraws; };
    SetNavigationHooks(hooks);
    // The redraw is expected while a guide is running, so the manager has to accept the guiding
    // state before the walk is ordered.
    ASSERT_TRUE(g_NavigationMgr.SetGuideState(CNavigationMgr::kGuiding));
    const std::uint32_t now = g_clientState.GetConnectionAge();
    // The move starts at the current connection age and leads from the own cell (52, 51) to (54,
    // 51), two cells east.
    SActorMoveRecord move { std::int32_t(now), 52, 51, 8, 8, 54, 51 };
    player->SendMsg(nullptr, AMSG_MOVE, ToArg(&move), 0, 0, 0);
    EXPECT_EQ(redraws, 1);
    g_NavigationMgr.SetGuideState(CNavigationMgr::kGuideReset);
    SetNavigationHooks(saved);
}

// A window that counts the redraws asked of it.
class PlayerRedrawProbe final : public UIWindow {
public:
    // Counts first and then passes the call on, so the window still behaves like an ordinary one.
    void Invalidate() override
    {
        ++s_count;
        UIWindow::Invalidate();
    }
    // Shared by the class because the window manager makes the probe through a factory and the
    // test keeps no pointer to it. Tests zero it before the step they measure.
    static inline int s_count = 0;
};

// The expected count equals the switch itself: 0 redraws while it is off and exactly 1 for one
// OnProcess while it is on. The window has to exist beforehand, otherwise a count of 0 would prove
// nothing.
TEST_F(PlayerTest, TheCameraInformationWindowIsRedrawnOnlyWhileItIsSwitchedOn)
{
    g_WindowMgr->RegisterWindowClass(289, { [](int) -> UIWindow* { return new PlayerRedrawProbe; } });
    ASSERT_NE(g_WindowMgr->MakeWindow(289), nullptr);
    CPlayer* player = MakePlayer();
    for (const int shown : { 0, 1 }) {
        g_clientState.m_showCameraInfo = shown;
        // Drops redraws asked for while the window was made or in the previous round, so only the
        // single OnProcess below is counted.
        PlayerRedrawProbe::s_count = 0;
        player->OnProcess();
        EXPECT_EQ(PlayerRedrawProbe::s_count, shown) << shown;
    }
    g_clientState.m_showCameraInfo = 0;
}

// A window that keeps the ground-skill record it is handed.
class GroundSkillTextProbe final : public UIWindow {
public:
    // Message 68 carries a pointer to the skill record in value1. The record is copied, so the
    // test can read it after the call without relying on how long the sender keeps it. Other
    // messages go to the base window.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override
    {
        if (message == 68) {
            s_record = *reinterpret_cast<const CPlayer::SGroundSkill*>(value1);
            ++s_count;
            return 0;
        }
        return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
    }
    static inline CPlayer::SGroundSkill s_record {};
    static inline int s_count = 0;
};

TEST_F(PlayerTest, TheTwoTextGroundSkillsOpenTheirTextWindowWithThePendingSkill)
{
    CPlayer* player = MakePlayer();
    for (const auto& [skill, window] : { std::pair { 125, 84 }, std::pair { 220, 101 } }) {
        // The window is made through its registered class when the skill is executed, so the probe
        // has to be registered first: skill 125 opens window 84 and skill 220 opens window 101.
        g_WindowMgr->RegisterWindowClass(window, { [](int) -> UIWindow* { return new GroundSkillTextProbe; } });
        GroundSkillTextProbe::s_count = 0;
        // Builds the pending skill in steps: the ground order gives the skill and the cell, the
        // next message gives the level, and only the execute message acts on them. The record
        // handed to the window must hold values from both earlier messages.
        player->SendMsg(nullptr, AMSG_SKILL_ON_GROUND, skill, 60, 61, 0);
        player->SendMsg(nullptr, AMSG_SET_SKILL_LEVEL, 3, 0, 0, 0);
        // From here on the record covers the execute message alone, so the count of 0 ground skill
        // requests below speaks about that step.
        m_host.sent.clear();
        player->SendMsg(nullptr, AMSG_GROUND_SKILL_EXECUTE, 0, 0, 0, 0);
        EXPECT_NE(g_WindowMgr->GetWindow(window), nullptr) << skill;
        ASSERT_EQ(GroundSkillTextProbe::s_count, 1) << skill;
        EXPECT_EQ(GroundSkillTextProbe::s_record.skillId, skill);
        EXPECT_EQ(GroundSkillTextProbe::s_record.x, 60);
        EXPECT_EQ(GroundSkillTextProbe::s_record.y, 61);
        EXPECT_EQ(GroundSkillTextProbe::s_record.level, 3);
        EXPECT_EQ(SentCount(CPlayer::GMSG_GROUND_SKILL_REQUEST), 0) << "the window sends the skill";
        g_WindowMgr->DeleteWindow(window);
    }
}

// Traces the throttle: the walk at 0 ms is sent, the one at 100 ms is dropped, and the one at 400
// ms is sent again. The second half shows that a walk ordered during an attack is stored instead
// of sent.
TEST_F(PlayerTest, WalkRequestsAreThrottledAndDeferredWhileAttacking)
{
    CPlayer* player = MakePlayer();
    player->SendMsg(nullptr, AMSG_MOVE_REQUEST, 60, 61, 0, 0);
    m_clock.AdvanceMs(100);
    player->SendMsg(nullptr, AMSG_MOVE_REQUEST, 62, 61, 0, 0);
    ASSERT_EQ(SentCount(CPlayer::GMSG_WALK_REQUEST), 1);
    // The value is still 60, from the first request; the throttled order to 62 left no entry.
    EXPECT_EQ(m_host.sent.back().value1, 60);
    // Two clears for two orders: the pending click is cleared even when the throttle holds the
    // walk back.
    EXPECT_EQ(m_host.pendingClickClears, 2);
    m_clock.AdvanceMs(300);
    player->SendMsg(nullptr, AMSG_MOVE_REQUEST, 62, 61, 0, 0);
    EXPECT_EQ(SentCount(CPlayer::GMSG_WALK_REQUEST), 2);

    // While attacking, the walk waits for the next action.
    m_clock.AdvanceMs(400);
    // Another 400 ms have passed, so the throttle would let a walk through. Action kind 2 is what
    // holds the next order back.
    player->m_actionKind = 2;
    player->SendMsg(nullptr, AMSG_MOVE_REQUEST_DEFERRED, 70, 71, 0, 0);
    EXPECT_EQ(SentCount(CPlayer::GMSG_WALK_REQUEST), 2);
    EXPECT_EQ(player->m_deferredMove, 1);
    // Leaving the attack for action 0 sends the stored walk to 70. The stored x then returns to
    // -1, which marks that no walk is waiting, so the same walk is not sent a second time.
    player->SetAction(0, 1);
    EXPECT_EQ(SentCount(CPlayer::GMSG_WALK_REQUEST), 3);
    EXPECT_EQ(m_host.sent.back().value1, 70);
    EXPECT_EQ(player->m_deferredMoveX, -1);
}

// Checks which command an order leaves in m_command. StepCommand is never called here, so attack
// and skill orders are stored without sending an action request.
TEST_F(PlayerTest, OrdersFromTheGameMode)
{
    CPlayer* player = MakePlayer();
    auto* slow = static_cast<CPc*>(m_world->AddActor(std::make_unique<CPc>()));
    slow->m_gid = 700;
    slow->m_moveSpeed = 161; // above 4 x 120 / 3 = 160
    player->SendMsg(nullptr, AMSG_ATTACK_TARGET, 700, 0, 0, 0);
    EXPECT_EQ(player->m_command, CPlayer::kChase);
    // Exactly at the limit still counts as an attack; only a target above 160 is chased.
    slow->m_moveSpeed = 160;
    player->SendMsg(nullptr, AMSG_ATTACK_TARGET, 700, 0, 0, 0);
    EXPECT_EQ(player->m_command, CPlayer::kAttack);

    player->SendMsg(nullptr, AMSG_STOP_ATTACK, 0, 0, 0, 0);
    // The same order given twice on one target: the first starts an attack and the second turns it
    // into a chase. The stop before it clears the earlier attack on 700, so the first order counts
    // as new.
    player->SendMsg(nullptr, AMSG_OWN_60, 700, 0, 0, 0);
    EXPECT_EQ(player->m_command, CPlayer::kAttack);
    player->SendMsg(nullptr, AMSG_OWN_60, 700, 0, 0, 0);
    EXPECT_EQ(player->m_command, CPlayer::kChase);

    // Sitting blocks skills on targets; option bit 1 lets only a few through.
    player->SendMsg(nullptr, AMSG_STOP_ATTACK, 0, 0, 0, 0);
    // The action kind is written directly, which leaves out whatever SetAction would do besides.
    // Kind 6 is the sitting one, and the skill order is refused without touching the command.
    player->m_actionKind = 6;
    player->SendMsg(nullptr, AMSG_SKILL_ON_TARGET, 700, 28, 0, 0);
    EXPECT_EQ(player->m_command, CPlayer::kNone);
    player->m_actionKind = 0;
    // 1 << 1 is 2. With this bit set skill 28 is refused and the command stays kNone, while skill
    // 592 passes.
    player->m_option = 1 << 1;
    player->SendMsg(nullptr, AMSG_SKILL_ON_TARGET, 700, 28, 0, 0);
    EXPECT_EQ(player->m_command, CPlayer::kNone);
    player->SendMsg(nullptr, AMSG_SKILL_ON_TARGET, 700, 592, 0, 0);
    EXPECT_EQ(player->m_command, CPlayer::kSkillOnActor);
    EXPECT_EQ(player->m_skillId, 592);

    // Sitting down and standing up are asked of the game mode.
    player->m_option = 0;
    player->SendMsg(nullptr, AMSG_SIT_STAND, 0, 0, 0, 0);
    // Exactly one, because none of the orders above sent an action request by itself. Unlike them,
    // this message asks at once.
    ASSERT_EQ(SentCount(CPlayer::GMSG_ACTION_REQUEST), 1);
    // The game mode takes the action kind first and the target second.
    EXPECT_EQ(m_host.sent.back().value1, 2);
    EXPECT_EQ(m_host.sent.back().value2, 0);
    // A single and a repeated attack name their kind, then the target.
    player->m_orderTarget = 700;
    // The messages carry no target. It is read from m_orderTarget, so that field must be set
    // first; the kind sent is 0 for the single attack and 7 for the repeated one.
    for (const auto& [order, kind] : { std::pair { AMSG_ATTACK_ONCE, 0 }, { AMSG_ATTACK_REPEAT, 7 } }) {
        player->SendMsg(nullptr, order, 0, 0, 0, 0);
        EXPECT_EQ(m_host.sent.back().value1, kind);
        EXPECT_EQ(m_host.sent.back().value2, 700);
    }
}

// Two separate guards limit the request: m_attackSent while an answer is outstanding, and 1200 ms
// since the last request. The test releases them one at a time.
TEST_F(PlayerTest, AnAttackIsAskedInReachAtMostOncePer1200Ms)
{
    CPlayer* player = MakePlayer();
    auto* target = static_cast<CPc*>(m_world->AddActor(std::make_unique<CPc>()));
    target->m_gid = 700;
    target->m_pos = player->m_pos;
    // One cell east, as a cell is 5 units wide, which is near enough to attack without walking.
    target->m_pos[0] += 5.0f;
    // Well below 160, four thirds of the own 120, so the order becomes an attack and not a chase.
    target->m_moveSpeed = 100;
    player->SendMsg(nullptr, AMSG_ATTACK_TARGET, 700, 0, 0, 0);
    player->StepCommand();
    EXPECT_EQ(SentCount(CPlayer::GMSG_ACTION_REQUEST), 1);
    EXPECT_EQ(player->m_attackSent, 1);
    // No time has passed and the answer is still outstanding, so this step sends nothing.
    player->StepCommand();
    EXPECT_EQ(SentCount(CPlayer::GMSG_ACTION_REQUEST), 1);
    // Answered, but within 1200 ms: no new request.
    player->m_attackSent = 0;
    m_clock.AdvanceMs(1000);
    player->StepCommand();
    EXPECT_EQ(SentCount(CPlayer::GMSG_ACTION_REQUEST), 1);
    // 1000 + 200 = 1200 ms since the first request: the limit itself is enough for the next one.
    m_clock.AdvanceMs(200);
    player->StepCommand();
    EXPECT_EQ(SentCount(CPlayer::GMSG_ACTION_REQUEST), 2);
}

// A skill reaches as far as its own range, which may be far beyond a plain attack's: six cells
// away, a skill of nine cells is asked at once and one without a known range makes the
// character walk first, on an actor and on a cell alike.
TEST_F(PlayerTest, ASkillIsAskedWithinItsOwnRangeNotTheAttackRange)
{
    CPlayer* player = MakePlayer();
    auto* target = static_cast<CPc*>(m_world->AddActor(std::make_unique<CPc>()));
    target->m_gid = 700;
    target->m_pos = player->m_pos;
    // Six cells of 5 units make 30, in step with the cell set below. Position and cell must agree,
    // since the cases aim at the actor as well as at its cell.
    target->m_pos[0] += 30.0f;
    target->m_cellX = player->m_cellX + 6;
    target->m_cellY = player->m_cellY;
    g_clientState.m_own.m_attackRange = 1;
    // Skill 17 gets no entry, which makes it the skill without a known range.
    m_host.skillRanges[16] = 9;
    struct SCase {
        int skillId;
        bool onCell;
        int request;
    };
    // A request of 0 means that no skill may be asked and a walk is expected instead.
    for (const SCase& c : { SCase { 16, false, CPlayer::GMSG_SKILL_REQUEST }, SCase { 17, false, 0 },
             SCase { 16, true, CPlayer::GMSG_GROUND_SKILL_REQUEST }, SCase { 17, true, 0 } }) {
        m_host.sent.clear();
        // Gets past the walk throttle, so a request from the previous case cannot hold this one
        // back.
        m_clock.AdvanceMs(1000);
        // -1 stands for no walk target; without this a case would start with the target kept from
        // the walk before it.
        player->m_walkTargetX = player->m_walkTargetY = -1;
        if (c.onCell) {
            player->SendMsg(nullptr, AMSG_SKILL_ON_GROUND, c.skillId, target->m_cellX, target->m_cellY, 0);
        } else {
            player->SendMsg(nullptr, AMSG_SKILL_ON_TARGET, 700, c.skillId, 0, 0);
        }
        player->StepCommand();
        const int asked = c.request != 0 ? c.request : CPlayer::GMSG_WALK_REQUEST;
        EXPECT_EQ(SentCount(asked), 1) << c.skillId << " on a cell: " << c.onCell;
        // The three kinds add up to 1, so the expected request was sent and neither of the others
        // came along with it.
        EXPECT_EQ(SentCount(CPlayer::GMSG_WALK_REQUEST) + SentCount(CPlayer::GMSG_SKILL_REQUEST)
                + SentCount(CPlayer::GMSG_GROUND_SKILL_REQUEST),
            1)
            << c.skillId << " on a cell: " << c.onCell;
        player->SendMsg(nullptr, AMSG_STOP_ATTACK, 0, 0, 0, 0);
    }
    g_clientState.m_own.m_attackRange = 0;
}

// A homunculus skill on a cell waits for a target marked for the homunculus: with none marked
// the player reads how to mark one and nothing is asked; once one is marked the skill is asked.
TEST_F(PlayerTest, AHomunculusGroundSkillWithNothingMarkedTellsHowToMarkAndAsksNothing)
{
    CPlayer* player = MakePlayer();
    auto* target = static_cast<CPc*>(m_world->AddActor(std::make_unique<CPc>()));
    target->m_gid = 700;
    g_clientState.m_hasHomun = true;
    // The aimed cell is one away and the range is 9, so distance cannot be the reason when nothing
    // is asked.
    m_host.skillRanges[8010] = 9;
    LoadMsgStringTable(); // the text is built in
    // The unmarked round has to come first, because the mark set in the second round stays in the
    // world.
    for (const bool marked : { false, true }) {
        SCOPED_TRACE(marked ? "a target marked" : "nothing marked");
        if (marked) {
            m_world->MarkActor(700);
        }
        ActorChatRecorder::s_lines.clear();
        m_host.sent.clear();
        m_clock.AdvanceMs(1000);
        player->SendMsg(nullptr, AMSG_SKILL_ON_GROUND, 8010, player->m_cellX + 1, player->m_cellY, 0);
        player->StepCommand();
        EXPECT_EQ(SentCount(CPlayer::GMSG_GROUND_SKILL_REQUEST), marked ? 1 : 0);
        ASSERT_EQ(ActorChatRecorder::s_lines.size(), marked ? 0u : 1u);
        if (!marked) {
            EXPECT_EQ(ActorChatRecorder::s_lines[0].text, GetMsgString(3287));
        }
        player->SendMsg(nullptr, AMSG_STOP_ATTACK, 0, 0, 0, 0);
    }
    g_clientState.m_hasHomun = false;
}

// Orders out of reach walk to a free cell at their reach on the character's side, not onto the
// target's cell, and keep that cell as the walk target: a ground skill aimed at a cell no one
// can stand on thus starts once the character stands where it was sent. The character stands
// on (52, 51); the targets ten cells east, one of them five cells wide: a skill on it keeps
// the cell at its reach as the walk target and asks for the cell five nearer.
TEST_F(PlayerTest, OrdersOutOfReachWalkToAFreeCellAtTheirReach)
{
    CPlayer* player = MakePlayer();
    auto* target = static_cast<CPc*>(m_world->AddActor(std::make_unique<CPc>()));
    target->m_gid = 700;
    target->m_cellX = 62;
    target->m_cellY = 51;
    // Takes the position from the same cell, so cell and position describe one place: 62 gives (62
    // - 50) * 5 + 2.5 = 62.5.
    m_host.CellToWorld(62, 51, target->m_pos[0], target->m_pos[2]);
    auto* wide = static_cast<CPc*>(m_world->AddActor(std::make_unique<CPc>()));
    wide->m_gid = 701;
    // Object type 1 is what makes the target count as five cells wide; ApproachAndReach checks the
    // same rule directly.
    wide->m_objectType = 1;
    wide->m_cellX = 62;
    wide->m_cellY = 51;
    wide->m_pos = target->m_pos;
    // Added as an item, so the pick-up order finds it by its id 800. Only its position is set
    // here, and the walk ends one cell short of the cell that position lies in.
    auto* item = static_cast<CPc*>(m_world->AddItem(std::make_unique<CPc>()));
    item->m_gid = 800;
    item->m_pos = target->m_pos;
    m_host.skillRanges[16] = 3;
    // No one can stand on the targets' own cell, so a walk aimed straight at it would not do.
    m_host.blockedCells = { { 62, 51 } };
    g_clientState.m_own.m_attackRange = 1;
    struct SRow {
        const char* name;
        int message;
        std::intptr_t value1, value2, value3;
        std::int32_t walkX; // 3 cells short for the skill, 1 for the attack, beside the item
        std::int32_t targetX; // the walk target kept
    };
    // The skill orders differ in layout: the ground order takes skill, x, y, and the actor order
    // takes target, then skill. Expected cells: range 3 gives 62 - 3 = 59, the wide target asks
    // for 59 - 5 = 54 but keeps 59, and attack range 1 gives 62 - 1 = 61.
    const SRow rows[] = {
        { "a ground skill at a blocked cell", AMSG_SKILL_ON_GROUND, 16, 62, 51, 59, 59 },
        { "a skill on an actor", AMSG_SKILL_ON_TARGET, 700, 16, 0, 59, 59 },
        { "a skill on a wide actor", AMSG_SKILL_ON_TARGET, 701, 16, 0, 54, 59 },
        { "an attack", AMSG_OWN_60, 700, 0, 0, 61, 61 },
        { "a pick-up", AMSG_PICKUP_TARGET, 800, 0, 0, 61, 61 },
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Ends the previous row's command. Without it the attack row could meet an order still
        // active on 700, and a repeated order on the same target becomes a chase.
        player->SendMsg(nullptr, AMSG_STOP_ATTACK, 0, 0, 0, 0);
        player->m_walkTargetX = player->m_walkTargetY = -1;
        m_clock.AdvanceMs(1000);
        m_host.sent.clear();
        player->SendMsg(nullptr, row.message, row.value1, row.value2, row.value3, 0);
        player->StepCommand();
        ASSERT_EQ(SentCount(CPlayer::GMSG_WALK_REQUEST), 1);
        EXPECT_EQ(m_host.sent.back().value1, row.walkX);
        EXPECT_EQ(m_host.sent.back().value2, 51);
        EXPECT_EQ(player->m_walkTargetX, row.targetX);
    }

    // Standing where the ground skill sent it, the character starts the skill.
    player->SendMsg(nullptr, AMSG_STOP_ATTACK, 0, 0, 0, 0);
    player->SendMsg(nullptr, AMSG_SKILL_ON_GROUND, 16, 62, 51, 0);
    player->StepCommand();
    // The walk is not played out; the character is simply placed on (59, 51). The target cell at
    // 62 is then exactly 3 away, the range of skill 16.
    player->m_cellX = player->m_walkTargetX;
    player->m_cellY = player->m_walkTargetY;
    m_host.sent.clear();
    player->StepCommand();
    EXPECT_EQ(SentCount(CPlayer::GMSG_GROUND_SKILL_REQUEST), 1);
    g_clientState.m_own.m_attackRange = 0;
}

TEST_F(PlayerTest, DyingTellsTheGameModeBeforeThePlayerCharacterDies)
{
    CPlayer* player = MakePlayer();
    player->SetAction(3, 1);
    EXPECT_EQ(SentCount(CPlayer::GMSG_DIED), 1);
    ASSERT_EQ(m_host.dummyEffects.size(), 1u);
    EXPECT_EQ(m_host.dummyEffects[0], std::make_pair(372, 300));
    EXPECT_EQ(player->m_actionKind, 3);
    // Death is not left through an ordinary action change: the request for action 0 is ignored and
    // kind 3 stays.
    player->SetAction(0, 1);
    EXPECT_EQ(player->m_actionKind, 3);
}

TEST_F(PlayerTest, DyingEndsTheTurnedScreen)
{
    CPlayer* player = MakePlayer();
    // State 34 with value 1 turns the screen. The count is asserted first, so the 0 after dying
    // shows a real change.
    player->SendMsg(nullptr, AMSG_STATE, 34, 1, 0, 0);
    ASSERT_EQ(g_ScreenOverlays.DistortionCount(), CScreenOverlays::kScreenTurnCount);
    player->SetAction(3, 1);
    EXPECT_EQ(g_ScreenOverlays.DistortionCount(), 0);
    EXPECT_EQ(g_ScreenOverlays.DistortionMode(), CScreenOverlays::kSuspendedMode) << "the kind stays";
    // The overlays are global and the suspended kind outlasts the death, so it is cleared for
    // later tests.
    g_ScreenOverlays.Reset();
}

TEST_F(PlayerTest, ApproachAndReach)
{
    CPlayer* player = MakePlayer();
    // The target is in no world, as both functions receive it as an argument and need no lookup by
    // id.
    CPc target;
    target.m_objectType = 1;
    std::int32_t x = 10;
    std::int32_t y = 10;
    // The character east of the target: the cell moves five cells east.
    player->ApproachCell(target, player->m_pos[0] - 20, player->m_pos[2], x, y);
    EXPECT_EQ(x, 15);
    EXPECT_EQ(y, 10);
    // The cell is changed in place, so x goes back to 10 before the second direction is tried; y
    // was left at 10.
    x = 10;
    player->ApproachCell(target, player->m_pos[0], player->m_pos[2] - 20, x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 15);
    // A wide target shortens the reach: 30 becomes 10, and 5 becomes 0 and never negative. Type 4
    // below keeps the full 30.
    EXPECT_FLOAT_EQ(CPlayer::ReachDistance(target, 30), 10.0f);
    EXPECT_FLOAT_EQ(CPlayer::ReachDistance(target, 5), 0.0f);
    target.m_objectType = 4;
    EXPECT_FLOAT_EQ(CPlayer::ReachDistance(target, 30), 30.0f);
}

} // namespace

namespace {

// The own status icons (effect 164): a second launch ends the running one first, and the kept
// id goes back to 0 once the effect it names has ended.
TEST_F(PlayerTest, TheStatusIconEffectIsLaunchedOnceAndForgottenWhenItEnds)
{
    CPlayer* player = MakePlayer();
    ASSERT_FALSE(made.empty());
    // The id is kept and not the pointer, since the next launch ends this effect and the object
    // may be gone by then.
    const std::uint64_t first = made.back()->ObjectId();
    EXPECT_EQ(player->m_moveEffect, first);

    player->LaunchEffect164();
    // Two in total: one from the creation in MakePlayer and one from the call above.
    EXPECT_EQ(std::count(launched.begin(), launched.end(), 164), 2);
    const std::uint64_t second = made.back()->ObjectId();
    EXPECT_NE(second, first);
    EXPECT_EQ(player->m_moveEffect, second);
    EXPECT_FALSE(player->IsInEffectList(first));
    EXPECT_TRUE(player->IsInEffectList(second));

    // Here the effect ends from outside. The character must notice and drop the id, or it would go
    // on naming an object that no longer exists.
    m_world->RemoveObject(made.back());
    EXPECT_EQ(player->m_moveEffect, 0u);
    EXPECT_FALSE(player->HasEffect(164));

    // Stopped by its id (hiding the windows): detached at once, so it is forgotten at once.
    player->LaunchEffect164();
    ASSERT_NE(player->m_moveEffect, 0u);
    // The stop message names the effect kind, 164, and not the object id held in m_moveEffect.
    player->SendMsg(player, AMSG_EFFECT_STOP, 164, 0, 0, 0);
    EXPECT_EQ(player->m_moveEffect, 0u);
    EXPECT_FALSE(player->HasEffect(164));
}

TEST_F(PlayerTest, EffectNineElevenIsLaunchedOnTheObject)
{
    CPlayer* player = MakePlayer();
    CQenEffectBase* effect = player->LaunchEffect911();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(launched.back(), 911);
    // Launching alone is not enough: the effect also has to be in the character's list, which is
    // how other code finds and detaches it.
    EXPECT_TRUE(player->IsInEffectList(effect->ObjectId()));
}

} // namespace
