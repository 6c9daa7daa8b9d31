/*
 * Keeps a copy of an item and finds its icon by path whenever it is needed. Both Create overloads
 * end in the first, which sizes the control through the virtual path methods, so a derived class
 * is sized to its own picture.
 */
#include "ui/controls/uistaticitem.h"

#include "resource/bitmapres.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "ui/controls/uicontrolsupport.h"
#include "ui/uihost.h"

void UIStaticItem::Create(const SItemInfo& item)
{
    // The item must be stored first, because FindPicture builds the path from m_item.
    m_item = item;
    const CBitmapRes* picture = FindPicture();
    UIWindow::Create(picture ? picture->Width() : 0, picture ? picture->Height() : 0);
}

void UIStaticItem::Create(int itemId, bool identified)
{
    SItemInfo item;
    item.SetItemId(itemId);
    item.m_isIdentified = identified ? 1 : 0;
    Create(item);
}

std::string UIStaticItem::PicturePath() const
{
    return g_clientState.GetItemIconPath(m_item.m_itemId, m_item.m_isIdentified != 0);
}

const char* UIStaticItem::FallbackPath() const { return "유저인터페이스\\item\\사과.bmp"; }

CBitmapRes* UIStaticItem::FindPicture() const
{
    // Item pictures are looked up by their own path, never through the skin.
    CResMgr& resources = InstanceCResMgr();
    if (CBitmapRes* picture = resources.GetAs<CBitmapRes>(PicturePath())) {
        return picture;
    }
    return resources.GetAs<CBitmapRes>(FallbackPath());
}

void UIStaticItem::OnDraw()
{
    if (CBitmapRes* picture = FindPicture()) {
        DrawBitmap(0, 0, picture, true);
    }
}

void UIStaticItem::OnMouseHover(int, int) { ShowToolTipAt(*this, m_item.GetBaseName(), 0, -20); }

void UIStaticItem::OnRBtnDown(int, int)
{
    if (UIWindow* info = GetUIHost().MakeWindow(kItemInfoWindow)) {
        // The message carries the address of this control's own item, which is valid only as long
        // as the control lives.
        info->SendMsg(nullptr, 24, reinterpret_cast<std::intptr_t>(&m_item), 0, 0, 0);
    }
}
