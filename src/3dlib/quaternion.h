#pragma once

class CMatrix;

// A rotation as a unit quaternion, stored w, x, y, z. The conversions to and from CMatrix
// build the same rotation as CMatrix::SetRotationFromKey does from (x, y, z, w).
struct SQuaternion {
    float w = 1, x = 0, y = 0, z = 0;
};

// From angles in radians about x, y and z, through their half angles: qz · qy · qx.
SQuaternion QuaternionFromEuler(float x, float y, float z);
float QuaternionDot(const SQuaternion& a, const SQuaternion& b);
// The Hamilton product a · b.
SQuaternion QuaternionProduct(const SQuaternion& a, const SQuaternion& b);
// From a unit axis and an angle in radians, and back: the angle in 0..2 pi; a rotation by 0
// gives the x axis.
SQuaternion QuaternionFromAxisAngle(const float axis[3], float angle);
void QuaternionToAxisAngle(const SQuaternion& q, float axis[3], float& angle);
// The rotation part of a matrix, by the largest of the trace and the diagonal entries, so it
// stays exact for half turns; w is never negative.
SQuaternion QuaternionFromMatrix(const CMatrix& matrix);
// Spherical interpolation from a (t = 0) to b (t = 1) along the shorter arc (b negated when
// the two point apart); linear where the two are within 0.00001 of each other.
SQuaternion QuaternionSlerp(const SQuaternion& a, const SQuaternion& b, float t);
