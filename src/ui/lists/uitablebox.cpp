#include "ui/uitablebox.h"

void UITableBox::OnDraw()
{
    ClearDC(0);
}
