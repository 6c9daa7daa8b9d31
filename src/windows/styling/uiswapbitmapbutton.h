#pragma once

#include "ui/controls/uibitmapbutton.h"

#include <cstdint>
#include <string>

// The CHANGE button of the equipment swap panel: a bitmap button with a caption that shows the
// disabled bitmaps and a grey caption while the last whole-set swap is less than 10 s old. It
// is pressed all the same; the game mode refuses the request then.
class UISwapBitmapButton final : public UIBitmapButton {
public:
    static constexpr std::uint32_t kCoolDownMs = 10000;
    static constexpr std::uint32_t kCaptionColor = 0x172842;
    static constexpr std::uint32_t kCoolingCaptionColor = 0x969696;

    void OnDraw() override;
    // Whether the last swap request lies less than 10 s back (never before the first one).
    static bool IsCoolingDown();
    std::uint32_t CaptionColor() const { return m_captionColor; }

private:
    std::uint32_t m_captionColor = kCaptionColor;
};
