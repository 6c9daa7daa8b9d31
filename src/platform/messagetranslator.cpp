#include "platform/messagetranslator.h"

#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/keymap.h"

#include <cstddef>
#include <string_view>
#include <utility>

namespace plat {
namespace {

// Key messages name the modifiers without their side, as the engine's tables expect.
int MessageKeyOf(int virtualKey)
{
    switch (virtualKey) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return virtualKey;
    }
}

// The characters the window system itself makes for these keys.
char ControlCharacterOf(int virtualKey)
{
    switch (virtualKey) {
    case VK_BACK:
        return '\b';
    case VK_TAB:
        return '\t';
    case VK_RETURN:
        return '\r';
    case VK_ESCAPE:
        return '\x1B';
    default:
        return 0;
    }
}

// The character a keypad key types, for keys whose layout character is not plain ASCII.
char KeypadCharacterOf(int virtualKey)
{
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD0 + 9) {
        return static_cast<char>('0' + virtualKey - VK_NUMPAD0);
    }
    switch (virtualKey) {
    case VK_MULTIPLY:
        return '*';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_DECIMAL:
        return '.';
    case VK_DIVIDE:
        return '/';
    default:
        return 0;
    }
}

// The byte length of the first `count` characters of UTF-8 text.
std::size_t Utf8PrefixBytes(std::string_view utf8, int count)
{
    std::size_t at = 0;
    for (int seen = 0; at < utf8.size(); ++at) {
        const bool startsCharacter = (static_cast<unsigned char>(utf8[at]) & 0xC0) != 0x80;
        if (startsCharacter && seen++ == count) {
            break;
        }
    }
    return at;
}

WindowMessage Message(std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam)
{
    WindowMessage message;
    message.id = id;
    message.wParam = wParam;
    message.lParam = lParam;
    return message;
}

std::intptr_t KeyData(std::uint32_t bits)
{
    return static_cast<std::intptr_t>(bits);
}

// The key data of a key at `position`: a repeat count of 1, its scan code and extended flag, and
// `flags`.
std::intptr_t KeyDataAt(const KeyPosition& position, std::uint32_t flags)
{
    return KeyData(kKeyRepeatOne | std::uint32_t { position.scanCode } << kKeyScanCodeShift
        | (position.extended ? kKeyExtended : 0) | flags);
}

} // namespace

void MessageTranslator::Translate(const InputEvent& event, std::deque<WindowMessage>& out)
{
    const bool followsClose = m_lastWasClose;
    m_lastWasClose = false;
    switch (event.kind) {
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyTaken:
        TranslateKey(event, true, out);
        break;
    case InputEvent::Kind::KeyUp:
        TranslateKey(event, false, out);
        break;
    case InputEvent::Kind::Text:
        TranslateText(event, out);
        break;
    case InputEvent::Kind::Composition:
        TranslateComposition(event, out);
        break;
    case InputEvent::Kind::Candidates:
        TranslateCandidates(event, out);
        break;
    case InputEvent::Kind::Reading:
        // Like the composition, a reading shows only while the input method is on; clearing
        // it is always let through.
        if (m_compositionEnabled || event.text.empty()) {
            WindowMessage message = Message(WM_IME_COMPOSITION, 0, GCS_COMPREADSTR);
            message.text = FromUtf8(event.text, m_inputCodePage);
            out.push_back(std::move(message));
        }
        break;
    case InputEvent::Kind::MouseMove:
        out.push_back(Message(WM_MOUSEMOVE, MouseKeyFlags(), MakeLParam(event.x, event.y)));
        break;
    case InputEvent::Kind::ButtonDown:
        TranslateButton(event, true, out);
        break;
    case InputEvent::Kind::ButtonUp:
        TranslateButton(event, false, out);
        break;
    case InputEvent::Kind::Wheel: {
        const auto delta = static_cast<std::uintptr_t>(static_cast<std::uint16_t>(event.wheelDelta));
        out.push_back(Message(WM_MOUSEWHEEL, delta << 16 | MouseKeyFlags(), MakeLParam(event.x, event.y)));
        break;
    }
    case InputEvent::Kind::FocusGained:
        out.push_back(Message(WM_NCACTIVATE, 1, 0));
        out.push_back(Message(WM_ACTIVATE, WA_ACTIVE, 0));
        break;
    case InputEvent::Kind::FocusLost:
        // Keys released while another window has the focus never reach us.
        m_held.fill(false);
        m_altGraph = false;
        if (m_composing) {
            EndComposition(out);
        }
        out.push_back(Message(WM_NCACTIVATE, 0, 0));
        out.push_back(Message(WM_ACTIVATE, WA_INACTIVE, 0));
        break;
    case InputEvent::Kind::Moved:
        out.push_back(Message(WM_MOVE, 0, MakeLParam(event.x, event.y)));
        break;
    case InputEvent::Kind::Exposed:
        out.push_back(Message(WM_PAINT, 0, 0));
        break;
    case InputEvent::Kind::PointerEntered:
        out.push_back(Message(WM_SETCURSOR, 0, MakeLParam(HTCLIENT, WM_MOUSEMOVE)));
        break;
    case InputEvent::Kind::PointerLeft:
        out.push_back(Message(WM_SETCURSOR, 0, MakeLParam(HTNOWHERE, WM_MOUSEMOVE)));
        break;
    case InputEvent::Kind::CloseRequested:
        out.push_back(Message(WM_CLOSE, 0, 0));
        m_lastWasClose = true;
        break;
    case InputEvent::Kind::Quit:
        // Closing the last window also asks the process to quit: one request, one message.
        if (!followsClose) {
            out.push_back(Message(WM_CLOSE, 0, 0));
        }
        break;
    case InputEvent::Kind::FrameEnd:
        break;
    }
}

