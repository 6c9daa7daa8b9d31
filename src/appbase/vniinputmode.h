#pragma once

#include "appbase/inputmode.h"

// VNI: digits after the letter: 6 circumflex, 7 horn, 8 breve, 9 the stroke of d, 1-5 the
// five tones.
class VNIInputMode final : public CInputMode {
public:
    bool IsModifierKey(std::uint8_t key, std::uint8_t baseLetter) override;
    int Compose(std::uint8_t key, std::uint8_t baseLetter, int index) override;

private:
    // Puts the shape offset on the plain (or toned) letter, replacing an earlier shape.
    int Reshape(std::uint8_t key, int index, int shape);
};
