/*
 * Passes one fixed look to the base class, which supplies all the behaviour.
 */
#include "effect/classes/richmankim.h"

namespace richmankim {

constexpr CBobbingQuadEffect::SLook kLook { "effect\\pocket.bmp", 200, 200, 200, 200, 0.08f, 0.003f, 2.0f, 5.0f };

} // namespace richmankim

CRichManKim::CRichManKim()
    : CBobbingQuadEffect(richmankim::kLook)
{
}
