#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <string>

class CBitmapRes;

// One picture the server asks for over the world (window 78): an illustration or a card
// picture, the window exactly its size (plus an optional title bar), drawn with the colour key
// so the world shows around its shape. A plain picture lets clicks through; one with a close
// button can be dragged and closed. Driven by the game mode through the factory; owned by the
// window manager; main thread only.
class UIIllustWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 78;
    static constexpr int kLayoutMsg = 34;
    static constexpr int kImageMsg = 78;
    static constexpr std::intptr_t kReset = -1;
    static constexpr std::intptr_t kWithTitleBar = -2;
    static constexpr std::uint32_t kColorKey = 0xFFFF00FF;

    UIIllustWnd() = default;

    bool IsHitTestable() const override { return m_titleBar != 0 || m_closable != 0; }
    void OnCreate(int /*width*/, int /*height*/) override { }
    // Releases this window's hold on its picture; the picture itself stays cached for others.
    void OnDestroy() override;
    void OnDraw() override;
    void OnMouseMove(int x, int y) override;
    // Message 34: -1 resets (no title bar, no close button), -2 asks for a title bar, any other
    // value adds the close button. Message 78: the address of the picture's name, a single
    // name (one with a separator or ".." is treated as missing). Message 6 with the close
    // button asks the game mode to remove the picture.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    const std::string& GetImagePath() const { return m_imagePath; }

private:
    void SetImage(const char* name);
    void ReleaseHeld();
    int TitleBarHeight() const;

    int m_titleBar = 0;
    int m_closable = 0;
    std::string m_imagePath;
    // The picture this window holds a reference on, with the cache generation it was taken in
    // (a picture freed by a sweep since then is not released again).
    CBitmapRes* m_held = nullptr;
    std::uint64_t m_heldGeneration = 0;
};
