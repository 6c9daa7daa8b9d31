/*
 * Tests how the game mode turns the mouse, the held keys and the map flags into orders for the own
 * character, and what the name and skill-caption balloons show. A test files a pick record under a
 * fixed mouse point, sets keys and mode fields, runs frames, usually through ProcessInput, and
 * reads the result back as text from the actor log or as packets from the host log. The first
 * fixture's own character only records its messages; the later ones put in a real CPlayer, so a
 * click is followed through to the server request. Much of the state lives in globals that outlast
 * a test, so it has to be put back.
 */
#include "gamemodemapfixture.h"

#include "actor/actormsg.h"
#include "actor/actornamecardholder.h"
#include "actor/item.h"
#include "actor/player.h"
#include "appbase/clientinfo.h"
#include "gamedata/guildmgr.h"
#include "gamedata/mannerwords.h"
#include "mode/game/chatcommandswitches.h"
#include "platform/virtualkey.h"
#include "platform/windowmessage.h"
#include "support/bytewriter.h"
#include "support/ownunits.h"
#include "ui/controls/uinameballoontext.h"
#include "ui/controls/uitransballoontext.h"
#include "world/actorpicknode.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::vector<std::string_view> kTargetingMap = {
    "........",
    "........",
    "........",
    "........",
    "........",
    "........",
};

// The keys the tests pretend are held. The set lives outside the fixture because the mode asks a
// free function, which has no fixture object to read from.
std::set<int> s_targetingKeysDown;

bool TargetingTestKeyHeld(int virtualKey)
{
    return s_targetingKeysDown.contains(virtualKey);
}

// The middle of a 640 x 480 screen. The pick boxes below are laid out around this point.
constexpr int kTargetingMouseX = 320;
constexpr int kTargetingMouseY = 240;
constexpr int kTargetingPcJob = 7;
constexpr int kTargetingMonsterJob = 1002;
constexpr int kTargetingNpcJob = 100;

// The own character at (1, 1) and one object under the mouse at a time, picked through the
// pick records as the drawing files them.
class GameModeTargetingTest : public GameModeMapFixture {
protected:
    // The factory has to be in place before EnterMap, which brings in the own character. keyHeld
    // is set after it, so that the mode just entered asks the pretended keyboard. The previous
    // mouse point is set to the current one, so the first input step sees a mouse at rest.
    void SetUp() override
    {
        GameModeMapFixture::SetUp();
        SetOwnCharacterFactory();
        s_targetingKeysDown.clear();
        EnterMap(kTargetingMap, 1, 1);
        mode->keyHeld = &TargetingTestKeyHeld;
        g_mouse.OnMessage(nullptr, plat::WM_MOUSEMOVE, 0, plat::MakeLParam(kTargetingMouseX, kTargetingMouseY));
        g_mouse.Update();
        g_mouse.Update();
        mode->prevMouseX = kTargetingMouseX;
        mode->prevMouseY = kTargetingMouseY;
    }
    // These are globals that a test may leave changed. Flags of the world and fields of the mode
    // are not put back here; a test that changes them resets them itself where a later step
    // depends on it.
    void TearDown() override
    {
        s_targetingKeysDown.clear();
        g_ActorPickNode.Clear();
        g_clientState.m_own.m_weight = 0;
        g_clientState.m_own.m_maxWeight = 0;
        g_clientState.m_cmdNoShift = 0;
        g_clientState.m_isNoCtrl = 0;
        GameModeMapFixture::TearDown();
    }

    // A fixture that enters with another own character than the recording one sets its factory.
    virtual void SetOwnCharacterFactory() { }

    // An actor of the world under the mouse.
    CRecordingGameActor* ActorUnderMouse(std::uint32_t id, int job, int kind = 0)
    {
        // The cell does not matter for the pick, since the record filed below gives the screen box
        // outright and no drawing takes place. The actor is there so that the picked id can be
        // found in the world.
        CRecordingGameActor* actor = AddStandingActor(id, 5, 4);
        actor->m_job = job;
        PickUnderMouse(id, job, kind);
        return actor;
    }
    // Clearing first keeps a single candidate, so no test depends on how rival records are ranked.
    // The box runs from x 300 to 340 and y 200 to 250, around the mouse at (320, 240), with no
    // depth of its own. The tests pass kind 0 for ordinary actors, 1 for items, 2 for ground
    // objects and 4 for mercenaries.
    void PickUnderMouse(std::uint32_t id, int job, int kind)
    {
        g_ActorPickNode.Clear();
        SPickRecord record;
        record.left = kTargetingMouseX - 20.0f;
        record.right = kTargetingMouseX + 20.0f;
        record.top = kTargetingMouseY - 40.0f;
        record.bottom = kTargetingMouseY + 10.0f;
        record.nearDepth = 0.5f;
        record.farDepth = 0.5f;
        record.objectId = static_cast<std::int32_t>(id);
        record.classId = job;
        record.kind = kind;
        g_ActorPickNode.AddRecord(record);
    }
    // A frame of the mouse resting on the object, then one left press and its release, a
    // second apart from the last, as a person clicks.
    void Click(std::uint32_t down = plat::WM_LBUTTONDOWN, std::uint32_t up = plat::WM_LBUTTONUP)
    {
        // Without the second in between, two clicks in a row could count as a double click. The
        // callers rely on this and do not advance the clock themselves.
        clock.AdvanceMs(1000);
        mode->ProcessInput();
        g_mouse.OnMessage(nullptr, down, 0, 0);
        mode->ProcessInput();
        // The button stays down for a second frame, so a press that wrongly repeated itself while
        // held would show up as an extra message in the log.
        mode->ProcessInput();
        g_mouse.OnMessage(nullptr, up, 0, 0);
        mode->ProcessInput();
    }
    // Returns what follows the message number, in the order sent: "msg N 4001 1 0 0" becomes "4001
    // 1 0 0". The prefix ends in a space so that message 1 does not also match 12, and rfind from
    // position 0 accepts it only at the start of a line.
    std::vector<std::string> Sent(int message) const
    {
        std::vector<std::string> found;
        const std::string prefix = "msg " + std::to_string(message) + " ";
        for (const std::string& line : actorLog) {
            if (line.rfind(prefix, 0) == 0) {
                found.push_back(line.substr(prefix.size()));
            }
        }
        return found;
    }
};

TEST_F(GameModeTargetingTest, APressOnAPlayerNeedsShiftUnlessTheMapMakesPlayersEnemies)
{
    struct SPlayerRow {
        const char* what;
        bool shift;
        std::uint32_t flagB;
        std::uint8_t team;
        bool attacks;
    };
    // With the own side at 3, team 2 is an enemy and team 3 a friend, but only flag B makes the
    // teams count. The first row has both teams off and needs Shift, while the third attacks
    // without it.
    const SPlayerRow rows[] = {
        { "no flags, no Shift", false, 0, 0, false },
        { "no flags, Shift", true, 0, 0, true },
        { "team battle, other team", false, 1, 2, true },
        { "team battle, own team", false, 1, 3, false },
        { "team battle, own team with Shift", true, 1, 3, true },
    };
    // The own side is the client state's, as the side packet set it.
    g_clientState.m_own.m_sideValue = 3;
    std::uint32_t id = 3000;
    for (const SPlayerRow& row : rows) {
        actorLog.clear();
        mode->World()->m_mapFlagB = row.flagB;
        s_targetingKeysDown.clear();
        if (row.shift) {
            s_targetingKeysDown.insert(plat::VK_SHIFT);
        }
        // Each row gets a new id, 3001 to 3005, so no row meets an actor left by an earlier one,
        // with its team.
        ActorUnderMouse(++id, kTargetingPcJob)->SetBattleTeam(row.team);
        // An attack leaves its target and repeat state in the mode. Without these resets a row
        // could pass or fail on the order of the row before it.
        mode->autoAction = 0;
        mode->attackRepeat = 0;
        mode->pressedActorId = 0;
        mode->targetActorId = 0;
        Click();
        EXPECT_EQ(!Sent(AMSG_ATTACK_TARGET).empty(), row.attacks) << row.what;
    }
    g_clientState.m_own.m_sideValue = 0;
}

