/*
 * Finds the game's open windows and their controls by id and turns what it finds into screen
 * points, text and counts that the town's steps can click or check. Each call reads the window
 * manager or the client state afresh, so nothing found is kept between frames. The window lookups
 * go through ShownWindow, and a missing window comes back as null, an empty optional or empty
 * text, which lets a step ask again until its window opens. AnswerModalBox is the one that acts
 * instead of looking.
 */
#include "townscreen.h"

#include "sampleroad.h"
#include "state/clientstate.h"
#include "ui/lists/uilistbox.h"
#include "ui/manager/uimessagebox.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/items/uiitembasewnd.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kHighestWindowId = 512;
// The inventory's indices looked at.
constexpr int kHighestItemIndex = 200;
// A point inside a list box's first row, from the box's corner.
constexpr int kRowInsetX = 20;
constexpr int kRowInsetY = 7;
// The step the slots of an item list are looked at in, and the point clicked from the corner
// where the item was found.
constexpr int kSlotScanStep = 4;
constexpr int kSlotInset = 6;

// Searches depth first. A hidden child is skipped with everything inside it, while a list box is
// never returned itself but its children are still searched.
UIWindow* FindShownIn(UIWindow* parent, int controlId)
{
    for (UIWindow* child : parent->Children()) {
        if (!child->IsShown()) {
            continue;
        }
        if (child->GetId() == controlId && !dynamic_cast<UIListBox*>(child)) {
            return child;
        }
        if (UIWindow* found = FindShownIn(child, controlId)) {
            return found;
        }
    }
    return nullptr;
}

std::vector<UIWindow*> ChildrenOf(int windowId)
{
    UIWindow* shown = ShownWindow(windowId);
    return shown ? shown->Children() : std::vector<UIWindow*> {};
}

} // namespace

UIWindow* ShownWindow(int windowId)
{
    return g_WindowMgr ? g_WindowMgr->GetWindow(windowId) : nullptr;
}

std::optional<SScreenRect> ScreenRectOf(const UIWindow* window)
{
    if (!window) {
        return std::nullopt;
    }
    // GetGlobalCoor shifts the point it is given by the window's place, so starting from 0, 0
    // yields the top left corner.
    int x = 0;
    int y = 0;
    window->GetGlobalCoor(x, y);
    return SScreenRect { x, y, x + window->GetWidth(), y + window->GetHeight() };
}

std::optional<SScreenRect> WindowRect(int windowId)
{
    return ScreenRectOf(ShownWindow(windowId));
}

UIWindow* FindControl(int windowId, int controlId)
{
    UIWindow* shown = ShownWindow(windowId);
    return shown ? FindShownIn(shown, controlId) : nullptr;
}

UIWindow* FindButton(int controlId)
{
    // Ids are tried upwards from 0, so when several windows hold the same control id, the lowest
    // window id wins.
    for (int id = 0; id < kHighestWindowId; ++id) {
        if (UIWindow* found = FindControl(id, controlId)) {
            return found;
        }
    }
    return nullptr;
}

std::optional<std::array<int, 2>> CentreOf(const UIWindow* window)
{
    const std::optional<SScreenRect> rect = ScreenRectOf(window);
    if (!rect) {
        return std::nullopt;
    }
    return std::array<int, 2> { (rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2 };
}

std::optional<std::array<int, 2>> SlotOf(int windowId, int itemId)
{
    auto* list = dynamic_cast<UIItemBaseWnd*>(ShownWindow(windowId));
    if (!list) {
        return std::nullopt;
    }
    int left = 0;
    int top = 0;
    list->GetGlobalCoor(left, top);
    // GetItemAt takes points relative to the window. The first hit lies near the slot's top left
    // edge, so the inset moves the click inside: a slot starting at x 33 is found at 36 and
    // clicked at 42.
    for (int y = 0; y < list->GetHeight(); y += kSlotScanStep) {
        for (int x = 0; x < list->GetWidth(); x += kSlotScanStep) {
            if (list->GetItemAt(x, y).ItemIdNumber() == itemId) {
                return std::array<int, 2> { left + x + kSlotInset, top + y + kSlotInset };
            }
        }
    }
    return std::nullopt;
}

std::optional<std::array<int, 2>> FirstRowOf(int windowId)
{
    for (UIWindow* child : ChildrenOf(windowId)) {
        if (dynamic_cast<UIListBox*>(child)) {
            // The inset is the starting point here: a list box at 100, 50 gives 120, 57.
            int x = kRowInsetX;
            int y = kRowInsetY;
            child->GetGlobalCoor(x, y);
            return std::array<int, 2> { x, y };
        }
    }
    return std::nullopt;
}

std::string ListRows(int windowId)
{
    std::string rows;
    for (UIWindow* child : ChildrenOf(windowId)) {
        if (auto* list = dynamic_cast<UIListBox*>(child)) {
            for (const std::string& row : list->GetItems()) {
                rows += (rows.empty() ? "" : " | ") + row;
            }
        }
    }
    return rows;
}

int HeldCount(int itemId)
{
    int count = 0;
    for (int index = 0; index < kHighestItemIndex; ++index) {
        const SItemInfo item = g_clientState.GetItemByIndex(index);
        // Entries with index 0 count as empty. Several stacks of one item add up, 3 and 2 giving
        // 5.
        if (item.m_index != 0 && item.ItemIdNumber() == itemId) {
            count += item.m_count;
        }
    }
    return count;
}

std::optional<std::string> ModalBoxText()
{
    auto* box = g_WindowMgr ? dynamic_cast<UIMessageBox*>(g_WindowMgr->GetCurrentMsgBox()) : nullptr;
    // A current message box is not enough: it must also be the window that runs modally.
    if (!box || !g_WindowMgr->IsModalOpen() || g_WindowMgr->GetModalWindow() != box) {
        return std::nullopt;
    }
    return box->GetShownText();
}

void AnswerModalBox(CSampleRoadPlayer& player, plat::Window& window)
{
    // Needs an open message box, so call it only once ModalBoxText has returned a text.
    UIWindow* box = g_WindowMgr->GetCurrentMsgBox();
    const std::vector<UIWindow*> buttons = box->Children();
    // Only the box's direct children are searched, and without an OK button nothing is clicked.
    const auto ok = std::ranges::find(buttons, UIMessageBox::kOkButton, &UIWindow::GetId);
    const std::optional<std::array<int, 2>> centre = ok != buttons.end() ? CentreOf(*ok) : std::nullopt;
    if (centre) {
        player.Click(window, (*centre)[0], (*centre)[1]);
    }
}
