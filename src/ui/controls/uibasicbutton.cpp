/*
 * Assembles a button of variable width from a left, a repeated middle and a right picture, chosen
 * by the button's current look, and centres the caption over them. SetText fixes the width and
 * caption that OnDraw later works from.
 */
#include "ui/controls/uibasicbutton.h"

#include "ui/controls/uiimage.h"
#include "ui/uimetrics.h"

namespace {

constexpr int kPieceWidth = 6;
constexpr int kButtonHeight = 20;

struct SPieces {
    const char* left;
    const char* middle;
    const char* right;
};

// The look number indexes this table directly, so the rows must keep the order of the look values.
constexpr SPieces kPieces[] = {
    { "유저인터페이스\\basic_interface\\btn_out_left.bmp", "유저인터페이스\\basic_interface\\btn_out_mid.bmp",
        "유저인터페이스\\basic_interface\\btn_out_right.bmp" },
    { "유저인터페이스\\basic_interface\\btn_over_left.bmp", "유저인터페이스\\basic_interface\\btn_over_mid.bmp",
        "유저인터페이스\\basic_interface\\btn_over_right.bmp" },
    { "유저인터페이스\\basic_interface\\btn_press_left.bmp", "유저인터페이스\\basic_interface\\btn_press_mid.bmp",
        "유저인터페이스\\basic_interface\\btn_press_right.bmp" },
    { "유저인터페이스\\basic_interface\\btn_disable_left.bmp",
        "유저인터페이스\\basic_interface\\btn_disable_mid.bmp",
        "유저인터페이스\\basic_interface\\btn_disable_right.bmp" },
};

} // namespace

UIBasicButton::UIBasicButton()
{
    m_height = kButtonHeight;
}

bool UIBasicButton::SetText(int width, const char* caption)
{
    if (!caption) {
        return false;
    }
    Resize(width, m_height);
    m_text = caption;
    // Width and caption are already stored at this point, so false for a too wide caption does not
    // mean that nothing changed; a null caption does leave the button as it was.
    if (GetTextWidth(m_text, 0, 0, kCaptionSize) > width) {
        return false;
    }
    Invalidate();
    return true;
}

void UIBasicButton::OnDraw()
{
    ClearDC(0xFFFF00FF);
    // Disabled overrides whatever state the mouse left. A look outside the table draws neither
    // pieces nor caption.
    const int look = m_disabled ? kLookDisable : m_state;
    if (look >= kLookOut && look <= kLookDisable) {
        const SPieces& pieces = kPieces[look];
        DrawBitmap(0, 0, GetUIBitmap(pieces.left), true);
        // One more middle than fits whole, to cover the remainder. At width 50 there are 38 / 6 +
        // 1 = 7.
        const int middles = (m_width - 2 * kPieceWidth) / kPieceWidth + 1;
        for (int i = 1; i <= middles; ++i) {
            // The last middle is set flush against the right piece and may overlap the one before:
            // at width 50 the sixth stands at 36 and the seventh at 38, ending at 44 where the
            // right piece begins.
            const int x = i == middles ? m_width - 2 * kPieceWidth : kPieceWidth * i;
            DrawBitmap(x, 0, GetUIBitmap(pieces.middle), true);
        }
        DrawBitmap(m_width - kPieceWidth, 0, GetUIBitmap(pieces.right), true);
        int x = 0;
        int y = 0;
        CenterText(m_text, kCaptionSize, false, x, y);
        const auto shown = ELook(look);
        DrawCaptionPasses(shown, x, y, m_text, kCaptionSize, false, BasicTextColor(shown), true);
    }
    InvalidateParentIfAsked();
}
