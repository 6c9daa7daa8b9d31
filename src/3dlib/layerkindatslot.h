#pragma once

#include <array>

class CImfRes;

// The layer kind a player draws at a draw slot (0 to 8; slot 8 is drawn first and lies
// furthest back): body and head in the order the image-frame information gives for the
// action and motion, then the headgear, garment, weapon, glow and shield, with the shield at
// the back for the directions 2 to 5 (action less action base) and in front for the others.
// -1 where the image-frame information has no layer at that priority (or there is none);
// 9 for a slot or direction outside 0 to 8 and 0 to 7.
int GetLayerKindAtSlot(const CImfRes* imf, int slot, int actionBase, int action, int motion);
// The kinds of all nine slots at once (index = slot), with the image-frame information asked
// once per priority: for drawers that walk every slot of every character each frame.
std::array<int, 9> GetLayerKindsBySlot(const CImfRes* imf, int actionBase, int action, int motion);

// The layer a slot really draws, walked from slot 8 down to slot 0 within one character: the
// top and bottom headgear trade places (kind 2 draws 4 and 4 draws 2), and once the head has
// come before the body, the body's slot draws the top headgear and the body moves down to
// the bottom-headgear slot. Other kinds pass unchanged.
class CSlotLayerRemap {
public:
    int Next(int kind);

private:
    bool m_headSeen = false;
    int m_bodyMoved = 0;
};
