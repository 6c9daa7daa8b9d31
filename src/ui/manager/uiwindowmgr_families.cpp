/*
 * Manages the windows that exist in numbers rather than once per id: sub chats by key, mini party
 * windows by slot and member, and browsers by handle. Each family has its own container beside the
 * general window list, and a window leaving a family is usually posted for deletion while its
 * entry is dropped at once. Mini party windows are made from the party data and saved positions in
 * g_clientState, then laid out together in a grid. Removal requests for members and browsers are
 * queued and carried out by a separate call.
 */
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "ui/manager/menuwindow.h"
#include "ui/manager/minipartywindow.h"
#include "ui/manager/subchatwindow.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/webbrowser.h"
#include "ui/manager/windowids.h"
#include "ui/manager/windowidtable.h"
#include "ui/manager/windowmessages.h"
#include "ui/uicolours.h"
#include "ui/uisupport.h"
#include "ui/window/uiwindow.h"

#include <algorithm>
#include <set>

namespace {

constexpr int kSubChatClassId = 130;
constexpr int kSubChatWidth = 300;
constexpr int kSubChatHeight = 95;
constexpr int kPopupMenuSlot = 18;
// The size of the window itself. The grid steps by the cell size plus the gap instead.
constexpr int kMiniPartyWidth = 174;
constexpr int kMiniPartyHeight = 52;
constexpr int kMiniPartyGap = 3;
constexpr int kMiniPartyLeft = 20;
constexpr int kMemberRecordMsg = 23;
constexpr int kMenuAttachMsg = 49;
constexpr int kMiniPartyNotifyButton = 34;
constexpr int kBrowserLimitMsg = 1578;
constexpr std::uint32_t kDragAlpha = 128;

// Gives null for a null window and for one of another class, so callers test the result instead of
// the window's id.
IMiniPartyWindow* MiniParty(UIWindow* window)
{
    return dynamic_cast<IMiniPartyWindow*>(window);
}

const IMiniPartyWindow* MiniParty(const UIWindow* window)
{
    return dynamic_cast<const IMiniPartyWindow*>(window);
}

int SlotOf(const UIWindow* window)
{
    // A window that is no mini party window answers -1, which MoveToMiniPartySlot raises to slot
    // 0.
    const IMiniPartyWindow* miniParty = MiniParty(window);
    return miniParty ? miniParty->GetSlotIndex() : -1;
}

int AidOf(const UIWindow* window)
{
    const IMiniPartyWindow* miniParty = MiniParty(window);
    return miniParty ? miniParty->GetMember().m_aid : 0;
}

} // namespace

// Shows the sub chat of this key, building it first if there is none. Size and place are used only
// for a new window; one that exists keeps its own. A place of -1, -1 asks for the cascade: key 3
// gives x = 3 * 10 + 100 = 130 and y = 3 * 20 + 100 = 160.
UIWindow* UIWindowMgr::MakeSubChatWnd(int key, int x, int y, int width, int height)
{
    const int screenWidth = ScreenWidth();
    const int screenHeight = ScreenHeight();
    // The key comes from saved settings: the cascade is computed in 64 bits and the place
    // brought onto the screen below.
    if (x == -1 && y == -1) {
        x = ClampToInt(std::int64_t(key) * 10 + 100);
        y = ClampToInt(std::int64_t(key) * 20 + 100);
    }
    // The width is settled before x, because a window beyond the right edge is set back by exactly
    // its width.
    if (width <= 0 || width > screenWidth) {
        width = kSubChatWidth;
    }
    if (height <= 0 || height > screenHeight) {
        height = kSubChatHeight;
    }
    if (x > screenWidth) {
        x = screenWidth - width;
    }
    if (y > screenHeight) {
        y = 100;
    }
    UIWindow* window = GetSubChatWnd(key);
    if (!window) {
        const auto windowClass = m_classes.find(kSubChatClassId);
        const SWindowIdRow* row = FindWindowIdRow(kSubChatClassId);
        if (windowClass == m_classes.end() || !windowClass->second.make) {
            return nullptr;
        }
        // A missing table row is no obstacle, as it only supplies the constructor argument; a
        // missing class is.
        window = windowClass->second.make(row ? row->constructorArgument : 0);
        if (!window) {
            return nullptr;
        }
        // The number is set before Create, so the window already knows it while it builds itself.
        if (auto* subChat = dynamic_cast<ISubChatWindow*>(window)) {
            subChat->SetNumber(key);
        }
        window->Create(width, height);
        window->Move(x, y);
        AddWindow(window);
        m_subChats[key] = window;
    }
    window->SetShow(1);
    return window;
}

