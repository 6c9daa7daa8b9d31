#pragma once

#include "effect/support/recipeharness.h"

// The harness for routines called straight from a test: an effect of the harness's routine id
// whose own recipe does nothing, so a test calls a routine on it and reads what it handed over
// before any primitive steps.
class RecipeCallHarness : public RecipeHarness {
protected:
    void SetUp() override
    {
        RecipeHarness::SetUp();
        UseRecipe([](CQenEffect&) { return true; });
    }

    // A fresh effect on the master with that duration.
    CQenEffect& Effect(int duration)
    {
        CQenEffect* effect = Launch(kRoutineId);
        if (!effect) {
            ADD_FAILURE() << "the launcher made no effect";
            static CQenEffect unused;
            return unused;
        }
        effect->SetDuration(duration);
        return *effect;
    }

    // The parts' values handed over, in the order the tables state them.
    struct SBand {
        int state, alpha, yaw, spin;
        float size;
        int age, index, tilt;
        float innerRadius;
        friend bool operator==(const SBand&, const SBand&) = default;
        friend std::ostream& operator<<(std::ostream& out, const SBand& b)
        {
            return out << "{state " << b.state << " alpha " << b.alpha << " yaw " << b.yaw << " arc " << b.spin
                       << " size " << b.size << " age " << b.age << " start " << b.index << " tilt " << b.tilt
                       << " inner " << b.innerRadius << "}";
        }
    };
    static SBand Band(const SPrimPart& part)
    {
        return { part.state, part.alpha, part.yaw, part.spin, part.size, part.age, part.index, part.shortParam,
            part.param };
    }
    // Whether a switched-on part's spokes, flags and speed are all 0.
    static bool SpokesClear(const SPrimPart& part)
    {
        for (int i = 0; i < 21; ++i) {
            if (part.params[std::size_t(i)] != 0 || part.bytes[std::size_t(i)] != 0) {
                return false;
            }
        }
        return part.quad.p[0][1] == 0;
    }
};
