/*
 * Delivers action, chat, devotion link, cast cancel and delay packets to a small actor world and
 * checks what reaches the actors. Test actors stand in it: they keep the action record and balloon
 * texts sent to them and log other messages, while the host log holds the chat lines and sent
 * packets. Where an outcome lies outside the actors, a test swaps in hooks that record the call.
 * Random draws come from a global that the test sets, so chance has a fixed result. Because the
 * logs keep growing, tests clear them between steps.
 */
#include "actor/actorrecords.h"
#include "actorworldpacketfixture.h"
#include "appbase/clientinfo.h"
#include "chatlogcapture.h"
#include "gamedata/mannerwords.h"
#include "gamedata/serverlistlimits.h"
#include "support/bytewriter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kActionActorId = 3000001;
constexpr std::uint32_t kActionPetId = 3000002;
constexpr std::uint32_t kActionSkillId = 3000003;

// The mode is given a plain function for its draws, so the number it returns has to live outside
// the fixture.
int g_actionDraw = 0;
int ActionDraw()
{
    return g_actionDraw;
}

// An actor that keeps the action record and the balloon text it is sent and logs the rest.
class CActionTestActor final : public CGameActor {
public:
    // The log belongs to the fixture and is held by reference, so it has to outlive the actor.
    CActionTestActor(std::uint32_t id, ActorCallLog& log) : m_log(log) { m_gid = static_cast<std::int32_t>(id); }
    bool OnProcess() override { return true; }
    std::intptr_t SendMsg(CGameObject*, int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t,
        std::intptr_t) override
    {
        if (message == AMSG_ACTION) {
            // The message carries a pointer, so the record is copied here to remain readable once
            // the packet has been handled.
            action = *FromArg<const SAttackRecord>(v1);
        } else if (message == AMSG_CHAT_BALLOON) {
            balloons.push_back(FromArg<const char>(v1));
        } else {
            // Only these other messages reach the shared log, so an action or a balloon never
            // shows up in comparisons of actorLog.
            m_log.push_back("msg " + std::to_string(message) + " " + std::to_string(v1) + " " + std::to_string(v2));
        }
        return 0;
    }

    std::optional<SAttackRecord> action;
    std::vector<std::string> balloons;

private:
    ActorCallLog& m_log;
};

// An effect that keeps the devotion link it is sent.
class CLinkTestEffect final : public CGameObject {
public:
    std::intptr_t SendMsg(CGameObject*, int message, std::intptr_t v1, std::intptr_t, std::intptr_t,
        std::intptr_t) override
    {
        if (message == AMSG_EFFECT_START) {
            // Copied for the same reason as the action record. Other messages are ignored, so
            // links holds one entry for each effect start.
            links.push_back(*FromArg<const SEffectTargetRecord>(v1));
        }
        return 0;
    }
    std::vector<SEffectTargetRecord> links;
};

class ActionPacketsTest : public ActorWorldPacketFixture {
protected:
    void SetUp() override
    {
        ActorWorldPacketFixture::SetUp();
        // The world owns the actor through the unique_ptr; this pointer is just a view and stays
        // good while the actor remains in the world.
        actor = static_cast<CActionTestActor*>(
            mode->World()->AddActor(std::make_unique<CActionTestActor>(kActionActorId, actorLog)));
        mode->randomDraw = &ActionDraw;
        g_clientState.m_play = SPlayValues {};
    }
    void TearDown() override
    {
        g_clientState.m_play = SPlayValues {};
        g_clientState.m_petAid = 0;
        g_clientState.m_petInfo = SPetInfo {};
        g_clientState.m_isEffectOn = 0;
        g_clientState.m_actorDurations.clear();
        // The client settings are shared by the whole process and handed out as const, so the
        // values one test changes are put back here.
        SClientInfo& info = const_cast<SClientInfo&>(GetClientInfo());
        info.serviceType = 0;
        info.operatorAids.clear();
        ActorWorldPacketFixture::TearDown();
    }
    // Sends one spoken line. The length field counts the 8 bytes of id, length and speaker plus
    // the text, with no ending zero, so "x" makes 9 bytes. It hides the base fixture's Chat, which
    // returns the chat lines logged, so that one is called with its class name.
    void Chat(std::uint32_t speaker, std::string_view text)
    {
        Deliver(ByteWriter().U16(0x008D).U16(static_cast<std::uint16_t>(8 + text.size())).U32(speaker).Bytes(text).Data());
    }
    // Counts the sent packets with id 0x01A9, whose low byte comes first in the log. It looks at
    // the whole log, so clear that before the step to be counted.
    int PetRequests() const
    {
        int count = 0;
        for (const std::string& line : host.log) {
            count += line.rfind("send A9 01", 0) == 0 ? 1 : 0;
        }
        return count;
    }

