/*
 * Divides the accessory page by fractions of its size and fills the show case once it is in place.
 * The show case starts at 38% of the width, just past the purchase list, which takes 35%: on a
 * page 500 wide it covers 190 to 490. Choices made in the show case reach the preview through the
 * shop window, not through this page's SendMsg.
 */
#include "windows/styling/uiaccessorycuswnd.h"

#include "ui/controls/uiimage.h"
#include "windows/styling/uiaccessoryshowcase.h"
#include "windows/styling/uidisplaycharacter.h"
#include "windows/styling/uishowinfownd.h"

void UIAccessoryCusWnd::OnCreate(int width, int height)
{
    m_preview = new UIDisplayCharacter;
    m_preview->Create(int(width * 0.33), int(height * 0.6));
    AddChild(m_preview);
    m_showInfo = new UIShowInfoWnd;
    m_showInfo->Create(int(width * 0.35), int(height * 0.4));
    m_showInfo->Setup(480);
    m_showInfo->Move(0, int(height * 0.6));
    m_showInfo->SetPreview(m_preview);
    AddChild(m_showInfo);
    m_showCase = new UIAccessoryShowCase(int(width * 0.6), height);
    m_showCase->Move(int(width * 0.38), 5);
    AddChild(m_showCase);
    // Fill works out its columns and margins from the show case's width and height, so the size
    // must be set by then.
    m_showCase->Fill();
}

void UIAccessoryCusWnd::OnDraw()
{
    ClearDC(0xFFFFFFFF);
    DrawBitmap(119, 0, GetUIBitmap("유저인터페이스\\styleshop\\line_dotted_2px.bmp"), true);
}

std::intptr_t UIAccessoryCusWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == 6) {
        Invalidate();
        return 0;
    }
    return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
}
