#pragma once

#include "resource/bitmapres.h"
#include "ui/window/uiwindow.h"

#include <string>
#include <string_view>

// Shows a picture the control owns (the captcha picture of the captcha windows, which their
// owner decodes into it with CBitmapRes::LoadFromBuffer), keyed at its top left, with an
// optional tooltip 20 pixels above it. Owned by its parent; main thread only.
class UICaptchaImage : public UIWindow {
public:
    void OnDraw() override;
    void OnMouseHover(int x, int y) override;

    CBitmapRes& GetBitmap() { return m_bitmap; }
    void SetToolTip(std::string_view text) { m_toolTip = text; }
    const std::string& GetToolTip() const { return m_toolTip; }

private:
    CBitmapRes m_bitmap;
    std::string m_toolTip;
};
