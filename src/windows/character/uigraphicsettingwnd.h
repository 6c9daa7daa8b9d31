#pragma once

#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class UIBitmapButton;
class UIButton;
class UICheckBox;
class UIScrollBar;
class UITabControl;
struct SPlacementRecord;

// A full-screen display mode the settings offer.
struct SScreenMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    bool operator==(const SScreenMode&) const = default;
};

// The game settings window (305), two tabs. The first holds the display and sound switches,
// the volumes and the skin; each change takes effect at once in the client state, the sound
// manager and the running map (through the game mode's view; without one only the values are
// stored). The second holds the 3-D device, the full-screen mode, sprite and texture detail,
// full screen, the exclusive mouse and trilinear filtering; these stay in the window until the
// apply button takes them over, and a new device, mode or full-screen choice ends the game
// for a restart. Made by the window manager, main thread only.
class UIGraphicSettingWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 305;
    static constexpr int kDropDownWnd = 26;
    static constexpr int kCommandListWnd = 112;
    static constexpr int kSkinBox = 251;
    static constexpr int kApplyButton = 254;
    static constexpr int kResetButton = 346;
    static constexpr int kCommandListButton = 493;
    static constexpr int kDeviceBox = 497;
    static constexpr int kModeBox = 498;
    // List only 32-bit modes, as the program once did on one system version. Our back buffer
    // is always 32-bit and the saved settings may name a 16-bit mode, so both are listed.
    static constexpr bool kListOnly32BitModes = false;

    // The check boxes, first tab then second tab.
    enum class ESwitch : int {
        Snap,
        SkillSnap,
        ItemSnap,
        Fog,
        Aura,
        Aura2,
        Effect,
        LightMap,
        ExtendDamage,
        MapName,
        NoCtrl,
        NoShift,
        Music,
        Sound,
        FarCamera,
        FullScreen,
        MouseExclusive,
        Trilinear,
        Option3526,
        Count,
    };
    enum class EBar : int { Music, Effect, Sprite, Texture, Count };

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void StoreInfo() override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Lists the modes of the selected device that the settings offer, and selects the saved
    // mode ("MODECNT" follows); true when the saved mode was among the device's modes.
    bool BuildModeList();
    // The change level of the second tab (0 none, 1 applied at once, 2 needs a restart); the
    // apply button shows while it is not 0.
    int UpdateApplyButton();
    // Places the controls of the current tab; the other tab's go out of sight.
    void LayoutTab();
    // Sets the first tab's boxes and volume bars from the current values, which applies every
    // switch once more.
    void RefreshOptions();

    const std::vector<std::string>& GetDeviceNames() const { return m_deviceNames; }
    const std::vector<std::string>& GetModeTexts() const { return m_modeTexts; }
    const std::vector<SScreenMode>& GetModes() const { return m_modes; }
    int GetSelectedDevice() const { return m_selectedDevice; }
    int GetSelectedMode() const { return m_selectedMode; }
    int GetCurrentTab() const { return m_currentTab; }
    int GetSpriteDetail() const { return m_spriteDetail; }
    int GetTextureDetail() const { return m_textureDetail; }
    UICheckBox* GetSwitchBox(ESwitch which) const { return m_boxes[std::size_t(which)]; }
    UIScrollBar* GetBar(EBar which) const { return m_bars[std::size_t(which)]; }
    UIBitmapButton* GetApplyButton() const { return m_applyButton; }
    UIBitmapButton* GetCloseButton() const { return m_closeButton; }
    UIButton* GetBox(int boxId) const;

private:
    void ApplySwitch(ESwitch which, int value);
    std::intptr_t MoveBar(EBar which, int delta);
    void OpenDropDown(int boxId);
    void OnDropDownChoice(int boxId, std::intptr_t index);
    void Apply();
    void Reset();
    void CloseWindow();
    bool IsListed(const UIWindow* window) const;
    int FindSwitch(const UIWindow* sender) const;
    int FindBar(const UIWindow* sender) const;
    bool HasModeSelected() const;
    void DrawDropBox(const UIButton& box, const std::string& text);

    std::vector<std::string> m_deviceNames;
    std::vector<std::string> m_modeTexts;
    std::vector<SScreenMode> m_modes;
    int m_selectedDevice = 0;
    int m_selectedMode = 0;
    std::string m_deviceDescription;
    std::array<std::uint8_t, 16> m_deviceGuid {};
    std::array<std::uint8_t, 16> m_driverGuid {};
    SPlacementRecord* m_layoutRecord = nullptr; // the window manager's
    int m_currentTab = 0;
    UITabControl* m_tabs = nullptr; // children from here on
    UIBitmapButton* m_resetButton = nullptr;
    UIBitmapButton* m_applyButton = nullptr;
    UIBitmapButton* m_closeButton = nullptr;
    UIButton* m_commandListButton = nullptr;
    UIButton* m_skinBox = nullptr;
    UIButton* m_deviceBox = nullptr;
    UIButton* m_modeBox = nullptr;
    std::array<UICheckBox*, std::size_t(ESwitch::Count)> m_boxes {};
    std::array<UIScrollBar*, std::size_t(EBar::Count)> m_bars {};
    int m_spriteDetail = 2;
    int m_textureDetail = 2;
};