    CActionTestActor* actor = nullptr;
};

TEST_F(ActionPacketsTest, EachEraHandsItsFieldsToTheActingActor)
{
    struct Case {
        std::vector<std::uint8_t> packet;
        SAttackRecord expected;
    };
    // The 22 bytes shared by the three packet ids. The 0 near the end is the attack speed, which
    // must come out as 1440, while the 250 after it is the target's motion and is passed on as it
    // is.
    const auto head = [](std::uint16_t id) {
        ByteWriter w;
        w.U16(id).U32(kActionActorId).U32(77).U32(123456).I32(0).I32(250);
        return w;
    };
    // The ids differ in field width. 0x008A has 16-bit damages and needs their sign kept, 0x02E1
    // carries 70000 and -80000, which do not fit in 16 bits, and 0x08C8 has one byte more, which
    // goes to blueNumber.
    const Case cases[] = {
        { head(0x008A).I16(-12).I16(-3).U8(5).I16(-40).Data(), { -12, -40, 5, 77, 123456, -3, -1, -1, 1440, 250, 0 } },
        { head(0x02E1).I32(70000).I16(2).U8(8).I32(-80000).Data(),
            { 70000, -80000, 8, 77, 123456, 2, -1, -1, 1440, 250, 0 } },
        { head(0x08C8).I32(9).U8(3).I16(4).U8(10).I32(11).Data(), { 9, 11, 10, 77, 123456, 4, -1, -1, 1440, 250, 1 } },
    };
    for (const Case& c : cases) {
        // Without this reset a packet that delivers nothing would pass the next check on the
        // record left by the case before it.
        actor->action.reset();
        Deliver(c.packet);
        ASSERT_TRUE(actor->action) << std::hex << c.packet[0];
        const SAttackRecord& got = *actor->action;
        const SAttackRecord& want = c.expected;
        // Both records are turned into lists of 64-bit numbers, wide enough for the signed and the
        // unsigned fields alike, so a failure prints all values side by side.
        EXPECT_EQ(std::vector<std::int64_t>({ got.damage, got.damage2, got.actionType, got.targetGid, got.startTick,
                      got.hitCount, got.cellX, got.cellY, got.attackSpeed, got.targetMotion, got.blueNumber }),
            std::vector<std::int64_t>({ want.damage, want.damage2, want.actionType, want.targetGid, want.startTick,
                want.hitCount, want.cellX, want.cellY, want.attackSpeed, want.targetMotion, want.blueNumber }))
            << std::hex << c.packet[0];
    }

    // The target's motion stays 0 for action types 0 and 4; damage -30000 is no action at all.
    struct MotionCase {
        std::uint8_t type;
        std::int32_t attacked;
    };
    for (const MotionCase& m : { MotionCase { 0, 0 }, MotionCase { 4, 0 }, MotionCase { 5, 1440 } }) {
        // Both motions are sent as 0. The attacker's becomes 1440 for each type, the target's only
        // for type 5 in these cases.
        mode->OnRecvActorAction(kActionActorId, 1, 0, 0, 0, 5, 0, 1, m.type, 0);
        EXPECT_EQ(actor->action->attackSpeed, 1440);
        EXPECT_EQ(actor->action->targetMotion, m.attacked) << int(m.type);
    }
    // Cleared so that the absence of a record after the -30000 call can be seen.
    actor->action.reset();
    mode->OnRecvActorAction(kActionActorId, 1, 0, 0, 0, -30000, 0, 1, 0, 0);
    EXPECT_FALSE(actor->action);
}

