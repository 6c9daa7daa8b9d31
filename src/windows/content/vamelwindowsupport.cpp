/*
 * Builds bitmap paths for the mail windows and ties their attachment slots to window points.
 * VamelAttachmentAt turns a point into a slot index, and ShowVamelAttachmentBalloon turns an index
 * back into a position with the same left edge and step, so the two must change together.
 */
#include "windows/content/vamelwindowsupport.h"

#include "gamedata/formatmsg.h"
#include "gamedata/iteminfo.h"
#include "state/clientstate.h"
#include "ui/controls/uiimage.h"
#include "ui/uihost.h"
#include "ui/window/uiwindow.h"
#include "windows/windowsupport.h"

namespace {

constexpr const char* kVamelFolder = "유저인터페이스\\basic_interface\\vamelsystem\\renewal\\";
constexpr int kVamelSlotLeft = 30;
constexpr int kVamelSlotRight = 190;
constexpr int kVamelSlotTop = 309;
constexpr int kVamelSlotBottom = 333;
constexpr int kVamelSlotStep = 34;
constexpr int kVamelSlotWidth = 24;
constexpr int kVamelBalloonY = 290;
constexpr int kVamelItemInfoWnd = 12;
constexpr int kVamelItemInfoMsg = 24;
constexpr int kVamelMsgItemWithOptions = 2600;

} // namespace

std::string VamelBitmap(std::string_view name)
{
    return std::string(kVamelFolder) + std::string(name);
}

CBitmapRes* VamelImage(std::string_view name)
{
    return GetUIBitmap(VamelBitmap(name));
}

std::array<std::string, 3> VamelButtonNames(std::string_view stem)
{
    return OutOverPressNames(VamelBitmap(stem));
}

int VamelAttachmentAt(int x, int y, std::size_t count, int& hoveredSlot)
{
    if (x < kVamelSlotLeft || x > kVamelSlotRight || y < kVamelSlotTop || y > kVamelSlotBottom) {
        return -1;
    }
    int slot = 0;
    // With two attachments, x 70 hits slot 1, which covers 65 to 87, while x 60 falls in the gap,
    // returns -1 and leaves hoveredSlot at 2. With no attachments hoveredSlot becomes 0, so only
    // the return value tells a hit.
    for (; std::size_t(slot) < count; ++slot) {
        const int left = kVamelSlotLeft + kVamelSlotStep * slot;
        if (x > left && x < left + kVamelSlotWidth) {
            hoveredSlot = slot;
            return slot;
        }
    }
    hoveredSlot = slot;
    return -1;
}

void ShowVamelAttachmentBalloon(UIWindow& window, const SItemInfo& item, int slot)
{
    int x = kVamelSlotLeft + kVamelSlotStep * slot;
    int y = kVamelBalloonY;
    // Converts the slot's window coordinates in place, because the balloon is placed by the host
    // and not by this window.
    window.GetGlobalCoor(x, y);
    const std::string text = item.m_isIdentified != 0 && item.m_optionCount > 0
        ? FormatMsg(kVamelMsgItemWithOptions, item.GetFullName(), item.m_optionCount)
        : item.GetFullName();
    GetUIHost().ShowBalloonText(text, x, y, CClientState::GetItemNameColor(item), false);
}

void ShowVamelAttachmentInfo(UIWindow& window, const SItemInfo& item)
{
    if (UIWindow* info = GetUIHost().MakeWindow(kVamelItemInfoWnd)) {
        // The item travels as a raw pointer inside an integer, so it must stay valid while the
        // message is handled.
        info->SendMsg(&window, kVamelItemInfoMsg, reinterpret_cast<std::intptr_t>(&item), 0, 0, 0);
    }
}
