#pragma once

#include "mode/game/contentwindows.h"
#include "ui/window/uiframewnd.h"
#include "windows/character/captchapicture.h"

class UICaptchaImage;

// The captcha preview (288): a 220 x 90 captcha picture that the server sends in pieces; the
// window shows itself once the whole picture arrived and decoded. Made by the preview
// handler through the window manager; owned by it; main thread only.
class UICaptchaPreviewWnd : public UIFrameWnd, public ICaptchaPictureWindow {
public:
    static constexpr int kWindowId = 288;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 6 with 184 closes; every message then goes to UIWindow::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    PictureKey GetPictureKey() const override { return m_picture.GetKey(); }
    void SetPictureKey(const PictureKey& key) override { m_picture.SetKey(key); }
    void ClearImage() override { m_picture.Clear(); }
    void BeginImage(std::uint16_t sizeBytes) override { m_picture.Begin(sizeBytes); }
    void AddImageData(std::span<const std::uint8_t> data) override;

    UICaptchaImage* GetImage() const { return m_image; }
    const CCaptchaPicture& GetPicture() const { return m_picture; }

private:
    UICaptchaImage* m_image = nullptr; // a child: the child list owns it
    CCaptchaPicture m_picture;
};

// Decodes a complete picture into the image control; false when it does not inflate or
// decode, and the control keeps what it showed.
bool ShowCaptchaPicture(const CCaptchaPicture& picture, UICaptchaImage& image);
