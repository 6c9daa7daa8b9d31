/*
 * Checks the recovery and casting packets, each in a narrow and a wide form that must end in the
 * same handling. Recovery packets change the hit points or spell points in g_clientState and must
 * show a number and an effect on the own actor. Casting packets differ by one trailing flag byte
 * that decides whether a chat line appears. The fixture's logs are emptied between deliveries, so
 * each expectation covers one packet.
 */
#include "gamedata/formatmsg.h"
#include "gamedata/skillinfo.h"
#include "skillusefixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using SkillRecoveryTest = SkillUseFixture;

// The wide form has a 32-bit amount and is 2 + 2 + 4 = 8 bytes long; the narrow one has 16 bits
// and is 6. The cast keeps the low 16 bits, so 0xFFFF goes out as -1.
std::vector<std::uint8_t> RecoveryPacket(bool wide, std::int16_t kind, std::int32_t amount)
{
    ByteWriter packet;
    packet.U16(wide ? 0x0A27 : 0x013D).I16(kind);
    if (wide) {
        packet.I32(amount);
    } else {
        packet.I16(static_cast<std::int16_t>(amount));
    }
    return packet.Data();
}

TEST_F(SkillRecoveryTest, RecoveredPointsGrowTheCounterAndShow)
{
    const struct {
        bool wide;
        std::int16_t kind;
        std::int32_t amount;
        // Both counters are checked in each row, so a kind that touched the wrong one would show:
        // 5 changes the first pair, 7 the second.
        int hpBefore, hpAfter, spBefore, spAfter;
        std::vector<std::string> shown;
    } cases[] = {
        // 0xFFFF is -1: one point less, "-1" in green.
        { false, 5, 0xFFFF, 100, 99, 10, 10, { "msg 88 -1 4278255360 114 0" } },
        { true, 7, 250, 100, 100, 10, 260, { "msg 88 250 4278190335 114 0" } },
        // Other kinds show nothing.
        { true, 6, 250, 100, 100, 10, 10, {} },
        // Nothing added, but the number shows.
        { true, 5, 0, 100, 100, 10, 10, { "msg 88 0 4278255360 114 0" } },
        // The sum stays within the int range.
        { true, 5, 250, INT_MAX - 10, INT_MAX, 10, 10, { "msg 88 250 4278255360 114 0" } },
        { true, 7, INT_MIN, 100, 100, -10, INT_MIN, { "msg 88 -2147483648 4278190335 114 0" } },
    };
    for (const auto& c : cases) {
        Clear();
        g_clientState.m_own.m_hp = c.hpBefore;
        g_clientState.m_own.m_sp = c.spBefore;
        Deliver(RecoveryPacket(c.wide, c.kind, c.amount));
        EXPECT_EQ(g_clientState.m_own.m_hp, c.hpAfter) << c.kind << " " << c.amount;
        EXPECT_EQ(g_clientState.m_own.m_sp, c.spAfter) << c.kind << " " << c.amount;
        EXPECT_EQ(actorLog, c.shown) << c.kind << " " << c.amount;
        // Kind 5 comes with effect 331 and kind 7 with 332, also when the amount is zero or
        // negative. A kind that shows no number launches nothing.
        const std::vector<std::string> effect = Lines({ "launch" });
        if (c.shown.empty()) {
            EXPECT_TRUE(effect.empty());
        } else {
            EXPECT_EQ(effect, (std::vector<std::string> { c.kind == 5 ? "launch 2000001 331" : "launch 2000001 332" }));
        }
    }
    // The counters are global, and the last row leaves one of them at INT_MIN.
    g_clientState.m_own.m_hp = 0;
    g_clientState.m_own.m_sp = 0;
}

TEST_F(SkillRecoveryTest, CastingPacketsPassTheExtraFlagOfTheirEra)
{
    // Both forms are the same up to the cast time of 1500; only the wide one appends the flag.
    const auto cast = [](bool wide, std::uint8_t flag) {
        ByteWriter packet;
        packet.U16(wide ? 0x07FB : 0x013E)
            .U32(kActorWorldOwnId)
            .U32(kActorWorldStrangerId)
            .I16(0)
            .I16(0)
            .U16(28)
            .I32(0)
            .U32(1500);
        if (wide) {
            packet.U8(flag);
        }
        return packet.Data();
    };
    const std::string line
        = "chat 00FFFF kind 15 " + FormatMsg(1624, GetMsgString(1604)) + FormatMsg(1625, GetSkillName(28));
    // The older era passes 0: the line shows. The wider one passes its byte, and 1 keeps it quiet.
    Deliver(cast(false, 0));
    EXPECT_EQ(Chat(), (std::vector<std::string> { line }));
    host.log.clear();
    Deliver(cast(true, 1));
    EXPECT_TRUE(Chat().empty());
    // The flag silences the chat line alone: the actor still receives the cast time.
    EXPECT_TRUE(ActorGot("msg 82 1500 0 0 0"));
    Deliver(cast(true, 0));
    EXPECT_EQ(Chat(), (std::vector<std::string> { line }));
}

} // namespace
