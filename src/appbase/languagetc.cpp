/*
 * Keeps the Zhuyin keys of the syllable being typed and spells them as Big5 symbols. Keys come in
 * one by one through AddReadingKey, or all at once when UpdateReading translates the input
 * method's own reading back into keys. Both paths meet in m_readingKeys, which holds at most one
 * key per class in the order typed, while the spelled text is in class order. Composition changes
 * and the end of a composition trim or empty that list.
 */
#include "appbase/languagetc.h"

#include <algorithm>
#include <string_view>

namespace {

// One table row; lead and trail are the two bytes of the symbol. The constructor reads the table
// from key to symbol, UpdateReading from symbol to key.
struct SZhuyinKey {
    std::uint8_t virtualKey;
    std::uint8_t lead;
    std::uint8_t trail;
    std::uint8_t keyClass;
};

// The standard Zhuyin keyboard: virtual key, symbol in code page 950, class.
constexpr SZhuyinKey kZhuyinKeys[] = {
    { '1', 0xA3, 0x74, 0 },
    { 'Q', 0xA3, 0x75, 0 },
    { 'A', 0xA3, 0x76, 0 },
    { 'Z', 0xA3, 0x77, 0 },
    { '2', 0xA3, 0x78, 0 },
    { 'W', 0xA3, 0x79, 0 },
    { 'S', 0xA3, 0x7A, 0 },
    { 'X', 0xA3, 0x7B, 0 },
    { 'E', 0xA3, 0x7C, 0 },
    { 'D', 0xA3, 0x7D, 0 },
    { 'C', 0xA3, 0x7E, 0 },
    { 'R', 0xA3, 0xA1, 0 },
    { 'F', 0xA3, 0xA2, 0 },
    { 'V', 0xA3, 0xA3, 0 },
    { '5', 0xA3, 0xA4, 0 },
    { 'T', 0xA3, 0xA5, 0 },
    { 'G', 0xA3, 0xA6, 0 },
    { 'B', 0xA3, 0xA7, 0 },
    { 'Y', 0xA3, 0xA8, 0 },
    { 'H', 0xA3, 0xA9, 0 },
    { 'N', 0xA3, 0xAA, 0 },
    { 'U', 0xA3, 0xB8, 1 },
    { 'J', 0xA3, 0xB9, 1 },
    { 'M', 0xA3, 0xBA, 1 },
    { '8', 0xA3, 0xAB, 2 },
    { 'I', 0xA3, 0xAC, 2 },
    { 'K', 0xA3, 0xAD, 2 },
    { 0xBC, 0xA3, 0xAE, 2 },
    { '9', 0xA3, 0xAF, 2 },
    { 'O', 0xA3, 0xB0, 2 },
    { 'L', 0xA3, 0xB1, 2 },
    { 0xBE, 0xA3, 0xB2, 2 },
    { '0', 0xA3, 0xB3, 2 },
    { 'P', 0xA3, 0xB4, 2 },
    { 0xBA, 0xA3, 0xB5, 2 },
    { 0xBF, 0xA3, 0xB6, 2 },
    { 0xBD, 0xA3, 0xB7, 2 },
    { '7', 0xA3, 0xBB, 3 },
    { '6', 0xA3, 0xBC, 3 },
    { '3', 0xA3, 0xBE, 3 },
    { '4', 0xA3, 0xBF, 3 },
};

// Some Zhuyin input methods end a composition that still waits for its tone with an
// ideographic space (Big5 A1 40); it is not part of the text being typed.
constexpr std::string_view kCompositionMarker = "\xA1\x40";

// One slot for each class from kInitial to kTone. kNotReading equals this count, so a class below
// it is a valid slot number.
constexpr std::size_t kReadingSlots = 4;

} // namespace

CLanguageTC::CLanguageTC(const SLanguageConfig& config)
    : CLanguage(config)
{
    // Keys missing from the table keep the defaults, class kNotReading and a zero symbol.
    for (const SZhuyinKey& key : kZhuyinKeys) {
        SPhoneticKey& entry = m_keys[key.virtualKey];
        entry.keyClass = key.keyClass;
        entry.symbol[0] = static_cast<char>(key.lead);
        entry.symbol[1] = static_cast<char>(key.trail);
    }
}

