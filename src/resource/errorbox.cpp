/*
 * Offers each error to the calling thread's capture first, then to the registered function, then
 * to standard error. Texts and numbers have separate pointers, so registering one box leaves the
 * other unchanged.
 */
#include "resource/errorbox.h"

#include "resource/errorboxcapture.h"

#include <atomic>
#include <cstdio>
#include <string>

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
    if (CErrorBoxCapture::Keep(text)) {
        return;
    }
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
    // Captures hold texts, so the number is kept as decimal digits: 42 becomes "42".
    if (CErrorBoxCapture::Keep(std::to_string(number))) {
        return;
    }
    if (const ErrorNumberBoxFn show = s_errorNumberBox.load()) {
        show(number);
    } else {
        std::fprintf(stderr, "Error: %d\n", number);
    }
}
