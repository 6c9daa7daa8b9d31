#pragma once

#include "ui/controls/uibutton.h"

#include <cstdint>
#include <string>
#include <string_view>

class CActRes;
class CSprRes;
struct CSprImg;

// A button drawn from a sprite and action pair (and an optional palette): one frame of one
// action, clip 0 centred and the other clips placed relative to it, cut to the button. With
// the animate flag each draw advances the frame. Presses, double clicks, moves and hovers are
// also handed to the root window (the button sits one level deep, so in its parent's
// coordinates).
class UISpriteButton : public UIButton {
public:
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseHover(int x, int y) override;

    // Sprite name := the name without its last three characters + "spr", action name the
    // same with "act". A name shorter than three characters sets nothing.
    void SetSprName(std::string_view name);
    void SetActName(std::string_view name) { m_actName = name; }
    void SetPalName(std::string_view name) { m_palName = name; }
    // The full size of the image of clip 0 of that motion; 0 when it cannot be had.
    int GetImageWidth(int action, int frame);
    int GetImageHeight(int action, int frame);

    void SetAction(int action) { m_action = action; }
    void SetFrame(int frame) { m_frame = frame; }
    void SetAnimate(bool animate) { m_animate = animate ? 1 : 0; }
    bool IsAnimating() const { return m_animate != 0; }
    int GetAction() const { return m_action; }
    int GetFrame() const { return m_frame; }
    const std::string& GetSprName() const { return m_sprName; }
    const std::string& GetActName() const { return m_actName; }
    const std::string& GetPalName() const { return m_palName; }

protected:
    CActRes* Action() const;
    CSprRes* Sprite() const;
    // The palette that palette images draw with: the palette file's when one is named and
    // loads, else the sprite's own.
    const std::uint32_t* DrawPalette(const CSprRes& sprite) const;
    // Puts the image with its top-left corner at (left, top), the part outside the surface
    // cut off; kind 0 is a palette image drawn through the sprite texture cache.
    void DrawImage(const CSprImg& image, int kind, const std::uint32_t* palette, bool mirrored, int left, int top);
    // Hands a mouse operation to the root window, in its parent's coordinates.
    void ForwardToRoot(void (UIWindow::*operation)(int, int), int x, int y);

    int m_action = 0;
    int m_frame = 0;
    int m_animate = 0;
    std::string m_sprName;
    std::string m_actName;
    std::string m_palName;

private:
    const CSprImg* ClipZeroImage(int action, int frame);
    void Advance(const CActRes& action);
};