bool MessageTranslator::IsKeyHeld(int virtualKey) const
{
    switch (virtualKey) {
    case VK_SHIFT:
        return m_held[VK_SHIFT] || m_held[VK_LSHIFT] || m_held[VK_RSHIFT];
    case VK_CONTROL:
        return m_held[VK_CONTROL] || m_held[VK_LCONTROL] || m_held[VK_RCONTROL];
    case VK_MENU:
        return m_held[VK_MENU] || m_held[VK_LMENU] || m_held[VK_RMENU];
    default:
        return virtualKey > 0 && virtualKey < kVirtualKeyCount && m_held[virtualKey];
    }
}

void MessageTranslator::SetCompositionEnabled(bool enabled, std::deque<WindowMessage>& out)
{
    if (!enabled && m_composing) {
        EndComposition(out);
    }
    m_compositionEnabled = enabled;
}

void MessageTranslator::TranslateKey(const InputEvent& event, bool down, std::deque<WindowMessage>& out)
{
    const int key = event.virtualKey;
    if (key <= 0 || key >= kVirtualKeyCount) {
        return;
    }
    // A press the window system did not mark is a repeat only while it follows the key's last
    // press as an auto-repeat does. Later, the key's release never reached us (lost across a
    // mode change or a window the system did not report), and the player pressed it anew: as
    // a repeat, it would be ignored by every window that acts on a first press only.
    const std::uint32_t now = Ms32();
    const bool wasDown = event.repeat || (m_held[key] && now - m_lastPressMs[key] < kLongestRepeatDelayMs);
    if (down && event.altGraph && !m_altGraph) {
        PressAltGraphControl(true, out);
    } else if (!down && key == VK_RMENU && m_altGraph) {
        PressAltGraphControl(false, out);
    }
    SetHeld(key, down);
    if (down) {
        m_lastPressMs[key] = now;
    }
    const int messageKey = MessageKeyOf(key);
    // Whether a key is a system key follows the keys held once it went down or up: Alt let go
    // after a combination is a plain key-up, so the key-up of Alt ends what a key-up ends. Alt
    // pressed and let go alone, the tap that would open the window's menu, stays a system key.
    if (down && !wasDown) {
        m_altAlone = messageKey == VK_MENU;
    }
    const bool altTap = !down && messageKey == VK_MENU && m_altAlone;
    const bool alt = IsKeyHeld(VK_MENU);
    const bool system = ((alt || altTap) && !IsKeyHeld(VK_CONTROL)) || messageKey == VK_F10;

    const KeyPosition position = event.position.scanCode != 0 ? event.position : CommonKeyPosition(key);
    std::uint32_t flags = 0;
    if (system && alt) {
        flags |= kKeyAltDown;
    }
    if (wasDown || !down) {
        flags |= kKeyWasDown;
    }
    if (!down) {
        flags |= kKeyReleased;
    }
    const std::intptr_t keyData = KeyDataAt(position, flags);
    const std::uint32_t id = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    // A key the input method took is named VK_PROCESSKEY, with the real key beside it (and its
    // scan code in the key data, as every key has), and types nothing itself: what it typed
    // comes from the input method.
    const bool taken = event.kind == InputEvent::Kind::KeyTaken;
    WindowMessage message = Message(id, static_cast<std::uintptr_t>(taken ? VK_PROCESSKEY : messageKey), keyData);
    if (taken) {
        message.imeVirtualKey = messageKey;
    }
    out.push_back(std::move(message));

    if (taken || !down || system || IsKeyHeld(VK_CONTROL) || IsKeyHeld(VK_MENU)) {
        return;
    }
    // With an input method the typed text arrives on its own; without one each key types
    // its plain character.
    char typed = ControlCharacterOf(messageKey);
    if (!typed && (!m_compositionEnabled || event.withoutText)) {
        typed = event.character >= 0x20 && event.character < 0x7F
            ? ShiftedCharacter(event.character, IsKeyHeld(VK_SHIFT), event.capsLock)
            : KeypadCharacterOf(messageKey);
    }
    if (typed) {
        out.push_back(Message(WM_CHAR, static_cast<unsigned char>(typed), keyData));
    }
}

