#include "3dlib/dcbitmap.h"
#include "3dlib/dcpixels.h"
#include "3dlib/surface.h"
#include "3dlib/texmgr.h"
#include "3dlib/texture.h"
#include "platform/fontraster.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

namespace {

constexpr int kTileSize = 256;

// The hash of one more row of pixels chained onto the hash of the rows before it: equal
// pictures give equal hashes, a changed one the same hash with a chance of one in 2^64.
std::uint64_t ChainPixelRowHash(std::uint64_t before, const std::uint32_t* row, std::size_t bytes)
{
    const std::size_t hash = std::hash<std::string_view> {}({ reinterpret_cast<const char*>(row), bytes });
    return hash ^ (before * 0x9E3779B97F4A7C15u);
}

// The part of a width x height block at (x, y) that lies inside a limitWidth x limitHeight
// area: block columns [col0, col1) and rows [row0, row1).
struct SClip {
    int col0, row0, col1, row1;
    bool IsEmpty() const { return col0 >= col1 || row0 >= row1; }
};

SClip ClipBlock(int x, int y, int width, int height, int limitWidth, int limitHeight)
{
    return { std::max(0, -x), std::max(0, -y), std::min(width, limitWidth - x), std::min(height, limitHeight - y) };
}

// One nearest-neighbour pass over `count` source positions onto `targetCount` positions:
// put(target, source) for each target position that a source position maps onto.
template <class Put> void ScalePass(int count, int targetCount, Put&& put)
{
    const double factor = double(targetCount) / double(count);
    if (targetCount >= count) {
        for (int i = 0; i < count; ++i) {
            const int last = std::min(int((i + 1) * factor), targetCount);
            for (int t = int(i * factor); t < last; ++t) {
                put(t, i);
            }
        }
        return;
    }
    int next = 0;
    for (int i = 0; i < count && next < targetCount; ++i) {
        if (int(i * factor) >= next) {
            put(next++, i);
        }
    }
}

// The end of the run of pixels equal to the one at `start`.
std::size_t RunEnd(const std::vector<std::uint32_t>& pixels, std::size_t start)
{
    const auto end = std::find_if(pixels.begin() + std::ptrdiff_t(start) + 1, pixels.end(),
        [first = pixels[start]](std::uint32_t pixel) { return pixel != first; });
    return std::size_t(end - pixels.begin());
}

// Reads the pixels of a packed surface (pairs of a run's length and its pixel) in their order.
struct SRunCursor {
    const std::vector<std::uint32_t>& runs;
    std::size_t pair = 0;
    std::uint32_t taken = 0;

    // Copies the next `count` pixels to `out`, or passes over them when it is null.
    void Take(std::size_t count, std::uint32_t* out)
    {
        while (count > 0 && pair + 1 < runs.size()) {
            const std::uint32_t step = std::uint32_t(std::min<std::size_t>(count, runs[pair] - taken));
            if (out) {
                out = std::fill_n(out, step, runs[pair + 1]);
            }
            count -= step;
            taken += step;
            if (taken == runs[pair]) {
                pair += 2;
                taken = 0;
            }
        }
    }
};

} // namespace

CDCBitmap::CDCBitmap(int width, int height)
{
    MakePixels(width, height);
}

CDCBitmap::~CDCBitmap()
{
    s_unpackedBytes -= PixelBytes();
}

void CDCBitmap::MakePixels(int width, int height)
{
    s_unpackedBytes -= PixelBytes();
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_dirty = true;
    m_textures.clear();
    m_slot = {};
    m_uploadedHashes.clear();
    m_packed.clear();
    m_packed.shrink_to_fit();
    m_pixels.assign(std::size_t(m_width) * std::size_t(m_height), 0);
    s_unpackedBytes += PixelBytes();
}

void CDCBitmap::Pack()
{
    if (m_pixels.empty()) {
        return;
    }
    // Counted first, so that a picture that would not shrink to a quarter costs no allocation.
    const std::size_t maxRuns = m_pixels.size() / 8;
    std::size_t runs = 0;
    for (std::size_t i = 0; i < m_pixels.size() && runs <= maxRuns; ++runs) {
        i = RunEnd(m_pixels, i);
    }
    if (runs > maxRuns) {
        return;
    }
    m_packed.reserve(runs * 2);
    for (std::size_t i = 0; i < m_pixels.size();) {
        const std::size_t end = RunEnd(m_pixels, i);
        m_packed.push_back(std::uint32_t(end - i));
        m_packed.push_back(m_pixels[i]);
        i = end;
    }
    s_unpackedBytes -= PixelBytes();
    // Assigning an empty list would keep the storage.
    m_pixels.clear();
    m_pixels.shrink_to_fit();
}

