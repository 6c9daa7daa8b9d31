#include "3dlib/textdc.h"
#include "ui/lists/taglisttext.h"
#include "ui/text/richtextmarkup.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

STextLanguage g_markupLanguage;

STextLanguage MarkupLanguage()
{
    return g_markupLanguage;
}

// Service types whose code pages step by one byte, by lead bytes of 949, 932 and 874.
constexpr int kMarkupServices[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 14, 19 };

std::string NameItem(int itemId)
{
    return std::to_string(itemId);
}

} // namespace

// The first byte is the tag list's row width (signed), the second chooses the service (code
// page) and the font-code switch; the rest is the text, read as rich text and as a tag list.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) {
        return 0;
    }
    const int width = static_cast<std::int8_t>(data[0]);
    const std::uint8_t flags = data[1];
    g_markupLanguage.serviceType = kMarkupServices[(flags & 0x0F) % std::size(kMarkupServices)];
    g_markupLanguage.multiLanguageInput = (flags & 0x10) != 0;
    SetTextLanguageSource(&MarkupLanguage);
    // A copy of exactly the text's size, so that any read past the end is seen.
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

    const std::vector<SRichTextPiece> pieces = ParseRichTextMarkup(text);
    if (pieces.size() > text.size() + 1) {
        __builtin_trap();
    }
    for (const SRichTextPiece& piece : pieces) {
        const SRichTextTag tag = ParseRichTextTag(piece.text);
        if (tag.displayText.size() > piece.text.size() || tag.red > 255 || tag.green > 255 || tag.blue > 255) {
            __builtin_trap();
        }
    }

    std::vector<STagInfoV2> tags;
    const std::string converted = ConvertTagStrings(text, tags, &NameItem);
    int previousEnd = 0;
    for (const STagInfoV2& tag : tags) {
        if (tag.start < previousEnd || tag.end < tag.start || std::size_t(tag.end) > converted.size()) {
            __builtin_trap();
        }
        previousEnd = tag.end;
    }
    // The rows give the converted text back whole, and none but an only one is empty.
    const std::vector<std::string> rows = SplitTagListRows(converted, tags, width);
    std::string joined;
    for (const std::string& row : rows) {
        if (row.empty() && rows.size() > 1) {
            __builtin_trap();
        }
        joined += row;
    }
    if (joined != converted) {
        __builtin_trap();
    }
    if (StripTagListTextCodes(converted, converted.size()).size() > converted.size()) {
        __builtin_trap();
    }
    SetTextLanguageSource(nullptr);
    return 0;
}
