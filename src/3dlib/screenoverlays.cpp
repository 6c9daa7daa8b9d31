/*
 * Draws the late screen overlays of a frame from state kept in one global object. Draw decides by
 * hooks, scores and counters which of the three parts run. The notice and the score board only
 * queue textures and digits through hooks, while the distortion locks the back buffer and rewrites
 * its rows in place. Fades and sweeps advance by one step for each drawn frame, so their length in
 * time depends on the frame rate.
 */
#include "3dlib/screenoverlays.h"

#include "3dlib/3ddevice.h"
#include "3dlib/renderer.h"
#include "3dlib/surface.h"
#include "3dlib/texmgr.h"
#include "3dlib/texture.h"
#include "nlib/hookmembers.h"
#include "platform/clock.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

CScreenOverlays g_ScreenOverlays;

namespace {

const float kOverlayRhw = std::bit_cast<float>(0x3DCC985Fu); // 0.0999
constexpr std::uint32_t kScoreColor = 0xCDFFFFFFu;
// Phases run 2, 4 ... 16, eight frames a sweep. Going on to 20 would make DistortionDivisor return
// 0, which Distort divides by.
constexpr int kDistortionLastPhase = 16;

} // namespace

// The hooks outlive a reset because they are taken out before the object is overwritten. The
// generator state returns to 1 too, so without a random hook the same shifts come again.
void CScreenOverlays::Reset()
{
    const SScreenOverlayHooks hooks = std::move(m_hooks);
    *this = CScreenOverlays {};
    m_hooks = hooks;
}

std::uint32_t CScreenOverlays::Random()
{
    if (m_hooks.random) {
        return m_hooks.random();
    }
    // A small linear congruential generator: the shifts only need to look irregular.
    m_randomState = m_randomState * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short periods, so the upper half is returned.
    // From state 1 the first result is 16838, which Distort turns into 16838 % 8 = 6, a shift of
    // 96 bytes.
    return m_randomState >> 16;
}

void CScreenOverlays::Draw(CRenderer& renderer)
{
    const int width = renderer.Width();
    if ((m_hooks.serviceType ? m_hooks.serviceType() : 0) == 0) {
        DrawRatingNotice(width);
    }
    if (m_hooks.scoreBoardMap && m_hooks.scoreBoardMap() && m_sideScores[0] >= 0 && m_sideScores[1] >= 0) {
        DrawScoreBoard(width);
    }
    // A suspended effect skips Distort altogether, so neither its count nor its phase moves and a
    // parked count stays readable.
    if (m_hooks.effectsOn && m_hooks.effectsOn() && m_distortionCount > 0 && m_distortionMode != kSuspendedMode) {
        Distort(renderer);
    }
}

// The fade-in starts only if a frame is drawn within the first second of an hour. It turns to
// fade-out at the first frame from second 10 on, from whatever alpha was reached, and that fade
// may run on past minute 0.
void CScreenOverlays::DrawRatingNotice(int width)
{
    const plat::LocalTime now = plat::LocalNow();
    if (now.minute == 0) {
        if (now.second == 0 && m_ratingState == 0) {
            m_ratingState = 1;
            m_ratingAlpha = 0;
        } else if (now.second >= 10 && m_ratingState == 1) {
            m_ratingState = 2;
        }
    }
    if (m_ratingState == 1) {
        m_ratingAlpha = std::min(m_ratingAlpha + 1, kRatingMaxAlpha);
    } else if (m_ratingState == 2) {
        if (--m_ratingAlpha <= 0) {
            m_ratingAlpha = 0;
            m_ratingState = 0;
            return;
        }
    } else {
        return;
    }
    CTexture* texture = g_TexMgr.GetTexture("유저인터페이스\\T_GameGrade.tga", false, false);
    // The fade has already advanced here, so a missing texture or hook hides the notice without
    // stopping its course.
    if (!m_hooks.drawTextureRect || !texture) {
        return;
    }
    const int texWidth = int(texture->UsedWidth()), texHeight = int(texture->UsedHeight());
    // Anchored 140 pixels from the right edge: a 100 x 120 image on a 1024-wide screen covers x
    // 784 to 884 and y 45 to 165.
    const SRect rect { width - texWidth - 140, 45, width - 140, texHeight + 45 };
    m_hooks.drawTextureRect(rect, kOverlayRhw, (std::uint32_t(m_ratingAlpha) << 24) | 0xFFFFFFu, texture);
}

