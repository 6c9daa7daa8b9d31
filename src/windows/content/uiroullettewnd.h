#pragma once

#include "gamedata/iteminfo.h"
#include "ui/manager/roulettewindow.h"
#include "ui/window/uiframewnd.h"

#include <array>

class CRoulletteMgr;
class UIBitmapButton;
class UISpriteButton;
class UIStaticText;

// The roulette board (269): the prizes of the seven stages, the coin counters, the start and
// take buttons, and the ready flag that lets the next spin be asked for. The game state is
// the roulette manager's, which draws the highlight after the window. At full sprite detail
// (made while it is 2) animated sprite buttons stand over the hovered start and take buttons
// and a sprite arrow marks the stage; otherwise a bitmap arrow is drawn on hover. Owned by the
// window manager; main thread only.
class UIRoulletteWnd : public UIFrameWnd, public IRouletteWindow {
public:
    static constexpr int kWindowId = 269;
    static constexpr int kStartButtonId = 392;
    static constexpr int kTakeButtonId = 393;
    static constexpr int kRefreshMsg = 60;
    static constexpr std::uint16_t kSpinRequest = 0x0A1F;
    static constexpr std::uint16_t kTakeRequest = 0x0A21;
    // The sprite detail at which the sprite buttons are made.
    static constexpr int kSpriteButtonDetail = 2;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnProcess() override;
    // The board is not dragged.
    void OnLBtnDown(int /*x*/, int /*y*/) override { }
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    // 6: 184 closes (not while spinning), 392 spins when ready, 393 takes the prize when
    // stopped; 60 redraws.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    void SetReady(bool ready) override { m_ready = ready; }

    // Places the start and take buttons by the game's state and counters.
    void LayoutButtons();
    // The rows the stage arrow stands above the current stage: 0, 1, 2 or 4.
    static int GetArrowRowOffset();
    // The prize under a point of the board (an empty record for none); remembers the row and
    // column hit.
    SItemInfo HitTestPrize(int x, int y);

    bool IsReady() const { return m_ready; }
    int GetHitRow() const { return m_hitRow; }
    int GetHitColumn() const { return m_hitColumn; }
    UIBitmapButton* GetStartButton() const { return m_startButton; }
    UIBitmapButton* GetTakeButton() const { return m_takeButton; }
    // Null unless the window was made at full sprite detail.
    UISpriteButton* GetStartSprite() const { return m_startSprite; }
    UISpriteButton* GetTakeSprite() const { return m_takeSprite; }
    UISpriteButton* GetStageArrow() const { return m_stageArrow; }

private:
    // The item of the hover and right-click places: a prize, the slot prize or the server's
    // prize, with the place its balloon goes.
    SItemInfo ItemAt(int x, int y, int& balloonX, int& balloonY);
    // The frame's step without sprite buttons: the bitmap arrow over the hovered start button.
    void ProcessArrowBitmap(const CRoulletteMgr& mgr);
    // The frame's step with them: a hovered button gets its sprite button over it, a pressed
    // sprite button presses the button under it, and the sprites leave when the cursor is no
    // longer over a button or the board spins.
    void ProcessSpriteButtons(const CRoulletteMgr& mgr);

    UIBitmapButton* m_startButton = nullptr; // children
    UISpriteButton* m_startSprite = nullptr;
    UIBitmapButton* m_takeButton = nullptr;
    UISpriteButton* m_takeSprite = nullptr;
    UISpriteButton* m_stageArrow = nullptr;
    bool m_ready = true;
    int m_hitColumn = 0;
    int m_hitRow = 0;
    std::array<UIStaticText*, 3> m_counters {};
};
