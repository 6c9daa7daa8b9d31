#include "mode/game/gamemode.h"

#include "3dlib/renderer.h"
#include "3dlib/sprres.h"
#include "appmode/resactsprite.h"
#include "platform/clock.h"
#include "state/clientstate.h"
#include "world/world.h"

namespace {

constexpr const char* kTimeAttackSprite = "이팩트\\TimeAttack";
constexpr std::uint32_t kTimeAttackCaptionMs = 3000;
constexpr int kTimeAttackFramesPerMotion = 3;
constexpr float kTimeAttackCaptionY = 120.0f;
constexpr std::uint32_t kTimeAttackColor = 0xFFFFFFFFu;
constexpr std::uint32_t kTimeAttackFlags = 0x201;

// The width the sprite's first image is drawn at; 0 for a sprite without images.
int FirstImageWidth(const CSprRes& sprite)
{
    const CSprImg* image = sprite.GetImage(CSprRes::kPaletteImages, 0);
    if (!image) {
        image = sprite.GetImage(CSprRes::kColorImages, 0);
    }
    return image ? image->FullWidth() : 0;
}

} // namespace

bool CGameMode::ShowsFightRanks() const
{
    return g_clientState.m_mapSession.rankDisplay != 0 || (m_world && m_world->m_mapFlagC != 0);
}

void CGameMode::DrawFightRankCounters()
{
    // The rank number is shown over the number of fighters it was counted among; the time
    // since the first place is shown in any map.
    if (ShowsFightRanks()) {
        DrawRankCounter(ownRankValue, ownRankNumber);
    }
    // Without a start time the count would show the whole clock.
    const std::uint32_t firstPlaceMs = g_clientState.m_play.firstPlaceMs;
    if (ownRankValue <= 1 || ownRankNumber != 1 || firstPlaceMs == 0) {
        return;
    }
    STimeDisplay sinceFirstPlace;
    sinceFirstPlace.kind = 1;
    sinceFirstPlace.timer.startMs = firstPlaceMs;
    sinceFirstPlace.shown = true;
    DrawTimeCounter(sinceFirstPlace);
    DrawTimeAttackCaption(firstPlaceMs);
}

void CGameMode::DrawTimeAttackCaption(std::uint32_t startMs)
{
    // Each new first place plays the caption from its first motion.
    if (m_timeAttackStartMs != startMs) {
        m_timeAttackStartMs = startMs;
        m_timeAttackFrames = 0;
    }
    if (plat::Ms32() - startMs >= kTimeAttackCaptionMs) {
        return;
    }
    CResActSprite caption;
    const CSprRes* sprite = nullptr;
    if (!BindActSprite(kTimeAttackSprite, caption, &sprite)) {
        return;
    }
    const int motion = m_timeAttackFrames / kTimeAttackFramesPerMotion;
    if (motion >= caption.FrameCount(0)) {
        return;
    }
    // Centred by the image's width: the caption stands in the middle of the screen.
    const int screenWidth = g_Renderer ? g_Renderer->Width() : 0;
    const float x = static_cast<float>(screenWidth / 2 - FirstImageWidth(*sprite) / 2);
    DrawActSprite(x, kTimeAttackCaptionY, caption, 0, motion, 1.0f, 0, kTimeAttackColor, kTimeAttackFlags);
    ++m_timeAttackFrames;
}
