/*
 * Draws sprite clips and texture regions into the bitmap's pixels on the CPU. DrawSpriteFrame
 * decodes palette indices and overwrites pixels, while the texture paths read 16-bit texels under
 * a CTexelReader lock and mix them in through BlendTexel. DrawSpriteFrameTextured finds a texture
 * for each clip and passes it to DrawSpriteTexturePart, which scales, tints and clips it. The
 * three methods that write pixels set m_dirty once their checks have passed and before the first
 * write.
 */
#include "3dlib/dcbitmap.h"
#include "3dlib/renderer.h"
#include "3dlib/spriteimage.h"
#include "3dlib/texture.h"
#include "3dlib/zerorundecoder.h"
#include "platform/devicetexture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Each five-bit channel goes to the top of its byte with the low three bits left 0, so 31 becomes
// 248: 0x7C00 gives 0xFFF80000. The source's alpha bit is ignored and the result is opaque.
std::uint32_t WidenArgb1555(std::uint32_t texel)
{
    return 0xFF000000u | (((texel >> 10) & 31u) << 19) | (((texel >> 5) & 31u) << 11) | ((texel & 31u) << 3);
}

// A 16-bit texture's top level, locked for reading while this lives.
class CTexelReader {
public:
    // A null texture, a texel size other than 2 bytes and a failed lock all end with m_texture
    // null. That one pointer answers IsLocked and tells the destructor whether there is a lock to
    // give back.
    explicit CTexelReader(const CTexture* texture)
        : m_texture(texture ? texture->DeviceTexture() : nullptr)
    {
        if (m_texture && m_texture->BytesPerTexel() == 2 && m_texture->Lock(0, nullptr, m_lock)) {
            m_width = int(m_texture->Width());
            m_height = int(m_texture->Height());
        } else {
            m_texture = nullptr;
        }
    }
    ~CTexelReader()
    {
        if (m_texture) {
            m_texture->Unlock();
        }
    }
    // A copy would unlock the same texture a second time.
    CTexelReader(const CTexelReader&) = delete;
    CTexelReader& operator=(const CTexelReader&) = delete;

    bool IsLocked() const { return m_texture != nullptr; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    // Does no range check, so callers ask Contains first. Rows are stepped by the lock's pitch in
    // bytes, which need not equal width * 2.
    std::uint16_t At(int x, int y) const
    {
        std::uint16_t texel = 0;
        std::memcpy(&texel, m_lock.bits + std::size_t(y) * std::size_t(m_lock.pitchBytes) + std::size_t(x) * 2, 2);
        return texel;
    }

private:
    plat::DeviceTexture* m_texture;
    plat::TexLock m_lock;
    int m_width = 0;
    int m_height = 0;
};

// Blends a 16-bit texel over a pixel: format 1 (ARGB4444) where its alpha nibble is not 0,
// format 0 (ARGB1555) where its alpha bit is set; `weight` is the share of the texel, `tint`
// scales each of its channels (red, green, blue). False when the texel is transparent.
bool BlendTexel(std::uint32_t& pixel, std::uint16_t texel, std::uint32_t format, float weight, const float tint[3])
{
    int channel[3];
    if (format == kTexFormat4444) {
        if ((texel >> 12) == 0) {
            return false;
        }
        for (int i = 0; i < 3; ++i) {
            // Shifts of 8, 4 and 0 pick red, green and blue; a full nibble of 15 becomes 240.
            channel[i] = ((texel >> (8 - 4 * i)) & 15) * 16;
        }
    } else if (format == kTexFormat1555) {
        if ((texel & 0x8000u) == 0) {
            return false;
        }
        for (int i = 0; i < 3; ++i) {
            channel[i] = ((texel >> (10 - 5 * i)) & 31) * 8;
        }
    } else {
        return false;
    }
    // The pixel keeps its own alpha byte; a caller that needs an opaque result must set it
    // afterwards.
    std::uint32_t out = pixel & 0xFF000000u;
    for (int i = 0; i < 3; ++i) {
        const int shift = 16 - 8 * i;
        const float d = float((pixel >> shift) & 0xFFu);
        // The texel's term is not multiplied by `weight` here, so `tint` must already include it.
        // With d 100, weight 0.5, channel 240 and tint 0.5 the result is 50 + 120 = 170.
        const float value = d * (1.0f - weight) + float(channel[i]) * tint[i];
        // The clamp keeps a channel from spilling into its neighbours when weight and tint add up
        // to more than one.
        out |= std::uint32_t(std::clamp(int(value), 0, 255)) << shift;
    }
    pixel = out;
    return true;
}

} // namespace

