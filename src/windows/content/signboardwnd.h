#pragma once

#include "ui/window/uiwindow.h"

#include <array>
#include <string>
#include <string_view>

class UIStaticText;

// A text sign board: a background, an icon and one line of coloured caption. Made by its world
// object, owned by the window manager.
class CSignBoardWnd final : public UIWindow {
public:
    static constexpr const char* kBackground = "유저인터페이스\\signboard\\bg_signboard.bmp";
    // The caption's colour until a colour text replaces it.
    static constexpr std::array<int, 3> kCaptionColor { 158, 189, 255 };

    // Red, green and blue of a colour text: "" is black; comma-separated decimal numbers fill
    // the three values in order (at most three, missing ones 0; a text without a comma gives
    // black); a "#" anywhere makes the hexadecimal number after the first one the colour
    // instead (0xRRGGBB, saturating).
    static std::array<int, 3> ParseColorText(std::string_view colorText);

    // Takes the background's size and makes the caption control.
    void OnCreate(int width, int height) override;
    // The colour key everywhere, the background opaque, the icon keyed.
    void OnDraw() override;

    void SetIconName(const std::string& path);
    // Stores both texts, colours the caption and shows it, cut with "..." to its width.
    void SetTexts(std::string_view caption, std::string_view colorText);
    // The caption control takes the colour of the colour text.
    void ApplyTextColor();

    UIStaticText* Caption() const { return m_caption; }
    const std::string& IconName() const { return m_iconName; }

private:
    UIStaticText* m_caption = nullptr; // a child
    std::string m_captionText;
    std::string m_iconName;
    std::string m_colorText;
};
