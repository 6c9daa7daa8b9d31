/*
 * Sends the game mode the messages that a context menu, a skill slot or skill targeting would
 * send, and checks the packets, windows and chat lines that come out. The host's log is the main
 * witness: Pick sets up a menu with one entry, clears the log and chooses that entry, so the log
 * then holds the effects of that choice alone. Rights, learned skills, spell points and open
 * windows are set beforehand in the shared client state or the host, and the fixture puts the
 * shared state back after each test.
 */
#include "actorworldpacketfixture.h"

#include "actor/actorhost.h"
#include "appbase/clientinfo.h"
#include "appmode/modemsg.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/skillinfo.h"
#include "mode/game/gamemodehooks.h"
#include "net/replaymgr.h"
#include "platform/codepage.h"
#include "state/clientstate.h"
#include "support/mainluascope.h"
#include "support/ownunits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

class GameModeMenuPickTest : public ActorWorldPacketFixture {
protected:
    void TearDown() override
    {
        // The operator lists live in the shared client information, which is handed out const.
        // They have to be emptied, or the own id would keep its rights in later tests.
        SClientInfo& info = const_cast<SClientInfo&>(GetClientInfo());
        info.operatorAids.clear();
        info.privilegedAids.clear();
        g_clientState.m_play = SPlayValues {};
        g_clientState.m_own = SOwnStatusValues {};
        g_clientState.m_equipState = 0;
        g_clientState.m_skillInfoList.clear();
        // Values 2 and 4 are the ones that using skill 2036 changes.
        g_clientState.SetKeyedValue(2, 0);
        g_clientState.SetKeyedValue(4, 0);
        g_clientState.ClearFriendList();
        ActorWorldPacketFixture::TearDown();
    }
    // Only the packets, without the "send " that precedes them in the log; window and chat lines
    // are left out, so tests that care about those compare host.log itself.
    std::vector<std::string> Sent() const { return host.Sent(); }
    // Chooses the only entry of a menu of that kind over the stranger.
    void Pick(int kind)
    {
        mode->menuEntries = { kind };
        mode->menuTargetId = kActorWorldStrangerId;
        // Only the log is cleared. The list of made windows goes on growing over several picks,
        // which the tests of rights count on.
        host.log.clear();
        mode->SendMsg(GMSG_CONTEXT_MENU_PICK, 0);
    }
    // Appends without looking for an entry of the same id, so a skill should be taught once per
    // test. The list is emptied in TearDown.
    static void LearnSkill(int id, int level, int type = 1)
    {
        SSkillInfo skill;
        skill.m_valid = 1;
        skill.m_skillId = id;
        skill.m_level = level;
        skill.m_type = type;
        g_clientState.m_skillInfoList.push_back(skill);
    }
    // The text is looked up by its number, so the expected line follows the message table and not
    // a fixed wording.
    static std::string Red(int msgId) { return "chat 0000FF " + std::string(GetMsgString(msgId)); }
};

TEST_F(GameModeMenuPickTest, AChoiceOutsideTheMenuOnlyClosesIt)
{
    mode->menuEntries = { 42, 42 };
    mode->menuTargetId = 7;
    // With two entries the valid indices are 0 and 1, so these are the first one past the end and
    // one below the start.
    for (const std::intptr_t index : { std::intptr_t { 2 }, std::intptr_t { -1 } }) {
        host.log.clear();
        mode->SendMsg(GMSG_CONTEXT_MENU_PICK, index);
        EXPECT_EQ(host.log, std::vector<std::string> { "delete 18" }) << index;
    }
    // With the storage open nothing is done either.
    host.existingWindows.insert(33);
    // Index 0 is valid, so only the open window 33 can hold the request back. Once it is gone, the
    // pick of index 1 sends the request for id 7, written as 07 00 00 00.
    host.log.clear();
    mode->SendMsg(GMSG_CONTEXT_MENU_PICK, 0);
    EXPECT_EQ(host.log, std::vector<std::string> { "delete 18" });
    host.existingWindows.clear();
    host.log.clear();
    mode->SendMsg(GMSG_CONTEXT_MENU_PICK, 1);
    EXPECT_EQ(Sent(), std::vector<std::string> { "D6 02 07 00 00 00" });
}

