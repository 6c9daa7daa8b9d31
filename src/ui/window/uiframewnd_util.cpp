/*
 * Holds drawing helpers for windows: money text coloured by amount, filled triangles, and animated
 * actor sprites fitted into a rectangle. For a sprite, the fit is computed from the first motion,
 * the current motion is chosen from the clock, and its clips are handed to the surface in one
 * call. Results are whole pixels, so the direction of rounding matters throughout. Missing images,
 * sprites or surfaces lead to a skipped clip or an early return.
 */
#include "3dlib/actres.h"
#include "3dlib/dcbitmap.h"
#include "3dlib/motion.h"
#include "3dlib/sprres.h"
#include "3dlib/surface.h"
#include "platform/clock.h"
#include "resource/bitmapres.h"
#include "resource/floattoint.h"
#include "ui/window/uiframewnd.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

struct SMoneyRow {
    std::int64_t atLeast;
    UIFrameWnd::SMoneyColor color;
};

constexpr std::int64_t kNoColor = UIFrameWnd::kNoColor;
// Rows must stay in descending order, because GetMoneyColor takes the first whose limit is
// reached. An amount of 2,500,000 passes over three rows and takes the 1'000'000 one.
constexpr std::array<SMoneyRow, 9> kMoneyRows { {
    { 1'000'000'000, { 0x7F00FF, 0x0000FF } },
    { 100'000'000, { 0x64C8C8, 0x000000 } },
    { 10'000'000, { 0x0000FF, kNoColor } },
    { 1'000'000, { 0x00FF00, 0x000000 } },
    { 100'000, { 0xFF0000, kNoColor } },
    { 10'000, { 0xFF1EFF, kNoColor } },
    { 1'000, { 0x00FFFF, 0x0000FF } },
    { 100, { 0xFFFF00, 0xFF0000 } },
    { 10, { 0xC800C8, 0xFF0000 } },
} };
// Amounts below 10 land here, negative ones included.
constexpr UIFrameWnd::SMoneyColor kSmallMoney { 0xFFFF00, 0x000000 };

// v * scale truncated toward zero; a scale from a file that is not finite, or a product beyond
// 32 bits, leaves the value unscaled.
int ScaleTrunc(int value, float scale)
{
    if (!std::isfinite(scale)) {
        return value;
    }
    // Truncation goes toward zero on both sides: -7 at scale 0.5 gives -3, not -4.
    return TruncToInt32(double(value) * double(scale)).value_or(value);
}

struct SExtent {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

const CSprImg* ClipImage(const CSprRes& sprite, const CSprClip& clip)
{
    // An index of -1 marks a clip without an image; callers skip a null result.
    return clip.imageIndex == -1 ? nullptr : sprite.GetImage(clip.kind, clip.imageIndex);
}

} // namespace

UIFrameWnd::SMoneyColor UIFrameWnd::GetMoneyColor(std::int64_t amount)
{
    for (const SMoneyRow& row : kMoneyRows) {
        if (amount >= row.atLeast) {
            return row.color;
        }
    }
    return kSmallMoney;
}

void UIFrameWnd::DrawMoneyText(std::int32_t amount, std::string_view text, int x, int y)
{
    // The amount only picks the colours; what is shown is the text passed in.
    const SMoneyColor color = GetMoneyColor(amount);
    TextOut(x, y, text, 0, 0, 12, color.a);
    // The second copy lies one pixel to the left and on top. Black is a real second colour, so its
    // absence needs the separate kNoColor value.
    if (color.b != kNoColor) {
        TextOut(x - 1, y, text, 0, 0, 12, std::uint32_t(color.b));
    }
}

void UIFrameWnd::DrawTriangle(int x1, int y1, int x2, int y2, int x3, int y3, std::uint32_t color)
{
    if (!m_surface) {
        return;
    }
    const std::array<std::array<double, 2>, 3> points { { { double(x1), double(y1) }, { double(x2), double(y2) },
        { double(x3), double(y3) } } };
    // Rows are limited to the window before the loop, so a triangle reaching far outside costs no
    // extra passes.
    const int top = std::max(0, std::min({ y1, y2, y3 }));
    const int bottom = std::min(m_height, std::max({ y1, y2, y3 }));
    // Pixels whose centres lie inside: the right and bottom edges stay out, as a region fill
    // leaves them.
    for (int y = top; y < bottom; ++y) {
        const double centreY = y + 0.5;
        double left = 0;
        double right = 0;
        int crossings = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const auto& p = points[i];
            const auto& q = points[(i + 1) % points.size()];
            // Only edges with ends on opposite sides of the row's centre count. This drops
            // horizontal edges, so the division below never has a zero divisor.
            if ((p[1] <= centreY) == (q[1] <= centreY)) {
                continue;
            }
            const double x = p[0] + (centreY - p[1]) * (q[0] - p[0]) / (q[1] - p[1]);
            left = crossings == 0 ? x : std::min(left, x);
            right = crossings == 0 ? x : std::max(right, x);
            ++crossings;
        }
        if (crossings < 2) {
            continue;
        }
        // Rounding up from the centre gives a half-open span. For corners (0,0), (4,0) and (0,4),
        // row 0 runs from 0 to 3.5, so from is 0 and to is 3, which paints pixels 0 to 2.
        const int from = std::max(0, int(std::ceil(left - 0.5)));
        const int to = std::min(m_width, int(std::ceil(right - 0.5)));
        if (from < to) {
            const SRect span { from, y, to, y + 1 };
            m_surface->Clear(&span, 0xFF000000u | color);
        }
    }
}

bool UIFrameWnd::CalcActorSpriteFit(
    const CMotion* motion, const CSprRes* sprite, int width, int height, int& offsetX, int& offsetY, float& scale)
{
    // On false the output arguments are left untouched. The first clip must have an image, even if
    // later clips have one.
    if (!motion || !sprite || width == 0 || height == 0 || motion->clips.empty()
        || !ClipImage(*sprite, motion->clips.front())) {
        return false;
    }
    SExtent extent;
    bool first = true;
    for (const CSprClip& clip : motion->clips) {
        const CSprImg* image = ClipImage(*sprite, clip);
        if (!image) {
            continue;
        }
        // Position and size are truncated separately, then added.
        const int left = ScaleTrunc(clip.x, clip.zoomX);
        const int top = ScaleTrunc(clip.y, clip.zoomY);
        const SExtent box { left, top, left + ScaleTrunc(image->FullWidth(), clip.zoomX),
            top + ScaleTrunc(image->FullHeight(), clip.zoomY) };
        if (first) {
            extent = box;
            first = false;
        } else {
            // The extent grows to the union of the boxes of all clips that have an image.
            extent = { std::min(extent.left, box.left), std::min(extent.top, box.top),
                std::max(extent.right, box.right), std::max(extent.bottom, box.bottom) };
        }
    }
    // These offsets move the union's top left corner to the origin.
    const int originX = -extent.left;
    const int originY = -extent.top;
    // The subtraction is done in 64 bits so that extreme extents cannot overflow, and abs covers
    // boxes turned around by a negative zoom.
    const std::int64_t w = std::abs(std::int64_t(extent.right) - extent.left);
    const std::int64_t h = std::abs(std::int64_t(extent.bottom) - extent.top);
    // Only the longer side is compared with the room, and the scale only ever shrinks. A 50 by 200
    // extent in a 100 by 100 area gives 0.5.
    const bool vertical = w < h;
    scale = 1.0f;
    if (vertical && height < h) {
        scale = float(height) / float(h);
    } else if (!vertical && width < w) {
        scale = float(width) / float(w);
    }
    // At full size the picture is centred on both axes.
    if (scale == 1.0f) {
        offsetX = originX + int(double(width - w) * 0.5);
        offsetY = originY + int(double(height - h) * 0.5);
        return true;
    }
    offsetX = ScaleTrunc(originX, scale);
    offsetY = ScaleTrunc(originY, scale);
    // The scaled side already fills its room, so only the other axis is centred: 50 pixels at 0.5
    // are 25 wide, and (100 - 25) / 2 adds 37.
    if (vertical) {
        offsetX += int((double(width) - double(w) * scale) * 0.5);
    } else {
        offsetY += int((double(height) - double(h) * scale) * 0.5);
    }
    return true;
}

int UIFrameWnd::AnimatedMotionIndex(std::uint32_t nowMs, int periodMs, int count)
{
    if (periodMs <= 0 || count <= 0) {
        return 0;
    }
    // The time within the period picks a proportional index: 2600 ms with period 1000 and 4
    // motions leaves 600, and 600 * 4 / 1000 is 2. The product is 64-bit, as it can exceed 32
    // bits.
    const std::int64_t index = std::int64_t(nowMs % std::uint32_t(periodMs)) * count / periodMs;
    return int(std::clamp<std::int64_t>(index, 0, count - 1));
}

void UIFrameWnd::DrawActorSprite(const CSprRes* sprite, const CActRes* action, int x, int y, int width, int height,
    int periodMs, bool fit, CBitmapRes* background)
{
    if (!sprite || !action || !m_surface) {
        return;
    }
    const std::vector<CMotion>& motions = action->GetAction(0);
    int offsetX = 0;
    int offsetY = 0;
    float scale = 1.0f;
    // The first motion sets the fit for the whole animation, so the actor does not shift or change
    // size between frames.
    if (motions.empty() || !CalcActorSpriteFit(&motions.front(), sprite, width, height, offsetX, offsetY, scale)) {
        return;
    }
    // The background only underlays the actor: keyed pixels, and the surface's alpha flag (which
    // says how the window is composed) stays as the window's other pictures left it.
    if (background) {
        // The background is centred on the computed offset point and drawn before the actor.
        m_surface->DrawPixels(x + offsetX - background->Width() / 2, y + offsetY - background->Height() / 2,
            background->Width(), background->Height(), background->Pixels(), true);
    }
    // A period of 0 or less holds the first motion.
    const CMotion& motion = motions[std::size_t(AnimatedMotionIndex(plat::Ms32(), periodMs, int(motions.size())))];
    DrawMotionClips(
        *sprite, motion, x, y, width, height, offsetX, offsetY, fit ? scale : 1.0f, sprite->Palette().data());
}

void UIFrameWnd::DrawMotionClips(const CSprRes& sprite, const CMotion& motion, int x, int y, int width, int height,
    int offsetX, int offsetY, float scale, const std::uint32_t* palette)
{
    if (!m_surface) {
        return;
    }
    std::vector<SDCSpriteClip> clips;
    for (const CSprClip& clip : motion.clips) {
        const CSprImg* image = ClipImage(sprite, clip);
        if (!image) {
            continue;
        }
        SDCSpriteClip drawn;
        // Kind 0 clips pass their image data and the others their texture. Both are borrowed from
        // the sprite, which must outlive the draw call.
        if (clip.kind == 0) {
            drawn.image = &image->image;
        } else {
            drawn.texture = image->texture.get();
        }
        drawn.offsetX = clip.x;
        drawn.offsetY = clip.y;
        drawn.mirrored = (clip.mirror & 1) != 0;
        // The channels are packed as ARGB: alpha 255 with red 16, green 32 and blue 48 gives
        // 0xFF102030.
        drawn.argb = std::uint32_t(clip.alpha) << 24 | std::uint32_t(clip.red) << 16 | std::uint32_t(clip.green) << 8
            | clip.blue;
        drawn.scaleX = clip.zoomX;
        drawn.scaleY = clip.zoomY;
        clips.push_back(drawn);
    }
    m_surface->DrawSpriteFrameTextured(x, y, x + width, y + height, clips, offsetX, offsetY, scale, palette);
}
