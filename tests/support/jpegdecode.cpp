/*
 * Turns JPEG bytes into 32-bit pixels with a TurboJPEG decoder made for each call, and compares
 * colours channel by channel.
 */
#include "support/jpegdecode.h"

#include <turbojpeg.h>

#include <cstdlib>

// `out` is already resized when decoding the pixels fails, so its contents count only if the
// result is true.
bool DecodeJpeg(std::span<const std::uint8_t> bytes, SDecodedJpeg& out)
{
    tjhandle decoder = tjInitDecompress();
    if (!decoder) {
        return false;
    }
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    bool ok = tjDecompressHeader3(decoder, bytes.data(), static_cast<unsigned long>(bytes.size()), &width, &height,
                  &subsampling, &colorspace)
        == 0;
    if (ok) {
        out.width = width;
        out.height = height;
        out.pixels.assign(std::size_t(width) * std::size_t(height), 0);
        ok = tjDecompress2(decoder, bytes.data(), static_cast<unsigned long>(bytes.size()),
                 reinterpret_cast<unsigned char*>(out.pixels.data()), width, width * 4, height, TJPF_BGRA, 0)
            == 0;
        // On a little-endian machine B, G, R, A bytes read as 0xAARRGGBB; this forces the alpha to
        // opaque.
        for (std::uint32_t& pixel : out.pixels) {
            pixel |= 0xFF000000u;
        }
    }
    tjDestroy(decoder);
    return ok;
}

bool NearColor(std::uint32_t a, std::uint32_t b, int tolerance)
{
    // Stops below bit 24, so the top byte is not compared.
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance) {
            return false;
        }
    }
    return true;
}
