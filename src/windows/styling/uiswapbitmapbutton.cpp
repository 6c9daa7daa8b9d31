/*
 * Draws the swap button and chooses its bitmaps and caption colour anew at each draw, from the
 * time of the last whole-set swap kept in the client state.
 */
#include "windows/styling/uiswapbitmapbutton.h"

#include "platform/clock.h"
#include "state/clientstate.h"
#include "windows/windowsupport.h"

#include <array>
#include <optional>

namespace {

constexpr const char* kSwapButtonStem = "유저인터페이스\\swap_equipment\\btn_change2";
constexpr const char* kSwapButtonDisabled = "유저인터페이스\\swap_equipment\\btn_change2_disable.bmp";
constexpr int kSwapCaptionFontSize = 12;

} // namespace

bool UISwapBitmapButton::IsCoolingDown()
{
    const std::optional<std::uint32_t>& last = g_clientState.m_play.lastSwapAllMs;
    // Unsigned subtraction keeps the age right when the millisecond clock wraps. An age of 9999
    // still counts as cooling, 10000 does not.
    return last && plat::Ms32() - *last < kCoolDownMs;
}

void UISwapBitmapButton::OnDraw()
{
    UIBitmapButton::OnDraw();
    const bool cooling = IsCoolingDown();
    const std::array<std::string, 3> names = cooling
        ? std::array<std::string, 3> { kSwapButtonDisabled, kSwapButtonDisabled, kSwapButtonDisabled }
        : NormalOverPressNames(kSwapButtonStem);
    for (int which = kNormal; which <= kPressed; ++which) {
        SetBitmapName(names[std::size_t(which)], which);
    }
    m_captionColor = cooling ? kCoolingCaptionColor : kCaptionColor;
    // Written after the base has drawn, so the bitmap does not cover the caption.
    TextOutCentered(0, GetHeight() / 2 - 5, m_caption, GetWidth(), 0, kSwapCaptionFontSize,
        m_captionColor);
}
