#pragma once

#include "ui/controls/uibitmapbutton.h"

#include <cstdint>
#include <string>
#include <vector>

// A bitmap button with a caption, drawn with a style per state key (0 normal, 1 over,
// 2 pressed, 3 disabled); a style's x or y of kCentred centres the caption on that axis in the
// style's size and weight. Without a style the caption is centred in size 12 in the basic
// button's colours.
class UIBmpTextButton : public UIBitmapButton {
public:
    struct STextStyle {
        int stateKey = 0;
        int x = 0;
        int y = 0;
        int fontSize = 12;
        int bold = 0;
        std::uint32_t color = 0;
        std::uint8_t shadow = 0;
    };

    void OnDraw() override;

    // Adds the style of a state key; a key that has one keeps it.
    void SetTextStyle(int stateKey, int fontSize, std::uint32_t color, int bold, std::uint8_t shadow, int x, int y);
    void SetText(std::string_view caption) { m_text = caption; }
    const std::string& GetText() const { return m_text; }
    const STextStyle* FindStyle(int stateKey) const;

private:
    std::string m_text;
    std::vector<STextStyle> m_styles;
};
