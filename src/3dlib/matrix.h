#pragma once

#include <array>
#include <cstdint>

struct SQuaternion;

// The record of a rotation keyframe: a leading word the keyframe code uses, then the rotation
// as a quaternion (x, y, z, w).
struct SRotationKey {
    std::int32_t frame = 0;
    float x = 0, y = 0, z = 0, w = 1;
};

// A 4x3 affine transform: rows (m[0..2]), (m[3..5]), (m[6..8]) are rotation and scale, row
// (m[9..11]) the translation. Points are row vectors multiplied from the left, so A · B applies
// A first: x' = x m0 + y m3 + z m6 + m9 (and likewise for y' and z'). Single precision, a
// plain value; every Make operation starts from the identity.
class CMatrix {
public:
    std::array<float, 12> m { 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0 };

    void MakeIdentity();
    void MakeScale(float x, float y, float z);
    void MakeTranslation(float x, float y, float z);
    // Rotations about the axes, angles in radians.
    void MakeXRotation(float angle);
    void MakeYRotation(float angle);
    void MakeZRotation(float angle);
    // Rotation about a unit axis, translation 0.
    void MakeAxisRotation(const float axis[3], float angle);
    // The view transform of an eye looking at `target` with `up` roughly up: columns 0, 1, 2 of
    // the rotation are the right, up and forward axes.
    void MakeLookAt(const float eye[3], const float target[3], const float up[3]);
    // Rotation about a unit axis followed by a translation.
    void MakeAxisRotation(const float axis[3], float angle, const float translation[3]);
    // The rows given: three rotation rows and the translation, or three axes and an origin.
    void MakeFromRows(const float r0[3], const float r1[3], const float r2[3], const float r3[3]);
    // The rotation of a quaternion, translation 0.
    void MakeRotation(const SQuaternion& q);

    // M = M · S: column i of every row times the scale's component i.
    void AppendScale(float x, float y, float z);
    // M = M · T: only the translation row moves.
    void AppendTranslation(const float v[3]);
    // M = M · R for the rotation the matching Make operation builds; the translation row turns
    // too.
    void AppendXRotation(float angle);
    void AppendYRotation(float angle);
    void AppendZRotation(float angle);
    // M = S · M: rotation row i times the scale's component i.
    void PrependScale(float x, float y, float z);
    // M = T · M: the translation row gains v turned by the rotation rows.
    void PrependTranslation(const float v[3]);
    // Divides column i of the rotation rows by the length of rotation row i (a zero row
    // leaves its column alone).
    void DivideColumnsByRowLengths();

    // this = a · b. `this` must be neither a nor b: the inputs are read after the first
    // outputs are written.
    void Multiply(const CMatrix& a, const CMatrix& b);
    // this = the inverse of `source` (which must not be this). A singular matrix is not
    // detected: the result holds infinities.
    void Inverse(const CMatrix& source);
    // The inverse of a matrix whose rotation rows are orthonormal: the transposed rotation
    // and the translation turned back. `source` must not be this.
    void InverseOrthogonal(const CMatrix& source);
    // True when every entry is within 0.00001 of the identity's.
    bool IsIdentity() const;

    // The rotation as a key (frame word 0). The two conversions below are each other's
    // transpose, as the keyframe data was written: a matrix made from the key of M is M's
    // inverse rotation. Meant for proper rotations; a trace of -1 or less (a half turn) takes
    // the largest diagonal entry instead of the trace, so the key stays finite.
    void ToRotationKey(SRotationKey& out) const;
    // This := the key's rotation with translation 0.
    void SetRotationFromKey(const SRotationKey& key);

    // Transforms a point.
    std::array<float, 3> Apply(const float p[3]) const;
    // Column 2 of the rotation rows (m2, m5, m8).
    std::array<float, 3> ThirdColumn() const { return { m[2], m[5], m[8] }; }

private:
    void SetRotationFromQuaternion(float x, float y, float z, float w);
    void AppendRotation3(const float r[9]);
};
