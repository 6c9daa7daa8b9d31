#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One achievement pinned to the on-screen tracker: its name and one line per objective.
struct TrackedAchievement {
    struct SLine {
        std::string text;
        bool done = false;
        bool operator==(const SLine&) const = default;
    };

    std::uint8_t state = 0;
    std::uint8_t completed = 0;
    int id = 0;
    std::string name;
    std::vector<SLine> lines;
};
