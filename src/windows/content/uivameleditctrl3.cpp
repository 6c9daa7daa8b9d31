/*
 * Fits the thin mail scroll bar when the edit is created.
 */
#include "windows/content/uivameleditctrl3.h"

#include "windows/content/uivamelscrollbar.h"

void UIVamelEditCtrl3::OnCreate(int width, int height)
{
    InstallScrollBar(new UIVamelScrollBar, kScrollBarInset, width, height);
}
