/*
 * Builds a perspective projection matrix from a field of view and a depth range.
 */
#include "3dlib/projectionmatrix.h"

#include <cmath>

bool BuildProjectionMatrix(SMatrix44& out, float fieldOfView, float aspect, float nearPlane, float farPlane)
{
    // Keeps both divisors below away from zero.
    if (std::fabs(farPlane - nearPlane) < 0.01f || std::fabs(std::sin(fieldOfView / 2)) < 0.01f) {
        return false;
    }
    const float h = std::cos(fieldOfView / 2) / std::sin(fieldOfView / 2);
    const float w = aspect * h;
    const float q = farPlane / (farPlane - nearPlane);
    for (auto& row : out) {
        for (float& value : row) {
            value = 0;
        }
    }
    out[0][0] = w;
    out[1][1] = h;
    out[2][2] = q;
    out[2][3] = 1;
    // Near 10 and far 1010 give q = 1.01: depth 10 maps to 0 and depth 1010 to 1.
    out[3][2] = -q * nearPlane;
    return true;
}
