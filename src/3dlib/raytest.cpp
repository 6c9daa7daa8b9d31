#include "3dlib/raytest.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kParallel = 0.00001f;

float Dot(const float a[3], const float b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void Cross(const float a[3], const float b[3], float out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

void Sub(const float a[3], const float b[3], float out[3])
{
    for (int i = 0; i < 3; ++i) {
        out[i] = a[i] - b[i];
    }
}

} // namespace

int IntersectRayBox(const SRay& ray, const SOrientedBox& box)
{
    float d[3];
    Sub(box.center, ray.origin, d);
    float tmin = -999999.0f, tmax = 999999.0f;
    for (int i = 0; i < 3; ++i) {
        const float a = Dot(ray.direction, box.axis[i]);
        const float b = Dot(d, box.axis[i]);
        const float e = box.halfExtent[i];
        if (std::fabs(a) > kParallel) {
            const float t1 = (b + e) / a, t2 = (b - e) / a;
            tmax = std::min(tmax, std::max(t1, t2));
            tmin = std::max(tmin, std::min(t1, t2));
            if (tmax < tmin || tmax < 0.0f) {
                return 0;
            }
        } else if (b < -e || b > e) {
            return 0;
        }
    }
    return (tmin > 0.0f ? tmin : tmax) <= ray.length ? 1 : 0;
}

int IntersectRayTriangle(
    const SRay& ray, const float a[3], const float b[3], const float c[3], float& u, float& v, float& t)
{
    float e1[3], e2[3], p[3], s[3], q[3];
    Sub(b, a, e1);
    Sub(c, a, e2);
    Cross(ray.direction, e2, p);
    const float det = Dot(p, e1);
    if (det > -kParallel && det < kParallel) {
        return 0;
    }
    Sub(ray.origin, a, s);
    u = Dot(s, p) / det;
    if (u < 0.0f || u > 1.0f) {
        return 0;
    }
    Cross(s, e1, q);
    v = Dot(ray.direction, q) / det;
    if (v < 0.0f || u + v > 1.0f) {
        return 0;
    }
    t = Dot(e2, q) / det;
    return 1;
}
