#pragma once

#include "appbase/language.h"

#include <array>
#include <cstdint>
#include <vector>

// The Traditional Chinese language object. Besides the base class's work it shows the
// phonetic reading (Zhuyin) of the syllable being typed: the keys the input method took are
// kept, at most one per class (initial, medial, final, tone), and spelled as Big5 symbols.
class CLanguageTC final : public CLanguage {
public:
    explicit CLanguageTC(const SLanguageConfig& config);

    // Four two-byte slots in class order; an empty slot is two zero bytes.
    const std::string& GetReadingText() override;
    // The number of reading keys; a single key that is no reading key counts as none.
    int GetReadingLength() const override;
    // Backspace (8) takes the last key back; any other key replaces the key of its class.
    void AddReadingKey(int virtualKey) override;
    // The input method's reading replaces the keys: each Zhuyin symbol in it counts as the key
    // that types it on the standard keyboard (other characters are not part of the reading).
    // From then on the input method's reading stands alone, and a composition change no
    // longer trims it.
    void UpdateReading(std::string_view readingBytes) override;
    // Also drops the marker the input method appends to a composition (see the .cpp).
    void UpdateComposition(std::string_view compositionBytes) override;
    void OnEndComposition() override;
    void OnCompositionChanged() override;

    enum : std::uint8_t {
        kInitial = 0,
        kMedial = 1,
        kFinal = 2,
        kTone = 3,
        kNotReading = 4,
    };

private:
    struct SPhoneticKey {
        std::uint8_t keyClass = kNotReading;
        char symbol[2] = {};
    };

    const SPhoneticKey& KeyOf(std::uint8_t virtualKey) const { return m_keys[virtualKey]; }

    std::vector<std::uint8_t> m_readingKeys;
    bool m_readingSpelled = false;
    std::array<SPhoneticKey, 256> m_keys {};
};