void UIWindowMgr::RemoveSubChatWnd(int key)
{
    const auto found = m_subChats.find(key);
    if (found != m_subChats.end()) {
        // The window is only posted for deletion, but its key is free at once, so MakeSubChatWnd
        // can build a new window under it.
        PostDelete(found->second);
        m_subChats.erase(found);
    }
}

UIWindow* UIWindowMgr::GetSubChatWnd(int key) const
{
    const auto found = m_subChats.find(key);
    return found != m_subChats.end() ? found->second : nullptr;
}

void UIWindowMgr::RenumberSubChatWnds()
{
    // Closes the gaps between keys and keeps their order: 2, 5 and 9 become 0, 1 and 2. A second
    // map is filled because changing keys in the map being walked would disturb the walk.
    std::map<int, UIWindow*> renumbered;
    for (const auto& [key, window] : m_subChats) {
        const int number = int(renumbered.size());
        renumbered.emplace(number, window);
        if (auto* subChat = dynamic_cast<ISubChatWindow*>(window)) {
            subChat->SetNumber(number);
        }
    }
    m_subChats.swap(renumbered);
}

bool UIWindowMgr::IsSubChatWnd(const UIWindow* window) const
{
    // Empty slots hold null and would match a null window, which is why the return line tests
    // window as well.
    const bool slot = std::any_of(std::begin(kSubChatSlots), std::end(kSubChatSlots),
        [this, window](int id) { return m_slots[std::size_t(id)] == window; });
    return window && (slot || std::any_of(m_subChats.begin(), m_subChats.end(), [window](const auto& entry) {
        return entry.second == window;
    }));
}

int UIWindowMgr::MiniPartyTop()
{
    if (const UIWindow* menuIcon = GetWindow(kMenuIconId)) {
        return menuIcon->GetY() + menuIcon->GetHeight();
    }
    // Without the menu icon the grid starts at three tenths of the screen height: 768 gives 230.
    return int(float(ScreenHeight()) * 0.3f);
}

int UIWindowMgr::MiniPartyRows()
{
    // On a screen too small for the formula every slot gets a column of its own.
    const int rows = (ScreenHeight() - MiniPartyTop()) / (kMiniPartyCellHeight + kMiniPartyGap) - 3;
    // The lower bound of 1 also matters to MoveToMiniPartySlot, which divides by the number of
    // rows.
    return std::max(1, rows);
}

void UIWindowMgr::MoveToMiniPartySlot(UIWindow& window, int top, int rows)
{
    // Slots are outside input (saved settings): the place is computed in 64 bits.
    const std::int64_t slot = std::max(0, SlotOf(&window));
    // Slots fill a column from top to bottom before the next one starts: with 5 rows, slot 7 lands
    // in column 1, row 2.
    const std::int64_t column = slot / rows;
    const std::int64_t row = slot % rows;
    window.Move(ClampToInt(column * (kMiniPartyCellWidth + kMiniPartyGap) + kMiniPartyLeft),
        ClampToInt(row * (kMiniPartyCellHeight + kMiniPartyGap) + top));
}

void UIWindowMgr::LayoutMiniPartyWnds()
{
    const int top = MiniPartyTop();
    const int rows = MiniPartyRows();
    for (UIWindow* window : m_miniParty) {
        MoveToMiniPartySlot(*window, top, rows);
    }
}

