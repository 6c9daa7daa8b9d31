#pragma once

#include <string_view>

// The start-up configuration for one run of the client: registers the configuration's hooks
// (the '#'-table reader for "etcinfo.txt", and the window procedure's text input that follows
// the language object) and the service type and server kind as the game data tables and the
// client state ask for them, reads the file, and at the end of the run takes the record, the
// document and the language objects down again. Main thread only.
class CClientInfoScope {
public:
    CClientInfoScope(std::string_view fileName, bool accountFile);
    ~CClientInfoScope();
    CClientInfoScope(const CClientInfoScope&) = delete;
    CClientInfoScope& operator=(const CClientInfoScope&) = delete;
};
