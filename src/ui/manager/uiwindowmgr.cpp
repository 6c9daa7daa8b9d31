/*
 * Owns the top-level windows and the pointers by which the rest of the program finds them. A
 * window enters through ListWindow, which marks it as listed, and usually leaves through
 * PostDelete and FlushDeleteList, so that it is not destroyed while its own code runs. Before
 * destruction ForgetWindowTree clears the slots, maps and focus pointers that lead to it. Passes
 * that call into windows walk a Snapshot, because such calls may change the list. The end of
 * m_windows is the front position.
 */
#include "ui/manager/uiwindowmgr.h"

#include "3dlib/surface.h"
#include "gamedata/gamedatahooks.h"
#include "state/clientstate.h"
#include "ui/manager/chattagtext.h"
#include "ui/manager/chatwindow.h"
#include "ui/manager/navigationwindow.h"
#include "ui/manager/roulettewindow.h"
#include "ui/manager/snapmgr.h"
#include "ui/manager/uidispatchscope.h"
#include "ui/manager/windowids.h"
#include "ui/window/uiwindow.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

UIWindowMgr* g_WindowMgr = nullptr;

namespace {

// Besides the chat and sub chat windows, the whisper windows and the macro detector stay over a
// map change.
constexpr int kMacroDetectorId = 285;
constexpr int kCharSelectSlots[] = { 277, 127, 128 };
constexpr int kMemorialDungeonId = 137;
// The windows that reopen at start when their record's SHOW value is set.
constexpr int kReopenedAtStartIds[] = { 8, 10, 11, 13, 37, 69, 321 };

bool Contains(const std::vector<UIWindow*>& list, const UIWindow* window)
{
    return std::find(list.begin(), list.end(), window) != list.end();
}

// Removes repeated entries too: PostDelete may have queued the same window more than once.
void EraseAll(std::vector<UIWindow*>& list, const UIWindow* window)
{
    list.erase(std::remove(list.begin(), list.end(), window), list.end());
}

} // namespace

UIWindowMgr::Snapshot::Snapshot(UIWindowMgr& mgr)
    : m_mgr(mgr)
{
    // There is one buffer per nesting depth, and a new one is made just when a pass nests deeper
    // than before. The buffers sit behind unique_ptr, so growing the pool does not move the list
    // an outer pass is walking.
    if (mgr.m_snapshotDepth == int(mgr.m_snapshots.size())) {
        mgr.m_snapshots.push_back(std::make_unique<std::vector<UIWindow*>>());
    }
    m_windows = mgr.m_snapshots[std::size_t(mgr.m_snapshotDepth++)].get();
    *m_windows = mgr.m_windows;
}

UIWindowMgr::Snapshot::~Snapshot()
{
    // Clearing keeps the buffer's capacity for the next pass at this depth. Snapshots must end in
    // reverse order of their creation, which local scope ensures.
    m_windows->clear();
    --m_mgr.m_snapshotDepth;
}

UIWindowMgr::UIWindowMgr()
{
    if (ServiceType() == 0) {
        m_loginOffsets[1] = -25;
    }
    ResetMembers();
}

UIWindowMgr::~UIWindowMgr()
{
    RemoveAllWindows();
    FreeSurvivors();
    for (UIWindow* window : std::exchange(m_leftWindows, {})) {
        UIWindow::Destroy(window);
    }
    UIDispatchScope::FlushPending();
    // The host stays set until the windows above are destroyed, and is cleared only if it is this
    // manager, so another host is left in place.
    if (&GetUIHost() == this) {
        SetUIHost(nullptr);
    }
}

void UIWindowMgr::RegisterWindowClass(int windowId, const SWindowClass& windowClass)
{
    // Registering an id again replaces its earlier class.
    m_classes[windowId] = windowClass;
}

