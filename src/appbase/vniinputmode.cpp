/*
 * Turns digits typed after a letter into moves of a letter-form index. Compose adds a shape or
 * tone offset to the index it is given and remembers the last digit, shape and tone, so that a
 * later digit can replace an earlier one instead of adding to it.
 */
#include "appbase/vniinputmode.h"

#include "appbase/vietchartable.h"

namespace {

bool IsLetter(std::uint8_t key, char small)
{
    return key == static_cast<std::uint8_t>(small) || key == static_cast<std::uint8_t>(small - 'a' + 'A');
}

} // namespace

bool VNIInputMode::IsModifierKey(std::uint8_t key, std::uint8_t)
{
    if (key >= '1' && key <= '9') {
        return true;
    }
    Reset();
    return false;
}

int VNIInputMode::Reshape(std::uint8_t key, int index, int shape)
{
    m_lastModifier = key;
    // Here -1 means no shape yet. Index 26 with shape 6 becomes 26 - 6 + 12 = 32 for shape 12.
    if (m_shape != -1) {
        index -= m_shape;
    }
    m_shape = shape;
    return index + shape;
}

int VNIInputMode::Compose(std::uint8_t key, std::uint8_t baseLetter, int index)
{
    if (key == m_lastModifier) {
        Reset();
        return kCancelled;
    }
    if (key < '1' || key > '9') {
        return index;
    }
    const bool isA = IsLetter(baseLetter, 'a');
    const bool isO = IsLetter(baseLetter, 'o');
    const bool isD = IsLetter(baseLetter, 'd');
    switch (key) {
    case '6':
        if (isA || isO || IsLetter(baseLetter, 'e')) {
            return Reshape(key, index, 6);
        }
        break;
    case '7':
        if (isO) {
            return Reshape(key, index, 12);
        }
        if (IsLetter(baseLetter, 'u')) {
            m_lastModifier = key;
            m_shape = 6;
            return index + 6;
        }
        break;
    case '8':
        if (isA) {
            return Reshape(key, index, 12);
        }
        break;
    case '9':
        if (isD) {
            m_lastModifier = key;
            return kVietDStroke;
        }
        return index;
    default:
        if (isD) {
            break;
        }
        m_lastModifier = key;
        // Tones 1 to 5 lie 5 to 1 places below the toneless form. Changing tone 1 to 3 at index 15
        // first restores 15 - 1 + 6 = 20, then gives 20 + 3 - 6 = 17.
        if (m_tone != -1) {
            index = index - m_tone + 6;
        }
        m_tone = key - '0';
        return index + m_tone - 6;
    }
    Reset();
    return kRefused;
}
