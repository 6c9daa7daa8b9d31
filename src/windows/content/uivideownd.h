#pragma once

#include "ui/controls/uibutton.h"
#include "ui/window/uiwindow.h"
#include "world/videoplayer.h"

#include <memory>

class CTexture;

// The "SKIP>" button of the video window.
class UISkipButton : public UIButton {
public:
    void OnDraw() override;
};

// Window 304: one video file over the whole screen, at the window's width and centred between
// black bars, with a skip button; Escape asks whether to stop. Its caller drives it with
// messages: 150 opens a video on the disk (value 1 its path), 151 pauses and resumes, 159 sets
// the volume (value 1, 0-127) and silences the music unless value 2 asks to keep it. The
// window closes itself when the video ends and gives the music its volume back. Main thread.
class UIVideoWnd : public UIWindow {
public:
    static constexpr int kWindowId = 304;
    static constexpr int kSkipButtonId = 504;
    static constexpr int kStopQuestionMsg = 3142;

    UIVideoWnd();
    ~UIVideoWnd() override;

    bool IsFrameWnd() const override { return true; }
    void OnCreate(int width, int height) override;
    // The music gets its volume back as the window goes, also when the process ends without
    // freeing it.
    void OnDestroy() override;
    void OnProcess() override;
    void OnDraw() override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    CVideoPlayer& Player() { return m_player; }
    CTexture* Texture() const { return m_texture.get(); }
    int SavedMusicVolume() const { return m_savedMusicVolume; }

private:
    void Open(const char* path);
    // The Escape question; false when the window went away while the box was open or the answer
    // closed it. The caller keeps the window alive until it has returned.
    bool AskToStop();

    CVideoPlayer m_player;
    std::unique_ptr<CTexture> m_texture;
    int m_savedMusicVolume = -1;
};
