#include "appmode/modeballoontext.h"

namespace {
constexpr int kInitialSize = 8;
}

std::unique_ptr<UIModeBalloonText> MakeModeBalloonText()
{
    auto balloon = std::make_unique<UIModeBalloonText>();
    balloon->Create(kInitialSize, kInitialSize);
    return balloon;
}
