#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// What the playback of recorded window events asks of windows that take more than a control
// event (window message 6 with four integers, which every window takes through SendMsg). The
// values come from a replay file, which players share: a window takes only the message ids it
// records itself. The window classes implement these; a window without them takes nothing more.

// A window that records events with message ids of its own (the quest window, 321).
class IReplayEventWindow {
public:
    virtual ~IReplayEventWindow() = default;
    virtual void OnReplayEvent(int message, std::span<const std::int32_t, 4> values) = 0;
};

// The navigation window (203): a recorded message with a value and a text, which it takes as
// its own SendMsg takes them, and the route guide's search results that changed under it.
class IReplayNavigationWindow {
public:
    virtual ~IReplayNavigationWindow() = default;
    virtual void OnReplayText(int message, std::int32_t value, std::string_view text) = 0;
    virtual void FillSearchResultList() = 0;
};
