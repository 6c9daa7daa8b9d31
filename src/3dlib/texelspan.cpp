/*
 * Trims the fully transparent texels off both ends of a run. VisibleTexelSpan turns the format
 * into a texel type and an alpha mask, and SpanWithAlpha scans with them from the front and then
 * from the back.
 */
#include "3dlib/texelspan.h"
#include "3dlib/texture.h"

#include <cstring>

// Apart from the texel conversions: this scan in their -O3 file made g++ 12 fail there (an
// internal error) in the sanitizer build.

namespace {

template <class Texel> bool HasAlpha(const std::uint8_t* bytes, std::size_t i, Texel alpha)
{
    // Copying the bytes out avoids any alignment demand on the caller's pointer.
    Texel texel;
    std::memcpy(&texel, bytes + i * sizeof texel, sizeof texel);
    return (texel & alpha) != 0;
}

template <class Texel> STexelSpan SpanWithAlpha(const void* texels, std::size_t count, Texel alpha)
{
    const auto* bytes = static_cast<const std::uint8_t*>(texels);
    std::size_t first = 0;
    while (first < count && !HasAlpha(bytes, first, alpha)) {
        ++first;
    }
    // Stopping at `first` keeps end - 1 from going below 0 when nothing is visible. Format 1555
    // texels 0x7FFF, 0x8000, 0x0000, 0xFFFF, 0x0000 give {1, 4}: the transparent one between
    // visible ones stays in.
    std::size_t end = count;
    while (end > first && !HasAlpha(bytes, end - 1, alpha)) {
        --end;
    }
    return STexelSpan { first, end };
}

} // namespace

STexelSpan VisibleTexelSpan(std::uint32_t format, const void* texels, std::size_t count)
{
    switch (format) {
    case kTexFormat1555:
        return SpanWithAlpha(texels, count, std::uint16_t(0x8000));
    case kTexFormat4444:
        return SpanWithAlpha(texels, count, std::uint16_t(0xF000));
    case kTexFormat8888:
        return SpanWithAlpha(texels, count, std::uint32_t(0xFF000000u));
    default:
        return STexelSpan { 0, count };
    }
}
