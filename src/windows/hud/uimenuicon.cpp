/*
 * Looks the tooltip up afresh on each move, so a changed hotkey shows at once.
 */
#include "windows/hud/uimenuicon.h"

#include "windows/hud/uimenuiconwnd.h"

#include <optional>
#include <string>

void UIMenuIcon::OnMouseMove(int, int)
{
    if (const std::optional<std::string> toolTip = UIMenuIconWnd::ToolTipFor(GetId())) {
        SetToolTip(toolTip->c_str());
    }
}
