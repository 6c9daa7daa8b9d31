#pragma once

#include "ui/controls/uibutton.h"
#include "ui/lists/uilistaliases.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A button that is only its caption, drawn as text (optionally outlined and underlined) on a
// transparent surface, in its hover colour while the pointer is over it. A left click sends
// message 98 and a right click message 99 to the parent, each with the window id and the row
// value. The base of the link buttons. Owned by its parent; main thread only.
class UITextButton : public UIButton, public UITextButtonAliases<UITextButton> {
public:
    static constexpr int kLeftClickMsg = 98;
    static constexpr int kRightClickMsg = 99;

    // Caption and display text become the text, the three colours the colour; the button
    // takes a size from the byte count (font size x bytes / 2 + 4 when outlined + 12 wide, font
    // size + 2 high) and is created at it.
    void SetText(
        std::string_view text, std::uint32_t color, int fontIndex, int fontSize, bool outlined, bool underlined);
    // Sizes the button to its caption; a caption wider than `maxWidth` is shown shortened with
    // "..." in a button of maxWidth x height. Nothing for an empty caption.
    void FitText(int maxWidth, int height);
    // Sizes the button to its whole caption. Nothing for an empty caption.
    void FitToText();
    // Centres the button in a box of w x h that starts at its present position.
    void CenterIn(int w, int h);

    // The link parameters the text viewer gives its link buttons; empty out of range.
    std::string GetParam(int n) const;
    int GetParamCount() const { return int(m_params.size()); }
    const std::vector<std::string>& GetParams() const { return m_params; }
    void SetParams(std::vector<std::string> params) { m_params = std::move(params); }
    void AddParam(std::string_view param) { m_params.emplace_back(param); }

    void SetHoverColor(std::uint32_t color) { m_hoverColor = color; }
    void SetOutlineColor(std::uint32_t color) { m_outlineColor = color; }
    void SetRowValue(int row) { m_rowValue = row; }
    int GetRowValue() const { return m_rowValue; }
    std::uint32_t GetCurrentColor() const { return m_currentColor; }
    const std::string& GetDisplayText() const { return m_displayText; }
    int GetFontSize() const { return m_fontSize; }

    void OnDraw() override;
    void OnMouseMove(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    void OnWheel(int delta) override;

protected:
    // The transparent fill, the display text at (1, y) and the underline.
    void DrawCaptionAt(int y);

    std::uint32_t m_currentColor = 0;
    std::uint32_t m_normalColor = 0;
    std::uint32_t m_hoverColor = 0;
    std::uint32_t m_outlineColor = 0x00FFFFFF;
    bool m_outlined = false;
    bool m_underlined = false;
    int m_fontSize = 12;
    int m_fontIndex = 0;
    int m_rowValue = 0;
    std::string m_displayText;
    std::vector<std::string> m_params;
};
