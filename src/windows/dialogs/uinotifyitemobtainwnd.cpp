/*
 * Keeps a short notice strip on screen for a limited time after an item or money arrives. Message
 * 36 builds the text that sets the strip's width and restarts the timer, while the name painted
 * comes from the record that message 34 copied. The identified flag of message 76 has to arrive
 * before 36, since the item's full name is built from it at that moment.
 */
#include "windows/dialogs/uinotifyitemobtainwnd.h"

#include "gamedata/formatmsg.h"
#include "platform/clock.h"
#include "ui/manager/numbertext.h"
#include "ui/manager/windowmessages.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"

#include <algorithm>

namespace {

constexpr int kMoneyMsg = 327;
constexpr int kItemMsg = 153;
constexpr int kWidthStep = 28;
constexpr int kMinWidth = 34;
constexpr int kTextRoom = 54;

} // namespace

void UINotifyItemObtainWnd::Show(bool money, std::intptr_t amount, const char* itemId)
{
    m_money = money;
    if (money) {
        m_text = FormatMsg(kMoneyMsg, FormatNumberGrouped64(amount, true, false));
        m_iconItemId.clear();
    } else {
        m_iconItemId = itemId ? itemId : "";
        SItemInfo named;
        named.m_itemId = m_iconItemId;
        named.m_isIdentified = m_nextIdentified ? 1 : 0;
        m_text = FormatMsg(kItemMsg, named.GetFullName(), std::int64_t(amount));
    }
    const int textWidth = m_text.empty() ? 0 : GetTextWidth(m_text, 0, kFontIndex, kFontSize);
    // Rounds up to a whole multiple of 28: a text 100 wide needs 154, and (154 + 27) / 28 * 28
    // gives 168.
    const int width = std::max((textWidth + kTextRoom + kWidthStep - 1) / kWidthStep * kWidthStep, kMinWidth);
    if (width != m_width) {
        Resize(width, m_height);
    }
    Invalidate();
    m_shownMs = plat::Ms32();
    m_shown = true;
}

void UINotifyItemObtainWnd::OnProcess()
{
    // Each show moves the start time, so a second item within the five seconds extends the strip's
    // life.
    if (m_shown && plat::Ms32() - m_shownMs > kLifetimeMs) {
        m_shown = false;
        GetUIHost().DeleteWindow(kWindowId);
    }
}

void UINotifyItemObtainWnd::OnDraw()
{
    DrawSysBox(0, 0, 0, 0);
    if (!m_iconItemId.empty()) {
        DrawItemIconByName(13, 5, m_iconItemId, m_nextIdentified);
    }
    // Without an icon the name starts at 13, the icon's own place; otherwise it starts at 41.
    DrawItemNameWithCount(m_money ? 13 : 41, 10, m_width - 49, m_item, kBlack, kFontSize);
}

std::intptr_t UINotifyItemObtainWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kLayoutMsg:
        if (const auto* item = reinterpret_cast<const SItemInfo*>(value1)) {
            m_item = *item;
        }
        return 0;
    case kNoticeMsg:
        Show(value1 != 0, value2, reinterpret_cast<const char*>(value3));
        return 0;
    case kIdentifiedMsg:
        m_nextIdentified = value1 != 0;
        return 0;
    default: return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}
