#pragma once

#include "3dlib/surface.h"

// The full-screen surface that stands in for a wallpaper texture when the device cannot hold a
// texture of the wanted size: whatever image it is given is stretched over all of it.
class CSurfaceWallpaper : public CSurface {
public:
    using CSurface::CSurface;

    // Stretches the width x height image over the whole wallpaper; x and y are not used.
    bool Update(std::int32_t x, std::int32_t y, std::uint32_t width, std::uint32_t height, const std::uint32_t* pixels,
        bool keyFlag, std::uint32_t pitch) override;
};
