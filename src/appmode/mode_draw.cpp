/*
 * Queues the mode's own 2D drawing with the renderer: sprite frames, the mouse cursor, textured
 * rectangles and the two fades. Sprites and rectangles become quads that are borrowed with their
 * texture, filled corner by corner and then added. Both fades share one start time kept outside
 * the mode object, so it outlives the mode that set it. Without a renderer nothing is drawn, but
 * the fades still start their music and their clock.
 */
#include "3dlib/renderer.h"
#include "3dlib/screenquad.h"
#include "3dlib/trigtables.h"
#include "3dlib/zbuffervalue.h"
#include "appbase/mouse.h"
#include "appmode/actsprite.h"
#include "appmode/mode.h"
#include "appmode/modehooks.h"
#include "appmode/modewindows.h"
#include "platform/clock.h"
#include "platform/quitsignal.h"

namespace {

constexpr std::uint32_t kCursorColor = 0xFAFFFFFFu;
constexpr std::uint32_t kScreenFlags = kRenderScreen | kRenderBlend; // 0x201
constexpr float kFrontZ = 0.000001f;
constexpr float kFrontRhw = 0.999999f;
constexpr std::uint32_t kFadeMs = 255;
constexpr int kLogoRight = 192; // the fade-out logo's place from the bottom-right corner
constexpr int kLogoBottom = 122;

// The fades' common start: the fade-in's first frame or the fade-out's start. No fade has run
// before the first one starts.
std::uint32_t s_fadeStartMs = 0;
bool s_fadeStarted = false;

struct SCornerOffset {
    float dx, dy;
};

// (dx, dy) rotated by a whole-degree angle.
SCornerOffset Rotate(SCornerOffset offset, int angle)
{
    // At 90 degrees (1, 0) becomes (0, 1); as y grows downwards on the screen, positive angles
    // turn clockwise.
    const float c = GetCos(angle), s = GetSin(angle);
    return { c * offset.dx - s * offset.dy, s * offset.dx + c * offset.dy };
}

// The quad of one clip, relative to (x, y).
void FillClipQuad(
    SQuadPrim& quad, const SActSpriteClip& clip, float x, float y, float scale, int angle, std::uint32_t argb)
{
    // The far edges stop at the last pixel, hence the - 1: a clip 32 wide at offset -16, with zoom
    // and scale 1, runs from -16 to 15. With the half pixel added below, its corners lie at x -
    // 15.5 and x + 15.5.
    float left = clip.zoomX * float(clip.offsetX) * scale;
    float right = clip.zoomX * float(clip.width + clip.offsetX - 1) * scale;
    const float top = clip.zoomY * float(clip.offsetY) * scale;
    const float bottom = clip.zoomY * float(clip.height + clip.offsetY - 1) * scale;
    if (angle == 0 && clip.mirrored) {
        // The u values stay with their corner numbers, so exchanging the x positions flips the
        // image.
        std::swap(left, right);
    }
    // Corner order is top left, top right, bottom left, bottom right; the u and v tables follow
    // the same order.
    const SCornerOffset corners[4] = { { left, top }, { right, top }, { left, bottom }, { right, bottom } };
    const float u[4] = { clip.u0, clip.u1, clip.u0, clip.u1 };
    const float v[4] = { clip.v0, clip.v0, clip.v1, clip.v1 };
    for (int i = 0; i < 4; ++i) {
        const SCornerOffset at = angle == 0 ? corners[i] : Rotate(corners[i], angle);
        SetQuadCorner(quad, i, x + at.dx + 0.5f, y + at.dy + 0.5f, kFrontZ, kFrontRhw, argb, u[i], v[i]);
    }
}

// A black box over the whole screen.
void QueueScreenShade(CRenderer& renderer, std::uint32_t alpha)
{
    // The shift leaves the colour bits 0, which is black. The alpha has to stay within 0 to 255,
    // as higher bits would be shifted out.
    renderer.DrawBox(0, 0, renderer.Width(), renderer.Height(), alpha << 24);
}

} // namespace

void CMode::DrawMouseCursor()
{
    const SModeHooks& hooks = ModeHooks();
    IActSprite* cursor = hooks.cursorSprite ? hooks.cursorSprite() : nullptr;
    if (!cursor || !g_Renderer) {
        return;
    }
    const int frame = UpdateCursorFrame(cursor->FrameCount(m_cursorAction));
    if (hooks.windows) {
        hooks.windows->OnCursorFrame(frame);
    }
    DrawActSprite(float(g_mouse.GetX() + m_cursorOffsetX), float(g_mouse.GetY() + m_cursorOffsetY), *cursor,
        m_cursorAction, frame, 1.0f, 0, kCursorColor, kScreenFlags);
}