// Clips are painted in order, later ones over earlier ones, each centred on (x, y). Of a clip only
// the image and the mirror flag count here; its offsets, scale and colour are not applied.
void CDCBitmap::DrawSpriteFrame(int x, int y, std::span<const SDCSpriteClip> clips, const std::uint32_t* palette)
{
    if (!HasPixels() || !palette) {
        return;
    }
    m_dirty = true;
    for (const SDCSpriteClip& clip : clips) {
        const SSpriteImage* image = clip.image;
        if (!image || image->width <= 0 || image->height <= 0) {
            continue;
        }
        const int width = image->width, height = image->height;
        const int left = x - width / 2, top = y - height / 2;
        CZeroRunDecoder decoder(image->codedPixels, image->codedBytes);
        // RanShort is asked once a row, so the row in which the data gives out is still walked to
        // its end.
        for (int row = 0; row < height && !decoder.RanShort(); ++row) {
            const int ty = top + row;
            for (int col = 0; col < width; ++col) {
                // The index is taken before the bounds test because the decoder is sequential:
                // skipping it for a pixel outside the bitmap would shift all that follow.
                const std::uint8_t index = decoder.Next();
                const int tx = left + (clip.mirrored ? width - 1 - col : col);
                // Index 0 is the transparent one and leaves the pixel as it was.
                if (index != 0 && ty >= 0 && ty < m_height && tx >= 0 && tx < m_width) {
                    Pixel(tx, ty) = WidenArgb1555(palette[index]);
                }
            }
        }
    }
}

// Each texel becomes a block of mx by my pixels, cut to the bitmap. Texels of the region that lie
// outside the texture are skipped, leaving what was beneath them.
void CDCBitmap::DrawTextureRegion(int x, int y, const CTexture& texture, int sourceX, int sourceY, int width,
    int height, bool mirrored, int mx, int my)
{
    if (!HasPixels() || mx <= 0 || my <= 0) {
        return;
    }
    const std::uint32_t format = texture.Format();
    if (format != kTexFormat1555 && format != kTexFormat4444) {
        return;
    }
    const CTexelReader texels(&texture);
    if (!texels.IsLocked()) {
        return;
    }
    m_dirty = true;
    const float opaque[3] = { 1, 1, 1 };
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            if (!texels.Contains(sourceX + col, sourceY + row)) {
                continue;
            }
            const std::uint16_t texel = texels.At(sourceX + col, sourceY + row);
            float weight = 1.0f;
            if (format == kTexFormat4444) {
                // Alpha nibble 8 gives a weight of about 0.53 and 14 about 0.93, so only 15 counts
                // as full.
                weight = float(texel >> 12) / 15.0f;
                if (weight > 0.97f) {
                    weight = 1.0f;
                }
            }
            // A tint equal to the weight makes BlendTexel an ordinary alpha mix, d * (1 - w) +
            // texel * w.
            const float tint[3] = { weight, weight, weight };
            // Mirroring swaps whole blocks: with width 4 and mx 2, column 0 lands at x + 6.
            const int bx = x + (mirrored ? width - 1 - col : col) * mx, by = y + row * my;
            for (int py = by; py < by + my; ++py) {
                for (int px = bx; px < bx + mx; ++px) {
                    if (px < 0 || py < 0 || px >= m_width || py >= m_height) {
                        continue;
                    }
                    std::uint32_t& pixel = Pixel(px, py);
                    // BlendTexel leaves the alpha byte alone, so a visible 1555 texel has it set
                    // to opaque here; a 4444 texel leaves the pixel's alpha unchanged.
                    if (BlendTexel(pixel, texel, format, weight, format == kTexFormat1555 ? opaque : tint)
                        && format == kTexFormat1555) {
                        pixel |= 0xFF000000u;
                    }
                }
            }
        }
    }
}

