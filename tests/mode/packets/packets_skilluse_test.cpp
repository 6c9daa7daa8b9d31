/*
 * Runs skill-use packets through the mode's handler and checks the visible result: turning,
 * motion, shout, effects, sounds and numbers. A used skill first takes common steps, then the
 * steps of its row in the presentation table, or a script's default where it has no row. The
 * fixture writes what actors and host receive into logs; Use sends one skill, and Lines picks out
 * the log lines of the wanted kinds. Random draws, registered effects and failing effects are set
 * by the tests, which makes the expected lines exact. Clear starts a new round and has to come
 * before a use that is checked on its own.
 */
#include "3dlib/trigtables.h"
#include "appbase/clientinfo.h"
#include "gamedata/formatmsg.h"
#include "mode/game/skillrow.h"
#include "net/packetlengthtable.h"
#include "skillusefixture.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "state/skillfxrecorder.h"
#include "support/statelua.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace {

// In the expected log lines these three ids read 2000001, 2000002 and 2000004.
constexpr std::uint32_t kUseOwn = kActorWorldOwnId;
constexpr std::uint32_t kUseUser = kActorWorldMemberId;
constexpr std::uint32_t kUseTarget = kActorWorldStrangerId;
// An id without an actor, used to test what a row does when its user or target is absent.
constexpr std::uint32_t kUseNobody = 3999999;

// Every skill id with a row, as the presentation table lists them.
constexpr int kUseRowIds[] = { 6, 7, 8, 9, 12, 15, 16, 18, 24, 28, 29, 30, 31, 32, 33, 34, 35, 45, 50, 53, 54, 60, 61,
    66, 67, 68, 71, 72, 73, 74, 75, 76, 78, 81, 88, 108, 111, 112, 113, 114, 124, 131, 138, 139, 141, 142, 155, 157,
    162, 163, 164, 165, 166, 167, 168, 169, 173, 175, 196, 201, 205, 211, 214, 215, 216, 217, 218, 231, 234, 235, 236,
    237, 249, 252, 255, 256, 257, 258, 262, 264, 268, 269, 270, 276, 277, 280, 281, 282, 283, 289, 304, 306, 307, 308,
    309, 310, 311, 312, 313, 317, 318, 319, 320, 321, 322, 325, 326, 327, 328, 329, 330, 334, 335, 342, 343, 349, 350,
    355, 356, 357, 359, 360, 361, 364, 366, 373, 374, 375, 378, 380, 383, 384, 387, 389, 390, 395, 396, 402, 403, 406,
    408, 411, 413, 420, 425, 426, 428, 429, 430, 431, 432, 433, 434, 444, 445, 446, 447, 448, 449, 450, 451, 452, 453,
    454, 455, 456, 457, 458, 459, 460, 461, 462, 463, 464, 465, 470, 471, 472, 475, 476, 479, 482, 486, 487, 488, 489,
    493, 494, 495, 500, 504, 505, 506, 508, 513, 516, 517, 527, 536, 539, 541, 555, 572, 573, 574, 575, 578, 601, 689,
    690, 691, 692, 693, 694, 695, 698, 707, 716, 717, 718, 719, 720, 721, 722, 724, 727, 729, 730, 735, 738, 740, 741,
    743, 746, 747, 748, 771, 1002, 1005, 1008, 1010, 1011, 1013, 1017, 1018, 1019, 2001, 2003, 2005, 2006, 2009, 2011,
    2013, 2014, 2015, 2016, 2017, 2018, 2019, 2020, 2021, 2026, 2027, 2028, 2029, 2035, 2036, 2039, 2041, 2042, 2043,
    2045, 2046, 2047, 2048, 2050, 2051, 2052, 2053, 2054, 2057, 2204, 2205, 2206, 2207, 2209, 2218, 2219, 2220, 2221,
    2222, 2223, 2224, 2229, 2230, 2240, 2241, 2262, 2263, 2264, 2265, 2267, 2268, 2269, 2273, 2274, 2275, 2285, 2286,
    2287, 2289, 2290, 2291, 2292, 2293, 2294, 2295, 2296, 2297, 2298, 2304, 2311, 2313, 2315, 2318, 2325, 2333, 2334,
    2335, 2337, 2338, 2341, 2342, 2345, 2346, 2347, 2348, 2350, 2351, 2352, 2381, 2382, 2383, 2420, 2421, 2422, 2423,
    2424, 2425, 2427, 2428, 2429, 2430, 2431, 2432, 2433, 2434, 2445, 2451, 2455, 2461, 2476, 2477, 2478, 2480, 2481,
    2482, 2492, 2493, 2494, 2495, 2496, 2497, 2515, 2517, 2553, 2559, 2563, 2564, 2565, 2573, 2581, 2593, 2596, 2597,
    2598, 2599, 2601, 2605, 2608, 2612, 3009, 5002, 5005, 5007, 5008, 5009, 5010, 5011, 5012, 5014, 5019, 5021, 5023,
    5032, 5033, 5035, 5036, 5038, 5040, 5041, 5043, 5045, 5047, 5049, 5050, 5055, 5064, 5065, 5068, 5071, 5072, 5076,
    8001, 8002, 8004, 8005, 8006, 8008, 8010, 8011, 8016, 8026, 8039, 8204, 8206, 8219, 8220, 8222, 8238, 8239, 8240 };

