/*
 * Keeps an image in memory and copies it to the device's back buffer, either pixel for pixel with
 * a colour key or stretched without one. A surface with no pixels turns every operation here into
 * a no-op, which covers refused sizes as well as derived classes that keep their picture
 * elsewhere. Both drawing methods clip first and lock afterwards, so the early returns never leave
 * the back buffer locked.
 */
#include "3dlib/surface.h"
#include "3dlib/3ddevice.h"

#include <algorithm>

namespace {

// Larger sides are refused: no screen or wallpaper comes near it.
constexpr std::uint32_t kMaxSide = 8192;

// Adds 3 and clears the two low bits: 5 becomes 8, and 8 stays 8. A value within 3 of the 32-bit
// limit would wrap, so callers limit it first.
std::uint32_t RoundUpTo4(std::uint32_t value)
{
    return (value + 3) & ~3u;
}

// The pixel bits that carry a colour on a 32-bit display; the top byte is not kept.
constexpr std::uint32_t kColorBits = 0x00FFFFFFu;

} // namespace

// A side above 8192 is first cut to 8193, which rounds up to 8196 and fails the size test below.
// The surface then has no pixels, although Width() and Height() still report the rounded sides.
CSurface::CSurface(std::uint32_t width, std::uint32_t height, C3dDevice& device)
    : m_width(RoundUpTo4(std::min(width, kMaxSide + 1)))
    , m_height(RoundUpTo4(std::min(height, kMaxSide + 1)))
    , m_3dDevice(&device)
    , m_colorKey(device.PackColor(255, 0, 255))
{
    if (m_width != 0 && m_height != 0 && m_width <= kMaxSide && m_height <= kMaxSide) {
        m_pixels.assign(std::size_t(m_width) * m_height, 0);
    }
}

CSurface::CSurface(SNoPixels, std::uint32_t width, std::uint32_t height, C3dDevice& device)
    : m_width(width)
    , m_height(height)
    , m_3dDevice(&device)
    , m_colorKey(0)
{
}

bool CSurface::Update(std::int32_t x, std::int32_t y, std::uint32_t width, std::uint32_t height,
    const std::uint32_t* pixels, bool, std::uint32_t pitch)
{
    if (pitch == 0) {
        pitch = width;
    }
    // The block must lie wholly inside the surface; it is refused rather than clipped. The sums
    // are made in 64 bits so that a huge width cannot wrap past the test.
    if (!HasPixels() || !pixels || width == 0 || height == 0 || pitch < width || x < 0 || y < 0
        || std::uint64_t(x) + width > m_width || std::uint64_t(y) + height > m_height) {
        return false;
    }
    for (std::uint32_t row = 0; row < height; ++row) {
        std::copy_n(pixels + std::size_t(row) * pitch, width,
            m_pixels.begin() + std::ptrdiff_t((std::size_t(y) + row) * m_width + std::size_t(x)));
    }
    return true;
}

void CSurface::Fill(const SRect* rect, std::uint32_t gdiColor)
{
    if (!HasPixels()) {
        return;
    }
    // Splits the colour from the low byte up: 0x00FF8040 is red 0x40, green 0x80, blue 0xFF.
    const std::uint32_t pixel = m_3dDevice->PackColor(gdiColor & 0xFF, (gdiColor >> 8) & 0xFF, (gdiColor >> 16) & 0xFF);
    const SRect whole { 0, 0, std::int32_t(m_width), std::int32_t(m_height) };
    const SRect r = rect ? *rect : whole;
    // Clipping keeps the indexes below inside the image. A rectangle that is inverted or lies
    // outside gives a start at or past the end, and the loops do nothing.
    const std::int32_t left = std::max(r.left, 0), right = std::min(r.right, whole.right);
    const std::int32_t top = std::max(r.top, 0), bottom = std::min(r.bottom, whole.bottom);
    for (std::int32_t row = top; row < bottom; ++row) {
        for (std::int32_t column = left; column < right; ++column) {
            m_pixels[std::size_t(row) * m_width + std::size_t(column)] = pixel;
        }
    }
}

