#pragma once

#include "ui/controls/uistaticitem.h"

// A UIStaticItem that shows the item's larger collection illustration and no tooltip.
class UIStaticItem_Illust : public UIStaticItem {
public:
    using UIStaticItem::Create;
    void Create(int itemId);

    void OnMouseHover(int x, int y) override;

protected:
    std::string PicturePath() const override;
    const char* FallbackPath() const override;
};
