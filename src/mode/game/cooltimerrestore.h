#pragma once

#include <cstdint>
#include <span>

class CCooltimerMgr;

// The cool-time block of a replay (block 17): start tag 0x4A38, records of tag 0x4A43 of 20
// bytes (id, end time on the replay clock, a word kept as it is, duration, the time left R).
// Every record goes to the manager's record list, which starts empty; each one whose end time
// is not the "not restored" mark gets a gauge that completes at its end time. A shorter record
// is skipped, a longer one read as its first 20 bytes. Returns the gauges restored.
int RestoreCooltimersFromReplay(std::span<const std::uint8_t> block, CCooltimerMgr& manager);

constexpr int kCooltimeReplayBlock = 17;
constexpr std::uint16_t kCooltimeBlockTag = 0x4A38;
constexpr std::uint16_t kCooltimeRecordTag = 0x4A43;
constexpr std::uint32_t kCooltimeNotRestored = 999999;