void CScreenOverlays::DrawScoreBoard(int width)
{
    if (m_hooks.drawTextureRect) {
        m_hooks.drawTextureRect(SRect { width - 280, 26, width - 232, 74 }, kOverlayRhw, kScoreColor,
            g_TexMgr.GetTexture("effect\\사자(A).bmp", false, false));
        m_hooks.drawTextureRect(SRect { width - 280, 84, width - 232, 132 }, kOverlayRhw, kScoreColor,
            g_TexMgr.GetTexture("effect\\독수리(B).bmp", false, false));
    }
    if (!m_hooks.drawRankDigit) {
        return;
    }
    // One two-digit score moves both rows, so the units stay in one column. The tens then stand at
    // width - 175 - 32 = width - 207, where a lone digit would be.
    const bool wide = m_sideScores[0] > 9 || m_sideScores[1] > 9;
    const int unitsX = width - (wide ? 175 : 207);
    const int rowY[2] = { 50, 108 };
    for (int side = 0; side < 2; ++side) {
        const int score = m_sideScores[std::size_t(side)];
        m_hooks.drawRankDigit(unitsX, rowY[side], score % 10);
        if (score > 9) {
            // The last two digits are drawn: 123 gives 3, then 2 to its left.
            m_hooks.drawRankDigit(unitsX - 32, rowY[side], (score / 10) % 10);
        }
    }
}

void CScreenOverlays::Distort(CRenderer& renderer)
{
    if (!renderer.LockBackBuffer()) {
        return;
    }
    auto* bits = reinterpret_cast<std::uint8_t*>(renderer.BackBufferPixels());
    const std::size_t pitch = std::size_t(renderer.BackBufferPitch());
    const int height = renderer.BackBufferHeight();
    // Rows are handled by their pixels only: a pitch wider than the row holds no picture.
    const std::size_t rowBytes = std::min(pitch, std::size_t(renderer.BackBufferWidth()) * 4);
    // The phase starts at 0, which would be a zero divisor for the row test below.
    if (m_distortionPhase < 2) {
        m_distortionPhase = 2;
    }
    if (bits && height > 0 && rowBytes > 0) {
        std::vector<std::uint8_t> buffer(rowBytes);
        const int divisor = DistortionDivisor(m_distortionPhase);
        // Rows below the lowest multiple of the divisor have no source row yet, so the bottom row
        // serves them. With height 480 and divisor 10, rows 479 to 471 take row 479, and rows 469
        // to 461 take row 470.
        std::memcpy(buffer.data(), bits + std::size_t(height - 1) * pitch, rowBytes);
        for (int y = height - 1; y >= 0; --y) {
            std::uint8_t* row = bits + std::size_t(y) * pitch;
            if (y % divisor == 0) {
                std::memcpy(buffer.data(), row, rowBytes);
                continue;
            }
            // Shifts are 0 to 112 bytes in steps of 16, which is 0 to 28 pixels in steps of four.
            const std::size_t shift = std::size_t(Random() % 8) * 16;
            if (m_distortionMode == 0) {
                std::memcpy(row, buffer.data(), rowBytes);
            } else if (shift < rowBytes) {
                // The first shift bytes of the row keep their own pixels. The test above keeps the
                // unsigned rowBytes - shift from wrapping on very narrow screens.
                std::memcpy(row + shift, buffer.data(), rowBytes - shift);
            }
        }
    }
    // The phase advances even when there were no rows to change, but not when the lock failed.
    m_distortionPhase += 2;
    if (m_distortionPhase > kDistortionLastPhase) {
        m_distortionCount = std::max(m_distortionCount - 1, 0);
        m_distortionPhase = 2;
    }
    renderer.UnlockBackBuffer();
}

namespace {

constexpr NHookMemberList kScreenOverlayHookMembers {
    HookMember("serviceType", &SScreenOverlayHooks::serviceType),
    HookMember("scoreBoardMap", &SScreenOverlayHooks::scoreBoardMap),
    HookMember("effectsOn", &SScreenOverlayHooks::effectsOn),
    HookMember("random", &SScreenOverlayHooks::random),
    HookMember("drawTextureRect", &SScreenOverlayHooks::drawTextureRect),
    HookMember("drawRankDigit", &SScreenOverlayHooks::drawRankDigit),
};
// Adding a hook to the struct without a row in the table stops the build here.
static_assert(
    kScreenOverlayHookMembers.Count() == AggregateMemberCount<SScreenOverlayHooks>(), "a member without its row");

} // namespace

std::vector<SHookMemberState> ListScreenOverlayHooks(const SScreenOverlayHooks& hooks)
{
    return kScreenOverlayHookMembers.States(hooks);
}
