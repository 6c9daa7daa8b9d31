#pragma once

#include "ui/controls/uibutton.h"

#include <cstdint>
#include <string>
#include <string_view>

struct STreeNode;

// The caption of a tree view's node: it reports presses (107), clicks (98), double clicks
// (97), right clicks (99, on press and on release), the pointer entering it (108) and drops
// from another node (109) to the view, with its node. The caption is UIButton's; the display
// text may be shortened to fit the row. Owned by the view; main thread only.
class UITVTextButton : public UIButton {
public:
    // Stores the caption and fits the button to it.
    void SetText(std::string_view text);
    // Nothing for an empty caption; else the whole caption in a button of text width + 2 by
    // font size + 2 (+ 4 each when framed).
    void FitToText();
    // Nothing when w is the present width or the caption is empty; a narrower w shortens the
    // caption with "..." into w + 2, a wider one shows it whole in text width + 4 (framed: 2
    // less); the height becomes h.
    void FitToWidth(int w, int h);
    // The fit of a layout row with `available` pixels: shortened with "..." into `available`
    // when wider, else the text width + 2 (+ 2 framed); the height stays.
    void FitToRow(int available);

    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnSetCursor(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnRBtnUp(int x, int y) override;

    // Each setter invalidates the button when the value changes.
    void SetBox(bool on);
    void SetHighlight(bool on, std::uint32_t color);
    bool HasBox() const { return m_box; }
    bool IsHighlighted() const { return m_highlight; }
    std::uint32_t GetHighlightColor() const { return m_highlightColor; }
    const std::string& GetDisplayText() const { return m_displayText; }
    STreeNode* GetNode() const { return m_node; }
    void SetNode(STreeNode* node) { m_node = node; }
    void SetFramed(bool framed) { m_framed = framed; }
    void SetFill(bool fill, std::uint32_t color)
    {
        m_fill = fill;
        m_fillColor = color;
    }
    void SetTextColor(std::uint32_t color) { m_textColor = color; }

private:
    int TextWidth(std::string_view text);
    void Report(int message, std::intptr_t x = 0, std::intptr_t y = 0);

    bool m_box = false;
    bool m_highlight = false;
    bool m_dragArmed = false;
    bool m_framed = false;
    bool m_fill = false;
    std::uint32_t m_frameColor = 0;
    std::uint32_t m_fillColor = 0x00FFFFFF;
    std::uint32_t m_textColor = 0;
    std::uint32_t m_outlineColor = 0x00FFFFFF;
    std::uint32_t m_highlightColor = 0;
    bool m_outlinedText = false;
    int m_fontSize = 12;
    int m_fontIndex = 0;
    std::string m_displayText;
    STreeNode* m_node = nullptr;
};