void CDCBitmap::Unpack() const
{
    if (m_packed.empty()) {
        return;
    }
    m_pixels.reserve(std::size_t(m_width) * std::size_t(m_height));
    for (std::size_t i = 0; i + 1 < m_packed.size(); i += 2) {
        m_pixels.insert(m_pixels.end(), m_packed[i], m_packed[i + 1]);
    }
    m_packed.clear();
    m_packed.shrink_to_fit();
    s_unpackedBytes += PixelBytes();
}

bool CDCBitmap::Resize(int width, int height)
{
    if (width > m_width || height > m_height) {
        MakePixels(width, height);
    }
    return true;
}

bool CDCBitmap::GetDC(plat::Bitmap32& out)
{
    m_dirty = true;
    Unpack();
    out = View();
    return !m_pixels.empty();
}

void CDCBitmap::DrawPixels(int x, int y, int width, int height, const std::uint32_t* pixels, bool keyed)
{
    if (!pixels || !HasPixels()) {
        return;
    }
    m_dirty = true;
    CopyPixelBlock(View(), x, y, width, height, pixels, keyed);
}

template <class Put>
void CDCBitmap::ScaleInto(int x, int y, int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
    const std::uint32_t* pixels, Put&& put)
{
    if (!pixels || !HasPixels() || sourceWidth <= 0 || sourceHeight <= 0 || targetWidth <= 0 || targetHeight <= 0) {
        return;
    }
    m_dirty = true;
    std::vector<std::uint32_t> across(std::size_t(targetWidth) * std::size_t(sourceHeight), 0);
    for (int row = 0; row < sourceHeight; ++row) {
        const std::uint32_t* source = pixels + std::size_t(row) * std::size_t(sourceWidth);
        std::uint32_t* target = &across[std::size_t(row) * std::size_t(targetWidth)];
        ScalePass(sourceWidth, targetWidth, [&](int t, int s) { target[t] = source[s]; });
    }
    ScalePass(sourceHeight, targetHeight, [&](int t, int s) {
        const int ty = y + t;
        if (ty < 0 || ty >= m_height) {
            return;
        }
        const std::uint32_t* source = &across[std::size_t(s) * std::size_t(targetWidth)];
        for (int col = 0; col < targetWidth; ++col) {
            const int tx = x + col;
            if (tx >= 0 && tx < m_width) {
                put(Pixel(tx, ty), source[col]);
            }
        }
    });
}

void CDCBitmap::DrawPixelsScaled(int x, int y, int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
    const std::uint32_t* pixels, bool /*keyed*/)
{
    ScaleInto(x, y, sourceWidth, sourceHeight, targetWidth, targetHeight, pixels,
        [](std::uint32_t& target, std::uint32_t source) { target = source; });
}

void CDCBitmap::BlendPixelsScaled(int x, int y, int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
    const std::uint32_t* pixels, std::uint32_t argb)
{
    const std::uint32_t alpha = argb >> 24;
    ScaleInto(x, y, sourceWidth, sourceHeight, targetWidth, targetHeight, pixels,
        [alpha, argb](std::uint32_t& target, std::uint32_t source) {
            if (source == kDCColorKey) {
                return;
            }
            std::uint32_t blended = target & 0xFF000000u;
            for (const int shift : { 0, 8, 16 }) {
                const std::uint32_t tint = argb >> shift & 0xFF;
                const std::uint32_t laid = (source >> shift & 0xFF) * tint / 255;
                const std::uint32_t under = target >> shift & 0xFF;
                blended |= (under * (255 - alpha) + laid * alpha) / 255 << shift;
            }
            target = blended;
        });
}

