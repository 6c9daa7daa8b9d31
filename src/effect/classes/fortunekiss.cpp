/*
 * Passes a fixed look to the bobbing quad base, which does the rest.
 */
#include "effect/classes/fortunekiss.h"

namespace fortunekiss {

constexpr CBobbingQuadEffect::SLook kLook { "effect\\kiss.bmp", 255, 255, 255, 255, 0.05f, 0.02f, 10.0f, 20.0f };

} // namespace fortunekiss

CFortuneKiss::CFortuneKiss()
    : CBobbingQuadEffect(fortunekiss::kLook)
{
}
