/*
 * Shows whether an item was made, as two lines that each begin with the item's name, and closes on
 * a button press. Message 40 stores the item id and the outcome and asks for a redraw, and OnDraw
 * turns them into a pair of message strings.
 */
#include "windows/items/uimaketargetresultwnd.h"

#include "gamedata/iteminfo.h"
#include "gamedata/msgstringtable.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "windows/windowsupport.h"

void UIMakeTargetResultWnd::OnCreate(int width, int height)
{
    AddStateButton<UIBitmapButton>(*this, kOkButtonId, width - 91, height - 24, PlainABNames("유저인터페이스\\btn_ok"));
    SetDefaultButtonId(kOkButtonId);
}

std::pair<int, int> UIMakeTargetResultWnd::ResultMsgIds() const
{
    return m_succeeded != 0 ? std::pair { 429, 431 } : std::pair { 428, 430 };
}

void UIMakeTargetResultWnd::OnDraw()
{
    DrawTitleBar(false, {}, 0);
    DrawBackground(17, 0, {});
    DrawButtonBar(2, 0, 1);
    SItemInfo item;
    item.SetItemId(m_itemId);
    item.m_isIdentified = 1;
    const auto [first, second] = ResultMsgIds();
    // After a success message 429 goes into the title line at y 2 and 431 into the body at y 42.
    // Each text starts where the drawn name ends, so x is worked out per line.
    for (const auto& [y, msg] : { std::pair { 2, first }, std::pair { 42, second } }) {
        const int x = 16 + DrawItemName(16, y, item, 0, false);
        TextOutWithShadow(x, y, GetMsgString(msg), 0, 0xFFFFFF, 0, 0, 12);
    }
}

std::intptr_t UIMakeTargetResultWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        GetUIHost().DeleteWindow(kWindowId);
        return 0;
    case kSetResultMsg:
        m_itemId = int(value1);
        if (value2 != 0) {
            m_succeeded = 1;
        }
        Invalidate();
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}
