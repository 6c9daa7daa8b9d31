#pragma once

#include "nlib/hookmembers.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class CRenderer;
class CTexture;
struct SRect;

// What the overlays reach above the renderer, registered by the game mode's start-up. An
// unset hook means that service does not exist yet: no service type (taken as 0), no score
// map, effects off, nothing drawn through the mode.
struct SScreenOverlayHooks {
    std::function<int()> serviceType;
    // The client state's world flag B is 1: the map shows the score board.
    std::function<bool()> scoreBoardMap;
    // The "/effect" option.
    std::function<bool()> effectsOn;
    // Random numbers for the distortion; unset, an internal generator is used.
    std::function<std::uint32_t()> random;
    // The mode's DrawTextureRect: the texture over the rectangle with texture coordinates
    // 0..1, at depth `rhw`, in colour `argb`.
    std::function<void(const SRect& rect, float rhw, std::uint32_t argb, CTexture* texture)> drawTextureRect;
    // The mode's DrawActSprite of "이팩트\RankFont.act" with "이팩트\RankFont.spr": the digit as
    // action, frame 0, scale 1.0, colour 0xFFFFFFFF, flags 0x201, at (x, y).
    std::function<void(int x, int y, int digit)> drawRankDigit;
};

// The overlays the game mode draws after each scene and before the frame is presented: the
// hourly game-rating notice, the score board of the two sides on score maps, and the
// screen-distortion effect, which changes the back buffer's rows of that one frame. Their state
// is process-wide (g_ScreenOverlays): packet handlers and actors set the scores and start the
// distortion. The own character's screen-turning status parks the distortion in mode 2 with
// count 10000, which the game mode reads back on entering a map to turn the screen again.
// Main thread only.
class CScreenOverlays {
public:
    static constexpr int kRatingMaxAlpha = 220;
    // The mode that holds the sweeps without drawing them, and the count the screen-turning
    // status parks in it.
    static constexpr std::uint8_t kSuspendedMode = 2;
    static constexpr int kScreenTurnCount = 10000;

    void SetHooks(SScreenOverlayHooks hooks) { m_hooks = std::move(hooks); }
    const SScreenOverlayHooks& Hooks() const { return m_hooks; }
    // Everything of one frame; the textures and sprites are queued for the next DrawScene.
    void Draw(CRenderer& renderer);

    // Scores of side A (0) and side B (1); a negative score hides the board.
    void SetSideScore(int side, int score) { m_sideScores.at(std::size_t(side)) = score; }
    // Starts (or extends) the distortion: `count` sweeps of 8 frames each; mode 0 smears rows,
    // 1 shifts them, 2 suspends the effect.
    void SetDistortion(int count, std::uint8_t mode)
    {
        m_distortionCount = count;
        m_distortionMode = mode;
    }
    // The remaining sweeps alone; the mode stays.
    void SetDistortionCount(int count) { m_distortionCount = count; }

    std::uint8_t RatingState() const { return m_ratingState; }
    int RatingAlpha() const { return m_ratingAlpha; }
    int DistortionCount() const { return m_distortionCount; }
    std::uint8_t DistortionMode() const { return m_distortionMode; }
    int DistortionPhase() const { return m_distortionPhase; }
    // The row period of the current phase: 2, 4 ... 10 and back down to 4.
    static int DistortionDivisor(int phase) { return phase <= 10 ? phase : 20 - phase; }
    // Back to the start state (hidden notice, no board, no distortion).
    void Reset();

private:
    void DrawRatingNotice(int width);
    void DrawScoreBoard(int width);
    void Distort(CRenderer& renderer);
    std::uint32_t Random();

    SScreenOverlayHooks m_hooks;
    std::uint8_t m_ratingState = 0; // 0 hidden, 1 fading in, 2 fading out
    int m_ratingAlpha = 0;
    std::array<int, 2> m_sideScores { -1, -1 };
    int m_distortionCount = 0;
    std::uint8_t m_distortionMode = 0;
    int m_distortionPhase = 0;
    std::uint32_t m_randomState = 1;
};

extern CScreenOverlays g_ScreenOverlays;
// Every member of the record and whether it is set, in the record's order.
std::vector<SHookMemberState> ListScreenOverlayHooks(const SScreenOverlayHooks& hooks);