TEST_F(GameModeMenuPickTest, KindsBecomeTheirRequests)
{
    struct SRow {
        int kind;
        const char* packet;
    };
    // The stranger's id is 0x001E8484.
    const SRow rows[] = {
        { 26, "80 01 84 84 1E 00" },
        { 28, "CC 00 84 84 1E 00" },
        { 42, "D6 02 84 84 1E 00" },
        { 65, "F9 0A 84 84 1E 00" },
    };
    // A packet is the two-byte number of the request and then the four-byte id, both with the low
    // byte first: 80 01 is request 0x0180, and 84 84 1E 00 is the stranger's id.
    for (const SRow& row : rows) {
        Pick(row.kind);
        EXPECT_EQ(Sent(), std::vector<std::string> { row.packet }) << row.kind;
    }
    // The friend requests and the whisper window's menu go to the window manager: the player's
    // for the target's name, the whisper-window menu's for the window's partner.
    mode->NameCards().SetName(kActorWorldStrangerId, "Zed");
    mode->menuTargetName = "Cy";
    // The name card says "Zed" and the menu's own target name "Cy", so each line shows which of
    // the two a kind uses: 10 takes the card, 21 and 11 take the window's partner.
    const std::pair<int, const char*> managerRows[] = { { 10, "name request Zed" }, { 21, "name request Cy" },
        { 11, "focus whisper Cy" } };
    for (const auto& [kind, line] : managerRows) {
        Pick(kind);
        EXPECT_EQ(host.log, (std::vector<std::string> { "delete 18", line })) << kind;
        EXPECT_TRUE(Sent().empty()) << kind;
    }
    // Kinds without a row do nothing.
    for (const int kind : { 3, 6, 43, 66 }) {
        Pick(kind);
        EXPECT_EQ(host.log, std::vector<std::string> { "delete 18" }) << kind;
    }
}

TEST_F(GameModeMenuPickTest, BlockingWhispersAsksTheServerAndKeepsTheId)
{
    SNameCardRecord card;
    card.id = kActorWorldStrangerId;
    card.name = "Sy";
    mode->NameCards().SetCard(card);
    // Blocking has to come before unblocking: the first pass leaves one id in the list, and the
    // second takes that same id out again.
    for (const int unblock : { 0, 1 }) {
        Pick(12 + unblock);
        // The name fills a field of 24 bytes: 53 79 for "Sy" and 22 zeros. The last byte tells
        // blocking (0) from unblocking (1).
        std::string expected = "CF 00 53 79";
        for (int i = 0; i < 22; ++i) {
            expected += " 00";
        }
        expected += unblock ? " 01" : " 00";
        EXPECT_EQ(Sent(), std::vector<std::string> { expected }) << unblock;
        EXPECT_EQ(g_clientState.m_play.blockedAids.size(), unblock ? 0u : 1u) << unblock;
    }
}

TEST_F(GameModeMenuPickTest, ChatBanAndUndressingNeedTheirRights)
{
    SClientInfo& info = const_cast<SClientInfo&>(GetClientInfo());
    info.privilegedAids = { kActorWorldOwnId };
    Pick(23); // an operator's entry
    Pick(44);
    // The second pick cleared the log, so this packet is the one of kind 44. That kind 23 did
    // nothing is seen from the empty list of windows.
    EXPECT_EQ(Sent(), std::vector<std::string> { "F5 07 84 84 1E 00" });
    EXPECT_TRUE(host.madeWindows.empty());
    Pick(24);
    ASSERT_EQ(host.madeWindows.size(), 1u);

    info.privilegedAids.clear();
    info.operatorAids = { kActorWorldOwnId };
    // With operator rights alone, kinds 24 and 44 are refused. The log shows only the later pick;
    // a window wrongly made by kind 24 would raise the final count above 2, which is one window
    // from each half.
    Pick(24);
    Pick(44);
    EXPECT_EQ(host.log, std::vector<std::string> { "delete 18" });
    Pick(23);
    EXPECT_EQ(host.madeWindows.size(), 2u);
}

TEST_F(GameModeMenuPickTest, TheOneToOneWindowIsTaggedByFriendOrGuild)
{
    mode->NameCards().SetName(kActorWorldStrangerId, "Zed");
    Pick(20);
    EXPECT_EQ(host.log.back(), "whisper window Zed / - / ");
    // Nothing but the name is filled in, and that is enough for the partner to be taken as a
    // friend and the tag to change from "-" to message 102.
    SMemberInfo zed;
    zed.m_name = "Zed";
    g_clientState.AddFriend(zed);
    Pick(20);
    EXPECT_EQ(host.log.back(), "whisper window Zed / " + std::string(GetMsgString(102)) + " / ");
}

