/*
 * Measures the shown text, works out its aligned start and draws it there, syncing from the
 * language object first while focused. ClampToMaxLength shortens an overlong text and keeps the
 * language object's copy in step for the focus edit.
 */
#include "ui/text/uieditctrl_custom.h"

#include "appbase/language.h"
#include "ui/window/uitext.h"

#include <algorithm>

namespace {
constexpr int kMargin = 3;
} // namespace

void UIEditCtrl_Custom::DrawEditText()
{
    const int left = m_xOffset + kMargin;
    const int y = m_textY + m_yOffset;
    const bool bold = m_fontFlag != 0;
    const bool focused = IsFocusEdit() && g_Language;
    if (focused) {
        SyncFromInput();
    }
    const std::string shown = focused ? FocusedShownText() : ShownText();
    const int textWidth = GetTextWidth(shown, 0, 0, 12, bold);
    int start = left;
    if (m_alignment == kAlignRight) {
        // The left margin is mirrored on the right: width 100, x offset 2 and a text of 40 pixels
        // give 100 - 5 - 40 = 55, ending at 95.
        start = m_width - left - textWidth;
    } else if (m_alignment == kAlignCentre) {
        start = int(double(m_width) / 2.0 - double(textWidth) / 2.0);
    }
    if (focused) {
        DrawFocusedText(start, y, bold);
    } else {
        DrawShownText(start, y, shown, m_textColor, bold);
    }
    if (m_fixedStart && m_parent) {
        m_parent->Invalidate();
    }
}

void UIEditCtrl_Custom::ClampToMaxLength()
{
    const std::size_t limit = std::size_t(std::max(m_maxLength, 0));
    if (m_text.size() <= limit) {
        return;
    }
    std::size_t kept = 0;
    while (kept < m_text.size()) {
        const std::size_t next = g_Language ? g_Language->CharNext(m_text, kept) : UINextChar(m_text, kept);
        // Stops before a character that would cross the limit, and also when the position no
        // longer advances, which would loop forever.
        if (next > limit || next <= kept) {
            break;
        }
        kept = next;
    }
    m_text.resize(kept);
    // Only the focus edit's text lives in the language object; another control's would
    // overwrite the text being typed elsewhere.
    if (IsFocusEdit() && g_Language) {
        g_Language->ClearInput();
        g_Language->InsertText(m_text);
    }
    // Padded after the hand-over, so the language object gets the text without these blanks.
    m_text.append(limit - kept, ' ');
}
