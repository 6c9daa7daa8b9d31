/*
 * Sends numbered parameter values to the game mode and checks the fields they set and the side
 * effects they cause: chat lines, windows, actor effects, pet requests and gauge redraws. Param
 * builds the 0x00B0 packet, the handler compares the new value with the one already in
 * g_clientState, and the fixture's recorders (host.log and actorLog) show the outcome. The order
 * of Param calls therefore matters, because each call leaves the old value for the next. The clock
 * and the random draw are set by the tests, which makes timed and random reactions repeatable. The
 * last test covers the time display and a three-number notice, which use packets of their own.
 */
#include "actorworldpacketfixture.h"
#include "appbase/clientinfo.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstatehooks.h"
#include "support/bytewriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kParamPetId = 2000005;

int g_paramDraw = 0;
// The mode calls this in place of real randomness. SetUp does not reset g_paramDraw, so a test
// that depends on the draw has to set it first.
int ParamDraw()
{
    return g_paramDraw;
}

class ParameterPacketsTest : public ActorWorldPacketFixture {
protected:
    void SetUp() override
    {
        ActorWorldPacketFixture::SetUp();
        g_clientState.m_own = SOwnStatusValues {};
        g_clientState.m_play = SPlayValues {};
        // The time of the last low hit point reaction is kept in global state; left over from an
        // earlier test, it could hold back a reaction expected here.
        g_clientState.m_lastLowHpWarningMs.reset();
        mode->randomDraw = &ParamDraw;
    }
    void TearDown() override
    {
        g_clientState.m_own = SOwnStatusValues {};
        g_clientState.m_play = SPlayValues {};
        g_clientState.m_lastLowHpWarningMs.reset();
        g_clientState.m_petAid = 0;
        g_clientState.m_petInfo = SPetInfo {};
        g_clientState.m_baseLevel = 0;
        g_clientState.m_job = 0;
        ActorWorldPacketFixture::TearDown();
    }
    void Param(std::uint16_t param, std::int32_t value)
    {
        Deliver(ByteWriter().U16(0x00B0).U16(param).I32(value).Data());
    }
    void PetInView()
    {
        // The id in the client state and the id of the actor in the world must agree, since the
        // first names the pet and the second is what can be found in view.
        g_clientState.m_petAid = static_cast<int>(kParamPetId);
        g_clientState.m_petInfo.job = 1002;
        g_clientState.m_petInfo.hunger = 50;
        g_clientState.m_petInfo.intimacy = 950;
        g_clientState.m_petEmotionTable = {};
        mode->World()->AddActor(std::make_unique<CRecordingGameActor>(actorLog, kParamPetId));
    }
    int PetRequests() const
    {
        int count = 0;
        for (const std::string& line : host.log) {
            // A search with rfind from position 0 can only match at the start, so this counts
            // lines beginning with "send A9 01". One pet reaction sends two such requests, which
            // is why the expected counts go 2, 4.
            count += line.rfind("send A9 01", 0) == 0 ? 1 : 0;
        }
        return count;
    }
};

TEST_F(ParameterPacketsTest, ParametersLandInTheirFields)
{
    SOwnStatusValues& own = g_clientState.m_own;
    struct Case {
        std::uint16_t param;
        std::int32_t sent;
        const int* field;
        int stored;
    };
    // Parameters 13 to 18 fill the base stats 0 to 5, of which both ends are tried. Weight and
    // maximum weight are stored as a tenth of what is sent, cut toward zero: 1234 becomes 123, and
    // -1234 becomes -123 rather than -124.
    const Case cases[] = {
        { 0, 150, &own.m_param0, 150 },
        { 3, 33, &own.m_param3, 33 },
        { 5, 400, &own.m_hp, 400 },
        { 6, 900, &own.m_maxHp, 900 },
        { 7, 40, &own.m_sp, 40 },
        { 8, 90, &own.m_maxSp, 90 },
        { 9, 12, &own.m_param9, 12 },
        { 11, 55, &g_clientState.m_baseLevel, 55 },
        { 12, 4, &own.m_param12, 4 },
        { 13, 80, &own.m_baseStats[0], 80 },
        { 18, 81, &own.m_baseStats[5], 81 },
        { 41, 7, &own.m_combatParams[1], 7 },
        { 53, 8, &own.m_combatParams[0], 8 },
        { 24, 1234, &own.m_weight, 123 },
        { 25, -1234, &own.m_maxWeight, -123 },
        { 55, 30, &own.m_param55, 30 },
    };
    for (const Case& c : cases) {
        Param(c.param, c.sent);
        EXPECT_EQ(*c.field, c.stored) << c.param;
    }
    // The base level sent as parameter 11 is also copied to the player's actor.
    EXPECT_EQ(player->m_level, 55);
    // Unnamed numbers are ignored.
    const SOwnStatusValues before = own;
    Param(1, 5);
    Param(20, 5);
    Param(60, 5);
    EXPECT_EQ(own.m_param0, before.m_param0);
    EXPECT_EQ(own.m_money, before.m_money);
}

