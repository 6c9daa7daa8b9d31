/*
 * Converts 32-bit ARGB pixels into the texel format of a device texture and queues screen quads
 * that sample it. The methods that write texels share one path: check or clip the rectangle, lock
 * level 0, write the rows, unlock, then have UpdateMipmaps resample the smaller levels.
 * UpdateMipmaps locks level 0 again, so it has to come after the unlock. Writers also drop or
 * renew what is recorded about texel alpha, because the renderer uses it to leave out pixels. The
 * size of the held image is tracked apart from the texture size, since fitting can make the two
 * differ.
 */
#include "3dlib/texture.h"
#include "3dlib/3ddevice.h"
#include "3dlib/renderer.h"
#include "3dlib/texelspan.h"
#include "3dlib/textureconvert.h"
#include "platform/clock.h"
#include "platform/devicetexture.h"
#include "platform/msgbox.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint32_t kMipmapDescFlag = 0x20000;
constexpr float kScreenZ = 0.00001f;
constexpr float kScreenRhw = 0.99999f;
constexpr std::uint32_t kQuadFlags = 0x201;

// Starts at 1 because 0 means "no device texture". It is atomic since textures may be made on any
// thread; relaxed order is enough, as only the uniqueness of the numbers matters.
std::atomic<std::uint64_t> s_nextBindSerial { 1 };

// Halves with truncation until the size fits: 600 with a limit of 256 goes 300, then 150. A limit
// of 0 ends at 0.
std::uint32_t HalvedToFit(std::uint32_t size, std::uint32_t limit)
{
    while (size > limit && size > 0) {
        size /= 2;
    }
    return size;
}

// Grows `visible`, the texels outside which every texel is transparent, by the visible span of
// one more row.
void TakeVisibleRow(SRect& visible, const STexelSpan& span, std::uint32_t row)
{
    // A row without visible texels has an empty span and must not widen the rectangle. Right and
    // bottom are exclusive, hence row + 1.
    if (span.first < span.end) {
        visible = { std::min(visible.left, std::int32_t(span.first)), std::min(visible.top, std::int32_t(row)),
            std::max(visible.right, std::int32_t(span.end)), std::max(visible.bottom, std::int32_t(row + 1)) };
    }
}

// The number of mip levels a texture gets when the device mip-maps: log2 of the smaller side
// (so the last level is 2 texels across), at least 1.
std::uint32_t MipLevels(std::uint32_t width, std::uint32_t height)
{
    if ((TextureMipmapFlags.descFlags & kMipmapDescFlag) == 0) {
        return 1;
    }
    // A width of 2 or less skips the loop and ends at one level. For 8 x 8 the loop goes from 1 to
    // 3 and stops as 1 << 3 reaches the side, giving levels of 8, 4 and 2 texels.
    std::uint32_t levels = width > 2 ? 1 : 0;
    if (levels != 0) {
        while ((1u << levels) < height && (1u << levels) < width) {
            ++levels;
        }
    }
    return std::max(levels, 1u);
}

