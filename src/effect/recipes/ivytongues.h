#pragma once

#include <cstdint>
#include <string_view>

class CQenEffect;

// Curling ivy tongues about the master. The recipes call a routine five times in one frame
// with the angles 0, 9, 18, 27 and 36, so twenty tongues stand in four groups of five whose
// tilts lie 45 degrees apart. Each call follows the master and launches on frame 0 only.
namespace recipe {

// Four tongues that rise one after another (kind 91).
void LaunchFireIvy(CQenEffect& effect, std::string_view texture, int angle);
// Four larger tongues all at once (kind 77).
void LaunchIvyTongues(CQenEffect& effect, std::string_view texture, int angle, std::int8_t variant);

} // namespace recipe
