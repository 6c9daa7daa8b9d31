#pragma once

#include "3dlib/spriteimage.h"
#include "resource/res.h"

#include <array>
#include <cstdint>

// A palette file ("pal", folder "palette\"): exactly 256 entries of red, green, blue and an
// unused byte. Sprites drawn in another colour (hair, clothes) take this palette instead of
// their own. Both palettes are zero until a file loads.
class CPaletteRes : public CRes {
public:
    ~CPaletteRes() override;

    static constexpr std::size_t kFileBytes = kSpritePaletteEntries * 4;

    std::unique_ptr<CRes> Clone() const override { return std::make_unique<CPaletteRes>(); }
    // Shows "CPaletteRes :: Cannot find File : <name>" for a missing file, "Illegal File Format"
    // and the name for one shorter than a palette; false then.
    bool Load(const std::string& fullName) override;

    const std::array<std::uint8_t, kFileBytes>& RawPalette() const { return m_raw; }
    // Device colours (ConvertPalette), what the sprite drawing takes.
    const std::array<std::uint32_t, kSpritePaletteEntries>& Palette() const { return m_device; }

private:
    std::array<std::uint8_t, kFileBytes> m_raw {};
    std::array<std::uint32_t, kSpritePaletteEntries> m_device {};
};
