/*
 * Passes an identified item to the window that the focused edit's id selects. Some edits take the
 * link themselves; others stand for a window that the host looks up.
 */
#include "ui/text/itemlinktarget.h"

#include "gamedata/iteminfo.h"
#include "ui/manager/windowids.h"
#include "ui/uihost.h"
#include "ui/window/uiwindow.h"

void RouteItemLinkToFocus(const SItemInfo& item)
{
    UIHost& host = GetUIHost();
    UIWindow* focus = host.GetFocusEdit();
    if (!focus || !item.m_isIdentified) {
        return;
    }
    UIWindow* target = nullptr;
    switch (focus->GetId()) {
    case 473:
    case 477:
        target = focus;
        break;
    case 476:
        target = host.GetMember(EHostMember::ChatWindow);
        break;
    case 474:
        target = host.GetWindow(kMailComposeWnd);
        break;
    case 475:
        target = host.GetWindow(kNpcTextEditDialogWnd);
        break;
    default:
        break;
    }
    // The cast gives null for a null target as well, so a missing window ends here quietly.
    if (auto* receiver = dynamic_cast<IItemLinkTarget*>(target)) {
        receiver->InsertItemLink(item);
    }
}