// The rows that are one effect on the user and on the target: skill, effect, skill, effect, ...
constexpr int kUseUserEffects[] = { 7, 17, 8, 11, 31, 39, 32, 40, 33, 41, 45, 153, 73, 112, 74, 76, 75, 75, 81, 62, 111,
    98, 114, 104, 142, 309, 155, 311, 157, 169, 162, 174, 163, 177, 164, 173, 165, 175, 166, 179, 167, 178, 168, 172,
    169, 176, 173, 183, 196, 215, 201, 214, 205, 213, 214, 276, 252, 252, 255, 251, 257, 222, 262, 253, 276, 244, 304,
    848, 317, 843, 319, 844, 325, 843, 350, 456, 373, 383, 378, 493, 380, 386, 383, 389, 384, 390, 390, 392, 403, 505,
    406, 409, 413, 435, 459, 98, 475, 496, 504, 625, 505, 626, 506, 456, 516, 637, 517, 626, 539, 636, 541, 622, 578,
    220, 716, 1032, 717, 1032, 718, 1033, 719, 25, 721, 1053, 724, 183, 1002, 599, 2003, 441, 2016, 309, 2027, 771,
    2046, 725, 2209, 799, 2262, 777, 2267, 183, 2268, 779, 2325, 910, 2429, 842, 2461, 934, 2494, 911, 2495, 911, 2496,
    911, 2497, 911, 5005, 1044, 5008, 1046, 5011, 1047, 5014, 1042, 5068, 848, 5071, 1042, 8004, 505, 8008, 571, 8010,
    564, 8011, 564, 8016, 183, 8026, 961, 8039, 962, 8219, 222, 8222, 76, 8238, 112 };
// The same flat pairs for the rows that act on the target: 6, 67 means that skill 6 launches
// effect 67 there. A skill and its effect must be added or removed together, because the test
// reads the array in steps of two.
constexpr int kUseTargetEffects[] = { 6, 67, 29, 37, 30, 38, 34, 42, 35, 66, 50, 18, 53, 21, 66, 84, 67, 88, 68, 86, 72,
    78, 76, 87, 78, 85, 88, 28, 108, 101, 112, 103, 138, 125, 139, 126, 141, 125, 215, 269, 216, 270, 217, 271, 218,
    272, 234, 300, 235, 300, 236, 300, 237, 300, 256, 248, 277, 234, 280, 255, 281, 256, 282, 257, 283, 258, 289, 235,
    342, 453, 343, 269, 402, 403, 408, 408, 536, 635, 689, 42, 690, 37, 693, 699, 694, 91, 727, 85, 746, 235, 771, 1600,
    1005, 602, 1008, 256, 1017, 258, 1018, 255, 1019, 257, 2041, 42, 2042, 37, 2045, 112, 2052, 753, 2057, 87, 2207,
    797, 2275, 785, 5009, 1043, 5072, 85, 8239, 42, 8240, 37 };

// A skill-effect script that describes skills 40 and 41 only.
constexpr const char* kUseScript = R"(
function HaveSkillEffectInfo(id) return id == 40 or id == 41 end
function GetEffectWaveFileName(id) if id == 40 then return "use.wav" end return "" end
function GetEffectNum(id) return 2 end
function GetEffectID(id, i) return ({ 900, 77 })[i] end
function IsOnTarget(id) return id == 41 end
)";

using SkillUseTest = SkillUseFixture;

// Compares whole sets, so both a missing row and a surplus one are reported. The sweep also takes
// in negative ids and ids above 65535, which a 16-bit skill field cannot hold.
TEST(SkillRowTable, HoldsARowForExactlyTheListedSkills)
{
    std::set<int> withRow;
    for (int id = -5; id <= 70000; ++id) {
        if (FindSkillRow(id)) {
            withRow.insert(id);
        }
    }
    EXPECT_EQ(withRow, std::set<int>(std::begin(kUseRowIds), std::end(kUseRowIds)));
    // A fixed count, so that changing the table and the id list together still gets noticed.
    EXPECT_EQ(withRow.size(), 442u);
    // These skills have a row with no steps in it. That differs from having no row, which would
    // send them to the script's default.
    for (const int id : { 12, 15, 18, 24, 264, 601, 2222, 2223, 2224, 2229, 2304 }) {
        EXPECT_TRUE(FindSkillRow(id)->empty()) << id;
    }
}

