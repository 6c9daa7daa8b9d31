/*
 * Feeds typed characters through a composer and turns its answers into characters and backspaces
 * for the target. OnChar passes a key on unchanged when composing is off, there is no composer or
 * the key is not accepted; other keys go to OnKey. Send records the last character sent, which
 * tells Replace how much to erase.
 */
#include "appbase/vietinputmgr.h"

namespace {

constexpr int kControlKey = 17;
constexpr int kAltKey = 18;
constexpr std::uint16_t kBackspace = 8;

} // namespace

CVietInputMgr::CVietInputMgr() = default;

CVietInputMgr::~CVietInputMgr() = default;

void CVietInputMgr::Init(SendFn target, bool newComposer, int kind)
{
    m_target = std::move(target);
    if (newComposer) {
        m_composer = std::make_unique<CVietComposer>();
    }
    SetMode(kind);
}

bool CVietInputMgr::SetMode(int kind)
{
    return m_composer && m_composer->SetMode(kind);
}

bool CVietInputMgr::OnChar(std::uint8_t key)
{
    if (m_enabled && m_composer && m_composer->Accept(key)) {
        OnKey(key);
        return true;
    }
    Send(key);
    return false;
}

void CVietInputMgr::OnKey(std::uint8_t key)
{
    std::uint16_t character = 0;
    bool first = true;
    const int state = m_composer->ProcessKey(key, character, first);
    // The composed letter is replaced first and the key follows it, so the key becomes the last
    // character sent.
    if (state == CVietComposer::kIdle) {
        Replace(character);
        Send(key);
    } else if (state == CVietComposer::kComposing) {
        if (first) {
            Send(character);
        } else {
            Replace(character);
        }
    }
}

void CVietInputMgr::OnKeyDown(int virtualKey)
{
    if (virtualKey == kControlKey) {
        m_controlDown = true;
    } else if (virtualKey == kAltKey) {
        m_altDown = true;
    }
}

void CVietInputMgr::OnKeyUp(int virtualKey)
{
    // Tested before the flags are cleared: letting go of Control or Alt toggles once, and the
    // release of the other finds one flag clear.
    if (m_controlDown && m_altDown) {
        m_enabled = !m_enabled;
    }
    if (virtualKey == kControlKey) {
        m_controlDown = false;
    } else if (virtualKey == kAltKey) {
        m_altDown = false;
    }
}

void CVietInputMgr::Reset()
{
    if (m_composer) {
        m_composer->ResetState(true);
    }
}

void CVietInputMgr::Send(std::uint16_t character)
{
    if (m_target) {
        m_target(character);
    }
    m_lastSent = character;
}

void CVietInputMgr::Replace(std::uint16_t character)
{
    // A value above 0xFF went in as two bytes: 0x41 needs one backspace, 0x141 two.
    const int backspaces = m_lastSent > 0xFF ? 2 : 1;
    for (int i = 0; i < backspaces; ++i) {
        if (m_target) {
            m_target(kBackspace);
        }
    }
    Send(character);
}
