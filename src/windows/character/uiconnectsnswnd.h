#pragma once

#include "3dlib/surface.h"
#include "ui/window/uiframewnd.h"

#include <string>

// The base of the social-network posting windows: the screen rectangle the player captured and
// the file the capture was written to (empty: no picture). The posting, picture fitting and
// minimum size belong to each network's window; here they do nothing, and so does Resize.
// Owned by the window manager; main thread only.
class UIConnectSnsWnd : public UIFrameWnd {
public:
    static constexpr std::uint32_t kCaptureLineColor = 0x00FF00;
    static constexpr int kNoPictureWidth = 300;
    static constexpr int kNoPictureHeight = 226;

    void Resize(int /*width*/, int /*height*/) override { }
    virtual void Post() { }
    // The size a picture of width x height is drawn at.
    virtual void FitImageSize(int& /*width*/, int& /*height*/) const { }
    virtual void ClampMinSize(int& /*width*/, int& /*height*/) const { }

    void SetCaptureRect(const SRect& rect) { m_captureRect = rect; }
    // Writes the captured rectangle of the current frame as the next capture file and takes it
    // as the picture, sized to it; an empty rectangle only shows the window again. A failed
    // write is told in the chat and leaves no picture at 300 x 226.
    void TakeCapture();

    const SRect& GetCaptureRect() const { return m_captureRect; }
    const std::string& GetPictureName() const { return m_pictureName; }

protected:
    SRect m_captureRect;
    std::string m_pictureName;
};
