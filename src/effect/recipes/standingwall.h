#pragma once

#include <string_view>

class CQenEffect;

namespace recipe {

// On frame 0: the wave, the effect's duration set to 9999, and three blocks rising below the
// master on one line through it, lasting 9999 frames. `unusedDraw` draws one more random number
// per block after its distance, as the stone wall does.
void RaiseStandingWall(CQenEffect& effect, std::string_view wave, std::string_view texture, bool unusedDraw);

} // namespace recipe