TEST_F(ActionPacketsTest, TheActingObjectIsThePlayerAnActorOrASkillObject)
{
    // This object goes into the world's skill list and not among its actors, so the lookup has to
    // search there too.
    auto* skill = static_cast<CActionTestActor*>(
        mode->World()->AddSkill(std::make_unique<CActionTestActor>(kActionSkillId, actorLog)));
    mode->OnRecvActorAction(kActionSkillId, 1, 0, 0, 0, 5, 0, 1, 1, 0);
    EXPECT_TRUE(skill->action);
    actorLog.clear();
    mode->OnRecvActorAction(kActorWorldOwnId, 1, 0, 0, 0, 5, 0, 1, 1, 0);
    ASSERT_EQ(actorLog.size(), 1u);
    // Only the front of the line is compared, because the value that follows is the address of the
    // record and changes from run to run.
    EXPECT_EQ(actorLog[0].rfind("msg 11 ", 0), 0u);
    actorLog.clear();
    mode->OnRecvActorAction(3999999, 1, 0, 0, 0, 5, 0, 1, 1, 0);
    EXPECT_TRUE(actorLog.empty());
}

TEST_F(ActionPacketsTest, TheOwnPetTalksAfterTheOwnActionOnAQuarterOfTheDraws)
{
    // The pet is found through this id, so it has to match the actor added to the world below.
    g_clientState.m_petAid = static_cast<int>(kActionPetId);
    g_clientState.m_petInfo.job = 1002;
    g_clientState.m_petInfo.intimacy = 950;
    g_clientState.m_petEmotionTable = {};
    mode->World()->AddActor(std::make_unique<CActionTestActor>(kActionPetId, actorLog));
    struct Case {
        int draw;
        std::uint8_t type;
        std::int32_t playerTarget;
        int requests;
    };
    // Each row after the first breaks one condition. Draw 24 passes and 25 does not; the last two
    // rows use draw 0, which would pass, so their silence is due to the action type or the target
    // alone.
    const Case cases[] = {
        { 24, 0, 0, 2 },
        { 25, 0, 0, 0 },
        { 0, 2, 0, 0 }, // a skill action type
        { 0, 0, 77, 0 }, // the player aims at the target already
    };
    for (const Case& c : cases) {
        host.log.clear();
        g_actionDraw = c.draw;
        // The player's present target is compared with the packet's 77. In the last row they are
        // equal, so the attack is not a new one and the pet keeps quiet.
        player->m_targetGid = c.playerTarget;
        mode->OnRecvActorAction(kActorWorldOwnId, 77, 0, 0, 0, 5, 0, 1, c.type, 0);
        EXPECT_EQ(PetRequests(), c.requests) << c.draw << " " << int(c.type) << " " << c.playerTarget;
    }
}

TEST_F(ActionPacketsTest, ChatOverHeadsFollowsLengthsBlocksRoomsAndOperators)
{
    Chat(kActionActorId, "x"); // 9 bytes
    Chat(kActionActorId, std::string(361, 'y')); // 369 bytes
    EXPECT_EQ(ActorWorldPacketFixture::Chat(),
        (std::vector<std::string> { "chat FFFFFF kind 1 x", "chat FFFFFF kind 1 " + std::string(361, 'y') }));
    EXPECT_EQ(actor->balloons, (std::vector<std::string> { "x", std::string(361, 'y') }));

    host.log.clear();
    actor->balloons.clear();
    // One byte outside the limits on either side: 8 bytes hold no text, and 370 is one more than
    // the longest line accepted above.
    Deliver(ByteWriter().U16(0x008D).U16(8).U32(kActionActorId).Data());
    Chat(kActionActorId, std::string(362, 'z')); // 370 bytes
    // A blocked speaker loses both the chat line and the balloon, unlike the hidden line further
    // down, which keeps its balloon.
    g_clientState.m_play.blockedAids = { kActionActorId };
    Chat(kActionActorId, "blocked");
    g_clientState.m_play.blockedAids.clear();
    g_clientState.m_cmdNoTalkMsg2 = 1;
    Chat(kActionActorId, "hidden");
    EXPECT_TRUE(ActorWorldPacketFixture::Chat().empty());
    EXPECT_EQ(actor->balloons, (std::vector<std::string> { "hidden" })) << "hidden lines keep their balloon";
    g_clientState.m_cmdNoTalkMsg2 = 0;

    // Forbidden words are masked, but not in the lines of the own companions.
    g_MannerWords.Add("bad");
    host.log.clear();
    Chat(kActionActorId, "so bad");
    // Any masking would depend on the words alone if this were not looked at; with the companion
    // kind set, the same text passes unchanged.
    actor->m_companionKind = 7;
    Chat(kActionActorId, "so bad");
    // The word list is global, so it is emptied before the comparison and the later lines are not
    // masked.
    g_MannerWords.Clear();
    EXPECT_EQ(ActorWorldPacketFixture::Chat(),
        (std::vector<std::string> { "chat FFFFFF kind 1 so ***", "chat FFFFFF kind 1 so bad" }));

    SClientInfo& info = const_cast<SClientInfo&>(GetClientInfo());
    info.operatorAids = { kActionActorId };
    // An operator's line takes its colour from the service type: types 5 and 10 have their own,
    // and 0 stands for the ordinary case.
    for (const auto& [service, colour] : { std::pair { 5, "FFFF00" }, std::pair { 10, "1D8DFF" },
             std::pair { 0, "00FFFF" } }) {
        info.serviceType = service;
        host.log.clear();
        Chat(kActionActorId, "op");
        EXPECT_EQ(ActorWorldPacketFixture::Chat(), (std::vector<std::string> { std::string("chat ") + colour + " kind 1 op" }));
    }

    // With the chat room open the line goes into the room and no balloon shows; the log gets it.
    const ChatLogCapture chatLog;
    g_clientState.m_play.chatAutoSave = 1;
    host.existingWindows = { 28 };
    host.log.clear();
    actor->balloons.clear();
    Chat(kActionActorId, "room");
    // The speaker is still listed as an operator here, yet the room line has the colour 222222 and
    // not the operator's.
    EXPECT_EQ(host.log, (std::vector<std::string> { "line 5 222222 kind 0 room" }));
    EXPECT_TRUE(actor->balloons.empty());
    EXPECT_EQ(chatLog.Lines(), (std::vector<std::string> { "room" }));
}

