/*
 * Reads a palette file into raw bytes and converts them to device colours, and tells the sprite
 * cache when the palette goes away.
 */
#include "3dlib/paletteres.h"

#include "3dlib/3ddevice.h"
#include "3dlib/filebytes.h"
#include "3dlib/spritecache.h"
#include "resource/errorbox.h"

#include <algorithm>

CPaletteRes::~CPaletteRes()
{
    // Runs while the array still exists, as its address identifies the palette.
    CSpriteCache::ForgetPalette(m_device.data());
}

bool CPaletteRes::Load(const std::string& fullName)
{
    CFile file;
    if (!file.Open(fullName, CFile::kModeRead)) {
        ShowErrorBox("CPaletteRes :: Cannot find File : " + fullName);
        return false;
    }
    const std::span<const std::uint8_t> bytes = FileBytes(file);
    if (bytes.size() < kFileBytes) {
        ShowErrorBox("Illegal File Format");
        ShowErrorBox(fullName);
        return false;
    }
    // Bytes beyond the palette are ignored. A failed load returns earlier, so it leaves both
    // palettes unchanged.
    std::copy_n(bytes.begin(), kFileBytes, m_raw.begin());
    C3dDevice::ConvertPalette(m_device.data(), m_raw.data(), kSpritePaletteEntries);
    return true;
}
