/*
 * Maps names to textures and fills misses through the registered hooks. On a miss GetTexture calls
 * LoadTexture, which asks openVideo or getImage and falls back to a placeholder; the placeholder
 * is cached under the name like a real texture, so later calls do not try the loader again. The
 * hooks therefore have to be set before the first names are asked for. The map owns the textures:
 * a use count keeps one from UnloadIdle and ReleaseTexture, but ReleaseAll deletes it regardless,
 * and pointers handed out earlier then dangle.
 */
#include "3dlib/texmgr.h"

#include "3dlib/texture.h"
#include "nlib/hookmembers.h"
#include "platform/clock.h"
#include "state/displaysettings.h"

CTexMgr g_TexMgr;

namespace {

STexMgrHooks s_hooks;

constexpr std::string_view kVideoExtension = ".bik";

// An image from the loader, given back when it goes out of scope.
class CLoadedImage {
public:
    // Relies on m_image being declared before m_loaded: members are initialised in that order, so
    // getImage fills an image that is already constructed. Swapped, the image's own initialisation
    // would wipe the result.
    explicit CLoadedImage(std::string_view name)
        : m_loaded(s_hooks.getImage && s_hooks.getImage(name, m_image) && m_image.pixels)
    {
    }
    ~CLoadedImage()
    {
        if (m_loaded && s_hooks.releaseImage) {
            s_hooks.releaseImage(m_image);
        }
    }
    CLoadedImage(const CLoadedImage&) = delete;
    CLoadedImage& operator=(const CLoadedImage&) = delete;

    bool Loaded() const { return m_loaded; }
    const STexImage& Image() const { return m_image; }

private:
    STexImage m_image;
    bool m_loaded;
};

} // namespace

CTexMgr::~CTexMgr()
{
    // Shut-down empties the cache with ReleaseAll while the device exists. Whatever is still
    // here when the static object goes may belong to a device that is gone already, so it is
    // left to the end of the process (the leak checker then names it).
    for (auto& entry : m_textures) {
        // Giving up ownership leaves null pointers in the map, so its destruction runs no texture
        // destructor.
        static_cast<void>(entry.second.release());
    }
}

void CTexMgr::SetHooks(const STexMgrHooks& hooks)
{
    s_hooks = hooks;
}

const STexMgrHooks& CTexMgr::Hooks()
{
    return s_hooks;
}

std::int32_t CTexMgr::DetailDivisor()
{
    const int divisor = g_textureDetailDivisor.load();
    // Callers cast this to unsigned and divide by it, so 0 would divide by zero and a negative
    // value would become a huge divisor.
    return divisor < 1 ? 1 : divisor;
}

std::size_t CTexMgr::CachedCount()
{
    std::lock_guard guard(m_mutex);
    return m_textures.size();
}

CTexture* CTexMgr::GetTexture(std::string_view name, bool keyFlag, bool fullSize)
{
    std::lock_guard guard(m_mutex);
    const std::uint32_t now = plat::Ms32();
    // On a hit keyFlag and fullSize are ignored: the call that loaded the texture decided both.
    if (auto it = m_textures.find(name); it != m_textures.end()) {
        it->second->SetLastUse(now);
        return it->second.get();
    }
    std::string key(name);
    std::unique_ptr<CTexture> texture = LoadTexture(key, keyFlag, fullSize);
    if (!texture) {
        // The default texture is not put in the map, so the next request for this name tries to
        // load again.
        return &CTexture::Default();
    }
    // ReleaseTexture looks the entry up by this name, so it must equal the map key. It is set
    // before the key is moved into the map.
    texture->SetName(key);
    texture->SetLastUse(now);
    CTexture* result = texture.get();
    m_textures.emplace(std::move(key), std::move(texture));
    return result;
}

CTexture* CTexMgr::Find(std::string_view name)
{
    std::lock_guard guard(m_mutex);
    const auto it = m_textures.find(name);
    return it != m_textures.end() ? it->second.get() : nullptr;
}

std::unique_ptr<CTexture> CTexMgr::LoadTexture(const std::string& name, bool keyFlag, bool fullSize)
{
    // Matches the extension anywhere in the name, in lower case only. Such a name never reaches
    // getImage.
    if (name.find(kVideoExtension) != std::string::npos) {
        std::uint32_t width = 0, height = 0;
        if (s_hooks.openVideo && s_hooks.openVideo(name, width, height)) {
            // Made at the video's own size, without the detail divisor, and left unfilled here.
            if (auto texture = CreateTexture(width, height, kTexFormat8888)) {
                return texture;
            }
        }
        return MakePlaceholder(keyFlag);
    }
    const CLoadedImage loaded(name);
    if (loaded.Loaded()) {
        const STexImage& image = loaded.Image();
        return CreateTextureFromImage(image.width, image.height, image.pixels,
            image.hasAlpha ? kTexFormat4444 : kTexFormat1555, keyFlag, fullSize);
    }
    return MakePlaceholder(keyFlag);
}