void UIWindowMgr::AddMiniPartyWnd(UIWindow* window)
{
    // Lists the window and then lays out the whole grid. Code that adds many windows calls
    // ListMiniPartyWnd instead and lays out once at the end.
    if (ListMiniPartyWnd(window)) {
        LayoutMiniPartyWnds();
    }
}

bool UIWindowMgr::ListMiniPartyWnd(UIWindow* window)
{
    // Only windows that cast to IMiniPartyWindow and that AddWindow accepts enter m_miniParty.
    // ShiftMiniPartySlots uses the cast without a test and depends on this.
    if (!MiniParty(window) || !AddWindow(window)) {
        return false;
    }
    m_miniParty.push_back(window);
    return true;
}

int UIWindowMgr::FindFreeMiniPartySlot() const
{
    // The same answer as a table of grid flags, without writing outside it for a saved slot
    // far beyond the grid.
    std::set<int> used;
    for (const UIWindow* window : m_miniParty) {
        used.insert(SlotOf(window));
    }
    // With n windows, either one of the slots 0 to n - 1 is free or they fill exactly those, and
    // then n is free. Slots 0, 2 and 3 give 1; slots 0 and 1 give 2.
    const int count = int(m_miniParty.size());
    for (int slot = 0; slot < count; ++slot) {
        if (!used.contains(slot)) {
            return slot;
        }
    }
    return count;
}

UIWindow* UIWindowMgr::FindMiniPartyWndBySlot(int slot) const
{
    const auto found = std::find_if(
        m_miniParty.begin(), m_miniParty.end(), [slot](const UIWindow* window) { return SlotOf(window) == slot; });
    return found != m_miniParty.end() ? *found : nullptr;
}

UIWindow* UIWindowMgr::FindMiniPartyWndByAid(int aid) const
{
    const auto found = std::find_if(
        m_miniParty.begin(), m_miniParty.end(), [aid](const UIWindow* window) { return AidOf(window) == aid; });
    return found != m_miniParty.end() ? *found : nullptr;
}

void UIWindowMgr::NotifyListedWnds(int aid, std::intptr_t value1, std::intptr_t value2)
{
    if (UIWindow* window = FindMiniPartyWndByAid(aid)) {
        window->SendMsg(nullptr, kButtonMsg, kMiniPartyNotifyButton, aid, value1, value2);
    }
}

// Makes room at a slot for a dropped member by pushing the occupant one slot on, and whoever sits
// there in turn, until a gap absorbs the push. With A in 0, B in 1 and C in 3, a drop on 0 moves A
// to 1 and B to 2, while C stays. Each new slot is saved as well, but the windows do not move on
// screen until the next layout.
void UIWindowMgr::ShiftMiniPartySlots(int droppedAid, int& outSlot, int slot, int skipAid)
{
    // A skipAid of 0 marks the outermost call. Inner calls pass the aid of the window just moved,
    // which now sits in the very slot being cleared and must not be pushed again.
    const bool outermost = skipAid == 0;
    // The step to slot + 1 would overflow here. An outermost call that stops at this point leaves
    // outSlot and the saved position unchanged.
    if (slot == INT32_MAX) {
        return;
    }
    if (outermost) {
        outSlot = slot;
        g_clientState.SetWindowPos(droppedAid, slot);
    }
    // The list is walked over a copy: the inner calls move windows of the same list.
    const std::vector<UIWindow*> windows = m_miniParty;
    for (UIWindow* window : windows) {
        IMiniPartyWindow* miniParty = MiniParty(window);
        const int aid = miniParty->GetMember().m_aid;
        if (miniParty->GetSlotIndex() != slot || (!outermost && aid == skipAid)) {
            continue;
        }
        miniParty->SetSlotIndex(slot + 1);
        g_clientState.SetWindowPos(aid, slot + 1);
        ShiftMiniPartySlots(droppedAid, outSlot, slot + 1, aid);
        // The outermost call pushes just one occupant, while inner calls clear every other window
        // out of their slot.
        if (outermost) {
            return;
        }
    }
}

