#pragma once

#include <string>

class UIFrameWnd;
struct SItemInfo;

// The name the content windows show for an item: its full name, and for an identified item
// with random options message 2600 made of that name and the option count. The window builds
// the name parts (a crafter not yet known makes it remembered for a redraw).
std::string MakeOptionItemName(UIFrameWnd& window, const SItemInfo& item);
