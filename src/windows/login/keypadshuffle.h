#pragma once

#include <cstdint>
#include <memory>

// The linear congruential generator that orders the second-password key pad: state :=
// state x multiplier + increment (32-bit, carry dropped) per step. The windows make one per
// shuffle with the constants below.
class CSecondPwdRandom {
public:
    // A full-period pair for a 32-bit modulus.
    static constexpr std::uint32_t kMultiplier = 1664525u;
    static constexpr std::uint32_t kIncrement = 1013904223u;

    CSecondPwdRandom(std::uint32_t seed, std::uint32_t multiplier = kMultiplier, std::uint32_t increment = kIncrement)
        : m_state(seed)
        , m_multiplier(multiplier)
        , m_increment(increment)
    {
    }
    virtual ~CSecondPwdRandom() = default;

    // Advances the state and returns it.
    std::uint32_t Next()
    {
        m_state = m_state * m_multiplier + m_increment;
        return m_state;
    }
    std::uint32_t State() const { return m_state; }

private:
    std::uint32_t m_state;
    std::uint32_t m_multiplier;
    std::uint32_t m_increment;
};

// Shuffles the bytes [first, last) in place, one generator step for each position from the
// second on: position i trades places with position state mod (i + 1). Nothing happens, and
// the generator stays where it was, for fewer than two bytes.
void ShuffleKeyPad(std::uint8_t* first, std::uint8_t* last, CSecondPwdRandom& generator);

// A generator seeded from the operating system's random source, so that nobody who watches the
// clicks and knows roughly when the pad opened can work out its layout.
CSecondPwdRandom MakeKeyPadGenerator();