// Builds and lists one window but leaves the layout to the caller, so the window has no grid place
// until LayoutMiniPartyWnds runs.
UIWindow* UIWindowMgr::MakeMiniPartyWnd(int slot, SMemberInfo& member)
{
    UIWindow* window = m_hooks.makeMiniPartyWnd ? m_hooks.makeMiniPartyWnd() : nullptr;
    IMiniPartyWindow* miniParty = MiniParty(window);
    if (!miniParty) {
        UIWindow::Destroy(window);
        return nullptr;
    }
    window->Create(kMiniPartyWidth, kMiniPartyHeight);
    miniParty->SetSlotIndex(slot);
    ListMiniPartyWnd(window);
    // The message carries the address of the caller's record. Both loops that call this pass a
    // local variable, so the address holds only during that pass of the loop.
    window->SendMsg(nullptr, kMemberRecordMsg, reinterpret_cast<std::intptr_t>(&member), 0, 0, 0);
    return window;
}

bool UIWindowMgr::PostponesMiniPartyWnds(void (UIWindowMgr::*rebuild)())
{
    const bool waiting = std::ranges::any_of(m_deleteList, [](UIWindow* window) { return MiniParty(window); });
    // Remembers which rebuild is due while a modal box is up and mini party windows still wait for
    // deletion. The latest request replaces an earlier one, and a rebuild that may run now clears
    // the note.
    m_miniPartyDue = m_modal && waiting ? rebuild : nullptr;
    return m_miniPartyDue != nullptr;
}

void UIWindowMgr::MakeSavedMiniPartyWnds()
{
    if (PostponesMiniPartyWnds(&UIWindowMgr::MakeSavedMiniPartyWnds)) {
        return;
    }
    // Every party list names the whole party again: a member's window is kept and told the new
    // record, so that lists never double the windows, and the windows of members the list no
    // longer names go. The grid is laid out once, not once per window: every move snaps
    // against every window.
    std::set<int> listed;
    const int count = g_clientState.GetPartyMemberCount();
    for (int i = 0; i < count; ++i) {
        SMemberInfo member = g_clientState.GetPartyMemberAt(i);
        // Recording the aid in the same test also skips a member named twice, so nobody gets two
        // windows.
        if (member.m_valid == 0 || !listed.insert(member.m_aid).second) {
            continue;
        }
        if (UIWindow* shown = FindMiniPartyWndByAid(member.m_aid)) {
            shown->SendMsg(nullptr, kMemberRecordMsg, reinterpret_cast<std::intptr_t>(&member), 0, 0, 0);
            continue;
        }
        const SWindowPos saved = g_clientState.FindWindowPos(member.m_aid);
        // A member without a saved position starts in slot 0.
        MakeMiniPartyWnd(saved.m_valid ? saved.m_value : 0, member);
    }
    // The list drops the entry while the window itself is only posted for deletion, so the layout
    // below no longer counts it.
    std::erase_if(m_miniParty, [this, &listed](UIWindow* window) {
        if (listed.contains(AidOf(window))) {
            return false;
        }
        PostDelete(window);
        return true;
    });
    LayoutMiniPartyWnds();
}

void UIWindowMgr::RequestMiniPartyRemoval(int aid)
{
    // The saved position must go before the rebuild, because RebuildMiniPartyWnds makes windows
    // only for members that have one. The queued aid is dealt with later by
    // RemoveMiniPartyRequests.
    g_clientState.RemoveWindowPos(aid);
    m_miniPartyRemovals.push_back(aid);
    if (m_hooks.refreshPartyWindow) {
        m_hooks.refreshPartyWindow();
    }
    RebuildMiniPartyWnds();
}

void UIWindowMgr::RemoveMiniPartyRequests()
{
    if (m_miniPartyRemovals.empty()) {
        return;
    }
    std::vector<int> removals;
    // Swapping the queue out first means that requests arriving during the loop wait for the next
    // call and do not disturb this one.
    removals.swap(m_miniPartyRemovals);
    for (int aid : removals) {
        while (UIWindow* window = FindMiniPartyWndByAid(aid)) {
            // The entry is erased before the window is disposed of, so the next search cannot
            // return the same window. The loop repeats because an aid may be listed more than
            // once.
            std::erase(m_miniParty, window);
            DisposeWindow(window);
        }
    }
}

