#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <span>

// The cart choice (95): one sprite button per cart look the player may choose, from the base
// level or from a list the server sends (message 34); a press sends the 1-based kind to the
// game mode (message 154) and closes the window.
//
// Made and owned by the window manager; main thread only.
class UISelectCartWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 95;
    static constexpr int kFirstCartButton = 9000;
    static constexpr int kCartChoiceMsg = 154;
    static constexpr int kRowHeight = 98;
    // The looks there are; a server list names them 1 to 12.
    static constexpr int kKinds = 12;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    // 6 runs a button (184 closes); 34 rebuilds from a server list (first value the kinds as
    // bytes, second their number, third the list flag). Others are ignored.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // 0 to 9: the thresholds 0, 40, 65, 80, 90, 100, 110, 120, 130 the level exceeds.
    static int CartCountByLevel(int baseLevel);
    // The place of cart button i of look k: its grid place moved by the look's offsets.
    static void CartButtonPlace(int i, int kind, int& x, int& y);
    // Counts the carts of the base level and adds their buttons.
    void AddBaseLevelCarts();
    // Rebuilds the buttons from a server list of 1-based kinds (at most 12); a kind outside 1
    // to 12 has no look and leaves its grid place empty.
    void RebuildFromKinds(std::span<const std::uint8_t> kinds, int listFlag);
    // The height of n carts' rows (nothing for 0).
    void ResizeForCarts(int count);
    // A press of a cart button: sends the choice and closes when the id is accepted.
    void ChooseButton(int buttonId);

    int GetCartCount() const { return m_cartCount; }

private:
    void AddCartButton(int i, int kind);

    int m_cartCount = 0;
    int m_listFlag = 0;
};
