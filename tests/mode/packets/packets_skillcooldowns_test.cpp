/*
 * Feeds hand-built packets to the game mode and checks what they leave in the global client state:
 * cool-down records with their gauges, the skill lists, the skill an item grants, and the messages
 * that reach the spell choice window. A cool-down test first fills the icon-place lists, because
 * they decide which places get a gauge, then delivers the bytes and reads the records back. End
 * times are compared exactly with the fixture's clock, so its value is taken while the clock
 * stands still. The two tests that fill the skill lists run in a child process, since the reset
 * here does not empty those lists.
 */
#include "appmode/modemsg.h"
#include "gamedata/serverlistlimits.h"
#include "gamemodepacketfixture.h"
#include "support/bytewriter.h"
#include "support/mainluascope.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kCoolSkill = 2000;

// The packet fixture with empty icon-place lists, cool-down list and item-granted skills, all
// emptied again afterwards.
class SkillCooldownsTest : public GameModePacketFixture {
protected:
    void SetUp() override
    {
        GameModePacketFixture::SetUp();
        Reset();
    }
    void TearDown() override
    {
        Reset();
        GameModePacketFixture::TearDown();
    }
    // The lists sit in a global that outlives the fixture object, so leftovers would pass to the
    // next test in the same process. Emptying before the body shields a test from earlier ones,
    // emptying after it shields later ones.
    static void Reset()
    {
        g_clientState.m_shortcutCooldowns.clear();
        g_clientState.m_shortcutIconPlaces.clear();
        g_clientState.m_quickSlotIconPlaces.clear();
        g_clientState.m_itemSkills.clear();
    }
    // Reduces gauges to their slot numbers in list order, so one comparison shows which places got
    // a gauge, in what order, and that none came twice.
    static std::vector<int> Slots(const std::vector<SCooldownGauge>& gauges)
    {
        std::vector<int> slots;
        for (const SCooldownGauge& gauge : gauges) {
            slots.push_back(gauge.place.slot);
        }
        return slots;
    }
    // Sends the single-skill report, which carries only a delay: the handler has to take it as
    // both the remaining and the total time.
    void Cooldown(std::uint16_t skillId, std::uint32_t delayMs)
    {
        Deliver(ByteWriter().U16(0x043D).U16(skillId).U32(delayMs).Data());
    }
};

TEST_F(SkillCooldownsTest, OneSkillGivesGaugesToTheIconPlacesThatShowIt)
{
    // Shown in neither window: nothing.
    Cooldown(kCoolSkill, 1000);
    EXPECT_TRUE(g_clientState.m_shortcutCooldowns.empty());

    // Shown in both: the shortcut places only.
    g_clientState.m_shortcutIconPlaces = { { kCoolSkill, 1, 10, 20 }, { 9, 2, 0, 0 }, { kCoolSkill, 3, 30, 20 } };
    g_clientState.m_quickSlotIconPlaces = { { kCoolSkill, 0, 5, 5 } };
    const std::uint32_t start = clock.Ms32();
    Cooldown(kCoolSkill, 1000);
    ASSERT_EQ(g_clientState.m_shortcutCooldowns.size(), 1u);
    // The reference is still good after the second report only because that report adds no record.
    // The report for skill 77 appends one and may move the elements, so nothing reads this
    // reference after it.
    SShortcutCooldown& record = g_clientState.m_shortcutCooldowns.front();
    EXPECT_EQ(record.id, kCoolSkill);
    EXPECT_EQ(record.endMs, start + 1000);
    EXPECT_EQ(record.totalMs, 1000u);
    // Slot 2 lies between the two matches but shows skill 9, so it gets no gauge.
    EXPECT_EQ(Slots(record.shortcutGauges), (std::vector<int> { 1, 3 }));
    EXPECT_TRUE(record.quickSlotGauges.empty());
    EXPECT_EQ(record.shortcutGauges[1].place.x, 30);
    EXPECT_EQ(record.shortcutGauges[0].startMs, start);
    EXPECT_EQ(record.shortcutGauges[0].color, 0xAA000000u);

    // Again with a new place: it gets a gauge of the new delay; the end is not renewed.
    clock.AdvanceMs(100);
    g_clientState.m_shortcutIconPlaces.push_back({ kCoolSkill, 5, 50, 20 });
    Cooldown(kCoolSkill, 4000);
    // Record and gauge may now disagree: slots 1 and 3 keep their old gauges, slot 5 counts 4000
    // ms, while the record still ends 1000 ms after the first report.
    ASSERT_EQ(g_clientState.m_shortcutCooldowns.size(), 1u);
    EXPECT_EQ(Slots(record.shortcutGauges), (std::vector<int> { 1, 3, 5 }));
    EXPECT_EQ(record.shortcutGauges[2].totalMs, 4000u);
    EXPECT_EQ(record.endMs, start + 1000);
    EXPECT_EQ(record.totalMs, 1000u);

    // Shown only in the quick-slot window: only its first place.
    g_clientState.m_quickSlotIconPlaces = { { 77, 2, 0, 0 }, { 77, 4, 0, 0 } };
    Cooldown(77, 500);
    ASSERT_EQ(g_clientState.m_shortcutCooldowns.size(), 2u);
    const SShortcutCooldown& quick = g_clientState.m_shortcutCooldowns.back();
    EXPECT_TRUE(quick.shortcutGauges.empty());
    EXPECT_EQ(Slots(quick.quickSlotGauges), (std::vector<int> { 2 }));
}