// The texel of a 32-bit ARGB colour in a format, channels cut to the format's widths.
std::uint32_t PackTexel(std::uint32_t format, std::uint32_t argb)
{
    const std::uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    switch (format) {
    case kTexFormat1555:
        // One alpha bit remains, set from alpha 128 up: 0x80FF0000 becomes 0x8000 | 0x7C00 =
        // 0xFC00.
        return (a >> 7) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
    case kTexFormat4444:
        return (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4);
    case kTexFormat565:
        return (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
    default:
        return argb;
    }
}

// Copies by bytes, so the byte pointer needs no cast to a texel pointer and no particular
// alignment.
template <class Texel> void StoreTexel(std::uint8_t* at, Texel texel)
{
    std::memcpy(at, &texel, sizeof texel);
}

// Writes texels made by `texelOf(argb)` from a block of pixels into a locked block.
template <class Texel, class TexelOf>
void ConvertBlock(const plat::TexLock& lock, std::uint32_t width, std::uint32_t height, const std::uint32_t* pixels,
    std::uint32_t pitch, TexelOf texelOf)
{
    // The two strides differ in unit: the lock's pitch counts bytes, while the source pitch counts
    // pixels.
    for (std::uint32_t row = 0; row < height; ++row) {
        std::uint8_t* target = lock.bits + std::size_t(row) * lock.pitchBytes;
        const std::uint32_t* source = pixels + std::size_t(row) * pitch;
        for (std::uint32_t column = 0; column < width; ++column) {
            StoreTexel<Texel>(target + column * sizeof(Texel), Texel(texelOf(source[column])));
        }
    }
}

// Negative sides would turn into huge unsigned values, so callers clip the rectangle or reject
// negative sides first.
plat::TexRect ToTexRect(const SRect& r)
{
    return { std::uint32_t(r.left), std::uint32_t(r.top), std::uint32_t(r.right), std::uint32_t(r.bottom) };
}

// The part of `r` inside a width x height texture.
SRect ClipRect(const SRect& r, std::uint32_t width, std::uint32_t height)
{
    // A rectangle wholly outside comes back with its sides crossed, for example left 300 and right
    // 256 in a texture 256 wide. Callers therefore test the result with IsEmpty.
    return { std::max(r.left, 0), std::max(r.top, 0), std::min<std::int32_t>(r.right, std::int32_t(width)),
        std::min<std::int32_t>(r.bottom, std::int32_t(height)) };
}

bool IsEmpty(const SRect& r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

// Copies a locked rectangle's texels out, row after row, so that another lock can be taken.
std::vector<std::uint8_t> CopyOut(
    const plat::TexLock& lock, std::uint32_t width, std::uint32_t height, int bytesPerTexel)
{
    // The copy is packed: rows follow each other without the padding that the lock's pitch may
    // include, which is the layout Stretch expects of its source.
    const std::size_t rowBytes = std::size_t(width) * bytesPerTexel;
    std::vector<std::uint8_t> copy(rowBytes * height);
    for (std::uint32_t row = 0; row < height; ++row) {
        std::memcpy(copy.data() + row * rowBytes, lock.bits + std::size_t(row) * lock.pitchBytes, rowBytes);
    }
    return copy;
}

// Nearest-texel stretch of a packed source block onto a locked target block.
void Stretch(const std::uint8_t* source, std::uint32_t sourceWidth, std::uint32_t sourceHeight,
    const plat::TexLock& target, std::uint32_t width, std::uint32_t height, int bytesPerTexel)
{
    const std::size_t sourceRowBytes = std::size_t(sourceWidth) * bytesPerTexel;
    for (std::uint32_t row = 0; row < height; ++row) {
        // The division has to happen before the multiplication by the row size, so that the offset
        // lands on a row start. Shrinking 4 rows to 2 picks rows 0 and 2; growing 2 to 4 picks 0,
        // 0, 1, 1. As row stays below height, the index stays below sourceHeight.
        const std::uint8_t* sourceRow = source + std::size_t(row) * sourceHeight / height * sourceRowBytes;
        std::uint8_t* targetRow = target.bits + std::size_t(row) * target.pitchBytes;
        for (std::uint32_t column = 0; column < width; ++column) {
            const std::size_t sourceColumn = std::size_t(column) * sourceWidth / width;
            std::memcpy(targetRow + std::size_t(column) * bytesPerTexel, sourceRow + sourceColumn * bytesPerTexel,
                std::size_t(bytesPerTexel));
        }
    }
}

} // namespace

// The function-local static is built once, on the first call, even if several threads arrive
// together.
CTexture& CTexture::Default()
{
    static CTexture texture;
    return texture;
}

CTexture::CTexture()
    : CSurface(SNoPixels {}, 1, 1, g_3dDevice)
    , m_usedWidth(1)
    , m_usedHeight(1)
{
}

// FitUsedSize must follow Create, because it halves the requested size against the fitted m_width
// and m_height that Create stores. A failed Create is not reported from here; it shows as a null
// DeviceTexture().
CTexture::CTexture(std::uint32_t width, std::uint32_t height, std::uint32_t format, C3dDevice& device)
    : CSurface(SNoPixels {}, width, height, device)
{
    if (format == kTexFormatBump) {
        CreateWaterBumpMap(width, height);
        return;
    }
    Create(width, height, format);
    FitUsedSize(width, height);
}

CTexture::CTexture(std::unique_ptr<plat::DeviceTexture> texture, C3dDevice& device)
    : CSurface(SNoPixels {}, 0, 0, device)
    , m_texture(std::move(texture))
{
    // With a null pointer the size stays 0 x 0 and the bind serial stays 0.
    if (m_texture) {
        m_width = m_usedWidth = m_texture->Width();
        m_height = m_usedHeight = m_texture->Height();
        m_format = std::uint32_t(m_texture->Format());
        m_bindSerial = s_nextBindSerial.fetch_add(1, std::memory_order_relaxed);
    }
}

CTexture::CTexture(const CSurface& heights)
    : CSurface(SNoPixels {}, heights.Width(), heights.Height(), heights.Device())
{
    CreateBumpMapFromSurface(heights);
}

// Defined here rather than in the header, where plat::DeviceTexture is only declared: destroying
// the unique_ptr needs the complete type.
CTexture::~CTexture() = default;

// Resets everything that describes the old texels together with the texture, so that no serial,
// alpha record or bump data outlives it.
void CTexture::ReleaseDeviceTexture()
{
    m_texture.reset();
    m_bindSerial = 0;
    ForgetTexelAlpha();
    m_bumpTexels.clear();
}

// The format and size are stored and the old texture is released before anything can fail, so a
// false result leaves the new size with no device texture. The used size is not touched; callers
// set it afterwards.
bool CTexture::Create(std::uint32_t width, std::uint32_t height, std::uint32_t format)
{
    m_format = format;
    // Adjusts both values in place, so the lines below work with the fitted size and not the
    // requested one.
    m_3dDevice->FitTextureSize(width, height);
    m_width = width;
    m_height = height;
    ReleaseDeviceTexture();
    if (format != kTexFormat1555 && format != kTexFormat4444 && format != kTexFormat565 && format != kTexFormat8888) {
        plat::ShowMessageBox(
            "Create Texture::Unsupported pixelformat", "Error", { plat::MessageButtons::Ok, plat::MessageIcon::Error });
        return false;
    }
    plat::Device3D* device = m_3dDevice->Device();
    if (!device) {
        return false;
    }
    m_texture = device->CreateTexture(width, height, plat::TexFormat(format), MipLevels(width, height));
    if (!m_texture) {
        return false;
    }
    // Taken only after creation succeeds, so a failed Create keeps the serial 0 set by
    // ReleaseDeviceTexture.
    m_bindSerial = s_nextBindSerial.fetch_add(1, std::memory_order_relaxed);
    return true;
}

// Each axis is halved on its own, so the proportions may change: a 600 x 100 image in a 256 x 128
// texture gets a used size of 150 x 100. The alpha record is dropped because it describes the used
// area.
void CTexture::FitUsedSize(std::uint32_t width, std::uint32_t height)
{
    m_usedWidth = HalvedToFit(width, m_width);
    m_usedHeight = HalvedToFit(height, m_height);
    ForgetTexelAlpha();
}

void CTexture::ForgetTexelAlpha()
{
    m_opaque = false;
    m_visibleTexels.reset();
}

void CTexture::SetUsedSize(std::uint32_t width, std::uint32_t height)
{
    FitUsedSize(width, height);
}

// Thins the block by whole steps, converts it row by row under one lock and measures its alpha on
// the way. A pitch of 0 means rows without gaps. If the block fits but there is no device texture,
// the result is false, yet the used size and key flag have already been recorded.
bool CTexture::Update(std::int32_t x, std::int32_t y, std::uint32_t width, std::uint32_t height,
    const std::uint32_t* pixels, bool keyFlag, std::uint32_t pitch)
{
    if (pitch == 0) {
        pitch = width;
    }
    if (!pixels || width == 0 || height == 0 || pitch < width || x < 0 || y < 0) {
        return false;
    }
    // The smallest whole steps that make width / step and height / step fit.
    const auto stepX = std::uint32_t(width / (std::uint64_t(m_width) + 1) + 1);
    const auto stepY = std::uint32_t(height / (std::uint64_t(m_height) + 1) + 1);
    // The position is divided by the same steps, so x and y count in pixels of the incoming
    // block's scale, not in texels.
    const std::uint32_t left = std::uint32_t(x) / stepX, top = std::uint32_t(y) / stepY;
    const std::uint32_t targetWidth = width / stepX, targetHeight = height / stepY;
    if (targetWidth == 0 || targetHeight == 0 || std::uint64_t(left) + targetWidth > m_width
        || std::uint64_t(top) + targetHeight > m_height) {
        return false;
    }
    FitUsedSize(width, height);
    m_keyFlag = keyFlag;
    if (!m_texture) {
        return false;
    }
    const plat::TexRect rect { left, top, left + targetWidth, top + targetHeight };
    plat::TexLock lock;
    if (!m_texture->Lock(0, &rect, lock)) {
        return false;
    }
    bool opaque = true;
    // Starts inside out, with left and top at the far edge and right and bottom at 0, so that the
    // first visible row sets all four sides through min and max.
    SRect visible { std::int32_t(targetWidth), std::int32_t(targetHeight), 0, 0 };
    for (std::uint32_t row = 0; row < targetHeight; ++row) {
        std::uint8_t* texels = lock.bits + std::size_t(row) * lock.pitchBytes;
        ConvertTexelRow(m_format, keyFlag, pixels + std::size_t(row) * stepY * pitch, stepX, texels, targetWidth);
        // Alpha is measured on the converted texels and not on the source pixels, so that texels
        // made transparent by the colour key count as such.
        opaque = opaque && AreTexelsOpaque(m_format, texels, targetWidth);
        TakeVisibleRow(visible, VisibleTexelSpan(m_format, texels, targetWidth), row);
    }
    m_texture->Unlock();
    // Only a write from the origin that covers the used area says something about all of it. Steps
    // and halving can disagree, hence >=: a width of 600 in 256 gives 200 texels by step 3 but a
    // used width of 150.
    const bool whole = left == 0 && top == 0 && targetWidth >= m_usedWidth && targetHeight >= m_usedHeight;
    m_opaque = opaque && whole;
    if (whole) {
        // If no row had a visible texel, left is still targetWidth and right still 0, and an empty
        // rectangle is stored: known to be transparent, as opposed to not known.
        m_visibleTexels = visible.left < visible.right ? visible : SRect {};
    }
    UpdateMipmaps({ 0, 0, std::int32_t(m_width), std::int32_t(m_height) });
    return true;
}

std::optional<SRect> CTexture::UpdatePart(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height,
    const std::uint32_t* pixels, std::uint32_t pitch)
{
    // The sums are taken in 64 bits, because a large x plus width could wrap in 32 bits and pass
    // the test.
    if (!pixels || !m_texture || width == 0 || height == 0 || pitch < width || std::uint64_t(x) + width > m_width
        || std::uint64_t(y) + height > m_height) {
        return std::nullopt;
    }
    const plat::TexRect rect { x, y, x + width, y + height };
    plat::TexLock lock;
    if (!m_texture->Lock(0, &rect, lock)) {
        return std::nullopt;
    }
    SRect visible { std::int32_t(width), std::int32_t(height), 0, 0 };
    for (std::uint32_t row = 0; row < height; ++row) {
        std::uint8_t* texels = lock.bits + std::size_t(row) * lock.pitchBytes;
        ConvertTexelRow(m_format, false, pixels + std::size_t(row) * pitch, 1, texels, width);
        TakeVisibleRow(visible, VisibleTexelSpan(m_format, texels, width), row);
    }
    m_texture->Unlock();
    // Reached only once texels have been written; the refusals above leave the alpha record as it
    // was.
    ForgetTexelAlpha();
    UpdateMipmaps({ std::int32_t(x), std::int32_t(y), std::int32_t(x + width), std::int32_t(y + height) });
    return visible.left < visible.right ? visible : SRect {};
}

void CTexture::Fill(const SRect* rect, std::uint32_t gdiColor)
{
    ForgetTexelAlpha();
    if (!m_texture) {
        return;
    }
    const SRect whole { 0, 0, std::int32_t(m_width), std::int32_t(m_height) };
    const SRect r = ClipRect(rect ? *rect : whole, m_width, m_height);
    if (IsEmpty(r)) {
        return;
    }
    // A GDI colour keeps red in the low byte, so red and blue trade places: 0x000000FF becomes
    // 0x00FF0000, which format 565 packs as 0xF800. The top byte is dropped, which gives the alpha
    // of 0.
    const std::uint32_t rgb = (gdiColor & 0xFF) << 16 | (gdiColor & 0xFF00) | ((gdiColor >> 16) & 0xFF);
    const std::uint32_t texel = PackTexel(m_format, rgb);
    const plat::TexRect lockRect = ToTexRect(r);
    plat::TexLock lock;
    if (!m_texture->Lock(0, &lockRect, lock)) {
        return;
    }
    const int bytes = m_texture->BytesPerTexel();
    // The lock's first byte is the rectangle's top-left texel, so rows and columns count from 0
    // and not from r.top and r.left.
    for (std::int32_t row = 0; row < r.bottom - r.top; ++row) {
        std::uint8_t* at = lock.bits + std::size_t(row) * lock.pitchBytes;
        for (std::int32_t column = 0; column < r.right - r.left; ++column, at += bytes) {
            if (bytes == 2) {
                StoreTexel(at, std::uint16_t(texel));
            } else {
                StoreTexel(at, texel);
            }
        }
    }
    m_texture->Unlock();
    UpdateMipmaps(r);
}

// Builds one four-vertex quad in a primitive borrowed from the renderer and hands it back through
// AddPrimitive. Without a renderer nothing is drawn. The primitive holds a plain pointer to this
// texture, so the texture has to outlive the queued quad.
void CTexture::Queue(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, float left, float top,
    float right, float bottom, std::uint32_t color)
{
    if (!g_Renderer) {
        return;
    }
    SQuadPrim* quad = g_Renderer->BorrowQuadPrimitive();
    // A texture built around a null device texture is 0 x 0; the minimum of 1 avoids dividing by
    // zero.
    const float w = float(std::max(m_width, 1u)), h = float(std::max(m_height, 1u));
    const float u0 = (left + TexelOffset.u) / w, v0 = (top + TexelOffset.v) / h;
    const float u1 = (right + TexelOffset.u) / w, v1 = (bottom + TexelOffset.v) / h;
    const float leftX = float(x), topY = float(y), rightX = float(x + width), bottomY = float(y + height);
    // The corners go top-left, top-right, bottom-left, bottom-right, the order in which a triangle
    // strip covers the rectangle with two triangles. Equal depth and reciprocal w on all four keep
    // the texture mapping free of perspective.
    quad->quad[0] = { leftX, topY, kScreenZ, kScreenRhw, color, 0xFFFFFFFFu, u0, v0 };
    quad->quad[1] = { rightX, topY, kScreenZ, kScreenRhw, color, 0xFFFFFFFFu, u1, v0 };
    quad->quad[2] = { leftX, bottomY, kScreenZ, kScreenRhw, color, 0xFFFFFFFFu, u0, v1 };
    quad->quad[3] = { rightX, bottomY, kScreenZ, kScreenRhw, color, 0xFFFFFFFFu, u1, v1 };
    quad->texture = this;
    quad->vertices = quad->quad;
    quad->vertexCount = 4;
    quad->indexCount = 0;
    quad->primitiveType = kPrimTriangleStrip;
    g_Renderer->AddPrimitive(quad, kQuadFlags);
}

void CTexture::DrawRegion(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::uint32_t color)
{
    DrawPart(x, y, width, height, 0, 0, color);
}

void CTexture::DrawPart(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::uint32_t sourceX,
    std::uint32_t sourceY, std::uint32_t color)
{
    const float left = float(sourceX), top = float(sourceY);
    // The source extent equals the screen extent, which is what makes the drawing one to one.
    Queue(x, y, width, height, left, top, left + float(width), top + float(height), color);
}

void CTexture::DrawStretched(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    DrawStretchedTinted(x, y, width, height, 0xFFFFFFFFu);
}

void CTexture::DrawStretchedTinted(
    std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::uint32_t color)
{
    // Stops at the used size, not the texture size, so texels beyond the held image are not
    // stretched into view.
    Queue(x, y, width, height, 0, 0, float(m_usedWidth), float(m_usedHeight), color);
}

std::int32_t CTexture::AddUse()
{
    // The time is stored before the count is raised, so a thread that reads the new count with
    // UseCount also sees this time or a later one.
    m_lastUse.store(plat::Ms32(), std::memory_order_release);
    return m_useCount.fetch_add(1, std::memory_order_acq_rel) + 1;
}

std::int32_t CTexture::ReleaseUse()
{
    // fetch_sub returns the count before the change, hence the - 1. Reaching 0 frees nothing here,
    // and the last-use time stays as it was.
    return m_useCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
}

bool CTexture::BltFrom(const CSurface& source, const SRect& rect)
{
    const std::vector<std::uint32_t>& pixels = source.Pixels();
    // The negative and empty tests come before the casts to unsigned, so right and bottom are
    // above 0 by then and keep their value.
    if (!m_texture || pixels.empty() || IsEmpty(rect) || rect.left < 0 || rect.top < 0
        || std::uint32_t(rect.right) > std::min(m_width, source.Width())
        || std::uint32_t(rect.bottom) > std::min(m_height, source.Height())) {
        return false;
    }
    const plat::TexRect lockRect = ToTexRect(rect);
    plat::TexLock lock;
    if (!m_texture->Lock(0, &lockRect, lock)) {
        return false;
    }
    ForgetTexelAlpha();
    // Rectangle coordinates are shared by both sides, so the first source pixel lies top rows and
    // left pixels into the surface, whose rows are Width() pixels apart.
    const std::uint32_t* first = pixels.data() + std::size_t(rect.top) * source.Width() + std::size_t(rect.left);
    const std::uint32_t format = m_format;
    const auto width = std::uint32_t(rect.right - rect.left), height = std::uint32_t(rect.bottom - rect.top);
    auto texelOf = [format](std::uint32_t argb) { return PackTexel(format, argb); };
    if (m_texture->BytesPerTexel() == 2) {
        ConvertBlock<std::uint16_t>(lock, width, height, first, source.Width(), texelOf);
    } else {
        ConvertBlock<std::uint32_t>(lock, width, height, first, source.Width(), texelOf);
    }
    m_texture->Unlock();
    UpdateMipmaps(rect);
    return true;
}

bool CTexture::CopyFrom(const CTexture& source, std::uint32_t sourceX, std::uint32_t sourceY, std::uint32_t sourceWidth,
    std::uint32_t sourceHeight, std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height)
{
    // Equal formats are required because texels are copied as raw bytes, with one texel size for
    // both sides.
    if (!m_texture || !source.m_texture || source.m_format != m_format || sourceWidth == 0 || sourceHeight == 0
        || width == 0 || height == 0 || std::uint64_t(sourceX) + sourceWidth > source.m_width
        || std::uint64_t(sourceY) + sourceHeight > source.m_height || std::uint64_t(x) + width > m_width
        || std::uint64_t(y) + height > m_height) {
        return false;
    }
    const int bytes = m_texture->BytesPerTexel();
    const plat::TexRect sourceRect { sourceX, sourceY, sourceX + sourceWidth, sourceY + sourceHeight };
    plat::TexLock lock;
    if (!source.m_texture->Lock(0, &sourceRect, lock)) {
        return false;
    }
    // The source is copied out and unlocked before the target is locked, so both may be the same
    // texture and the rectangles may overlap.
    const std::vector<std::uint8_t> texels = CopyOut(lock, sourceWidth, sourceHeight, bytes);
    source.m_texture->Unlock();
    const plat::TexRect targetRect { x, y, x + width, y + height };
    if (!m_texture->Lock(0, &targetRect, lock)) {
        return false;
    }
    ForgetTexelAlpha();
    Stretch(texels.data(), sourceWidth, sourceHeight, lock, width, height, bytes);
    m_texture->Unlock();
    UpdateMipmaps({ 0, 0, std::int32_t(m_width), std::int32_t(m_height) });
    return true;
}

// Reads the changed part of level 0 once and stretches it straight onto each smaller level, so
// sampling losses do not add up from level to level. With a single level there is nothing to do.
void CTexture::UpdateMipmaps(const SRect& rect)
{
    if (!m_texture || m_texture->Levels() < 2) {
        return;
    }
    const SRect top = ClipRect(rect, m_width, m_height);
    if (IsEmpty(top)) {
        return;
    }
    const plat::TexRect topRect = ToTexRect(top);
    const auto topWidth = std::uint32_t(top.right - top.left), topHeight = std::uint32_t(top.bottom - top.top);
    const int bytes = m_texture->BytesPerTexel();
    plat::TexLock lock;
    if (!m_texture->Lock(0, &topRect, lock)) {
        return;
    }
    const std::vector<std::uint8_t> texels = CopyOut(lock, topWidth, topHeight, bytes);
    m_texture->Unlock();
    for (std::uint32_t level = 1; level < m_texture->Levels(); ++level) {
        // Each level halves the coordinates again: the rectangle 8, 4, 24, 12 becomes 4, 2, 12, 6
        // on level 1 and 2, 1, 6, 3 on level 2.
        const plat::TexRect r { topRect.left >> level, topRect.top >> level, topRect.right >> level,
            topRect.bottom >> level };
        // A narrow rectangle can shrink to nothing, as columns 4 to 5 become 2 to 2 on level 1;
        // such a level is skipped, as is one that cannot be locked.
        if (r.left >= r.right || r.top >= r.bottom || !m_texture->Lock(level, &r, lock)) {
            continue;
        }
        Stretch(texels.data(), topWidth, topHeight, lock, r.right - r.left, r.bottom - r.top, bytes);
        m_texture->Unlock();
    }
}
