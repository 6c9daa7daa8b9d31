#pragma once

#include "3dlib/textdc.h"

#include <cstdint>
#include <string_view>

class CRenderer;

// Plain text straight on the back buffer, outside the windows (the mode's status lines).

// The text's extent in the font CTextDC::SelectFont chooses for (fontIndex, size, bold);
// (0, 0) for an empty text.
STextSize MeasureScreenText(std::string_view text, int fontIndex, int size, bool bold);
// Draws the text at (x, y) in a GDI colour with font index 0 at size 12. Nothing when the
// back buffer cannot be locked.
void DrawScreenText(CRenderer& renderer, int x, int y, std::string_view text, std::uint32_t colorRef);
