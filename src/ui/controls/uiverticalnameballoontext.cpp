/*
 * Lays out name lines as columns side by side and draws them below an optional emblem. Setting a
 * text or a card computes the column height and sizes the balloon for the columns alone; the
 * emblem methods then add room on top. An emblem's room therefore has to be made after the text is
 * set.
 */
#include "ui/controls/uiverticalnameballoontext.h"

#include "resource/bitmapres.h"
#include "ui/uimetrics.h"

#include <algorithm>

namespace {
constexpr int kMinColumnHeight = 32;
constexpr int kPadding = 8;
constexpr int kColumnGap = 2;
constexpr int kColumnMargins = 6;
constexpr int kEmblemBottom = 28;
} // namespace

int UIVerticalNameBalloonText::ColumnHeight(std::string_view line)
{
    // A text 20 high gives 28 and is raised to 32; one 40 high gives 48.
    return std::max(kMinColumnHeight, GetVerticalTextHeight(line, 0, 0, NameFontSize(), NameBold()) + kPadding);
}

void UIVerticalNameBalloonText::SetText(std::string_view text)
{
    if (!m_lines.empty() && m_lines.front() == text) {
        return;
    }
    m_lines.assign(1, std::string(text));
    m_columnHeight = ColumnHeight(text);
    Resize(m_fontSize + kPadding, m_columnHeight);
    Invalidate();
}

void UIVerticalNameBalloonText::SetNameCard(const SNameCardView& card, bool cut, int monsterKind)
{
    ComposeCard(card, cut, monsterKind);
    // Starting from the minimum gives a card without lines a usable height.
    m_columnHeight = kMinColumnHeight;
    for (const std::string& line : m_lines) {
        m_columnHeight = std::max(m_columnHeight, ColumnHeight(line));
    }
    // Three lines at font size 12 take (12 + 2) * 3 + 6 = 48 pixels in width.
    Resize((m_fontSize + kColumnGap) * int(m_lines.size()) + kColumnMargins, m_columnHeight);
    Invalidate();
}

void UIVerticalNameBalloonText::SetEmblem(std::string_view name, int framed)
{
    if (TakeEmblem(name, framed)) {
        MakeEmblemRoom();
    }
}

void UIVerticalNameBalloonText::SetEmblemColumn(std::string_view name)
{
    if (name.empty()) {
        return;
    }
    m_emblemName = name;
    MakeEmblemRoom();
}

void UIVerticalNameBalloonText::MakeEmblemRoom()
{
    // Built on the stored column height, not the current height, so repeated calls do not add the
    // room twice.
    Resize(std::max(m_width, kEmblemSize), m_columnHeight + kEmblemRoom);
}

void UIVerticalNameBalloonText::OnDraw()
{
    ClearDC(0xFFFF00FF);
    int y = 4;
    if (CBitmapRes* emblem = EmblemBitmap()) {
        DrawBitmap((m_width - kEmblemSize) / 2, 0, emblem, true);
        // The columns start below the emblem only when its bitmap is found; otherwise they start
        // at 4.
        y = kEmblemBottom;
    }
    int x = 4;
    for (const std::string& line : m_lines) {
        TextOutWithOutlineShiftedByHeight(x, y, line, 0, m_textColor, m_shadowColor, 0, NameFontSize(), NameBold());
        x += m_fontSize + kColumnGap;
    }
}
