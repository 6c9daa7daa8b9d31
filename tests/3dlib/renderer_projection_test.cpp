/*
 * Checks the renderer's screen mapping without drawing anything. Setting the screen size has to
 * come first, because the centre, the projection scale and the shared sprite and text scales all
 * follow from it. The second test then sends a world point through a look-at view to a pixel, and
 * a ray from that pixel back into the world, so that each direction checks the other.
 */
#include "3dlib/matrix.h"
#include "3dlib/raytest.h"
#include "3dlib/screenscales.h"
#include "rendererfixture.h"

#include <gtest/gtest.h>

#include <cmath>

using RendererProjection = HeadlessRenderer;

TEST_F(RendererProjection, ScreenSizeSetsCentreScalesAndTheSpriteScales)
{
    m_renderer->SetScreenSize(800, 600);
    EXPECT_EQ(m_renderer->CenterX(), 400);
    EXPECT_EQ(m_renderer->CenterY(), 300);
    // Aspect is height over width, 600 / 800, not the more usual inverse.
    EXPECT_FLOAT_EQ(m_renderer->Aspect(), 0.75f);
    EXPECT_NEAR(m_renderer->ProjectionX(), 2278.73, 0.01);
    EXPECT_FLOAT_EQ(m_renderer->GetScaleX(), 1.25f);
    EXPECT_FLOAT_EQ(m_renderer->GetScaleY(), 1.25f);
    EXPECT_FLOAT_EQ(m_renderer->GetScreenScale(7.0f), m_renderer->ProjectionX());
    EXPECT_NEAR(g_screenScales.textScale, 600 * 1.34 / 768, 1e-6);
    EXPECT_NEAR(g_screenScales.spriteScale[0], 0.16f / 1.25f, 1e-7);
    EXPECT_EQ(g_screenScales.spriteScale[1], g_screenScales.spriteScale[0]);
}

TEST_F(RendererProjection, ProjectionAndTheScreenRayInvertEachOther)
{
    m_renderer->SetScreenSize(800, 600);
    const float eye[3] = { 30, 120, -200 }, target[3] = { 5, 0, 10 }, up[3] = { 0, 1, 0 };
    CMatrix view;
    view.MakeLookAt(eye, target, up);

    // The target is on the axis: the centre, at its distance.
    float x = 0, y = 0, rhw = 0;
    m_renderer->ProjectPoint(target, view, x, y, rhw);
    EXPECT_NEAR(x, 400.0f, 1e-3f);
    EXPECT_NEAR(y, 300.0f, 1e-3f);
    // The last two arguments replace the screen size for this call: the axis lands on half of 200
    // x 100.
    m_renderer->ProjectPointAt(target, view, x, y, rhw, 200, 100);
    EXPECT_NEAR(x, 100.0f, 1e-3f);
    EXPECT_NEAR(y, 50.0f, 1e-3f);

    const float point[3] = { 20, 10, 30 };
    D3DTLVERTEX vertex {};
    m_renderer->ProjectVertex(point, view, vertex);
    m_renderer->ProjectPoint(point, view, x, y, rhw);
    EXPECT_EQ(vertex.x, x);
    EXPECT_EQ(vertex.rhw, rhw);
    // Depth runs from 0 at view distance 10 to 1 at 1500: at 1500 the formula gives 1490 * 1500 /
    // 1490 / 1500 = 1.
    EXPECT_NEAR(vertex.z, (1.0f / rhw - 10.0f) * 1500.0f / 1490.0f * rhw, 1e-6f);

    // The ray through that pixel passes through the point.
    // The ray takes the camera's axes as rows: the inverse of the view's rotation.
    CMatrix viewRotation = view, rotation;
    viewRotation.m[9] = viewRotation.m[10] = viewRotation.m[11] = 0;
    rotation.Inverse(viewRotation);
    SRay ray {};
    const int px = int(std::lround(x)), py = int(std::lround(y));
    m_renderer->ScreenToRay(px, py, eye, rotation, ray);
    const float distance = 1.0f / rhw;
    const float along[3] = { point[0] - eye[0], point[1] - eye[1], point[2] - eye[2] };
    const float t = along[0] * ray.direction[0] + along[1] * ray.direction[1] + along[2] * ray.direction[2];
    float back[3];
    for (int i = 0; i < 3; ++i) {
        back[i] = eye[i] + ray.direction[i] * t;
    }
    float bx = 0, by = 0, brhw = 0;
    m_renderer->ProjectPoint(back, view, bx, by, brhw);
    // Compared with the rounded pixel and not with x, since rounding can move the ray up to half a
    // pixel off the point.
    EXPECT_NEAR(bx, float(px), 1e-3f);
    EXPECT_NEAR(by, float(py), 1e-3f);
    EXPECT_GT(distance, 0.0f);
}