bool UIWindowMgr::AddWindow(UIWindow* window)
{
    // Refusing a window that is already listed keeps each one in the list a single time; the
    // caller learns of it through false.
    if (!window || IsTopLevel(window)) {
        return false;
    }
    ListWindow(window, false);
    return true;
}

bool UIWindowMgr::AddWindowFront(UIWindow* window)
{
    if (!window || IsTopLevel(window)) {
        return false;
    }
    ListWindow(window, true);
    return true;
}

bool UIWindowMgr::IsTopLevel(const UIWindow* window) const
{
    // Reads the mark in the window instead of searching the list, so the pointer must be null or
    // still alive; a freed window must never be passed.
    return window && window->m_listedBy == this;
}

void UIWindowMgr::ListWindow(UIWindow* window, bool front)
{
    if (front) {
        m_windows.insert(m_windows.begin(), window);
    } else {
        m_windows.push_back(window);
    }
    // The mark and the list entry have to change together, because IsTopLevel trusts the mark
    // alone.
    window->m_listedBy = this;
}

void UIWindowMgr::DropFromList(UIWindow* window)
{
    if (window->m_listedBy != this) {
        return;
    }
    window->m_listedBy = nullptr;
    EraseAll(m_windows, window);
    // A pass over a snapshot asks IsTopLevel of each window before it touches it: a window
    // that leaves during the pass may be freed before the pass reaches it.
    for (int depth = 0; depth < m_snapshotDepth; ++depth) {
        // The entry becomes null instead of being erased, since erasing would shift the elements
        // under a running loop. IsTopLevel(nullptr) is false, so the pass steps over it.
        std::replace(m_snapshots[std::size_t(depth)]->begin(), m_snapshots[std::size_t(depth)]->end(), window,
            static_cast<UIWindow*>(nullptr));
    }
}

void UIWindowMgr::PostDelete(UIWindow* window)
{
    if (!window) {
        return;
    }
    for (int slot : kCharSelectSlots) {
        // These slots are emptied at once, so a lookup through them no longer finds a window that
        // is merely waiting for its deletion.
        if (m_slots[std::size_t(slot)] == window) {
            m_slots[std::size_t(slot)] = nullptr;
        }
    }
    if (m_lastMouse == window) {
        m_lastMouse = nullptr;
    }
    // A box holds the flush back for as long as it waits, and the window is drawn until then
    // from its textures: its surfaces are needed again only if it draws anew.
    if (IsTopLevel(window)) {
        window->PackSurfaces();
    }
    m_deleteList.push_back(window);
}

void UIWindowMgr::FlushDeleteList()
{
    // A destroyed window takes its other entries out of the list (OnWindowDestroyed), so the
    // list is consumed from the front.
    while (!m_deleteList.empty()) {
        UIWindow* window = m_deleteList.front();
        // Taken out before the window is disposed of, as destruction edits this same list. Windows
        // queued meanwhile are handled by the same loop.
        m_deleteList.erase(m_deleteList.begin());
        DisposeWindow(window);
    }
    FreeSurvivors();
}

void UIWindowMgr::FreeSurvivors()
{
    std::vector<UIWindow*> survivors;
    // Swapped into a local list because Destroy leads to OnWindowDestroyed, which erases from
    // m_survivors and would upset a loop over it.
    survivors.swap(m_survivors);
    for (UIWindow* window : survivors) {
        UIWindow::Destroy(window);
    }
}

void UIWindowMgr::DisposeWindow(UIWindow* window)
{
    // An entry that is not a listed window, such as a child, is dropped without being destroyed.
    if (!IsTopLevel(window)) {
        return;
    }
    g_snapMgr.Unregister(window);
    // Has to come before Unlist, which destroys the window whose state is stored here.
    window->StoreInfo();
    Unlist(window);
}

void UIWindowMgr::Unlist(UIWindow* window)
{
    // Leaves the list first, then loses the pointers to it, and is destroyed last, since the two
    // steps before still read the window.
    DropFromList(window);
    ForgetWindowTree(window);
    UIWindow::Destroy(window);
}

