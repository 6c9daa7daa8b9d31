/*
 * Keeps a shown notice, held by the static text, and a persistent one to fall back to. A timed
 * notice replaces only the shown one, and OnProcess brings the persistent text and colour back
 * when the timer is due. m_shownByTimer remembers that a timed notice made the control visible, so
 * only then is it hidden again.
 */
#include "ui/controls/uirefining_notice.h"

#include "platform/clock.h"
#include "ui/controls/uiimage.h"

#include <list>

namespace {

constexpr std::uint32_t kBackground = 0xFFFF00FF;

} // namespace

void UIRefining_Notice::SetNotice(std::string_view text, std::uint32_t durationMs, bool warn)
{
    m_warn = warn;
    SetText(text, 0);
    if (durationMs == 0) {
        m_persistentText = text;
        m_persistentWarn = warn;
        return;
    }
    // Each timed notice starts a new timer, so the latest duration counts.
    m_expiry = SMsTimer {};
    m_expiry->Start(plat::Ms32(), durationMs);
    if (!IsShown()) {
        SetShow(1);
        m_shownByTimer = true;
    }
}

void UIRefining_Notice::ClearNotice()
{
    m_persistentText.clear();
    m_persistentWarn = false;
    m_warn = false;
    SetText({}, 0);
}

void UIRefining_Notice::OnProcess()
{
    if (!m_expiry || !m_expiry->IsDue(plat::Ms32())) {
        return;
    }
    m_expiry.reset();
    m_warn = m_persistentWarn;
    SetText(m_persistentText, 0);
    if (m_shownByTimer) {
        m_shownByTimer = false;
        SetShow(0);
    }
}

void UIRefining_Notice::OnDraw()
{
    ClearDC(kBackground);
    const std::string& text = GetShownText();
    if (text.empty()) {
        return;
    }
    DrawBitmap(0, 3, GetUIBitmap(kIconName), true);
    std::list<std::string> lines;
    BreakText(text, lines, GetWidth() - kTextX, 0, kFontSize, false);
    const int lineCount = static_cast<int>(lines.size());
    // Two lines in a height of 40 start at (40 - 22) / 2 = 9 and 20.
    int y = (GetHeight() - lineCount * kLineHeight) / 2;
    for (const std::string& line : lines) {
        TextOut(kTextX, y, line, 0, 0, kFontSize, m_warn ? kWarnColor : kPlainColor);
        y += kLineHeight;
    }
}
