#pragma once

// A 4 x 4 matrix, rows then columns.
using SMatrix44 = float[4][4];

// The left-handed perspective matrix for a vertical field of view (radians), an aspect
// (width scale), and the near and far planes: diagonal (aspect * cot(fov/2), cot(fov/2),
// Q, 0) with Q = far / (far - near), row 3 column 4 = 1, row 4 column 3 = -Q * near. False
// (matrix untouched) when the depth range or the sine of half the field of view is below
// 0.01 in size.
bool BuildProjectionMatrix(SMatrix44& out, float fieldOfView, float aspect, float nearPlane, float farPlane);