void UIWindowMgr::ForgetWindowTree(UIWindow* window)
{
    // Takes the pointer by reference so it can null the member itself. Descendants count as well:
    // focus on an edit line inside the window would otherwise dangle once its parent is gone.
    const auto inside = [window](UIWindow*& member) {
        if (member && (member == window || member->HasAncestor(window))) {
            member = nullptr;
        }
    };
    inside(m_capture);
    inside(m_focus);
    inside(m_modal);
    inside(m_lastMouse);
    inside(m_activeWindow);
    inside(m_msgBox);
    for (UIWindow*& slot : m_slots) {
        inside(slot);
    }
    for (auto entry = m_idMap.begin(); entry != m_idMap.end();) {
        // erase returns the following entry, so the loop has no step of its own; advancing after
        // an erase would use an invalid iterator.
        entry = entry->second == window ? m_idMap.erase(entry) : std::next(entry);
    }
    for (auto entry = m_whisperWnds.begin(); entry != m_whisperWnds.end();) {
        entry = entry->second == window ? m_whisperWnds.erase(entry) : std::next(entry);
    }
    EraseAll(m_redrawList, window);
    ForgetFamilyMember(window);
    std::erase_if(
        m_snapRects, [window](const auto& item) { return item.first == window || item.first->HasAncestor(window); });
}

void UIWindowMgr::OnWindowDestroyed(UIWindow* window)
{
    // Repeats what Unlist has done for a listed window, which is harmless because the pointers are
    // null by then; for a window destroyed by another route it is the only cleanup.
    ForgetWindowTree(window);
    if (m_savedCaptureRoot == window) {
        m_savedCaptureRoot = nullptr;
        m_keepAlive = false;
    }
    DropFromList(window);
    EraseAll(m_deleteList, window);
    EraseAll(m_survivors, window);
    if (m_privateAirplane == window) {
        m_privateAirplane = nullptr;
    }
}

bool UIWindowMgr::KeepsAliveForModal(UIWindow* window)
{
    // While a modal window is up, the window saved as capture root is not destroyed. It moves from
    // the list to m_survivors, and FreeSurvivors destroys it later.
    if (!m_modal || window != m_savedCaptureRoot) {
        return false;
    }
    m_keepAlive = true;
    DropFromList(window);
    m_survivors.push_back(window);
    return true;
}

void UIWindowMgr::RemoveListed(UIWindow* window)
{
    if (KeepsAliveForModal(window)) {
        return;
    }
    window->StoreInfo();
    Unlist(window);
}

void UIWindowMgr::RemoveAllWindows()
{
    TakeAllWindows(false);
}

void UIWindowMgr::LeaveAllWindows()
{
    TakeAllWindows(true);
}

void UIWindowMgr::TakeAllWindows(bool leave)
{
    if (m_modal) {
        // Gives a waiting modal box the answer no, so that its loop can end. This must precede
        // ResetMembers, which clears m_modal.
        m_modalResult = kModalResultNo;
    }
    {
        // The inner scope ends the pass before the list itself is emptied below.
        const Snapshot pass(*this);
        for (UIWindow* window : pass.Windows()) {
            // Removing one window may have taken others with it; their entries are null by now.
            if (!IsTopLevel(window)) {
                continue;
            }
            if (leave) {
                window->StoreInfo();
                UIWindow::Leave(window);
            } else {
                RemoveListed(window);
            }
        }
    }
    for (UIWindow* window : m_windows) {
        // What is still listed loses its mark, as the list is cleared directly and not through
        // DropFromList.
        window->m_listedBy = nullptr;
    }
    if (leave) {
        // Windows that were left are not destroyed here; the manager's destructor does that.
        m_leftWindows.insert(m_leftWindows.end(), m_windows.begin(), m_windows.end());
    }
    m_windows.clear();
    m_deleteList.clear();
    m_snapRects.clear();
    ResetMembers();
    CloseAllBrowsers();
}

