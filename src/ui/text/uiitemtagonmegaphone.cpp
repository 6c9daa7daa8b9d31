/*
 * Looks up the text dialog by its window id and reaches the input through it, whatever has the
 * focus. CanInsertTag stores the measured width of the offered name, and PlaceTagButton uses it to
 * judge the room left on the line.
 */
#include "ui/text/uiitemtagonmegaphone.h"

#include "ui/manager/windowids.h"
#include "ui/text/itemlinktarget.h"
#include "ui/text/itemtagedit.h"
#include "ui/text/uiitemtagbutton.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"

namespace {
constexpr int kDialogInputId = 475;
} // namespace

UIWindow* UIItemTagOnMegaPhone::HostWindow() const
{
    return GetUIHost().GetWindow(kNpcTextEditDialogWnd);
}

IItemLinkTarget* UIItemTagOnMegaPhone::Dialog() const
{
    return dynamic_cast<IItemLinkTarget*>(HostWindow());
}

IItemTagEdit* UIItemTagOnMegaPhone::HostEdit() const
{
    IItemLinkTarget* dialog = Dialog();
    return dialog ? dynamic_cast<IItemTagEdit*>(dialog->GetItemTagEdit()) : nullptr;
}

bool UIItemTagOnMegaPhone::CanInsertTag(std::string_view name, int hostWidth)
{
    IItemLinkTarget* dialog = Dialog();
    // The tag limit is tested before anything is stored, so a refused fourth link leaves the last
    // width alone.
    if (!dialog || m_records.size() >= std::size_t(kMaxTags)) {
        return false;
    }
    m_hostWidth = hostWidth;
    m_lastTagWidth = dialog->MeasureLinkText(BracketedName(name));
    return FitsHost(name, hostWidth);
}

void UIItemTagOnMegaPhone::PlaceTagButton(UIItemTagButton* button, std::string_view before, int xHint)
{
    IItemLinkTarget* dialog = Dialog();
    UIWindow* input = dialog ? dialog->GetItemTagEdit() : nullptr;
    if (!input || input->GetId() != kDialogInputId) {
        return;
    }
    const int width = dialog->MeasureLinkText(before);
    int x = xHint != 0 ? xHint : input->GetX() + width + 2;
    // This overrides the hint as well: with 150 pixels of text, a stored width of 60 and an input
    // 200 wide, the button goes off view.
    if (m_lastTagWidth + width > input->GetWidth()) {
        x = kOffView;
    }
    button->Move(x, input->GetY() + 1);
}
