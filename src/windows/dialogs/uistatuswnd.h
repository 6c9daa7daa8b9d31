#pragma once

#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>

struct SPlacementRecord;

// The status window (11): the own six base stats with their bonuses and the points each raise
// needs, the combat values, the status points left and the guild's name, with a raise button
// beside every stat that can be raised now. A raise goes to the game mode; the new values
// come back through the client state and the status handlers send message 35. It folds to its
// title bar.
//
// Made and owned by the window manager; main thread only.
class UIStatusWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 11;
    static constexpr int kTitleHeight = 17;
    static constexpr int kFirstRaiseButton = 188; // 188 to 193: STR to LUK
    static constexpr int kRefreshMsg = 35;
    // A raise button out of sight.
    static constexpr int kHiddenX = -261;
    static constexpr int kRaiseButtonX = 79;
    // The stat rows' offsets; a row's text line is 16 below.
    static constexpr std::array<int, 6> kRowOffsets { 6, 22, 38, 54, 70, 86 };

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    bool WantsFullRedraw() const override { return true; }
    // A drag starts only on the title bar; a double click there folds or unfolds.
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    // The balloon of the first of the sixteen hot spots under the mouse.
    void OnMouseHover(int x, int y) override;
    void StoreInfo() override;
    // 6 close, fold and the six raises; 34 the layout record; 35 refresh. Others go to
    // UIFrameWnd.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Makes `mode` the window's state value: with 1 the raise buttons leave the face and the
    // face shows only its title. No window of the program calls it.
    void SetMode(int mode);

    // The text of a hot spot's balloon and its window point, by spot (0 to 15).
    struct SHotSpot {
        int x = 0;
        int y = 0;
        int msg = 0;
    };
    static const std::array<SHotSpot, 16>& HotSpots();
    // The attack speed shown for an attack delay: (2000 - delay) / 10.
    static int ShownAttackSpeed(int delay) { return (2000 - delay) / 10; }

    UIWindow* RaiseButton(int stat) const { return m_raiseButtons[std::size_t(stat)]; }
    bool IsCollapsed() const { return GetHeight() == kTitleHeight; }

private:
    void Refresh();
    void ToggleHeight();
    void Raise(int stat);

    std::array<UIWindow*, 6> m_raiseButtons {}; // children
    int m_fullHeight = 0;
    SPlacementRecord* m_layoutRecord = nullptr; // the window manager's
};