void UIWindowMgr::RemoveWindowsKeepChat()
{
    if (m_modal) {
        m_modalResult = kModalResultNo;
    }
    UIWindow* chat = m_slots[kChatWindowId];
    // Without a chat window there is nothing to build the kept set around, so everything goes.
    if (!chat) {
        RemoveAllWindows();
        return;
    }
    std::vector<UIWindow*> kept { chat };
    for (int slot : kSubChatSlots) {
        if (m_slots[std::size_t(slot)]) {
            kept.push_back(m_slots[std::size_t(slot)]);
        }
    }
    // Copied because ResetMembers empties m_subChats; the copy is put back at the end.
    const std::map<int, UIWindow*> subChatMap = m_subChats;
    for (const auto& entry : subChatMap) {
        kept.push_back(entry.second);
    }
    const auto stays = [&kept](UIWindow* window) {
        // The macro detector and the whisper windows are recognised by id, as they are not in the
        // kept list.
        return Contains(kept, window) || window->GetId() == kMacroDetectorId || window->GetId() == kWhisperWindowId;
    };
    {
        const Snapshot pass(*this);
        for (UIWindow* window : pass.Windows()) {
            if (IsTopLevel(window) && !stays(window)) {
                if (window->GetId() == kMemorialDungeonId) {
                    // The position is read while the window still exists; RemoveListed may destroy
                    // it.
                    g_clientState.m_memorialDunWndX = window->GetX();
                    g_clientState.m_memorialDunWndY = window->GetY();
                }
                RemoveListed(window);
            }
        }
    }
    m_deleteList.erase(std::remove_if(m_deleteList.begin(), m_deleteList.end(),
                           [&kept](UIWindow* window) { return !Contains(kept, window); }),
        m_deleteList.end());
    // The windows that stay are still found through their slots: the chat window, the sub chat
    // windows, and the macro detector, whose challenge and verdict the server sends later.
    std::vector<int> keptSlotIds { kChatWindowId, kMacroDetectorId };
    keptSlotIds.insert(keptSlotIds.end(), std::begin(kSubChatSlots), std::end(kSubChatSlots));
    std::vector<UIWindow*> keptSlots;
    for (int slot : keptSlotIds) {
        // Read after the pass, so the slot of a window destroyed there is already null and no dead
        // pointer is put back below.
        keptSlots.push_back(m_slots[std::size_t(slot)]);
    }
    std::erase_if(m_snapRects, [chat](const auto& item) { return item.first != chat; });
    ResetMembers();
    for (std::size_t i = 0; i < keptSlotIds.size(); ++i) {
        m_slots[std::size_t(keptSlotIds[i])] = keptSlots[i];
    }
    m_subChats = subChatMap;
}

void UIWindowMgr::ResetMembers()
{
    // Forgets pointers without destroying anything, so the caller must have dealt with the windows
    // before. The window list, the delete list, the survivors and the whisper map are not touched
    // here.
    m_idMap.clear();
    m_lastMouse = nullptr;
    m_capture = nullptr;
    m_focus = nullptr;
    m_modal = nullptr;
    m_slots.fill(nullptr);
    m_activeWindow = nullptr;
    m_modelessBoxes = 0;
    m_hidingState = 0;
    m_keptSerials.clear();
    m_subChats.clear();
    m_miniParty.clear();
    m_miniPartyRemovals.clear();
    m_miniPartyDue = nullptr;
    m_dragMiniParty = nullptr;
}

void UIWindowMgr::BringToFront(UIWindow* window)
{
    // While slot 140 is filled, window 203 is the one window that may be raised.
    if (m_slots[140] && (!window || window->GetId() != 203)) {
        return;
    }
    // If any of these windows exists, the order of the list is frozen.
    for (int blocking : { 278, 4, 199, 200 }) {
        if (GetWindow(blocking)) {
            return;
        }
    }
    if (!window) {
        return;
    }
    RaiseComparisonWnd(window);
    // An unlisted window, such as a child, changes nothing. Raising A in the list A, B, C gives B,
    // C, A.
    const auto found = std::find(m_windows.begin(), m_windows.end(), window);
    if (found != m_windows.end()) {
        m_windows.erase(found);
        m_windows.push_back(window);
    }
}