TEST_F(GameModeTargetingTest, OnAFightMapAMercenaryIsAimedAtWithoutShiftButTheOwnOneKeepsTheShiftRule)
{
    constexpr int kMercenaryJob = 6020;
    constexpr std::uint32_t kOwnMercenary = 3101;
    // Makes 3101 the own mercenary, so rows that differ only in the id test the ownership rule.
    // The -1 at the end takes the mark away again.
    SetOwnUnit(2, static_cast<int>(kOwnMercenary));
    mode->World()->m_mapFlagC = 1;
    struct SRow {
        const char* what;
        std::uint32_t id;
        bool shift;
        bool aimed;
    };
    const SRow rows[] = {
        { "another mercenary", 3100, false, true },
        { "the own mercenary", kOwnMercenary, false, false },
        { "the own mercenary with Shift", kOwnMercenary, true, true },
    };
    for (const SRow& row : rows) {
        s_targetingKeysDown.clear();
        if (row.shift) {
            s_targetingKeysDown.insert(plat::VK_SHIFT);
        }
        ActorUnderMouse(row.id, kMercenaryJob, 4);
        mode->autoAction = 0;
        mode->attackRepeat = 0;
        mode->pressedActorId = 0;
        mode->targetActorId = 0;
        // No button goes down here: one input step with the mouse on the mercenary is enough to
        // choose the aim. An accepted target shows as its id in pressedActorId and as cursor
        // action 5, a refused one as 0 in both.
        mode->ProcessInput();
        EXPECT_EQ(mode->pressedActorId, row.aimed ? row.id : 0u) << row.what;
        EXPECT_EQ(mode->GetCursorAction(), row.aimed ? 5 : 0) << row.what;
    }
    mode->World()->m_mapFlagC = 0;
    SetOwnUnit(2, -1);
}

TEST_F(GameModeTargetingTest, CtrlOrTheNoCtrlSwitchRepeatsTheAttackOnAGroundObjectEvenInAGuildBattle)
{
    struct SRow {
        const char* what;
        bool ctrl;
        int noCtrl;
        std::uint32_t flagA;
        int mode; // the attack mode the own character is given: 0 repeats
    };
    const SRow rows[] = {
        { "plain click", false, 0, 0, 1 },
        { "Ctrl", true, 0, 0, 0 },
        { "Ctrl in a guild battle", true, 0, 1, 0 },
        { "no-ctrl switch in a guild battle", false, 1, 1, 0 },
        { "plain click in a guild battle", false, 0, 1, 1 },
    };
    std::uint32_t id = 7000;
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.what);
        actorLog.clear();
        mode->World()->m_mapFlagA = row.flagA;
        g_clientState.m_isNoCtrl = row.noCtrl;
        s_targetingKeysDown.clear();
        if (row.ctrl) {
            s_targetingKeysDown.insert(plat::VK_CONTROL);
        }
        // Only a pick record is filed, with no actor behind it: the order is built from the
        // record's id, job and kind. The ids run from 7001 to 7005.
        PickUnderMouse(++id, 141, 2);
        mode->attackRepeat = 0;
        Click();
        const std::vector<std::string> sent = Sent(AMSG_SKILL_ON_TARGET_REC);
        ASSERT_FALSE(sent.empty());
        std::istringstream values(sent.front());
        std::uint64_t object = 0;
        std::uint64_t aim = 0;
        // Starts at a value no row expects. A message with too few numbers leaves it at -1, so the
        // check below fails instead of taking the missing number for mode 0.
        int attackMode = -1;
        values >> object >> aim >> attackMode;
        EXPECT_EQ(object, id);
        EXPECT_EQ(attackMode, row.mode);
        // The mode of the order and attackRepeat have to agree: a repeating attack is mode 0 with
        // attackRepeat 1, a single one is mode 1 with attackRepeat 0. The field is cleared before
        // each click, as it would otherwise carry over from a Ctrl row.
        EXPECT_EQ(mode->attackRepeat, row.mode == 0 ? 1 : 0);
    }
    mode->World()->m_mapFlagA = 0;
}

TEST_F(GameModeTargetingTest, AMonsterIsAttackedWithoutShiftAndCtrlKeepsAttacking)
{
    ActorUnderMouse(4001, kTargetingMonsterJob);
    Click();
    // The first number is the target and the second the attack mode: 1 strikes once, 0 keeps on.
    // The Ctrl click at the end gives "4001 0 0 0" for the same monster.
    EXPECT_EQ(Sent(AMSG_ATTACK_TARGET), std::vector<std::string> { "4001 1 0 0" });
    EXPECT_EQ(mode->lockedTargetId, 4001u);
    EXPECT_EQ(mode->attackRepeat, 0);
    EXPECT_EQ(mode->walkOnHold, 1); // the release set it again

    // With Shift nothing, unless the no-shift switch is on.
    actorLog.clear();
    mode->autoAction = 0;
    mode->targetActorId = 0;
    s_targetingKeysDown = { plat::VK_SHIFT };
    Click();
    EXPECT_TRUE(Sent(AMSG_ATTACK_TARGET).empty());
    // The switch stays on for the rest of the test and is cleared in TearDown. The log needs no
    // clearing before the next click, as the check above has just shown that it holds no attack.
    g_clientState.m_cmdNoShift = 1;
    mode->targetActorId = 0;
    Click();
    EXPECT_FALSE(Sent(AMSG_ATTACK_TARGET).empty());

    // Ctrl keeps attacking.
    actorLog.clear();
    s_targetingKeysDown = { plat::VK_CONTROL };
    mode->autoAction = 0;
    mode->attackRepeat = 0;
    mode->targetActorId = 0;
    Click();
    EXPECT_EQ(Sent(AMSG_ATTACK_TARGET), std::vector<std::string> { "4001 0 0 0" });
    EXPECT_EQ(mode->attackRepeat, 1);
}

