#include "resource/errorbox.h"

#include <atomic>
#include <cstdio>

namespace {

std::atomic<ErrorBoxFn> s_errorBox { nullptr };
std::atomic<ErrorNumberBoxFn> s_errorNumberBox { nullptr };

} // namespace

void SetErrorBox(ErrorBoxFn show)
{
    s_errorBox.store(show);
}

void ShowErrorBox(const std::string& text)
{
    if (const ErrorBoxFn show = s_errorBox.load()) {
        show(text);
    } else {
        std::fprintf(stderr, "Error: %s\n", text.c_str());
    }
}

void SetErrorNumberBox(ErrorNumberBoxFn show)
{
    s_errorNumberBox.store(show);
}

void ShowErrorNumberBox(int number)
{
    if (const ErrorNumberBoxFn show = s_errorNumberBox.load()) {
        show(number);
    } else {
        std::fprintf(stderr, "Error: %d\n", number);
    }
}
