/*
 * Collects the pieces of a picture and puts it in the image control once it is complete. Each
 * piece goes through AddImageData, which tries to decode when Add reports true and shows the
 * window if that works.
 */
#include "windows/character/uicaptchapreviewwnd.h"

#include "ui/controls/uicaptchaimage.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"

bool ShowCaptchaPicture(const CCaptchaPicture& picture, UICaptchaImage& image)
{
    const std::optional<std::vector<std::uint8_t>> bitmap = picture.Inflate();
    // The inflated bytes are a whole bitmap file in memory, loaded straight into the control's own
    // bitmap.
    if (!bitmap || !image.GetBitmap().LoadFromBuffer("captcha.bmp", *bitmap, false)) {
        return false;
    }
    image.Invalidate();
    return true;
}

void UICaptchaPreviewWnd::OnCreate(int /*width*/, int /*height*/)
{
    m_image = new UICaptchaImage;
    m_image->Create(220, 90);
    m_image->Move(0, 0);
    AddChild(m_image);
    MakeCloseButton("", 0);
}

void UICaptchaPreviewWnd::OnDraw()
{
    ClearDC(0xFFFFFFFF);
}

void UICaptchaPreviewWnd::AddImageData(std::span<const std::uint8_t> data)
{
    if (m_picture.Add(data) && ShowCaptchaPicture(m_picture, *m_image)) {
        SetShow(1);
        Invalidate();
    }
}

std::intptr_t UICaptchaPreviewWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == kButtonMsg && value1 == kCloseButtonId) {
        GetUIHost().DeleteWindow(kWindowId);
        // Returns without touching any member, because the window may be destroyed by the call
        // above.
        return 0;
    }
    return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
}