// A cool-down reported part-way (0x0A3A) keeps its total, so its pies start with what has run
// of it; a second report of a skill that has one already changes nothing.
TEST_F(SkillCooldownsTest, ACoolDownReportedPartWayShowsWhatHasRunOfItsTotal)
{
    g_clientState.m_shortcutIconPlaces = { { kCoolSkill, 1, 0, 0 } };
    g_clientState.m_quickSlotIconPlaces = { { kCoolSkill, 6, 0, 0 } };
    // Remaining time comes before total time in this packet. The full list 0x0985 has them the
    // other way round, total first, so the two layouts must not be mixed up.
    const auto coolTime = [this](std::uint32_t remainingMs, std::uint32_t totalMs) {
        Deliver(ByteWriter().U16(0x0A3A).U16(kCoolSkill).U32(remainingMs).U32(totalMs).Data());
    };
    const std::uint32_t start = clock.Ms32();
    coolTime(3000, 9000);
    ASSERT_EQ(g_clientState.m_shortcutCooldowns.size(), 1u);
    const SShortcutCooldown& record = g_clientState.m_shortcutCooldowns.front();
    EXPECT_EQ(record.endMs, start + 3000);
    EXPECT_EQ(record.totalMs, 9000u);
    // Both windows are filled here, unlike with 0x043D, where a match among the shortcut places
    // leaves the quick-slot gauges empty.
    for (const std::vector<SCooldownGauge>* gauges : { &record.shortcutGauges, &record.quickSlotGauges }) {
        ASSERT_EQ(gauges->size(), 1u);
        EXPECT_EQ(gauges->front().totalMs, 9000u);
        EXPECT_EQ(gauges->front().startMs, start);
        // Elapsed is total less remaining: 9000 - 3000 = 6000. The gauge starts at the time of the
        // report, with that much already counted as run.
        EXPECT_EQ(gauges->front().elapsedMs, 6000u);
    }

    clock.AdvanceMs(1000);
    // Had this report been taken over, the end would be start + 1100 and the elapsed time 8900, so
    // the old values below prove it was ignored.
    coolTime(100, 9000);
    ASSERT_EQ(g_clientState.m_shortcutCooldowns.size(), 1u);
    EXPECT_EQ(record.endMs, start + 3000) << "the first report's end stays";
    ASSERT_EQ(Slots(record.shortcutGauges), std::vector<int> { 1 });
    EXPECT_EQ(record.shortcutGauges.front().elapsedMs, 6000u);
    EXPECT_EQ(record.shortcutGauges.front().startMs, start);
}