// A companion's skill aimed at an actor goes to the companion alone: the press neither attacks
// nor casts with the own character, whether the companion is ready or not.
TEST_F(GameModeTargetingTest, ACompanionSkillPressMakesNoRequestOfTheOwnCharacter)
{
    // With restFirst the object has been hovered for a frame before the press, so an aim already
    // exists. Without it the press and the first sight of the object fall in the same input step,
    // which must not slip past the companion rule either.
    struct SCompanionRow {
        const char* what;
        bool homunculus;
        int skillId;
        int job;
        std::set<int> keys;
        bool restFirst;
    };
    const SCompanionRow rows[] = {
        { "homunculus skill on the hovered monster", true, 8009, kTargetingMonsterJob, {}, true },
        { "homunculus skill on a monster pressed at once", true, 8009, kTargetingMonsterJob, {}, false },
        { "mercenary skill on the hovered monster", false, 8201, kTargetingMonsterJob, {}, true },
        { "homunculus skill on a pressed player", true, 8009, kTargetingPcJob, { plat::VK_SHIFT }, true },
    };
    for (const SCompanionRow& row : rows) {
        SCOPED_TRACE(row.what);
        actorLog.clear();
        mode->autoAction = 0;
        mode->lockedTargetId = 0;
        mode->targetActorId = 0;
        mode->pressedActorId = 0;
        // Exactly one companion is present in a row, the one that owns the aimed skill: the
        // homunculus for 8009, the mercenary for 8201.
        g_clientState.m_hasHomun = row.homunculus;
        g_clientState.m_hasMerc = !row.homunculus;
        s_targetingKeysDown = row.keys;
        ActorUnderMouse(4001, row.job);
        // The aim is set up again for each row, as the click before may have used it up.
        mode->skillAimKind = 2;
        mode->skillAimId = row.skillId;
        mode->skillAimLevel = 3;
        if (row.restFirst) {
            Click();
        } else {
            // Click would run a resting frame first, so the press is spelled out here without one.
            // The clock still moves a second on, to keep it apart from the last press.
            clock.AdvanceMs(1000);
            g_mouse.OnMessage(nullptr, plat::WM_LBUTTONDOWN, 0, 0);
            mode->ProcessInput();
            g_mouse.OnMessage(nullptr, plat::WM_LBUTTONUP, 0, 0);
            mode->ProcessInput();
        }
        EXPECT_TRUE(Sent(AMSG_SKILL_ON_TARGET).empty());
        EXPECT_TRUE(Sent(AMSG_ATTACK_TARGET).empty());
        EXPECT_EQ(mode->lockedTargetId, 0u);
        EXPECT_EQ(mode->autoAction, 0);
    }
    g_clientState.m_hasHomun = false;
    g_clientState.m_hasMerc = false;
}

TEST_F(GameModeTargetingTest, APressOnAPartyWindowMemberFollowsTheKeyGuildAndMapRules)
{
    // 28 is a friend skill, 30 a skill for friends only with Shift, 5 neither.
    struct SWindowRow {
        // attack and skill hold the expected message text, or nullptr when no such message may be
        // sent. In the attack text "3001 1 0 0" is a single strike, and "3001 0 0 0" the repeating
        // one that Ctrl asks for.
        const char* what;
        std::set<int> keys;
        int aimKind;
        int aimId;
        std::uint32_t flagA, flagC;
        bool partyMember;
        std::uint32_t id;
        bool pressed;
        const char* attack;
        const char* skill;
    };
    // The own character goes by the account id, so the last two rows point the window at the
    // player himself. There, kind 2 sends nothing even with Shift, while kind 4 sends the skill.
    const std::uint32_t own = static_cast<std::uint32_t>(g_clientState.m_accountId);
    const SWindowRow rows[] = {
        { "no Shift", {}, 0, 0, 0, 0, false, 3001, true, nullptr, nullptr },
        { "Shift", { plat::VK_SHIFT }, 0, 0, 0, 0, false, 3001, true, "3001 1 0 0", nullptr },
        { "Shift and Ctrl keep attacking", { plat::VK_SHIFT, plat::VK_CONTROL }, 0, 0, 0, 0, false, 3001, true,
            "3001 0 0 0", nullptr },
        { "Alt", { plat::VK_SHIFT, plat::VK_MENU }, 0, 0, 0, 0, false, 3001, true, nullptr, nullptr },
        { "no press this frame", { plat::VK_SHIFT }, 0, 0, 0, 0, false, 3001, false, nullptr, nullptr },
        { "friend skill", {}, 2, 28, 0, 0, false, 3001, true, nullptr, "3001 28 0 0" },
        { "shift skill without Shift", {}, 2, 30, 0, 0, false, 3001, true, nullptr, nullptr },
        { "shift skill with Shift", { plat::VK_SHIFT }, 2, 30, 0, 0, false, 3001, true, nullptr, "3001 30 0 0" },
        { "flag C, a stranger", {}, 2, 5, 0, 1, false, 3001, true, nullptr, "3001 5 0 0" },
        { "flag C, a party member", {}, 2, 5, 0, 1, true, 3001, true, nullptr, nullptr },
        { "flag A, another guild", {}, 2, 5, 1, 0, false, 3001, true, nullptr, "3001 5 0 0" },
        { "the own character, kind 2", { plat::VK_SHIFT }, 2, 28, 0, 0, false, own, true, nullptr, nullptr },
        { "the own character, kind 4", { plat::VK_SHIFT }, 4, 28, 0, 0, false, own, true, nullptr, "28 0 0" },
    };
    // A guild number of its own makes 3001 a member of another guild for the flag A row.
    AddStandingActor(3001, 5, 4)->SetGuildId(77);
    // The windows reach the mode through this interface, so the test calls it the same way.
    IGameModeView& windows = *mode;
    for (const SWindowRow& row : rows) {
        SCOPED_TRACE(row.what);
        actorLog.clear();
        s_targetingKeysDown = row.keys;
        mode->skillAimKind = row.aimKind;
        mode->skillAimId = row.aimId;
        mode->World()->m_mapFlagA = row.flagA;
        mode->World()->m_mapFlagC = row.flagC;
        g_clientState.m_partyList.clear();
        if (row.partyMember) {
            SMemberInfo member;
            member.m_aid = 3001;
            g_clientState.m_partyList.push_back(member);
        }
        clock.AdvanceMs(1000); // no double click
        if (row.pressed) {
            g_mouse.OnMessage(nullptr, plat::WM_LBUTTONDOWN, 0, 0);
        }
        // ProcessInput is not run here, so the test feeds the mouse itself. Update takes in the
        // press, and RequestAttackFromWindow has to be called before the next Update, while the
        // press is still new.
        g_mouse.Update();
        windows.RequestAttackFromWindow(row.id);
        g_mouse.OnMessage(nullptr, plat::WM_LBUTTONUP, 0, 0);
        // The release and a second Update leave the button fully up, so the row that expects no
        // press does not see the one before it.
        g_mouse.Update();
        g_mouse.Update();
        const std::vector<std::string> attacks = Sent(AMSG_ATTACK_TARGET);
        EXPECT_EQ(attacks, row.attack ? std::vector<std::string> { row.attack } : std::vector<std::string> {});
        const std::vector<std::string> skills = Sent(AMSG_SKILL_ON_TARGET);
        if (row.skill) {
            ASSERT_EQ(skills.size(), 1u);
            // A search rather than a comparison, because the row for the own character gives only
            // "28 0 0" and leaves out the target in front of it.
            EXPECT_NE(skills[0].find(row.skill), std::string::npos) << skills[0];
        } else {
            EXPECT_TRUE(skills.empty());
        }
        if (row.attack) {
            EXPECT_EQ(mode->attackRepeat, row.keys.contains(plat::VK_CONTROL) ? 1 : 0);
        }
    }
    // The same press with Shift attacked in the second row, so only playerDead can stop it now.
    // skillAimKind goes back to 0 first, since the last row left 4 there and an aimed skill would
    // also keep the attack away.
    mode->playerDead = 1;
    actorLog.clear();
    s_targetingKeysDown = { plat::VK_SHIFT };
    mode->skillAimKind = 0;
    clock.AdvanceMs(1000);
    g_mouse.OnMessage(nullptr, plat::WM_LBUTTONDOWN, 0, 0);
    g_mouse.Update();
    windows.RequestAttackFromWindow(3001);
    EXPECT_TRUE(Sent(AMSG_ATTACK_TARGET).empty()) << "nothing while the own character is dead";
    g_mouse.OnMessage(nullptr, plat::WM_LBUTTONUP, 0, 0);
    g_mouse.Update();
    mode->playerDead = 0;
    g_clientState.m_partyList.clear();
}