TEST_F(ParameterPacketsTest, WeightWarningsCrossTheirThresholds)
{
    // Limits are in stored units, a tenth of the packet's, which is why the loop below sends c.to
    // * 10.
    g_clientState.m_own.m_maxWeight = 1000;
    const std::string over = "chat 0000FF kind 7 " + FormatMsg(3311, 50);
    const std::string heavy = "chat 0000FF kind 7 " + std::string(GetMsgString(307));
    const std::string under = "chat FFFF00 kind 7 " + std::string(GetMsgString(308));
    const std::string under90 = "chat FFFF00 kind 7 " + std::string(GetMsgString(309));
    struct Case {
        std::uint16_t param;
        std::int32_t from;
        std::int32_t to;
        std::vector<std::string> lines;
    };
    // With a maximum of 1000, 490 to 510 goes from 49 % to 51 % and passes 50; 890 to 900 shows
    // that reaching exactly 90 % counts. Falling from 910 to 480 passes both limits and prints the
    // 90 % line first. From 510 to 520 no limit is passed, so being above 50 % alone prints
    // nothing.
    const Case cases[] = {
        { 24, 490, 510, { over } },
        { 24, 890, 900, { heavy } },
        { 24, 910, 480, { under90, under } },
        { 24, 510, 520, {} },
    };
    for (const Case& c : cases) {
        g_clientState.m_own.m_weight = c.from;
        host.log.clear();
        Param(c.param, c.to * 10);
        EXPECT_EQ(Chat(), c.lines) << c.from << " -> " << c.to;
        // Each chat line comes with one message 3 to the window manager.
        EXPECT_EQ(host.Count("manager msg 3"), static_cast<int>(c.lines.size()));
    }
    // The maximum rising from 1000 to 2000 with weight 600: 60 % to 30 % crosses 50 (not T).
    g_clientState.m_play.weightWarnPercent = 70;
    g_clientState.m_own.m_weight = 600;
    host.log.clear();
    Param(25, 20000);
    EXPECT_EQ(Chat(), (std::vector<std::string> { under }));
    // A falling maximum, and a stored maximum of 0, warn of nothing.
    host.log.clear();
    // The maximum drops from 2000 to 500, which lifts weight 600 from 30 % to 120 % without a
    // warning. The maximum of 0 set next has no percentage to compute, and the handler must not
    // divide by it.
    Param(25, 5000);
    g_clientState.m_own.m_maxWeight = 0;
    Param(24, 2000000000);
    EXPECT_TRUE(Chat().empty());
}

