#pragma once

#include "ui/window/uiscrollwnd.h"

#include <string_view>
#include <vector>

class UIStaticBitmap;

// The accessory page's scrolling grid of every accessory on sale, top accessories first, then
// middle and bottom ones, in one dense grid (accessories a Doram character cannot wear leave
// no gap). A click puts the accessory on the accessory page's preview or takes it off; a right
// click shows it in the item information window. Owned by the accessory page; main thread
// only.
class UIAccessoryShowCase : public UIScrollWnd {
public:
    static constexpr int kIconId = 172;

    UIAccessoryShowCase(int width, int height)
        : UIScrollWnd(width, height)
    {
    }

    void OnDraw() override;
    // 6 with 172 from an icon (highlight it, toggle the accessory), 101 from an icon (show the
    // item); any other message redraws the shop and scrolls.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Adds the three accessory tables in the order top, middle, bottom.
    void Fill();
    // Adds the icons of one table with its position kind; `count` numbers the icons across
    // the tables.
    void AddTableGoods(std::string_view table, int position, int& count);

    const std::vector<UIStaticBitmap*>& GetShadows() const { return m_shadows; }

private:
    void ToggleAccessory(const UIWindow& icon);

    std::vector<UIStaticBitmap*> m_shadows; // children
};