TEST_F(ActionPacketsTest, TheChatHidingCommandsHideOtherSpeakersLines)
{
    // "/notalkmsg" (112) and "/notalkmsg2" (146) each hide the lines while on.
    for (const int command : { 112, 146 }) {
        // The command is a switch: the first call hides the lines and the second shows them again.
        // Leaving it on would make the check for the other command meaningless.
        mode->RunLocalChatCommand(command, {});
        host.log.clear();
        Chat(kActionActorId, "hidden");
        EXPECT_TRUE(ActorWorldPacketFixture::Chat().empty()) << command;
        mode->RunLocalChatCommand(command, {});
        host.log.clear();
        Chat(kActionActorId, "shown");
        EXPECT_EQ(ActorWorldPacketFixture::Chat(), (std::vector<std::string> { "chat FFFFFF kind 1 shown" })) << command;
    }
}

TEST_F(ActionPacketsTest, DevotionLinksEndTheOldLinksAndCarryExactIds)
{
    CLinkTestEffect effect;
    int launches = 0;
    // Starts from the hooks in place and changes just one, so the other steps of the actors keep
    // working.
    SActorStepHooks hooks = ActorStepHooks();
    hooks.launchEffect = [&](CGameActor&, int effectId) -> CGameObject* {
        launches += effectId == 232 ? 1 : 0;
        return &effect;
    };
    SetActorStepHooks(hooks);
    // A source and five target places, of which two are 0 and therefore empty. 0x01000001 is
    // 16777217, the first whole number a float cannot hold, so an id passed through a float would
    // come out as 16777216; 0xFFFFFFFF tests the full 32 bits.
    const auto links = [](std::uint32_t source) {
        return ByteWriter()
            .U16(0x01CF)
            .U32(source)
            .U32(0x01000001)
            .U32(0)
            .U32(kActorWorldMemberId)
            .U32(0)
            .U32(0xFFFFFFFF)
            .Zeros(2)
            .Data();
    };
    Deliver(links(kActionActorId));
    EXPECT_EQ(launches, 0) << "the effects option is off";

    g_clientState.m_isEffectOn = 1;
    Deliver(links(kActionActorId));
    // One end message for each of the five places, the empty ones included, while only the three
    // filled places launch an effect. Old links therefore go away even when the new list is
    // shorter.
    EXPECT_EQ(actorLog, ActorCallLog(5, "msg 109 232 0"));
    EXPECT_EQ(launches, 3);
    ASSERT_EQ(effect.links.size(), 3u);
    const std::uint32_t targets[] = { 0x01000001, kActorWorldMemberId, 0xFFFFFFFF };
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(effect.links[i].aid[0], kActionActorId);
        EXPECT_EQ(effect.links[i].aid[1], targets[i]);
    }
    Deliver(links(3999999));
    EXPECT_EQ(launches, 3) << "a source out of view links nothing";
}

