#pragma once

#include "3dlib/texmgr.h"

#include <cstdint>
#include <string_view>
#include <vector>

// While it lives, every texture name loads a small white picture, so particles hold textures
// under their own names and a test can read which one a particle draws.
class ScopedNamedTextures {
public:
    ScopedNamedTextures() { CTexMgr::SetHooks({ &AnyImage, &KeepImage, nullptr }); }
    ~ScopedNamedTextures()
    {
        g_TexMgr.ReleaseAll();
        CTexMgr::SetHooks({});
    }
    ScopedNamedTextures(const ScopedNamedTextures&) = delete;
    ScopedNamedTextures& operator=(const ScopedNamedTextures&) = delete;

private:
    static bool AnyImage(std::string_view, STexImage& out)
    {
        static std::vector<std::uint32_t> pixels(16, 0xFFFFFFFFu);
        out = { 4, 4, pixels.data(), false, &pixels };
        return true;
    }
    static void KeepImage(const STexImage&) { }
};
