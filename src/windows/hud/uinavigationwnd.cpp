/*
 * Paints the text labels that the global table holds for the current key.
 */
#include "windows/hud/uinavigationwnd.h"

std::vector<SNaviLabel> g_naviLabels;

namespace {

constexpr int kLabelFontSize = 12;

} // namespace

void UINavigationWnd::OnDraw()
{
    DrawKeyLabels(m_currentKey);
}

void UINavigationWnd::DrawKeyLabels(int key)
{
    for (const SNaviLabel& label : g_naviLabels) {
        if (label.key != key) {
            continue;
        }
        // The shadow goes first, one pixel right and down, so that the label drawn next covers it.
        TextOut(label.x + 1, label.y + 1, label.text, 0, 0, kLabelFontSize, kLabelShadowColor);
        TextOut(label.x, label.y, label.text, 0, 0, kLabelFontSize, kLabelColor);
    }
}
