#include "appbase/errormsg.h"

#include <string>

plat::MessageResult ErrorMsg(std::string_view text, plat::MessageStyle style)
{
    // The platform's box service calls the desktop-restore hook of the 3-D device first.
    return plat::ShowMessageBox(text, "Error", style);
}

plat::MessageResult ErrorMsgNumber(int number)
{
    return ErrorMsg(std::to_string(number) + "\n", { plat::MessageButtons::Ok, plat::MessageIcon::None });
}
