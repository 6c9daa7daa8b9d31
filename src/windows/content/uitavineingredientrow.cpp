/*
 * Draws one ingredient row and turns mouse input on it into selection, drags and messages to the
 * list. The row works on the item copy and name taken in Setup, which must run before the row is
 * of use. Wheel and drop events are passed to the parent, so the rows do not block the list
 * beneath them.
 */
#include "windows/content/uitavineingredientrow.h"

#include "appmode/gamemodeview.h"
#include "ui/controls/uiimage.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "windows/content/optionitemname.h"
#include "windows/content/shortcutslots.h"
#include "windows/content/tavineboxsupport.h"
#include "windows/content/uitavineingredientlist.h"

namespace {

constexpr std::uint32_t kTvRowColor = 0xFFFFF7F7;
constexpr std::uint32_t kTvNameShadowColor = 0xE0E0E0;
constexpr int kTvNameWidth = 100;
constexpr int kTvRowBalloonRise = 20;

} // namespace

void UITavineIngredientRow::Setup(const SItemInfo& item, int putCount)
{
    m_item = item;
    m_name = MakeOptionItemName(*this, item);
    // The name travels inside the item copy, so a drag started from this row carries it along.
    m_item.SetAuxText(m_name);
    m_putCount = putCount;
}

UITavineIngredientList* UITavineIngredientRow::List() const
{
    return dynamic_cast<UITavineIngredientList*>(m_parent);
}

void UITavineIngredientRow::OnDraw()
{
    ClearDC(kTvRowColor);
    if (m_selected) {
        DrawBitmap(32, 0, GetUIBitmap(TavineBitmapName("list_selected_item.bmp")), true);
    }
    DrawIcon();
    // Text starts at x 36 and is cut to 100, which ends it at the row's width of 136. The hover
    // balloon shows the name uncut.
    const std::string shown = GetShortenedText(kTvNameWidth, m_name, 0, 12, false);
    TextOutWithShadow(36, 9, shown, 0, NameColor(), kTvNameShadowColor, 0, 12);
}

void UITavineIngredientRow::OnLBtnUp(int /*x*/, int /*y*/)
{
    if (IsDisabled()) {
        return;
    }
    // Set before the message goes out: the list then clears the other rows and leaves the sender
    // as it is.
    m_selected = true;
    Invalidate();
    if (m_parent) {
        m_parent->SendMsg(this, kButtonMsg, 0, 0, 0, 0);
    }
}

void UITavineIngredientRow::OnLBtnDown(int /*x*/, int /*y*/)
{
    if (IsDisabled() || m_item.GetItemId() == 0) {
        return;
    }
    if (IGameModeView* view = GetGameModeView()) {
        view->BeginItemDrag(kTavineRowDragKind, m_item, m_putCount, -1);
    }
}

void UITavineIngredientRow::OnMouseHover(int /*x*/, int /*y*/)
{
    if (m_name.empty()) {
        return;
    }
    int x = 0;
    int y = -kTvRowBalloonRise;
    GetGlobalCoor(x, y);
    GetUIHost().ShowBalloonText(m_name, x, y, 0xFFFFFFFF, false);
}

void UITavineIngredientRow::OnRBtnDown(int /*x*/, int /*y*/)
{
    ShowSlotItemInfo(m_item);
}

void UITavineIngredientRow::OnWheel(int delta)
{
    if (m_parent) {
        m_parent->OnWheel(delta);
    }
}

void UITavineIngredientRow::OnDropItem(int x, int y, SItemDragRecord* item)
{
    if (m_parent) {
        // The point is relative to this row; adding the row's position makes it relative to the
        // parent.
        m_parent->OnDropItem(x + m_x, y + m_y, item);
    }
}
