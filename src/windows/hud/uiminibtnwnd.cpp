/*
 * Draws a picture button whose look follows another window's visibility, and flips that visibility
 * on a left click. The state is asked of the UI host at every draw instead of being kept here, so
 * Toggle only has to send the new state to the target and invalidate the button.
 */
#include "windows/hud/uiminibtnwnd.h"

#include "appbase/clientinfo.h"
#include "gamedata/msgstringtable.h"
#include "resource/bitmapres.h"
#include "resource/resmgr.h"
#include "ui/controls/uiimage.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"

namespace {

bool CanLoadPicture(std::string_view name)
{
    // With service type 0 the name is looked up as given; otherwise it is resolved to a UI image
    // path first.
    const std::string path = GetServiceType() != 0 ? ResolveUIImagePath(name) : std::string(name);
    return InstanceCResMgr().GetAs<CBitmapRes>(path) != nullptr;
}

} // namespace

void UIMiniBtnWnd::OnDraw()
{
    if (GetId() < 0) {
        return;
    }
    const UIWindow* target = GetUIHost().GetWindow(m_targetId);
    const bool shown = target && target->IsShown();
    DrawBitmap(0, 0, GetUIBitmap(shown ? m_shownImage : m_hiddenImage), false);
}

void UIMiniBtnWnd::OnLBtnDown(int /*x*/, int /*y*/)
{
    Toggle();
}

void UIMiniBtnWnd::Toggle()
{
    UIHost& host = GetUIHost();
    UIWindow* target = host.GetWindow(m_targetId);
    // Stays 1 when the target is absent, so a window made below is also shown and told of it.
    int shown = 1;
    if (target) {
        shown = target->IsShown() ? 0 : 1;
    } else {
        target = host.MakeWindow(m_targetId);
    }
    if (target) {
        target->SetShow(shown);
        target->SendMsg(this, kButtonMsg, kToggledButton, shown, 0, 0);
    }
    Invalidate();
}

void UIMiniBtnWnd::SetImageNames(std::string_view shownImage, std::string_view hiddenImage)
{
    if (CanLoadPicture(shownImage) && CanLoadPicture(hiddenImage)) {
        m_shownImage = shownImage;
        m_hiddenImage = hiddenImage;
    }
}
