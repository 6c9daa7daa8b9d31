#pragma once

#include "gamedata/iteminfo.h"
#include "ui/roulettewindow.h"
#include "ui/uiframewnd.h"

#include <array>

class UIBitmapButton;
class UIStaticText;

// The roulette board (269): the prizes of the seven stages, the coin counters, the start and
// take buttons, and the ready flag that lets the next spin be asked for. The game state is
// the roulette manager's, which draws the highlight after the window. Owned by the window
// manager; main thread only.
class UIRoulletteWnd : public UIFrameWnd, public IRouletteWindow {
public:
    static constexpr int kWindowId = 269;
    static constexpr int kStartButtonId = 392;
    static constexpr int kTakeButtonId = 393;
    static constexpr int kRefreshMsg = 60;
    static constexpr std::uint16_t kSpinRequest = 0x0A1F;
    static constexpr std::uint16_t kTakeRequest = 0x0A21;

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

private:
    // The item of the hover and right-click places: a prize, the slot prize or the server's
    // prize, with the place its balloon goes.
    SItemInfo ItemAt(int x, int y, int& balloonX, int& balloonY);

    UIBitmapButton* m_startButton = nullptr; // children
    UIBitmapButton* m_takeButton = nullptr;
    bool m_ready = true;
    int m_hitColumn = 0;
    int m_hitRow = 0;
    std::array<UIStaticText*, 3> m_counters {};
};
