#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

// Decoding of the two picture formats that stand on libraries: JPEG (libjpeg-turbo) and PNG
// (libpng). Both face outside bytes (data files, emblems and captcha images from the network),
// so every decode is bounded: a truncated or corrupt file, or an image above kMaxDecodedPixels,
// fails cleanly.
namespace plat {

// An allocator that leaves a value unset when it is made without one, so that sizing a pixel
// array does not first zero it (a pass over the whole picture); the decoders write every pixel
// of the size they set.
template <class T> struct SNoFillAllocator : std::allocator<T> {
    SNoFillAllocator() = default;
    template <class U> SNoFillAllocator(const SNoFillAllocator<U>&) noexcept { }
    template <class U> void construct(U* place) noexcept { ::new (static_cast<void*>(place)) U; }
    template <class U, class... TArgs> void construct(U* place, TArgs&&... args)
    {
        ::new (static_cast<void*>(place)) U(std::forward<TArgs>(args)...);
    }
};

// 0xAARRGGBB pixels, rows from the top.
using PixelVector = std::vector<std::uint32_t, SNoFillAllocator<std::uint32_t>>;

// The largest picture any decoder accepts, so that a small hostile file cannot ask for
// gigabytes of pixels.
inline constexpr std::uint64_t kMaxDecodedPixels = 8192ull * 8192ull;

// Decodes a JPEG file into opaque 0xFFRRGGBB pixels, rows from the top. False for a file that
// is not a JPEG, cannot be decoded, is in CMYK or YCCK (which cannot become RGB) or is too large.
// The library's warnings (data that ends inside the scan, stray bytes before a marker) do not
// fail the decode: the picture comes out as far as the file holds it.
bool DecodeJpeg(std::span<const std::uint8_t> bytes, int& width, int& height, PixelVector& pixels);

// Decodes a PNG file into 0xAARRGGBB pixels, rows from the top. Every colour type and depth
// becomes 8-bit RGBA as the file stores it (no gamma or colour-space conversion): palettes and
// grey are expanded, 16-bit samples stripped, a transparency chunk becomes alpha, images
// without alpha are opaque, interlaced files are de-interlaced. False for a bad signature, a
// truncated or corrupt file or a picture above the limit.
bool DecodePng(std::span<const std::uint8_t> bytes, int& width, int& height, PixelVector& pixels);

} // namespace plat