void UIWindowMgr::CloseMiniPartyWnds()
{
    // The loop walks m_miniParty itself, so PostDelete must leave that list alone; it is emptied
    // afterwards.
    for (UIWindow* window : m_miniParty) {
        PostDelete(window);
    }
    m_miniParty.clear();
}

// Closes every mini party window and builds new ones for the members that have a saved position.
// Unlike MakeSavedMiniPartyWnds, it keeps no existing window and gives none to a member without a
// position.
void UIWindowMgr::RebuildMiniPartyWnds()
{
    if (PostponesMiniPartyWnds(&UIWindowMgr::RebuildMiniPartyWnds)) {
        return;
    }
    CloseMiniPartyWnds();
    std::vector<SWindowPos> saved;
    const int count = g_clientState.GetPartyMemberCount();
    for (int i = 0; i < count; ++i) {
        const SMemberInfo member = g_clientState.GetPartyMemberAt(i);
        if (member.m_valid == 0) {
            continue;
        }
        const SWindowPos entry = g_clientState.FindWindowPos(member.m_aid);
        if (entry.m_valid) {
            saved.push_back(entry);
        }
    }
    // The positions were copied out beforehand, since the list is now emptied and refilled only
    // with entries whose window could be made. Positions of people no longer in the party vanish
    // this way.
    g_clientState.ClearWindowPosList();
    for (const SWindowPos& entry : saved) {
        SMemberInfo member = g_clientState.GetPartyMemberByAid(entry.m_key);
        if (member.m_valid == 0) {
            continue;
        }
        UIWindow* window = MakeMiniPartyWnd(entry.m_value, member);
        if (!window) {
            continue;
        }
        g_clientState.AddWindowPos(entry.m_key, entry.m_value);
        // An open popup menu may belong to a mini party window that was just replaced. It is
        // matched by slot, and the new window in that slot is sent the attach message.
        UIWindow* menu = m_slots[kPopupMenuSlot];
        const auto* menuOwner = dynamic_cast<const IMenuWindow*>(menu);
        if (menuOwner && menuOwner->GetOwnerKind() == IMenuWindow::kMiniPartyOwner
            && menuOwner->GetOwnerIndex() == entry.m_value) {
            window->SendMsg(nullptr, kMenuAttachMsg, 0, 0, 0, 0);
            menu->Move(menu->GetX(), menu->GetY());
        }
    }
    LayoutMiniPartyWnds();
    // The windows just made were added to the general list after the dragged window, so it is
    // raised again if it asks for that. The popup menu comes last and so ends up in front of it.
    if (const IMiniPartyWindow* dragged = MiniParty(m_dragMiniParty);
        dragged && dragged->WantsFront() && !m_dragMiniParty->IsRenderPrimitive()) {
        BringToFront(m_dragMiniParty);
    }
    if (m_slots[kPopupMenuSlot]) {
        BringToFront(m_slots[kPopupMenuSlot]);
    }
}

void UIWindowMgr::SetDragMiniPartyWnd(UIWindow* window)
{
    // At most one drag window exists, so the previous one is posted for deletion first. Null only
    // clears the drag. The window goes through AddWindow and not ListMiniPartyWnd, which keeps it
    // out of the grid and out of the lookups by slot or aid.
    if (m_dragMiniParty) {
        PostDelete(m_dragMiniParty);
    }
    m_dragMiniParty = window;
    if (window) {
        window->StartFade(kDragAlpha);
        AddWindow(window);
    }
}

bool UIWindowMgr::IsMiniPartyDragging() const
{
    const IMiniPartyWindow* dragged = MiniParty(m_dragMiniParty);
    // State 1 is what EndMiniPartyDrag sets on a window whose drag has ended.
    return dragged && dragged->GetMember().m_valid != 0 && m_dragMiniParty->GetState() != 1;
}

