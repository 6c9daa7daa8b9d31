#pragma once

#include "actor/renderobject.h"

#include <cstdint>
#include <string>
#include <string_view>

class UIWindow;

// A world object that keeps a sign board's window centred over its point of the world: each
// drawing projects the point, each step moves the window there. The window belongs to the
// window manager, which may delete it first (a map set-up clears every window, and so can a
// full window reset); the object keeps the window's serial and skips a window that is gone.
// The window goes with the object: a world emptied without a window reset (a move within the
// same map) would otherwise leave it frozen on the screen. Owned by the world's object list;
// main thread only.
class C3DCooRendering final : public CRenderObject {
public:
    // The screen share the window is lifted by: 81 pixels on a 480-pixel-high screen.
    static constexpr int kLiftPixels = 81;
    static constexpr int kLiftScreenHeight = 480;
    // Picture boards are made this size; text boards take their background's.
    static constexpr int kPictureSize = 170;
    static constexpr int kTextWidth = 162;
    static constexpr int kTextHeight = 36;

    // Kind 1 (picture) or 3 (text); another kind gets no window.
    explicit C3DCooRendering(int kind);
    // Hands the board's window, while it exists, to the window manager's deferred deletion.
    ~C3DCooRendering() override;

    std::intptr_t SendMsg(CGameObject*, int, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        return 0;
    }
    // Moves the window (when it still exists) so that its centre lies on the screen point,
    // lifted by the screen share times the player's last drawing scale. Never ends.
    bool OnProcess() override;
    // Stores the screen point and scale of the world position; draws nothing itself.
    void Render(const CMatrix& viewMatrix) override;

    // Makes the kind's window and puts it first in the window manager's list (drawn below
    // every other window). Without a window manager the window is not kept.
    void CreateBoardWindow();
    // Picture boards load the bitmap and take its size; text boards draw it as their icon.
    void SetImageName(const std::string& path);
    // Text boards: the caption (cut with "..." to the caption's width) in the colour text's
    // colour.
    void SetTexts(std::string_view caption, std::string_view colorText);

    int Kind() const { return m_kind; }
    std::uint32_t WindowSerial() const { return m_windowSerial; }
    // The board's window while the window manager still has it, else null.
    UIWindow* BoardWindow() const;

private:
    int m_kind = 0;
    std::uint32_t m_windowSerial = 0;
};
