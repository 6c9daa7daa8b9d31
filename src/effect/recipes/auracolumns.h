#pragma once

class CQenEffect;

// A rising light column about the master and the recipes built on it: two concentration
// columns with a wave, and two tinted auras that colour the master, shake the camera and send
// up sparks until frame 151, where they clear the tint and end (false). The recipes return the
// answer their rows use: the clip step's for the columns.
namespace recipe {

// One column (kind 13) of that growth rate and duration, full after 20 frames, fading over
// its last 10.
void LaunchAuraColumn(CQenEffect& effect, float rate, int duration);
// A column on frame 30 (rate 1.9, 30 frames).
bool ProcessConcentrationColumn(CQenEffect& effect);
// A column on frame 0 (rate 2.0, 50 frames).
bool ProcessConcentrationTall(CQenEffect& effect);
// Pale yellow tint, yellow sparks.
bool ProcessTintedAuraYellow(CQenEffect& effect);
// Red tint, red sparks, and the concentration wave with the shake.
bool ProcessTintedAuraRed(CQenEffect& effect);

} // namespace recipe
