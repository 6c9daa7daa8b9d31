// The small controls of the achievement window: scroll bar, gauge, bitmap with balloon and
// text viewer.
#include "windows/character/uiachcontrols.h"

#include "gamedata/iteminfo.h"
#include "resource/bitmapres.h"
#include "state/clientstate.h"
#include "ui/controls/uiimage.h"
#include "ui/manager/windowids.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kItemInfoSetItemMsg = 24;
constexpr int kBalloonRaise = 20;
constexpr int kThumbCap = 4;
constexpr int kLineTextX = 3;
constexpr int kLineTextY = 4;
constexpr int kStrikeX = 2;
constexpr int kStrikeY = 10;
constexpr int kViewerFontSize = 12;

// The mode's balloon at the window's point (0, -20).
void ShowBalloonAbove(const UIWindow& window, std::string_view text)
{
    int x = 0;
    int y = -kBalloonRaise;
    window.GetGlobalCoor(x, y);
    GetUIHost().ShowBalloonText(text, x, y, 0xFFFFFFFF, false);
}

} // namespace

std::string AchievementBitmapName(std::string_view file)
{
    return "유저인터페이스\\achievement_re\\" + std::string(file);
}

// The position may leave its range here and the caller has to limit it: at position 2 with a page
// of 5, message 9 gives 2 - 4 = -2. A page step is one less than the page, so one entry stays in
// view.
bool ApplyScrollMsg(int message, std::intptr_t value, int page, int& position)
{
    switch (message) {
    case 7:
        position += int(value);
        return true;
    case 9:
        position -= page - 1;
        return true;
    case 10:
        position += page - 1;
        return true;
    default:
        return false;
    }
}

void UIAchScrollBar::SetupVertical(int x, int y, int length)
{
    SetupSized(x, y, length, kVertical, kSize, kSize);
}

void UIAchScrollBar::OnDraw()
{
    ClearDC(kKeyColor);
    if (GetRange() == 0) {
        return;
    }
    // Only whole 11-pixel tiles are drawn, so a height of 100 gets 9 of them, covering 99 pixels.
    // The lower end piece, set 11 pixels above the bottom edge, covers the rest.
    for (int i = 0; i < m_height / kSize; ++i) {
        DrawBitmap(0, kSize * i, GetUIBitmap(AchievementBitmapName("scroll_v_bg_mid.bmp")), false);
    }
    DrawBitmap(0, m_height - kSize, GetUIBitmap(AchievementBitmapName("scroll_v_bg_down.bmp")), false);
    DrawBitmap(0, 0, GetUIBitmap(AchievementBitmapName("scroll_v_arrow_up.bmp")), true);
    DrawBitmap(0, m_height - kSize, GetUIBitmap(AchievementBitmapName("scroll_v_arrow_down.bmp")), true);
    // The thumb position counts from below the upper arrow, hence the added arrow size.
    const int top = GetThumbPos() + kSize;
    const int bottom = top + GetThumbLength() - kThumbCap;
    DrawBitmap(0, top, GetUIBitmap(AchievementBitmapName("scroll_v_thumb_up.bmp")), true);
    // Middle pieces advance 4 pixels at a time and the last may reach into the lower cap, which is
    // drawn afterwards to cover it. A thumb of 22 at top 30 has its cap at 48 and middle pieces at
    // 34, 38, 42 and 46.
    for (int y = top + kThumbCap; y < bottom; y += kThumbCap) {
        DrawBitmap(0, y, GetUIBitmap(AchievementBitmapName("scroll_v_thumb_mid.bmp")), true);
    }
    DrawBitmap(0, bottom, GetUIBitmap(AchievementBitmapName("scroll_v_thumb_down.bmp")), true);
}

void UICustomGageBar::Setup(int width, int height, int value, int maximum)
{
    Create(width, height);
    SetValue(value, maximum);
}

void UICustomGageBar::SetValue(int value, int maximum)
{
    m_value = value;
    m_maximum = maximum;
    Invalidate();
}

void UICustomGageBar::SetColors(
    std::uint32_t fill, std::uint32_t background, std::uint32_t outerFrame, std::uint32_t innerFrame)
{
    // Does not ask for a redraw, unlike SetValue, so new colours appear with the next draw.
    m_fill = fill;
    m_background = background;
    m_outerFrame = outerFrame;
    m_innerFrame = innerFrame;
}

void UICustomGageBar::OnDraw()
{
    ClearDC(kKeyColor);
    // Value and maximum both start at -1, so a gauge stays blank until values are set.
    if (m_value < 0 || m_maximum < 0 || m_maximum < m_value) {
        return;
    }
    DrawBoxLine(0, 0, m_width, m_height, m_outerFrame);
    DrawBoxLine(1, 1, m_width - 2, m_height - 2, m_innerFrame);
    DrawBox(2, 2, m_width - 4, m_height - 4, m_background);
    // 0 of 0 is no fill rather than a division by zero. The fill is measured on the whole
    // width and clipped at the edge.
    const double percent = m_maximum > 0 ? double(m_value) * 100.0 / double(m_maximum) : 0.0;
    if (percent > 0.0) {
        // The percentage loses its fraction before it is applied: 1 of 3 on a width of 200 is 33
        // percent and gives 66 pixels. Less than one percent gives a width of 0.
        const int fill = int(std::int64_t(percent) * m_width / 100);
        DrawBox(2, 2, std::min(fill, m_width - 2), m_height - 4, m_fill);
    }
}

