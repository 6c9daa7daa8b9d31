/*
 * Replaces both picture paths of the base class, whose Create then sizes the control to the
 * illustration, and answers hovers with nothing.
 */
#include "ui/controls/uistaticitem_illust.h"

void UIStaticItem_Illust::Create(int itemId)
{
    SItemInfo item;
    item.SetItemId(itemId);
    UIStaticItem::Create(item);
}

std::string UIStaticItem_Illust::PicturePath() const
{
    return "유저인터페이스\\collection\\" + m_item.GetResourceName() + ".bmp";
}

const char* UIStaticItem_Illust::FallbackPath() const { return "유저인터페이스\\collection\\사과.bmp"; }

void UIStaticItem_Illust::OnMouseHover(int, int) { }
