#include "ui/uiwindow.h"
#include "ui/uiwindowmgr.h"
#include "ui/windowidtable.h"

#include <algorithm>
#include <array>

namespace {

// Windows whose closing is written into a replay being recorded (with options 0, 2 and 8 on).
constexpr int kRecordedCloseIds[] = { 315, 321, 322 };
constexpr std::uint16_t kReplayWindowEvent = 2222;
constexpr std::uint16_t kWindowClosedKind = 914;
constexpr std::uint16_t kWindowEventLength = 10;

void PutU16(std::uint8_t* at, std::uint16_t value)
{
    at[0] = std::uint8_t(value);
    at[1] = std::uint8_t(value >> 8);
}

} // namespace

const SWindowRect* UIWindowMgr::GetRememberedRect(int windowId) const
{
    const auto found = m_rememberedRects.find(windowId);
    return found != m_rememberedRects.end() ? &found->second : nullptr;
}

bool UIWindowMgr::DeleteWindow(int windowId)
{
    RememberWindowRect(windowId);
    if (m_modal) {
        return false;
    }
    if (UIWindow* window = GetWindow(windowId); window && window == m_activeWindow) {
        m_activeWindow = nullptr;
    }
    if (std::find(std::begin(kRecordedCloseIds), std::end(kRecordedCloseIds), windowId) != std::end(kRecordedCloseIds)
        && IsReplayRecording() && m_hooks.replayOptionByte && m_hooks.recordReplayEvent && m_hooks.replayOptionByte(0)
        && m_hooks.replayOptionByte(2) && m_hooks.replayOptionByte(8)) {
        std::array<std::uint8_t, kWindowEventLength> event {};
        PutU16(&event[0], kReplayWindowEvent);
        PutU16(&event[2], kWindowClosedKind);
        PutU16(&event[4], kWindowEventLength);
        const auto id = std::uint32_t(windowId);
        for (int i = 0; i < 4; ++i) {
            event[std::size_t(6 + i)] = std::uint8_t(id >> (8 * i));
        }
        m_hooks.recordReplayEvent(event, '*');
    }

    // The standard closing: the window of the member slot; ids without a slot (and 3 and 7,
    // whose slot may lag behind) are closed by look-up.
    bool closed = false;
    const SWindowIdRow* row = FindWindowIdRow(windowId);
    const bool byLookup = !row || row->slot < 0 || windowId == 3 || windowId == 7;
    if (byLookup) {
        if (UIWindow* window = GetWindow(windowId)) {
            PostDelete(window);
            closed = true;
        }
        if (row && row->slot >= 0) {
            SlotRef(row->slot) = nullptr;
        }
    } else if (UIWindow*& slot = SlotRef(row->slot); slot) {
        PostDelete(slot);
        slot = nullptr;
        closed = true;
    }
    m_idMap.erase(windowId);
    if (closed) {
        RemoveFromHistory(windowId);
    }
    return closed;
}
