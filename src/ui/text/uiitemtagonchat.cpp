/*
 * Binds links to the chat text held by the language object: insertion depends on the chat input
 * state, buttons are placed by measured text width, and an insertion replaces the whole input.
 */
#include "ui/text/uiitemtagonchat.h"

#include "appbase/language.h"
#include "ui/text/itemtagedit.h"
#include "ui/text/uiitemtagbutton.h"
#include "ui/uihost.h"

bool UIItemTagOnChat::CanInsertTag(std::string_view name, int hostWidth)
{
    const UIHost& host = GetUIHost();
    const UIWindow* focus = host.GetFocusEdit();
    const bool chatLine = focus && (focus->GetId() == 473 || focus->GetId() == 477);
    if (!chatLine && !host.IsChatTyping()) {
        RemoveAllTags();
        return false;
    }
    return FitsHost(name, hostWidth);
}

void UIItemTagOnChat::PlaceTagButton(UIItemTagButton* button, std::string_view before, int xHint)
{
    const IItemTagEdit* edit = HostEdit();
    if (!edit) {
        return;
    }
    // A non-zero hint, given for names scrolled off to the left, takes precedence over the
    // measured width.
    const int x = xHint != 0 ? xHint : GetTextWidth(before, 0, 0, kNameFontSize) + 2;
    button->Move(x, edit->GetTextRow() - 1);
}

void UIItemTagOnChat::PutHostText(std::string_view text)
{
    if (g_Language) {
        g_Language->ClearInput();
        g_Language->InsertText(text);
    }
}