TEST_F(GameModeTargetingTest, AtNinetyPercentLoadAnAttackOnlyPrintsTheOverweightLine)
{
    // 900 of 1000 is exactly 90 percent, so this also fixes that the limit itself counts as
    // overweight.
    g_clientState.m_own.m_weight = 900;
    g_clientState.m_own.m_maxWeight = 1000;
    ActorUnderMouse(4001, kTargetingMonsterJob);
    Click();
    EXPECT_TRUE(Sent(AMSG_ATTACK_TARGET).empty());
    EXPECT_TRUE(std::ranges::any_of(host.log, [](const std::string& line) { return line.rfind("chat 0000FF", 0) == 0; }));
    // 89 % attacks; weights past the 32-bit product still compare right.
    g_clientState.m_own.m_weight = 1900000000;
    // 1900000000 of 2147483647 is about 88.5 percent and 2000000000 about 93.1, one on each side
    // of the limit. Scaling either weight by 100 leaves the 32-bit range, so a narrow product
    // would compare wrapped values.
    g_clientState.m_own.m_maxWeight = 2147483647;
    EXPECT_FALSE(mode->IsOverweight90());
    g_clientState.m_own.m_weight = 2000000000;
    EXPECT_TRUE(mode->IsOverweight90());
    // The fixed-range skill skips the check.
    mode->skillAimId = 10000;
    // The weight is still at 93 percent here. No attack has been logged so far, so the one message
    // counted below comes from this call.
    mode->RequestAttack(4001, 1);
    EXPECT_EQ(Sent(AMSG_ATTACK_TARGET).size(), 1u);
}

TEST_F(GameModeTargetingTest, AnNpcIsTalkedToOnlyWhileTheOwnCharacterStandsOrSits)
{
    ActorUnderMouse(5001, kTargetingNpcJob);
    Click();
    EXPECT_FALSE(Sent(AMSG_TURN_TO_CELL).empty());
    // The contact packet as it is sent, low byte first: command 0x0090, then the id 5001, which is
    // 0x1389, then a 1.
    EXPECT_NE(std::ranges::find(host.log, "send 90 00 89 13 00 00 01"), host.log.end());

    host.log.clear();
    actorLog.clear();
    // Any action other than standing or sitting blocks the talk. Neither the turn towards the NPC
    // nor the packet may go out, so the own character does not turn in the middle of the action.
    player->m_actionKind = 1;
    Click();
    EXPECT_TRUE(Sent(AMSG_TURN_TO_CELL).empty());
    EXPECT_EQ(std::ranges::find(host.log, "send 90 00 89 13 00 00 01"), host.log.end());
}

TEST_F(GameModeTargetingTest, ItemsArePickedUpOnlyWithoutAnAimedSkill)
{
    // No item with this id is in the world: the pick-up order is made from the pick record alone.
    PickUnderMouse(6001, 32001, 1);
    Click();
    EXPECT_EQ(Sent(AMSG_PICKUP_TARGET), std::vector<std::string> { "6001 0 0 0" });
    actorLog.clear();
    mode->skillAimKind = 5;
    PickUnderMouse(6001, 32001, 1);
    Click();
    EXPECT_TRUE(Sent(AMSG_PICKUP_TARGET).empty());
}

// An item lying under a monster, both drawn over the same screen box at one depth: the
// monster's pick bonus (400, or 200 while Shift was held at the frame's input step) against
// the item's 300 decides which of the two a click takes.
TEST_F(GameModeTargetingTest, AnItemUnderAMonsterTakesTheClickWhileShiftIsHeld)
{
    CRecordingGameActor* beetle = AddStandingActor(7001, 5, 4);
    beetle->m_job = kTargetingMonsterJob;
    beetle->m_pickable = 1;
    CItem item;
    item.m_pickable = 1;
    item.m_itemObjectId = 6001;
    const SScreenBox box { kTargetingMouseX - 20.0f, kTargetingMouseY - 30.0f, kTargetingMouseX + 20.0f,
        kTargetingMouseY + 10.0f, 0.5f };
    // The bonus goes into the record when the box is registered, so the keys must be set, and an
    // input step run, before the drawing. With Shift the monster's 200 loses to the item's 300;
    // without it, 400 wins. Both boxes and the depth 0.5 are equal, so nothing else can decide.
    const auto drawBothAndClick = [&] {
        mode->ProcessInput(); // the frame's input step, then its drawing
        g_ActorPickNode.Clear();
        beetle->RegisterPickBox(box, kTargetingMouseX, kTargetingMouseY);
        item.RegisterPickBox(box, kTargetingMouseX, kTargetingMouseY);
        actorLog.clear();
        Click();
    };
    s_targetingKeysDown.insert(plat::VK_SHIFT);
    drawBothAndClick();
    EXPECT_EQ(Sent(AMSG_PICKUP_TARGET), std::vector<std::string> { "6001 0 0 0" });
    EXPECT_TRUE(Sent(AMSG_ATTACK_TARGET).empty());

    s_targetingKeysDown.clear();
    drawBothAndClick();
    EXPECT_TRUE(Sent(AMSG_PICKUP_TARGET).empty());
    EXPECT_EQ(Sent(AMSG_ATTACK_TARGET), std::vector<std::string> { "7001 1 0 0" });
}

// A small item's pick box widens to 34 pixels on a 640-pixel-wide screen and to twice that on
// one twice as wide, by the screen it is drawn on each time: a click 25 pixels beside its middle
// misses it on the narrow screen and takes it on the wide one.
TEST_F(GameModeTargetingTest, ASmallItemsPickBoxWidensWithTheScreenItIsDrawnOn)
{
    CItem item;
    item.m_pickable = 1;
    item.m_itemObjectId = 6001;
    // The box is 4 pixels wide around x 295, and the mouse is at 320. Widened to 34 it reaches
    // from 278 to 312 and misses; widened to 68 it reaches from 261 to 329 and takes the click.
    const SScreenBox box { kTargetingMouseX - 27.0f, kTargetingMouseY - 2.0f, kTargetingMouseX - 23.0f,
        kTargetingMouseY + 2.0f, 0.5f };
    const auto drawOnAndClick = [&](int width, int height) {
        g_Renderer->SetScreenSize(width, height);
        g_ActorPickNode.Clear();
        item.RegisterPickBox(box, kTargetingMouseX, kTargetingMouseY);
        actorLog.clear();
        Click();
        return Sent(AMSG_PICKUP_TARGET);
    };
    EXPECT_TRUE(drawOnAndClick(640, 480).empty());
    EXPECT_EQ(drawOnAndClick(1280, 960), std::vector<std::string> { "6001 0 0 0" });
    // Back on the narrow screen the item is missed again, which a width worked out once and kept
    // would not manage. It also leaves the shared renderer at 640 x 480.
    EXPECT_TRUE(drawOnAndClick(640, 480).empty());
}