// The lengths include the 2-byte packet id. For 0x011A, as written in the last test, that is 2 + 2
// + 2 + 4 + 4 + 1 = 15. The wide casting packet 0x07FB has one byte more than 0x013E for its flag.
TEST(SkillPacketLengths, EverySkillPacketIsFixedAtItsLength)
{
    const std::pair<std::uint16_t, int> lengths[] = { { 0x011A, 15 }, { 0x09CB, 17 }, { 0x0114, 31 }, { 0x0115, 35 },
        { 0x01DE, 33 }, { 0x0117, 18 }, { 0x013E, 24 }, { 0x07FB, 25 }, { 0x013D, 6 }, { 0x0A27, 8 } };
    for (const auto& [id, length] : lengths) {
        const SPacketInfo info = CPacketLengthTable::GetInfo(id);
        EXPECT_EQ(info.kind, 1) << id;
        EXPECT_EQ(info.length, length) << id;
    }
}

// The lower bound of 1 holds for both skills, the upper bound of 10 only for 28. Skill 9 passes 25
// and even the largest 32-bit value through unchanged.
TEST(SkillRowTable, ClampsTheLevel)
{
    const struct {
        int skill;
        std::int32_t level;
        std::int32_t clamped;
    } cases[] = { { 9, 25, 25 }, { 28, 25, 10 }, { 28, 0, 1 }, { 28, -3, 1 }, { 9, -3, 1 }, { 28, 10, 10 },
        { 9, 2147483647, 2147483647 } };
    for (const auto& c : cases) {
        EXPECT_EQ(ClampedSkillLevel(c.skill, c.level), c.clamped) << c.skill << " " << c.level;
    }
}

TEST_F(SkillUseTest, SingleEffectRowsLaunchOnlyTheirEffectOnTheirActor)
{
    // One loop body serves both arrays; onTarget says which actor has to carry the effect and
    // which one is replaced by nobody in the guard check.
    for (const auto& [effects, onTarget] : { std::pair { std::span<const int>(kUseUserEffects), false },
             std::pair { std::span<const int>(kUseTargetEffects), true } }) {
        for (std::size_t i = 0; i < effects.size(); i += 2) {
            const auto skill = static_cast<std::uint16_t>(effects[i]);
            Clear();
            Use(skill, 3, kUseUser, kUseTarget);
            const std::uint32_t on = onTarget ? kUseTarget : kUseUser;
            // Filters for created effects and sounds too, so anything beyond the one launch makes
            // the comparison fail.
            EXPECT_EQ(Lines({ "launch", "create", "wave" }),
                (std::vector<std::string> { "launch " + std::to_string(on) + " " + std::to_string(effects[i + 1]) }))
                << skill;
            Clear();
            // The guard: without its actor the row shows nothing.
            Use(skill, 3, onTarget ? kUseUser : kUseNobody, onTarget ? kUseNobody : kUseTarget);
            EXPECT_TRUE(Lines({ "launch", "create", "wave" }).empty()) << skill;
        }
    }
}

TEST_F(SkillUseTest, EmptyRowsShowOnlyTheCommonSteps)
{
    for (const std::uint16_t skill : { 12, 15, 18, 24, 264, 601, 2222, 2223, 2224, 2229, 2304 }) {
        Clear();
        Use(skill, 3, kUseUser, kUseTarget);
        EXPECT_TRUE(Lines({ "launch", "create", "wave", "aim" }).empty()) << skill;
        // The common steps come before the row and do not depend on it, so the motion still
        // appears.
        EXPECT_EQ(Lines({ "action" }), (std::vector<std::string> { "action 2000002 7 1" })) << skill;
    }
}

