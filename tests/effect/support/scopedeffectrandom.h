#pragma once

#include "effect/effectrandom.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

// Scripts the effects' random numbers for the life of the guard; a draw past the script fails
// the test. Draws() tells how many were taken.
class ScopedEffectRandom {
public:
    explicit ScopedEffectRandom(std::vector<int> script) : m_script(std::move(script))
    {
        m_previous = SetEffectRandomSource([this] {
            if (m_next >= m_script.size()) {
                ADD_FAILURE() << "the scripted random numbers ran dry after " << m_next;
                return 0;
            }
            return m_script[m_next++];
        });
    }
    ~ScopedEffectRandom() { SetEffectRandomSource(std::move(m_previous)); }
    ScopedEffectRandom(const ScopedEffectRandom&) = delete;
    ScopedEffectRandom& operator=(const ScopedEffectRandom&) = delete;

    std::size_t Draws() const { return m_next; }

private:
    std::vector<int> m_script;
    std::size_t m_next = 0;
    EffectRandomSource m_previous;
};
