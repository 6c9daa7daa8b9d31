#pragma once

class CQenEffect;

// Recipes that mark the master on the ground with flat quads (kind 15). Both follow the master
// on every call and then hold the effect 2 below the ground under it (the quads follow the
// effect), so the signs stay on the terrain as the master moves.
namespace recipe {

// Two turning lock-on signs 45 degrees apart on frame 0, shrinking for 20 frames, with a
// pulsing red-to-white tint; they last as long as the effect.
void ProcessLockOnMarker(CQenEffect& effect);
// A small blue party sign on frame 0. The frame winds back to 0 when it reaches 9998 and a
// fresh sign is launched, so the effect never ends by its duration, only with its master; the
// old sign lives out its own 9999 frames beside the new one.
void ProcessPartyMarker(CQenEffect& effect);

} // namespace recipe
