/*
 * Sets a matrix to a scale, then appends the view's pitch in radians.
 */
#include "effect/classes/facingquad.h"

#include "3dlib/matrix.h"
#include "effect/effectmath.h"

void MakeFacingQuadMatrix(CMatrix& matrix, float size)
{
    matrix.MakeScale(size, size, 1);
    matrix.AppendXRotation(EffectViewPitch() * kDegreesToRadians);
}