void CDCBitmap::DrawSpriteTexturePart(int x, int y, int limitRight, int limitBottom, const CTexture* texture, int width,
    int height, float scaleX, float scaleY, std::uint32_t argb, bool mirrored, int targetX, int targetY, int textureX,
    int textureY)
{
    // Both limits are exclusive and must lie within the bitmap, so the loops' tests against 0 and
    // the limits are enough to keep Pixel in range. The negated scale tests also turn away NaN.
    if (!texture || !HasPixels() || x < 0 || y < 0 || x > m_width || y > m_height || limitRight < 0
        || limitBottom < 0 || limitRight > m_width || limitBottom > m_height || width <= 0 || height <= 0
        || !(scaleX > 0.0f) || !(scaleY > 0.0f)) {
        return;
    }
    const CTexelReader texels(texture);
    if (!texels.IsLocked()) {
        return;
    }
    m_dirty = true;
    // The colour's alpha is the share of the whole sprite, and the tint is multiplied by it in
    // advance as BlendTexel needs. For 0x80FF0000 the weight is about 0.502 and the tint (0.502,
    // 0, 0). A 4444 texel's own alpha only decides whether it is drawn.
    const float weight = float(argb >> 24) / 255.0f;
    const float tint[3] = { float((argb >> 16) & 0xFFu) * weight / 255.0f, float((argb >> 8) & 0xFFu) * weight / 255.0f,
        float(argb & 0xFFu) * weight / 255.0f };
    // Sizes are cut to whole pixels: width 3 at scale 0.5 draws one column, and a size below one
    // pixel draws nothing.
    const int drawnWidth = int(float(width) * scaleX), drawnHeight = int(float(height) * scaleY);
    const int left = x + targetX, top = y + targetY;
    for (int row = 0; row < drawnHeight; ++row) {
        const int py = top + row;
        if (py < 0 || py >= limitBottom) {
            continue;
        }
        // Goes back from the drawn row to the nearest source row above: at scale 2, rows 0 and 1
        // both read source row 0. The min keeps float rounding from stepping past the part.
        const int sy = textureY + std::min(int(float(row) / scaleY), height - 1);
        for (int col = 0; col < drawnWidth; ++col) {
            const int px = left + col;
            if (px < 0 || px >= limitRight) {
                continue;
            }
            const int step = std::min(int(float(col) / scaleX), width - 1);
            // Mirroring reverses the source columns, so the part covers the same target pixels
            // either way.
            const int sx = textureX + (mirrored ? width - 1 - step : step);
            if (texels.Contains(sx, sy)) {
                BlendTexel(Pixel(px, py), texels.At(sx, sy), texture->Format(), weight, tint);
            }
        }
    }
}

void CDCBitmap::DrawSpriteFrameTextured(int x, int y, int limitRight, int limitBottom,
    std::span<const SDCSpriteClip> clips, int offsetX, int offsetY, float scale, const std::uint32_t* palette)
{
    for (const SDCSpriteClip& clip : clips) {
        CTexture* texture = clip.texture;
        SSpriteTexCoords place;
        int width = 0, height = 0;
        if (texture) {
            width = int(texture->UsedWidth());
            height = int(texture->UsedHeight());
        } else if (clip.image && g_Renderer) {
            // An image clip needs the renderer to supply a texture, and `place` says where in it
            // the image starts. A clip with its own texture leaves `place` at its initial values.
            texture = g_Renderer->SpriteTexture(clip.image, palette, place);
            width = clip.image->width;
            height = clip.image->height;
        }
        if (!texture) {
            continue;
        }
        const float scaleX = clip.scaleX * scale, scaleY = clip.scaleY * scale;
        // The clip's offset grows with the scale but offsetX and offsetY do not: 10 at scale 1.5
        // adds 15. The texture fractions are rounded, because one a hair below a whole texel would
        // otherwise start a column early.
        DrawSpriteTexturePart(x, y, limitRight, limitBottom, texture, width, height, scaleX, scaleY, clip.argb,
            clip.mirrored, int(float(clip.offsetX) * scaleX) + offsetX, int(float(clip.offsetY) * scaleY) + offsetY,
            int(std::lround(place.left * float(texture->Width()))),
            int(std::lround(place.top * float(texture->Height()))));
    }
}
