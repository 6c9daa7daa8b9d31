/*
 * Shows one page of input candidates and sizes its window to fit them. SendMsg hands the page to
 * SetCandidates, which stores it, measures the numbered lines and asks for a redraw; OnDraw lays
 * out the lines from the stored page. Both build them with LineText and use the same font size, so
 * measured and drawn widths agree.
 */
#include "ui/manager/uicandidatewnd.h"

#include "ui/uimetrics.h"
#include "ui/window/skinmgr.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kCandidateLineGap = 8;
constexpr int kLineHeight = 20;
constexpr std::uint32_t kTextColor = 0;
constexpr std::uint32_t kSelectedColor = 0x0000FF;

} // namespace

UICandidateWnd::UICandidateWnd(int languageType)
    : m_languageType(languageType)
{
}

std::string UICandidateWnd::LineText(int index) const
{
    return std::to_string(index + 1) + " " + m_page.texts[std::size_t(index)];
}

void UICandidateWnd::SetCandidates(const SCandidatePage& page)
{
    m_page = page;
    // The loops here and in OnDraw index the texts up to this count, so it must stay within 0 to
    // kPageSize.
    m_page.count = std::clamp(m_page.count, 0, SCandidatePage::kPageSize);
    int widest = 0;
    int sum = 0;
    for (int i = 0; i < m_page.count; ++i) {
        const int width = GetTextWidth(LineText(i), 0, 0, kFontSize) + kCandidateLineGap;
        widest = std::max(widest, width);
        sum += width;
    }
    // The column is as wide as its widest line and grows with the rows (3 rows give 3 * 20 + 14 =
    // 74); the row layout is as wide as all lines together and keeps its height.
    if (m_languageType == 2) {
        Resize(widest + 22, m_page.count * kLineHeight + 14);
    } else {
        Resize(sum + 22, GetHeight());
    }
    Invalidate();
}

std::intptr_t UICandidateWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message != kSetCandidatesMsg) {
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
    if (const auto* page = reinterpret_cast<const SCandidatePage*>(value1)) {
        SetCandidates(*page);
    }
    return 0;
}

void UICandidateWnd::OnDraw()
{
    DrawSysBox(0, 0, GetWidth(), GetHeight());
    switch (m_languageType) {
    case 0:
    case 3:
    case 4: {
        // Starting at 14 clears the left arrow. The last text ends 16 before the right edge, just
        // short of the right arrow's base at width - 14.
        int x = 14;
        for (int i = 0; i < m_page.count; ++i) {
            const std::string line = LineText(i);
            const bool selected = m_languageType != 0 && i == m_page.selection;
            TextOut(x, 12, line, 0, 0, kFontSize, selected ? kSelectedColor : kTextColor);
            x += GetTextWidth(line, 0, 0, kFontSize) + kCandidateLineGap;
        }
        const int width = GetWidth();
        DrawTriangle(8, 18, 14, 10, 14, 26, m_page.page <= 0 ? kArrowGrey : kArrowLit);
        DrawTriangle(width - 8, 18, width - 14, 10, width - 14, 26,
            m_page.page < m_page.lastPage ? kArrowLit : kArrowGrey);
        break;
    }
    case 2: {
        for (int i = 0; i < m_page.count; ++i) {
            const std::string line = LineText(i);
            const int y = 12 + i * kLineHeight;
            if (i == m_page.selection) {
                DrawBox(8, y - 2, GetTextWidth(line, 0, 0, kFontSize) + 4, 16, GetColorChipColor(6, 2));
            }
            TextOut(10, y, line, 0, 0, kFontSize, kTextColor);
        }
        char counter[32];
        // Pages count from 0: page 0 with lastPage 4 reads "1 / 5".
        std::snprintf(counter, sizeof counter, "%d / %d", m_page.page + 1, m_page.lastPage + 1);
        TextOut(110 - GetTextWidth(counter, 0, 0, kFontSize), 192, counter, 0, 0, kFontSize, kTextColor);
        break;
    }
    default:
        break;
    }
}
