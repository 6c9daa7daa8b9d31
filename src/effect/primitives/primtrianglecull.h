#pragma once

#include "3dlib/renderprim.h"

// Whether an effect triangle, projected onto a `width` x `height` screen, cannot change a
// pixel, so that queuing it would only cost time: all three corners lie beyond one edge of the
// screen (a pixel of margin for the device's sampling offset), or its three corners have
// diffuse alpha 0. The last holds because the renderer draws effect triangles with
// texture alpha times diffuse alpha and lets no fragment of alpha 0 reach the screen (the
// alpha test drops it, or the blend weighs it with 0). A triangle with a corner at or behind
// the eye (rhw not above 0) or with a coordinate that is not finite is never called unseen:
// its projected corners do not bound what it covers.
bool IsTriangleUnseen(const STriangle& triangle, float width, float height);
