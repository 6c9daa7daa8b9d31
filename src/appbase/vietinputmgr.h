#pragma once

#include "appbase/vietcomposer.h"

#include <cstdint>
#include <functional>
#include <memory>

// Types Vietnamese through the composer: plain keys go in, and the letters come out to a
// target, which inserts each one (a letter with a tone mark is two bytes: the letter, then
// the mark) and takes 8 as a backspace of one byte. Control+Alt switches composing on and
// off. Nothing in the program creates one yet: Vietnamese is typed through the desktop's
// input method. Main thread only.
class CVietInputMgr {
public:
    using SendFn = std::function<void(std::uint16_t character)>;

    CVietInputMgr();
    ~CVietInputMgr();

    // Sets the target; `newComposer` replaces the composer by a fresh one; then the mode.
    void Init(SendFn target, bool newComposer, int kind);
    // False without a composer.
    bool SetMode(int kind);
    // A typed character. True when the composer took it; otherwise it went to the target as
    // it is.
    bool OnChar(std::uint8_t key);
    void OnKeyDown(int virtualKey);
    void OnKeyUp(int virtualKey);
    void Reset();

    bool IsEnabled() const { return m_enabled; }

private:
    void OnKey(std::uint8_t key);
    void Send(std::uint16_t character);
    // Takes back the last character sent and sends another in its place.
    void Replace(std::uint16_t character);

    SendFn m_target;
    std::unique_ptr<CVietComposer> m_composer;
    bool m_enabled = true;
    bool m_controlDown = false;
    bool m_altDown = false;
    std::uint16_t m_lastSent = 0;
};