TEST_F(SkillCooldownsTest, TheListsReplaceOrAppendWithTheClientClock)
{
    g_clientState.m_shortcutIconPlaces = { { kCoolSkill, 1, 0, 0 } };
    g_clientState.m_quickSlotIconPlaces = { { kCoolSkill, 6, 0, 0 } };
    // Skill 9 is shown in neither window, so this adds no record. The record pushed by hand on the
    // next line is what the full list has to remove; without it, a size of 2 would not show that
    // the list was emptied first.
    Cooldown(9, 100);
    g_clientState.m_shortcutCooldowns.push_back({ 99, 0, 0, {}, {} });
    // Full list: emptied first; a remaining time above the total gives elapsed 0.
    const std::uint32_t now = clock.Ms32();
    // The length field counts the whole packet: 4 bytes of header and two entries of 10 make 24.
    // The first entry has 3000 in total and 1000 left, hence an end at now + 1000 and 2000
    // elapsed.
    Deliver(ByteWriter()
                .U16(0x0985)
                .U16(24)
                .U16(kCoolSkill)
                .I32(3000)
                .I32(1000)
                .U16(kCoolSkill + 1)
                .I32(10)
                .I32(50)
                .Data());
    ASSERT_EQ(g_clientState.m_shortcutCooldowns.size(), 2u);
    const SShortcutCooldown& first = g_clientState.m_shortcutCooldowns.front();
    EXPECT_EQ(first.endMs, now + 1000);
    EXPECT_EQ(first.totalMs, 3000u);
    ASSERT_EQ(first.shortcutGauges.size(), 1u);
    ASSERT_EQ(first.quickSlotGauges.size(), 1u);
    EXPECT_EQ(first.shortcutGauges[0].elapsedMs, 2000u);
    EXPECT_EQ(first.quickSlotGauges[0].place.slot, 6);
    // The second skill has no icon place, yet its record stays, without gauges. A single report
    // for such a skill leaves no record at all.
    EXPECT_TRUE(g_clientState.m_shortcutCooldowns.back().shortcutGauges.empty());

    // The older list appends, total unknown.
    Deliver(ByteWriter().U16(0x043E).U16(10).U16(5).I32(700).Data());
    // Two records from the full list and one appended make three. The entry is 6 bytes long, a
    // skill and its remaining time, so there is no total to store and it stays 0.
    ASSERT_EQ(g_clientState.m_shortcutCooldowns.size(), 3u);
    EXPECT_EQ(g_clientState.m_shortcutCooldowns.back().endMs, now + 700);
    EXPECT_EQ(g_clientState.m_shortcutCooldowns.back().totalMs, 0u);

    // An empty full list empties the list.
    Deliver(ByteWriter().U16(0x0985).U16(4).Data());
    EXPECT_TRUE(g_clientState.m_shortcutCooldowns.empty());
}

// The older list appends: five of them at their longest keep only the newest records, one of
// them every record. A whole list at its longest keeps every record, the pie of its first too.
TEST_F(SkillCooldownsTest, FloodsOfOlderListsKeepTheNewestRecordsAndAWholeListKeepsEveryRecord)
{
    // The 16-bit length field limits an entry list: 65535 less 4 header bytes, divided by 6, gives
    // 10921 entries and a length of 65530, which still fits the cast below.
    const std::size_t perPacket = (0xFFFF - 4) / 6;
    std::uint32_t remaining = 0;
    for (int packet = 0; packet < 5; ++packet) {
        ByteWriter list;
        list.U16(0x043E).U16(std::uint16_t(4 + perPacket * 6));
        for (std::size_t n = 0; n < perPacket; ++n) {
            list.U16(std::uint16_t(n)).U32(++remaining);
        }
        Deliver(list.Data());
        // The first packet alone reaches this size, and the later ones must not raise it. Checking
        // after each packet catches growth in between, not just at the end.
        ASSERT_EQ(g_clientState.m_shortcutCooldowns.size(), perPacket);
    }
    const std::uint32_t now = clock.Ms32();
    EXPECT_EQ(g_clientState.m_shortcutCooldowns.back().endMs, now + remaining);
    // Five packets count remaining up to 54605. With 10921 records kept, the oldest of them is
    // number 54605 + 1 - 10921 = 43685, so its end is now + 43685.
    EXPECT_EQ(g_clientState.m_shortcutCooldowns.front().endMs, now + remaining + 1 - perPacket);

    // Skill 0 is the first entry of the list built below, so only the front record can get a
    // gauge. If records were dropped from the front, both its id and its gauge would be gone.
    g_clientState.m_shortcutIconPlaces = { { 0, 1, 10, 20 } };
    const std::size_t whole = (0xFFFF - 4) / 10;
    ByteWriter list;
    list.U16(0x0985).U16(std::uint16_t(4 + whole * 10));
    for (std::size_t n = 0; n < whole; ++n) {
        list.U16(std::uint16_t(n)).I32(1000).I32(500);
    }
    Deliver(list.Data());
    ASSERT_EQ(g_clientState.m_shortcutCooldowns.size(), whole);
    EXPECT_EQ(g_clientState.m_shortcutCooldowns.front().id, 0u);
    EXPECT_EQ(Slots(g_clientState.m_shortcutCooldowns.front().shortcutGauges), (std::vector<int> { 1 }));
    EXPECT_EQ(g_clientState.m_shortcutCooldowns.back().id, whole - 1);
}