TEST_F(GameModeMenuPickTest, FeedingAsksFirstAndTheAnswerGoesToTheCurrentMode)
{
    // Without the confirmation box nothing is fed.
    Pick(29);
    EXPECT_TRUE(Sent().empty());

    // Keeps each question with its callback, so the test decides when, and whether, the player
    // says yes.
    std::vector<std::pair<int, std::function<void()>>> asked;
    SGameModeHooks hooks = GameModeHooks();
    hooks.confirm = [&](int msgId, std::function<void()> onYes) { asked.emplace_back(msgId, std::move(onYes)); };
    SetGameModeHooks(hooks);
    // While window 264 is open the pick ends in a chat line and no question. The two entries
    // counted below then come from the later picks of kinds 29 and 38 only.
    host.existingWindows.insert(264);
    Pick(29);
    EXPECT_EQ(host.log, (std::vector<std::string> { "delete 18", Red(2985) }));
    host.existingWindows.clear();
    Pick(29);
    Pick(38);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].first, 601);
    EXPECT_TRUE(Sent().empty());
    // The answer comes when no game mode is current: nothing is sent.
    asked[0].second();
    // The callback looks for the current mode when it runs and does not hold on to the one that
    // asked, so a late answer finds no mode to send through.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(GameModeMenuPickTest, AimedLevelsStayWithinTheLearnedLevel)
{
    MainLuaScope lua;
    // Run returns the error text, so an empty result means the script was accepted. It makes skill
    // 28 the only one whose level the player may choose.
    ASSERT_EQ(lua.Run("function IsLevelUseSkill(id) return id == 28 end"), "");
    LearnSkill(28, 3);
    SSkillInfo heal;
    heal.m_skillId = 28;
    heal.m_range = 9;
    mode->SendMsg(GMSG_BEGIN_SKILL_TARGETING, 2, reinterpret_cast<std::intptr_t>(&heal), 2);
    EXPECT_EQ(mode->SendMsg(GMSG_GET_SKILL_TARGET_KIND), 2);
    EXPECT_EQ(mode->SendMsg(GMSG_GET_SKILL_TARGET_LEVEL), 2);
    EXPECT_EQ(mode->skillAimRange, 9);
    // Raising from level 2 stops at the learned level 3. The level is then set back to 2, and
    // lowering stops at 1, never at 0.
    mode->SendMsg(GMSG_SKILL_LEVEL_UP, 5);
    EXPECT_EQ(mode->skillAimLevel, 3);
    mode->skillAimLevel = 2;
    mode->SendMsg(GMSG_SKILL_LEVEL_DOWN, 5);
    EXPECT_EQ(mode->skillAimLevel, 1);

    mode->SendMsg(GMSG_CANCEL_SKILL_TARGETING);
    EXPECT_EQ(mode->skillAimKind, 0);
    EXPECT_EQ(mode->skillAimId, 0);
    EXPECT_EQ(mode->skillAimLevel, 0);
    // A skill whose level is not chosen aims at its learned level.
    LearnSkill(5, 7);
    SSkillInfo bash;
    bash.m_skillId = 5;
    // Level 2 is asked for, but the script does not name skill 5, so the learned level 7 is taken,
    // and raising it afterwards changes nothing.
    mode->SendMsg(GMSG_BEGIN_SKILL_TARGETING, 2, reinterpret_cast<std::intptr_t>(&bash), 2);
    EXPECT_EQ(mode->skillAimLevel, 7);
    mode->SendMsg(GMSG_SKILL_LEVEL_UP, 1);
    EXPECT_EQ(mode->skillAimLevel, 7);
}