TEST_F(ActionPacketsTest, CastCancelsAndDelaysReachTheirActor)
{
    std::vector<std::string> calls;
    SActorStepHooks hooks = ActorStepHooks();
    hooks.setAction = [&calls](CGameActor& a, int action, int flag) {
        calls.push_back("action " + std::to_string(a.m_gid) + " " + std::to_string(action) + " " + std::to_string(flag));
    };
    hooks.setDelayEnd = [&calls](CGameActor& a, std::uint32_t now, std::uint32_t delay) {
        calls.push_back("delay " + std::to_string(a.m_gid) + " " + std::to_string(now) + " " + std::to_string(delay));
    };
    SetActorStepHooks(hooks);
    SGameModeHooks modeHooks = GameModeHooks();
    modeHooks.removeRegistryEffect = [&calls](std::uint32_t owner, int effectId) {
        calls.push_back("remove " + std::to_string(owner) + " " + std::to_string(effectId));
    };
    SetGameModeHooks(modeHooks);

    // The own player in action kind 8 is put back to action 0, besides getting the three messages
    // checked below.
    player->m_actionKind = 8;
    Deliver(ByteWriter().U16(0x01B9).U32(kActorWorldOwnId).Data());
    EXPECT_EQ(actorLog, (ActorCallLog { "msg 84 0 0 0 0", "msg 87 0 0 0 0", "msg 83 0 0 0 0" }));
    EXPECT_EQ(calls, (std::vector<std::string> { "action 2000001 0 1" }));
    calls.clear();
    // With action kind 1 the actor's action is left alone, and the cancel only removes effect 1114
    // from it.
    actor->m_actionKind = 1;
    Deliver(ByteWriter().U16(0x01B9).U32(kActionActorId).Data());
    EXPECT_EQ(calls, (std::vector<std::string> { "remove 3000001 1114" }));

    calls.clear();
    Deliver(ByteWriter().U16(0x01D2).U32(kActionActorId).U32(1500).Data());
    Deliver(ByteWriter().U16(0x01D2).U32(3999999).U32(700).Data());
    // The delay goes to the actor with the current clock value as its start. The second id belongs
    // to no actor, so it adds no call here.
    EXPECT_EQ(calls, (std::vector<std::string> { "delay 3000001 " + std::to_string(clock.Ms32()) + " 1500" }));
    EXPECT_EQ(g_clientState.FindPairValue(3999999), 700) << "stored for an id in view nowhere";
    EXPECT_EQ(g_clientState.FindPairValue(static_cast<int>(kActionActorId)), 1500);
}

// A server may name ever new ids in 0x01D2; the pairs stay bounded, the oldest leaving first,
// and a known id keeps its place when its delay changes.
TEST_F(ActionPacketsTest, DelaysOfEverNewIdsKeepTheNewestPairs)
{
    const auto delay = [this](std::uint32_t id, std::uint32_t ms) {
        Deliver(ByteWriter().U16(0x01D2).U32(id).U32(ms).Data());
    };
    constexpr std::uint32_t kFirstId = 5000000;
    const auto bound = static_cast<std::uint32_t>(kMaxActorDelays);
    // Fills the pairs exactly to the bound, so the next new id has to push one out.
    for (std::uint32_t n = 0; n < bound; ++n) {
        delay(kFirstId + n, 100);
    }
    // Changes the oldest pair without adding one. If this moved it to the end, the next new id
    // would drop kFirstId + 1 instead, and the checks below would fail.
    delay(kFirstId, 200);
    delay(kFirstId + bound, 300);
    EXPECT_EQ(g_clientState.m_actorDurations.size(), kMaxActorDelays);
    // -1 is the answer for an id that has no pair, which keeps it apart from a stored delay of 0.
    EXPECT_EQ(g_clientState.FindPairValue(static_cast<int>(kFirstId)), -1) << "the oldest pair left";
    EXPECT_EQ(g_clientState.FindPairValue(static_cast<int>(kFirstId + 1)), 100);
    EXPECT_EQ(g_clientState.FindPairValue(static_cast<int>(kFirstId + bound)), 300);
}

} // namespace
