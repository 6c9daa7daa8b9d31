/*
 * Builds, combines, converts and interpolates rotations held as quaternions. The functions keep no
 * state and expect unit input: none of them normalises its arguments or its result. A quaternion
 * and its negation are the same rotation, which the matrix conversion uses to pick one sign and
 * the interpolation to pick the shorter way.
 */
#include "3dlib/quaternion.h"
#include "3dlib/floatmath.h"
#include "3dlib/matrix.h"

#include <cmath>

namespace {

constexpr float kLinearLimit = 0.00001f;

} // namespace

SQuaternion QuaternionFromEuler(float x, float y, float z)
{
    const float sx = SinF(x * 0.5f), cx = CosF(x * 0.5f);
    const float sy = SinF(y * 0.5f), cy = CosF(y * 0.5f);
    const float sz = SinF(z * 0.5f), cz = CosF(z * 0.5f);
    return { cx * cy * cz + sx * sy * sz, sx * cy * cz - cx * sy * sz, cx * sy * cz + sx * cy * sz,
        cx * cy * sz - sx * sy * cz };
}

float QuaternionDot(const SQuaternion& a, const SQuaternion& b)
{
    return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
}

SQuaternion QuaternionProduct(const SQuaternion& a, const SQuaternion& b)
{
    return { a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
        a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w };
}

SQuaternion QuaternionFromAxisAngle(const float axis[3], float angle)
{
    const float s = SinF(angle * 0.5f);
    return { CosF(angle * 0.5f), axis[0] * s, axis[1] * s, axis[2] * s };
}

void QuaternionToAxisAngle(const SQuaternion& q, float axis[3], float& angle)
{
    // Rounding can push w slightly past 1, where the arc cosine and the square root below would
    // give NaN.
    const float w = std::fmax(-1.0f, std::fmin(1.0f, q.w));
    angle = 2.0f * float(std::acos(double(w)));
    const float s = SqrtF(1.0f - w * w);
    // The sine of the half angle is too small to divide by, so a fixed axis stands in; the angle
    // is already set.
    if (s < kLinearLimit) {
        axis[0] = 1;
        axis[1] = axis[2] = 0;
        return;
    }
    axis[0] = q.x / s;
    axis[1] = q.y / s;
    axis[2] = q.z / s;
}

SQuaternion QuaternionFromMatrix(const CMatrix& matrix)
{
    const auto& m = matrix.m;
    const float trace = m[0] + m[4] + m[8];
    SQuaternion q;
    // Each branch takes the root for a component that is not near zero, so s is a sound divisor.
    // The identity has trace 3, so s = 4 and w = 1.
    if (trace > 0) {
        const float s = SqrtF(trace + 1.0f) * 2.0f;
        q = { s / 4, (m[5] - m[7]) / s, (m[6] - m[2]) / s, (m[1] - m[3]) / s };
    } else if (m[0] >= m[4] && m[0] >= m[8]) {
        // A half turn about x has the diagonal 1, -1, -1: s = 4, giving x = 1 and w = 0.
        const float s = SqrtF(1.0f + m[0] - m[4] - m[8]) * 2.0f;
        q = { (m[5] - m[7]) / s, s / 4, (m[1] + m[3]) / s, (m[6] + m[2]) / s };
    } else if (m[4] >= m[8]) {
        const float s = SqrtF(1.0f + m[4] - m[0] - m[8]) * 2.0f;
        q = { (m[6] - m[2]) / s, (m[1] + m[3]) / s, s / 4, (m[5] + m[7]) / s };
    } else {
        const float s = SqrtF(1.0f + m[8] - m[0] - m[4]) * 2.0f;
        q = { (m[1] - m[3]) / s, (m[6] + m[2]) / s, (m[5] + m[7]) / s, s / 4 };
    }
    if (q.w < 0) {
        q = { -q.w, -q.x, -q.y, -q.z };
    }
    return q;
}

SQuaternion QuaternionSlerp(const SQuaternion& a, const SQuaternion& b, float t)
{
    SQuaternion to = b;
    float cosine = QuaternionDot(a, b);
    // A negative dot product means b's negation is nearer to a.
    if (cosine < 0) {
        to = { -b.w, -b.x, -b.y, -b.z };
        cosine = -cosine;
    }
    float k0 = 1.0f - t, k1 = t;
    // Nearly equal inputs keep the linear weights, because the sine would be close to zero. At a
    // dot product of 0 and t = 0.5, both weights are sin(45°) / 1, about 0.707.
    if (1.0f - cosine > kLinearLimit) {
        const float angle = float(std::acos(double(std::fmin(cosine, 1.0f))));
        const float sine = SinF(angle);
        k0 = SinF((1.0f - t) * angle) / sine;
        k1 = SinF(t * angle) / sine;
    }
    return { k0 * a.w + k1 * to.w, k0 * a.x + k1 * to.x, k0 * a.y + k1 * to.y, k0 * a.z + k1 * to.z };
}
