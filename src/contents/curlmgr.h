#pragma once

#include "nlib/singleton.h"

#include <string>
#include <string_view>

class CCURLMgr;
extern CCURLMgr* g_CURLMgr;

// CCURLMgr is the HTTP library's process-wide set-up: made once on the main thread before
// any worker runs, undone at shut-down after the works are gone. It also holds the two
// conversions of the web-service texts, which any thread may call.
class CCURLMgr : public NSingleton<CCURLMgr, g_CURLMgr> {
public:
    // Initialises the library (all its global parts). Not constructed when that fails or the
    // library lacks what the requests use (the MIME form interface and protocol lists).
    CCURLMgr();
    ~CCURLMgr();
    CCURLMgr(const CCURLMgr&) = delete;
    CCURLMgr& operator=(const CCURLMgr&) = delete;

    bool IsConstructed() const { return m_ok; }

    // The text, up to its first NUL byte, from the install's ANSI code page to UTF-8.
    static std::string AnsiToUtf8(std::string_view text);
    // The text, up to its first NUL byte, from UTF-8 to the install's ANSI code page;
    // characters the code page lacks and invalid UTF-8 become '?'.
    static std::string Utf8ToAnsi(std::string_view text);

private:
    bool m_ok = false;
};
