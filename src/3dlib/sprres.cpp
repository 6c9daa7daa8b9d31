/*
 * Loads a sprite file into image objects that the drawing code looks up by kind and index, and
 * keeps the sprite texture cache in step when they go. The file is parsed completely into a
 * temporary before the resource changes. Palette images then take over their coded bytes, while
 * 32-bit images are uploaded to textures at once. Since the cache knows images and palettes by
 * address, both destructors report theirs before the memory can be used again.
 */
#include "3dlib/sprres.h"

#include "3dlib/3ddevice.h"
#include "3dlib/filebytes.h"
#include "3dlib/sprfile.h"
#include "3dlib/spritecache.h"
#include "3dlib/texmgr.h"
#include "3dlib/texture.h"
#include "resource/errorbox.h"
#include "state/displaysettings.h"

namespace {

template <class Record> std::unique_ptr<CSprImg> MakeImage(const Record& record)
{
    auto image = std::make_unique<CSprImg>();
    image->image.width = record.width;
    image->image.height = record.height;
    image->halfWidth = record.halfWidth;
    image->halfHeight = record.halfHeight;
    return image;
}

} // namespace

CSprImg::CSprImg() = default;

CSprImg::~CSprImg()
{
    CSpriteCache::ForgetImage(&image);
}

CSprRes::CSprRes() = default;

// The body runs before the members are destroyed, so the palette is forgotten first and each image
// then reports itself through its own destructor.
CSprRes::~CSprRes()
{
    CSpriteCache::ForgetPalette(m_palette.data());
}

bool CSprRes::Load(const std::string& fullName)
{
    CFile file;
    if (!file.Open(fullName, CFile::kModeRead)) {
        ShowErrorBox("Spr :: Cannot find File : " + fullName);
        return false;
    }
    // The settings may change between loads (full-size sprites are loaded with both cleared),
    // never during one.
    const bool halveWidth = g_spriteHalfWidth.load() != 0;
    const bool halveHeight = g_spriteHalfHeight.load() != 0;
    SSprFile sprite;
    switch (ReadSprFile(FileBytes(file), halveWidth, halveHeight, sprite)) {
    case ESprReadResult::Ok:
        break;
    case ESprReadResult::UnsupportedVersion:
        ShowErrorBox("Unsupported Version. Content may be corrupted");
        return false;
    case ESprReadResult::IllegalFormat:
    case ESprReadResult::Malformed:
        ShowErrorBox("Illegal File Format");
        ShowErrorBox(fullName);
        return false;
    }
    // Old images go after the new file has been read successfully, so a failed load leaves the
    // resource as it was.
    Reset();
    m_paletteImageCount = sprite.paletteImageCount;
    if (sprite.hasPalette) {
        C3dDevice::ConvertPalette(m_palette.data(), sprite.palette.data(), kSpritePaletteEntries);
    }
    for (SSprPaletteImage& record : sprite.paletteImages) {
        std::unique_ptr<CSprImg> image = MakeImage(record);
        // The bytes are moved in before their address is taken. `codedPixels` points into `coded`,
        // which must not be resized or replaced afterwards without setting the pointer again.
        image->coded = std::move(record.coded);
        image->image.codedPixels = image->coded.data();
        image->image.codedBytes = std::uint32_t(image->coded.size());
        m_images[kPaletteImages].push_back(std::move(image));
    }
    for (const SSprColorImage& record : sprite.colorImages) {
        std::unique_ptr<CSprImg> image = MakeImage(record);
        if (record.width > 0 && record.height > 0) {
            // The texture has the stored size; Update takes every second pixel of a halved side.
            image->texture
                = g_TexMgr.CreateTexture(std::uint32_t(record.width), std::uint32_t(record.height), kTexFormat4444);
            if (image->texture) {
                image->texture->Update(0, 0, record.fullWidth, record.fullHeight, record.pixels.data(), false, 0);
            }
        }
        // An image with an empty size or no texture is still added, so later images keep their
        // index in the file.
        m_images[kColorImages].push_back(std::move(image));
    }
    return true;
}

void CSprRes::Reset()
{
    for (auto& images : m_images) {
        images.clear();
    }
}

