#pragma once

#include "windows/menuitem.h"

#include <span>

class UIWindow;

// Opens the pop-up menu window (id 18) with the entries' texts in order, answering window
// `reportTo` (message 48 with the chosen entry's index), laid out and placed one pixel below
// and right of the mouse, kept on the screen. Null, and nothing opened, when there is no
// entry or no menu window can be made.
UIWindow* OpenPopupMenu(UIWindow* sender, int reportTo, std::span<const SMenuItem> items);