void MessageTranslator::PressAltGraphControl(bool down, std::deque<WindowMessage>& out)
{
    m_altGraph = down;
    SetHeld(VK_LCONTROL, down);
    out.push_back(Message(down ? WM_KEYDOWN : WM_KEYUP, VK_CONTROL,
        KeyDataAt(CommonKeyPosition(VK_LCONTROL), down ? 0 : kKeyWasDown | kKeyReleased)));
}

void MessageTranslator::TranslateButton(const InputEvent& event, bool down, std::deque<WindowMessage>& out)
{
    int key = VK_LBUTTON;
    std::uint32_t id = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    if (event.button == InputEvent::Button::Right) {
        key = VK_RBUTTON;
        id = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    } else if (event.button == InputEvent::Button::Middle) {
        key = VK_MBUTTON;
        id = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    }
    SetHeld(key, down);
    out.push_back(Message(id, MouseKeyFlags(), MakeLParam(event.x, event.y)));
}

void MessageTranslator::TranslateText(const InputEvent& event, std::deque<WindowMessage>& out)
{
    // Alt combinations are system keys; the text the window system may still report for
    // them is not typed text.
    if (!m_compositionEnabled || (IsKeyHeld(VK_MENU) && !IsKeyHeld(VK_CONTROL))) {
        return;
    }
    if (m_composing) {
        EndComposition(out);
    }
    PushChars(FromUtf8(event.text, m_inputCodePage), out);
}

void MessageTranslator::TranslateComposition(const InputEvent& event, std::deque<WindowMessage>& out)
{
    if (!m_compositionEnabled) {
        return;
    }
    if (event.text.empty()) {
        if (m_composing) {
            EndComposition(out);
        }
        return;
    }
    if (!m_composing) {
        out.push_back(Message(WM_IME_STARTCOMPOSITION, 0, 0));
        m_composing = true;
    }
    const int cursorChars = event.cursor < 0 ? 0 : event.cursor;
    const std::string_view head(event.text.data(), Utf8PrefixBytes(event.text, cursorChars));
    WindowMessage message = Message(WM_IME_COMPOSITION, 0, GCS_COMPSTR | GCS_CURSORPOS);
    message.text = FromUtf8(event.text, m_inputCodePage);
    message.cursor = static_cast<int>(FromUtf8(head, m_inputCodePage).size());
    out.push_back(std::move(message));
}

void MessageTranslator::TranslateCandidates(const InputEvent& event, std::deque<WindowMessage>& out)
{
    if (event.candidates.empty()) {
        out.push_back(Message(WM_IME_NOTIFY, IMN_CLOSECANDIDATE, 0));
        return;
    }
    if (!m_compositionEnabled) {
        return;
    }
    WindowMessage message = Message(WM_IME_NOTIFY, IMN_CHANGECANDIDATE, 0);
    message.cursor = event.cursor;
    message.candidates = event.candidates;
    message.candidatePageSize = event.candidatePageSize;
    out.push_back(std::move(message));
}

void MessageTranslator::EndComposition(std::deque<WindowMessage>& out)
{
    out.push_back(Message(WM_IME_ENDCOMPOSITION, 0, 0));
    m_composing = false;
}

void MessageTranslator::SetHeld(int virtualKey, bool held)
{
    m_held[virtualKey] = held;
}

std::uintptr_t MessageTranslator::MouseKeyFlags() const
{
    std::uintptr_t flags = 0;
    if (m_held[VK_LBUTTON]) {
        flags |= MK_LBUTTON;
    }
    if (m_held[VK_RBUTTON]) {
        flags |= MK_RBUTTON;
    }
    if (m_held[VK_MBUTTON]) {
        flags |= MK_MBUTTON;
    }
    if (IsKeyHeld(VK_SHIFT)) {
        flags |= MK_SHIFT;
    }
    if (IsKeyHeld(VK_CONTROL)) {
        flags |= MK_CONTROL;
    }
    return flags;
}

void MessageTranslator::PushChars(std::string_view bytes, std::deque<WindowMessage>& out) const
{
    for (const char byte : bytes) {
        out.push_back(Message(WM_CHAR, static_cast<unsigned char>(byte), KeyData(kKeyRepeatOne)));
    }
}

} // namespace plat
