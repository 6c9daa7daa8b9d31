#pragma once

#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A keyboard picture with 18 common interface functions below it (window 303): each shows the
// keys bound to it when the window opened, and while its button is held those keys light up.
// A button opens the hotkey settings on their second page. Made by the window manager's
// factory; main thread only.
class UIHotkeyGuideWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 303;
    static constexpr int kKeySettingsButton = 325;
    static constexpr int kHotkeySettingsId = 156;
    static constexpr int kNoFunction = 3701;
    static constexpr int kFunctionCount = 18;
    static constexpr std::uint32_t kFunctionKeyColor = 0xA55239;
    static constexpr std::uint32_t kLabelColor = 0x2B2625;

    // Where a key's cap and label are drawn; a place not present is not drawn.
    struct SKeyPlace {
        bool present = false;
        int x = 0;
        int y = 0;
        std::uint8_t alignment = 6; // 0 left, 2 right, 6 centred
        std::uint8_t width = 36;
        std::uint8_t textOffset = 0;
        std::uint8_t height = 36;
    };
    struct SGuideKey {
        std::string label;
        std::array<SKeyPlace, 2> places; // the main place and a second one (Enter, Shift)
    };
    struct SGuideFunction {
        int messageId = 0; // the name's message id, also its button id
        int key = 0; // a virtual-key code, 0 for none
        int modifier = 0;
    };

    UIHotkeyGuideWnd() = default;

    void OnCreate(int width, int height) override;
    void OnProcess() override;
    void OnDraw() override;
    // Button 184 closes the guide; button 325 opens the hotkey settings on page 1 and closes
    // the guide (also when the settings cannot be opened).
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    const std::map<int, SGuideKey>& Keys() const { return m_keys; }
    const std::vector<SGuideFunction>& Functions() const { return m_functions; }
    const std::vector<int>& HighlightedKeys() const { return m_highlighted; }
    int GetPressedFunction() const { return m_pressedFunction; }
    // The text shown beside function k: "Ctrl + F", "Esc", or "Non" without a key.
    std::string FunctionKeyText(int k) const;
    // Where the label of a key goes in its place.
    int LabelX(const std::string& label, const SKeyPlace& place);
    void DrawKeyCap(const SKeyPlace& place);
    void DrawKeyLabel(const std::string& label, const SKeyPlace& place);

private:
    void FillKeyTable();
    void FillFunctions();
    std::string LabelOf(int key) const;

    std::map<int, SGuideKey> m_keys;
    std::vector<SGuideFunction> m_functions;
    std::vector<UIWindow*> m_functionButtons; // children
    int m_pressedFunction = kNoFunction;
    std::vector<int> m_highlighted;
};
