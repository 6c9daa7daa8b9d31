/*
 * Keeps a picture name and repeat count for OnDraw to paint; SetImage replaces both and
 * invalidates the window so they show.
 */
#include "windows/social/uirpimagewnd2.h"

#include "ui/controls/uirpimagewnd.h"

UIRPImageWnd2::UIRPImageWnd2()
    : UIFrameWnd(true)
{
}

void UIRPImageWnd2::OnDraw()
{
    if (m_imageSet) {
        DrawRepeatedImage(*this, m_width, m_height, m_imageName, m_repeatCount);
    }
}

void UIRPImageWnd2::SetImage(std::string_view imageName, int repeatCount)
{
    m_imageName = imageName;
    m_repeatCount = repeatCount;
    m_imageSet = true;
    Invalidate();
}