UIWindow* UIWindowMgr::FindWindowBySerial(std::uint32_t serial)
{
    // A listed window or a direct child of one.
    UIWindow* window = UIWindow::FromSerial(serial);
    if (!window || IsTopLevel(window)) {
        return window;
    }
    UIWindow* parent = window->GetParent();
    // A deeper descendant gives null although its serial is valid.
    return parent && IsTopLevel(parent) ? window : nullptr;
}

std::vector<int> UIWindowMgr::GetWindowIds() const
{
    std::vector<int> ids;
    ids.reserve(m_windows.size());
    for (const UIWindow* window : m_windows) {
        ids.push_back(window->GetId());
    }
    return ids;
}

void UIWindowMgr::PushFocusHistory(int windowId)
{
    if (IsExcludedFromHistory(windowId)) {
        return;
    }
    // Removing the id first keeps it in the history once, with the newest in front: pushing 8 onto
    // 5, 8 gives 8, 5.
    m_history.remove(windowId);
    m_history.push_front(windowId);
}

void UIWindowMgr::InvalidateAll()
{
    // Walks a copy, since a window's reaction may add or remove windows.
    const Snapshot pass(*this);
    for (UIWindow* window : pass.Windows()) {
        if (IsTopLevel(window)) {
            window->InvalidateAll();
        }
    }
}

void UIWindowMgr::ShowShopTitles(bool shown)
{
    m_showShopTitles = shown;
    SetShownById(kShopTitleId, shown ? 1 : 0);
}

void UIWindowMgr::SetShownById(int windowId, int shown)
{
    const Snapshot pass(*this);
    for (UIWindow* window : pass.Windows()) {
        // Does not stop at the first match, because several windows can share an id, as shop
        // titles do.
        if (IsTopLevel(window) && window->GetId() == windowId) {
            // Only the low byte counts: 1 shows, while 256 becomes 0 and hides.
            window->SetShow(shown & 0xFF);
        }
    }
}

bool UIWindowMgr::ShowWindow(int windowId, int shown)
{
    // Showing also raises the window; hiding stores its state instead.
    const auto showOrStore = [this, shown](UIWindow* window) {
        window->SetShow(shown);
        if (shown) {
            BringToFront(window);
        } else {
            window->StoreInfo();
        }
    };
    switch (windowId) {
    case 1: {
        // During a replay, option byte 6 set to 0 refuses the change before anything is recorded.
        if (IsReplayPlaying() && m_hooks.replayOptionByte && m_hooks.replayOptionByte(6) == 0) {
            return false;
        }
        // The wish is kept even if the window cannot be made.
        m_chatShown = shown;
        if (UIWindow* chat = m_slots[kChatWindowId] ? m_slots[kChatWindowId] : MakeWindow(kChatWindowId)) {
            showOrStore(chat);
        }
        return true;
    }
    case 15:
        if (UIWindow* window = MakeWindow(15)) {
            if (window->IsShown() != shown) {
                window->SetShow(shown);
            }
            if (shown) {
                BringToFront(window);
            }
        }
        // Returns false although the window was handled, so the result does not tell whether
        // anything was shown.
        return false;
    case 36:
        if (IsReplayPlaying() && m_hooks.replayOptionByte && m_hooks.replayOptionByte(7) == 0) {
            return false;
        }
        m_shortcutShown = shown;
        // These two windows are shown and hidden together, under the one flag m_shortcutShown.
        for (int id : { 36, 159 }) {
            if (UIWindow* window = MakeWindow(id)) {
                window->SetShow(shown);
                if (shown) {
                    BringToFront(window);
                }
            }
        }
        return true;
    case 46:
    case 276: {
        (windowId == 46 ? m_skillDescribeShown : m_roundBoxTooltipShown) = shown;
        UIWindow* window = GetWindow(windowId);
        // Hiding a window that does not exist must not create it just to hide it.
        if (!window && shown == 0) {
            return true;
        }
        window = window ? window : MakeWindow(windowId);
        if (!window) {
            return true;
        }
        if (windowId == 46) {
            showOrStore(window);
        } else {
            // Unlike 46, this window is neither raised when shown nor stored when hidden.
            window->SetShow(shown);
        }
        return true;
    }
    case 273:
        // Never made here: if it is absent the call has no effect, yet still returns true.
        if (UIWindow* minimap = GetWindow(273)) {
            minimap->SetShow(shown);
        }
        return true;
    default:
        return false;
    }
}

