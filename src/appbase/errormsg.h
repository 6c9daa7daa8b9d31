#pragma once

#include "platform/msgbox.h"

#include <string_view>

// The error box of every start-up step and data reader: the screen goes back to the desktop
// (when the 3-D device set its hook), then a box captioned "Error" shows `text`. Safe before
// the device exists. Returns the box's answer.
plat::MessageResult ErrorMsg(
    std::string_view text, plat::MessageStyle style = { plat::MessageButtons::Ok, plat::MessageIcon::Error });

// The same with the number as text ("%d\n") and an OK button.
plat::MessageResult ErrorMsgNumber(int number);
