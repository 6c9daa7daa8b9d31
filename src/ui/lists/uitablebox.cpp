/*
 * Clears the window to black, the background for its cells.
 */
#include "ui/lists/uitablebox.h"

void UITableBox::OnDraw()
{
    ClearDC(0);
}
