/*
 * Turns a window id into a window: an existing one is reused, or a new one is built, listed and
 * made active. MakeWindow drives the work. StepsBeforeRule may settle an id by itself; otherwise
 * the id's table row goes through ApplyReuseRule and, when that yields neither a window nor a
 * refusal, through CreateFromRow. The row supplies size, place, layer, slot and placement record.
 * The member slots and the id map are the shared state that GetWindow reads back.
 */
#include "3dlib/renderer.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowidtable.h"
#include "ui/uisupport.h"
#include "ui/window/uiwindow.h"

#include <algorithm>
#include <cstdio>

namespace {

// Ids for which RemoveFromHistory leaves m_history as it is. Id 145 is not listed, because
// IsExcludedFromHistory decides it from the window's current state.
constexpr int kExcludedFromHistory[] = { 0, 1, 2, 3, 4, 6, 7, 9, 14, 15, 16, 17, 18, 20, 21, 22, 23, 24, 26, 28, 29, 31,
    32, 33, 34, 35, 36, 39, 42, 45, 49, 50, 56, 60, 61, 62, 63, 64, 65, 66, 67, 70, 73, 74, 78, 79, 80, 81, 90, 91, 94,
    95, 99, 100, 101, 104, 105, 107, 109, 111, 115, 116, 123, 124, 127, 128, 130, 131, 133, 136, 138, 144, 154, 156,
    158, 159, 160, 161, 164, 174, 175, 176, 177, 178, 179, 180, 182, 183, 186, 187, 189, 190, 196, 198, 199, 200, 203,
    204, 227, 253, 257, 258, 262, 267, 268, 269, 271, 277, 278, 284, 285, 286, 289, 295, 307, 325, 547 };

// Ids that GetWindow answers from their member slot, never from the id map.
constexpr int kSlotReadIds[] = { 1, 3, 27, 28, 30, 33, 34, 37, 60, 61, 63, 88, 103, 113, 114, 125, 126, 180, 196, 203,
    204, 237, 253, 273, 274, 275, 277, 284, 285, 286, 287, 288, 315, 318, 325 };

constexpr int kReplayRecControlId = 198;
// The id that stands for the mini party windows as a group.
constexpr int kMiniPartyListId = 301;
constexpr int kIllustrationId = 78;
constexpr int kSecondEquipId = 139;
// Ids whose window gets its placement record before it is listed.
constexpr int kRecordBeforeAddIds[] = { 88, 113, 125, 203, 273, 333 };

} // namespace

int UIWindowMgr::ScreenWidth() const
{
    return g_Renderer ? g_Renderer->Width() : m_screenWidth;
}

int UIWindowMgr::ScreenHeight() const
{
    return g_Renderer ? g_Renderer->Height() : m_screenHeight;
}

int UIWindowMgr::ScaleToScreenWidth(int value) const
{
    // Values are given for a 640 by 480 screen. Multiplying before dividing loses the fraction
    // only once: 100 on a 1024 wide screen gives 102400 / 640 = 160.
    return value * ScreenWidth() / 640;
}

int UIWindowMgr::ScaleToScreenHeight(int value) const
{
    return value * ScreenHeight() / 480;
}

int UIWindowMgr::OffsetToScreenCenterX(int value) const
{
    // Shifts without stretching: on a 1024 wide screen the margin is (1024 - 640) / 2 = 192, so
    // 100 becomes 292. Below a width of 640 the margin turns negative.
    return value + (ScreenWidth() - 640) / 2;
}

int UIWindowMgr::OffsetToScreenCenterY(int value) const
{
    return value + (ScreenHeight() - 480) / 2;
}

bool UIWindowMgr::IsExcludedFromHistory(int windowId)
{
    // Id 145 counts as excluded while its window is missing or hidden, so the answer can change
    // between two calls.
    if (windowId == 145) {
        const UIWindow* window = GetWindow(145);
        return !window || window->IsShown() == 0;
    }
    return IsIn(kExcludedFromHistory, windowId);
}

void UIWindowMgr::RemoveFromHistory(int windowId)
{
    if (!IsExcludedFromHistory(windowId)) {
        m_history.remove(windowId);
    }
}

UIWindow*& UIWindowMgr::SlotRef(int slotKey)
{
    return m_slots[std::size_t(slotKey)];
}

UIWindow* UIWindowMgr::GetSlot(int slotKey) const
{
    // A key out of range gives null here, whereas SlotRef indexes directly and relies on its
    // caller for a valid key.
    return slotKey >= 0 && slotKey < kFactoryIds ? m_slots[std::size_t(slotKey)] : nullptr;
}

void UIWindowMgr::SetActiveWindow(UIWindow* window)
{
    m_activeWindow = window ? window->GetRootWindow() : nullptr;
}