TEST_F(SkillUseTest, CommonStepsChooseTheMotionAndTheShout)
{
    // The rows with kActorWorldOfflineId expect a monster under that id, so it has to exist before
    // the first use.
    MakeMonster();
    const struct {
        std::uint16_t skill;
        std::uint32_t user;
        bool shout;
        // Motions and launches in the order they happened; the launch, where there is one, follows
        // the motion.
        std::vector<std::string> motion;
    } cases[] = {
        // The own id is the world's player; a player shouts and takes the skill's motion.
        { 7, kUseOwn, true, { "action 2000001 7 1", "launch 2000001 17" } },
        // A monster with a table action plays its act (flag 1 for loop type 0) and no motion.
        { 7, kActorWorldOfflineId, true, { "act 2000003 16 1 1", "launch 2000003 17" } },
        // A table action of 0 plays no act (its index would be negative), and no motion either.
        { 8, kActorWorldOfflineId, true, { "launch 2000003 11" } },
        // Skill 9 of a player takes the monster path: no shout, and without a table action the motion.
        { 9, kUseUser, false, { "action 2000002 7 1" } },
        // The skills without a motion.
        { 263, kUseUser, true, {} },
        // 249 stands up first.
        { 249, kUseUser, true, { "action 2000002 2 1", "action 2000002 7 1" } },
    };
    for (const auto& c : cases) {
        Clear();
        // A shout stamps the clock's time here. Starting from 0 lets one comparison tell both
        // cases apart, provided the clock itself does not stand at 0.
        mode->lastSkillShoutTime = 0;
        Use(c.skill, 3, c.user, kUseTarget);
        // "act" is matched as the start of a line, so it catches the "action" lines as well as the
        // monster's "act" lines.
        EXPECT_EQ(Lines({ "act", "launch" }), c.motion) << c.skill << " by " << c.user;
        EXPECT_EQ(mode->lastSkillShoutTime == clock.Ms32(), c.shout) << c.skill << " by " << c.user;
    }
    // Holds only while 249 is the last row, since Clear empties the actor log at the start of each
    // round.
    EXPECT_TRUE(ActorGot("msg 126 0 0 0 0")) << "the row of 249";
}

// The last argument of Use is the result. With 0 the user still turns, but neither the effect nor
// the number 500 may follow.
TEST_F(SkillUseTest, TheUserTurnsAndResultZeroStopsThere)
{
    Use(28, 500, kUseUser, kUseTarget, 0);
    EXPECT_NE(Member()->m_dirAngle, 0.0f) << "turned toward the target";
    EXPECT_TRUE(Lines({ "launch", "create", "wave" }).empty());
    EXPECT_FALSE(ActorGot("msg 88 500 4278255360 114 0"));

    // On itself nothing turns.
    Member()->m_dirAngle = 0;
    // User and target are the same actor, so there is no direction to turn to and the angle stays
    // at 0.
    Use(28, 500, kUseUser, kUseUser, 0);
    EXPECT_EQ(Member()->m_dirAngle, 0.0f);

    // The own homunculus goes even when the skill took no effect.
    g_clientState.m_hasHomun = true;
    // Filled with nonzero values so that the zeros expected at the end prove a reset.
    g_clientState.m_homunStatus.fill(5);
    // The host must report both windows as existing, or there would be nothing to delete.
    host.existingWindows = { 113, 114 };
    Use(244, 1, kUseOwn, kUseOwn, 0);
    EXPECT_NE(std::find(host.log.begin(), host.log.end(), "delete 113"), host.log.end());
    EXPECT_NE(std::find(host.log.begin(), host.log.end(), "delete 114"), host.log.end());
    EXPECT_FALSE(g_clientState.m_hasHomun);
    EXPECT_EQ(g_clientState.m_homunStatus, (std::array<int, 6> {}));
}

// The effect and the number follow the level as received, not the clamped one: 28 switches from
// effect 7 to 312 between 199 and 200, though its clamp ends at 10. Skill 9 is the exception and
// shows 1 for a level of 0.
TEST_F(SkillUseTest, LevelRowsShowTheirEffectAndNumber)
{
    const struct {
        std::uint16_t skill;
        std::int32_t level;
        std::vector<std::string> steps;
        // Left empty where no number is checked, as for 425. Level 0 launches 467 there and level
        // 15 launches 476, nine higher, which fits clamped levels of 1 and 10.
        std::string number;
    } cases[] = {
        { 28, 199, { "launch 2000004 7" }, "msg 88 199 4278255360 114 0" },
        { 28, 200, { "launch 2000004 312" }, "msg 88 200 4278255360 114 0" },
        { 334, 2000, { "launch 2000004 313" }, "msg 88 2000 4278255360 114 0" },
        { 8001, 4000, { "launch 2000004 325" }, "msg 88 4000 4278255360 114 0" },
        { 28, -1, { "launch 2000004 7" }, "msg 88 -1 4278255360 114 0" },
        // Skill 9 shows its clamped level, 335 the level as received, in blue.
        { 9, 0, {}, "msg 88 1 4278190335 114 0" },
        { 9, 25, {}, "msg 88 25 4278190335 114 0" },
        { 335, 25, { "launch 2000004 253" }, "msg 88 25 4278190335 114 0" },
        // 425: the aura of the clamped level.
        { 425, 0, { "wave effect\\T_바람방출.wav (0,0,0)", "launch 2000002 461", "launch 2000002 467" }, "" },
        { 425, 15, { "wave effect\\T_바람방출.wav (0,0,0)", "launch 2000002 461", "launch 2000002 476" }, "" },
    };
    for (const auto& c : cases) {
        Clear();
        Use(c.skill, c.level, kUseUser, kUseTarget);
        EXPECT_EQ(Lines({ "launch", "create", "wave" }), c.steps) << c.skill << " " << c.level;
        if (!c.number.empty()) {
            EXPECT_TRUE(ActorGot(c.number)) << c.skill << " " << c.level;
        }
    }
    // A running aura is ended before it starts again.
    Clear();
    // Makes the aura look active beforehand; only then is the message that ends effect 476
    // expected.
    Member()->Run(476);
    Use(425, 15, kUseUser, kUseTarget);
    EXPECT_TRUE(ActorGot("msg 109 476 0 0 0"));
}

