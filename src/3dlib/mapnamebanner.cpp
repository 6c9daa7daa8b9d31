/*
 * Builds and draws a fading banner made of a cached picture and two lines of text. The constructor
 * renders the text once into a bitmap and then starts the clock; each Draw works out the alpha
 * from the elapsed time and puts the picture and then the text on the screen with it. A null
 * m_picture marks a banner that cannot be shown, and Draw then returns false, as it does once the
 * fade is over.
 */
#include "3dlib/mapnamebanner.h"

#include "3dlib/dcbitmap.h"
#include "3dlib/renderer.h"
#include "3dlib/texmgr.h"
#include "3dlib/textdc.h"
#include "3dlib/texture.h"
#include "gamedata/mapinfomgr.h"
#include "platform/clock.h"
#include "resource/floattoint.h"

#include <string>

namespace {

constexpr std::string_view kPictureFolder = "유저인터페이스\\display_mapname\\";
constexpr float kHeightShare = 0.2f;
constexpr float kTopShare = 0.12f;
constexpr int kFont = 29;
constexpr std::uint32_t kWhite = 0xFFFFFF;
// Sizes and places of the two lines, in picture pixels before the scale.
constexpr float kSmallSize = 16;
constexpr float kSmallTop = 72;
constexpr float kLargeSize = 44;
constexpr float kLargeTop = 95;

std::int32_t TruncOrZero(float value)
{
    return TruncToInt32(value).value_or(0);
}

// One line centred across the bitmap at `top`, in font 29 of `size`, bold.
void DrawLine(CTextDC& dc, int width, std::string_view text, float size, float top)
{
    // The font is selected before measuring, because the extent depends on it. A line wider than
    // the bitmap gets a negative x and so overhangs both sides equally.
    dc.SelectFont(kFont, TruncOrZero(size), true, false);
    const STextSize extent = dc.GetTextExtent(text);
    dc.TextOut(TruncOrZero(static_cast<float>(width - extent.cx) * 0.5f), TruncOrZero(top), text);
}

} // namespace

std::unique_ptr<IMapNameBanner> CMapNameBanner::Make(const SMapNameBannerTexts& texts)
{
    if (!g_Renderer) {
        return nullptr;
    }
    CTexture* picture = g_TexMgr.GetTexture(std::string(kPictureFolder) + texts.pictureName + ".png", false, false);
    return std::make_unique<CMapNameBanner>(*g_Renderer, picture, texts);
}

CMapNameBanner::CMapNameBanner(CRenderer& renderer, CTexture* picture, const SMapNameBannerTexts& texts)
    : m_renderer(renderer)
    , m_picture(picture)
{
    // The size tests come before Build, which divides by the picture's used height.
    if (!m_picture || m_picture->UsedWidth() == 0 || m_picture->UsedHeight() == 0 || !Build(texts)) {
        m_picture = nullptr;
        m_text.reset();
    }
    // Taken after the text is built, so that work does not use up display time.
    m_startMs = plat::Ms32();
}

CMapNameBanner::~CMapNameBanner() = default;

bool CMapNameBanner::Build(const SMapNameBannerTexts& texts)
{
    m_width = static_cast<std::uint16_t>(m_renderer.Width());
    // A screen 768 high gives 153.6, cut to 153. With a picture 306 high the scale is then 0.5:
    // the small line gets size 8 at top 36, the large one size 22 at top 47.
    const auto height = TruncToInt32(static_cast<float>(m_renderer.Height()) * kHeightShare);
    if (!height || *height <= 0 || *height > 0xFFFF) {
        return false;
    }
    m_height = static_cast<std::uint16_t>(*height);
    const float scale = static_cast<float>(m_height) / static_cast<float>(m_picture->UsedHeight());
    m_text = CreateDCBitmap(m_width, m_height);
    m_text->Clear(nullptr, 0);
    m_text->SetAlpha(true);
    {
        // The block ends the drawing context before AlphaFromBrightness works on the finished
        // bitmap.
        CTextDC dc(*m_text);
        dc.SetTextColor(kWhite);
        DrawLine(dc, m_width, texts.smallLine, scale * kSmallSize, scale * kSmallTop);
        DrawLine(dc, m_width, texts.largeLine, scale * kLargeSize, scale * kLargeTop);
    }
    m_text->AlphaFromBrightness(255);
    return true;
}

int CMapNameBanner::AlphaAt(std::uint32_t elapsedMs)
{
    if (elapsedMs <= CMapInfoMgr::kBannerOpaqueMs) {
        return 255;
    }
    // Signed 64-bit arithmetic lets the difference go below 0 instead of wrapping. At 5001 ms the
    // alpha is 254, at 5254 ms it is 1.
    const std::int64_t alpha = std::int64_t { CMapInfoMgr::kBannerEndMs } - elapsedMs;
    return alpha > 0 ? static_cast<int>(alpha) : 0;
}

bool CMapNameBanner::Draw()
{
    if (!m_picture) {
        return false;
    }
    // Unsigned subtraction stays right when the millisecond counter wraps: from 0xFFFFFFF0 to 0x10
    // is 32 ms.
    const int alpha = AlphaAt(plat::Ms32() - m_startMs);
    if (alpha == 0) {
        return false;
    }
    const std::uint32_t color = static_cast<std::uint32_t>(alpha) << 24 | kWhite;
    const std::int32_t top = TruncOrZero(static_cast<float>(m_renderer.Height()) * kTopShare);
    // Keeps the picture's proportions: 800 by 306 drawn 153 high becomes 400 wide.
    const std::int32_t width = TruncOrZero(static_cast<float>(m_height) / static_cast<float>(m_picture->UsedHeight())
        * static_cast<float>(m_picture->UsedWidth()));
    m_picture->DrawStretchedTinted(
        TruncOrZero(static_cast<float>(m_width - width) * 0.5f), top, width, m_height, color);
    // Drawn after the picture, at the same top and height, so the lines lie over the places they
    // were laid out for.
    m_text->DrawToScreen(0, top, m_width, m_height, color);
    return true;
}
