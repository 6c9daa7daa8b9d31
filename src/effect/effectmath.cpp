/*
 * Steps a point over the ground by whole-degree heading: 45.9 turns as 45, height stays.
 */
#include "effect/effectmath.h"

#include "3dlib/trigtables.h"

#include <cmath>

void MoveAlongHeading(std::array<float, 3>& point, float headingDegrees, float speed)
{
    const int heading = WholeDegrees(headingDegrees);
    point[0] += GetCos(heading) * speed;
    point[2] += GetSin(heading) * speed;
}

