#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class UIEditCtrl;

// Three small picture and text windows of which the window manager keeps at most one each and
// which it owns; main thread only.

// The illustration of a card item (47) with the item's name; shown again for the same card, or
// for a card without an illustration, it closes.
class UICardItemIllustWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 47;
    static constexpr int kShowCardMsg = 62;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    const std::string& PicturePath() const { return m_picturePath; }

private:
    std::string m_picturePath;
    std::string m_itemIdText;
    int m_identified = 0;
};

// The first picture of a monster's or NPC's sprite (201), named by a text link.
class UIMonsterDisplayWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 201;
    static constexpr int kShowMonsterMsg = 62;
    static constexpr int kAreaWidth = 75;
    static constexpr int kAreaHeight = 125;

    // One sprite layer of the first frame: its offset and its image's size.
    struct SLayer {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    // Where a layer is drawn in the 75 x 125 area, and how much of it.
    struct SPlacement {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool operator==(const SPlacement&) const = default;
    };
    // The layers centred on the largest negative offset on each axis, each kept inside the
    // area; a layer that starts beyond the area gets no size.
    static std::vector<SPlacement> PlaceLayers(const std::vector<SLayer>& layers);
    // The sprite name of a monster, or empty when the name is not one safe file-name part.
    static std::string SpriteStem(std::string_view name);

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    const std::string& SpriteName() const { return m_spriteName; }

private:
    std::string m_spriteName;
};

// The text of a ground-writing skill (101): the player object hands over the pending skill
// use, OK sends it with the text to the game mode and closes the window.
class UIGraffiStrboxWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 101;
    static constexpr int kSkillMsg = 68;
    static constexpr int kOkButton = 167;
    static constexpr int kCancelButton = 168;
    static constexpr int kMaxTextBytes = 20;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    UIEditCtrl* Edit() const { return m_edit; }

private:
    std::int32_t m_skill[4] = {}; // skill id, the two target values, skill level
    UIEditCtrl* m_edit = nullptr;
};
