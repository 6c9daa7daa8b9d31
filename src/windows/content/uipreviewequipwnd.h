#pragma once

#include "ui/window/uiframewnd.h"

#include <array>
#include <memory>
#include <optional>

class CCharacterRender;
class UIBitmapButton;
struct SItemInfo;
struct SPlacementRecord;

// The equipment preview (294): the own character composed from its sprites, trying on a head
// gear or garment that the item information window sends (message 23), turned in eight
// directions and reset to the real look. The figure is a quad list drawn by the window; the
// window owns its composer, which exists only when the window was made with a world (without
// one the window draws its background alone and ignores try-ons). Owned by the window
// manager; main thread only.
class UIPreviewEquipWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 294;
    static constexpr int kTryOnMsg = 23;
    static constexpr int kResetButtonId = 346;
    static constexpr int kRotateLeftButtonId = 367;
    static constexpr int kRotateRightButtonId = 368;

    // Head-gear positions, and the equip-location bits that cover them.
    enum EPosition { kLower = 0, kUpper = 1, kMiddle = 2 };
    static constexpr int kLowerBit = 0x001;
    static constexpr int kUpperBit = 0x100;
    static constexpr int kMiddleBit = 0x200;

    // The view id and occupancy mask of each position.
    struct SHeadgear {
        std::array<int, 3> views {};
        std::array<int, 3> masks {};
        bool operator==(const SHeadgear&) const = default;
    };
    // A worn head gear: its view id and equip location.
    struct SWornGear {
        int viewId = 0;
        int location = 0;
    };

    // The masks of the positions whose view ids equal those of the worn head gear in slots
    // 0, 8 and 9 of the equipment (`worn`) and of the second set (`second`, costume bits).
    static void ApplyWornMasks(
        SHeadgear& headgear, const std::array<SWornGear, 3>& worn, const std::array<SWornGear, 3>& second);
    // Puts an item of that location and view id on; a garment location gives the garment's
    // view id instead, other locations change nothing.
    static std::optional<int> ApplyTryOn(SHeadgear& headgear, int location, int viewId);

    UIPreviewEquipWnd();
    ~UIPreviewEquipWnd() override;

    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    // Redrawn every frame: the figure may animate.
    void OnProcess() override { Invalidate(); }
    void OnDraw() override;
    // 6: 184 closes, 346 resets, 367 and 368 turn; 23 (item record) tries on; 34 (layout record).
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The player's look again (nothing when the world has no own character).
    void ResetToOwnLook();
    void TryOn(const SItemInfo& item);

    CCharacterRender* Render() const { return m_render.get(); }
    const SHeadgear& Headgear() const { return m_headgear; }
    int GetDirection() const;

private:
    void ApplyHeadgear();

    SPlacementRecord* m_layoutRecord = nullptr; // the window manager's
    std::unique_ptr<CCharacterRender> m_render;
    UIBitmapButton* m_rotateLeftButton = nullptr; // children
    UIBitmapButton* m_rotateRightButton = nullptr;
    UIWindow* m_resetButton = nullptr;
    SHeadgear m_headgear;
};
