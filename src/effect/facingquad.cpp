/*
 * Reads the camera's angles and builds a quad's transform from them; the scale precedes the tilt,
 * since unequal scaling of a turned quad would distort it.
 */
#include "effect/facingquad.h"

#include "3dlib/matrix.h"
#include "effect/effectmath.h"
#include "effect/particle.h"
#include "world/view.h"

float EffectViewPitch()
{
    const CView* view = EffectView();
    return view ? view->Pitch() : 0.0f;
}

float EffectViewYaw()
{
    const CView* view = EffectView();
    return view ? view->Yaw() : 0.0f;
}

void MakeFacingQuadMatrix(CMatrix& matrix, float size)
{
    matrix.MakeScale(size, size, 1);
    matrix.AppendXRotation(EffectViewPitch() * kDegreesToRadians);
}