TEST_F(GameModeTargetingTest, NameBalloonsSitByTheStyleAndStayOnTheScreen)
{
    UINameBalloonText balloon;
    balloon.Create(100, 20);
    CRecordingGameActor* monster = AddStandingActor(4001, 5, 4);
    monster->m_screenScale = 1.0f;
    struct SPlaceRow {
        const char* what;
        std::uint32_t style;
        int anchorX, anchorY;
        int x, y;
    };
    // 640 x 480: dy 20 below, -100 above; the monster is no player character, so style 1 is
    // ignored for it.
    const SPlaceRow rows[] = {
        { "below", 0, 300, 200, 250, 220 },
        { "a monster ignores the style", 1, 300, 200, 250, 220 },
        { "left edge", 0, 10, 200, -3, 220 },
        { "right edge", 0, 630, 200, 543, 220 },
        { "bottom edge", 0, 300, 470, 250, 463 },
    };
    // The balloon is 100 x 20 and centred on the anchor, so anchor 300 gives x 250, and y is 200 +
    // 20. It may stick out of the screen by 3 pixels: anchor 10 would give -40 and stops at -3,
    // anchor 630 would give 580 and stops at 640 - 100 + 3 = 543, and anchor 470 would give 490
    // and stops at 480 - 20 + 3 = 463.
    for (const SPlaceRow& row : rows) {
        mode->nameBalloonPos = row.style;
        monster->m_screenX = row.anchorX;
        monster->m_screenY = row.anchorY;
        mode->PlaceNameBalloon(balloon, *monster);
        EXPECT_EQ(balloon.GetX(), row.x) << row.what;
        EXPECT_EQ(balloon.GetY(), row.y) << row.what;
    }
    EXPECT_EQ(mode->GetNameColor(kTargetingMonsterJob, 4001), 0xC3C3FFu);
    EXPECT_EQ(mode->GetNameColor(kTargetingPcJob, 4002), 0xFFFFFFu);
    EXPECT_EQ(mode->GetNameColor(kTargetingNpcJob, 4003), 0xF7B895u);
}

// A name balloon that keeps the name of the last card it was given.
class TargetingCardBalloon final : public UINameBalloonText {
public:
    // Notes the arguments and then hands them on, so the balloon still lays itself out and colours
    // itself as usual.
    void SetNameCard(const SNameCardView& card, bool cut, int monsterKind) override
    {
        shownName = card.texts[0];
        shownMark = monsterKind;
        UINameBalloonText::SetNameCard(card, cut, monsterKind);
    }
    void SetEmblem(std::string_view name, int framed) override
    {
        shownEmblem = name;
        shownFramed = framed;
        UINameBalloonText::SetEmblem(name, framed);
    }
    // The background colour is a protected member of the balloon, so a test can read it only
    // through a derived class.
    std::uint32_t Background() const { return m_shadowColor; }
    std::string shownName;
    std::string shownEmblem;
    // -1 is no mark or frame value the tests expect, so a balloon that was never given one cannot
    // pass for one given 0.
    int shownMark = -1;
    int shownFramed = -1;
};

TEST_F(GameModeTargetingTest, AClanMembersBalloonShowsItsClanEmblemUnlessAGroupPictureComesFirst)
{
    TargetingCardBalloon balloon;
    balloon.Create(8, 8);
    // The host hands this balloon and serial to the mode in place of a window of its own. The
    // balloon is a local of the test, so the mode may only show names while the test runs.
    host.nameBalloonWindow = &balloon;
    host.nameBalloonSerial = 79;
    // The clan number is padded to two digits, so 7 gives "07", while 123 stays whole. The last
    // row has both a clan and a group, and the group's picture wins.
    const struct {
        int job;
        std::uint8_t clanFlag;
        std::int32_t emblem;
        std::int32_t group;
        const char* picture;
    } rows[] = {
        { kTargetingPcJob, 1, 7, 0, "유저인터페이스\\clan_system\\clan_emblem07.bmp" },
        { kTargetingPcJob, 1, 123, 0, "유저인터페이스\\clan_system\\clan_emblem123.bmp" },
        { kTargetingPcJob, 0, 7, 0, "" },
        { kTargetingMonsterJob, 1, 7, 3, "유저인터페이스\\group\\group_3.bmp" },
    };
    std::uint32_t id = 4300;
    for (const auto& row : rows) {
        CRecordingGameActor* actor = AddStandingActor(++id, 5, 4);
        actor->m_job = row.job;
        actor->SetClanEmblem(row.clanFlag, row.emblem);
        SNameCardRecord card;
        card.id = id;
        card.name = "Member";
        card.groupNumber = row.group;
        mode->NameCards().SetCard(card);
        mode->ShowActorNameBalloon(*actor);
        // One balloon serves all rows, so the row without a clan also shows that the emblem is
        // cleared: if SetEmblem were skipped for it, the picture of clan 123 would still be noted
        // here.
        EXPECT_EQ(balloon.shownEmblem, row.picture) << id;
    }
}

TEST_F(GameModeTargetingTest, AMonstersCardShowsItsMarkByteUnlessItsJobShowsNone)
{
    TargetingCardBalloon balloon;
    balloon.Create(8, 8);
    host.nameBalloonWindow = &balloon;
    host.nameBalloonSerial = 80;
    // The rule reads the drawn job: option bit 12 draws another body.
    const struct {
        int job;
        std::int32_t option;
        std::uint8_t mark;
        int shown;
    } rows[] = { { kTargetingMonsterJob, 0, 2, 2 }, { 20269, 0, 2, 0 }, { 20269, 1 << 12, 2, 2 },
        { kTargetingPcJob, 0, 2, 0 } };
    std::uint32_t id = 4400;
    for (const auto& row : rows) {
        CRecordingGameActor* actor = AddStandingActor(++id, 5, 4);
        actor->m_job = row.job;
        actor->m_option = row.option;
        actor->m_markByte = row.mark;
        SNameCardRecord card;
        card.id = id;
        card.name = "Marked";
        mode->NameCards().SetCard(card);
        mode->ShowActorNameBalloon(*actor);
        EXPECT_EQ(balloon.shownMark, row.shown) << row.job;
        // The target's balloon is filled by a method of its own, so the same rule is checked on
        // both paths.
        mode->ShowTargetNameBalloon(*actor);
        EXPECT_EQ(balloon.shownMark, row.shown) << row.job << " as the target";
    }
}

TEST_F(GameModeTargetingTest, AGuildMembersBalloonShowsItsGuildEmblemWhileGuildEmblemsAreOn)
{
    ASSERT_TRUE(CGuildMgr::CreateInstance());
    // Guild 9 has emblem version 3. Both numbers go into the file name, so the mode can only find
    // the picture through the guild manager.
    g_GuildMgr->SetEmblemVersion(9, 3);
    TargetingCardBalloon balloon;
    balloon.Create(8, 8);
    host.nameBalloonWindow = &balloon;
    host.nameBalloonSerial = 81;
    CRecordingGameActor* actor = AddStandingActor(4500, 5, 4);
    actor->m_job = kTargetingPcJob;
    actor->SetGuildId(9);
    // The actor is in a clan as well, so the rows with guild emblems off can show what takes the
    // place of the guild's picture.
    actor->SetClanEmblem(1, 4);
    SNameCardRecord card;
    card.id = 4500;
    card.name = "Member";
    mode->NameCards().SetCard(card);
    // An emblem map (map type 8) sets the world's emblem flag, its second map flag.
    ASSERT_TRUE(host.connection.InjectReceived(ByteWriter().U16(0x01D6).U16(8).Data()));
    mode->ProcessPackets();
    ASSERT_EQ(mode->World()->m_mapFlagA, 1u);
    // The expected name comes from the same function the manager offers, so the rows check which
    // guild and version are used and not how the name is spelled.
    const std::string emblem = CGuildMgr::MakeEmblemFileName(9, 3);
    // A frame needs three things at once: guild emblems on, the border option on and the world's
    // flag A. With emblems off, the hover balloon falls back to the clan picture, without a frame
    // even though the border option is on.
    const struct {
        std::uint8_t emblemsOn;
        int border;
        bool target;
        std::string picture;
        int framed;
    } rows[] = {
        { 1, 1, false, emblem, 1 },
        { 1, 0, false, emblem, 0 },
        { 1, 1, true, emblem, 1 },
        { 0, 1, false, "유저인터페이스\\clan_system\\clan_emblem04.bmp", 0 },
        // The target's balloon has no clan case.
        { 0, 1, true, "", 0 },
    };
    for (const auto& row : rows) {
        g_guildEmblemsOn = row.emblemsOn;
        g_clientState.m_msg3526Option = row.border;
        if (row.target) {
            mode->ShowTargetNameBalloon(*actor);
        } else {
            mode->ShowActorNameBalloon(*actor);
        }
        EXPECT_EQ(balloon.shownEmblem, row.picture) << int(row.emblemsOn) << row.border << row.target;
        EXPECT_EQ(balloon.shownFramed, row.framed) << int(row.emblemsOn) << row.border << row.target;
    }
    // A team-battle map (type 19: flags B and C) frames nothing.
    mode->World()->m_mapFlagA = 0;
    ASSERT_TRUE(host.connection.InjectReceived(ByteWriter().U16(0x01D6).U16(19).Data()));
    mode->ProcessPackets();
    g_guildEmblemsOn = 1;
    g_clientState.m_msg3526Option = 1;
    mode->ShowActorNameBalloon(*actor);
    EXPECT_EQ(balloon.shownEmblem, emblem);
    EXPECT_EQ(balloon.shownFramed, 0);
    // The switch, the option and the guild manager are shared by the whole program, so they are
    // put back for the tests that follow.
    g_guildEmblemsOn = 0;
    g_clientState.m_msg3526Option = 0;
    CGuildMgr::DestroyInstance();
}

