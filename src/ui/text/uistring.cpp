/*
 * Turns one word or tag block into a small window that knows its own size, look and click action.
 * Set parses the text before measuring it, since the size depends on the parsed text and icon.
 * Drawing, clicks and the cursor then depend on whether the icon and link strings are empty.
 */
#include "ui/text/uistring.h"

#include "gamedata/iteminfo.h"
#include "resource/bitmapres.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "ui/controls/uicontrolsupport.h"
#include "ui/manager/windowids.h"
#include "ui/text/richtextmarkup.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"

namespace {

constexpr int kMonsterInfoWnd = 201;
constexpr int kShowMonsterMsg = 62;
constexpr int kMonsterOffsetX = 100;
constexpr int kMonsterOffsetY = -60;

} // namespace

std::uint32_t UIString::GetTextColor() const
{
    // Red 255, green 128 and blue 0 give 0x000080FF; the masks keep an out-of-range part from
    // spilling into its neighbour.
    return std::uint32_t(m_red & 0xFF) | std::uint32_t(m_green & 0xFF) << 8 | std::uint32_t(m_blue & 0xFF) << 16;
}

void UIString::Set(int width, int height, std::string_view text)
{
    UIWindow::Create(width, height);
    // A line break skips the parser and keeps its text as it is, because IsLineBreak compares
    // against exactly that.
    if (text == "\n") {
        Resize(kLineBreakSize, kLineBreakSize);
        m_displayText = text;
        return;
    }
    ParseTag(text);
    const int textWidth = GetTextWidth(m_displayText, 0, kFontIndex, kFontSize);
    if (!m_image.empty()) {
        Resize(textWidth + kIconSize, kIconSize);
    } else {
        Resize(textWidth, GetTextHeight(m_displayText, 0, kFontIndex, kFontSize));
    }
}

void UIString::ParseTag(std::string_view text)
{
    SRichTextTag tag = ParseRichTextTag(text);
    m_displayText = std::move(tag.displayText);
    m_image = std::move(tag.image);
    m_linkText = std::move(tag.link);
    SetColor(tag.red, tag.green, tag.blue);
}

void UIString::OnDraw()
{
    if (m_displayText.empty()) {
        return;
    }
    std::uint32_t color = GetTextColor();
    if (m_image.empty()) {
        TextOutColored(0, 0, m_displayText, 0, color, kFontIndex, kFontSize, false);
        return;
    }
    CBitmapRes* icon = InstanceCResMgr().GetAs<CBitmapRes>(g_clientState.GetItemIconPath(m_image, true));
    // Without its bitmap an icon piece draws nothing, not even its text.
    if (!icon) {
        return;
    }
    DrawBitmap(0, 0, icon, true);
    color = ColorAfterCodes(m_displayText, color);
    TextOutColored(kIconSize, kIconTextY, m_displayText, 0, color, kFontIndex, kFontSize, false);
}

void UIString::OnLBtnUp(int, int)
{
    // The link is tested first, so a piece with both a link and an icon opens the monster window
    // only.
    if (!m_linkText.empty()) {
        UIWindow* monster = GetUIHost().MakeWindow(kMonsterInfoWnd);
        if (!monster) {
            return;
        }
        monster->SendMsg(nullptr, kShowMonsterMsg, reinterpret_cast<std::intptr_t>(m_linkText.c_str()), 1, 0, 0);
        // The monster window stands beside the piece as the quest window shows it; without a
        // quest window there is no place to take, and it stays where it was made.
        if (UIWindow* quest = GetUIHost().GetWindow(kQuestWnd)) {
            const int parentX = m_parent ? m_parent->GetX() : 0;
            const int parentY = m_parent ? m_parent->GetY() : 0;
            // Positions add up through the parents: quest window at (200, 150), parent at (10, 40)
            // and piece at (30, 80) give (340, 210).
            monster->Move(
                quest->GetX() + parentX + m_x + kMonsterOffsetX, quest->GetY() + parentY + m_y + kMonsterOffsetY);
        }
        return;
    }
    if (!m_image.empty()) {
        // A temporary item carrying only the id, which exists just for the duration of the call.
        SItemInfo item;
        item.m_itemId = m_image;
        ShowLinkedItem(reinterpret_cast<std::intptr_t>(&item), false);
    }
}

void UIString::OnSetCursor(int, int)
{
    if (!m_linkText.empty() || !m_image.empty()) {
        GetUIHost().SetCursorAction(kActionCursor);
    }
}
