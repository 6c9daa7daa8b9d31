#pragma once

#include <string>

class CMotion;
class UIWindow;

// One layer of a character preview drawn by a creation window: its action and sprite files and
// the palette file that replaces the sprite's own (empty: the sprite's).
struct SCharPreviewLayer {
    std::string actName;
    std::string sprName;
    std::string paletteName;
};

// Draws the clip of the layer's index (0 the body, 1 the head) of the layer's motion (action, motion) as a sprite of `window` with its
// feet at (x, y) moved by the layer offset of the imf file. A head (bodyMotion given) moves on
// by the body's attach point when both motions carry one of the same kind. `drawnMotion`, when
// given, receives the motion used (the body's, for the head after it). Missing files draw
// nothing. Main thread only.
void DrawCharPreviewLayer(UIWindow& window, int layer, const SCharPreviewLayer& files, const std::string& imfName,
    int action, int motion, int x, int y, const CMotion* bodyMotion, const CMotion** drawnMotion);