TEST_F(SkillUseTest, TheTargetsNameLineComesOnlyForTheOwnUse)
{
    Use(211, 3, kUseOwn, kUseTarget);
    Use(211, 3, kUseUser, kUseTarget);
    // Two uses but one line: the second has another user, so the chat stays silent.
    EXPECT_EQ(Chat(), (std::vector<std::string> { "chat C8C8FF kind 15 " + FormatMsg(1617, std::string(), 3) }));
}

TEST_F(SkillUseTest, ARowsProcessStateRunsOnTheUser)
{
    Use(318, 1, kUseUser, kUseTarget);
    const auto& seq = Member()->m_seq;
    // Seven fields are compared as one vector, so a mismatch prints the entire record at once.
    EXPECT_EQ(std::vector<int>({ seq.seqAction, seq.seqIndex, seq.seqLast, seq.endAction, seq.endMotion, seq.seqLoop,
                  seq.seqTimed }),
        std::vector<int>({ 96, 4, 5, 96, 4, 1, 1 }));
}

// Pins rows with several steps, line by line and in order. Adding, removing or swapping a step in
// one of these rows must be matched here.
TEST_F(SkillUseTest, GoldenTranscripts)
{
    const struct {
        std::uint16_t skill;
        // Mostly 1. Skill 2515 gets 25 to show its clamp, which appears as "lv 10".
        std::int32_t level;
        std::uint32_t user;
        std::uint32_t target;
        // Sound positions are relative. With the user at (40,0,60) and the target at (100,0,200),
        // a sound at (60,0,140) is target minus user, and (-60,0,-140) is the reverse. Effect
        // positions are in world coordinates.
        std::vector<std::string> steps;
    } cases[] = {
        { 211, 3, kUseUser, kUseTarget, { "launch 2000004 274", "aim 274 (100,0,200) #0", "launch 2000004 268" } },
        { 2218, 1, kUseUser, kUseTarget,
            { "wave effect\\wizard_meteo.wav (60,0,140)", "wave effect\\hunter_blastmine.wav (60,0,140)",
                "wave effect\\wl_tetravortex.wav (60,0,140)", "create 2000004 1270 (0,0,0) -> -1",
                "create 2000004 1266 (0,0,0) -> -1", "create 0 1278 (110,0,205) -> -1",
                "create 0 1278 (112,0,161) -> -1", "create 0 1278 (90,0,185) -> -1",
                "create 0 1278 (90,0,205) -> -1" } },
        // Without the user its sounds play at the listener.
        { 2221, 1, kUseNobody, kUseTarget,
            { "wave effect\\wizard_meteo.wav (0,0,0)", "wave effect\\hunter_blastmine.wav (0,0,0)",
                "wave effect\\wl_tetravortex.wav (0,0,0)", "create 2000004 1273 (0,0,0) -> -1",
                "create 2000004 1269 (0,0,0) -> -1", "create 0 1281 (110,0,205) -> -1",
                "create 0 1281 (112,0,161) -> -1", "create 0 1281 (90,0,185) -> -1",
                "create 0 1281 (90,0,205) -> -1" } },
        { 2287, 1, kUseUser, 0, { "wave effect\\shadowform.wav (0,0,0)", "launch 2000002 826" } },
        { 2287, 1, kUseUser, kUseTarget,
            { "wave effect\\shadowform.wav (0,0,0)", "launch 2000002 826", "launch 2000002 819",
                "aim 819 (2000002,2000004,0) #2000004" } },
        { 2477, 1, kUseUser, kUseTarget,
            { "create 2000004 1357 (40,0,60) -> 2000004", "delay 200", "wave effect\\mon_침투경.wav (0,0,0)" } },
        { 2515, 25, kUseUser, kUseTarget,
            { "wave effect\\priest_suffragium.wav (-60,0,-140)", "create 2000004 1287 (100,0,200) -> 2000004",
                "lv 10" } },
        { 5010, 1, kUseUser, kUseTarget, { "launch 2000002 1081", "value 1081 65535 1058 (40,0,60)" } },
        { 374, 1, kUseUser, kUseTarget,
            { "launch 2000002 384", "aim 384 (0,2000004,0) #2000004", "launch 2000002 385", "launch 2000004 385",
                "launch 2000002 407", "launch 2000004 407" } },
        // Partial presence.
        { 747, 1, kUseNobody, kUseTarget, { "create 2000004 1113 (100,0,200) -> -1" } },
        { 747, 1, kUseUser, kUseNobody, { "create 2000002 1113 (40,0,60) -> -1" } },
        { 8005, 1, kUseUser, kUseNobody, { "wave effect\\h_castling.wav (0,0,0)", "launch 2000002 570" } },
        { 8005, 1, kUseNobody, kUseTarget, { "wave effect\\h_castling.wav (0,0,0)", "launch 2000004 570" } },
        // Rows without a guard: with the object missing only the sound plays.
        { 2422, 1, kUseUser, kUseNobody, { "wave effect\\안식의자장가.wav (0,0,0)" } },
        { 2005, 1, kUseNobody, kUseTarget, {} },
        { 740, 1, kUseNobody, kUseTarget, { "wave effect\\wl_jackfrost.wav (0,0,0)" } },
        { 2006, 1, kUseUser, kUseTarget, { "wave effect\\wl_jackfrost.wav (0,0,0)", "launch 2000002 722" } },
        // A sound above the listener, and one at the target's distance from the own character.
        { 420, 1, kUseNobody, kUseNobody, { "wave effect\\T_낙법.wav (0,-150,0)" } },
        { 16, 1, kUseUser, kUseTarget, { "launch 2000004 23", "wave _stonecurse.wav (90,0,180)" } },
        // An effect aimed at a fixed vector.
        { 2054, 1, kUseUser, kUseTarget,
            { "wave effect\\AB_duplelight.wav (0,0,0)", "launch 2000004 833", "aim 833 (2,0,0) #0" } },
    };
    for (const auto& c : cases) {
        Clear();
        // Set again for each case, so that the scattered effects, such as the four around the
        // target of skill 2218, land on the same spots whichever rows ran before.
        draws = { 3, 40, 12, 34 };
        Use(c.skill, c.level, c.user, c.target);
        // Turning and motion are left out of the filter; other tests cover them.
        EXPECT_EQ(Lines({ "launch", "create", "wave", "aim", "lv", "delay", "value" }), c.steps)
            << c.skill << " by " << c.user << " on " << c.target;
    }
}