std::string UICustomGageBar::BalloonText() const
{
    // Two int values of at most 11 characters each, the 7 fixed characters and the terminator need
    // 30 bytes, so the text is not cut.
    char numbers[48];
    std::snprintf(numbers, sizeof numbers, "( %d / %d )", m_value, m_maximum);
    return m_label + numbers;
}

void UICustomGageBar::OnMouseHover(int, int)
{
    ShowBalloonAbove(*this, BalloonText());
}

void UIToolTipBitmapWnd::Setup(std::string_view bitmapFile, const char* text, int itemId)
{
    // Null keeps the earlier balloon text; an empty string clears it and so turns the balloon off.
    if (text) {
        m_balloonText = text;
    }
    m_bitmapFile = bitmapFile;
    // When the bitmap does not load, the window keeps the size it had.
    if (const CBitmapRes* bitmap = GetUIBitmap(AchievementBitmapName(m_bitmapFile))) {
        Resize(bitmap->Width(), bitmap->Height());
    }
    m_itemId = itemId;
    Invalidate();
}

void UIToolTipBitmapWnd::DrawItemIcon(int itemId, int x, int y)
{
    // OnRBtnDown tests clicks against this position, so it must be where the icon was last drawn.
    m_iconX = x;
    m_iconY = y;
    SItemInfo item;
    item.SetItemId(itemId);
    DrawBitmap(x, y, GetUIBitmap(g_clientState.GetItemIconPath(item.m_itemId, true)), true);
}

void UIToolTipBitmapWnd::OnDraw()
{
    ClearDC(kKeyColor);
    if (!m_bitmapFile.empty()) {
        DrawBitmap(0, 0, GetUIBitmap(AchievementBitmapName(m_bitmapFile)), false);
    }
    if (m_itemId > 0) {
        DrawItemIcon(m_itemId, kIconX, kIconY);
    }
}

void UIToolTipBitmapWnd::OnMouseHover(int x, int y)
{
    UIWindow::OnMouseMove(x, y);
    if (!m_balloonText.empty()) {
        ShowBalloonAbove(*this, m_balloonText);
    }
}

void UIToolTipBitmapWnd::OnRBtnDown(int x, int y)
{
    // Both edges count: an icon at x 20 takes clicks from 20 to 44. Without an item there is no
    // icon to click.
    if (m_itemId < 1 || x < m_iconX || x > m_iconX + kIconBox || y < m_iconY || y > m_iconY + kIconBox) {
        return;
    }
    SItemInfo item;
    item.SetItemId(m_itemId);
    item.m_isIdentified = 1;
    if (UIWindow* info = GetUIHost().MakeWindow(kItemInfoWnd)) {
        // The message carries the address of a local record, which is valid only until this call
        // returns.
        info->SendMsg(nullptr, kItemInfoSetItemMsg, reinterpret_cast<std::intptr_t>(&item), 0, 0, 0);
    }
}

void UIAchTV::ResetContent()
{
    UITextViewer::ResetContent();
    m_struck = false;
}

void UIAchTV::OnDraw()
{
    // The parent shows through the key colour, so it is asked to redraw as well.
    if (m_transparent) {
        ClearDC(kKeyColor);
        if (m_parent) {
            m_parent->Invalidate();
        }
    } else {
        ClearDC(GetViewerColor());
    }
    // A row height of at least 1 keeps the division below from dividing by zero.
    const int rowHeight = std::max(m_rowHeight, 1);
    const int count = GetItemCount();
    const int first = std::clamp(m_firstRow, 0, count);
    // Only rows that fit whole are counted, and the sum is made in 64 bits before the item count
    // limits it. A height of 50 with rows of 16 shows 3 lines, so first row 4 draws items 4 to 6.
    const int last = int(std::min<std::int64_t>(std::int64_t(first) + m_height / rowHeight, count));
    for (int index = first; index < last; ++index) {
        const std::string& text = GetItems()[std::size_t(index)];
        const int row = index - first;
        // Colour 0 means no outline, so an outline cannot be drawn in colour 0.
        if (m_outlineColor != 0) {
            TextOutWithOutline(
                kLineTextX, kLineTextY + row * rowHeight, text, 0, m_lineColor, m_outlineColor, 0, kViewerFontSize);
        } else {
            TextOut(kLineTextX, kLineTextY + row * rowHeight, text, 0, 0, kViewerFontSize, m_lineColor);
        }
        if (m_struck) {
            // The line is one pixel high and starts one pixel left of the text; the added pixel of
            // width makes up for that.
            DrawBox(kStrikeX, row * rowHeight + kStrikeY, GetTextWidth(text, 0, 0, kViewerFontSize) + 1, 1,
                m_lineColor);
        }
    }
}

void UIAchTV::OnLBtnDown(int, int)
{
    // Id -1 marks a viewer without an id, whose click the parent could not place.
    if (!m_noClick && m_id != -1 && m_parent) {
        m_parent->SendMsg(nullptr, kLineClickedMsg, m_id, 0, 0, 0);
    }
}
