#pragma once

#include "3dlib/spriteimage.h"
#include "resource/res.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CTexture;

// One image of a sprite file. `image` holds the stored size (halved on a marked side) and, for
// a palette image, the zero-run-coded indexes in `coded`; the sprite texture cache knows the
// image by the address of `image` and is told when the image goes. A 32-bit image has its own
// texture instead. Owned by its sprite resource.
struct CSprImg {
    CSprImg();
    ~CSprImg();
    CSprImg(const CSprImg&) = delete;
    CSprImg& operator=(const CSprImg&) = delete;

    // The size the image is drawn at: the stored size, doubled on a halved side.
    std::int32_t FullWidth() const { return image.width * (halfWidth + 1); }
    std::int32_t FullHeight() const { return image.height * (halfHeight + 1); }

    SSpriteImage image;
    std::int16_t halfWidth = 0;
    std::int16_t halfHeight = 0;
    std::unique_ptr<CTexture> texture; // 32-bit images; null when none could be made
    std::vector<std::uint8_t> coded; // palette images
};

// A sprite file ("spr", folder "sprite\"): palette images kept zero-run coded for the drawing
// code to decode with a palette, 32-bit images turned into textures of format 1 as the file
// loads, and the file's palette as device values (ConvertPalette). Every image is stored at
// half width and/or height while the sprite halving settings say so when the file loads.
// Loaded on the main or the loader thread; read on the main thread.
class CSprRes : public CRes {
public:
    static constexpr int kPaletteImages = 0;
    static constexpr int kColorImages = 1;

    CSprRes();
    ~CSprRes() override;

    std::unique_ptr<CRes> Clone() const override { return std::make_unique<CSprRes>(); }
    // Shows "Spr :: Cannot find File : <name>", "Illegal File Format" and a box with the name,
    // or "Unsupported Version. Content may be corrupted", and returns false on failure. A file
    // that lies about its images fails like a wrong format.
    bool Load(const std::string& fullName) override;
    // Frees every image with its texture; the palette and the palette image count stay.
    void Reset() override;

    // The image of a kind (kPaletteImages or kColorImages) and index; null when there is none.
    const CSprImg* GetImage(std::int32_t kind, std::int32_t index) const
    {
        if (kind != kPaletteImages && kind != kColorImages) {
            return nullptr;
        }
        const auto& images = m_images[std::size_t(kind)];
        if (index < 0 || std::size_t(index) >= images.size()) {
            return nullptr;
        }
        return images[std::size_t(index)].get();
    }
    const std::vector<std::unique_ptr<CSprImg>>& Images(int kind) const { return m_images[kind == kColorImages]; }
    // Device colours (ConvertPalette); all 0 for files without a palette.
    const std::array<std::uint32_t, kSpritePaletteEntries>& Palette() const { return m_palette; }
    int PaletteImageCount() const { return m_paletteImageCount; }

private:
    std::array<std::uint32_t, kSpritePaletteEntries> m_palette {};
    std::array<std::vector<std::unique_ptr<CSprImg>>, 2> m_images;
    int m_paletteImageCount = 0;
};
