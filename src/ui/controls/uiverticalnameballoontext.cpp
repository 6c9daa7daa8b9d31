#include "ui/controls/uiverticalnameballoontext.h"

#include "resource/bitmapres.h"
#include "ui/uimetrics.h"

#include <algorithm>

namespace {
constexpr int kMinColumnHeight = 32;
constexpr int kPadding = 8;
constexpr int kEmblemBottom = 28;
} // namespace

void UIVerticalNameBalloonText::SetText(std::string_view text)
{
    if (!m_lines.empty() && m_lines.front() == text) {
        return;
    }
    m_lines.assign(1, std::string(text));
    m_columnHeight
        = std::max(kMinColumnHeight, GetVerticalTextHeight(text, 0, 0, NameFontSize(), NameBold()) + kPadding);
    Resize(m_fontSize + kPadding, m_columnHeight);
    Invalidate();
}

void UIVerticalNameBalloonText::SetEmblemColumn(std::string_view name)
{
    if (name.empty()) {
        return;
    }
    m_emblemName = name;
    Resize(std::max(m_width, kEmblemSize), m_columnHeight + kEmblemRoom);
}

void UIVerticalNameBalloonText::OnDraw()
{
    ClearDC(0xFFFF00FF);
    int y = 4;
    if (CBitmapRes* emblem = EmblemBitmap()) {
        DrawBitmap((m_width - kEmblemSize) / 2, 0, emblem, true);
        y = kEmblemBottom;
    }
    int x = 4;
    for (const std::string& line : m_lines) {
        TextOutWithOutlineShiftedByHeight(x, y, line, 0, m_textColor, m_shadowColor, 0, NameFontSize(), NameBold());
        x += m_fontSize + 2;
    }
}
