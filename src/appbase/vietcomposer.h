#pragma once

#include "appbase/inputmode.h"

#include <array>
#include <cstdint>
#include <memory>

// Composes one Vietnamese letter at a time from plain keys under one input mode: a vowel or d
// starts a letter, modifier keys change it, and any other key ends it. Owned by the input
// manager; main thread only.
class CVietComposer {
public:
    enum State : int {
        kIdle = 1001,
        kExpectLetter = 1002,
        kComposing = 1003,
    };
    enum Kind : int {
        kVni = 0,
        kTelex = 1,
    };

    CVietComposer();
    ~CVietComposer();

    // Chooses the mode; another kind than VNI or TELEX leaves none. True when a mode exists.
    bool SetMode(int kind);
    // Whether the composer takes the key: a modifier of the letter being composed, or a key
    // that starts a letter. A key that is neither ends the composition.
    bool Accept(std::uint8_t key);
    // Applies an accepted key. `character` receives the letter to show: the new letter while
    // composing (`first` stays set for the first key of a letter and is cleared when the key
    // changed a letter already shown), or, when the composition ends, the letter to leave
    // in place of the last one shown. Returns the new state.
    int ProcessKey(std::uint8_t key, std::uint16_t& character, bool& first);
    // Ends the composition; `resetMode` also forgets the mode's tone and shape.
    void ResetState(bool resetMode);

    int GetState() const { return m_state; }

private:
    struct SHistory {
        std::uint8_t key = 0;
        std::uint16_t character = 0;
    };
    static constexpr std::size_t kHistorySize = 10;

    // Ends the composition leaving the letter produced `back` keys ago (1 = the last one).
    int EndWith(std::size_t back, std::uint16_t& character);
    std::uint16_t CharacterAt(int index) const;
    void Record(std::uint8_t key, std::uint16_t character);

    std::unique_ptr<CInputMode> m_mode;
    int m_kind = -1;
    int m_state = kIdle;
    std::uint8_t m_baseLetter = 0;
    int m_index = 0;
    std::array<SHistory, kHistorySize> m_history {};
    std::size_t m_historyCount = 0;
};
