/*
 * Passes a left press to the base check box only while this box is unchecked.
 */
#include "windows/styling/ui2ndcostumecheckbox.h"

void UI2ndCostumeCheckBox::OnLBtnDown(int x, int y)
{
    if (GetCheck() == 0) {
        UICheckBox::OnLBtnDown(x, y);
    }
}
