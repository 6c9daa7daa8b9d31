#pragma once

#include "gamedata/iteminfo.h"
#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <string>

// The item-obtained notice (58): a short strip naming an item or an amount of money just
// received; it goes by itself five seconds after its last show, and clicks pass through it to
// the window below. The item-added packet handlers send it 76 (identified flag), 36 (the
// notice) and 34 (the item record).
//
// Made and owned by the window manager; main thread only.
class UINotifyItemObtainWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 58;
    static constexpr int kNoticeMsg = 36;
    static constexpr int kIdentifiedMsg = 76;
    static constexpr std::uint32_t kLifetimeMs = 5000;

    bool IsHitTestable() const override { return false; }
    void OnProcess() override;
    void OnDraw() override;
    // 34 copies the item record of the first value; 36 shows the notice (first value the money
    // flag, second the count or amount, third the item id text); 76 sets the identified flag of
    // the next show. Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    const std::string& GetNoticeText() const { return m_text; }

private:
    void Show(bool money, std::intptr_t amount, const char* itemId);

    std::string m_iconItemId; // empty: no icon
    std::string m_text;
    std::uint32_t m_shownMs = 0;
    bool m_shown = false;
    bool m_money = false;
    SItemInfo m_item;
    bool m_nextIdentified = false;
};
