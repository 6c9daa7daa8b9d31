#include "mode/game/mapfog.h"

#include <charconv>
#include <cmath>

namespace {

constexpr std::size_t kFogTextCount = 4;
constexpr std::size_t kFogColorPrefix = 2;
constexpr std::size_t kFogColorDigits = 8;

// A decimal number as the fog table writes it: leading blanks skipped, anything after the
// number ignored, 0 for a text that holds none.
std::optional<float> ReadFogNumber(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    text = first == std::string_view::npos ? std::string_view() : text.substr(first);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    const auto narrowed = static_cast<float>(value);
    return std::isfinite(value) && std::isfinite(narrowed) ? std::optional<float>(narrowed) : std::nullopt;
}

std::uint32_t FogHexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return static_cast<std::uint32_t>(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<std::uint32_t>(c - 'a' + 10);
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<std::uint32_t>(c - 'A' + 10);
    }
    return 0;
}

} // namespace

std::uint32_t ParseFogColor(std::string_view text)
{
    if (text.size() <= kFogColorPrefix) {
        return 0;
    }
    const std::string_view digits = text.substr(kFogColorPrefix);
    // Characters further left than the eighth from the end would only add bits above 32.
    std::uint32_t color = 0;
    for (std::size_t k = 0; k < digits.size() && k < kFogColorDigits; ++k) {
        color |= FogHexDigit(digits[digits.size() - 1 - k]) << (4 * k);
    }
    return color;
}

std::optional<SMapFog> ParseMapFog(std::span<const std::string> texts)
{
    if (texts.size() < kFogTextCount) {
        return std::nullopt;
    }
    const std::optional<float> start = ReadFogNumber(texts[0]);
    const std::optional<float> end = ReadFogNumber(texts[1]);
    const std::optional<float> density = ReadFogNumber(texts[3]);
    if (!start || !end || !density) {
        return std::nullopt;
    }
    return SMapFog { *start, *end, ParseFogColor(texts[2]), *density };
}