std::unique_ptr<CTexture> CTexMgr::MakePlaceholder(bool keyFlag)
{
    // One transparent texel at every detail divisor: a side of 1 / divisor would be 0.
    auto texture = CreateTexture(1, 1, kTexFormat1555);
    if (texture) {
        const std::uint32_t pixel = 0;
        texture->Update(0, 0, 1, 1, &pixel, keyFlag, 0);
        texture->SetFullSize(false);
    }
    return texture;
}

std::unique_ptr<CTexture> CTexMgr::CreateTextureFromImage(std::uint32_t width, std::uint32_t height,
    const std::uint32_t* pixels, std::uint32_t format, bool keyFlag, bool fullSize)
{
    const auto divisor = std::uint32_t(DetailDivisor());
    // Only the texture shrinks; Update still gets the whole image. A 256 x 128 image at divisor 2
    // makes a 128 x 64 texture, or 256 x 128 with fullSize.
    auto texture = CreateTexture(fullSize ? width : width / divisor, fullSize ? height : height / divisor, format);
    if (texture) {
        texture->Update(0, 0, width, height, pixels, keyFlag, 0);
        texture->SetFullSize(fullSize);
    }
    return texture;
}

std::unique_ptr<CTexture> CTexMgr::CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t format)
{
    auto texture = std::make_unique<CTexture>(width, height, format);
    // Either storage counts as success: a device texture or texels held in BumpTexels. Only when
    // both are absent is the object dropped.
    if (!texture->DeviceTexture() && texture->BumpTexels().empty()) {
        return nullptr;
    }
    return texture;
}

void CTexMgr::ReleaseTexture(CTexture* texture)
{
    if (!texture || texture == &CTexture::Default() || texture->UseCount() != 0) {
        return;
    }
    std::lock_guard guard(m_mutex);
    const auto it = m_textures.find(texture->Name());
    // An uncached texture can bear the name of a cached one, so the pointer is compared too;
    // otherwise the wrong entry would be erased.
    if (it != m_textures.end() && it->second.get() == texture) {
        m_textures.erase(it);
    }
}

void CTexMgr::UnloadIdle()
{
    std::lock_guard guard(m_mutex);
    const std::uint32_t now = plat::Ms32();
    std::erase_if(m_textures, [now](const auto& entry) {
        const CTexture& texture = *entry.second;
        // Strictly more than the limit: an idle texture stays at 15000 ms and goes at 15001.
        return texture.UseCount() == 0 && plat::MsSince(now, texture.LastUse()) > kIdleLimitMs;
    });
}

void CTexMgr::ReloadAll()
{
    std::lock_guard guard(m_mutex);
    const auto divisor = std::uint32_t(DetailDivisor());
    for (const auto& [name, texture] : m_textures) {
        // Lives for one pass of the loop, so each image is given back before the next is loaded,
        // also after `continue`.
        const CLoadedImage loaded(name);
        if (!loaded.Loaded()) {
            continue; // placeholders and videos stay as they are
        }
        const STexImage& image = loaded.Image();
        const bool fullSize = texture->IsFullSize();
        // Refills the same object, so pointers from GetTexture stay valid. At divisor 4 a 1024 x
        // 512 image becomes 256 x 128, unless the texture was loaded at full size.
        texture->Create(fullSize ? image.width : image.width / divisor,
            fullSize ? image.height : image.height / divisor, texture->Format());
        texture->Update(0, 0, image.width, image.height, image.pixels, false, 0);
    }
}

void CTexMgr::ReleaseAll()
{
    std::lock_guard guard(m_mutex);
    m_textures.clear();
}

namespace {

constexpr NHookMemberList kTexMgrHookMembers {
    HookMember("getImage", &STexMgrHooks::getImage),
    HookMember("releaseImage", &STexMgrHooks::releaseImage),
    HookMember("openVideo", &STexMgrHooks::openVideo),
};
// Stops the build when a hook is added to the record without a row in this list.
static_assert(kTexMgrHookMembers.Count() == AggregateMemberCount<STexMgrHooks>(), "a member without its row");

} // namespace

std::vector<SHookMemberState> ListTexMgrHooks(const STexMgrHooks& hooks)
{
    return kTexMgrHookMembers.States(hooks);
}
