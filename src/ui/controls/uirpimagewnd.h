#pragma once

#include "ui/window/uiwindow.h"

#include <string>
#include <string_view>

class UIRPData;

// Replaces the quads of `target` by one untextured base quad of width x height, then adds the
// named texture at the top left `repeatCount` times (none for 0 or below): a translucent
// picture drawn several times over itself shows more solid.
void DrawRepeatedImage(UIRPData& target, int width, int height, std::string_view textureName, int repeatCount);

// A top-level window whose whole content is one named texture (a screen background), drawn
// through the window's quads rather than its surface: one untextured base quad of the
// window's size, then the texture at its top left `repeat` times (none for 0 or below). Owned
// by the window manager; main thread only.
class UIRPImageWnd : public UIWindow {
public:
    UIRPImageWnd(std::string_view textureName, int repeatCount);

    void OnDraw() override;

    const std::string& GetTextureName() const { return m_textureName; }
    int GetRepeatCount() const { return m_repeatCount; }

private:
    std::string m_textureName;
    int m_repeatCount;
};
