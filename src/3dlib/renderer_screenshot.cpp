/*
 * Saves the back buffer, or a rectangle of it, as a JPEG file. Both saving methods check the size,
 * lock the buffer, copy the pixels into a tightly packed image and unlock before the slower
 * encoding and writing. The full screenshot can also have a logo stamped on the copy, so the frame
 * itself is not changed.
 */
#include "3dlib/3ddevice.h"
#include "3dlib/renderer.h"
#include "3dlib/screenoverlays.h"
#include "3dlib/surface.h"
#include "platform/fs.h"
#include "platform/imageencode.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t kLogoKey = 0xFF00FF; // magenta: the logo's transparent colour

// Puts the logo's opaque pixels over the bottom-right corner of a width x height image.
void StampLogo(std::vector<std::uint32_t>& image, int width, int height, const SScreenLogo& logo)
{
    if (!logo.pixels || logo.width <= 0 || logo.height <= 0) {
        return;
    }
    // Negative when the logo is larger than the image. The loops then start at 0 and skip the
    // logo's first rows or columns: width 100 with a logo 120 wide gives left = -20, so x = 0
    // reads logo column 20.
    const int left = width - logo.width, top = height - logo.height;
    for (int y = std::max(top, 0); y < height; ++y) {
        for (int x = std::max(left, 0); x < width; ++x) {
            const std::uint32_t pixel
                = logo.pixels[std::size_t(y - top) * std::size_t(logo.width) + std::size_t(x - left)];
            // The top byte is masked off, so the key matches whatever alpha the logo pixel has.
            if ((pixel & 0xFFFFFFu) != kLogoKey) {
                image[std::size_t(y) * std::size_t(width) + std::size_t(x)] = pixel;
            }
        }
    }
}

// The width x height pixels at (left, top) of a locked back buffer.
std::vector<std::uint32_t> CopyRows(
    const std::uint32_t* pixels, int pitchBytes, int left, int top, int width, int height)
{
    std::vector<std::uint32_t> image(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        // The pitch is in bytes and may exceed width * 4, so the row address is worked out on a
        // byte pointer. The caller must keep the rectangle inside the buffer.
        const auto* row = reinterpret_cast<const std::uint8_t*>(pixels) + std::size_t(top + y) * std::size_t(pitchBytes)
            + std::size_t(left) * 4;
        std::memcpy(&image[std::size_t(y) * std::size_t(width)], row, std::size_t(width) * 4);
    }
    return image;
}

bool WriteJpeg(std::string_view name, const std::vector<std::uint32_t>& image, int width, int height)
{
    std::vector<std::uint8_t> jpeg;
    // The file is written only if encoding succeeds. The stride is width * 4 because CopyRows
    // leaves no padding.
    return plat::EncodeJpeg(image.data(), width, height, width * 4, jpeg) && plat::WriteWholeFile(name, jpeg);
}

} // namespace

bool CRenderer::SaveJpgScreenShot(std::string_view name, const SScreenLogo* logo)
{
    const int width = int(m_3dDevice.Width()), height = int(m_3dDevice.Height());
    // The lock comes last in the test, so an early return for a bad size never leaves the buffer
    // locked.
    if (width <= 0 || height <= 0 || !LockBackBuffer()) {
        return false;
    }
    std::vector<std::uint32_t> image = CopyRows(m_backBufferPixels, m_backBufferPitch, 0, 0, width, height);
    UnlockBackBuffer();
    if (logo) {
        StampLogo(image, width, height, *logo);
    }
    return WriteJpeg(name, image, width, height);
}

bool CRenderer::WriteScreenRectJpeg(std::string_view name, const SRect& rect)
{
    const int left = std::max(rect.left, 0), top = std::max(rect.top, 0);
    // Right and bottom are exclusive: 10 to 30 is 20 pixels wide. A rectangle wholly off the
    // screen ends with left >= right or top >= bottom and returns false.
    const int right = std::min(rect.right, int(m_3dDevice.Width()));
    const int bottom = std::min(rect.bottom, int(m_3dDevice.Height()));
    if (left >= right || top >= bottom || !LockBackBuffer()) {
        return false;
    }
    const int width = right - left, height = bottom - top;
    const std::vector<std::uint32_t> image = CopyRows(m_backBufferPixels, m_backBufferPitch, left, top, width, height);
    UnlockBackBuffer();
    return WriteJpeg(name, image, width, height);
}

void CRenderer::DrawScreenOverlays()
{
    g_ScreenOverlays.Draw(*this);
}
