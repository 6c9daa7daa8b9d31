#pragma once

#include "mode/game/contentwindows.h"
#include "nlib/mstimer.h"
#include "ui/window/uiframewnd.h"
#include "windows/character/captchapicture.h"

#include <cstdint>
#include <optional>
#include <string>

class UIBitmapButton;
class UICaptchaImage;
class UIEditCtrl;

// The macro detector (285): shows the captcha picture the server sends, counts down the time
// the player has to answer and sends the typed answer. It cannot be dragged and has no close
// button; the server's verdict deletes it. Made by the picture announcement through the window
// manager; owned by it; main thread only.
class UIMacroDetectorWnd : public UIFrameWnd, public ICaptchaPictureWindow, public IMacroDetectorWindow {
public:
    static constexpr int kWindowId = 285;
    static constexpr int kGetButtonId = 328;
    static constexpr std::uint16_t kPictureReceivedId = 0x0A5A;
    static constexpr std::uint16_t kAnswerId = 0x0A5C;
    static constexpr std::size_t kAnswerBytes = 16;
    static constexpr int kBarWidth = 220;
    static constexpr std::uint32_t kNoticeMs = 3000;

    void OnCreate(int width, int height) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int /*x*/, int /*y*/) override { }
    void OnMouseMove(int /*x*/, int /*y*/) override { }
    void OnLBtnUp(int /*x*/, int /*y*/) override { }
    // 0 from the answer edit acts as the get button; 6 with 328 answers. Every message then
    // goes to UIWindow::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    PictureKey GetPictureKey() const override { return m_picture.GetKey(); }
    void SetPictureKey(const PictureKey& key) override { m_picture.SetKey(key); }
    void ClearImage() override { m_picture.Clear(); }
    void BeginImage(std::uint16_t sizeBytes) override { m_picture.Begin(sizeBytes); }
    // Once the whole picture arrived the server is told so, whether it decodes or not.
    void AddImageData(std::span<const std::uint8_t> data) override;
    void SetAnswerState(std::uint8_t state, std::int32_t value) override { SetChallenge(state, value); }

    // A challenge: `attempts` left and `limitMs` to answer from now. A repeated challenge
    // shows the attempts left for a while; the bar keeps the first challenge's length.
    void SetChallenge(std::uint8_t attempts, std::int32_t limitMs);
    // Sends a typed answer that is not empty and not the one sent last.
    void Answer();

    // The time left of the current challenge; nothing once it ran out.
    std::optional<std::int64_t> GetTimeLeftMs() const;
    // The bar's width for the time left (0 when there is no full time to measure against).
    int GetBarWidth() const;
    // " m : ss" of the time left.
    std::string GetCountdownText() const;
    const std::string& GetNotice() const { return m_notice; }
    std::uint8_t GetAttempts() const { return m_attempts; }
    UICaptchaImage* GetImage() const { return m_image; }
    UIEditCtrl* GetAnswerEdit() const { return m_answer; }

private:
    // Children: the child list owns them.
    UICaptchaImage* m_image = nullptr;
    UIEditCtrl* m_answer = nullptr;
    UIBitmapButton* m_getButton = nullptr;
    CCaptchaPicture m_picture;
    std::uint8_t m_attempts = 0;
    std::uint32_t m_fullTimeMs = 0;
    SMsTimer m_challenge;
    bool m_challenged = false;
    std::string m_lastAnswer;
    std::string m_notice;
};
