#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <string_view>

// The two status icons: each is one bitmap button (id 175) over the whole window.
//
// UIOpenMailBoxWnd (id 262) tells of new mail; a click opens or closes the mail inbox (263),
// or, while the refining window (295) is open, only says in red why it cannot.
// UIOpenRoulletteWnd (id 268) asks the server to open the roulette unless its window (269)
// is open already.
//
// Made by the window manager's factory; main thread only.
class UIStatusIconWnd : public UIFrameWnd {
public:
    static constexpr int kIconButton = 175;

    // The icon button with its bitmap for every state.
    void OnCreate(int width, int height) override;
    void OnDraw() override { }
    // 6 with the icon button runs OnIconClicked; everything else goes to the frame.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

protected:
    virtual std::string_view IconName() const = 0;
    virtual void OnIconClicked() = 0;
};

class UIOpenMailBoxWnd : public UIStatusIconWnd {
public:
    static constexpr int kWindowId = 262;
    static constexpr int kInboxWindow = 263;
    static constexpr int kRefineWindow = 295;

protected:
    std::string_view IconName() const override;
    void OnIconClicked() override;
};

class UIOpenRoulletteWnd : public UIStatusIconWnd {
public:
    static constexpr int kWindowId = 268;
    static constexpr int kRouletteWindow = 269;

protected:
    std::string_view IconName() const override;
    void OnIconClicked() override;
};
