#pragma once

#include "3dlib/textdc.h"

#include <string_view>

// The extent of a line of plain text straight on the back buffer, outside the windows (the
// mode's status lines, CRenderer::TextOutScreen), in the font CTextDC::SelectFont chooses for
// (fontIndex, size, bold); (0, 0) for an empty text.
STextSize MeasureScreenText(std::string_view text, int fontIndex, int size, bool bold);
