#pragma once

#include <string_view>

class UIWindow;

// The skin pictures of the bar graphs, all in the basic interface folder. They are fetched by
// name at every draw and kept by the resource manager's cache.

// The three-piece bar: "gze" + colour word + "_left.bmp" at x 0, `count` one-pixel middle
// pieces from x 4 on and the right cap behind them, all keyed.
void DrawGaugePieces(UIWindow& window, std::string_view colourWord, int count);
// The hover balloon of the value graphs: "66.6 %" for the whole tenths 666, 16 pixels above
// the window's top-left corner.
void ShowPercentBalloon(const UIWindow& window, double tenths);