TEST_F(GameModeTargetingTest, CopyNameModeHandsAHoveredPlayersNameToThePrivilegedChatHistory)
{
    AddStandingActor(4601, 5, 4)->m_job = kTargetingPcJob;
    AddStandingActor(4602, 6, 4)->m_job = kTargetingMonsterJob;
    for (const std::uint32_t id : { 4601u, 4602u }) {
        SNameCardRecord card;
        card.id = id;
        card.name = id == 4601 ? "Player" : "Monster";
        mode->NameCards().SetCard(card);
    }
    // GetClientInfo gives out the shared settings as const. The test has to write to the list in
    // place, and empties it again at the end.
    auto& privileged = const_cast<SClientInfo&>(GetClientInfo()).privilegedAids;
    const auto hover = [this](std::uint32_t id) {
        host.log.clear();
        // Back to no hovered object, so that hovering the same id again counts as a new one.
        // Otherwise the second and third hover of 4601 might copy nothing for that reason alone
        // and hide what the rows are about.
        mode->hoveredId = 0;
        mode->SetMouseOverObject(id);
        std::vector<std::string> copied;
        for (const std::string& line : host.log) {
            if (line.rfind("chat history ", 0) == 0) {
                copied.push_back(line);
            }
        }
        return copied;
    };
    mode->copyNameMode = 1;
    privileged = { static_cast<std::uint32_t>(g_clientState.m_accountId) };
    EXPECT_EQ(hover(4601), std::vector<std::string> { "chat history Player" });
    EXPECT_TRUE(hover(4602).empty());
    // Each of the three conditions is taken away once on its own: the hovered object is a monster,
    // the own account is not on the list, and the mode is off.
    privileged.clear();
    EXPECT_TRUE(hover(4601).empty());
    privileged = { static_cast<std::uint32_t>(g_clientState.m_accountId) };
    mode->copyNameMode = 0;
    EXPECT_TRUE(hover(4601).empty());
    privileged.clear();
}

TEST_F(GameModeTargetingTest, APetsOrHomunculusNameHasItsListedWordsMaskedInTheHoverBalloon)
{
    // The word list is global, hence the Clear at the end. Only the listed word is masked, letter
    // for letter: "badpet" becomes "***pet" for object types 7 and 8 and stays whole for type 0.
    g_MannerWords.Add("bad");
    TargetingCardBalloon balloon;
    balloon.Create(8, 8);
    host.nameBalloonWindow = &balloon;
    host.nameBalloonSerial = 77;
    const struct {
        int objectType;
        const char* shown;
    } rows[] = { { 7, "***pet" }, { 8, "***pet" }, { 0, "badpet" } };
    std::uint32_t id = 4100;
    for (const auto& row : rows) {
        CRecordingGameActor* actor = AddStandingActor(++id, 5, 4);
        actor->m_job = kTargetingNpcJob;
        actor->m_objectType = row.objectType;
        SNameCardRecord card;
        card.id = id;
        card.name = "badpet";
        mode->NameCards().SetCard(card);
        mode->ShowActorNameBalloon(*actor);
        EXPECT_EQ(balloon.shownName, row.shown) << "object type " << row.objectType;
    }
    g_MannerWords.Clear();
}

TEST_F(GameModeTargetingTest, AHiddenNameReadsAsQuestionMarksOnlyOnAPlayerFightOrEmblemMap)
{
    TargetingCardBalloon balloon;
    balloon.Create(8, 8);
    host.nameBalloonWindow = &balloon;
    host.nameBalloonSerial = 78;
    CRecordingGameActor* actor = AddStandingActor(4200, 5, 4);
    actor->m_job = kTargetingPcJob;
    actor->m_nameHidden = 1;
    SNameCardRecord card;
    card.id = 4200;
    card.name = "Hider";
    mode->NameCards().SetCard(card);
    // The map packets set the world's flags; the first two (the player-fight flag C and the
    // emblem flag A) hide the name, the team-battle flag B and flag D do not.
    CWorld& world = *mode->World();
    // The mask has a fixed length: "Hider" has five letters but reads as six question marks, so
    // the balloon does not give away how long the name is.
    const struct {
        std::uint16_t kind; // 0x0199's map kind, 0 for none
        std::uint32_t flagB;
        const char* shown;
    } rows[] = { { 0, 0, "Hider" }, { 2, 0, "Hider" }, { 0, 1, "Hider" }, { 5, 0, "??????" }, { 3, 0, "??????" } };
    for (const auto& row : rows) {
        // The flags stay in the world from row to row, so they are cleared before the packet. A
        // row of kind 0 sends none and is left with flag B alone.
        world.m_mapFlagC = world.m_mapFlagA = world.m_mapFlagD = 0;
        world.m_mapFlagB = row.flagB;
        if (row.kind != 0) {
            ASSERT_TRUE(host.connection.InjectReceived(ByteWriter().U16(0x0199).U16(row.kind).Data()));
            mode->ProcessPackets();
        }
        mode->ShowActorNameBalloon(*actor);
        EXPECT_EQ(balloon.shownName, row.shown) << row.kind << " " << row.flagB;
        mode->ShowTargetNameBalloon(*actor);
        EXPECT_EQ(balloon.shownName, row.shown) << row.kind << " " << row.flagB << " as the target";
    }
}

