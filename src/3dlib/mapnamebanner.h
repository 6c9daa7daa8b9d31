#pragma once

#include "gamedata/mapnamebanner.h"

#include <cstdint>
#include <memory>

class CDCBitmap;
class CRenderer;
class CTexture;

// The map-name banner on the renderer's screen: the picture scaled to a fifth of the screen's
// height and centred across it, 12 % below the top, with the two lines drawn white over it in
// a text bitmap as wide as the screen. Opaque for 5000 ms after it was built, then fading
// through the alphas 254 to 1, one per millisecond; it ends in the first frame at 5255 ms or
// later, or at once when it has no picture. Owned by the map information manager; main
// thread only.
class CMapNameBanner : public IMapNameBanner {
public:
    // The banner of the picture "유저인터페이스\display_mapname\<name>.png" on g_Renderer's
    // screen; null without a renderer.
    static std::unique_ptr<IMapNameBanner> Make(const SMapNameBannerTexts& texts);

    // `picture` stays the texture cache's; one without a size (or null) makes a banner that
    // ends in its first frame, as does a screen whose banner sizes do not fit an int.
    CMapNameBanner(CRenderer& renderer, CTexture* picture, const SMapNameBannerTexts& texts);
    ~CMapNameBanner() override;

    bool Draw() override;

    // The alpha of a banner `elapsedMs` after it was built; 0 once it has ended.
    static int AlphaAt(std::uint32_t elapsedMs);

    const CDCBitmap* TextBitmap() const { return m_text.get(); }

private:
    bool Build(const SMapNameBannerTexts& texts);

    CRenderer& m_renderer;
    CTexture* m_picture = nullptr;
    std::unique_ptr<CDCBitmap> m_text;
    std::uint16_t m_width = 0;
    std::uint16_t m_height = 0;
    std::uint32_t m_startMs = 0;
};
