#pragma once

#include <string_view>

class CQenEffect;

// Primitives that carry small moving things: wandering light points, notes flying toward the
// target, debris, a light that hands a hit effect to the target actor, weather particles, snow
// flakes, rising motes and dust puffs. The routines fill the part records (quad points, angle
// and speed rows in params, modes and colour digits in bytes); the kinds move and draw them.
namespace recipe {

// Sixteen wandering light points (kind 130) on frame 0; re-armed at frame 99999998.
void SpawnWhiteLightBurst(CQenEffect& effect, int variant);
// Four note layers flying toward the target (kind 170) on frames 0, 10 and 20.
void LaunchMelodyNotes(CQenEffect& effect, std::string_view texture, int variant);
// One note layer flying toward the target (kind 155) on frames 0, 10 and 20.
void LaunchSoundNotes(CQenEffect& effect, std::string_view texture, int variant);
// Four random debris layers (kind 157) on every tenth frame below 1000.
void SpawnDebrisSwirl(CQenEffect& effect, std::string_view texture, int ignored);
// A light (kind 151) that hands effect 850 (variant 0) or 932 to the target actor, named by
// the exact id the launch carried.
void SpawnStrikeLight(CQenEffect& effect, std::string_view texture, int variant);
// Sixteen falling drops or ice grains (kind 150) on frame 0, spread, blown and tinted by the
// map's three parameters; a spread below 10 is written back as 10.
void SpawnWeatherParticles(CQenEffect& effect, int ignoredA = 0, int ignoredB = 0);
// Four snow flakes (kind 59) on every eighth frame up to 96.
void SpawnSnowfall(CQenEffect& effect, std::string_view ignored, int variant);
// Four motes rising about the effect (kind 59) on every fourth frame up to 20, a wave first.
void SpawnRisingMotes(CQenEffect& effect, std::string_view texture, int variant);
// One mote at the effect (kind 136) on frame 0.
void SpawnSingleMote(CQenEffect& effect, std::string_view texture, int ignored);
// Four dust puffs drifting to the target (kind 69) on frames 0 and 1, hits on 10 and 20.
void SpawnDustCloudsSmall(CQenEffect& effect);
// The same, larger.
void SpawnDustCloudsLarge(CQenEffect& effect);

} // namespace recipe
