/*
 * Checks how a job number, an option bit word and a costume flag are turned into the job to show.
 * The first test goes through an actor's fields and GetDisplayJob, the second through the static
 * GetRidingJob, which is passed no costume flag and answers differently for some of the same
 * input.
 */
#include "actor/gameactor.h"

#include <gtest/gtest.h>

namespace {

class DisplayJobActor final : public CGameActor {
public:
    bool OnProcess() override { return true; }
};

struct SDisplayJobCase {
    int job;
    int option;
    int costume;
    int display;
};

// Builds an option word from bit positions: { 19, 23 } gives 0x80000 | 0x800000 = 0x880000. A
// repeated position changes nothing, and positions must stay below 31 to fit a signed int.
constexpr int Bits(std::initializer_list<int> bits)
{
    int word = 0;
    for (const int b : bits) {
        word |= 1 << b;
    }
    return word;
}

TEST(DisplayJobTest, FirstMatchingRuleWins)
{
    const SDisplayJobCase cases[] = {
        { 4054, Bits({ 19, 23 }), 0, 4080 }, // bit 19 is tried before 23
        { 4054, Bits({ 23 }), 0, 4088 },
        { 4060, Bits({ 26 }), 0, 4095 },
        { 7, Bits({ 12, 15 }), 0, 22 }, // bit 12 ignores bit 15
        { 7, Bits({ 16, 15 }), 0, 7 }, // bit 16 needs bit 15 clear
        { 7, Bits({ 16 }), 0, 26 },
        { 7, Bits({ 5 }), 0, 13 },
        { 4037, Bits({ 5 }), 0, 4044 },
        { 7, 0, 1, 30 },
        { 7, Bits({ 15 }), 1, 7 },
        { 4047, Bits({ 15 }), 0, 4048 },
        { 4239, Bits({ 15 }), 0, 4243 },
        { 4241, Bits({ 15 }), 0, 4244 },
        { 4226, Bits({ 15 }), 0, 4238 },
        { 4098, Bits({ 21 }), 0, 4111 },
        { 4100, Bits({ 22 }), 0, 4112 },
        { 4100, Bits({ 21 }), 0, 4100 },
        { 1002, -1, 0, 22 },
    };
    // Order matters in the rules under test: option -1 sets every bit, and the bit 12 result, 22,
    // must win.
    for (const auto& c : cases) {
        DisplayJobActor actor;
        actor.m_job = c.job;
        actor.m_option = c.option;
        actor.m_costumeFlag = c.costume;
        EXPECT_EQ(actor.GetDisplayJob(), c.display) << c.job << " option " << c.option;
    }
}

TEST(DisplayJobTest, RidingJobLeavesOutCostumesAndTheStarPairs)
{
    EXPECT_EQ(CGameActor::GetRidingJob(4239, Bits({ 15 })), 4239);
    EXPECT_EQ(CGameActor::GetRidingJob(4241, Bits({ 15 })), 4241);
    EXPECT_EQ(CGameActor::GetRidingJob(4226, Bits({ 15 })), 4238);
    // Bit 12 turns job 7 into 22 in GetDisplayJob but has no effect here.
    EXPECT_EQ(CGameActor::GetRidingJob(7, Bits({ 12 })), 7);
    EXPECT_EQ(CGameActor::GetRidingJob(4054, Bits({ 19, 23 })), 4080);
    EXPECT_EQ(CGameActor::GetRidingJob(4060, Bits({ 25 })), 4093);
    EXPECT_EQ(CGameActor::GetRidingJob(14, Bits({ 5 })), 21);
}

} // namespace
