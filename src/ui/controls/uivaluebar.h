#pragma once

class UIWindow;

// The drawing both value bars share (the 32-bit one and the 64-bit one): a frame and track in
// colour-chip colours, then, when `drawBar`, a bar `barWidth` pixels wide, pure red when `low`.
void DrawValueBar(UIWindow& window, bool drawBar, bool low, int barWidth);