UIWindow* UIWindowMgr::GetWindow(int windowId)
{
    if (windowId == kNoWindowId && IsReplayPlaying()) {
        return m_msgBox;
    }
    if (IsIn(kSlotReadIds, windowId)) {
        return m_slots[std::size_t(windowId)];
    }
    if (windowId == kMiniPartyListId) {
        return m_miniParty.empty() ? nullptr : m_miniParty.front();
    }
    const auto found = m_idMap.find(windowId);
    return found != m_idMap.end() ? found->second : nullptr;
}

UIWindow* UIWindowMgr::MakeWindow(int windowId)
{
    PushFocusHistory(windowId);
    UIWindow* window = nullptr;
    // Refuse ends the call and Continue hands over to the table row. With another result the
    // window can only be the one StepsBeforeRule left in the variable.
    const EStep before = StepsBeforeRule(windowId, window);
    if (before == EStep::Refuse) {
        return nullptr;
    }
    if (before == EStep::Continue) {
        const SWindowIdRow* row = FindWindowIdRow(windowId);
        if (!row) {
            return nullptr;
        }
        bool refused = false;
        window = ApplyReuseRule(*row, refused);
        // Null alone is ambiguous, so refused tells "create one" from "give none". Creation can
        // still fail, and then no further steps run.
        const bool created = !window && !refused;
        if (created) {
            window = CreateFromRow(*row);
        } else if (window && windowId == 78) {
            window->SendMsg(nullptr, 34, -1, 0, 0, 0);
        }
        if (window) {
            StepsAlways(windowId, *window, created);
        }
    }
    if (!window) {
        return nullptr;
    }
    // Reused windows pass here too. Where several windows share an id, the map keeps the one made
    // or reused last.
    window->SetId(windowId);
    m_idMap[windowId] = window;
    m_activeWindow = window->GetRootWindow();
    return window;
}

UIWindow* UIWindowMgr::ApplyReuseRule(const SWindowIdRow& row, bool& refused)
{
    UIWindow* existing = nullptr;
    switch (row.reuse) {
    case EWindowReuse::Show:
    case EWindowReuse::Keep:
    case EWindowReuse::Refuse:
        existing = m_slots[std::size_t(row.slot)];
        break;
    case EWindowReuse::FindShow:
    case EWindowReuse::FindKeep:
    case EWindowReuse::FindRefuse:
        existing = GetWindow(row.id);
        if (!CountsAsPresent(row.id, existing)) {
            existing = nullptr;
        }
        break;
    case EWindowReuse::New:
        // The refusal is settled first, so that no open window is closed to make room for a
        // request that is turned down.
        refused = RefusesWhileWaiting(row.id);
        if (!refused) {
            MakeRoomForWindowOf(row.id);
        }
        return nullptr;
    }
    if (!existing) {
        // The waiting limit matters only when a new window would be needed; an existing one is
        // handled by its rule below.
        refused = RefusesWhileWaiting(row.id);
        return nullptr;
    }
    switch (row.reuse) {
    case EWindowReuse::Show:
    case EWindowReuse::FindShow:
        existing->SetShow(1);
        return existing;
    case EWindowReuse::Refuse:
    case EWindowReuse::FindRefuse:
        refused = true;
        return nullptr;
    // Serves Keep and FindKeep, which hand the window back without touching its visibility.
    default:
        return existing;
    }
}

void UIWindowMgr::MakeRoomForWindowOf(int windowId)
{
    UIWindow* oldest = nullptr;
    std::size_t open = 0;
    for (UIWindow* window : m_windows) {
        // Windows already due for deletion do not count, or one that is closing would push out a
        // second one.
        if (window->GetId() != windowId || std::ranges::find(m_deleteList, window) != m_deleteList.end()) {
            continue;
        }
        ++open;
        if (!oldest || window->GetSerial() < oldest->GetSerial()) {
            oldest = window;
        }
    }
    // The lowest serial marks the oldest window. With the limit just reached, closing one makes
    // room for exactly the one about to be made.
    if (open >= kMaxWindowsOfOneId) {
        PostDelete(oldest);
    }
}

bool UIWindowMgr::RefusesWhileWaiting(int windowId)
{
    // Without a box the next frame's flush frees them: a player may toggle a window more often
    // than that.
    if (!m_modal) {
        return false;
    }
    const auto waiting = std::size_t(std::ranges::count_if(
        m_deleteList, [windowId](const UIWindow* window) { return window->GetId() == windowId; }));
    if (waiting < kMaxWindowsOfOneId) {
        return false;
    }
    // One flag serves every id: while it is set, no further line is printed, whichever id reaches
    // the limit.
    if (!m_windowsOfOneIdFullReported) {
        m_windowsOfOneIdFullReported = true;
        std::fprintf(stderr, "quenmark: %zu windows of id %d wait to be closed; no further one opens meanwhile\n",
            waiting, windowId);
    }
    return true;
}

