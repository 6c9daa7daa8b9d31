#pragma once

// Non-zero while the own character is blind: the ground, the water and the models then draw
// with the blind colours. The actors write it; main thread only.
extern int PlayerBlindFlag;
