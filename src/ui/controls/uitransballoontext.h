#pragma once

#include "ui/controls/uiballoontext.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A balloon whose lines float in a rounded frame over a translucent box that the window
// manager fills behind it (GetBackdropBox): the tooltips of controls and the other multi-line
// notes. It sizes itself to its lines, of which it holds at most kMaxLines: a text from outside
// (an announcement of 64 KB wraps into some 900 lines) would otherwise make a picture far taller
// than any screen. OnCreate resets the backdrop, so set its colour after Create.
class UITransBalloonText : public UIBalloonText {
public:
    static constexpr std::uint32_t kDefaultBackdrop = 0x66000000;
    static constexpr std::size_t kMaxLines = 40;

    void Resize(int width, int height) override;
    void Move(int x, int y) override;
    bool GetBackdropBox(SBackdropBox& out) override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;

    // Wraps the text into lines of at most that many bytes (colour codes not counted while
    // they are on), all in the text colour, and lays out; an empty text changes nothing and
    // answers 0, else 1. Lines past kMaxLines are left out.
    int SetText(std::string_view text, int bytesPerLine);
    // One more line in a colour (0: the text colour); nothing once the balloon holds kMaxLines.
    void AddStringItem(std::string_view text, std::uint32_t color);
    void SetStringList(std::string_view text, std::uint32_t color);
    // Line n of the text; empty when there is no such line.
    std::string GetLine(std::size_t n) const { return n < m_lines.size() ? m_lines[n] : std::string(); }
    // No lines any more.
    void ClearLines();
    // Replaces a line that is not empty (-1: the last); no new layout.
    void ReplaceLine(std::string_view text, int index);
    void SetFontSize(int size);
    void SetBackdropColor(std::uint32_t argb) { m_backdropColor = argb; }
    void SetFrameColor(std::uint32_t color) { m_frameColor = color; }
    std::uint32_t GetBackdropColor() const { return m_backdropColor; }
    // How long the owner shows the balloon, in ms; 0 for the owner's default.
    void SetShowTime(std::uint32_t ms) { m_showTimeMs = ms; }
    std::uint32_t GetShowTime() const { return m_showTimeMs; }

protected:
    void Layout();
    // The colour of line `index`: its own unless that is missing or 0.
    std::uint32_t LineColor(std::size_t index) const;

    SBackdropBox m_backdrop;
    std::uint32_t m_backdropColor = kDefaultBackdrop;
    std::vector<std::uint32_t> m_lineColors;
    std::uint32_t m_frameColor = 0x5C5C5C;
    std::uint32_t m_showTimeMs = 0;
};