void UIWindowMgr::ApplyReplayOptions(std::uint8_t chatShown, std::uint8_t shortcutShown)
{
    // Zeroes the SHOW values so that none of these windows reopens by itself. The layout must hold
    // a value for each id in the list, as the pointer is not checked.
    for (int id : kReopenedAtStartIds) {
        *m_layout.ShowValue(id) = 0;
    }
    m_chatShown = chatShown;
    m_shortcutShown = shortcutShown;
}

void UIWindowMgr::SetScreenSize(int width, int height)
{
    m_screenWidth = width;
    m_screenHeight = height;
    m_chatX = 0;
    // Puts the chat at the bottom left: a screen height of 768 and a chat height of 150 give y
    // 618. m_chatHeight must be current when this runs.
    m_chatY = height - m_chatHeight;
}

void UIWindowMgr::SendRefresh(UIWindow* window, int message)
{
    // Accepting null lets the callers pass GetWindow's result directly, whether or not the window
    // is open.
    if (window) {
        window->SendMsg(nullptr, message, 0, 0, 0, 0);
    }
}

void UIWindowMgr::RefreshShortcutWnds()
{
    for (int id : { 8, 36, 159, 334 }) {
        SendRefresh(GetWindow(id), 23);
    }
}

void UIWindowMgr::RefreshGuildWnds()
{
    for (int id = 60; id <= 66; ++id) {
        SendRefresh(GetWindow(id), 60);
    }
}

void UIWindowMgr::RefreshClanWnd()
{
    SendRefresh(GetWindow(237), 60);
}

void UIWindowMgr::RefreshRouletteWnd()
{
    SendRefresh(GetWindow(269), 60);
}

void UIWindowMgr::MarkRouletteWnd()
{
    // The cast gives null both for a missing window and for one without this interface.
    if (auto* roulette = dynamic_cast<IRouletteWindow*>(GetWindow(269))) {
        roulette->SetReady(true);
    }
}

void UIWindowMgr::PressNaviButton()
{
    UIWindow* window = GetWindow(203);
    const auto* navigation = dynamic_cast<const INavigationWindow*>(window);
    // Ignored while the chat input is active, so that typing does not trigger the button.
    if (!navigation || m_chatInputActive) {
        return;
    }
    if (navigation->IsReadyForSearch()) {
        // Acts as a press of button 185 in that window, through the same message 6 that buttons
        // send.
        window->SendMsg(nullptr, 6, 185, 0, 0, 0);
    }
}

UIWindow* UIWindowMgr::GetOpenGuildWnd()
{
    // With several of them open, the one with the lowest id is returned.
    for (int id = 60; id <= 66; ++id) {
        if (UIWindow* window = GetWindow(id)) {
            return window;
        }
    }
    return nullptr;
}

int UIWindowMgr::ReplayCloseWindow(int windowId)
{
    // Window 251 is not closed here; its own id is returned in place of 1 or 0, so a caller can
    // tell the case apart.
    if (windowId == 251) {
        return 251;
    }
    return DeleteWindow(windowId) ? 1 : 0;
}

