#pragma once

#include "gamedata/iteminfo.h"
#include "ui/window/uiwindow.h"

#include <string>

class CBitmapRes;

// Shows one item's icon, its name as a tooltip, and opens the item information window
// (window 12, message 24 with the item) on a right press. Sized to its picture at creation.
// Owned by its parent; main thread only.
class UIStaticItem : public UIWindow {
public:
    static constexpr int kItemInfoWindow = 12;

    // Copies the item and creates the control at its picture's size (0 x 0 without one).
    void Create(const SItemInfo& item);
    void Create(int itemId, bool identified);

    void OnDraw() override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;

    const SItemInfo& GetItem() const { return m_item; }

protected:
    // The picture path of the item and the picture shown when that one is missing.
    virtual std::string PicturePath() const;
    virtual const char* FallbackPath() const;
    // The item's picture, else the fallback; null when neither exists.
    CBitmapRes* FindPicture() const;

    SItemInfo m_item;
};
