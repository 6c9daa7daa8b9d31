/*
 * Makes the balloon window at a small starting size and, when it is destroyed, has the current
 * mode drop its pointer to it.
 */
#include "appmode/modeballoontext.h"

#include "appmode/mode.h"
#include "appmode/modemgr.h"

namespace {
constexpr int kInitialSize = 8;
}

std::unique_ptr<UIModeBalloonText> MakeModeBalloonText()
{
    auto balloon = std::make_unique<UIModeBalloonText>();
    balloon->Create(kInitialSize, kInitialSize);
    return balloon;
}

UIModeBalloonText::~UIModeBalloonText()
{
    if (CMode* mode = g_modeMgr.GetMode(g_modeMgr.GetModeType())) {
        mode->ForgetBalloonText(this);
    }
}