TEST_F(SkillUseTest, RowsThatDependOnTheClientState)
{
    // 71 only under service type 0.
    Use(71, 1, kUseUser, kUseTarget);
    EXPECT_EQ(Lines({ "launch" }), (std::vector<std::string> { "launch 2000004 136" }));
    Clear();
    // GetClientInfo hands out a const reference to shared data, so the test casts the const away
    // and puts the value back right after the use.
    const_cast<SClientInfo&>(GetClientInfo()).serviceType = 3;
    Use(71, 1, kUseUser, kUseTarget);
    const_cast<SClientInfo&>(GetClientInfo()).serviceType = 0;
    EXPECT_TRUE(Lines({ "launch" }).empty());

    // 318 and 326: the process record on any user, the effect only on the own character.
    Use(318, 1, kUseUser, kUseTarget);
    // The log was emptied before skill 71 and that use launched nothing, so an empty result speaks
    // for 318 as well.
    EXPECT_TRUE(Lines({ "launch" }).empty());
    EXPECT_EQ(Member()->m_seq.seqAction, 96);
    EXPECT_TRUE(Member()->m_seq.seqTimed);
    Use(326, 1, kUseOwn, kUseTarget);
    EXPECT_EQ(Lines({ "launch" }), (std::vector<std::string> { "launch 2000001 296" }));
    EXPECT_EQ(player->m_seq.seqAction, 96);

    // 2036 follows the effect-style flag, which "/mineffect" switches, and counts its uses in
    // the user's instant variables. (Used on itself, the user does not turn.)
    Clear();
    // The angle is stored times 1000 in slot 0: 12.5 gives 12500. The second use happens at 90
    // degrees and must not overwrite it, so slot 0 keeps the direction of the first use while slot
    // 1 counts on.
    Member()->m_dirAngle = 12.5f;
    Use(2036, 1, kUseUser, kUseUser);
    // Flips the style flag between two otherwise equal uses, which is why the first creates 1299
    // and the second 1466.
    mode->RunLocalChatCommand(227, {});
    Member()->m_dirAngle = 90.0f;
    Use(2036, 1, kUseUser, kUseUser);
    EXPECT_EQ(Lines({ "create" }),
        (std::vector<std::string> { "create 2000002 1299 (0,0,0) -> -1", "create 2000002 1466 (0,0,0) -> -1" }));
    EXPECT_EQ(Member()->m_instantVar.Get(0), 12500);
    EXPECT_EQ(Member()->m_instantVar.Get(1), 2);
    // With effect 837 made to fail, the third use has to leave the count at 2.
    failing = { 837 };
    Use(2036, 1, kUseUser, kUseUser);
    EXPECT_EQ(Member()->m_instantVar.Get(1), 2) << "no effect, no count";
}

