/*
 * Draws the bitmap of the current look and one caption over it, through the base button's caption
 * passes. One look number, taken from the disabled flag or m_state, serves as bitmap index, style
 * key and colour row. Centring is worked out at each draw, so a changed caption stays centred.
 */
#include "ui/controls/uibmptextbutton.h"

#include "ui/controls/uicontrolsupport.h"
#include "ui/controls/uiimage.h"
#include "ui/uimetrics.h"

#include <algorithm>

void UIBmpTextButton::SetTextStyle(
    int stateKey, int fontSize, std::uint32_t color, int bold, std::uint8_t shadow, int x, int y)
{
    if (FindStyle(stateKey)) {
        return;
    }
    m_styles.push_back({ stateKey, x, y, fontSize, bold, color, shadow });
}

// The pointer leads into the vector, so it must not be kept across a SetTextStyle call that adds a
// style.
const UIBmpTextButton::STextStyle* UIBmpTextButton::FindStyle(int stateKey) const
{
    const auto found
        = std::find_if(m_styles.begin(), m_styles.end(), [&](const STextStyle& s) { return s.stateKey == stateKey; });
    return found != m_styles.end() ? &*found : nullptr;
}

void UIBmpTextButton::OnDraw()
{
    ClearDC(0xFFFF00FF);
    const int look = m_disabled ? kLookDisable : m_state;
    // Guards the array index below. Nothing is drawn for such a state, but the parent is still
    // invalidated if asked.
    if (look < kLookOut || look > kLookDisable) {
        InvalidateParentIfAsked();
        return;
    }
    DrawBitmap(0, 0, GetUIBitmap(m_names[std::size_t(look)]), true);
    if (!m_text.empty()) {
        if (const STextStyle* style = FindStyle(look)) {
            const bool bold = style->bold != 0;
            // Copies, since PlaceCentred writes the position and the style must keep kCentred for
            // the next draw.
            int x = style->x;
            int y = style->y;
            PlaceCentred(*this, m_text, style->fontSize, bold, x, y);
            DrawCaptionPasses(ELook(look), x, y, m_text, style->fontSize, bold, style->color, style->shadow == 1);
        } else {
            int x = 0;
            int y = 0;
            CenterText(m_text, kDefaultCaptionSize, false, x, y);
            DrawCaptionPasses(ELook(look), x, y, m_text, kDefaultCaptionSize, false, BasicTextColor(ELook(look)), true);
        }
    }
    InvalidateParentIfAsked();
}
