/*
 * Builds an item's display name through the window, then wraps it in a message if the item is
 * identified and has options.
 */
#include "windows/content/optionitemname.h"

#include "gamedata/formatmsg.h"
#include "gamedata/iteminfo.h"
#include "ui/window/uiframewnd.h"

std::string MakeOptionItemName(UIFrameWnd& window, const SItemInfo& item)
{
    std::string name = window.MakeItemNameParts(item, false, true).text;
    if (item.m_isIdentified && item.m_optionCount > 0) {
        name = FormatMsg(2600, name, item.m_optionCount);
    }
    return name;
}
