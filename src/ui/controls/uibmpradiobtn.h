#pragma once

#include "ui/window/uiwindow.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A four-state bitmap button (normal, pointer over, chosen, disabled) with a caption whose
// place, size, colour and shadow are set per state; the mail windows' tabs. A press sends
// message 6 (window id, value) to the parent; message 13 sets the chosen state (the window
// state value). Owned by its parent; main thread only.
class UIBmpRadioBtn : public UIWindow {
public:
    static constexpr int kWindowId = 198;
    enum EShown { kNormal = 0, kOver = 1, kChosen = 2, kDisabled = 3 };

    // The caption's look in one shown state.
    struct SCaptionStyle {
        int state = 0;
        int x = 0;
        int y = 0;
        int fontSize = 12;
        int fontStyle = 0; // non-zero: bold
        std::uint32_t color = 0;
        bool shadow = false;
    };

    UIBmpRadioBtn();

    // Loads the bitmap by that exact path (no skin look-up); false, with nothing changed, when
    // it does not exist. The button grows to at least its size; a state outside 0-3 keeps no
    // path.
    bool SetBitmap(std::string_view path, int state);
    // Replaces the state's style or appends one. x or y kCentred centres the caption on that
    // axis, measured now with the given size and style.
    void SetCaptionStyle(int state, int fontSize, std::uint32_t color, int fontStyle, bool shadow, int x, int y);

    // The owner sets the caption and then invalidates the button.
    void SetCaption(std::string_view caption) { m_caption = caption; }
    void SetToolTip(std::string_view text) { m_toolTip = text; }
    void SetDisabled(int disabled) { m_disabled = disabled; }
    void SetValue(int value) { m_value = value; }
    const std::vector<SCaptionStyle>& GetCaptionStyles() const { return m_styles; }
    const std::string& GetBitmapPath(int state) const { return m_paths.at(std::size_t(state)); }
    bool IsPointerOver() const { return m_pointerOver; }

    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnMouseEnter() override;
    void OnMouseExit() override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

private:
    EShown ShownState() const;

    std::array<std::string, 4> m_paths;
    bool m_pointerOver = false;
    std::string m_toolTip;
    int m_disabled = 0;
    int m_value = 0;
    std::vector<SCaptionStyle> m_styles;
    std::string m_caption;
};
