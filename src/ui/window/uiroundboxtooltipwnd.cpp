/*
 * Shows a small rounded tooltip near the mouse, with one text line for each move flag set on an
 * item. A show message carries the item id; ShowItem collects the lines, sizes the viewer and then
 * the window around it, moves the window and sends the text to the viewer. OnCreate has to run
 * first, since it makes that viewer. An item without flagged lines hides the window instead.
 */
#include "ui/window/uiroundboxtooltipwnd.h"

#include "appbase/mouse.h"
#include "gamedata/itemtexttables.h"
#include "gamedata/msgstringtable.h"
#include "ui/manager/windowmessages.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "ui/window/uicoloringtextviewer.h"

#include <array>
#include <cmath>

namespace {

constexpr std::uint32_t kOuterColor = 0xEFB8B8;
constexpr std::uint32_t kInnerColor = 0xEFE7E7;
constexpr std::uint32_t kViewerColor = 0x803B1A;

// The move flags that give a line, in line order, with their messages.
struct SMoveLine {
    std::uint8_t SItemMoveInfo::*flag;
    int msgId;
};
// The array order is the order of the lines on screen.
constexpr std::array<SMoveLine, 7> kMoveLines { {
    { &SItemMoveInfo::m_drop, 2788 },
    { &SItemMoveInfo::m_storage, 2789 },
    { &SItemMoveInfo::m_cart, 2790 },
    { &SItemMoveInfo::m_mail, 2791 },
    { &SItemMoveInfo::m_trade, 2792 },
    { &SItemMoveInfo::m_guildStorage, 2794 },
    { &SItemMoveInfo::m_sellToNpc, 2795 },
} };

} // namespace

void UIRoundBoxTooltipWnd::OnCreate(int width, int height)
{
    // A repeated call keeps the existing viewer instead of adding a second child.
    if (m_viewer) {
        return;
    }
    m_viewer = new UIColoringTextViewer;
    m_viewer->Create(4, 4, width - 6, height - 6, 0);
    m_viewer->SetBackgroundColor(kColorKey);
    m_viewer->Invalidate();
    m_viewer->SetTextColor(kViewerColor);
    AddChild(m_viewer);
}

void UIRoundBoxTooltipWnd::OnDraw()
{
    DrawRoundBox(0, 0, m_width, m_height, kOuterColor);
    // Inset by one pixel on each side, so the outer colour remains as a thin border.
    DrawRoundBox(1, 1, m_width - 2, m_height - 2, kInnerColor);
}

std::string UIRoundBoxTooltipWnd::BuildMoveText(int itemId, int& lineCount, std::string& longest)
{
    const SItemMoveInfo info = GetItemMoveInfo(itemId);
    std::string text;
    lineCount = 0;
    longest.clear();
    for (const SMoveLine& line : kMoveLines) {
        // The member pointer reads this row's flag from the item's record; zero means no line.
        if (info.*line.flag == 0) {
            continue;
        }
        const char* message = GetMsgString(line.msgId);
        // A string_view must not be built from a null pointer, so a missing message becomes empty
        // text.
        const std::string_view shown = message ? message : "";
        if (!text.empty()) {
            text += '\n';
        }
        text += shown;
        ++lineCount;
        // Longest means most bytes, not most pixels; ShowItem measures only this line for the
        // width.
        if (lineCount == 1 || shown.size() > longest.size()) {
            longest = shown;
        }
    }
    return text;
}

bool UIRoundBoxTooltipWnd::ShowItem(int itemId)
{
    // Old text is cleared first, even if the new item turns out to have no lines.
    if (m_viewer) {
        m_viewer->ResetContent();
    }
    int lines = 0;
    std::string longest;
    const std::string text = BuildMoveText(itemId, lines, longest);
    if (text.empty()) {
        GetUIHost().ShowWindow(kWindowId, 0);
        return false;
    }
    if (!m_viewer) {
        return true;
    }
    const int width = GetTextWidth(longest, 0, 0, 12);
    const int height = GetTextHeight(text, 0, 0, 12);
    m_viewer->SetLineLimit(lines);
    // Three lines of height 12 give 36 + 10 + 9.6 + 1 = 56.6, cut to 56; the window then becomes
    // 58 high. At least one line exists here, so the gap term is never negative.
    const float viewerHeight = float(height) * float(lines) + 10.0f + float(lines - 1) * 4.8f + 1.0f;
    m_viewer->Resize(width + 15, int(std::trunc(viewerHeight)));
    Resize(m_viewer->GetWidth() + 2, m_viewer->GetHeight() + 2);
    Move(g_mouse.GetX() + 26, g_mouse.GetY());
    // The pointer refers to the local string, which is destroyed when ShowItem returns.
    m_viewer->SendMsg(this, kAddTextMsg, reinterpret_cast<std::intptr_t>(text.c_str()), 0, 0, 0);
    return true;
}

std::intptr_t UIRoundBoxTooltipWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    UIHost& host = GetUIHost();
    switch (message) {
    case kShowItemMsg:
        // An item without lines returns at once, so the window just hidden is not brought to the
        // front. An id of 0 skips the content change and only redraws and raises the window.
        if (value1 != 0 && !ShowItem(int(value1))) {
            return 0;
        }
        break;
    case kButtonMsg:
        // Deleted at the manager's next flush: a window on its way out is not brought back to
        // the front.
        if (value1 == kCloseButtonId && host.DeleteWindow(kWindowId)) {
            return 0;
        }
        break;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
    Invalidate();
    host.BringToFront(this);
    return 0;
}
