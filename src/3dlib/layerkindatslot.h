#pragma once

class CImfRes;

// The layer kind a player draws at a draw slot (0 to 8; slot 8 is drawn first and lies
// furthest back): body and head in the order the image-frame information gives for the
// action and motion, then the headgear, garment, weapon, glow and shield, with the shield at
// the back for the directions 2 to 5 (action less action base) and in front for the others.
// -1 where the image-frame information has no layer at that priority (or there is none);
// 9 for a slot or direction outside 0 to 8 and 0 to 7.
int GetLayerKindAtSlot(const CImfRes* imf, int slot, int actionBase, int action, int motion);
