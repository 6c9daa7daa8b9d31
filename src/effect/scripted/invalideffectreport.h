#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Effects started with an id that has no recipe. A box may not open inside the world's step
// walk, and a server may start such ids as often as it likes, so each is queued for a box
// after the frame the first time in a run, and logged once per id per map after that. Main
// thread only.
class CInvalidEffectReport {
public:
    void Report(int effectId);
    // Shows each queued text with `show` and empties the queue.
    void Drain(const std::function<void(std::string_view)>& show);
    // A new map: later reports of ids already boxed are logged once again.
    void OnMapChange() { m_logged.clear(); }
    // Forgets everything (tests).
    void Clear();

private:
    std::set<int> m_boxed;
    std::set<int> m_logged;
    std::vector<std::string> m_pending;
};

extern CInvalidEffectReport g_invalidEffectReport;
