#pragma once

#include <string_view>

// What the login flow and the map changes ask of the wait window (window id 6) they open: the
// text it shows. The wait window's class implements it. Main thread only.
class IWaitWindow {
public:
    virtual ~IWaitWindow() = default;

    // The window shows `text` alone; `kind` and `flag` are handed over by the callers and not
    // used.
    virtual void SetMsg(std::string_view text, int kind, int flag) = 0;
};