TEST_F(SkillUseTest, GroundSquareNeedsItsRegisteredEffect)
{
    // Nothing is registered yet, so the row must create none of its nine effects.
    Use(5007, 3, kUseUser, kUseTarget);
    EXPECT_TRUE(Lines({ "create" }).empty());
    registered = { 1059 };
    Use(5007, 3, kUseUser, kUseTarget);
    // No ground: cells of the default size 10, five cells apart.
    EXPECT_EQ(Lines({ "create" }),
        (std::vector<std::string> { "create 0 1059 (-10,0,110) -> -1", "create 0 1059 (40,0,110) -> -1",
            "create 0 1059 (90,0,110) -> -1", "create 0 1059 (-10,0,60) -> -1", "create 0 1059 (40,0,60) -> -1",
            "create 0 1059 (90,0,60) -> -1", "create 0 1059 (-10,0,10) -> -1", "create 0 1059 (40,0,10) -> -1",
            "create 0 1059 (90,0,10) -> -1" }));
    // A 32-bit level does not overflow the spacing.
    Clear();
    // The largest 32-bit level. Still nine effects are created, and the one in the middle, index
    // 4, stays on the user's position, which does not depend on the spacing.
    Use(5007, 2147483647, kUseUser, kUseTarget);
    EXPECT_EQ(Lines({ "create" }).size(), 9u);
    EXPECT_EQ(Lines({ "create" })[4], "create 0 1059 (40,0,60) -> -1");
}

TEST_F(SkillUseTest, RingOfTenScattersOneAimPerSector)
{
    // The ring positions come from the sine and cosine tables, which must be filled before the
    // skill is used.
    BuildTrigTables();
    // The two ends of the draw's range. Draw 0 puts the first aim at angle 0, which is (40 + 80,
    // 0, 60). Draw 35 still stays below the next multiple of 36, so an aim cannot leave its
    // sector.
    draws = { 0, 35 };
    Use(720, 1, kUseUser, kUseTarget);
    const std::vector<std::string> aims = Lines({ "aim" });
    ASSERT_EQ(aims.size(), 10u);
    // Sector i at 36 i plus the draw modulo 36, 80 away from the user at (40, 0, 60).
    EXPECT_EQ(aims[0], "aim 801 (120,0,60) #0");
    EXPECT_EQ(Lines({ "wave" }), (std::vector<std::string> { "wave jack_frost.wav (0,0,0)" }));
    // An effect that is not made is not aimed.
    Clear();
    failing = { 801 };
    Use(2204, 1, kUseUser, kUseTarget);
    EXPECT_TRUE(Lines({ "aim" }).empty());
    // The attempts are still logged as launches, so ten of them without a single aim show that the
    // result of each one is looked at.
    EXPECT_EQ(Lines({ "launch" }).size(), 10u);
}

TEST_F(SkillUseTest, StopAllStaysBoundedWhenTheActorKeepsTheEffect)
{
    // The actor takes the stop messages but keeps the effect. A loop that waited for the effect to
    // disappear would not end, so the number of stops must have a limit.
    Member()->stopRemoves = false;
    Member()->Run(1072);
    Member()->Run(1072);
    Use(2564, 1, kUseUser, kUseTarget);
    const auto stops = std::count(actorLog.begin(), actorLog.end(), "msg 109 1072 0 0 0");
    EXPECT_GE(stops, 1);
    // The effect was started twice, so a second or third stop is accepted, but no more.
    EXPECT_LE(stops, 3);
}

