/*
 * Gives the clip shot base its clip, step count and rotation.
 */
#include "effect/classes/cartcannon.h"

CCartCannon::CCartCannon()
    : CClipShotEffect("new_cart_cannon\\new_cart_cannon\\new_cart_cannon.str", 10.0f)
{
}

float CCartCannon::ClipRotation(float heading) const
{
    // A heading of 300 gives -30, which wraps to 330.
    const float rotation = 270 - heading;
    return rotation < 0 ? rotation + 360 : rotation;
}
