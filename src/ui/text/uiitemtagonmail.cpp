/*
 * Turns an offset in the mail text into a place over its wrapped lines. The host window and edit
 * are found through the compose window, not the focus. PlaceTagButton counts off whole entries of
 * m_lines, which must therefore match the edit's current wrapping.
 */
#include "ui/text/uiitemtagonmail.h"

#include "ui/manager/windowids.h"
#include "ui/text/itemlinktarget.h"
#include "ui/text/itemtagedit.h"
#include "ui/text/uiitemtagbutton.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"

UIWindow* UIItemTagOnMail::HostWindow() const
{
    return GetUIHost().GetWindow(kMailComposeWnd);
}

IItemLinkTarget* UIItemTagOnMail::Compose() const
{
    return dynamic_cast<IItemLinkTarget*>(HostWindow());
}

IItemTagEdit* UIItemTagOnMail::HostEdit() const
{
    IItemLinkTarget* compose = Compose();
    return compose ? dynamic_cast<IItemTagEdit*>(compose->GetItemTagEdit()) : nullptr;
}

bool UIItemTagOnMail::CanInsertTag(std::string_view name, int hostWidth)
{
    return FitsHost(name, hostWidth);
}

void UIItemTagOnMail::PlaceTagButton(UIItemTagButton* button, std::string_view before, int)
{
    IItemLinkTarget* compose = Compose();
    UIWindow* editWindow = compose ? compose->GetItemTagEdit() : nullptr;
    const auto* edit = dynamic_cast<const IItemTagEdit*>(editWindow);
    if (!edit) {
        return;
    }
    std::string_view remaining = before;
    int linesWidth = 0;
    int line = 0;
    for (const std::string& text : m_lines) {
        // Text that ends exactly at a line's end counts that line as passed, so the button starts
        // the next one.
        if (remaining.size() < text.size()) {
            break;
        }
        remaining.remove_prefix(text.size());
        linesWidth += compose->MeasureLinkText(text);
        ++line;
    }
    const int lineHeight = edit->GetLineHeight();
    const int firstLine = edit->GetFirstVisibleLine();
    // A line height of 0 gives no visible lines, which avoids the division and parks the button.
    const int visibleLines = lineHeight > 0 ? editWindow->GetHeight() / lineHeight : 0;
    if (line < firstLine || line >= firstLine + visibleLines) {
        button->Move(kOffView, kOffView);
        return;
    }
    // Subtracting the passed lines leaves the width of the text before the name on its own line.
    button->Move(editWindow->GetX() + 2 + compose->MeasureLinkText(before) - linesWidth,
        editWindow->GetY() + (line - firstLine) * lineHeight);
}