TEST_F(ParameterPacketsTest, LevelsConductAndNoticesShowTheirSigns)
{
    host.existingWindows = { 0, 307 };
    Param(11, 10);
    // The level-up effect, then the player's aura stops and its job-state check runs again.
    ASSERT_FALSE(actorLog.empty());
    EXPECT_EQ(actorLog.front(), "launch 371");
    EXPECT_EQ(actorLog.back(), "update job state");
    EXPECT_EQ(host.Count("make 21"), 1);
    EXPECT_EQ(host.Count("window 307 msg 6"), 1);

    struct Case {
        std::int32_t jobLevel;
        std::string effect;
    };
    // The effect follows the value sent: 51 launches 337 and 50 launches 158. Sending 50 after 51
    // also shows that a lower job level still gets its effect.
    for (const Case& c : { Case { 51, "launch 337" }, Case { 50, "launch 158" } }) {
        actorLog.clear();
        Param(55, c.jobLevel);
        EXPECT_EQ(actorLog, (ActorCallLog { c.effect }));
    }

    // During playback (which feeds the handlers itself) the level-up shows its effect but no
    // window.
    g_ReplayPlaying = true;
    host.log.clear();
    actorLog.clear();
    // The handler is called directly instead of through a packet, the way playback reaches it.
    mode->OnRecvParameter(11, 11);
    mode->OnRecvParameter(55, 12);
    ASSERT_FALSE(actorLog.empty());
    EXPECT_EQ(actorLog.front(), "launch 371");
    // Only the base level change runs the job-state check; the job level change adds its effect
    // and nothing after it.
    EXPECT_EQ(std::count(actorLog.begin(), actorLog.end(), "update job state"), 1);
    EXPECT_EQ(actorLog.back(), "launch 158");
    EXPECT_EQ(host.Count("make 21"), 0);
    EXPECT_EQ(host.Count("make 49"), 0);
    // The flag is global and has to be off again before the packets below are delivered.
    g_ReplayPlaying = false;

    actorLog.clear();
    host.log.clear();
    Param(4, -5);
    // The line shows the value without its sign. The positive form of INT_MIN, 2147483648, does
    // not fit in an int, so the handler has to widen the value before negating it.
    Param(4, INT_MIN);
    Param(4, 0);
    EXPECT_EQ(Chat(), (std::vector<std::string> { "chat 00FFFF kind 0 " + FormatMsg(664, 5),
                          "chat 00FFFF kind 0 " + FormatMsg(664, 2147483648LL),
                          "chat 00FFFF kind 0 " + std::string(GetMsgString(665)) }));
    EXPECT_EQ(actorLog, (ActorCallLog { "msg 21 34 0 0 0", "msg 21 34 0 0 0", "msg 118 0 0 0 0" }));

    host.log.clear();
    // Of the two, only -60 prints message 858; -61 prints nothing.
    Param(60, -60);
    Param(60, -61);
    EXPECT_EQ(Chat(), (std::vector<std::string> { "chat 00FFFF kind 0 " + std::string(GetMsgString(858)) }));
}

TEST_F(ParameterPacketsTest, ThePetReactsToLowHpAtMostOnceInFiveSeconds)
{
    PetInView();
    g_clientState.m_own.m_maxHp = 1000;
    g_paramDraw = 49;
    // The clock starts 4096 ms before its 32-bit wrap, so 4999 ms later it reads 903. Only an
    // unsigned difference still gives 4999, one short of the 5000 needed. Hit points of 240 out of
    // 1000 are 24 %, below the 25 % limit, and a draw of 49 is the highest tried that reacts.
    clock.SetMs(0xFFFFF000u);
    Param(5, 240);
    EXPECT_EQ(PetRequests(), 2);
    // Within 5,000 ms (across the clock's wrap) nothing more; after it, again.
    clock.AdvanceMs(4999);
    Param(5, 230);
    EXPECT_EQ(PetRequests(), 2);
    clock.AdvanceMs(1);
    Param(5, 220);
    EXPECT_EQ(PetRequests(), 4);
    // A draw of 50, HP at 25 %, or no maximum: no reaction.
    clock.AdvanceMs(10000);
    g_paramDraw = 50;
    Param(5, 100);
    // The draw is set back to 0 so that only the hit points, at exactly 25 %, can be what stops
    // the reaction.
    g_paramDraw = 0;
    Param(5, 250);
    g_clientState.m_own.m_maxHp = 0;
    Param(5, 1);
    EXPECT_EQ(PetRequests(), 4);
}

// Only the low hit point reactions space each other out: a level-up reaction just before
// does not hold the next one back.
TEST_F(ParameterPacketsTest, AnotherPetReactionDoesNotHoldBackTheLowHpOne)
{
    PetInView();
    g_clientState.m_own.m_maxHp = 1000;
    g_paramDraw = 49;
    clock.SetMs(1000);
    Param(11, 10);
    EXPECT_EQ(PetRequests(), 2) << "the level-up reaction";
    clock.AdvanceMs(100);
    Param(5, 240);
    EXPECT_EQ(PetRequests(), 4) << "the low hit point reaction";
}

