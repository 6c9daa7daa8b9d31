/*
 * Hands the shared clip-shot base this arrow's clip and flight figure.
 */
#include "effect/classes/triangleshotarrow.h"

CTriangleShotArrow::CTriangleShotArrow()
    : CClipShotEffect("new_triangleshot\\new_triangleshot_arrow\\new_triangleshot_arrow.str", 8.0f)
{
}
