#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <map>
#include <vector>

struct STownInfo;

// The control layer over the corner minimap (14): five tool buttons (facility marks, zoom in
// and out, the big map, the world map), one mark button per town facility of the map that
// was current at creation (a press starts navigation to it) and the own cell line. The game
// mode draws the minimap itself and tells the window where each facility mark lies. Clicks on
// the body pass through to the game; only its buttons take theirs. The window manager makes
// it once and owns it; the buttons are children, so the child list deletes them and the two
// lists here only borrow them. Main thread only.
class UIMinimapZoomWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 14;
    static constexpr int kObjectButton = 435;
    static constexpr int kZoomInButton = 199;
    static constexpr int kZoomOutButton = 200;
    static constexpr int kMapViewButton = 172;
    static constexpr int kWorldMapButton = 437;
    static constexpr int kShowMarkMsg = 436;
    static constexpr int kHideMarkMsg = 438;
    static constexpr int kToolButtonsMsg = 485;
    static constexpr int kFirstMarkId = 1000;
    static constexpr int kBigMinimapWnd = 273;
    static constexpr int kWorldMapWnd = 140;
    // The navigation entry of a facility destination.
    static constexpr int kNavigationEntry = 1002;

    bool IsClickThrough() const override { return true; }
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // The body cannot be dragged and ignores presses.
    void OnLBtnDown(int /*x*/, int /*y*/) override { }
    // Message 6 with a button id or one of the game mode's requests (436, 438, 485); every
    // other message goes to UIWindow, not the frame window.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Adds the hidden, disabled mark of one facility (id 1000 + index).
    void AddFacilityMark(int index, STownInfo info);

    const std::map<int, UIBitmapButton*>& Marks() const { return m_marks; }
    const std::vector<UIBitmapButton*>& ToolButtons() const { return m_toolButtons; }

private:
    void Press(int id, std::intptr_t value2, std::intptr_t value3, std::intptr_t value4);
    void ShowMark(int index, bool shown, int screenX, int screenY);
    void ToggleWindow(int windowId);
    void NavigateTo(int index);

    std::map<int, UIBitmapButton*> m_marks; // borrowed: children
    std::vector<UIBitmapButton*> m_toolButtons; // borrowed: children
};
