/*
 * Arithmetic for 4x3 transforms that act on row vectors. The Make functions overwrite all twelve
 * entries, the Append functions work on columns and so affect the translation, and the Prepend
 * functions work from the row side. Axis and quaternion rotations all pass through
 * SetRotationFromQuaternion, while the X, Y and Z rotations are written directly with the same
 * sign convention. Entries are updated in place, so several functions depend on reading old values
 * before writing new ones.
 */
#include "3dlib/matrix.h"
#include "3dlib/floatmath.h"
#include "3dlib/quaternion.h"

#include <cmath>

namespace {

constexpr std::array<float, 12> kIdentity { 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0 };
constexpr float kIdentityTolerance = 0.00001f;

struct SVec3 {
    float x, y, z;
};

SVec3 Sub(const float a[3], const float b[3])
{
    return { a[0] - b[0], a[1] - b[1], a[2] - b[2] };
}

SVec3 Cross(const SVec3& a, const SVec3& b)
{
    return { a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x };
}

float Dot(const SVec3& a, const float b[3])
{
    return a.x * b[0] + a.y * b[1] + a.z * b[2];
}

SVec3 Normalize(const SVec3& v)
{
    const float length = SqrtF(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector is returned as it is, since dividing by its length would give NaN.
    if (length == 0.0f) {
        return v;
    }
    return { v.x / length, v.y / length, v.z / length };
}

} // namespace

void CMatrix::MakeIdentity()
{
    m = kIdentity;
}

void CMatrix::MakeScale(float x, float y, float z)
{
    m = kIdentity;
    m[0] = x;
    m[4] = y;
    m[8] = z;
}

void CMatrix::MakeTranslation(float x, float y, float z)
{
    m = kIdentity;
    m[9] = x;
    m[10] = y;
    m[11] = z;
}

// A positive angle turns the y axis towards z; the Y rotation turns z towards x and the Z rotation
// x towards y.
void CMatrix::MakeXRotation(float angle)
{
    m = kIdentity;
    const float c = CosF(angle), s = SinF(angle);
    m[4] = m[8] = c;
    m[5] = s;
    m[7] = -s;
}

void CMatrix::MakeYRotation(float angle)
{
    m = kIdentity;
    const float c = CosF(angle), s = SinF(angle);
    m[0] = m[8] = c;
    m[2] = -s;
    m[6] = s;
}

void CMatrix::MakeZRotation(float angle)
{
    m = kIdentity;
    const float c = CosF(angle), s = SinF(angle);
    m[0] = m[4] = c;
    m[1] = s;
    m[3] = -s;
}

void CMatrix::MakeAxisRotation(const float axis[3], float angle)
{
    // A quaternion holds half the angle, and the axis must have length 1 for the result to be a
    // pure rotation. Axis (0, 0, 1) with a quarter turn gives z = w = 0.707, hence m[1] = 1 and
    // m[3] = -1, as in MakeZRotation.
    const float s = SinF(angle * 0.5f), c = CosF(angle * 0.5f);
    SetRotationFromQuaternion(axis[0] * s, axis[1] * s, axis[2] * s, c);
}

void CMatrix::MakeLookAt(const float eye[3], const float target[3], const float up[3])
{
    const SVec3 f = Normalize(Sub(target, eye));
    // An up vector parallel to the view direction, or an eye equal to the target, makes this cross
    // product zero and leaves the right and up columns zero.
    const SVec3 r = Normalize(Cross({ up[0], up[1], up[2] }, f));
    const SVec3 u = Normalize(Cross(f, r));
    // The last row is minus the eye measured along each axis, so the eye itself maps to the
    // origin.
    m = { r.x, u.x, f.x, r.y, u.y, f.y, r.z, u.z, f.z, -Dot(r, eye), -Dot(u, eye), -Dot(f, eye) };
}

void CMatrix::AppendScale(float x, float y, float z)
{
    // Row 3 is included because the scale comes after the translation: an offset of 10 scaled by 2
    // becomes 20. PrependScale leaves it at 10.
    for (int row = 0; row < 4; ++row) {
        m[row * 3] *= x;
        m[row * 3 + 1] *= y;
        m[row * 3 + 2] *= z;
    }
}

void CMatrix::AppendTranslation(const float v[3])
{
    m[9] += v[0];
    m[10] += v[1];
    m[11] += v[2];
}

void CMatrix::AppendRotation3(const float r[9])
{
    for (int row = 0; row < 4; ++row) {
        float* e = &m[row * 3];
        // The old row is copied first, because each new entry needs all three old ones.
        const float x = e[0], y = e[1], z = e[2];
        e[0] = x * r[0] + y * r[3] + z * r[6];
        e[1] = x * r[1] + y * r[4] + z * r[7];
        e[2] = x * r[2] + y * r[5] + z * r[8];
    }
}

void CMatrix::AppendXRotation(float angle)
{
    CMatrix rotation;
    rotation.MakeXRotation(angle);
    // Only the first nine entries, the rotation rows, are read through this pointer.
    AppendRotation3(rotation.m.data());
}

void CMatrix::AppendYRotation(float angle)
{
    CMatrix rotation;
    rotation.MakeYRotation(angle);
    AppendRotation3(rotation.m.data());
}

void CMatrix::AppendZRotation(float angle)
{
    CMatrix rotation;
    rotation.MakeZRotation(angle);
    AppendRotation3(rotation.m.data());
}

void CMatrix::Multiply(const CMatrix& a, const CMatrix& b)
{
    const auto& x = a.m;
    const auto& y = b.m;
    for (int row = 0; row < 4; ++row) {
        const float r0 = x[row * 3], r1 = x[row * 3 + 1], r2 = x[row * 3 + 2];
        for (int col = 0; col < 3; ++col) {
            // The missing fourth column counts as 0, 0, 0, 1, so only row 3 picks up b's
            // translation.
            m[row * 3 + col] = r0 * y[col] + r1 * y[3 + col] + r2 * y[6 + col] + (row == 3 ? y[9 + col] : 0.0f);
        }
    }
}

void CMatrix::Inverse(const CMatrix& source)
{
    const auto& s = source.m;
    // This cofactor serves both the determinant and m[0]. The other entries are the remaining
    // cofactors, transposed and divided by the determinant.
    const float c = s[4] * s[8] - s[5] * s[7];
    const float det = c * s[0] - (s[3] * s[8] - s[6] * s[5]) * s[1] + (s[3] * s[7] - s[6] * s[4]) * s[2];
    const float k = 1.0f / det;
    m[0] = c * k;
    m[1] = -(s[1] * s[8] - s[7] * s[2]) * k;
    m[2] = (s[1] * s[5] - s[2] * s[4]) * k;
    m[3] = -(s[3] * s[8] - s[6] * s[5]) * k;
    m[4] = (s[0] * s[8] - s[2] * s[6]) * k;
    m[5] = -(s[0] * s[5] - s[2] * s[3]) * k;
    m[6] = (s[7] * s[3] - s[6] * s[4]) * k;
    m[7] = -(s[7] * s[0] - s[1] * s[6]) * k;
    m[8] = (s[4] * s[0] - s[1] * s[3]) * k;
    // Uses the inverse rows just written, so it must follow them. For a uniform scale of 2 with
    // translation (4, 0, 0), m[0] is 0.5 and m[9] becomes -2.
    m[9] = -(s[9] * m[0] + s[10] * m[3] + s[11] * m[6]);
    m[10] = -(s[9] * m[1] + s[10] * m[4] + s[11] * m[7]);
    m[11] = -(s[9] * m[2] + s[10] * m[5] + s[11] * m[8]);
}

bool CMatrix::IsIdentity() const
{
    for (std::size_t i = 0; i < m.size(); ++i) {
        if (std::fabs(m[i] - kIdentity[i]) > kIdentityTolerance) {
            return false;
        }
    }
    return true;
}

void CMatrix::ToRotationKey(SRotationKey& out) const
{
    out = SRotationKey {};
    // Written as a negation so that a NaN trace takes this branch too. Past it, the square root
    // below has a positive argument.
    if (!(m[0] + m[4] + m[8] > -1.0f)) {
        // Near a half turn the trace form divides by zero; the largest-diagonal form gives the
        // same rotation, conjugated to this key's convention.
        const SQuaternion q = QuaternionFromMatrix(*this);
        out.x = -q.x;
        out.y = -q.y;
        out.z = -q.z;
        out.w = q.w;
        return;
    }
    // For a quarter turn about z, w is 0.707, k is 2.828 and z is (-1 - 1) / 2.828 = -0.707, the
    // opposite sign to the quaternion that MakeAxisRotation uses.
    out.w = SqrtF(m[0] + 1.0f + m[4] + m[8]) * 0.5f;
    const float k = 4.0f * out.w;
    out.x = (m[7] - m[5]) / k;
    out.y = (m[2] - m[6]) / k;
    out.z = (m[3] - m[1]) / k;
}

void CMatrix::SetRotationFromQuaternion(float x, float y, float z, float w)
{
    // These formulas assume a quaternion of length 1; nothing here normalises it.
    m = { 1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y), 2 * (x * y - w * z),
        1 - 2 * (x * x + z * z), 2 * (y * z + w * x), 2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y),
        0, 0, 0 };
}

