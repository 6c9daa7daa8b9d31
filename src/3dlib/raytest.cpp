/*
 * Tests a ray against an oriented box and a triangle, and measures how far a point lies from a
 * line. The box test narrows one distance interval over the three axes; the triangle test adds a
 * range check to the shared one.
 */
#include "3dlib/raytest.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kParallel = 0.00001f;

float Dot(const float a[3], const float b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void Sub(const float a[3], const float b[3], float out[3])
{
    for (int i = 0; i < 3; ++i) {
        out[i] = a[i] - b[i];
    }
}

} // namespace

int IntersectRayBox(const SRay& ray, float length, const SOrientedBox& box)
{
    float d[3];
    Sub(box.center, ray.origin, d);
    float tmin = -999999.0f, tmax = 999999.0f;
    for (int i = 0; i < 3; ++i) {
        const float a = Dot(ray.direction, box.axis[i]);
        const float b = Dot(d, box.axis[i]);
        const float e = box.halfExtent[i];
        if (std::fabs(a) > kParallel) {
            // Distances to the two planes across this axis. A box centred 10 ahead with half
            // extent 1 gives 11 and 9; min and max sort them for either sign of a.
            const float t1 = (b + e) / a, t2 = (b - e) / a;
            tmax = std::min(tmax, std::max(t1, t2));
            tmin = std::max(tmin, std::min(t1, t2));
            // The intervals do not overlap, or the box lies wholly behind the origin.
            if (tmax < tmin || tmax < 0.0f) {
                return 0;
            }
        } else if (b < -e || b > e) {
            // Parallel to these planes, the ray can only hit if its origin lies between them.
            return 0;
        }
    }
    // A tmin of 0 or less means the ray starts in the box, so the exit distance counts.
    return (tmin > 0.0f ? tmin : tmax) <= length ? 1 : 0;
}

bool IntersectRayTriangleWithin(const SRay& ray, float length, const float* a, const float* b, const float* c,
    float& u, float& v, float& distance)
{
    float hitU = 0, hitV = 0, hitDistance = 0;
    if (!IntersectRayTriangle(ray, a, b, c, hitU, hitV, hitDistance) || hitDistance < 0 || hitDistance > length) {
        return false;
    }
    u = hitU;
    v = hitV;
    distance = hitDistance;
    return true;
}

float PointLineDistanceSquared(const float point[3], const SRay& line)
{
    float offset[3];
    Sub(point, line.origin, offset);
    const float along = Dot(offset, line.direction);
    const float directionSquared = Dot(line.direction, line.direction);
    const float offsetSquared = Dot(offset, offset);
    if (directionSquared == 0) {
        return offsetSquared;
    }
    // Pythagoras: offset (3,4,0) and direction (2,0,0) give 25 - 36 / 4 = 16. The maximum stops
    // rounding from giving a negative square.
    return std::max(0.0f, offsetSquared - along * along / directionSquared);
}
