#pragma once

#include "appmode/balloontext.h"
#include "ui/controls/uitransballoontext.h"

#include <memory>

// The mode's tooltip balloon as a real window: a transparent balloon text that the mode
// drives through IBalloonText. The window manager makes it (MakeModeBalloonText) when the
// mode asks for a balloon, owns it as a top-level window and deletes it when the mode hands
// it back.
class UIModeBalloonText final : public UITransBalloonText, public IBalloonText {
public:
    UIModeBalloonText() = default;
    // The current mode forgets its balloon when the window manager removes it with the other
    // windows, so the mode never keeps a freed balloon.
    ~UIModeBalloonText() override;

    void SetColorCodes(bool on) override { UITransBalloonText::SetColorCodes(on); }
    void SetText(std::string_view text, int wrapWidth) override { UITransBalloonText::SetText(text, wrapWidth); }
    void SetTextColor(std::uint32_t bgr) override { UITransBalloonText::SetTextColor(bgr); }
    void SetBackgroundColor(std::uint32_t argb) override { SetBackdropColor(argb); }
    int Width() const override { return GetWidth(); }
    int Height() const override { return GetHeight(); }
    void Move(int x, int y) override { UITransBalloonText::Move(x, y); }
};

// A new balloon of 8 x 8, created (so its backdrop is set up) and not yet added anywhere.
std::unique_ptr<UIModeBalloonText> MakeModeBalloonText();
