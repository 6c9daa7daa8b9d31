#include "platform/imagedecode.h"

#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstring>

namespace plat {

static_assert(std::endian::native == std::endian::little, "pixels are read as bytes in memory order");

namespace {

// libpng reports errors by longjmp back to the decoder. The functions that hold the setjmp
// frame below keep only plain values and pointers, so the jump skips no destructor; every
// buffer with one is made by their caller.

// The largest side libpng accepts and the largest chunk it allocates for: a PNG bomb stops
// before it asks for the memory.
constexpr png_uint_32 kMaxSide = 16384;
constexpr png_alloc_size_t kMaxChunkBytes = 8u * 1024u * 1024u;
constexpr png_uint_32 kMaxAncillaryChunks = 128;

struct SPngSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position;
};

void ReadFromSource(png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<SPngSource*>(png_get_io_ptr(png));
    if (length > source->size - source->position) {
        png_error(png, "truncated");
    }
    std::memcpy(out, source->data + source->position, length);
    source->position += length;
}

[[noreturn]] void StopOnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp)
{
}

// Reads the header and sets the transformations that turn every PNG into 8-bit RGBA.
// False on a library error or a picture above the limits.
bool ReadPngInfo(png_structp png, png_infop info, png_uint_32& width, png_uint_32& height)
{
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_info(png, info);
    int bitDepth = 0;
    int colourType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
    if (std::uint64_t(width) * std::uint64_t(height) > kMaxDecodedPixels) {
        return false;
    }
    png_set_interlace_handling(png);
    // Blue, green, red, alpha bytes are a little-endian 0xAARRGGBB: rows land as pixels.
    png_set_bgr(png);
    png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(png);
    }
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_RGB || colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == png_size_t(width) * 4;
}

bool ReadPngRows(png_structp png, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_image(png, rows);
    return true;
}

class CPngReader {
public:
    explicit CPngReader(SPngSource& source)
    {
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &StopOnError, &IgnoreWarning);
        if (!m_png) {
            return;
        }
        m_info = png_create_info_struct(m_png);
        png_set_read_fn(m_png, &source, &ReadFromSource);
        png_set_user_limits(m_png, kMaxSide, kMaxSide);
        png_set_chunk_malloc_max(m_png, kMaxChunkBytes);
        png_set_chunk_cache_max(m_png, kMaxAncillaryChunks);
    }
    ~CPngReader() { png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr); }
    CPngReader(const CPngReader&) = delete;
    CPngReader& operator=(const CPngReader&) = delete;

    png_structp Png() const { return m_png; }
    png_infop Info() const { return m_info; }

private:
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

} // namespace

bool DecodePng(std::span<const std::uint8_t> bytes, int& width, int& height, PixelVector& pixels)
{
    width = 0;
    height = 0;
    pixels.clear();
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        return false;
    }
    SPngSource source { bytes.data(), bytes.size(), 0 };
    const CPngReader reader(source);
    if (!reader.Png() || !reader.Info()) {
        return false;
    }
    png_uint_32 pngWidth = 0;
    png_uint_32 pngHeight = 0;
    if (!ReadPngInfo(reader.Png(), reader.Info(), pngWidth, pngHeight) || pngWidth == 0 || pngHeight == 0) {
        return false;
    }
    pixels.resize(std::size_t(pngWidth) * pngHeight);
    std::vector<png_bytep> rows(pngHeight);
    for (png_uint_32 y = 0; y < pngHeight; ++y) {
        rows[y] = reinterpret_cast<png_bytep>(&pixels[std::size_t(y) * pngWidth]);
    }
    if (!ReadPngRows(reader.Png(), rows.data())) {
        pixels.clear();
        return false;
    }
    width = int(pngWidth);
    height = int(pngHeight);
    return true;
}

} // namespace plat
