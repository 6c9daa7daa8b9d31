#include "windows/uimenuicon.h"

#include "windows/uimenuiconwnd.h"

#include <optional>
#include <string>

void UIMenuIcon::OnMouseMove(int, int)
{
    if (const std::optional<std::string> toolTip = UIMenuIconWnd::ToolTipFor(GetId())) {
        SetToolTip(toolTip->c_str());
    }
}
