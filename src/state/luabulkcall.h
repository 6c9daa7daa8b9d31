#pragma once

#include "gamedata/luabridge.h"

#include <optional>
#include <string_view>

// One bulk loader's calls of one Lua function (tens of thousands at start-up). The first
// call checks that the global is a function: when it is not, that call is still made, so its
// one box shows the bridge's own text, and every later call is skipped. Of the failures of a
// function that exists only the first is boxed; the rest are counted and written to stderr
// once, when the loader ends. Without a bridge nothing is called and nothing is shown.
class CLuaBulkCall {
public:
    CLuaBulkCall(CLuaBridge* bridge, const char* function);
    ~CLuaBulkCall();
    CLuaBulkCall(const CLuaBulkCall&) = delete;
    CLuaBulkCall& operator=(const CLuaBulkCall&) = delete;

    // CLuaBridge::Call of the function; false when it failed or was skipped.
    template <class... Args> bool Call(std::string_view signature, const Args&... args)
    {
        if (!Begin()) {
            return false;
        }
        std::optional<CLuaErrorBoxMute> mute;
        if (m_failures > 0) {
            mute.emplace();
        }
        const bool ok = m_bridge->Call(m_function, signature, args...);
        m_failures += ok ? 0 : 1;
        return ok;
    }

private:
    bool Begin();

    CLuaBridge* m_bridge;
    const char* m_function;
    bool m_checked = false;
    bool m_skip = false;
    int m_failures = 0;
};
