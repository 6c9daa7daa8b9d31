#pragma once

#include "resource/raytriangle.h"

// Ray tests for picking. The ray and the ray-triangle test are the resource library's, which
// the ground picking shares.

// A box with its own axes: half extents along three unit axes around a centre.
struct SOrientedBox {
    float halfExtent[3] {};
    float center[3] {};
    float axis[3][3] {};
};

// 1 when the ray (with a unit direction) meets the box within `length`, else 0. From inside
// the box, the exit distance must be within the length.
int IntersectRayBox(const SRay& ray, float length, const SOrientedBox& box);
