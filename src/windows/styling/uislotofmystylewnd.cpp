/*
 * Builds one saved look as a preview with its purchase list below, and redraws itself when a child
 * reports a click.
 */
#include "windows/styling/uislotofmystylewnd.h"

#include "windows/styling/uidisplaycharacter.h"
#include "windows/styling/uishowinfownd.h"

void UISlotOfMyStyleWnd::OnCreate(int width, int height)
{
    m_preview = new UIDisplayCharacter(true);
    m_preview->Create(width, int(height * 0.6));
    m_preview->Move(0, 5);
    m_preview->SetShadowPosition(30, 76);
    AddChild(m_preview);
    m_showInfo = new UIShowInfoWnd;
    m_showInfo->Create(width, int(height * 0.4));
    // The height is shared 60 to 40: at 200 the preview gets 120 and this list 80, placed at 125.
    m_showInfo->Setup(479);
    m_showInfo->Move(0, int(height * 0.6) + 5);
    m_showInfo->SetPreview(m_preview);
    AddChild(m_showInfo);
}

std::intptr_t UISlotOfMyStyleWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == 6) {
        Invalidate();
        return 0;
    }
    return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
}