TEST_F(GameModeMenuPickTest, SkillUsesCheckSpCartAndRiding)
{
    // Four different bytes, so the order in the packets can be seen: 04 03 02 01, low byte first.
    const std::intptr_t target = 0x01020304;
    // One point short of what skill 154 needs at level 5: 39 is refused with a chat line, and 40
    // is let through. The equipment state is already set, so that nothing else can refuse the
    // first use.
    g_clientState.m_own.m_sp = 39;
    g_clientState.m_equipState = 1;
    mode->SendMsg(GMSG_REQ_USE_SKILL, 154, target, 5);
    EXPECT_EQ(host.log, std::vector<std::string> { "chat 0000FF kind 10 " + std::string(GetMsgString(202)) });
    g_clientState.m_own.m_sp = 40;
    host.log.clear();
    mode->SendMsg(GMSG_REQ_USE_SKILL, 154, target, 5);
    EXPECT_EQ(host.log, (std::vector<std::string> { "make 95", "send 38 04 05 00 9A 00 04 03 02 01" }));
    g_clientState.m_equipState = 0;
    host.log.clear();
    mode->SendMsg(GMSG_REQ_USE_SKILL, 154, target, 5);
    EXPECT_EQ(host.log, std::vector<std::string> { "chat 0000FF kind 10 " + std::string(GetMsgString(660)) });

    // The level comes from the skill list when none is given; skill 93 keeps its target.
    LearnSkill(93, 1);
    // The level passed is 0, which means that it is to be looked up; the 01 00 in the packet is
    // the learned level.
    host.log.clear();
    mode->SendMsg(GMSG_REQ_USE_SKILL, 93, target, 0);
    EXPECT_EQ(Sent(), std::vector<std::string> { "38 04 01 00 5D 00 04 03 02 01" });
    EXPECT_EQ(mode->GetMonsterInfoTarget(), 0x01020304u);
    // A skill only an item grants is used at the item's level.
    SSkillInfo granted;
    granted.m_skillId = 28;
    granted.m_level = 3;
    g_clientState.AddItemSkill(granted);
    host.log.clear();
    mode->SendMsg(GMSG_REQ_USE_SKILL, 28, target, 0);
    EXPECT_EQ(Sent(), std::vector<std::string> { "38 04 03 00 1C 00 04 03 02 01" });
    // TearDown leaves the skills granted by items alone, so they are removed here.
    g_clientState.m_itemSkills.clear();

    // Riding refuses all but the companions' skills, unless told to skip the check.
    player->SetRiding(1);
    host.log.clear();
    mode->SendMsg(GMSG_REQ_USE_SKILL, 93, target, 1);
    EXPECT_EQ(host.log, std::vector<std::string> { "chat 0000FF kind 10 " + std::string(GetMsgString(1886)) });
    host.log.clear();
    // The additional argument 1 skips the riding check for skill 93, while 8001 passes without it
    // as a companion's skill. Two packets mean that neither was refused.
    mode->SendMsg(GMSG_REQ_USE_SKILL, 93, target, 1, 1);
    mode->SendMsg(GMSG_REQ_USE_SKILL, 8001, target, 1);
    EXPECT_EQ(Sent().size(), 2u);
}

TEST_F(GameModeMenuPickTest, Skill2036EndsItsKeptUseWithASecondPacket)
{
    g_clientState.SetKeyedValue(4, 1);
    mode->SendMsg(GMSG_REQ_USE_SKILL, 2036, 0x0A0B0C0D, 3);
    // F4 07 is 2036. The first packet uses the skill at level 3 on the target; the second carries
    // only the skill's number and follows because value 4 was set, which is then back at 0.
    EXPECT_EQ(Sent(), (std::vector<std::string> { "10 0B F4 07 03 00 0D 0C 0B 0A", "11 0B F4 07" }));
    EXPECT_EQ(g_clientState.GetKeyedValue(4), 0);
    host.log.clear();
    mode->SendMsg(GMSG_REQ_USE_SKILL, 2036, 0x0A0B0C0D, 3);
    EXPECT_EQ(Sent(), (std::vector<std::string> { "10 0B F4 07 03 00 0D 0C 0B 0A" }));
    EXPECT_EQ(g_clientState.GetKeyedValue(2), 1);
    // A refused use forgets the kept value.
    g_clientState.SetKeyedValue(4, 1);
    // The open window 28 makes the use fail, so value 4 has to be dropped even though no packet
    // goes out.
    host.existingWindows.insert(28);
    mode->SendMsg(GMSG_REQ_USE_SKILL, 2036, 1, 3);
    EXPECT_EQ(g_clientState.GetKeyedValue(4), 0);
}

