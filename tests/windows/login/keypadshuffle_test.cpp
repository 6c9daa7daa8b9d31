/*
 * Checks a seeded in-place shuffle of a key pad and the 32-bit linear generator that drives it.
 * The shuffle advances the caller's generator once per key after the first, so the final state
 * shows how many steps were taken. A change to the step count, the order of swaps or the
 * arithmetic gives another layout for the same seed.
 */
#include "windows/login/keypadshuffle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

std::array<std::uint8_t, 10> KeyPadDigits()
{
    return { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };
}

} // namespace

TEST(KeyPadShuffle, FewerThanTwoBytesStayAndTheGeneratorDoesNotMove)
{
    CSecondPwdRandom generator(1234);
    std::uint8_t one = 7;
    ShuffleKeyPad(&one, &one + 1, generator);
    ShuffleKeyPad(&one, &one, generator);
    EXPECT_EQ(one, 7);
    EXPECT_EQ(generator.State(), 1234u);
}

TEST(KeyPadShuffle, TenKeysTakeNineStepsAndAFixedSeedGivesOnePermutation)
{
    CSecondPwdRandom generator(1234);
    CSecondPwdRandom reference(1234);
    for (int i = 0; i < 9; ++i) {
        reference.Next();
    }
    auto digits = KeyPadDigits();
    ShuffleKeyPad(digits.data(), digits.data() + digits.size(), generator);
    EXPECT_EQ(generator.State(), reference.State());

    // Worked out apart from the code, from state x 1664525 + 1013904223 and j = state mod (i + 1).
    const std::array<std::uint8_t, 10> golden { 0, 1, 4, 8, 2, 5, 6, 7, 3, 9 };
    // From seed 1234 the first state is 3067928073, which is odd, so i = 1 picks j = 1 and that
    // key stays put.
    EXPECT_EQ(digits, golden);
    auto sorted = digits;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, KeyPadDigits());

    CSecondPwdRandom again(1234);
    auto second = KeyPadDigits();
    ShuffleKeyPad(second.data(), second.data() + second.size(), again);
    EXPECT_EQ(second, digits);
}

TEST(KeyPadShuffle, TheStepUsesTheGivenConstantsWithTheCarryDropped)
{
    CSecondPwdRandom generator(0xFFFFFFFFu, 3, 5);
    // The product wraps at 32 bits: 0xFFFFFFFF acts as -1, so the step gives -3 + 5 = 2.
    EXPECT_EQ(generator.Next(), 0xFFFFFFFFu * 3u + 5u);
    std::array<std::uint8_t, 2> pair { 0, 1 };
    CSecondPwdRandom even(0, 2, 0); // state stays 0: j = 0 differs from 1, so they swap
    ShuffleKeyPad(pair.data(), pair.data() + 2, even);
    EXPECT_EQ(pair, (std::array<std::uint8_t, 2> { 1, 0 }));
}