void CSurface::DrawRegion(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::uint32_t)
{
    if (!HasPixels()) {
        return;
    }
    const std::int64_t screenWidth = m_3dDevice->Width(), screenHeight = m_3dDevice->Height();
    // Source rectangle: the surface's top-left corner, cut where the target leaves the screen
    // and where the surface ends.
    std::int64_t srcLeft = 0, srcTop = 0;
    std::int64_t srcRight = std::min<std::int64_t>(width, m_width);
    std::int64_t srcBottom = std::min<std::int64_t>(height, m_height);
    // On a screen 640 wide, a 100-wide part at x 600 keeps source columns 0 to 39.
    if (std::int64_t(x) + srcRight > screenWidth) {
        srcRight = screenWidth - x;
    }
    if (std::int64_t(y) + srcBottom > screenHeight) {
        srcBottom = screenHeight - y;
    }
    // A negative position skips the hidden source pixels: at x -10 the copy starts with source
    // column 10 and goes to screen column 0.
    if (x < 0) {
        srcLeft = -std::int64_t(x);
    }
    if (y < 0) {
        srcTop = -std::int64_t(y);
    }
    // Also catches a zero or negative width or height, which leaves the right or bottom edge at or
    // before the start.
    if (srcLeft >= srcRight || srcTop >= srcBottom) {
        return;
    }
    plat::BackBufferLock lock;
    if (!m_3dDevice->LockBackBuffer(lock)) {
        return;
    }
    const std::int64_t targetX = std::max(x, 0), targetY = std::max(y, 0);
    const std::uint32_t key = m_colorKey & kColorBits;
    for (std::int64_t row = srcTop; row < srcBottom; ++row) {
        // The row offset is added in bytes because the pitch is in bytes and may exceed the
        // visible width.
        auto* target = reinterpret_cast<std::uint32_t*>(
            reinterpret_cast<std::uint8_t*>(lock.pixels) + (targetY + row - srcTop) * lock.pitchBytes);
        const std::uint32_t* source = m_pixels.data() + row * m_width;
        for (std::int64_t column = srcLeft; column < srcRight; ++column) {
            const std::uint32_t pixel = source[column];
            // Both sides are compared without their top byte, so a magenta pixel is left out
            // whatever its alpha.
            if ((pixel & kColorBits) != key) {
                target[targetX + column - srcLeft] = pixel;
            }
        }
    }
    m_3dDevice->UnlockBackBuffer();
}

void CSurface::DrawStretched(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    if (!HasPixels() || width <= 0 || height <= 0) {
        return;
    }
    const std::int64_t screenWidth = m_3dDevice->Width(), screenHeight = m_3dDevice->Height();
    // Clipping limits the target range alone; the scale still comes from the full rectangle, so a
    // picture partly off screen is cut, not squeezed.
    const std::int64_t left = std::max<std::int64_t>(x, 0),
                       right = std::min<std::int64_t>(std::int64_t(x) + width, screenWidth);
    const std::int64_t top = std::max<std::int64_t>(y, 0),
                       bottom = std::min<std::int64_t>(std::int64_t(y) + height, screenHeight);
    if (left >= right || top >= bottom) {
        return;
    }
    plat::BackBufferLock lock;
    if (!m_3dDevice->LockBackBuffer(lock)) {
        return;
    }
    for (std::int64_t row = top; row < bottom; ++row) {
        auto* target
            = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(lock.pixels) + row * lock.pitchBytes);
        // Picks the nearest source row at or before the exact position: with 4 source rows on 8
        // target rows, target row 5 reads source row 2. Since `row - y` stays below `height`, the
        // result stays below `m_height`.
        const std::int64_t sourceRow = (row - y) * m_height / height;
        for (std::int64_t column = left; column < right; ++column) {
            const std::int64_t sourceColumn = (column - x) * m_width / width;
            target[column] = m_pixels[std::size_t(sourceRow) * m_width + std::size_t(sourceColumn)];
        }
    }
    m_3dDevice->UnlockBackBuffer();
}
