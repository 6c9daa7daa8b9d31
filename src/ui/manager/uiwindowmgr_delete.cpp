/*
 * Closes windows by id together with what hangs on them: partner windows, saved show values,
 * client state, server packets and replay events. DeleteWindow is the entry point and does the
 * bookkeeping common to all ids, then DeleteById picks the steps for the id and ends mostly in
 * CloseStandard or CloseFound, which post the window for deletion. Cases that take other windows
 * along call DeleteWindow again, so those get the same bookkeeping. The returned flag matters,
 * because the history entry is dropped only when it is true.
 */
#include "state/clientstate.h"
#include "ui/manager/navigationwindow.h"
#include "ui/manager/storagewindow.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowidtable.h"
#include "ui/window/uiwindow.h"

#include <algorithm>
#include <array>

namespace {

// Windows whose closing is written into a replay being recorded (with options 0, 2 and 8 on).
constexpr int kRecordedCloseIds[] = { 315, 321, 322 };
constexpr std::uint16_t kReplayWindowEvent = 2222;
constexpr std::uint16_t kWindowClosedKind = 914;
constexpr std::uint16_t kWindowEventLength = 10;

constexpr std::uint16_t kMailComposeClosedPacket = 0x0A03;
constexpr std::uint16_t kRouletteClosedPacket = 0x0A1D;
constexpr std::uint16_t kCashShopClosedPacket = 0x084A;
constexpr int kStorageId = 33;
constexpr int kNavigationId = 203;

// Low byte first, whatever the host's byte order: 914 is 0x0392 and is stored as 92 03.
void PutU16(std::uint8_t* at, std::uint16_t value)
{
    at[0] = std::uint8_t(value);
    at[1] = std::uint8_t(value >> 8);
}

} // namespace

// Null when no rectangle was remembered for the id. The pointer leads into m_rememberedRects, so
// it must not be kept across ClearRememberedRects.
const SWindowRect* UIWindowMgr::GetRememberedRect(int windowId) const
{
    const auto found = m_rememberedRects.find(windowId);
    return found != m_rememberedRects.end() ? &found->second : nullptr;
}

void UIWindowMgr::RecordWindowClosed(int windowId)
{
    if (std::find(std::begin(kRecordedCloseIds), std::end(kRecordedCloseIds), windowId) != std::end(kRecordedCloseIds)) {
        RecordWindowEvent(kWindowClosedKind, windowId);
    }
}

void UIWindowMgr::RecordWindowEvent(std::uint16_t kind, int windowId)
{
    // The hooks are optional, so both are tested before the option bytes are read through one of
    // them.
    if (!IsReplayRecording() || !m_hooks.replayOptionByte || !m_hooks.recordReplayEvent
        || !m_hooks.replayOptionByte(0) || !m_hooks.replayOptionByte(2) || !m_hooks.replayOptionByte(8)) {
        return;
    }
    std::array<std::uint8_t, kWindowEventLength> event {};
    PutU16(&event[0], kReplayWindowEvent);
    PutU16(&event[2], kind);
    // The length counts the whole event, header included: three 16-bit fields and a 32-bit id make
    // 10 bytes.
    PutU16(&event[4], kWindowEventLength);
    const auto id = std::uint32_t(windowId);
    for (int i = 0; i < 4; ++i) {
        // The id follows low byte first: 315 is 0x13B and becomes 3B 01 00 00.
        event[std::size_t(6 + i)] = std::uint8_t(id >> (8 * i));
    }
    m_hooks.recordReplayEvent(event, '*');
}

bool UIWindowMgr::DeleteWindow(int windowId)
{
    // Must come before the closing, while the window can still be measured. It also runs when a
    // modal window then refuses the close.
    RememberWindowRect(windowId);
    if (m_modal) {
        return false;
    }
    // Drop the active pointer before the window is posted for deletion, so that it cannot outlast
    // the window.
    if (UIWindow* window = GetWindow(windowId); window && window == m_activeWindow) {
        m_activeWindow = nullptr;
    }
    RecordWindowClosed(windowId);

    const bool closed = DeleteById(windowId);
    // The id entry goes even if nothing was closed, while the history entry stays in that case.
    m_idMap.erase(windowId);
    if (closed) {
        RemoveFromHistory(windowId);
    }
    return closed;
}

