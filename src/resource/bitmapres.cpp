/*
 * Turns image files into 32-bit pixels, picking the decoder by the name's extension, and offers
 * edits on the result. The decoders empty the bitmap first and hand a finished image to TakeImage,
 * so a failed decode leaves no pixels. Reading and editing go through m_pixels, which points
 * either into the bitmap's own array or at a buffer passed to ShowPixels. The tinted copy is a
 * separate array made from the current pixels, and it does not follow later changes to them.
 */
#include "resource/bitmapres.h"

#include "platform/imagedecode.h"
#include "resource/bmpreader.h"
#include "resource/debugoutput.h"
#include "resource/errorbox.h"
#include "resource/file.h"
#include "resource/tgareader.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kMagenta = 0x00FF00FF;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

// Folds just the letters A to Z, whatever the locale. The four-iterator std::equal answers false
// for different lengths.
bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// The channel numbered like `kind` gets a fixed 200 and the others the grey. Channels are numbered
// from 1, so kind 0 matches none and gives plain grey.
std::uint32_t TintChannel(int kind, int channelKind, std::uint32_t grey)
{
    return kind == channelKind ? 200 : grey;
}

} // namespace

std::unique_ptr<CRes> CBitmapRes::Clone() const
{
    return std::make_unique<CBitmapRes>();
}

bool CBitmapRes::Load(const std::string& fullName)
{
    CFile file;
    if (fullName.empty() || !file.Open(fullName, CFile::kModeRead)) {
        return false;
    }
    const std::uint8_t* bytes = file.Advance(file.GetSize());
    // A null pointer from Advance becomes an empty span, so the decoder is not told of bytes that
    // are not there.
    return LoadFromBuffer(fullName, std::span(bytes, bytes ? file.GetSize() : 0), false);
}

void CBitmapRes::Reset()
{
    m_pixels = nullptr;
    m_ownPixels = {};
    m_tinted = {};
    m_width = 0;
    m_height = 0;
}

bool CBitmapRes::LoadFromBuffer(std::string_view name, std::span<const std::uint8_t> bytes, bool exactSize)
{
    return DecodeByExtension(name, bytes, exactSize);
}

bool CBitmapRes::DecodeByExtension(std::string_view name, std::span<const std::uint8_t> bytes, bool exactSize)
{
    const std::size_t dot = name.rfind('.');
    // A name without a dot fails silently, an unknown extension with a box. Neither reaches a
    // decoder, so the bitmap keeps its pixels.
    if (dot == std::string_view::npos) {
        return false;
    }
    const std::string_view extension = name.substr(dot);
    if (SameIgnoringCase(extension, ".bmp")) {
        return DecodeBmp(bytes, exactSize);
    }
    if (SameIgnoringCase(extension, ".tga")) {
        return DecodeTga(bytes);
    }
    if (SameIgnoringCase(extension, ".jpg")) {
        return DecodeJpg(bytes);
    }
    if (SameIgnoringCase(extension, ".png")) {
        return DecodePng(bytes);
    }
    ShowErrorBox("Unsupport fileformat!");
    return false;
}

bool CBitmapRes::DecodeBmp(std::span<const std::uint8_t> bytes, bool exactSize)
{
    Reset();
    SDecodedImage image;
    const EBmpResult result = ReadBmp(bytes, exactSize, image);
    if (result == EBmpResult::UnsupportedDepth) {
        WriteDebugOutput("Only 16M or 8bit color format supported");
    }
    if (result == EBmpResult::UnsupportedCompression) {
        WriteDebugOutput("Only uncompressed BMP files supported");
    }
    if (result != EBmpResult::Ok) {
        return false;
    }
    TakeImage(std::move(image), false);
    return true;
}

bool CBitmapRes::DecodeTga(std::span<const std::uint8_t> bytes)
{
    Reset();
    std::optional<SDecodedImage> image = ReadTga(bytes);
    if (!image) {
        return false;
    }
    TakeImage(std::move(*image), true);
    return true;
}

bool CBitmapRes::DecodeJpg(std::span<const std::uint8_t> bytes)
{
    Reset();
    SDecodedImage image;
    // The plat:: prefix is needed in DecodePng, where the member of the same name would hide the
    // platform function; it is used here alike.
    if (!plat::DecodeJpeg(bytes, image.width, image.height, image.pixels)) {
        return false;
    }
    // Keying comes before the image is taken over, so m_pixels does not show unkeyed colours.
    KeyJpegPixels(image.pixels);
    TakeImage(std::move(image), false);
    return true;
}

bool CBitmapRes::DecodePng(std::span<const std::uint8_t> bytes)
{
    Reset();
    SDecodedImage image;
    if (!plat::DecodePng(bytes, image.width, image.height, image.pixels)) {
        return false;
    }
    TakeImage(std::move(image), true);
    return true;
}