void UIWindowMgr::MoveDragMiniPartyWnd(int x, int y)
{
    if (const IMiniPartyWindow* dragged = MiniParty(m_dragMiniParty); dragged && dragged->GetMember().m_valid != 0) {
        // The grab point is subtracted so that the window stays under the same spot of the cursor:
        // x = 200 with a grab of 30 puts the left edge at 170.
        m_dragMiniParty->Move(x - dragged->GetGrabX(), y - dragged->GetGrabY());
    }
}

void UIWindowMgr::EndMiniPartyDrag()
{
    // A drag window without a valid member is left in place here; DeleteDraggedMiniPartyWnd drops
    // it without that condition.
    if (const IMiniPartyWindow* dragged = MiniParty(m_dragMiniParty); dragged && dragged->GetMember().m_valid != 0) {
        m_dragMiniParty->SetState(1);
        PostDelete(m_dragMiniParty);
        m_dragMiniParty = nullptr;
    }
}

void UIWindowMgr::DeleteDraggedMiniPartyWnd()
{
    if (m_dragMiniParty) {
        PostDelete(m_dragMiniParty);
        m_dragMiniParty = nullptr;
    }
}

void UIWindowMgr::ForgetFamilyMember(UIWindow* window)
{
    // Removes the pointer from all three places that may hold it and deletes nothing, so no family
    // keeps a pointer to a window that is going away.
    std::erase_if(m_subChats, [window](const auto& entry) { return entry.second == window; });
    std::erase(m_miniParty, window);
    if (m_dragMiniParty == window) {
        m_dragMiniParty = nullptr;
    }
}

IWebBrowser* UIWindowMgr::OpenBrowser(int width, int height)
{
    // Main and child browsers are in the same map and count towards this limit, although their own
    // open methods do not test it.
    if (m_browsers.size() >= kMaxBrowsers) {
        SendMsg(3, {}, 0, 0, 0);
        SendMsg(1, GetMsgString(kBrowserLimitMsg), kRed, 0, 0);
        return nullptr;
    }
    if (!m_hooks.makeBrowser) {
        return nullptr;
    }
    std::shared_ptr<IWebBrowser> browser = m_hooks.makeBrowser(EBrowserKind::Popup, 0, width, height);
    if (!browser || !browser->Create(width, height)) {
        return nullptr;
    }
    // The handle is read after Create has succeeded. If it is already taken, the new browser is
    // closed, so the one registered under it is not replaced.
    if (m_browsers.contains(browser->GetHandle())) {
        browser->Close();
        return nullptr;
    }
    m_browsers[browser->GetHandle()] = browser;
    return browser.get();
}

IWebBrowser* UIWindowMgr::OpenMainBrowser(int width, int height)
{
    if (!m_mainBrowser && m_hooks.makeBrowser) {
        m_mainBrowser = m_hooks.makeBrowser(EBrowserKind::Popup, 0, width, height);
        if (m_mainBrowser && m_mainBrowser->Create(width, height)) {
            // The main browser is held both by m_mainBrowser and by the map, so removal has to
            // release both. An entry already under its handle is kept.
            m_browsers.try_emplace(m_mainBrowser->GetHandle(), m_mainBrowser);
        }
    }
    return m_mainBrowser.get();
}

IWebBrowser* UIWindowMgr::OpenChildBrowser(std::intptr_t owner, int width, int height)
{
    if (IWebBrowser* found = FindBrowserByOwner(owner)) {
        return found;
    }
    if (!m_hooks.makeBrowser) {
        return nullptr;
    }
    std::unique_ptr<IWebBrowser> browser = m_hooks.makeBrowser(EBrowserKind::Child, owner, width, height);
    if (!browser || !browser->Create(width, height)) {
        return nullptr;
    }
    // The raw pointer is taken first because the order of arguments is unspecified: browser may be
    // moved from before GetHandle is called. If AddBrowser refuses, the browser is destroyed with
    // its parameter, so null is returned instead of made.
    IWebBrowser* made = browser.get();
    return AddBrowser(made->GetHandle(), std::move(browser)) ? made : nullptr;
}

