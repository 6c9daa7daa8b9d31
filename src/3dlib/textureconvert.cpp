#include "3dlib/textureconvert.h"
#include "3dlib/texture.h"

#include <cstring>

// Built with -O3 (see CMakeLists.txt): the branch-free loops below become vector code; the
// row functions are forced inline so that every instruction-set version holds its own copy.

namespace {

template <bool Key>
[[gnu::always_inline]] inline void Row1555(
    const std::uint32_t* in, std::size_t step, std::uint16_t* out, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t s = in[i * step];
        const auto p = std::uint16_t((s >> 16 & 0x8000) | (s >> 9 & 0x7C00) | (s >> 6 & 0x03E0) | (s >> 3 & 0x001F));
        const bool drop = p == 0xFC1F || (Key && (p & 0x7FFF) == 0);
        out[i] = drop ? 0 : p;
    }
}

template <bool Key>
[[gnu::always_inline]] inline void Row4444(
    const std::uint32_t* in, std::size_t step, std::uint16_t* out, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t s = in[i * step];
        const auto p = std::uint16_t((s >> 16 & 0xF000) | (s >> 12 & 0x0F00) | (s >> 8 & 0x00F0) | (s >> 4 & 0x000F));
        const std::uint16_t color = p & 0xFFF;
        const bool drop = color == 0xF0F || (Key && color == 0);
        out[i] = drop ? 0 : p;
    }
}

template <bool Key>
[[gnu::always_inline]] inline void Row565(
    const std::uint32_t* in, std::size_t step, std::uint16_t* out, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t s = in[i * step];
        const auto p = std::uint16_t((s >> 8 & 0xF800) | (s >> 5 & 0x07E0) | (s >> 3 & 0x001F));
        out[i] = Key && p == 0xF81F ? out[i] : p;
    }
}

// One row through a chunk buffer; `Row` is inlined into each caller, so every variant is
// compiled for both instruction sets below.
template <void (*Row)(const std::uint32_t*, std::size_t, std::uint16_t*, std::size_t)>
[[gnu::always_inline]] inline void ConvertChunked(
    const std::uint32_t* in, std::size_t step, std::uint8_t* bytes, std::size_t count, bool keepsOld)
{
    constexpr std::size_t kChunk = 1024;
    std::uint16_t buffer[kChunk];
    for (std::size_t done = 0; done < count; done += kChunk) {
        const std::size_t n = count - done < kChunk ? count - done : kChunk;
        if (keepsOld) {
            std::memcpy(buffer, bytes + done * 2, n * 2); // key pixels keep these
        }
        if (step == 1) {
            Row(in + done, 1, buffer, n);
        } else {
            Row(in + done * step, step, buffer, n);
        }
        std::memcpy(bytes + done * 2, buffer, n * 2);
    }
}

} // namespace

// AVX2 where the processor has it, chosen once at load time. The sanitizers cannot run the
// load-time chooser (it runs before they are ready), so sanitized builds keep one version.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define TEXEL_ROW_TARGETS
#else
#define TEXEL_ROW_TARGETS __attribute__((target_clones("avx2", "default")))
#endif

TEXEL_ROW_TARGETS void ConvertTexelRow(
    std::uint32_t format, bool keyFlag, const std::uint32_t* in, std::size_t step, void* out, std::size_t count)
{
    auto* bytes = static_cast<std::uint8_t*>(out);
    if (format == kTexFormat8888) {
        if (step == 1) {
            std::memcpy(bytes, in, count * 4);
            return;
        }
        for (std::size_t i = 0; i < count; ++i) {
            std::memcpy(bytes + i * 4, &in[i * step], 4);
        }
        return;
    }
    switch (format) {
    case kTexFormat1555:
        keyFlag ? ConvertChunked<&Row1555<true>>(in, step, bytes, count, false)
                : ConvertChunked<&Row1555<false>>(in, step, bytes, count, false);
        break;
    case kTexFormat4444:
        keyFlag ? ConvertChunked<&Row4444<true>>(in, step, bytes, count, false)
                : ConvertChunked<&Row4444<false>>(in, step, bytes, count, false);
        break;
    case kTexFormat565:
        keyFlag ? ConvertChunked<&Row565<true>>(in, step, bytes, count, true)
                : ConvertChunked<&Row565<false>>(in, step, bytes, count, false);
        break;
    default:
        break;
    }
}

bool AreTexelsOpaque(std::uint32_t format, const void* texels, std::size_t count)
{
    // Texels are copied out one by one: the locked bytes need not be aligned for them.
    auto all = [&](auto texel, auto full) {
        const auto* bytes = static_cast<const std::uint8_t*>(texels);
        for (std::size_t i = 0; i < count; ++i) {
            std::memcpy(&texel, bytes + i * sizeof texel, sizeof texel);
            if ((texel & full) != full) {
                return false;
            }
        }
        return true;
    };
    switch (format) {
    case kTexFormat1555:
        return all(std::uint16_t(0), std::uint16_t(0x8000));
    case kTexFormat4444:
        return all(std::uint16_t(0), std::uint16_t(0xF000));
    case kTexFormat8888:
        return all(std::uint32_t(0), std::uint32_t(0xFF000000u));
    default:
        return false;
    }
}
