/*
 * Draws item icons, their counts and the plain framed box into a window. The icon methods resolve
 * an item id and its identified state to a bitmap path through g_clientState, then draw that
 * bitmap. The count is painted after the icon, so that it stays readable on top. Null items draw
 * nothing.
 */
#include "gamedata/iteminfo.h"
#include "state/clientstate.h"
#include "ui/controls/uiimage.h"
#include "ui/uicolours.h"
#include "ui/uimetrics.h"
#include "ui/window/skinmgr.h"
#include "ui/window/uiframewnd.h"

#include <string>

namespace {

constexpr int kCountFontSize = 11;

} // namespace

void UIFrameWnd::DrawSysBox(int x, int y, int width, int height)
{
    // Zero in either dimension selects the window's own size for that dimension alone.
    if (width == 0) {
        width = m_width;
    }
    if (height == 0) {
        height = m_height;
    }
    DrawBoxBorder(kSysBoxPrefix, x, y, width, height);
    // The fill is inset by one border tile on all four sides, so it does not paint over the border
    // just drawn.
    DrawBox(
        x + kBoxTile, y + kBoxTile, width - 2 * kBoxTile, height - 2 * kBoxTile, 0xFF000000u | GetColorChipColor(2, 2));
}

void UIFrameWnd::DrawItemIcon(int x, int y, const SItemInfo* item, bool forceIdentified)
{
    if (item) {
        // forceIdentified can only turn the identified look on; false leaves the item's own state
        // in charge.
        DrawItemIconByName(x, y, item->m_itemId, item->m_isIdentified != 0 || forceIdentified);
    }
}

void UIFrameWnd::DrawItemIconByName(int x, int y, std::string_view itemIdText, bool identified)
{
    DrawBitmap(x, y, GetUIBitmap(g_clientState.GetItemIconPath(itemIdText, identified)), true);
}

void UIFrameWnd::DrawItemIconWithCount(int x, int y, const SItemInfo* item, bool forceIdentified, bool small)
{
    if (!item) {
        return;
    }
    DrawItemIcon(x, y, item, forceIdentified);
    // Counts of 0 and -1 show the icon without a number.
    if (item->m_count != 0 && item->m_count != -1) {
        DrawItemCount(x, y, item->m_count, small);
    }
}

void UIFrameWnd::DrawItemIconTinted(int tintKind, int x, int y, const SItemInfo* item, bool identified, bool small)
{
    if (!item) {
        return;
    }
    // The identified look comes from the argument here, not from the item's own flag.
    DrawTintedBitmap(
        tintKind, x, y, GetUIBitmap(g_clientState.GetItemIconPath(item->m_itemId, identified)), true, false);
    if (item->m_count != 0) {
        DrawItemCount(x, y, item->m_count, small);
    }
}

void UIFrameWnd::DrawItemWinMid(int x, int y)
{
    DrawBitmap(x, y, GetUIBitmap("유저인터페이스\\basic_interface\\itemwin_mid.bmp"), false);
}

void UIFrameWnd::DrawItemCount(int x, int y, int count, bool small)
{
    const std::string text = std::to_string(count);
    if (small) {
        TextOut(x + 16, y + 20, text, 0, 0, kCountFontSize, kBlack);
        return;
    }
    // Four-digit counts start at the icon's left edge.
    const int tx = count < 1000 ? x + 14 : x;
    // Four white copies, one pixel to each side, form an outline; the black copy must come last to
    // stay on top. A count of 999 starts at x + 14, and 1000 starts at x.
    TextOut(tx + 1, y + 15, text, 0, 0, kCountFontSize, kWhite);
    TextOut(tx - 1, y + 15, text, 0, 0, kCountFontSize, kWhite);
    TextOut(tx, y + 16, text, 0, 0, kCountFontSize, kWhite);
    TextOut(tx, y + 14, text, 0, 0, kCountFontSize, kWhite);
    TextOut(tx, y + 15, text, 0, 0, kCountFontSize, kBlack);
}
