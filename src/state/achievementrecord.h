#pragma once

#include <array>
#include <cstdint>

// An achievement's progress as the server reports it.
struct SAchievementProgress {
    static constexpr int kObjectives = 10;

    std::int32_t id = 0;
    std::uint8_t completed = 0;
    std::array<std::int32_t, kObjectives> counts {}; // objective i is the achievement's i-th resource
    std::int32_t completionTime = 0; // seconds since 1970-01-01 UTC
    std::uint8_t rewardReceived = 0;

    bool operator==(const SAchievementProgress&) const = default;
};

// The client state's record of one achievement: the last progress reported, and the local date
// of its completion time. An id the server never reported has a record of zeros.
struct SAchievementRecord {
    std::uint8_t known = 0; // 1 once the record exists
    SAchievementProgress progress;
    std::uint16_t year = 0;
    std::uint16_t month = 0; // 1-12
    std::uint16_t day = 0;

    bool operator==(const SAchievementRecord&) const = default;
};

// The own character's achievement totals as the server reports them with every achievement.
struct SAchievementSummary {
    std::int32_t totalScore = 0;
    std::int16_t level = 0;
    std::int32_t value3 = 0;
    std::int32_t value4 = 0;

    bool operator==(const SAchievementSummary&) const = default;
};
