#include "gamedata/formatmsg.h"

namespace {

// Message texts are data: a width beyond this is no placeholder, so no text can ask for a
// huge pad.
constexpr std::size_t kMaxWidth = 255;

// One "%[-0][width]s" or "%[-0][width]d".
struct SPlaceholder {
    bool left = false;
    bool zero = false;
    std::size_t width = 0;
    std::size_t length = 0; // bytes from the '%' to the letter, both included
};

bool ParsePlaceholder(std::string_view text, std::size_t at, SPlaceholder& out)
{
    std::size_t i = at + 1;
    for (; i < text.size() && (text[i] == '-' || text[i] == '0'); ++i) {
        (text[i] == '-' ? out.left : out.zero) = true;
    }
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        out.width = out.width * 10 + std::size_t(text[i] - '0');
        if (out.width > kMaxWidth) {
            return false;
        }
    }
    if (i >= text.size() || (text[i] != 's' && text[i] != 'd')) {
        return false;
    }
    out.length = i - at + 1;
    return true;
}

// Pads to the width: on the right when left-aligned, else on the left, with zeros after the
// sign for a number with the zero flag.
std::string Pad(std::string value, const SPlaceholder& placeholder, bool isNumber)
{
    if (value.size() >= placeholder.width) {
        return value;
    }
    const std::size_t fill = placeholder.width - value.size();
    if (placeholder.left) {
        return value.append(fill, ' ');
    }
    if (placeholder.zero && isNumber) {
        const std::size_t sign = !value.empty() && value[0] == '-' ? 1 : 0;
        return value.insert(sign, fill, '0');
    }
    return value.insert(0, fill, ' ');
}

} // namespace

std::string FormatMsgText(std::string_view text, std::span<const SMsgArg> args)
{
    std::string out;
    out.reserve(text.size());
    auto next = args.begin();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char byte = text[i];
        SPlaceholder placeholder;
        if (byte != '%') {
            out += byte;
        } else if (i + 1 < text.size() && text[i + 1] == '%') {
            out += '%';
            ++i;
        } else if (next != args.end() && ParsePlaceholder(text, i, placeholder)) {
            out += Pad(
                next->isText ? std::string(next->text) : std::to_string(next->number), placeholder, !next->isText);
            ++next;
            i += placeholder.length - 1;
        } else {
            out += byte;
        }
    }
    return out;
}