void UIWindowMgr::SizeOf(const SWindowIdRow& row, int& width, int& height) const
{
    switch (row.size) {
    case EWindowSize::Guild:
        width = m_guildWidth;
        height = m_guildHeight;
        break;
    case EWindowSize::Chat:
        width = 600;
        height = m_chatHeight;
        break;
    case EWindowSize::Minimap:
        width = m_minimapWidth;
        height = m_minimapHeight;
        break;
    default:
        width = row.width.Apply(ScreenWidth());
        height = row.height.Apply(ScreenHeight());
        break;
    }
}

void UIWindowMgr::PlaceOf(const SWindowIdRow& row, int width, int height, int& x, int& y) const
{
    if (row.place == EWindowPlace::Centered) {
        x = (ScreenWidth() - width) / 2;
        y = (ScreenHeight() - height) / 2;
    } else {
        x = row.x.Apply(ScreenWidth());
        y = row.y.Apply(ScreenHeight());
    }
}

UIWindow* UIWindowMgr::CreateFromRow(const SWindowIdRow& row)
{
    int width = 0, height = 0;
    // The comma expression runs SizeOf and yields false, so only OwnSize can stop the creation
    // here. The size must be known before the place, because centering uses it: a width of 300 on
    // a 1024 wide screen gives x = 362.
    if (row.size == EWindowSize::Deferred ? !OwnSize(row, width, height) : (SizeOf(row, width, height), false)) {
        return nullptr;
    }
    int x = 0, y = 0;
    if (row.place == EWindowPlace::Deferred ? !OwnPlace(row, width, height, x, y)
                                            : (PlaceOf(row, width, height, x, y), false)) {
        return nullptr;
    }
    const auto windowClass = m_classes.find(row.id);
    if (windowClass == m_classes.end() || !windowClass->second.make) {
        return nullptr;
    }
    const int argument = row.id == kReplayRecControlId ? (IsReplayRecording() ? 1 : 0) : row.constructorArgument;
    UIWindow* window = windowClass->second.make(argument);
    if (!window) {
        return nullptr;
    }
    // The slot is filled before the steps and Create run, so code called from them can already
    // find the window there.
    if (row.slot >= 0) {
        SlotRef(row.slot) = window;
    }
    StepsBeforeCreate(row.id, *window);
    window->Create(width, height);
    StepsAfterCreate(row.id, *window);
    // With place None the computed x and y are dropped, and the window stays where Create and the
    // steps around it left it.
    if (row.place != EWindowPlace::None) {
        window->Move(x, y);
    }
    if (row.layer != 0) {
        window->SetLayer(row.layer);
    }
    // MakeWindow sets the id again, but the window must already carry it when it is listed and
    // gets its record.
    window->SetId(row.id);
    // A few windows take their record before they are listed, and a few are listed hidden.
    const bool recordFirst = IsIn(kRecordBeforeAddIds, row.id);
    if (recordFirst) {
        SendPlacement(row, *window);
    }
    if (row.id == 257 || row.id == 258) {
        window->SetShow(0);
    }
    // This sort does not depend on the row's layer, since a window put in front may stand before
    // windows of a higher layer.
    if (row.id == kIllustrationId) {
        AddWindowFront(window);
        SortByLayer();
    } else {
        AddWindow(window);
    }
    if (row.layer != 0) {
        SortByLayer();
    }
    // The record is sent once, either before or after listing, and kSecondEquipId is sent none
    // from here.
    if (!recordFirst && row.id != kSecondEquipId) {
        SendPlacement(row, *window);
    }
    if (row.id != 257 && row.id != 258) {
        window->SetShow(1);
    }
    StepsAfterCreation(row.id, *window);
    return window;
}

void UIWindowMgr::SendPlacement(const SWindowIdRow& row, UIWindow& window)
{
    switch (row.record) {
    case EWindowRecord::Value:
        window.SendMsg(nullptr, 34, row.recordKey, 0, 0, 0);
        break;
    case EWindowRecord::Record:
    case EWindowRecord::RecordAsMsg53:
        // The record's address travels as an integer argument. A key without a record sends
        // nothing.
        if (SPlacementRecord* record = m_layout.Record(row.recordKey)) {
            window.SendMsg(nullptr, row.record == EWindowRecord::Record ? 34 : 53,
                reinterpret_cast<std::intptr_t>(record), 0, 0, 0);
        }
        break;
    case EWindowRecord::None:
        break;
    }
}

void UIWindowMgr::SortByLayer()
{
    // Puts the highest layer first. The sort must be stable so that windows of one layer keep
    // their order among themselves.
    std::stable_sort(m_windows.begin(), m_windows.end(),
        [](const UIWindow* a, const UIWindow* b) { return a->GetLayer() > b->GetLayer(); });
}