TEST_F(GameModeMenuPickTest, SkillSlotsAimByTheirTargetKind)
{
    struct SRow {
        int type;
        int aimKind;
    };
    // Pairs of a skill type and the aiming it starts. The numbers do not run in step: type 1 gives
    // kind 2 and type 2 gives kind 1. Type 64 starts no aiming.
    const SRow rows[] = { { 1, 2 }, { 2, 1 }, { 8, 3 }, { 16, 4 }, { 32, 5 }, { 64, 0 } };
    for (const SRow& row : rows) {
        SSkillInfo skill;
        skill.m_skillId = 28;
        skill.m_type = row.type;
        // A value that no row expects, so even the row ending in 0 proves that the message wrote
        // the field.
        mode->skillAimKind = 9;
        mode->SendMsg(GMSG_USE_SKILL_SLOT, reinterpret_cast<std::intptr_t>(&skill), 1);
        EXPECT_EQ(mode->skillAimKind, row.aimKind) << row.type;
    }
    // Used at once: on the own homunculus for its skills, on the own character otherwise.
    SetOwnUnit(1, 0x11);
    SSkillInfo self;
    self.m_skillId = 8002;
    self.m_type = 4;
    host.log.clear();
    mode->SendMsg(GMSG_USE_SKILL_SLOT, reinterpret_cast<std::intptr_t>(&self), 2);
    // Skill 8002 is written as 42 1F, and the target is the unit id 0x11 set above. Type 4 needs
    // no aiming, so the kind stays 0.
    EXPECT_EQ(Sent(), std::vector<std::string> { "38 04 02 00 42 1F 11 00 00 00" });
    EXPECT_EQ(mode->skillAimKind, 0);
    SetOwnUnit(1, -1);
    // Nothing while a replay plays.
    ASSERT_TRUE(CReplayMgr::CreateInstance());
    g_ReplayPlaying = true;
    host.log.clear();
    mode->SendMsg(GMSG_USE_SKILL_SLOT, reinterpret_cast<std::intptr_t>(&self), 2);
    EXPECT_TRUE(host.log.empty());
    CReplayMgr::DestroyInstance();
}

TEST_F(GameModeMenuPickTest, GroundSkillsCarryTheirCellAndACutText)
{
    SGroundSkillRequest ground { 115, 0x0102, 0x0304, 2 };
    mode->SendMsg(GMSG_REQ_USE_GROUND_SKILL, reinterpret_cast<std::intptr_t>(&ground), 1);
    // After the request number come level 2, skill 115 (73 00), the two cell coordinates with the
    // low byte first, and the message's last argument as a single byte.
    EXPECT_EQ(Sent(), std::vector<std::string> { "F4 0A 02 00 73 00 02 01 04 03 01" });

    SGroundSkillTextRequest text { 220, 1, 2, 3, "abcdefghijklmnopqrstuvwxyz0123" };
    host.log.clear();
    mode->SendMsg(GMSG_REQ_GROUND_SKILL_TEXT, reinterpret_cast<std::intptr_t>(&text));
    // Of the 30 characters the first 20, "a" to "t" (61 to 74), are sent, followed by a
    // terminating zero.
    EXPECT_EQ(Sent(),
        std::vector<std::string> { "67 03 03 00 DC 00 01 00 02 00 61 62 63 64 65 66 67 68 69 6A 6B 6C 6D "
                                   "6E 6F 70 71 72 73 74 00" });
    // On the Korean service a double-byte character across the 20th byte stays out whole.
    const int installCodePage = plat::AnsiCodePage();
    plat::SetAnsiCodePage(949);
    text.text = std::string(19, 'a') + "가";
    host.log.clear();
    mode->SendMsg(GMSG_REQ_GROUND_SKILL_TEXT, reinterpret_cast<std::intptr_t>(&text));
    // Put back before the checks, so that a failing assertion cannot leave the changed code page
    // to later tests.
    plat::SetAnsiCodePage(installCodePage);
    ASSERT_EQ(Sent().size(), 1u);
    // Each byte takes three characters in the log, so this starts at byte 28. Ten bytes precede
    // the text, which makes that its 19th byte, the last "a". The Korean character would need
    // bytes 20 and 21, so byte 20 stays zero, and the terminator follows.
    EXPECT_EQ(Sent()[0].substr(3 * 28), "61 00 00");
}

} // namespace