void CMode::DrawActSprite(float x, float y, IActSprite& sprite, int action, int frame, float scale, int angle,
    std::uint32_t argb, std::uint32_t renderFlags)
{
    if (!g_Renderer) {
        return;
    }
    const int clips = sprite.ClipCount(action, frame);
    for (int i = 0; i < clips; ++i) {
        SActSpriteClip clip;
        // Skipped before a quad is borrowed, so each borrowed quad is also filled and added.
        if (!sprite.GetClip(action, frame, i, clip)) {
            continue;
        }
        SQuadPrim* quad = BorrowScreenQuad(*g_Renderer, clip.texture);
        FillClipQuad(*quad, clip, x, y, scale, angle, argb);
        g_Renderer->AddPrimitive(quad, renderFlags);
    }
}

void CMode::DrawTextureRect(const SScreenRect& rect, int angle, float rhw, std::uint32_t argb, ScreenTexture* texture,
    float u0, float v0, float u1, float v1)
{
    if (!g_Renderer) {
        return;
    }
    // Callers give coordinates over the image, not over the whole texture: if the image uses half
    // of the texture's width, a u1 of 1 becomes 0.5.
    const STextureUse use = UsedTextureShare(texture);
    u0 *= use.u;
    u1 *= use.u;
    v0 *= use.v;
    v1 *= use.v;
    // Corners are kept as offsets from the centre so that Rotate turns the rectangle about it:
    // left 10 and right 30 give a centre of 20 and a half width of 10.
    const float cx = float(rect.left + rect.right) / 2, cy = float(rect.top + rect.bottom) / 2;
    const float hw = float(rect.right - rect.left) / 2, hh = float(rect.bottom - rect.top) / 2;
    const SCornerOffset corners[4] = { { -hw, -hh }, { hw, -hh }, { -hw, hh }, { hw, hh } };
    const float u[4] = { u0, u1, u0, u1 };
    const float v[4] = { v0, v0, v1, v1 };
    const float z = GetZBufferValue(rhw);
    SQuadPrim* quad = BorrowScreenQuad(*g_Renderer, texture);
    for (int i = 0; i < 4; ++i) {
        const SCornerOffset at = angle == 0 ? corners[i] : Rotate(corners[i], angle);
        SetQuadCorner(*quad, i, cx + at.dx, cy + at.dy, z, rhw, argb, u[i], v[i]);
    }
    g_Renderer->AddPrimitive(quad, kScreenFlags);
}

void CMode::DrawFadeIn()
{
    const std::uint32_t now = plat::Ms32();
    if (m_fadeInPending) {
        // The clock starts on this first drawn frame and not in StartFadeIn, so time spent between
        // the two, such as loading, does not shorten the fade.
        s_fadeStartMs = now;
        s_fadeStarted = true;
        if (ModeHooks().fadeInMusic) {
            ModeHooks().fadeInMusic();
        }
        m_fadeInPending = false;
    }
    const std::uint32_t elapsed = plat::MsSince(now, s_fadeStartMs);
    if (s_fadeStarted && elapsed < kFadeMs && g_Renderer) {
        // The alpha is what is left of the 255 ms: 255 on the first frame, 155 after 100 ms, and
        // no shade from 255 ms on.
        QueueScreenShade(*g_Renderer, kFadeMs - elapsed);
    }
}

// Also true for the first 255 ms after FadeOut began, as it sets the same start time.
bool CMode::IsFading() const
{
    return m_fadeInPending || (s_fadeStarted && plat::MsSince(plat::Ms32(), s_fadeStartMs) < kFadeMs);
}

void CMode::FadeOut(bool showLogo)
{
    const SModeHooks& hooks = ModeHooks();
    if (hooks.fadeOutMusic) {
        hooks.fadeOutMusic();
    }
    // Set before the early return below, so IsFading answers true for 255 ms even when no frame of
    // the fade is drawn.
    s_fadeStartMs = plat::Ms32();
    s_fadeStarted = true;
    // A quit signal's grace is counted: the quarter of a second would come out of it before the
    // saves of shut-down. A quit from the window fades as any other.
    if (!g_Renderer || plat::QuitDeadlineRunning()) {
        return;
    }
    CRenderer& renderer = *g_Renderer;
    renderer.ResetLists();
    // Blocks the caller and draws its own frames until the time is up. The way out depends on the
    // clock alone, so a DrawScene that fails skips its flip but cannot keep the loop going.
    for (;;) {
        const std::uint32_t elapsed = plat::MsSince(plat::Ms32(), s_fadeStartMs);
        if (elapsed >= kFadeMs) {
            break;
        }
        QueueScreenShade(renderer, elapsed & 0xFF);
        if (showLogo && hooks.windows) {
            hooks.windows->DrawLogo(renderer.Width() - kLogoRight, renderer.Height() - kLogoBottom);
        }
        if (renderer.DrawScene()) {
            renderer.Flip(false);
        }
    }
}
