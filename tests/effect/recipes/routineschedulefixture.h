#pragma once

#include "effect/recipes/routinefixture.h"

#include "effect/support/waverecorder.h"

#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <vector>

// What a routine does on one frame: the kinds it launches (kind to count) and the waves it
// plays.
struct SFrameActs {
    std::map<int, int> kinds;
    std::vector<std::string> waves;
    bool operator==(const SFrameActs&) const = default;
};
// The frames on which a routine acts, and what it does there.
using Schedule = std::map<int, SFrameActs>;

inline std::ostream& operator<<(std::ostream& out, const SFrameActs& acts)
{
    for (const auto& [kind, count] : acts.kinds) {
        out << " kind " << kind << " x" << count;
    }
    for (const std::string& wave : acts.waves) {
        out << " wave " << wave;
    }
    return out;
}

// Routines called directly frame by frame on a fresh effect, their launches and waves recorded
// as a schedule.
class RoutineScheduleFixture : public RoutineFixture {
protected:
    using Call = std::function<void(CQenEffect&)>;

    // The schedule of `routine` over frames 0 to frames - 1 of an effect that lasts `duration`
    // frames and is launched towards `launchVec`.
    Schedule RecordSchedule(const Call& routine, int frames, int duration, const std::array<float, 3>& launchVec)
    {
        CQenEffect& effect = FreshEffect();
        effect.SetDuration(duration);
        effect.m_launchVec = launchVec;
        WaveRecorder waves;
        Schedule schedule;
        for (int frame = 0; frame < frames; ++frame) {
            effect.m_wavesThisStep.clear();
            const std::size_t heard = waves.waves.size();
            SFrameActs acts;
            for (const CEffectPrim* prim : CallAt(effect, frame, routine)) {
                ++acts.kinds[prim->m_kind];
            }
            for (std::size_t i = heard; i < waves.waves.size(); ++i) {
                acts.waves.push_back(waves.waves[i].name);
            }
            if (!acts.kinds.empty() || !acts.waves.empty()) {
                schedule[frame] = acts;
            }
        }
        return schedule;
    }

    // `count` launches of `kind` on each of the frames.
    static Schedule At(std::initializer_list<int> frames, int kind, int count = 1)
    {
        Schedule schedule;
        for (const int frame : frames) {
            schedule[frame].kinds[kind] += count;
        }
        return schedule;
    }

    static Schedule WithWave(Schedule schedule, int frame, const std::string& wave)
    {
        schedule[frame].waves.push_back(wave);
        return schedule;
    }
};
