#pragma once

#include "appbase/inputmode.h"

// TELEX: a doubled vowel takes the circumflex (dd the stroke), w the breve or horn, and s, f,
// r, x, j the five tones.
class TELEXInputMode final : public CInputMode {
public:
    bool IsModifierKey(std::uint8_t key, std::uint8_t baseLetter) override;
    int Compose(std::uint8_t key, std::uint8_t baseLetter, int index) override;
};
