#pragma once

#include "platform/imagedecode.h"
#include "resource/res.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

struct SDecodedImage;

// CBitmapRes is the resource of a picture file (".bmp", ".tga", ".jpg", ".png" in "texture\"):
// width x height colour values 0xAARRGGBB, rows from the top, for the texture manager and the
// windows, with an optional tinted copy for a greyed or coloured look. LoadFromBuffer also
// decodes pictures that arrive from the network (emblems, captcha images), so every decoder
// takes hostile bytes. Owned by the resource manager like every resource.
class CBitmapRes : public CRes {
public:
    // The colour GetPixel answers outside the picture.
    static constexpr std::uint32_t kOutsideColour = 0x00FF0000;
    // What a magenta JPEG pixel (the colour key) becomes: fully transparent.
    static constexpr std::uint32_t kJpegKeyColour = 0x000A0A0A;

    CBitmapRes() = default;
    ~CBitmapRes() override = default;

    std::unique_ptr<CRes> Clone() const override;
    // Opens the file (no message when it is missing: the manager reports failed loads) and
    // decodes it through LoadFromBuffer.
    bool Load(const std::string& fullName) override;
    // Frees the pixels and the tinted copy; the alpha flag stays.
    void Reset() override;

    // Decodes by the name's extension (from its last "."; ".bmp", ".tga", ".jpg", ".png" in
    // any case). A name without "." fails silently; another extension shows "Unsupport
    // fileformat!". `exactSize` makes a BMP fail unless it is 24 x 24.
    virtual bool LoadFromBuffer(std::string_view name, std::span<const std::uint8_t> bytes, bool exactSize);
    // Opaque white pixels of the size; alpha flag 0.
    virtual void CreateBlank(std::int32_t width, std::int32_t height);

    std::uint32_t GetPixel(std::int32_t x, std::int32_t y) const;
    // Builds the tinted copy: kind 0 grey (at least 120), 1 red, 2 green, 3 blue (the channel
    // 200, the others grey at least 100); pure magenta stays. False without pixels or when a
    // copy exists already.
    bool MakeTintedCopy(int kind);
    void FreeTintedCopy();
    // Sets every pixel's alpha to the brightness (average of red, green and blue) of the pixel
    // at the same place in another picture file. Shows "Error reading alpha bitmap" when that
    // file cannot be loaded; false then and when this picture has no pixels.
    bool LoadAlphaMap(std::string_view name);

    std::int32_t Width() const { return m_width; }
    std::int32_t Height() const { return m_height; }
    // Null when nothing is loaded.
    const std::uint32_t* Pixels() const { return m_pixels; }
    // Null until MakeTintedCopy.
    const std::uint32_t* TintedPixels() const { return m_tinted.empty() ? nullptr : m_tinted.data(); }
    // True after a TGA or PNG file: the pixels carry their own alpha.
    bool HasAlpha() const { return m_hasAlpha; }

protected:
    // The extension dispatch of LoadFromBuffer, for types that look at the bytes first.
    bool DecodeByExtension(std::string_view name, std::span<const std::uint8_t> bytes, bool exactSize);
    bool DecodeBmp(std::span<const std::uint8_t> bytes, bool exactSize);
    bool DecodeTga(std::span<const std::uint8_t> bytes);
    bool DecodeJpg(std::span<const std::uint8_t> bytes);
    bool DecodePng(std::span<const std::uint8_t> bytes);
    // Resets, then owns the decoded pixels.
    void TakeImage(SDecodedImage&& image, bool hasAlpha);
    // Sets the size and points the pixels at storage a derived type owns (a GIF frame).
    void ShowPixels(std::int32_t width, std::int32_t height, std::uint32_t* pixels);

    bool m_hasAlpha = false;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;

private:
    std::uint32_t* m_pixels = nullptr;
    plat::PixelVector m_ownPixels;
    std::vector<std::uint32_t> m_tinted;
};

// Keys magenta out of opaque pixels from the JPEG decoder: a pixel with red at least 254, green
// at most 3 and blue at least 254 becomes CBitmapRes::kJpegKeyColour, every other one stays.
void KeyJpegPixels(std::span<std::uint32_t> pixels);
