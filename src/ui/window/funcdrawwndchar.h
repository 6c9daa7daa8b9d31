#pragma once

#include "3dlib/spriterespair.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class UIWindow;

// Draws a character straight into a window with its feet at a window position, without a
// camera: the garment, body, head and headgear one after the other in a fixed order, either as
// textured quads of the window (mode 1) or copied into the window's drawing surface (mode 0).
// A window's OnDraw builds one on the stack with the look to show, calls Draw once and drops
// it. The resources belong to the resource manager. Main thread only.
class FuncDrawWNDChar {
public:
    // Layer ids: 0 garment under the body, 1 body, 2 head, 3 to 5 the headgear of accessory 2,
    // 1 and 0, 6 the garment drawn as headgear, 7 garment over the body.
    FuncDrawWNDChar(UIWindow* owner, int x, int y, int sex, int job, int costume, int head, int accessory0,
        int accessory1, int accessory2, int robe, int riding, int altBody, int bodyPalette, int headPalette,
        int action, int motion, int animClock);
    virtual ~FuncDrawWNDChar() = default;

    void Draw(int mode);
    // The ids to draw, bottom first.
    std::vector<int> BuildLayerOrder() const;
    // Fetches the sprite and action of every id of the order (and the palette names).
    void LoadLayerSprites(const std::vector<int>& order);
    // A copy of the pair stored for an id; an empty pair when none is.
    CSpriteResPair GetLayerPair(int id) const;
    // Asks the two garment rules again and forgets the head offset.
    void RefreshRobeRules();

    bool RobeIsHelm() const { return m_robeIsHelm != 0; }
    bool RobeOnTop() const { return m_robeOnTop != 0; }

private:
    int ItemId(int id) const;
    int BodyJob() const;

    UIWindow* m_owner;
    int m_x;
    int m_y;
    std::uint8_t m_sex;
    std::int16_t m_job;
    std::int16_t m_costume;
    std::int16_t m_head;
    std::array<std::int16_t, 3> m_accessory;
    int m_robe;
    std::uint8_t m_riding;
    int m_altBody;
    int m_bodyPalette;
    int m_headPalette;
    int m_action;
    int m_motion;
    int m_animClock;
    std::uint8_t m_robeIsHelm = 0;
    std::uint8_t m_robeOnTop = 1;
    std::map<int, CSpriteResPair> m_layerPairs;
    std::string m_bodyPaletteName;
    std::string m_headPaletteName;
    int m_headOffsetX = 0;
    int m_headOffsetY = 0;
};