bool UIWindowMgr::AddBrowser(std::uintptr_t handle, std::unique_ptr<IWebBrowser> browser)
{
    if (!browser || m_browsers.contains(handle)) {
        return false;
    }
    m_browsers[handle] = std::move(browser);
    return true;
}

IWebBrowser* UIWindowMgr::GetBrowser(std::uintptr_t handle) const
{
    const auto found = m_browsers.find(handle);
    return found != m_browsers.end() ? found->second.get() : nullptr;
}

IWebBrowser* UIWindowMgr::FindBrowserByOwner(std::intptr_t owner) const
{
    for (const auto& [handle, browser] : m_browsers) {
        if (browser && browser->GetOwner() == owner) {
            return browser.get();
        }
    }
    return nullptr;
}

void UIWindowMgr::RemoveBrowserWnd(std::uintptr_t handle)
{
    if (m_currentBrowser == handle) {
        m_currentBrowser = 0;
    }
    const auto found = m_browsers.find(handle);
    if (found != m_browsers.end()) {
        // The local pointer keeps the browser alive through Close after its entry is gone. Erasing
        // first also means that a Close which changes the map cannot invalidate found.
        const std::shared_ptr<IWebBrowser> browser = std::move(found->second);
        m_browsers.erase(found);
        if (browser) {
            browser->Close();
            if (m_mainBrowser == browser) {
                m_mainBrowser.reset();
            }
        }
    } else if (m_mainBrowser && m_mainBrowser->GetHandle() == handle) {
        const std::shared_ptr<IWebBrowser> browser = std::move(m_mainBrowser);
        browser->Close();
    }
}

void UIWindowMgr::RequestBrowserClose(std::uintptr_t handle)
{
    m_browserCloseRequests.push_back(handle);
}

void UIWindowMgr::CloseRequestedBrowsers()
{
    std::vector<std::uintptr_t> requests;
    // Handles requested while these browsers close wait for the next call. A handle that is no
    // longer known closes nothing.
    requests.swap(m_browserCloseRequests);
    for (std::uintptr_t handle : requests) {
        RemoveBrowserWnd(handle);
    }
}

bool UIWindowMgr::IsBrowserActive() const
{
    return std::any_of(m_browsers.begin(), m_browsers.end(),
        [](const auto& entry) { return entry.second && entry.second->IsActive(); });
}

void UIWindowMgr::CloseAllBrowsers()
{
    m_currentBrowser = 0;
    std::vector<std::shared_ptr<IWebBrowser>> browsers;
    for (auto& [handle, browser] : m_browsers) {
        // The main browser is skipped here and added once after the loop, so it is closed a single
        // time and last.
        if (browser && browser != m_mainBrowser) {
            browsers.push_back(std::move(browser));
        }
    }
    // The map and m_mainBrowser are both empty before the first Close, so whatever Close calls
    // back finds no browser to close again.
    m_browsers.clear();
    if (m_mainBrowser) {
        browsers.push_back(std::move(m_mainBrowser));
    }
    for (const auto& browser : browsers) {
        browser->Close();
    }
}

void UIWindowMgr::ServiceBrowsers()
{
    // OnProcess may open or close browsers, so the loop walks a copy of the handles and looks each
    // one up again. A browser opened meanwhile under a new handle is first served by the next
    // call.
    std::vector<std::uintptr_t> handles;
    for (const auto& entry : m_browsers) {
        handles.push_back(entry.first);
    }
    for (std::uintptr_t handle : handles) {
        if (m_browsers.empty()) {
            return;
        }
        const auto found = m_browsers.find(handle);
        if (found == m_browsers.end() || !found->second) {
            continue;
        }
        // Held here, the browser outlives a close from inside its own service.
        const std::shared_ptr<IWebBrowser> browser = found->second;
        browser->OnProcess();
    }
}
