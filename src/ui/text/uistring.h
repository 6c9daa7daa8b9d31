#pragma once

#include "ui/window/uiwindow.h"

#include <string>
#include <string_view>

// One piece of a rich text (UITextViewEX): a word, a line break or a tag block, shown in its
// colour, optionally behind an item icon, optionally a link. A click on a link piece opens the
// monster information window next to the quest window; a click on an icon piece shows the
// item's information. Made hidden by the viewer, which places and shows it; owned by the
// viewer as a child. Main thread only.
class UIString : public UIWindow {
public:
    static constexpr int kIconSize = 24;
    static constexpr int kIconTextY = 7;
    static constexpr int kLineBreakSize = 5;

    // Creates the piece at width x height, reads its text (a single line feed makes a line-break
    // piece) and sizes it to what it shows: an icon piece is (text width + 24) x 24.
    void Set(int width, int height, std::string_view text);
    // Reads a word or a tag block into the piece's fields.
    void ParseTag(std::string_view text);

    void OnDraw() override;
    void OnLBtnUp(int x, int y) override;
    // The pointer over a link or icon piece becomes the action cursor (2); over other pieces it
    // is left as it is.
    void OnSetCursor(int x, int y) override;

    bool IsLineBreak() const { return m_displayText == "\n"; }
    int GetGlue() const { return m_glue; }
    void SetGlue(int glue) { m_glue = glue; }
    void SetColor(int red, int green, int blue)
    {
        m_red = red;
        m_green = green;
        m_blue = blue;
    }
    // GDI value: red in the lowest byte.
    std::uint32_t GetTextColor() const;
    const std::string& GetLinkText() const { return m_linkText; }
    const std::string& GetImage() const { return m_image; }
    const std::string& GetDisplayText() const { return m_displayText; }

private:
    int m_glue = 1;
    std::string m_linkText;
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    std::string m_image;
    std::string m_displayText;
};
