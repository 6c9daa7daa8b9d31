/*
 * Shows one picture over a window by rebuilding its quads on each draw: OnDraw hands the window
 * itself to DrawRepeatedImage as the target, with the current size and the stored name and count.
 */
#include "ui/controls/uirpimagewnd.h"

namespace {
constexpr std::uint32_t kTextureColor = 0xFFFFFFFF;
} // namespace

UIRPImageWnd::UIRPImageWnd(std::string_view textureName, int repeatCount)
    : UIWindow(true)
    , m_textureName(textureName)
    , m_repeatCount(repeatCount)
{
}

void DrawRepeatedImage(UIRPData& target, int width, int height, std::string_view textureName, int repeatCount)
{
    target.AddQuad(width, height, 0);
    for (int i = 0; i < repeatCount; ++i) {
        target.AddTexture(0, 0, textureName, kTextureColor, 0, 0);
    }
}

void UIRPImageWnd::OnDraw()
{
    DrawRepeatedImage(*this, m_width, m_height, m_textureName, m_repeatCount);
}
