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

// The ray-triangle test that also refuses a hit behind the origin or beyond `length`
// multiples of the direction; the outputs are written only on a hit.
bool IntersectRayTriangleWithin(const SRay& ray, float length, const float* a, const float* b, const float* c,
    float& u, float& v, float& distance);

// The squared distance of a point from the line through the ray (any non-zero direction);
// the squared distance from the origin for a zero direction.
float PointLineDistanceSquared(const float point[3], const SRay& line);