void CBitmapRes::TakeImage(SDecodedImage&& image, bool hasAlpha)
{
    Reset();
    m_ownPixels = std::move(image.pixels);
    // Must follow the move, as the pointer has to lead into the member's array and not the
    // caller's.
    m_pixels = m_ownPixels.data();
    m_width = image.width;
    m_height = image.height;
    m_hasAlpha = hasAlpha;
}

// The buffer is borrowed: it is not copied or freed here and must outlive its use through this
// bitmap. The bitmap's own array and the tinted copy stay as they are.
void CBitmapRes::ShowPixels(std::int32_t width, std::int32_t height, std::uint32_t* pixels)
{
    m_width = width;
    m_height = height;
    m_pixels = pixels;
}

void CBitmapRes::CreateBlank(std::int32_t width, std::int32_t height)
{
    SDecodedImage image;
    // Both sizes are clamped before they are multiplied, so a negative one gives an empty image.
    image.width = std::max(width, 0);
    image.height = std::max(height, 0);
    image.pixels.assign(std::size_t(image.width) * std::size_t(image.height), kWhite);
    TakeImage(std::move(image), false);
}

std::uint32_t CBitmapRes::GetPixel(std::int32_t x, std::int32_t y) const
{
    if (!m_pixels || x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return kOutsideColour;
    }
    return m_pixels[std::size_t(y) * std::size_t(m_width) + std::size_t(x)];
}

bool CBitmapRes::MakeTintedCopy(int kind)
{
    // An existing copy is not remade; FreeTintedCopy must be called first to get another kind.
    if (!m_pixels || !m_tinted.empty()) {
        return false;
    }
    const std::uint32_t floor = kind == 0 ? 120 : 100;
    const std::size_t count = std::size_t(m_width) * std::size_t(m_height);
    m_tinted.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t pixel = m_pixels[i];
        // Compared without alpha. Magenta pixels are copied unchanged, so code that looks for that
        // colour still finds it in the copy.
        if ((pixel & 0x00FFFFFF) == kMagenta) {
            m_tinted[i] = pixel;
            continue;
        }
        const std::uint32_t sum = (pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF);
        // The floor keeps dark pixels from staying dark. Pixel 0xFF1E3C5A has the mean (30 + 60 +
        // 90) / 3 = 60, raised to 100 for kind 1, which gives 0xFFC86464; kind 0 raises it to 120
        // and gives 0xFF787878.
        const std::uint32_t grey = std::max(sum / 3, floor);
        m_tinted[i] = (pixel & 0xFF000000) | TintChannel(kind, 1, grey) << 16 | TintChannel(kind, 2, grey) << 8
            | TintChannel(kind, 3, grey);
    }
    return true;
}

void CBitmapRes::FreeTintedCopy()
{
    m_tinted = {};
}

bool CBitmapRes::LoadAlphaMap(std::string_view name)
{
    CBitmapRes map;
    // Loaded into a separate bitmap by the usual route, so the map may have any format Load
    // accepts. This bitmap's pixels are not touched when that fails.
    if (!map.Load(std::string(name))) {
        ShowErrorBox("Error reading alpha bitmap");
        return false;
    }
    if (!m_pixels) {
        return false;
    }
    for (std::int32_t y = 0; y < m_height; ++y) {
        for (std::int32_t x = 0; x < m_width; ++x) {
            // Where the map is smaller than this bitmap, GetPixel returns kOutsideColour and the
            // alpha comes from that.
            const std::uint32_t source = map.GetPixel(x, y);
            const std::uint32_t alpha = ((source >> 16 & 0xFF) + (source >> 8 & 0xFF) + (source & 0xFF)) / 3;
            std::uint32_t& pixel = m_pixels[std::size_t(y) * std::size_t(m_width) + std::size_t(x)];
            // The mean brightness replaces the old alpha and the colour stays: a map pixel of
            // 0x00808080 gives alpha 0x80. After ShowPixels this writes into the borrowed buffer.
            pixel = alpha << 24 | (pixel & 0x00FFFFFF);
        }
    }
    return true;
}

// Lossy compression shifts colours a little, so near-magenta counts as the key too. 0xFFFE02FF
// masks to 0x00FE00FE and is replaced; 0xFFFD00FF masks to 0x00FC00FE and stays.
void KeyJpegPixels(std::span<std::uint32_t> pixels)
{
    // Red and blue of at least 254 have their top seven bits set; green of at most 3 has its top
    // six bits clear: one mask and compare per pixel, without a branch.
    constexpr std::uint32_t kKeyBits = 0x00FEFCFE;
    constexpr std::uint32_t kKeyValue = 0x00FE00FE;
    for (std::uint32_t& pixel : pixels) {
        pixel = (pixel & kKeyBits) == kKeyValue ? CBitmapRes::kJpegKeyColour : pixel;
    }
}
