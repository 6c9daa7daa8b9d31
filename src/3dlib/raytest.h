#pragma once

// Ray tests for picking.

// A ray from `origin` along the unit `direction`, `length` long.
struct SRay {
    float origin[3] {};
    float direction[3] {};
    float length = 0;
};

// A box with its own axes: half extents along three unit axes around a centre.
struct SOrientedBox {
    float halfExtent[3] {};
    float center[3] {};
    float axis[3][3] {};
};

// 1 when the ray meets the box within its length, else 0. From inside the box, the exit
// distance must be within the length.
int IntersectRayBox(const SRay& ray, const SOrientedBox& box);

// 1 when the ray's line meets the triangle a, b, c, with the barycentric u, v (the point is
// a + u (b - a) + v (c - a)) and the distance t along the direction, which may be negative:
// the test does not reject points behind the origin.
int IntersectRayTriangle(
    const SRay& ray, const float a[3], const float b[3], const float c[3], float& u, float& v, float& t);
