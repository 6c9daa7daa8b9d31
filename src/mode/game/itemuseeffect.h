#pragma once

// The healing sound, also played by healing skills.
inline constexpr const char* kHealWave = "_heal_effect.wav";

// What every client shows over an actor that used an item: the effect (-1 for none), a second
// effect (0 for none), a sound (null for none) and up to two scripted effects started before
// the effects (0 for none).
struct SItemUseEffect {
    int effectId = -1;
    int secondEffectId = 0;
    const char* waveName = nullptr;
    int scriptedFirst = 0;
    int scriptedThen = 0;
};

// The item's row, with the ranges of the boxed gift items applied unless the row names its
// effect directly. An item without a row shows nothing.
SItemUseEffect ItemUseEffectOf(int itemId);
