/*
 * On Enter, gives the keyboard focus to the sibling that follows in the parent's child list, or
 * from the last child to the first editable one, before the message goes on to the parent.
 */
#include "ui/text/uieditctrl2.h"

#include "ui/uihost.h"

#include <algorithm>

void UIEditCtrl2::FocusNextField()
{
    if (!m_parent) {
        return;
    }
    const std::vector<UIWindow*>& siblings = m_parent->Children();
    const auto self = std::find(siblings.begin(), siblings.end(), this);
    if (self == siblings.end()) {
        return;
    }
    UIHost& host = GetUIHost();
    if (self + 1 == siblings.end()) {
        const auto first = std::find_if(
            siblings.begin(), siblings.end(), [](const UIWindow* child) { return child->IsEditable(); });
        host.SetFocusEdit(first != siblings.end() ? *first : nullptr);
    } else if (self[1]->IsEditable()) {
        host.SetFocusEdit(self[1]);
    }
}

std::intptr_t UIEditCtrl2::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == 0) {
        FocusNextField();
        // Bypasses UIEditCtrl::SendMsg, whose Enter handling may empty the language object, which
        // by then serves the newly focused field.
        return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
    }
    return UIEditCtrl::SendMsg(sender, message, value1, value2, value3, value4);
}