TEST_F(ParameterPacketsTest, AnHpChangeRedrawsTheBasicWindowAndTheGaugesThatReadIt)
{
    // Being static, the list can be used by the hooks below without a capture. It also outlives
    // the test, hence the clear.
    static std::vector<std::string> refreshed;
    refreshed.clear();
    // The hooks are global, so the earlier set is kept here and put back at the end.
    const SClientStateHooks previous = ClientStateHooks();
    SClientStateHooks hooks = previous;
    hooks.hasGameMode = [] { return true; };
    hooks.notifyWindow = [](EStateWindow, int, int) { refreshed.push_back("basic window"); };
    hooks.refreshGauges = [] { refreshed.push_back("gauges"); };
    SetClientStateHooks(hooks);
    g_clientState.m_own.m_hp = 200;
    g_clientState.m_own.m_maxHp = 200;
    // Down to 0 (the gauge under the character empties), the same value again, then a value
    // above the maximum, which leaves both as they were.
    const std::vector<std::string> both { "basic window", "gauges" };
    // The first element is spelled out as a pair so that the element type can be deduced; the bare
    // braces after it are then converted to that type.
    for (const auto& [hp, expected] : { std::pair { 0, both }, { 0, {} }, { 300, {} }, { 150, both } }) {
        refreshed.clear();
        Param(5, hp);
        EXPECT_EQ(refreshed, expected) << hp;
    }
    SetClientStateHooks(previous);
}

TEST_F(ParameterPacketsTest, TheTimeDisplayKeepsSpansAndTheBalloonShowsThreeNumbers)
{
    const STimeDisplay& display = g_clientState.m_play.timeDisplay;
    const auto time = [this](std::uint8_t kind, std::int32_t value) {
        Deliver(ByteWriter().U16(0x01B1).U8(kind).I32(value).Data());
    };
    // Kind 0 turns seconds into milliseconds, 7 to 7000, while its timer always runs 5000 ms here.
    time(0, 7);
    EXPECT_EQ(display.kind, 0);
    EXPECT_EQ(display.value, 7000);
    EXPECT_EQ(display.timer.lengthMs, 5000u);
    time(3, 2);
    EXPECT_EQ(display.value, 89);
    time(3, INT_MAX);
    EXPECT_EQ(display.value, INT_MAX) << "clamped, not overflowed";
    // Kind 1 sends time already elapsed, so the start is set 60000 ms into the past; the unsigned
    // subtraction stays right even if that start wraps below zero. Kind 2 instead starts now and
    // lasts the 90 s sent.
    time(1, 60);
    EXPECT_EQ(display.kind, 1);
    EXPECT_EQ(clock.Ms32() - display.timer.startMs, 60000u) << "60 s already elapsed";
    time(2, 90);
    EXPECT_EQ(display.kind, 2);
    EXPECT_EQ(display.timer.startMs, clock.Ms32());
    EXPECT_EQ(display.timer.lengthMs, 90000u);
    g_clientState.m_play.timeDisplay.shown = false;
    // Kind 9 is unknown: the display keeps kind 2 but is shown again.
    time(9, 1);
    EXPECT_EQ(display.kind, 2);
    EXPECT_TRUE(display.shown);

    Deliver(ByteWriter().U16(0x027B).I32(1).I32(2).I32(3).Data());
    const std::string text = FormatMsg(1271, 1, 2, 3);
    EXPECT_EQ(host.Count("notice 0 62B0FF " + text + " / "), 1);
    EXPECT_EQ(Chat(), (std::vector<std::string> { "chat 62B0FF kind 0 " + text }));
    EXPECT_EQ(mode->timedBalloon, 77u);
    host.log.clear();
    // With service type 12 the notice uses message 1125 without the numbers and prints no chat
    // line. Its first number is now 77, the balloon kept from the previous notice, where it was 0.
    // The client info outlives the test, so the type is set back below.
    const_cast<SClientInfo&>(GetClientInfo()).serviceType = 12;
    Deliver(ByteWriter().U16(0x027B).I32(1).I32(2).I32(3).Data());
    EXPECT_TRUE(Chat().empty());
    EXPECT_EQ(host.Count("notice 77 62B0FF " + FormatMsg(1125) + " / "), 1);
    const_cast<SClientInfo&>(GetClientInfo()).serviceType = 0;
}

} // namespace