void CDCBitmap::DrawDC(int x, int y, int width, int height, const CDCBitmap& source)
{
    if (!HasPixels() || source.m_width == 0 || source.m_height == 0 || x >= m_width || y >= m_height) {
        return;
    }
    m_dirty = true;
    const SClip clip
        = ClipBlock(x, y, std::min(width, source.m_width), std::min(height, source.m_height), m_width, m_height);
    // A packed source is read row by row as it is: a child that its parent takes again every
    // frame without a change of its own stays packed. The row is shared by every surface, which
    // all live on the main thread.
    static std::vector<std::uint32_t> s_sourceRow;
    SRunCursor packed { source.m_packed };
    if (source.IsPacked()) {
        s_sourceRow.resize(std::size_t(source.m_width));
        packed.Take(std::size_t(clip.row0) * std::size_t(source.m_width), nullptr);
    }
    for (int row = clip.row0; row < clip.row1; ++row) {
        const std::uint32_t* s = s_sourceRow.data();
        if (source.IsPacked()) {
            packed.Take(std::size_t(source.m_width), s_sourceRow.data());
        } else {
            s = &source.m_pixels[std::size_t(row) * std::size_t(source.m_width)];
        }
        std::uint32_t* d = &Pixel(x, y + row);
        if (!source.m_alpha) {
            // A select rather than a conditional store, so that the compiler may vectorise the row.
            for (int col = clip.col0; col < clip.col1; ++col) {
                const std::uint32_t sp = s[col];
                d[col] = sp != kDCColorKey ? sp + 0xFF000000u : d[col];
            }
            continue;
        }
        for (int col = clip.col0; col < clip.col1; ++col) {
            const std::uint32_t sp = s[col];
            const std::uint32_t a = sp >> 24;
            // The blend below leaves the destination as it is at alpha 0 and gives the source
            // at alpha 255; most pixels of a window are one or the other.
            if (a == 0) {
                continue;
            }
            if (a == 255) {
                d[col] = sp;
                continue;
            }
            const std::uint32_t dp = d[col];
            std::uint32_t out = std::max(a, dp >> 24) << 24;
            for (int shift = 0; shift < 24; shift += 8) {
                const std::uint32_t sc = (sp >> shift) & 0xFFu, dc = (dp >> shift) & 0xFFu;
                out |= ((dc * (255 - a)) / 255 + (sc * a) / 255) << shift;
            }
            d[col] = out;
        }
    }
}

void CDCBitmap::Clear(const SRect* rect, std::uint32_t gdiColor)
{
    if (!HasPixels()) {
        return;
    }
    m_dirty = true;
    FillPixelRect(View(), rect, gdiColor);
}

void CDCBitmap::AddBrightness(int x, int y, int width, int height, int amount)
{
    if (!HasPixels() || x < 0 || y < 0 || x > m_width || y > m_height || width <= 0 || height <= 0) {
        return;
    }
    m_dirty = true;
    const int right = std::min(x + width, m_width), bottom = std::min(y + height, m_height);
    for (int row = y; row < bottom; ++row) {
        for (int col = x; col < right; ++col) {
            std::uint32_t& p = Pixel(col, row);
            if (p == kDCColorKey) {
                continue;
            }
            std::uint32_t out = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                const int c = std::clamp(int((p >> shift) & 0xFFu) + amount, 0, 255);
                out |= std::uint32_t(c) << shift;
            }
            p = out;
        }
    }
}

void CDCBitmap::CopyRect(int x, int y, int sourceX, int sourceY, int width, int height, const CDCBitmap& source)
{
    if (!HasPixels() || !source.HasPixels()) {
        return;
    }
    // Clip against the source first, then the target, moving both corners together.
    const SClip from = ClipBlock(sourceX, sourceY, width, height, source.m_width, source.m_height);
    const SClip to = ClipBlock(x, y, width, height, m_width, m_height);
    const SClip clip { std::max(from.col0, to.col0), std::max(from.row0, to.row0), std::min(from.col1, to.col1),
        std::min(from.row1, to.row1) };
    if (clip.IsEmpty()) {
        return;
    }
    m_dirty = true;
    for (int row = clip.row0; row < clip.row1; ++row) {
        std::memcpy(&Pixel(x + clip.col0, y + row),
            &source
                 .m_pixels[std::size_t(sourceY + row) * std::size_t(source.m_width) + std::size_t(sourceX + clip.col0)],
            std::size_t(clip.col1 - clip.col0) * 4);
    }
}

void CDCBitmap::UploadToTexture(std::unique_ptr<CTexture>& slot)
{
    if (!HasPixels()) {
        return;
    }
    for (std::uint32_t& p : m_pixels) {
        p |= 0xFF000000u;
    }
    if (slot) {
        slot->Update(
            0, 0, std::uint32_t(m_width), std::uint32_t(m_height), m_pixels.data(), false, std::uint32_t(m_width));
    } else {
        slot = g_TexMgr.CreateTextureFromImage(
            std::uint32_t(m_width), std::uint32_t(m_height), m_pixels.data(), kTexFormat1555, false, true);
    }
}

void CDCBitmap::AlphaFromBrightness(std::uint8_t level)
{
    if (level == 0) {
        return;
    }
    Unpack();
    for (std::uint32_t& p : m_pixels) {
        const std::uint32_t average = (((p >> 16) & 0xFFu) + ((p >> 8) & 0xFFu) + (p & 0xFFu)) / 3;
        const auto alpha = std::uint32_t(double(average) / double(level) * 255.0) & 0xFFu;
        p = (p & 0x00FFFFFFu) | (alpha << 24);
    }
    m_dirty = true;
}