bool UIWindowMgr::CloseStandard(int windowId)
{
    // The window of the member slot; ids without a slot (and 3 and 7, whose slot may lag
    // behind) are closed by look-up.
    const SWindowIdRow* row = FindWindowIdRow(windowId);
    const bool byLookup = !row || row->slot < 0 || windowId == 3 || windowId == 7;
    if (!byLookup) {
        // A reference, so that clearing it below empties the member itself; a second close then
        // finds null and returns false.
        UIWindow*& slot = SlotRef(row->slot);
        if (!slot) {
            return false;
        }
        PostDelete(slot);
        slot = nullptr;
        return true;
    }
    // Only ids 3 and 7 get here with a slot. It is cleared even if the look-up finds no window.
    if (row && row->slot >= 0) {
        SlotRef(row->slot) = nullptr;
    }
    return CloseFound(windowId);
}

bool UIWindowMgr::CloseFound(int windowId)
{
    UIWindow* window = GetWindow(windowId);
    if (!window) {
        return false;
    }
    PostDelete(window);
    return true;
}

bool UIWindowMgr::DeleteById(int windowId)
{
    const auto setShow = [this](int id) {
        if (std::int32_t* shown = m_layout.ShowValue(id)) {
            *shown = 0;
        }
    };
    // Does nothing once the window is gone, so cases that need the step run it before closing.
    const auto classCloseStep = [this](int id) {
        UIWindow* window = GetWindow(id);
        const auto found = m_classes.find(id);
        if (window && found != m_classes.end() && found->second.beforeClose) {
            found->second.beforeClose(*window);
        }
    };
    switch (windowId) {
    case 1:
        // Window 26 goes along with window 1, whether or not window 1 is open.
        DeleteWindow(26);
        m_chatShown = 0;
        return CloseStandard(windowId);
    case 8:
        classCloseStep(windowId);
        [[fallthrough]];
    case 11:
    case 40:
    case 114:
    case 126: {
        const bool closed = CloseStandard(windowId);
        setShow(windowId);
        return closed;
    }
    case 10: {
        const bool closed = CloseStandard(windowId);
        setShow(windowId);
        g_clientState.m_newTitleIds.clear();
        return closed;
    }
    case 12:
    case 234: {
        const bool closed = CloseStandard(windowId);
        // Closing 12 always tries to take 234 along. The recursion ends because CloseStandard has
        // already emptied this window's slot, so the partner's own pass finds no partner left.
        const int partner = windowId == 12 ? 234 : 12;
        // The item window deletes an absent comparison window on every item it cannot compare:
        // only a comparison window that was open takes the item window with it.
        if (GetSlot(partner) && (closed || windowId == 12)) {
            DeleteWindow(partner);
        }
        return closed;
    }
    case 23:
    case 24:
    case 25:
    case 255:
    case 335:
        // The mode hears of the close only if the window exists, and before it goes: 255 sends
        // 290, 335 sends 307 and the others 289.
        if (GetWindow(windowId)) {
            SendModeMsg(windowId == 255 ? 290 : windowId == 335 ? 307 : 289, 0, 0, 0, 0);
        }
        return CloseStandard(windowId);
    case 256:
        if (GetWindow(windowId) && IsGameMode()) {
            SendModeMsg(290, 0, 0, 0, 0);
        }
        return CloseStandard(windowId);
    case 34: {
        const bool closed = CloseStandard(windowId);
        setShow(69);
        DeleteWindow(53);
        DeleteWindow(68);
        DeleteDraggedMiniPartyWnd();
        return closed;
    }
    case 69: {
        // Id 69 closes window 34 in its place. StoreInfo has to come first, since the close
        // empties the slot.
        if (UIWindow* messenger = GetSlot(34)) {
            messenger->StoreInfo();
        }
        const bool closed = DeleteWindow(34);
        DeleteDraggedMiniPartyWnd();
        return closed;
    }
    case 37: {
        const bool closed = CloseStandard(windowId);
        DeleteWindow(46);
        setShow(windowId);
        return closed;
    }
    case 41:
    case 174: {
        const bool closed = CloseStandard(windowId);
        // The companion has the next id: 41 takes 42 along, and 174 takes 175.
        DeleteWindow(windowId + 1);
        return closed;
    }
    case 46:
        m_skillDescribeShown = 0;
        return CloseStandard(windowId);
    case 276:
        m_roundBoxTooltipShown = 0;
        return CloseStandard(windowId);
    case 59: {
        bool closed = false;
        for (int page = 60; page <= 66; ++page) {
            // DeleteWindow stands on the left so that it runs for each page; the other way round,
            // the first closed page would short-circuit the rest. The result is true if at least
            // one page closed.
            closed = DeleteWindow(page) || closed;
        }
        return closed;
    }
    case 60:
    case 61:
    case 62:
    case 63:
    case 64:
    case 65:
    case 66:
    case 130:
    case 131:
    case 212:
    case 237:
        if (UIWindow* window = GetWindow(windowId)) {
            window->StoreInfo();
        }
        return CloseStandard(windowId);
    case 79:
    case 80:
    case 81:
    case 85:
    case 107:
    case 111:
        CloseStandard(windowId);
        // Reports false even after a close, so DeleteWindow leaves these ids in the history.
        return false;
    case 90: {
        const bool closed = CloseStandard(windowId);
        SendModeMsg(146, -1, 0, 0, 0);
        return closed;
    }
    case 137: {
        // The class's step forgets the dungeon, only when there is a window to close.
        classCloseStep(windowId);
        const bool closed = CloseStandard(windowId);
        g_clientState.m_isMemorialDunWndOpen = 0;
        return closed;
    }
    case 164: {
        const bool closed = CloseStandard(windowId);
        g_clientState.m_isPartyBookingWndOpen = 0;
        return closed;
    }
    case 265:
        classCloseStep(windowId);
        return CloseStandard(windowId);
    case 286: {
        const bool closed = CloseStandard(windowId);
        // The reporter reopens at the next map entry while this byte is 1.
        if (SPlacementRecord* record = m_layout.Record(windowId)) {
            record->more[0] = 0;
        }
        return closed;
    }
    case 140: {
        const bool closed = CloseStandard(windowId);
        if (auto* navigation = dynamic_cast<INavigationWindow*>(GetSlot(kNavigationId))) {
            navigation->LeaveCompactLayout();
        }
        return closed;
    }
    case 146:
    case 147:
    case 148:
    case 149:
    case 150:
    case 151:
    case 152:
    case 309: {
        const bool closed = CloseStandard(windowId);
        if (auto* storage = dynamic_cast<IStorageWindow*>(GetSlot(kStorageId))) {
            // Ids 146 to 152 map to tabs 0 to 6, so 150 clears tab 4; 309 lies outside the run and
            // stands for tab 7.
            storage->ClearTabCheck(windowId == 309 ? 7 : windowId - 146);
        }
        return closed;
    }
    case 156:
    case 180: {
        const bool closed = CloseFound(windowId);
        if (closed) {
            SlotRef(windowId) = nullptr;
        }
        return closed;
    }
    case 181:
        // The list and the flag are touched only if a window was really closed.
        if (!CloseFound(windowId)) {
            return false;
        }
        g_clientState.ResetBuyingStoreList();
        // Closed by the player, it stays closed on the next map.
        g_clientState.m_isStoreSearchWndOpen = 0;
        return true;
    case 158:
    case 159:
    case 165:
    case 166:
    case 167:
    case 171:
    case 182:
    case 183:
    case 191:
    case 227:
    case 229:
    case 230:
    case 252:
    case 322:
    case 325:
        return CloseFound(windowId);
    case 187: {
        UIWindow*& slot = SlotRef(windowId);
        PostDelete(slot);
        slot = nullptr;
        return true;
    }
    case 207:
        // Closing 207 means deleting 53; the result is true whether or not 53 was open.
        DeleteWindow(53);
        return true;
    case 321:
        if (!CloseFound(windowId)) {
            return false;
        }
        // Unlike the cases that clear the show value regardless, this one does so only after a
        // successful close.
        setShow(windowId);
        return true;
    case 263: {
        const bool closed = CloseStandard(windowId);
        // Window 307 is told only when 262 was open and has been taken along.
        if (GetSlot(262)) {
            DeleteWindow(262);
            if (UIWindow* menuIcons = GetWindow(307)) {
                menuIcons->SendMsg(nullptr, 6, 269, 459, 0, 0);
            }
        }
        return closed;
    }
    case 264:
    case 269:
        // Packet and class step need an open window, so a repeated close sends nothing more to the
        // server.
        if (GetWindow(windowId)) {
            SendBarePacket(windowId == 264 ? kMailComposeClosedPacket : kRouletteClosedPacket);
            classCloseStep(windowId);
        }
        return CloseStandard(windowId);
    case 305:
        // Checked first so that window 26 is left alone when 305 is not open.
        if (!GetWindow(windowId)) {
            return false;
        }
        if (GetSlot(26)) {
            DeleteWindow(26);
        }
        return CloseFound(windowId);
    case 318: {
        const bool closed = CloseStandard(windowId);
        // Here the packet follows the close and depends on its result.
        if (closed) {
            SendBarePacket(kCashShopClosedPacket);
        }
        return closed;
    }
    default:
        return CloseStandard(windowId);
    }
}
