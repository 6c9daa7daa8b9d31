/*
 * A state machine fed key by key: Accept decides whether a key belongs and sets the state, then
 * ProcessKey applies it and yields the letter to show. The input mode turns modifier keys into
 * table indexes, and the history of shown letters lets a cancelled change be taken back.
 */
#include "appbase/vietcomposer.h"

#include "appbase/telexinputmode.h"
#include "appbase/vietchartable.h"
#include "appbase/vniinputmode.h"

CVietComposer::CVietComposer() = default;

CVietComposer::~CVietComposer() = default;

bool CVietComposer::SetMode(int kind)
{
    // Keeping the same mode object also keeps its tone and shape.
    if (kind == m_kind && m_mode) {
        return true;
    }
    m_mode.reset();
    m_kind = kind;
    if (kind == kTelex) {
        m_mode = std::make_unique<TELEXInputMode>();
    } else if (kind == kVni) {
        m_mode = std::make_unique<VNIInputMode>();
    }
    return m_mode != nullptr;
}

bool CVietComposer::Accept(std::uint8_t key)
{
    if (!m_mode) {
        return false;
    }
    if (m_state == kComposing) {
        if (m_mode->IsModifierKey(key, m_baseLetter)) {
            return true;
        }
        // The key that ends one letter may start the next, so control falls through to the test
        // below.
        m_historyCount = 0;
        m_state = kIdle;
    }
    if (VietBaseIndex(key) < 0) {
        return false;
    }
    m_state = kExpectLetter;
    return true;
}

int CVietComposer::ProcessKey(std::uint8_t key, std::uint16_t& character, bool& first)
{
    if (m_state == kExpectLetter) {
        m_baseLetter = key;
        m_state = kComposing;
        m_index = VietBaseIndex(key);
        character = CharacterAt(m_index);
    } else if (m_state == kComposing && m_mode) {
        const int next = m_mode->Compose(key, m_baseLetter, m_index);
        // The cancelling key is not recorded yet, so 2 back is the letter before the last change:
        // after a, then a-acute, it is a.
        if (next == CInputMode::kCancelled) {
            return EndWith(2, character);
        }
        // A refused key, or an index the table does not have, ends the letter as it was.
        if (next < 0 || next >= kVietCharacterCount) {
            return EndWith(1, character);
        }
        m_index = next;
        character = CharacterAt(m_index);
        first = false;
    } else {
        // When idle, the key changes nothing and `character` is left unset.
        return m_state;
    }
    Record(key, character);
    return m_state;
}

void CVietComposer::ResetState(bool resetMode)
{
    if (resetMode && m_mode) {
        m_mode->Reset();
    }
    m_historyCount = 0;
    m_state = kIdle;
    m_baseLetter = 0;
}

int CVietComposer::EndWith(std::size_t back, std::uint16_t& character)
{
    // Must be read before the history is emptied. With too few steps recorded, the current letter
    // stands in.
    character = back <= m_historyCount ? m_history[m_historyCount - back].character : CharacterAt(m_index);
    m_historyCount = 0;
    m_state = kIdle;
    return m_state;
}

std::uint16_t CVietComposer::CharacterAt(int index) const
{
    // Capitals lie below 0x61, so the case follows the base key, not the modifier.
    return VietCharacter(index, m_baseLetter < 0x61);
}

void CVietComposer::Record(std::uint8_t key, std::uint16_t character)
{
    // With all 10 slots used, the 11th key goes to slot 3, and looking 2 back from there finds
    // slot 2.
    if (m_historyCount == kHistorySize) {
        // Only the last two steps are ever looked back at; keep them and the first.
        m_history[1] = m_history[8];
        m_history[2] = m_history[9];
        m_historyCount = 3;
    }
    m_history[m_historyCount++] = SHistory { key, character };
}