TEST_F(GameModeTargetingTest, TheHoverBalloonSwitchesToANewObjectOnlyOnItsSecondFrame)
{
    AddStandingActor(4001, 5, 4)->m_job = kTargetingMonsterJob;
    AddStandingActor(4002, 6, 4)->m_job = kTargetingMonsterJob;
    // Coming from no hovered object, the first one is taken at once. Going from 4001 straight to
    // 4002 only raises hoverChanged, and the next frame on 4002 lowers it again.
    mode->SetMouseOverObject(4001);
    EXPECT_EQ(mode->hoveredId, 4001u);
    EXPECT_EQ(mode->hoverChanged, 0);
    mode->SetMouseOverObject(4002);
    EXPECT_EQ(mode->hoveredId, 4002u);
    EXPECT_EQ(mode->hoverChanged, 1);
    mode->SetMouseOverObject(4002);
    EXPECT_EQ(mode->hoverChanged, 0);
    // A warp portal shows no balloon; the rule reads the drawn job.
    AddStandingActor(4003, 7, 4)->m_job = 45;
    mode->hoveredId = 0;
    // hoverChanged is raised by hand as a tell-tale: hovering an object that gets a balloon sets
    // it to 0, so a value still at 1 shows that the portal was passed over.
    mode->hoverChanged = 1;
    mode->SetMouseOverObject(4003);
    EXPECT_EQ(mode->hoverChanged, 1);
    CRecordingGameActor* drawnOtherwise = AddStandingActor(4004, 8, 4);
    drawnOtherwise->m_job = 45;
    // Bit 12 changes the drawn job while m_job stays 45, so this actor is treated like an ordinary
    // one and hoverChanged drops to 0.
    drawnOtherwise->m_option = 1 << 12;
    mode->hoveredId = 0;
    mode->hoverChanged = 1;
    mode->SetMouseOverObject(4004);
    EXPECT_EQ(mode->hoverChanged, 0);
}

TEST_F(GameModeTargetingTest, AnItemsBalloonHasNoBackgroundAfterAnEventNpcsGreyOne)
{
    TargetingCardBalloon balloon;
    balloon.Create(8, 8);
    host.nameBalloonWindow = &balloon;
    host.nameBalloonSerial = 82;
    auto& info = const_cast<SClientInfo&>(GetClientInfo());
    // The service type belongs to the shared client settings. It is kept here and put back at the
    // end, so later tests do not run under type 12.
    const int savedService = info.serviceType;
    info.serviceType = 12;
    AddStandingActor(1610001, 5, 4)->m_job = kTargetingNpcJob;
    SNameCardRecord card;
    card.id = 1610001;
    card.name = "Event";
    mode->NameCards().SetCard(card);
    // The event NPC has to come first: it leaves the grey 0x646464 in the balloon, which the item
    // then shares. An item shown in a fresh balloon would not prove that the background is reset.
    mode->SetMouseOverObject(1610001);
    EXPECT_EQ(balloon.Background(), 0x646464u);
    auto item = std::make_unique<CItem>();
    item->m_itemObjectId = 6101;
    item->m_name = "Apple";
    mode->World()->AddItem(std::move(item));
    mode->hoveredId = 0;
    mode->SetMouseOverObject(6101);
    EXPECT_EQ(balloon.GetTextColor(), 0x95EFFFu);
    EXPECT_EQ(balloon.Background(), 0u);
    info.serviceType = savedService;
}

// The two balloons the host hands out for an aimed skill's caption and hint.
struct SAimCaptions {
    // The host keeps pointers to the two members, caption first and hint second. The object must
    // therefore stay where it is for as long as the mode may show or move them, which is why each
    // test holds it as a local.
    explicit SAimCaptions(CRecordingGameHost& host)
    {
        caption.Create(8, 8);
        hint.Create(8, 8);
        host.captionWindows = { &caption, &hint };
    }
    UITransBalloonText caption;
    UITransBalloonText hint;
};

TEST_F(GameModeTargetingTest, AnAimedSkillShowsItsNameAndTheHintUntilTheAimEnds)
{
    const SAimCaptions captions(host);
    const UITransBalloonText& caption = captions.caption;
    const UITransBalloonText& hint = captions.hint;
    mode->skillAimKind = 2;
    mode->skillAimId = 20001;
    mode->UpdateTimedWindows();
    EXPECT_EQ(mode->shownAimSkillId, 20001);
    EXPECT_NE(mode->skillAimCaption, 0u);
    EXPECT_NE(mode->skillAimHint, 0u);
    EXPECT_EQ(caption.GetY(), 46);
    EXPECT_EQ(hint.GetY(), 400);
    // Nothing new is made while the aim lasts.
    mode->UpdateTimedWindows();
    // Two in all, one for the caption and one for the hint, after two updates. A second pair would
    // mean that the aim was taken for a new one in every frame.
    EXPECT_EQ(std::ranges::count(host.log, std::string("make caption")), 2);

    mode->skillAimKind = 0;
    mode->UpdateTimedWindows();
    EXPECT_EQ(mode->skillAimCaption, 0u);
    EXPECT_EQ(mode->skillAimHint, 0u);
    // The mode forgets its serials and also tells the host to delete the windows; checking only
    // that the fields are 0 would miss windows left on the screen.
    EXPECT_NE(std::ranges::find(host.log, "delete serial 900"), host.log.end());
    EXPECT_NE(std::ranges::find(host.log, "delete serial 901"), host.log.end());
}

TEST_F(GameModeTargetingTest, AnAimedSkillsCaptionHidesTheNameOfTheUnnamedSkills)
{
    const SAimCaptions captions(host);
    const struct {
        int skillId;
        const char* shown;
    } rows[] = {
        { 10000, "Capture Monster" },
        { 291, "????" },
        { 303, "????" },
        { 296, "Unknown-Skill" },
        { 20001, "Be my Baby" },
    };
    // The aim lasts through all the rows while the skill id changes, so the caption must follow a
    // new skill without the aim ending in between.
    mode->skillAimKind = 2;
    for (const auto& row : rows) {
        mode->skillAimId = row.skillId;
        mode->ProcessInput();
        EXPECT_EQ(captions.caption.GetLine(0), row.shown) << row.skillId;
    }
    // Ends the aim while the two balloons still exist. They are locals of this test, and the mode
    // has to let go of them before they are destroyed.
    mode->skillAimKind = 0;
    mode->ProcessInput();
}

} // namespace

