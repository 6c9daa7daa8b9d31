#include "ui/uirpimagewnd.h"

namespace {
constexpr std::uint32_t kTextureColor = 0xFFFFFFFF;
} // namespace

UIRPImageWnd::UIRPImageWnd(std::string_view textureName, int repeatCount)
    : UIWindow(true)
    , m_textureName(textureName)
    , m_repeatCount(repeatCount)
{
}

void UIRPImageWnd::OnDraw()
{
    AddQuad(m_width, m_height, 0);
    for (int i = 0; i < m_repeatCount; ++i) {
        AddTexture(0, 0, m_textureName, kTextureColor, 0, 0);
    }
}
