/*
 * Solves origin + distance * direction = a + u * edge1 + v * edge2 by Cramer's rule, leaving as
 * soon as one value rules out a hit.
 */
#include "resource/raytriangle.h"

#include <cmath>

namespace {

void Sub(const float* a, const float* b, float* out)
{
    out[0] = a[0] - b[0];
    out[1] = a[1] - b[1];
    out[2] = a[2] - b[2];
}

void Cross(const float* a, const float* b, float* out)
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

float Dot(const float* a, const float* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

} // namespace

bool IntersectRayTriangle(
    const SRay& ray, const float* a, const float* b, const float* c, float& u, float& v, float& distance)
{
    float edge1[3];
    float edge2[3];
    Sub(b, a, edge1);
    Sub(c, a, edge2);
    float p[3];
    Cross(ray.direction, edge2, p);
    const float det = Dot(edge1, p);
    // The magnitude is tested, so triangles facing either way can be hit. The negated comparisons
    // here and below also reject NaN.
    if (!(std::fabs(det) >= 0.00001f)) {
        return false;
    }
    const float inverse = 1.0f / det;
    float t[3];
    Sub(ray.origin, a, t);
    const float hitU = Dot(t, p) * inverse;
    if (!(hitU >= 0.0f && hitU <= 1.0f)) {
        return false;
    }
    float q[3];
    Cross(t, edge1, q);
    const float hitV = Dot(ray.direction, q) * inverse;
    if (!(hitV >= 0.0f && hitU + hitV <= 1.0f)) {
        return false;
    }
    u = hitU;
    v = hitV;
    // For origin (0.25, 0.25, -1), direction (0, 0, 1) and corners (0, 0, 0), (1, 0, 0), (0, 1,
    // 0), det is -1, u and v are 0.25 and distance is 1.
    distance = Dot(edge2, q) * inverse;
    return true;
}
