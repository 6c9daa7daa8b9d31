#pragma once

#include <string_view>

class CQenEffect;

// Straight things: line streaks and a beam aimed at the target point, lights that start on a
// sphere and spiral in, and fans of rays turning from part to part. Each routine follows the
// master and launches its primitives on its own frames, filling their part records (size as
// the radius, age as the start frame, index as the start angle, shortParam as the tilt, param
// as the height, params and bytes as the kinds' value rows); the kinds move and draw them.
namespace recipe {

// Four thin line streaks aimed at the target (kind 56) on frame 0. The variant's last digit
// picks the side (0 left, 1 right); a variant of 10 or more takes the yellow texture and leaves
// the streaks' thickness, length, life and speed at 0.
void SpawnLineStreaks(CQenEffect& effect, int variant);
// Four longer, thicker additive streaks of the texture aimed at the target (kind 56).
void SpawnImpactStreaks(CQenEffect& effect, int variant, std::string_view texture);
// Four thin additive yellow streaks aimed at the target (kind 56) with a short life.
void SpawnYellowLineStreaks(CQenEffect& effect, int variant);
// One beam of the texture aimed at the target (kind 154); the variant is the kind's mode.
void SpawnDirectedBeam(CQenEffect& effect, int variant, std::string_view texture);
// Four lights (kind 159) that start on a sphere of radius 70 about a point 5 above the effect,
// each up to 100 frames late, and spiral in; the variant is the kind's mode.
void SpawnSphereGather(CQenEffect& effect, std::string_view texture, int variant);

// Fans of four rays 30 degrees apart on frames 0, 1 and 2 (twelve in all): tall (kind 163),
// wide (kind 164), flat and fading in (kind 165), and about the centre (kind 162).
void SpawnShockRaysTall(CQenEffect& effect, std::string_view texture);
void SpawnShockRaysWide(CQenEffect& effect, std::string_view texture);
void SpawnShockRaysFlat(CQenEffect& effect, std::string_view texture);
void SpawnCentreRays(CQenEffect& effect, std::string_view texture);
// Two fans of four rays 45 degrees apart (kind 166), a low faint one and a higher bright one,
// on frames 0 and 1: eight directions, each twice.
void SpawnShockRayPairs(CQenEffect& effect, std::string_view texture);

} // namespace recipe