// Skill updates and granted skills naming ever new skills: each list takes new skills up to its
// bound and keeps updating the ones it holds.
TEST_F(SkillCooldownsTest, SkillUpdatesOfEverNewSkillsFillEachListOnlyUpToItsBound)
{
    // The body runs in a child process, so the thousands of entries never reach the lists of this
    // one. Only the exit code comes back, which is why the checks are folded into one flag and
    // HasFailure is added to carry failed expectations from inside Deliver.
    EXPECT_EXIT(
        {
            const std::size_t skills = kMaxSkillListEntries + 500;
            for (std::size_t n = 0; n < skills; ++n) {
                // Ids start at 1, so skill 1 is held from the first round and can take the final
                // update to level 9, while the last id comes after the lists are full and must not
                // be found. The cast keeps ids distinct only while the count stays within 65535.
                const auto id = std::uint16_t(n + 1);
                // A learnt skill goes to the own list and, in no tab, to the extra list.
                Deliver(ByteWriter().U16(0x0111).U16(id).U32(1).I16(1).I16(2).I16(3).Zeros(24).U8(0).Data());
                // These two packets are called updates but must also add a skill their list does
                // not hold, otherwise the homun and merc lists would stay empty and fail the size
                // checks.
                Deliver(ByteWriter().U16(0x0239).U16(id).I16(1).I16(2).I16(3).U8(0).Data());
                Deliver(ByteWriter().U16(0x029E).U16(id).I16(1).I16(2).I16(3).U8(0).Data());
            }
            Deliver(ByteWriter().U16(0x010E).U16(1).I16(9).I16(2).I16(3).U8(0).Data());
            const bool ok = g_clientState.m_skillInfoList.size() == kMaxSkillListEntries
                && g_clientState.m_homunSkillList.size() == kMaxSkillListEntries
                && g_clientState.m_mercSkillList.size() == kMaxSkillListEntries
                && g_clientState.m_extraSkillList.size() == kMaxSkillListEntries
                && g_clientState.GetSkillInfoGeneral(1).m_level == 9
                && g_clientState.GetSkillInfoGeneral(int(skills)).m_skillId == -1;
            std::exit(ok && !HasFailure() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SkillCooldownsTest, AnEndTimeAcrossTheClockWrapRunsUntilItIsReached)
{
    // The fixture's clock starts just below the wrap.
    clock.SetMs(0xFFFFFF00u);
    g_clientState.m_shortcutIconPlaces = { { kCoolSkill, 1, 0, 0 } };
    // 0xFFFFFF00 + 1000 wraps round to 0x2E8, a number far below the current clock. A plain
    // comparison of end and clock would call this cool-down over at once.
    Cooldown(kCoolSkill, 1000);
    ASSERT_EQ(g_clientState.m_shortcutCooldowns.size(), 1u);
    const std::uint32_t end = g_clientState.m_shortcutCooldowns.front().endMs;
    // The difference read as signed gives the right answer across the wrap: 0x2E8 - 0x100 is 488,
    // still running, and 0x2E8 - 0x400 is -280, over.
    EXPECT_GT(static_cast<std::int32_t>(end - 0x00000100u), 0) << "running";
    EXPECT_LE(static_cast<std::int32_t>(end - 0x00000400u), 0) << "over";
}

TEST_F(SkillCooldownsTest, TheSpellChoiceWindowOpensOnlyWithSkills)
{
    std::vector<std::string> values;
    host.onWindowMsg = [&values](int id, int message, std::intptr_t value1, std::intptr_t, std::intptr_t, std::intptr_t) {
        values.push_back(std::to_string(id) + " " + std::to_string(message) + " " + std::to_string(value1));
    };
    // Length 8 is the header and the 32-bit value with no skill behind it, so no window may be
    // made.
    Deliver(ByteWriter().U16(0x0442).U16(8).I32(3).Data());
    EXPECT_TRUE(host.log.empty());
    Deliver(ByteWriter().U16(0x0442).U16(12).I32(3).U16(14).U16(19).Data());
    ASSERT_FALSE(host.log.empty());
    EXPECT_EQ(host.log.front(), "make 99");
    // Length 12 leaves room for two 16-bit skills. The window gets the 32-bit value first and then
    // one message for each skill in packet order; comparing the whole vector pins that order down.
    EXPECT_EQ(values, (std::vector<std::string> { "99 27 3", "99 31 14", "99 31 19" }));
}

TEST_F(SkillCooldownsTest, ASkillUpdateGoesToTheListItsPacketNames)
{
    // Three packets of the same layout must end up in three different lists; looking up 8203 in
    // the 8000 list and getting -1 shows they are kept apart. The pending count has to be back at
    // 0 after them, though the check does not tell which packet lowered it. The child process
    // keeps the entries out of later tests.
    EXPECT_EXIT(
        {
            mode->skillUpPending = 1;
            Deliver(ByteWriter().U16(0x010E).U16(28).I16(3).I16(15).I16(9).U8(1).Data());
            Deliver(ByteWriter().U16(0x0239).U16(8002).I16(4).I16(16).I16(1).U8(0).Data());
            Deliver(ByteWriter().U16(0x029E).U16(8203).I16(5).I16(17).I16(2).U8(1).Data());
            const SSkillInfo own = g_clientState.GetSkillInfoGeneral(28);
            const SSkillInfo homun = g_clientState.GetSkillInfo8000(8002);
            const SSkillInfo merc = g_clientState.GetSkillInfo8200(8203);
            const bool ok = mode->skillUpPending == 0 && own.m_level == 3 && own.m_spCost == 15 && own.m_range == 9
                && own.m_upgradable == 1 && homun.m_level == 4 && homun.m_spCost == 16 && merc.m_level == 5
                && merc.m_range == 2 && g_clientState.GetSkillInfo8000(8203).m_skillId == -1;
            std::exit(ok && !HasFailure() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SkillCooldownsTest, AnItemGrantsItsSkillAndUsesItAtOnce)
{
    MainLuaScope lua;
    ASSERT_TRUE(lua.IsOpen());
    // The packet built below carries 24 zero bytes and no text, so the name SK_28 can only come
    // from this Lua function. The scripts must be in place before the packet is delivered.
    ASSERT_EQ(lua.Run("function GetSkillIdName(id) return 'SK_' .. id end\n"
                      "function IsLevelUseSkill(id) return true end"),
        "");
    ByteWriter packet;
    packet.U16(0x0147).U16(28).I32(1).I16(4).I16(20).I16(9).Zeros(24).U8(1);
    Deliver(packet.Data());
    // The same grant twice must leave one entry, not two.
    Deliver(packet.Data());
    ASSERT_EQ(g_clientState.m_itemSkills.size(), 1u);
    const SSkillInfo& granted = g_clientState.m_itemSkills.front();
    EXPECT_EQ(granted.m_skillId, 28);
    EXPECT_EQ(granted.m_level, 4);
    EXPECT_EQ(granted.m_spCost, 20);
    EXPECT_EQ(granted.m_upgradable, 1);
    EXPECT_EQ(granted.m_idName, "SK_28");
    // A skill aimed at an actor starts the aim at the granted level.
    EXPECT_EQ(mode->SendMsg(GMSG_GET_SKILL_TARGET_KIND), 2);
    // Nothing but the packet has been sent, so the aim was started by the grant itself.
    EXPECT_EQ(mode->skillAimId, 28);
    EXPECT_EQ(mode->SendMsg(GMSG_GET_SKILL_TARGET_LEVEL), 4);
}

} // namespace