namespace {

// A row of 16 free cells, wide enough for a ground object out of a click's reach.
const std::vector<std::string_view> kOwnOrderMap = { "................", "................", "................" };

// The program's own character under the clicks: it carries the order a click gives and asks for
// its requests itself.
class GameModeOwnOrderTest : public GameModeTargetingTest {
protected:
    // Called from the base SetUp before the map is entered, so the own character is a real CPlayer
    // from the start. The other two factories stay empty.
    void SetOwnCharacterFactory() override
    {
        SetWorldObjectFactory({ [] { return std::make_unique<CPlayer>(); }, {}, {} });
    }
    // The own character on (1, 1) of the wide map; a ground object of the world with a display
    // job on a cell of its row, under the mouse.
    void GroundObjectUnderMouse(std::uint32_t id, int job, std::int32_t x)
    {
        // SetUp has already entered the map of 8 columns, and an object at x 12 needs the wide
        // one. The mode is left and entered anew, and keyHeld is set again after the entry, as in
        // SetUp.
        mode->OnExit();
        EnterMap(kOwnOrderMap, 1, 1);
        mode->keyHeld = &TargetingTestKeyHeld;
        // The world owns the object from here on; the pointer is only borrowed, to fill in its
        // fields. The cell and the world position are set together, so that the reach is measured
        // to the same place the object stands on.
        auto* object = static_cast<CRecordingGameActor*>(
            mode->World()->AddSkill(std::make_unique<CRecordingGameActor>(actorLog, id)));
        object->m_job = job;
        object->m_cellX = x;
        object->m_cellY = 1;
        mode->CellToWorld(x, 1, object->m_pos[0], object->m_pos[2]);
        PickUnderMouse(id, job, kPickGroundSkill);
    }
    // Frames of the own character, whose order steps and asks for its requests.
    void StepOwnCharacter(int frames)
    {
        // A click only gives the order. The request goes out when the character's own step runs,
        // so a test that looked at the packets right after Click could find none.
        for (int i = 0; i < frames; ++i) {
            clock.AdvanceMs(100);
            ownCharacter->OnProcess();
        }
    }
    static constexpr int kPickGroundSkill = 2;
};

// A click on an attackable ground object with no skill aimed attacks it (once: the button let go
// without Ctrl ends the order after one swing) rather than asking for skill 0; one out of reach
// is walked to first, to the free cell five cells from it, the reach of an object without an
// aimed skill.
TEST_F(GameModeOwnOrderTest, AClickAttacksAnAttackableGroundObjectWithoutAnAimedSkill)
{
    constexpr std::uint32_t kObject = 7777;
    struct SRow {
        const char* name;
        std::int32_t x;
        const char* request;
        std::int32_t walkTargetX;
    };
    // The own character is at x 1. An object at x 6 is 5 cells off and is attacked at once:
    // command 0x0437, the id 7777 as 61 1E 00 00 and a closing 0. One at x 12 is 11 cells off, so
    // a walk request 0x035F comes first, to x 12 - 5 = 7. A walk target of -1 stands for no walk.
    const SRow rows[] = {
        { "five cells off: in reach", 6, "37 04 61 1E 00 00 00", -1 },
        { "eleven cells off", 12, "5F 03", 7 },
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        GroundObjectUnderMouse(kObject, 141, row.x);
        host.log.clear();
        Click();
        StepOwnCharacter(3);
        // The real CPlayer writes no lines to the actor log, so the checks read the packets the
        // host has sent.
        const std::vector<std::string> sent = host.Sent();
        // Compares only the start of a packet, as the walk row gives no more than the command.
        // What follows it is checked through m_walkTargetX instead.
        const auto starts = [&sent](std::string_view head) {
            return std::ranges::any_of(sent, [head](const std::string& packet) { return packet.starts_with(head); });
        };
        EXPECT_TRUE(starts(row.request)) << testing::PrintToString(sent);
        EXPECT_FALSE(starts("38 04")) << "no skill is asked for";
        EXPECT_EQ(dynamic_cast<const CPlayer&>(*ownCharacter).m_walkTargetX, row.walkTargetX);
    }
}


// Two items on the cells beside the own character, asked for with clicks: the own character
// asks the server for each item once, until the item leaves the view, an item answer comes or
// the character enters the map again.
class GameModePickUpTest : public GameModeOwnOrderTest {
protected:
    static constexpr std::uint32_t kItemA = 0x0A01;
    static constexpr std::uint32_t kItemB = 0x0A02;

    // The bytes are put in as if the server had sent them, and one ProcessPackets handles them
    // before the call returns.
    void Deliver(const std::vector<std::uint8_t>& bytes)
    {
        ASSERT_TRUE(host.connection.InjectReceived(bytes));
        mode->ProcessPackets();
    }
    void ItemsBesideTheCharacter()
    {
        // The items appear on the cells (2, 1) and (1, 2), next to the own character at (1, 1), so
        // a pick-up needs no walk before the request.
        Deliver(ByteWriter().U16(0x009D).U32(kItemA).I32(501).U8(1).I16(2).I16(1).I16(1).U8(8).U8(8).Data());
        Deliver(ByteWriter().U16(0x009D).U32(kItemB).I32(502).U8(1).I16(1).I16(2).I16(1).U8(8).U8(8).Data());
    }
    // A click on the item and the own character's frames after it; the pick-up requests sent.
    std::vector<std::string> PickUp(std::uint32_t id)
    {
        // Clearing the log first makes the result cover this click alone. An empty result then
        // means the character held the request back, not that an earlier one was missed.
        host.log.clear();
        PickUnderMouse(id, 501, 1);
        Click();
        StepOwnCharacter(3);
        std::vector<std::string> requests;
        for (const std::string& packet : host.Sent()) {
            if (packet.starts_with("62 03")) {
                requests.push_back(packet);
            }
        }
        return requests;
    }
    static std::vector<std::string> Request(std::uint32_t id)
    {
        // Command 0x0362 and the item's id, low byte first: 0x0A01 is written 01 0A 00 00.
        return { id == kItemA ? "62 03 01 0A 00 00" : "62 03 02 0A 00 00" };
    }
    const std::vector<std::string> none {};
};

TEST_F(GameModePickUpTest, AnItemIsAskedForOnceUntilItLeavesTheViewOrAnAnswerComes)
{
    ItemsBesideTheCharacter();
    EXPECT_EQ(PickUp(kItemA), Request(kItemA));
    EXPECT_EQ(PickUp(kItemB), Request(kItemB));
    EXPECT_EQ(PickUp(kItemA), none) << "A was asked for already, though B came between";

    // The item leaves the view: it may be asked for again when it is back; B stays asked for.
    Deliver(ByteWriter().U16(0x00A1).U32(kItemA).Data());
    EXPECT_EQ(mode->World()->GetItemByAID(kItemA), nullptr);
    // Both items are announced again, though B never left the view. The second check below shows
    // that a repeated announcement does not free an item that was asked for.
    ItemsBesideTheCharacter();
    EXPECT_EQ(PickUp(kItemA), Request(kItemA));
    EXPECT_EQ(PickUp(kItemB), none);

    // An item answer, even one of a result this generation ignores, frees every item.
    ByteWriter added;
    added.U16(0x00A0).U16(2).U16(1).I32(501).U8(1).U8(0).U8(0).I32(0).I32(0).I32(0).I32(0).U16(0).U8(0).U8(7);
    // The answer carries 501, the number of item A, but B with 502 can be asked for again as well:
    // it is the arrival of an answer that counts, not the item it names.
    Deliver(added.Data());
    EXPECT_EQ(PickUp(kItemB), Request(kItemB));
    EXPECT_EQ(PickUp(kItemA), Request(kItemA));
}

TEST_F(GameModePickUpTest, EnteringTheMapAgainForgetsTheMapsNamesCellsMarksAndAskedForItems)
{
    ItemsBesideTheCharacter();
    ASSERT_EQ(PickUp(kItemA), Request(kItemA));
    mode->NameCards().SetName(7, "Someone");
    mode->SendMsg(GMSG_SET_ACTOR_CELL, 7, 3, 4);
    mode->SendMsg(GMSG_SET_PARTY_MARKER, 7, 3, 4);
    mode->SendMsg(GMSG_SET_MENU_TARGET_NAME, reinterpret_cast<std::intptr_t>("Someone"));
    mode->SetBlinkMark(1, 3, 4, 1, 0xFF0000);
    mode->OnRecvQuestMark(7, 3, 4, 0, 1);
    // These checks make sure that the stores were really filled; without them the empty ones after
    // the reset would prove nothing.
    ASSERT_FALSE(mode->actorCells.empty());
    ASSERT_FALSE(mode->PartyMarks().empty());
    ASSERT_FALSE(mode->menuEntries.empty());
    ASSERT_FALSE(mode->QuestMarks().empty());

    mode->ResetWorldState(); // a move within the map
    EXPECT_EQ(mode->GetActorName(7), "");
    EXPECT_TRUE(mode->actorCells.empty());
    EXPECT_TRUE(mode->PartyMarks().empty());
    EXPECT_TRUE(mode->menuEntries.empty());
    EXPECT_EQ(mode->BlinkMarkCount(), 0u);
    EXPECT_TRUE(mode->QuestMarks().empty());
    // A was asked for at the start and no answer has come, so without the reset this click would
    // send nothing.
    EXPECT_EQ(PickUp(kItemA), Request(kItemA));
}

} // namespace
