#include "ui/controls/uitab.h"

#include "ui/controls/uiimage.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr const char* kTabFormats[] = {
    "유저인터페이스\\basic_interface\\tab_itm_%02d.bmp",
    "유저인터페이스\\basic_interface\\tab_cmd_%02d.bmp",
    "유저인터페이스\\basic_interface\\tab_que_%02d.bmp",
    "유저인터페이스\\basic_interface\\tab_item_%02d.bmp",
};
} // namespace

void UITab::OnDraw()
{
    if (m_tabSet < 0 || m_tabSet >= int(std::size(kTabFormats))) {
        return;
    }
    char name[128];
    std::snprintf(name, sizeof name, kTabFormats[m_tabSet], m_state + 1);
    DrawBitmap(0, 0, GetUIBitmap(name), true);
}

void UITab::OnLBtnDown(int x, int y)
{
    // The tabs stand one under the other; a strip wider than high is a row of tabs side by
    // side (the storage's categories), divided along its width. A strip shorter than its tab
    // count has no tab length to divide by: no selection.
    const bool row = m_width > m_height;
    const int tabLength = m_tabCount > 0 ? (row ? m_width : m_height) / m_tabCount : 0;
    if (!m_parent || tabLength <= 0) {
        return;
    }
    const int index = std::clamp((row ? x : y) / tabLength, 0, m_tabCount - 1);
    if (index == m_state) {
        return;
    }
    m_state = index;
    Invalidate();
    m_parent->SendMsg(this, 22, index, 0, 0, 0);
}

std::intptr_t UITab::SendMsg(UIWindow*, int message, std::intptr_t value1, std::intptr_t, std::intptr_t, std::intptr_t)
{
    if (message == 13) {
        m_state = int(value1);
        Invalidate();
    }
    return 0;
}
