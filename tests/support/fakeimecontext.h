/*
 * Plays both ends of an input method connection for a test. Calls from the program are written to
 * a log of short lines, with keys also kept whole together with their serials. In the other
 * direction Say and its wrappers queue callbacks, and Pump delivers them in order to the events
 * object given to SetEvents.
 */
#pragma once

#include "platform/imecontext.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// An input context whose input method is the test: it records what the program asked of it,
// and what the test makes the input method say arrives at the next Pump, as it would from the
// daemon's connection.
class FakeImeContext final : public plat::ImeContext {
public:
    void SetEvents(plat::ImeContextEvents* events) override { m_events = events; }
    void ProcessKey(std::uint64_t serial, const plat::ImeKey& key) override
    {
        keys.emplace_back(serial, key);
        // Keysym 97 gives "key 97" when pressed and "key 97 up" when released.
        log.push_back("key " + std::to_string(key.keysym) + ((key.state & plat::ImeKey::kRelease) ? " up" : ""));
    }
    void FocusIn() override { log.push_back("focus in"); }
    void FocusOut() override { log.push_back("focus out"); }
    void Reset() override { log.push_back("reset"); }
    void SetCursorRect(int x, int y, int width, int height) override
    {
        log.push_back("rect " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " "
            + std::to_string(height));
    }
    void Pump() override
    {
        // The queue is emptied before the callbacks run, so one that calls Say adds to the next
        // Pump instead of changing the list being walked. Without an events object the messages
        // taken here are dropped.
        auto arrived = std::move(m_incoming);
        m_incoming.clear();
        for (const auto& say : arrived) {
            if (m_events) {
                say(*m_events);
            }
        }
    }

    // What the input method says next; it arrives at the next Pump.
    void Say(std::function<void(plat::ImeContextEvents&)> say) { m_incoming.push_back(std::move(say)); }
    void Answer(bool handled)
    {
        // Needs at least one key in keys. The serial is fixed now, so keys that arrive before the
        // Pump do not change which one is answered.
        const std::uint64_t serial = keys.back().first;
        Say([serial, handled](plat::ImeContextEvents& events) { events.OnKeyAnswer(serial, handled); });
    }
    void Commit(std::string utf8)
    {
        // The callback holds its own copy of the text, since it runs after this call has returned.
        Say([utf8](plat::ImeContextEvents& events) { events.OnCommit(utf8); });
    }
    void Preedit(std::string utf8, int cursorChars)
    {
        Say([utf8, cursorChars](plat::ImeContextEvents& events) { events.OnPreedit(utf8, cursorChars); });
    }
    void Candidates(std::vector<std::string> utf8, int selected, int pageSize)
    {
        Say([utf8, selected, pageSize](plat::ImeContextEvents& events) {
            events.OnCandidates(utf8, selected, pageSize);
        });
    }
    void Auxiliary(std::string utf8)
    {
        Say([utf8](plat::ImeContextEvents& events) { events.OnAuxiliary(utf8); });
    }
    void Lose()
    {
        Say([](plat::ImeContextEvents& events) { events.OnLost(); });
    }
    void Restore()
    {
        Say([](plat::ImeContextEvents& events) { events.OnRestored(); });
    }

    std::vector<std::pair<std::uint64_t, plat::ImeKey>> keys;
    std::vector<std::string> log;

private:
    plat::ImeContextEvents* m_events = nullptr;
    std::vector<std::function<void(plat::ImeContextEvents&)>> m_incoming;
};