// With 'J' (class 1) and '3' (class 3) held, the eight bytes are 00 00 A3 B9 00 00 A3 BE. The text
// is rebuilt in a member on each call, so the returned reference shows the latest call's result.
const std::string& CLanguageTC::GetReadingText()
{
    m_readingText.assign(kReadingSlots * 2, '\0');
    for (const std::uint8_t key : m_readingKeys) {
        const SPhoneticKey& entry = KeyOf(key);
        // A key of class kNotReading would write at byte 8, past the last slot.
        if (entry.keyClass < kNotReading) {
            m_readingText[entry.keyClass * 2u] = entry.symbol[0];
            m_readingText[entry.keyClass * 2u + 1] = entry.symbol[1];
        }
    }
    // This is the byte length, 8 on every call, unlike GetReadingLength, which counts keys.
    m_readingLength = static_cast<int>(m_readingText.size());
    return m_readingText;
}

int CLanguageTC::GetReadingLength() const
{
    if (m_readingKeys.size() == 1 && KeyOf(m_readingKeys.front()).keyClass == kNotReading) {
        return 0;
    }
    return static_cast<int>(m_readingKeys.size());
}

void CLanguageTC::AddReadingKey(int virtualKey)
{
    if (virtualKey == 8) {
        if (!m_readingKeys.empty()) {
            m_readingKeys.pop_back();
        }
        return;
    }
    // m_keys has 256 entries and KeyOf does not check its index.
    if (virtualKey < 0 || virtualKey > 0xFF) {
        return;
    }
    const auto key = static_cast<std::uint8_t>(virtualKey);
    const std::uint8_t keyClass = KeyOf(key).keyClass;
    // Keys that are no reading keys share the class kNotReading and replace each other too, so the
    // list never holds more than five. The new key goes to the back even when it replaces one:
    // 'A', 'U', 'Q' leaves 'U', 'Q', and Backspace then removes 'Q'.
    const auto sameClass = std::find_if(m_readingKeys.begin(), m_readingKeys.end(),
        [&](std::uint8_t held) { return KeyOf(held).keyClass == keyClass; });
    if (sameClass != m_readingKeys.end()) {
        m_readingKeys.erase(sameClass);
    }
    m_readingKeys.push_back(key);
}

void CLanguageTC::UpdateReading(std::string_view readingBytes)
{
    // Nothing in this class sets the flag back, not even the end of a composition.
    m_readingSpelled = true;
    m_readingKeys.clear();
    for (std::size_t at = 0; at < readingBytes.size();) {
        // Steps over whole characters, so the second byte of one is not mistaken for the first
        // byte of another.
        const std::size_t next = CharNext(readingBytes, at);
        const auto symbol = std::find_if(std::begin(kZhuyinKeys), std::end(kZhuyinKeys), [&](const SZhuyinKey& key) {
            // The length test comes first, so the second byte is read only when the character has
            // one.
            return next - at == 2 && static_cast<std::uint8_t>(readingBytes[at]) == key.lead
                && static_cast<std::uint8_t>(readingBytes[at + 1]) == key.trail;
        });
        if (symbol != std::end(kZhuyinKeys)) {
            // Going through AddReadingKey keeps the rule of one key per class: a later symbol
            // replaces an earlier one of its class.
            AddReadingKey(symbol->virtualKey);
        }
        at = next;
    }
}

void CLanguageTC::UpdateComposition(std::string_view compositionBytes)
{
    // At least one byte of text must stand before the marker, so a composition that is the marker
    // alone is passed on unchanged.
    if (compositionBytes.size() >= 3 && compositionBytes.ends_with(kCompositionMarker)) {
        compositionBytes.remove_suffix(kCompositionMarker.size());
    }
    CLanguage::UpdateComposition(compositionBytes);
}

void CLanguageTC::OnEndComposition()
{
    m_readingKeys.clear();
}

// Cuts keys typed one by one down to the last: with 'J', '3', 'A' held, only 'A' stays. If the
// last one is no reading key, the list ends up empty.
void CLanguageTC::OnCompositionChanged()
{
    // The test for an empty list also guards the call to back() below.
    if (m_readingKeys.empty() || m_readingSpelled) {
        return;
    }
    const std::uint8_t last = m_readingKeys.back();
    m_readingKeys.clear();
    if (KeyOf(last).keyClass < kNotReading) {
        m_readingKeys.push_back(last);
    }
}