void CMatrix::SetRotationFromKey(const SRotationKey& key)
{
    SetRotationFromQuaternion(key.x, key.y, key.z, key.w);
}

std::array<float, 3> CMatrix::Apply(const float p[3]) const
{
    return { p[0] * m[0] + p[1] * m[3] + p[2] * m[6] + m[9], p[0] * m[1] + p[1] * m[4] + p[2] * m[7] + m[10],
        p[0] * m[2] + p[1] * m[5] + p[2] * m[8] + m[11] };
}

void CMatrix::MakeAxisRotation(const float axis[3], float angle, const float translation[3])
{
    // This call zeroes the translation, so it has to come before the row is filled in.
    MakeAxisRotation(axis, angle);
    m[9] = translation[0];
    m[10] = translation[1];
    m[11] = translation[2];
}

void CMatrix::MakeFromRows(const float r0[3], const float r1[3], const float r2[3], const float r3[3])
{
    m = { r0[0], r0[1], r0[2], r1[0], r1[1], r1[2], r2[0], r2[1], r2[2], r3[0], r3[1], r3[2] };
}

void CMatrix::MakeRotation(const SQuaternion& q)
{
    SetRotationFromQuaternion(q.x, q.y, q.z, q.w);
}

void CMatrix::PrependScale(float x, float y, float z)
{
    const float scale[3] = { x, y, z };
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            m[row * 3 + col] *= scale[row];
        }
    }
}

