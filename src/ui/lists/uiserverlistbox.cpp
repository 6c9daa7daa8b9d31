/*
 * Shows at most one balloon for the hovered row. OnMouseHover finds the row, removes the previous
 * balloon and hands a new one to the window host, keeping just its serial. Looking it up by serial
 * avoids touching a balloon the host has already deleted.
 */
#include "ui/lists/uiserverlistbox.h"

#include "ui/controls/uicolortransballoontext.h"
#include "ui/uihost.h"

namespace {
constexpr int kTooltipWrapWidth = 50;
constexpr int kTooltipOffsetX = 80;
constexpr int kTooltipOffsetY = -6;
constexpr int kTooltipCreateSide = 8;
} // namespace

UIServerListBox::UIServerListBox() = default;

UIServerListBox::~UIServerListBox()
{
    RemoveTooltip();
}

UIWindow* UIServerListBox::GetShownTooltip() const
{
    return m_tooltipSerial != 0 ? GetUIHost().FindWindowBySerial(m_tooltipSerial) : nullptr;
}

void UIServerListBox::RemoveTooltip()
{
    if (UIWindow* shown = GetShownTooltip()) {
        GetUIHost().PostDelete(shown);
    }
    m_tooltipSerial = 0;
}

void UIServerListBox::OnMouseHover(int x, int y)
{
    if (m_tooltips.empty()) {
        return;
    }
    const int row = ItemFromPoint(x, y);
    if (row == -1 || std::size_t(row) >= m_tooltips.size() || m_tooltips[std::size_t(row)].empty()) {
        RemoveTooltip();
        return;
    }
    RemoveTooltip();
    auto* tooltip = new UIColorTransBalloonText;
    tooltip->Create(kTooltipCreateSide, kTooltipCreateSide);
    // Starts at the list's left edge rather than the mouse's x, so the balloon keeps its column
    // and follows the pointer's height alone.
    int screenX = 0;
    int screenY = y;
    GetGlobalCoor(screenX, screenY);
    tooltip->Move(screenX + kTooltipOffsetX, screenY + kTooltipOffsetY);
    if (!GetUIHost().AddWindow(tooltip)) {
        // Nobody took the balloon, so it is still ours.
        UIWindow::Destroy(tooltip);
        return;
    }
    tooltip->SetText(m_tooltips[std::size_t(row)], kTooltipWrapWidth);
    // Stored last, so a refused balloon leaves the serial at 0.
    m_tooltipSerial = tooltip->GetSerial();
}
