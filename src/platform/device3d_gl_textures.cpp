/*
 * Carries a DeviceTexture's texels from memory to its OpenGL texture. The first sync makes the GL
 * texture and hands its name back to the DeviceTexture; that sync and later ones upload the
 * rectangles TakeChanges reports. The GL context must be current on the calling thread.
 */
#include "platform/device3d_gl.h"
#include "platform/devicetexture.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <cstring>
#include <vector>

namespace plat {

namespace {

struct GlFormat {
    GLint internalFormat;
    GLenum format;
    GLenum type;
};

// Every format is uploaded as it is kept, except the keyed 565 one, which becomes 8888 with
// alpha 0 on the key texels so the shader can find them after filtering.
GlFormat GlFormatOf(TexFormat format)
{
    switch (format) {
    case TexFormat::Argb1555:
        return { GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV };
    case TexFormat::Argb4444:
        return { GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV };
    case TexFormat::Rgb565Keyed:
    case TexFormat::Argb8888:
        break;
    }
    return { GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE };
}

constexpr std::uint16_t kKey565 = 0xF81F;

// Repeats each channel's top bits in its low bits, so full scale stays full: 31 becomes 248 | 7 =
// 255. As a whole, 0x8410 becomes 0xFF848284.
std::uint32_t Expand565(std::uint16_t texel)
{
    if (texel == kKey565) {
        return 0x00FF00FFu;
    }
    const std::uint32_t r = (texel >> 11) & 0x1F;
    const std::uint32_t g = (texel >> 5) & 0x3F;
    const std::uint32_t b = texel & 0x1F;
    return 0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

} // namespace

// On return scratchUnit is still the active unit and has this texture bound, so whatever was bound
// there before is gone.
void SyncGlTexture(DeviceTexture& texture, int scratchUnit)
{
    const GlFormat gl = GlFormatOf(texture.Format());
    glActiveTexture(GL_TEXTURE0 + scratchUnit);
    GLuint name = texture.GpuName();
    if (name == 0) {
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        // GL's default limit expects a mip chain down to 1x1, and a shorter one would be
        // incomplete under a mipmap filter.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(texture.Levels()) - 1);
        for (std::uint32_t level = 0; level < texture.Levels(); ++level) {
            glTexImage2D(GL_TEXTURE_2D, GLint(level), gl.internalFormat, GLsizei(texture.Width(level)),
                GLsizei(texture.Height(level)), 0, gl.format, gl.type, nullptr);
        }
        texture.SetGpuName(name);
    } else {
        glBindTexture(GL_TEXTURE_2D, name);
    }
    // The default alignment of 4 would round a row of three 16-bit texels from 6 bytes up to 8 and
    // skew the rows after it.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<std::uint32_t> converted;
    texture.TakeChanges([&](std::uint32_t level, const TexRect& r, const std::uint8_t* texels, int pitchBytes) {
        const GLsizei w = GLsizei(r.right - r.left);
        const GLsizei h = GLsizei(r.bottom - r.top);
        const void* data = texels;
        if (texture.Format() == TexFormat::Rgb565Keyed) {
            converted.resize(std::size_t(w) * h);
            for (GLsizei y = 0; y < h; ++y) {
                for (GLsizei x = 0; x < w; ++x) {
                    std::uint16_t texel;
                    std::memcpy(&texel, texels + std::size_t(y) * pitchBytes + std::size_t(x) * 2, 2);
                    converted[std::size_t(y) * w + x] = Expand565(texel);
                }
            }
            data = converted.data();
            // The converted rows are packed, and 0 makes GL take the row length from w.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        } else {
            // GL wants this in texels: a pitch of 512 bytes at 2 bytes per texel gives 256.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, pitchBytes / texture.BytesPerTexel());
        }
        glTexSubImage2D(GL_TEXTURE_2D, GLint(level), GLint(r.left), GLint(r.top), w, h, gl.format, gl.type, data);
    });
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void DeleteGlTexture(std::uint32_t name)
{
    const GLuint glName = name;
    glDeleteTextures(1, &glName);
}

} // namespace plat
