#pragma once

#include <cstdint>

class CQenEffect;

// Layers aimed from the master at the effect's launch vector: slash streaks, fans of line
// streaks, a monster's skill sprite facing the target as the camera sees it, and a falling
// thunder spark. Each follows its master on every call.
namespace recipe {

// Four slash streaks toward the target on one side (side non-zero: right), on frame 40; the
// effect stands 9 higher on that frame (kind 55).
void SpawnSlashStreaks(CQenEffect& effect, std::int16_t side);
// Four line streaks of random length toward the target; the mode's tens pick the spread and
// its units the side (kind 56).
void SpawnRandomLineStreaks(CQenEffect& effect, std::int16_t streakMode);
// A skill sprite (choices 0, 1, 2, 12, 13; any other loads none) whose action faces the
// target as seen from the camera (kind 46).
void SpawnMonsterSkillSprite(CQenEffect& effect, std::uint8_t choice);
// A spark falling from the height in the first message parameter (50 when at most 1) onto the
// master (kind 127).
void SpawnThunderParticleColumn(CQenEffect& effect);

} // namespace recipe
