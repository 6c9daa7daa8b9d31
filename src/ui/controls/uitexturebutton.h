#pragma once

#include "ui/controls/uibutton.h"

#include <array>
#include <string>
#include <string_view>

class CTexture;

// A button drawn as a textured quad on the screen after its window is composed (OnPostDraw),
// with a texture per state. With the toggle flag a completed click flips the toggled flag,
// and a toggled button shows its pressed texture while it rests.
class UITextureButton : public UIButton {
public:
    void OnDraw() override { }
    void OnLBtnUp(int x, int y) override;
    void OnPostDraw() override;

    // False outside the Korean service or when the texture cannot be loaded; otherwise the
    // largest size grows to the texture's image and the name is kept for `which` (0 to 3).
    bool SetTextureName(std::string_view name, int which);
    void SetToggle(bool toggle) { m_toggle = toggle; }
    bool IsToggled() const { return m_toggled; }
    int GetMaxWidth() const { return m_maxWidth; }
    int GetMaxHeight() const { return m_maxHeight; }

private:
    const std::string& CurrentTextureName() const;

    int m_maxWidth = 0;
    int m_maxHeight = 0;
    std::array<std::string, 4> m_names;
    bool m_toggle = false;
    bool m_toggled = false;
};
