/*
 * Passes window keys to an input context and merges its replies with them into one ordered event
 * stream for the sink. SubmitKey sends a key-down and stores it in m_waiting; the replies arrive
 * while Step pumps the context. Until an answer, the time-out or a lost connection ends the wait,
 * Emit queues the input method's events in m_heldBack.
 */
#include "platform/imesource.h"

#include "platform/clock.h"

namespace plat {

ImeSource::ImeSource(std::unique_ptr<ImeContext> context, Sink sink)
    : m_context(std::move(context))
    , m_sink(std::move(sink))
{
    m_context->SetEvents(this);
}

ImeSource::~ImeSource()
{
    // The context is a member and outlives this body, so it must stop reporting to an object being
    // torn down.
    m_context->SetEvents(nullptr);
}

void ImeSource::SubmitKey(const InputEvent& key, std::string typedUtf8, const ImeKey& imeKey)
{
    if (!TakesKeys()) {
        Deliver(key, typedUtf8);
        return;
    }
    // The window reads no key while one waits; should one come anyway, the first goes first.
    ReleaseWaiting();
    const std::uint64_t serial = m_nextSerial++;
    if (key.kind == InputEvent::Kind::KeyUp) {
        m_context->ProcessKey(serial, ImeKey { imeKey.keysym, imeKey.keycode, imeKey.state | ImeKey::kRelease });
        Deliver(key, typedUtf8);
        return;
    }
    m_context->ProcessKey(serial, imeKey);
    m_waiting = WaitingKey { serial, key, std::move(typedUtf8), Ms32() };
}

void ImeSource::Step()
{
    m_context->Pump();
    // Unsigned subtraction survives the clock's wrap: sent at 4294967200 and read at 404, it gives
    // 500, and the key is released.
    if (m_waiting && Ms32() - m_waiting->sentMs >= kKeyAnswerWaitMs) {
        ReleaseWaiting();
    }
}

void ImeSource::SetFocus(bool focused)
{
    m_focused = focused;
    // The focus is recorded even while off or disconnected, because SetEnabled and OnRestored read
    // it to decide on FocusIn.
    if (!m_connected || !m_enabled) {
        return;
    }
    if (focused) {
        m_context->FocusIn();
    } else {
        m_context->FocusOut();
        CloseShown();
    }
}

void ImeSource::SetEnabled(bool enabled)
{
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    if (!m_connected) {
        return;
    }
    if (enabled) {
        if (m_focused) {
            m_context->FocusIn();
        }
        return;
    }
    // A key still waiting was typed before the switch.
    ReleaseWaiting();
    m_context->Reset();
    m_context->FocusOut();
    CloseShown();
}

void ImeSource::SetCursorRect(int x, int y, int width, int height)
{
    if (m_connected) {
        m_context->SetCursorRect(x, y, width, height);
    }
}

void ImeSource::OnKeyAnswer(std::uint64_t serial, bool handled)
{
    // If key 7 timed out and key 8 now waits, a late answer for 7 must not settle 8.
    if (!m_waiting || m_waiting->serial != serial) {
        return; // a key-up's answer, or a key already let go
    }
    if (!handled) {
        ReleaseWaiting();
        return;
    }
    // The typed text is dropped with the wait, since the input method took the key.
    InputEvent taken = m_waiting->key;
    taken.kind = InputEvent::Kind::KeyTaken;
    m_waiting.reset();
    m_sink(taken);
    FlushHeldBack();
}

void ImeSource::OnCommit(std::string utf8)
{
    if (!utf8.empty()) {
        Emit(InputEvent::Typed(std::move(utf8)));
    }
}

void ImeSource::OnPreedit(std::string utf8, int cursorChars)
{
    Emit(InputEvent::Composing(std::move(utf8), cursorChars));
}

void ImeSource::OnCandidates(std::vector<std::string> utf8, int selected, int pageSize)
{
    Emit(InputEvent::CandidateList(std::move(utf8), selected, pageSize));
}

void ImeSource::OnAuxiliary(std::string utf8)
{
    Emit(InputEvent::ReadingText(std::move(utf8)));
}

void ImeSource::OnLost()
{
    m_connected = false;
    // Releasing first empties m_waiting, so the closing events below go straight to the sink
    // instead of being queued.
    ReleaseWaiting();
    Emit(InputEvent::Composing("", 0));
    CloseShown();
}

void ImeSource::OnRestored()
{
    m_connected = true;
    if (m_enabled && m_focused) {
        m_context->FocusIn();
    }
}

void ImeSource::Deliver(const InputEvent& key, const std::string& typedUtf8)
{
    m_sink(key);
    if (!typedUtf8.empty()) {
        m_sink(InputEvent::Typed(typedUtf8));
    }
}

void ImeSource::Emit(InputEvent event)
{
    if (m_waiting) {
        m_heldBack.push_back(std::move(event));
    } else {
        m_sink(event);
    }
}

void ImeSource::FlushHeldBack()
{
    // Moved to a local first, so a sink that calls back in cannot change the list while it is
    // walked.
    std::vector<InputEvent> held = std::move(m_heldBack);
    m_heldBack.clear();
    for (const InputEvent& event : held) {
        m_sink(event);
    }
}

void ImeSource::ReleaseWaiting()
{
    if (m_waiting) {
        const WaitingKey waiting = std::move(*m_waiting);
        m_waiting.reset();
        FlushHeldBack();
        Deliver(waiting.key, waiting.typedUtf8);
    }
}

void ImeSource::CloseShown()
{
    Emit(InputEvent::CandidateList({}, 0, 0));
    Emit(InputEvent::ReadingText(""));
}

} // namespace plat