bool CDCBitmap::TakeChangedBlock(int x, int y, int width, int height, std::size_t tile)
{
    const std::size_t rowBytes = std::size_t(width) * sizeof(std::uint32_t);
    std::uint64_t hash = 0;
    for (int row = y; row < y + height; ++row) {
        hash = ChainPixelRowHash(hash, &Pixel(x, row), rowBytes);
    }
    if (tile < m_uploadedHashes.size() && m_uploadedHashes[tile] == hash) {
        return false;
    }
    if (tile >= m_uploadedHashes.size()) {
        // A hash slot not given yet must never read as unchanged: only the new one is known.
        m_uploadedHashes.resize(tile + 1, hash + 1);
    }
    m_uploadedHashes[tile] = hash;
    return true;
}

bool CDCBitmap::UploadToAtlas()
{
    if (!m_slot && m_textures.empty()) {
        m_slot = CSurfaceAtlas::Instance().Take(m_width, m_height);
        m_uploadedHashes.clear();
    }
    if (!m_slot) {
        return false;
    }
    if (TakeChangedBlock(0, 0, m_width, m_height, 0)) {
        m_slot.Update(m_pixels.data());
    }
    return true;
}

void CDCBitmap::Upload()
{
    if (!m_dirty) {
        return;
    }
    Unpack();
    // The owner changed the alpha flag since the textures were made (a window takes it from
    // the last bitmap it drew): one ARGB8888 picture and ARGB1555 tiles cannot stand in for
    // each other, so the surface starts again with textures of its new kind.
    if (!m_textures.empty() && (m_textures.front()->Format() == kTexFormat8888) != m_alpha) {
        m_textures.clear();
        m_uploadedHashes.clear();
    }
    if (!m_alpha) {
        for (std::uint32_t& p : m_pixels) {
            p |= 0xFF000000u;
        }
        if (UploadToAtlas()) {
            m_dirty = false;
            return;
        }
    }
    // A surface that took alpha draws from a texture of its own from now on.
    m_slot = {};
    const auto width = std::uint32_t(m_width);
    if (m_alpha) {
        if (m_textures.empty()) {
            if (auto texture = g_TexMgr.CreateTexture(width, std::uint32_t(m_height), kTexFormat8888)) {
                m_textures.push_back(std::move(texture));
                m_uploadedHashes.clear();
            }
        }
        if (TakeChangedBlock(0, 0, m_width, m_height, 0)) {
            for (const auto& texture : m_textures) {
                texture->Update(0, 0, width, std::uint32_t(m_height), m_pixels.data(), false, width);
            }
        }
        m_dirty = false;
        return;
    }
    const bool make = m_textures.empty();
    if (make) {
        m_uploadedHashes.clear();
    }
    std::size_t tile = 0;
    for (int oy = 0; oy < m_height; oy += kTileSize) {
        for (int ox = 0; ox < m_width; ox += kTileSize) {
            const auto tw = std::uint32_t(std::min(kTileSize, m_width - ox));
            const auto th = std::uint32_t(std::min(kTileSize, m_height - oy));
            if (make) {
                auto texture = g_TexMgr.CreateTexture(tw, th, kTexFormat1555);
                if (!texture) {
                    m_textures.clear();
                    return;
                }
                m_textures.push_back(std::move(texture));
            }
            if (tile < m_textures.size() && TakeChangedBlock(ox, oy, int(tw), int(th), tile)) {
                m_textures[tile]->Update(0, 0, tw, th, &Pixel(ox, oy), false, width);
            }
            ++tile;
        }
    }
    m_dirty = false;
}

void CDCBitmap::DrawToScreen(int x, int y, int width, int height, std::uint32_t argb)
{
    // By the size: a packed surface draws from its textures without being unpacked.
    if (m_width == 0 || m_height == 0) {
        return;
    }
    Upload();
    width = std::min(width, m_width);
    height = std::min(height, m_height);
    if (m_slot) {
        m_slot.Draw(x, y, width, height, argb);
        return;
    }
    if (m_textures.empty()) {
        return;
    }
    if (m_alpha) {
        m_textures.front()->DrawRegion(x, y, width, height, argb);
        return;
    }
    std::size_t tile = 0;
    for (int oy = 0; oy < m_height; oy += kTileSize) {
        for (int ox = 0; ox < m_width; ox += kTileSize, ++tile) {
            if (ox < width && oy < height && tile < m_textures.size()) {
                m_textures[tile]->DrawRegion(
                    x + ox, y + oy, std::min(kTileSize, width - ox), std::min(kTileSize, height - oy), argb);
            }
        }
    }
}

std::unique_ptr<CDCBitmap> CreateDCBitmap(int width, int height)
{
    auto bitmap = std::make_unique<CDCBitmap>(width, height);
    bitmap->Clear(nullptr, kDCColorKey);
    return bitmap;
}
