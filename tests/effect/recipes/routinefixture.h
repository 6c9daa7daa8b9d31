#pragma once

#include "effect/support/recipeharness.h"

#include <functional>

// A scripted effect whose own recipe does nothing, on which a test calls a routine directly at
// a chosen frame and reads the primitives it launched before any of them has stepped.
class RoutineFixture : public RecipeHarness {
protected:
    void SetUp() override
    {
        RecipeHarness::SetUp();
        UseRecipe([](CQenEffect&) { return true; });
    }

    // A fresh effect on the master, its frame counter at `frame`.
    CQenEffect& FreshEffect(int frame = 0)
    {
        CQenEffect* made = Launch(kRoutineId);
        EXPECT_NE(made, nullptr);
        made->m_frameCount = frame;
        return *made;
    }

    // Runs the routine on the effect at that frame; the primitives it launched there.
    static std::vector<CEffectPrim*> CallAt(CQenEffect& effect, int frame, const std::function<void(CQenEffect&)>& routine)
    {
        effect.m_frameCount = frame;
        const std::size_t before = effect.m_primList.size();
        routine(effect);
        return { effect.m_primList.begin() + std::ptrdiff_t(before), effect.m_primList.end() };
    }
};
