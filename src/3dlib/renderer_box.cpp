/*
 * Turns a rectangle and one colour into a four-corner quad and adds it to the renderer's
 * primitives.
 */
#include "3dlib/renderer.h"
#include "3dlib/screenquad.h"

void CRenderer::DrawBox(int x, int y, int width, int height, std::uint32_t argb)
{
    // The top byte is alpha: 0x00FFFFFF gives 0, so an invisible box returns before borrowing a
    // quad.
    if ((argb >> 24) == 0) {
        return;
    }
    SQuadPrim* box = BorrowScreenQuad(*this, nullptr);
    const float left = float(x), top = float(y);
    // Right and bottom are exclusive edges: x 10 with width 5 spans 10 to 15.
    const float right = float(x + width), bottom = float(y + height);
    const float corners[4][2] = { { left, top }, { right, top }, { left, bottom }, { right, bottom } };
    for (int i = 0; i < 4; ++i) {
        SetQuadCorner(*box, i, corners[i][0], corners[i][1], 0.000001f, 0.999999f, argb, 0, 0);
    }
    AddPrimitive(box, kRenderScreen | kRenderBlend);
}
