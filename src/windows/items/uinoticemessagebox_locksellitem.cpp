/*
 * Runs a notice that times itself out. OnProcess measures how long the notice has been up and,
 * once the display time has passed, sends the window its own close button message. SendMsg hands
 * that on to the parent, which has to remove the notice, since nothing here does.
 */
#include "windows/items/uinoticemessagebox_locksellitem.h"

#include "gamedata/msgstringtable.h"
#include "platform/clock.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "windows/windowsupport.h"

namespace {

constexpr int kNoticeMsgButton = 6;

} // namespace

UINoticeMessageBox_LockSellItem::UINoticeMessageBox_LockSellItem()
    : m_shownAtMs(plat::Ms32())
{
}

void UINoticeMessageBox_LockSellItem::OnCreate(int /*width*/, int /*height*/)
{
    const std::string close = "유저인터페이스\\inventory\\bt_close.bmp";
    AddStateButton<UIBitmapButton>(*this, kCloseButton, 229, 4, { close, close, close });
    // Taken again here so that the display time counts from OnCreate and not from the construction
    // of the object.
    m_shownAtMs = plat::Ms32();
}

void UINoticeMessageBox_LockSellItem::OnProcess()
{
    // The unsigned difference stays right when the 32-bit clock wraps: shown at 0xFFFFFF00 and now
    // at 0x00000100 gives 512 ms.
    if (plat::Ms32() - m_shownAtMs > m_displayMs) {
        SendMsg(this, kNoticeMsgButton, kCloseButton, 0, 0, 0);
    }
}

void UINoticeMessageBox_LockSellItem::OnDraw()
{
    DrawBitmap(0, 0, GetUIBitmap("유저인터페이스\\inventory\\popup_itemDeal_lock.bmp"), true);
    TextOutCentered(0, 5, GetMsgString(kNoticeMsg), GetWidth(), 0, 12, 0xFFFFFF);
}

std::intptr_t UINoticeMessageBox_LockSellItem::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    if (message != kNoticeMsgButton) {
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
    if (value1 == kCloseButton) {
        if (UIWindow* parent = GetParent()) {
            parent->SendMsg(this, kNoticeMsgButton, kCloseButton, 0, 0, 0);
        }
    }
    return 0;
}
