#include "gamedata/formatmsg.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace {

// Message texts are data: a width beyond this is no placeholder, so no text can ask for a
// huge pad.
constexpr std::size_t kMaxWidth = 255;
constexpr std::size_t kMaxPrecision = 20;
constexpr std::size_t kDefaultPrecision = 6;

// One "%[-0][width]s", "%[-0][width][.digits]d" or "%[-0][width][.precision]f".
struct SPlaceholder {
    bool left = false;
    bool zero = false;
    std::size_t width = 0;
    bool hasPrecision = false;
    std::size_t precision = kDefaultPrecision;
    char letter = 0;
    std::size_t length = 0; // bytes from the '%' to the letter, both included
};

bool ParsePlaceholder(std::string_view text, std::size_t at, SPlaceholder& out)
{
    std::size_t i = at + 1;
    for (; i < text.size() && (text[i] == '-' || text[i] == '0'); ++i) {
        if (text[i] == '-') {
            out.left = true;
        } else {
            out.zero = true;
        }
    }
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        out.width = out.width * 10 + std::size_t(text[i] - '0');
        if (out.width > kMaxWidth) {
            return false;
        }
    }
    if (i < text.size() && text[i] == '.') {
        out.hasPrecision = true;
        out.precision = 0;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            out.precision = out.precision * 10 + std::size_t(text[i] - '0');
            if (out.precision > kMaxPrecision) {
                return false;
            }
        }
        if (i >= text.size() || (text[i] != 'f' && text[i] != 'd')) {
            return false;
        }
    }
    if (i >= text.size() || (text[i] != 's' && text[i] != 'd' && text[i] != 'f')) {
        return false;
    }
    out.letter = text[i];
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

// The value as its placeholder writes it; nullopt when they do not match.
std::optional<std::string> Convert(const SMsgArg& arg, const SPlaceholder& placeholder)
{
    if (arg.isReal != (placeholder.letter == 'f')) {
        return std::nullopt;
    }
    if (arg.isReal) {
        char buffer[64];
        const int n = std::snprintf(buffer, sizeof buffer, "%.*f", int(placeholder.precision), arg.real);
        return n < 0 ? std::string() : std::string(buffer, std::min(std::size_t(n), sizeof buffer - 1));
    }
    if (arg.isText) {
        return std::string(arg.text);
    }
    // "%.2d" writes at least two digits, as printf does.
    const bool negative = arg.number < 0;
    std::string digits = std::to_string(negative ? std::uint64_t(-(arg.number + 1)) + 1 : std::uint64_t(arg.number));
    if (placeholder.hasPrecision && digits.size() < placeholder.precision) {
        digits.insert(0, placeholder.precision - digits.size(), '0');
    }
    return negative ? "-" + digits : digits;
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
            const std::optional<std::string> value = Convert(*next, placeholder);
            out += value ? Pad(*value, placeholder, !next->isText) : std::string(text.substr(i, placeholder.length));
            ++next;
            i += placeholder.length - 1;
        } else {
            out += byte;
        }
    }
    return out;
}
