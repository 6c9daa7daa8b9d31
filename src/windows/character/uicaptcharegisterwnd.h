#pragma once

#include "mode/game/contentwindows.h"
#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIBitmapButton;
class UIComboBoxDefWnd;
class UIEditCtrl;
class UIStaticBitmap;
class UIStaticText;

// The captcha registration window (284): the player picks a 220 x 90 bitmap from the
// "captcha" folder of the working folder, types its answer and registers it; the bitmap file is
// kept compressed for the upload that follows the server's answer. Made when the server asks
// for it; owned by the window manager; main thread only.
class UICaptchaRegisterWnd : public UIFrameWnd, public ICaptchaRegisterWindow {
public:
    static constexpr int kWindowId = 284;
    static constexpr int kOkButtonId = 328;
    static constexpr std::uint16_t kRegisterId = 0x0A52;
    static constexpr std::size_t kAnswerBytes = 16;
    static constexpr std::uint32_t kErrorColor = 0x0000FF;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 39 from the file box takes the chosen file; 6 with 184 closes, with 328 registers. Every
    // message then goes to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The OK button's disabled state (0 enables it once the upload finished).
    void SetOkDisabled(int disabled);
    void SetUploadState(int state) override { SetOkDisabled(state); }
    std::span<const std::uint8_t> GetPictureBytes() const override { return m_picture; }

    // Makes the name the chosen file, then reads, checks (220 x 90) and compresses the file of
    // that name in the captcha folder; a file that cannot be read or decoded keeps the earlier
    // picture silently, a wrong size or a compression failure is told in the chat and keeps it.
    void TakeFile(const std::string& fileName);
    // The answer is checked, the player confirms it, then the request is sent and OK waits
    // for the upload.
    void Register();

    UIComboBoxDefWnd* GetFileBox() const { return m_fileBox; }
    UIEditCtrl* GetAnswer() const { return m_answer; }
    UIBitmapButton* GetOkButton() const { return m_okButton; }
    const std::string& GetFileName() const { return m_fileName; }

private:
    // Children: the child list owns them.
    UIStaticText* m_folderText = nullptr;
    UIComboBoxDefWnd* m_fileBox = nullptr;
    UIStaticBitmap* m_preview = nullptr;
    UIEditCtrl* m_answer = nullptr;
    UIBitmapButton* m_okButton = nullptr;
    // The captcha folder as the folder text shows it; the chosen file's path starts with it.
    std::string m_folder;
    std::string m_fileName;
    std::vector<std::uint8_t> m_picture;
};
