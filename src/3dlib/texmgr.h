#pragma once

#include "nlib/hookmembers.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class CTexture;

// A decoded image as the resource manager hands it to the texture manager: 32-bit ARGB pixels,
// rows from the top, and whether the image carries real alpha (TGA and PNG). `handle` is the
// loader's own, given back with the image when the texture manager is done with the pixels.
struct STexImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const std::uint32_t* pixels = nullptr;
    bool hasAlpha = false;
    void* handle = nullptr;
};

// What the texture manager reaches in the subsystems above it. An unset hook means that
// service does not exist yet: no image can be loaded (every name gets the placeholder), no
// video is playing.
struct STexMgrHooks {
    // The image resource of a name (the resource manager's Get); false when it cannot be had.
    bool (*getImage)(std::string_view name, STexImage& out) = nullptr;
    // Gives an image from getImage back (the resource manager's Unload).
    void (*releaseImage)(const STexImage& image) = nullptr;
    // The size of the video of a ".bik" name, found or opened by the current world's video
    // screens; false without a game mode, a world or such a video.
    bool (*openVideo)(std::string_view name, std::uint32_t& width, std::uint32_t& height) = nullptr;
};

// The cache of textures by image file name: GetTexture loads an image through the resource
// manager the first time and hands out the same texture afterwards (it never returns null);
// textures not asked for within 15000 ms and not in use are unloaded by UnloadIdle, and
// ReloadAll rebuilds every cached texture at the current texture detail, keeping every texture
// object. Names are compared byte by byte: another letter case or slash is another texture.
//
// One static object (g_TexMgr). The world loader's thread asks for textures while the main
// thread draws, so every operation takes the manager's lock; textures are made in memory and
// reach the GPU on first use on the main thread. Shut-down calls ReleaseAll before the device
// goes.
class CTexMgr {
public:
    static constexpr std::uint32_t kIdleLimitMs = 15000;

    CTexMgr() = default;
    ~CTexMgr();
    CTexMgr(const CTexMgr&) = delete;
    CTexMgr& operator=(const CTexMgr&) = delete;

    static void SetHooks(const STexMgrHooks& hooks);
    static const STexMgrHooks& Hooks();

    // The cached texture of `name` with its last use set to now, or the newly loaded one: the
    // image in format 1 when it has alpha, else 0, reduced by the detail divisor unless
    // `fullSize`, with `keyFlag` passed to its upload. A name that cannot be loaded gets a
    // cached 1 x 1 placeholder; when not even that can be made, the default texture.
    CTexture* GetTexture(std::string_view name, bool keyFlag, bool fullSize);
    // The cached texture of `name`, or null; loads nothing.
    CTexture* Find(std::string_view name);
    // A texture, not cached, holding the image (reduced by the divisor unless `fullSize`).
    // Null when the texture cannot be made.
    std::unique_ptr<CTexture> CreateTextureFromImage(std::uint32_t width, std::uint32_t height,
        const std::uint32_t* pixels, std::uint32_t format, bool keyFlag, bool fullSize);
    // An empty texture, not cached; null when it cannot be made.
    std::unique_ptr<CTexture> CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t format);
    // Deletes a cached texture that is not in use. Textures in use, the default texture and
    // textures not in the cache are left alone.
    void ReleaseTexture(CTexture* texture);
    // Deletes every cached texture not in use and not asked for within 15000 ms.
    void UnloadIdle();
    // Rebuilds every cached texture whose image can be had, at the current divisor (full-size
    // textures at the image's size), keeping the texture objects.
    void ReloadAll();
    // Deletes every cached texture, in use or not.
    void ReleaseAll();

    // The texture-detail divisor of the display settings (anything below 1 counts as 1).
    static std::int32_t DetailDivisor();

    std::size_t CachedCount();

private:
    std::unique_ptr<CTexture> LoadTexture(const std::string& name, bool keyFlag, bool fullSize);
    std::unique_ptr<CTexture> MakePlaceholder(bool keyFlag);

    std::recursive_mutex m_mutex;
    std::map<std::string, std::unique_ptr<CTexture>, std::less<>> m_textures;
};

extern CTexMgr g_TexMgr;
// Every member of the record and whether it is set, in the record's order.
std::vector<SHookMemberState> ListTexMgrHooks(const STexMgrHooks& hooks);
