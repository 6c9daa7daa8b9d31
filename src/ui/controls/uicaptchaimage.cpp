/*
 * Draws whatever the owned bitmap holds at that moment; nothing here invalidates when the picture
 * changes.
 */
#include "ui/controls/uicaptchaimage.h"

#include "ui/controls/uicontrolsupport.h"

namespace {
constexpr int kCaptchaToolTipY = -20;
} // namespace

void UICaptchaImage::OnDraw()
{
    DrawBitmap(0, 0, &m_bitmap, true);
}

void UICaptchaImage::OnMouseHover(int, int)
{
    ShowToolTipAt(*this, m_toolTip, 0, kCaptchaToolTipY);
}