void CMatrix::PrependTranslation(const float v[3])
{
    for (int col = 0; col < 3; ++col) {
        // Reads only the rotation rows and writes only the translation, so no copy is needed.
        m[9 + col] += v[0] * m[col] + v[1] * m[3 + col] + v[2] * m[6 + col];
    }
}

void CMatrix::DivideColumnsByRowLengths()
{
    // All the lengths are taken before any division, because dividing a column changes every row.
    // A diagonal of 2, 3, 4 has those lengths and becomes the identity.
    float lengths[3];
    for (int row = 0; row < 3; ++row) {
        lengths[row] = SqrtF(m[row * 3] * m[row * 3] + m[row * 3 + 1] * m[row * 3 + 1] + m[row * 3 + 2] * m[row * 3 + 2]);
    }
    for (int col = 0; col < 3; ++col) {
        if (lengths[col] == 0) {
            continue;
        }
        for (int row = 0; row < 3; ++row) {
            m[row * 3 + col] /= lengths[col];
        }
    }
}

void CMatrix::InverseOrthogonal(const CMatrix& source)
{
    const auto& s = source.m;
    // Transposing replaces the determinant work of Inverse, but it does not undo a scale in the
    // rows.
    m = { s[0], s[3], s[6], s[1], s[4], s[7], s[2], s[5], s[8], 0, 0, 0 };
    for (int row = 0; row < 3; ++row) {
        // The dot product with a source row equals multiplying by a column of the transpose. For a
        // quarter turn about z with translation (5, 0, 0), the new translation is (0, 5, 0).
        m[9 + row] = -(s[9] * s[row * 3] + s[10] * s[row * 3 + 1] + s[11] * s[row * 3 + 2]);
    }
}
