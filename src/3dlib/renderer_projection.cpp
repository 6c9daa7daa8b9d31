/*
 * Turns world points into screen positions and screen positions back into world rays.
 * SetScreenSize must run first, since it derives the projection factors and centre that the other
 * methods read, along with the shared text and sprite scales. The projecting methods go through
 * ToView and differ in the centre they add and the outputs they fill.
 */
#include "3dlib/matrix.h"
#include "3dlib/raytest.h"
#include "3dlib/renderer.h"
#include "3dlib/screenscales.h"
#include "3dlib/zbuffervalue.h"

#include <cmath>

SScreenScales g_screenScales;

namespace {

constexpr double kHalfFieldOfView = 0.13089966773986816; // 7.5 degrees
constexpr double kFarPlaneAngle = 1.4398963451385498; // 82.5 degrees

struct SViewPoint {
    float x, y, rhw;
};

// Multiplies the point as a row vector by three rotation rows and adds the translation in m[9] to
// m[11]. The third component is the depth w. It is not tested, so depth zero gives an infinite rhw
// and a point behind the eye a negative one.
SViewPoint ToView(const float p[3], const CMatrix& view)
{
    const auto& m = view.m;
    const float x = p[0] * m[0] + p[1] * m[3] + p[2] * m[6] + m[9];
    const float y = p[0] * m[1] + p[1] * m[4] + p[2] * m[7] + m[10];
    const float w = p[0] * m[2] + p[1] * m[5] + p[2] * m[8] + m[11];
    return { x, y, 1.0f / w };
}

} // namespace

void CRenderer::SetScreenSize(int width, int height)
{
    m_width = width;
    m_height = height;
    m_centerX = m_halfWidth = width / 2;
    m_centerY = m_halfHeight = height / 2;
    m_aspect = float(height) / float(width);
    const double tangent = std::tan(kHalfFieldOfView);
    m_projectionY = float(double(m_halfHeight) / tangent);
    // The aspect is height / width, so it cancels the width and both factors match: at 800 x 600,
    // 400 * 0.75 = 300, the half height.
    m_projectionX = float(double(m_halfWidth) / tangent * double(m_aspect));
    m_farSlopeY = float(std::tan(kFarPlaneAngle));
    m_farSlopeX = m_farSlopeY * m_aspect;
    m_scaleX = float(width / 640.0);
    m_scaleY = float(height / 480.0);
    g_screenScales.textScale = float(height * 1.34 / 768.0);
    // Reads baseSpriteScale now, so a later change to it takes effect at the next call. A height
    // of 960 gives half the base scale.
    const float spriteScale = g_screenScales.baseSpriteScale / m_scaleY;
    g_screenScales.spriteScale = { spriteScale, spriteScale };
}

void CRenderer::ProjectPoint(const float point[3], const CMatrix& view, float& x, float& y, float& rhw) const
{
    const SViewPoint p = ToView(point, view);
    rhw = p.rhw;
    x = p.x * p.rhw * m_projectionX + float(m_centerX);
    y = p.y * p.rhw * m_projectionY + float(m_centerY);
}

void CRenderer::ProjectPointAt(const float point[3], const CMatrix& view, float& x, float& y, float& rhw,
    float targetWidth, float targetHeight) const
{
    const SViewPoint p = ToView(point, view);
    rhw = p.rhw;
    // Only the centre follows the target; the scale stays that of the screen. A point on the view
    // axis lands at (128, 128) in a 256 x 256 target.
    x = p.x * p.rhw * m_projectionX + targetWidth * 0.5f;
    y = p.y * p.rhw * m_projectionY + targetHeight * 0.5f;
}

void CRenderer::ProjectVertex(const float point[3], const CMatrix& view, D3DTLVERTEX& out) const
{
    const SViewPoint p = ToView(point, view);
    out.rhw = p.rhw;
    out.x = p.x * p.rhw * m_projectionX + float(m_halfWidth);
    out.y = p.y * p.rhw * m_projectionY + float(m_halfHeight);
    out.z = GetZBufferValue(p.rhw);
}

float CRenderer::GetScreenScale(float value) const
{
    // The width in pixels that a length of `value` covers at depth 7.
    return m_projectionX * value / 7.0f;
}

void CRenderer::ScreenToRay(int x, int y, const float eye[3], const CMatrix& rotation, SRay& out) const
{
    const float a = float(x - m_halfWidth) / m_projectionX;
    const float b = float(y - m_halfHeight) / m_projectionY;
    const auto& m = rotation.m;
    float d[3];
    for (int i = 0; i < 3; ++i) {
        // Takes the view direction (a, b, 1) to world space using the matrix rows as the camera
        // axes. The caller must therefore pass the view-to-world rotation, the transpose of the
        // one ToView uses.
        d[i] = a * m[i] + b * m[3 + i] + m[6 + i];
    }
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (int i = 0; i < 3; ++i) {
        out.origin[i] = eye[i];
        out.direction[i] = length > 0.0f ? d[i] / length : 0.0f;
    }
}
