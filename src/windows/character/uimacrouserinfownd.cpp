/*
 * Shows a name above a job text, both set through SetUser, which also asks for a redraw; a press
 * of the close button deletes the window by its id.
 */
#include "windows/character/uimacrouserinfownd.h"

#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"

void UIMacroUserInfoWnd::OnCreate(int /*width*/, int /*height*/)
{
    MakeCloseButton("", 0);
}

void UIMacroUserInfoWnd::OnDraw()
{
    ClearDC(0xFAFAFA);
    TextOut(5, 5, m_name, 0, 0, 12, 0, true);
    TextOut(5, 20, m_jobText, 0, 0, 12, 0);
}

std::intptr_t UIMacroUserInfoWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == kButtonMsg && value1 == kCloseButtonId) {
        // No member is used after this call, as it can end this object's life.
        GetUIHost().DeleteWindow(kWindowId);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}

void UIMacroUserInfoWnd::SetUser(std::string_view name, std::string_view jobText)
{
    m_name = name;
    m_jobText = jobText;
    Invalidate();
}