bool UIWindowMgr::IsReplayPlaying() const
{
    // An unset hook counts as no, here and in the two queries below.
    return m_hooks.isReplayPlaying && m_hooks.isReplayPlaying();
}

bool UIWindowMgr::IsReplayRecording() const
{
    return m_hooks.isReplayRecording && m_hooks.isReplayRecording();
}

bool UIWindowMgr::IsGameMode() const
{
    return m_hooks.isGameMode && m_hooks.isGameMode();
}

std::int32_t UIWindowMgr::GetWindowOptionValue(int option, int windowId) const
{
    // Outside a replay option 3 is 1 for any window, whatever the table holds.
    if (option == 3 && !IsReplayPlaying()) {
        return 1;
    }
    return m_options.Get(option, windowId);
}

bool UIWindowMgr::GetWindowOption(int option, int windowId) const
{
    return GetWindowOptionValue(option, windowId) != 0;
}

std::optional<std::string> UIWindowMgr::ConvertTagText(std::string_view text)
{
    auto* chat = dynamic_cast<IChatTagText*>(m_slots[kChatWindowId]);
    // nullopt means there is no chat window able to convert; it is distinct from an empty result.
    if (!chat) {
        return std::nullopt;
    }
    return chat->ConvertTagText(text);
}

UIWindow* UIWindowMgr::GetMember(EHostMember member) const
{
    switch (member) {
    case EHostMember::ChatWindow:
        return m_slots[kChatWindowId];
    case EHostMember::ChatInputLine1:
    case EHostMember::ChatInputLine2: {
        const auto* chat = dynamic_cast<const IChatWindow*>(m_slots[kChatWindowId]);
        if (!chat) {
            return nullptr;
        }
        return member == EHostMember::ChatInputLine1 ? chat->GetInputLine() : chat->GetSecondInputLine();
    }
    case EHostMember::CandidateWindow:
        return m_slots[51];
    case EHostMember::KeyStrokeWindow:
        return m_slots[85];
    case EHostMember::BasicInfoWindow:
        return m_slots[0];
    case EHostMember::Window182:
    case EHostMember::MailWindow: {
        // Uses find because this method is const and a lookup must not add an entry.
        const auto found = m_idMap.find(member == EHostMember::Window182 ? 182 : kMailComposeWnd);
        return found != m_idMap.end() ? found->second : nullptr;
    }
    case EHostMember::VendingPurchaseWindow:
    case EHostMember::VendingShopWindow: {
        // The sale shop's window or else the buying store's.
        const bool purchase = member == EHostMember::VendingPurchaseWindow;
        // Tried in order: 44 then 178 for a purchase, 43 then 177 for a shop. An entry holding
        // null is passed over in favour of the second id.
        for (const int id : { purchase ? 44 : 43, purchase ? 178 : 177 }) {
            if (const auto found = m_idMap.find(id); found != m_idMap.end() && found->second) {
                return found->second;
            }
        }
        return nullptr;
    }
    }
    return nullptr;
}

void UIWindowMgr::SetCursorAction(int action)
{
    if (m_hooks.setCursorAction) {
        m_hooks.setCursorAction(action);
    }
}

int UIWindowMgr::GetCursorAction() const
{
    return m_hooks.cursorAction ? m_hooks.cursorAction() : 0;
}

void UIWindowMgr::ShowBalloonText(std::string_view text, int x, int y, std::uint32_t color, bool colorCodes)
{
    if (m_hooks.showBalloonText) {
        m_hooks.showBalloonText(text, x, y, color, colorCodes);
    }
}

std::intptr_t UIWindowMgr::SendModeMsg(
    int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    // Without a mode hook the message is dropped and 0 returned, which a caller cannot tell from a
    // real answer of 0.
    return m_hooks.sendModeMsg ? m_hooks.sendModeMsg(message, value1, value2, value3, value4) : 0;
}
