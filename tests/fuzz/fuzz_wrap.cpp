#include "3dlib/textdc.h"
#include "ui/text/textwrap.h"
#include "ui/text/tipboxlinksplit.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

STextLanguage g_fuzzLanguage;

STextLanguage FuzzLanguage()
{
    return g_fuzzLanguage;
}

// Service types whose code pages step by one byte, by lead bytes of 949, 932 and 874.
constexpr int kFuzzServices[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 14, 19 };

} // namespace

// The first byte is the budget, the second chooses the service (code page), the font-code
// switch and the carriage-return flag; the rest is the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) {
        return 0;
    }
    const int budget = data[0];
    const std::uint8_t flags = data[1];
    g_fuzzLanguage.serviceType = kFuzzServices[(flags & 0x0F) % std::size(kFuzzServices)];
    g_fuzzLanguage.multiLanguageInput = (flags & 0x10) != 0;
    SetTextLanguageSource(&FuzzLanguage);
    // A copy of exactly the text's size, so that any read past the end is seen.
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

    std::vector<std::string> lines;
    WrapText(text, lines, budget);
    // Every line but the last holds at least one byte of the text.
    if (lines.size() > text.size() + 1) {
        __builtin_trap();
    }
    lines.clear();
    WrapTextWithItemTokens(text, lines, budget, (flags & 0x20) != 0);
    if (lines.size() > 2 * text.size() + 2) {
        __builtin_trap();
    }
    // The tip-box pieces, with the budget as the link's offset in its row, give the text back
    // whole, and only the first of them may be empty.
    const std::vector<std::string> pieces = SplitTipboxLinkText(text, budget);
    std::string joined;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (k > 0 && pieces[k].empty()) {
            __builtin_trap();
        }
        joined += pieces[k];
    }
    if (joined != text) {
        __builtin_trap();
    }
    SetTextLanguageSource(nullptr);
    return 0;
}
