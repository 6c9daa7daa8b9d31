#pragma once
// Looks at the town's windows as the town's steps need them: where a window or control is on
// the screen, what a list shows, which slot shows an item, and what the inventory holds.
#include "appmode/mode.h"

#include <array>
#include <optional>
#include <string>

class CSampleRoadPlayer;
class UIWindow;
namespace plat {
class Window;
}

UIWindow* ShownWindow(int windowId);
std::optional<SScreenRect> ScreenRectOf(const UIWindow* window);
// A window's rectangle on the screen, while it is open.
std::optional<SScreenRect> WindowRect(int windowId);
// A shown control anywhere inside an open window. List boxes are passed: one may carry its
// window's OK id too.
UIWindow* FindControl(int windowId, int controlId);
// A shown control anywhere among the open windows.
UIWindow* FindButton(int controlId);
// The middle of a window or control on the screen.
std::optional<std::array<int, 2>> CentreOf(const UIWindow* window);
// The screen point of the slot that shows the item in an item list window.
std::optional<std::array<int, 2>> SlotOf(int windowId, int itemId);
// A point inside the first row of a window's list box.
std::optional<std::array<int, 2>> FirstRowOf(int windowId);
// The rows of a window's list boxes, joined by " | ".
std::string ListRows(int windowId);
// The count of an item in the inventory, over all its stacks.
int HeldCount(int itemId);
// The text of the message box that runs modally, if one does.
std::optional<std::string> ModalBoxText();
// Clicks the OK button of the box that runs modally.
void AnswerModalBox(CSampleRoadPlayer& player, plat::Window& window);