TEST_F(SkillUseTest, GroundSkillObjectRows)
{
    constexpr std::uint32_t kGroundObject = 2000011;
    // The world takes ownership of the object; the pointer kept here only serves to place it.
    auto* object = static_cast<CRecordingGameActor*>(
        mode->World()->AddSkill(std::make_unique<CRecordingGameActor>(actorLog, kGroundObject)));
    object->m_pos = { 40, 0, 100 };
    Use(124, 1, kUseUser, kGroundObject);
    EXPECT_EQ(Lines({ "launch" }), (std::vector<std::string> { "launch 2000011 100" }));
    // The object has the user's x and a larger z, (40,0,100) against (40,0,60), and that direction
    // is 180 degrees.
    EXPECT_NEAR(Member()->m_dirAngle, 180.0f, 0.01f) << "turned toward the object";

    // 131: the user's follower flies to the object.
    std::vector<std::string> followerLog;
    CGameObject* follower = mode->World()->AddObject(std::make_unique<CSkillUseEffect>(followerLog, 0));
    // The user refers to its follower by object id in this mark, so the id the world gave out has
    // to be stored before the skill is used.
    Member()->m_marks[std::size_t(ActorMark::Companion)] = follower->ObjectId();
    Clear();
    Use(131, 1, kUseUser, kGroundObject);
    EXPECT_EQ(Lines({ "launch" }), (std::vector<std::string> { "launch 2000011 111" }));
    // The follower writes to its own log, which keeps its message apart from what the actors
    // receive.
    EXPECT_EQ(followerLog, (std::vector<std::string> { "effect 0 msg 29" }));

    Clear();
    Use(2573, 1, kUseUser, kGroundObject);
    EXPECT_EQ(Lines({ "create" }), (std::vector<std::string> { "create 0 1074 (40,0,100) -> -1" }));
    // Without the object these rows show nothing.
    Clear();
    for (const std::uint16_t skill : { 124, 131, 2573 }) {
        Use(skill, 1, kUseUser, kUseNobody);
    }
    EXPECT_TRUE(Lines({ "launch", "create" }).empty());
    // Still the one message from before: with the object missing, the follower is not sent off
    // either.
    EXPECT_EQ(followerLog.size(), 1u);
}

// The default path reports to the skillFx hook and not to the fixture's logs, so a separate
// recorder with its own source and target positions takes its place. Effect 900 is registered
// there and is logged as an "R" line with owner and target, while 77 is not and appears as a plain
// pair of user and effect.
TEST_F(SkillUseTest, SkillsWithoutARowTakeTheScriptsDefault)
{
    SkillFxRecorder fx;
    fx.registered = { 900 };
    fx.source.x = 40;
    fx.source.height = 0;
    fx.source.z = 60;
    fx.target.x = 100;
    fx.target.height = 0;
    fx.target.z = 200;
    SClientStateHooks hooks = ClientStateHooks();
    hooks.skillFx = &fx;
    SetClientStateHooks(hooks);
    {
        // The script holds for this block only, so all uses that depend on it must stay inside.
        ScopedStateMainLua lua { g_clientState, kUseScript };
        ASSERT_EQ(lua.Error(), "");
        Use(40, 1, kUseUser, kUseTarget);
        EXPECT_EQ(fx.Take(),
            (std::vector<std::string> { "wave use.wav", "R 900 owner=2000002 at=S target=2000004", "2000002 77" }));
        // On the user itself there is no target; the scripted effect aims where the script says.
        Use(41, 1, kUseUser, kUseUser);
        // Skill 41 gets no sound because the script returns an empty file name for it. It also
        // adds a "pos" line that 40 does not have, with S when used on itself and T when used on
        // another target.
        EXPECT_EQ(fx.Take(), (std::vector<std::string> { "R 900 owner=2000002 at=S", "2000002 77", "pos S" }));
        Use(41, 1, kUseUser, kUseTarget);
        EXPECT_EQ(
            fx.Take(), (std::vector<std::string> { "R 900 owner=2000002 at=S target=2000004", "2000002 77", "pos T" }));
        // A skill the script does not describe shows the motion and the shout only.
        Clear();
        mode->lastSkillShoutTime = 0;
        Use(46, 1, kUseUser, kUseTarget);
        EXPECT_TRUE(fx.Take().empty());
        EXPECT_EQ(Lines({ "action" }), (std::vector<std::string> { "action 2000002 7 1" }));
        EXPECT_EQ(mode->lastSkillShoutTime, clock.Ms32());
    }
    // Done after the script's block has ended. The recorder is a local object, so the global hook
    // must let go of it before the test returns.
    g_clientState.m_luaBridge.reset();
    hooks.skillFx = nullptr;
    SetClientStateHooks(hooks);
}

TEST_F(SkillUseTest, BothPacketErasReachTheHandler)
{
    // 0x011A: a 16-bit level, sign-extended.
    Deliver(ByteWriter().U16(0x011A).U16(28).I16(-1).U32(kUseTarget).U32(kUseUser).U8(1).Data());
    // The 16 bits 0xFFFF must show as -1; read without the sign they would give 65535.
    EXPECT_TRUE(ActorGot("msg 88 -1 4278255360 114 0"));
    Clear();
    // Result 0 in the last byte: the motion plays, but the row is not run. The target comes before
    // the user in this packet.
    Deliver(ByteWriter().U16(0x011A).U16(28).U16(0xFFF0).U32(kUseTarget).U32(kUseUser).U8(0).Data());
    EXPECT_TRUE(Lines({ "launch" }).empty());
    EXPECT_EQ(Lines({ "action" }), (std::vector<std::string> { "action 2000002 7 1" }));
}

} // namespace
