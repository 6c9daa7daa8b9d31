#pragma once

#include <cstdint>

// One Vietnamese keyboard convention: which keys modify the letter being composed, and how a
// key changes the letter's index in the character table (vietchartable.h). Owned by the
// composer.
class CInputMode {
public:
    // Compose results besides a new index: the modifier key was typed twice, so its effect is
    // taken back and the key is typed as itself; or the key does not apply to the letter.
    static constexpr int kCancelled = 1000;
    static constexpr int kRefused = -1;

    virtual ~CInputMode();

    // True when `key` may modify a letter composed from `baseLetter`. Any other key ends the
    // composition, so the mode is reset.
    virtual bool IsModifierKey(std::uint8_t key, std::uint8_t baseLetter) = 0;
    // The index `key` turns `index` into, kCancelled or kRefused (both reset the mode).
    virtual int Compose(std::uint8_t key, std::uint8_t baseLetter, int index) = 0;
    // Forgets the last modifier, the tone and the shape.
    void Reset();

protected:
    static constexpr std::uint8_t kNoKey = 127;

    std::uint8_t m_lastModifier = kNoKey;
    int m_tone = -1; // 1-5 after a tone key
    int m_shape = -1; // TELEX: the last shape key; VNI: the offset 6 or 12 last added
};
