/*
 * Composes Vietnamese letters by moving an index through a table laid out in groups of six, five
 * toned forms and then the plain one. IsModifierKey screens a key, then Compose applies it, using
 * the remembered tone, shape and last key.
 */
#include "appbase/telexinputmode.h"

#include "appbase/vietchartable.h"

#include <string_view>

namespace {

// Acute, grave, hook above, tilde, dot below.
constexpr std::string_view kToneKeys = "sfrxj";

bool IsOneOf(std::uint8_t key, std::string_view keys)
{
    return key != 0 && keys.find(static_cast<char>(key)) != std::string_view::npos;
}

} // namespace

bool TELEXInputMode::IsModifierKey(std::uint8_t key, std::uint8_t baseLetter)
{
    if (key == baseLetter || key == 'w' || key == 'W' || IsOneOf(key, kToneKeys)) {
        return true;
    }
    Reset();
    return false;
}

int TELEXInputMode::Compose(std::uint8_t key, std::uint8_t baseLetter, int index)
{
    // The same modifier twice in a row cancels.
    if (key == m_lastModifier) {
        Reset();
        return kCancelled;
    }
    if (IsOneOf(key, kToneKeys)) {
        if (IsOneOf(baseLetter, "dD")) {
            Reset();
            return kRefused;
        }
        if (m_tone != -1) {
            // Returns to the plain form before the new tone: from plain 5, s gives 0, then f goes
            // back to 5 and gives 1.
            index = index - m_tone + 6;
        }
        const int tone = static_cast<int>(kToneKeys.find(static_cast<char>(key)));
        m_lastModifier = key;
        m_tone = tone + 1;
        return index - 5 + tone;
    }
    if (key == baseLetter) {
        if (IsOneOf(baseLetter, "uUyYiI")) {
            Reset();
            return kRefused;
        }
        const bool hadBreveOrHorn = m_shape == 'w' || m_shape == 'W';
        m_shape = key;
        m_lastModifier = key;
        if (IsOneOf(baseLetter, "dD")) {
            return kVietDStroke;
        }
        // Circumflex lies 6 on and breve or horn 12, tone kept: plain a at 5 moves to 17 with w,
        // then to 11 with a.
        return (hadBreveOrHorn ? index - 12 : index) + 6;
    }
    if (key == 'w' || key == 'W') {
        if (IsOneOf(baseLetter, "eEyYdDiI")) {
            Reset();
            return kRefused;
        }
        if (m_shape == baseLetter) {
            index -= 6;
        }
        m_shape = key;
        m_lastModifier = key;
        return index + (IsOneOf(baseLetter, "aAoO") ? 12 : 6);
    }
    Reset();
    return kRefused;
}
